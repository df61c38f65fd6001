// Code that a statement jumps over holds its operands' code, however long
// they are: the page builds, with a relative jump only where it reaches. The
// byte count that chooses the jump agrees with the assembler, line by line.
#include <gtest/gtest.h>

#include <string>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "core/asm_lines.h"
#include "core/compiler_state.h"
#include "core/text_helpers.h"
#include "driver/page_support.h"
#include "platform/text.h"

using namespace core;

namespace {

const char16_t* const kDeclarations =
    u"Dim A As Byte\r\nDim C As Byte\r\nDim N As Int\r\nDim M As Int\r\nDim F As Float\r\nDim G As Float\r\n"
    u"Dim AI(5) As Int\r\nDim CNT As Byte\r\nDim NAMES(10) As String\r\nDim S As String\r\n";

// Operands written as one number, as sums of written numbers (FLOAT work
// when a term passes 32767), with blanks, parentheses and "$" numbers, and
// long expressions of every type.
const char16_t* const kSkippingStatements[] = {
    u"ReadSector 0,57340+4,1+2+3",
    u"WriteSector 0,57340+4,1+2+3",
    u"ReadSector 0, 57340 + 4 , 1 + 2 + 3",
    u"readsector (0),($DFFC+4),(1+(2+3))",
    u"WRITESECTOR 0,$DFFC + $4,$1+$2+$3",
    u"ReadSector 0,49152,5",
    u"WriteSector A,N,M",
    u"ReadSector 1+1,57340+4-2*2,40000-39999",
    u"ReadSector F*G+F*G-F/G,F+G*F-G,F*F+G",
    u"WriteSector (A+1)*2,N*M+N*M+N*M+N*M-N,AI(N)+AI(M)*2",
    u"ReadSector 0,F*G+F*G+F*G+F*G+F*G+F*G,F/G-F/G+F/G",
    u"GetFiles F*G+F*G-F/G,NAMES,CNT",
    u"GetFiles 1+1,NAMES,CNT",
    u"GetFileName F*G+F*G-F/G,NAMES,S",
};

class RelativeJumps : public CompilerStateTest {
 protected:
  static void SetUpTestSuite() {
    CompilerStateTest::SetUpTestSuite();
    assembler::LoadInstructionAndKeyTables();
  }
  // Both passes, as a build runs them: the second one checks every jump's reach.
  static String AssemblyErrors(const String& code) {
    assembler::g_asmSourceText = code;
    assembler::g_codeStartAddress = 0x4000;
    assembler::g_asmPageWindowOnly = true;
    assembler::AssembleProgram();
    assembler::g_asmPageWindowOnly = false;
    return assembler::g_assemblySucceeded ? String() : u"failed: " + assembler::g_asmErrors;
  }
};

TEST_F(RelativeJumps, StatementsBuildWhateverTheCodeTheyJumpOver) {
  for (const char16_t* statement : kSkippingStatements) {
    const driver_test::GeneratedPage page = driver_test::GenerateLabelPage(kDeclarations, statement);
    EXPECT_FALSE(page.compileError) << platform::NarrowToBytes(statement) << "\n"
                                    << platform::NarrowToBytes(page.messages);
    EXPECT_EQ(platform::NarrowToBytes(AssemblyErrors(page.code)), "") << platform::NarrowToBytes(statement);
  }
}

TEST_F(RelativeJumps, ShortCodeIsJumpedOverRelativelyAndLongCodeAbsolutely) {
  // Sums of written numbers are the numbers they equal: one load each.
  for (const char16_t* statement : {u"ReadSector 0,N,M", u"ReadSector 0,57340+4,1+2+3"}) {
    const driver_test::GeneratedPage shortOne = driver_test::GenerateLabelPage(kDeclarations, statement);
    EXPECT_TRUE(Contains(shortOne.code, u"cp $c3\njr nz,")) << platform::NarrowToBytes(statement);
  }
  const driver_test::GeneratedPage longOne =
      driver_test::GenerateLabelPage(kDeclarations, u"ReadSector 0,F*G+F*G+F*G+F*G,F/G-F/G+F/G");
  EXPECT_TRUE(Contains(longOne.code, u"cp $c3\njp nz,"));
}

// Every instruction the compiler writes for these pages, and the forms
// with index registers and addresses, measured alone by both.
TEST_F(RelativeJumps, CodeBytesAgreeWithTheAssembler) {
  String lines;
  for (const char16_t* statement :
       {u"ReadSector F*G+F*G-F/G,N*M+AI(N)-M/N,A*C+A", u"S = S + \"IT'S, A;B\" + S", u"Print F;N;A;S",
        u"If F > G And N < M Or A = C Then CNT = CNT + 1", u"For N = 1 To M Step -2\r\nNext N",
        u"GetFiles A+1,NAMES,CNT", u"A = STICK(A) + INP(C) + PEEK(N)", u"Color=New", u"Poke N, AI(A)"})
    lines += driver_test::GenerateLabelPage(kDeclarations, statement).code;
  for (const char16_t* line :
       {u"ld ix,($C000)", u"ld ($C000),de", u"ld (ix+5),7", u"ld a,(iy-2)", u"ld sp,ix", u"jp (ix)",
        u"jp (hl)", u"ex (sp),iy", u"ex af,af'", u"add ix,bc", u"sbc hl,de", u"bit 7,(ix+1)", u"set 2,(hl)",
        u"inc (iy+3)", u"ld a,i", u"out ($99),a", u"in a,(c)", u"im 1", u"ld ixh,5", u"cp (ix+0)", u"ld a,(bc)",
        u"defw 1,2,label", u"defs 12", u"LD IX,$141", u"label_9: ld hl,label_9 ; a note"})
    lines += String(line) + u"\n";
  int compared = 0;
  for (const String& line : SplitLines(lines)) {
    const int bytes = CodeBytes(line);
    if (bytes > 127) continue;  // a line it leaves unsized
    EXPECT_EQ(bytes, assembler::AssembleMeasureOnly(line)) << platform::NarrowToBytes(line);
    ++compared;
  }
  EXPECT_GT(compared, 400);
  EXPECT_GT(CodeBytes(u"org $4000"), 127);
  EXPECT_EQ(CodeBytes(u"defb 'A,B', 3, ''"), 4);
  EXPECT_EQ(CodeBytes(u"defm \"A,B;\", ':'"), 5);
}

}  // namespace
