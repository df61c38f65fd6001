/*
 * Tests how PRINT compiles one item and an optional trailing separator into assembly. It covers
 * how each variable type is turned into text in the buffer at $C690 and printed, and how a final
 * ";", "," or nothing chooses between no call, func_tab and func_crlf. It also covers how
 * expressions pass through scratch variables, how written texts and numbers are placed inline, and
 * which errors are reported. The fixture declares four variables before each test and reads the
 * registered library list from core globals. Tests that expect generated labels reset
 * core::g_labelCounter first, since labels are numbered from it.
 */
#include "statements/print.h"

#include <gtest/gtest.h>

#include "core/compiler_state.h"
#include "core/conversions.h"
#include "core/dim.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"

using namespace statements;

namespace {

// BYTE A; INT I; FLOAT X; STRING S.
class Print : public CompilerStateTest {
 protected:
  // Every expectation depends on these four types, so ASSERT stops the test if a declaration
  // fails.
  void SetUp() override {
    CompilerStateTest::SetUp();
    for (const char16_t* line : {u"_*dim*_ A _*as*_ BYTE", u"_*dim*_ I _*as*_ INT",
                                 u"_*dim*_ X _*as*_ FLOAT", u"_*dim*_ S _*as*_ STRING"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
  }
  // Appends CRLF after every entry, an empty one included, so {u""} yields the lone "\r\n" that
  // ends every PRINT output.
  static String Lines(std::initializer_list<const char16_t*> lines) {
    String text;
    for (const char16_t* line : lines) text += String(line) + u"\r\n";
    return text;
  }
  // Copies only the first g_libraryFileCount entries, the filled part of the table.
  static std::vector<String> Libraries() {
    return {core::g_libraryFiles.begin(), core::g_libraryFiles.begin() + core::g_libraryFileCount};
  }
};

TEST_F(Print, DeclaredVariablesByTypeAndSeparator) {
  // An INT is loaded into HL, written as text at $C690 by i16tostr, and printed from there by
  // func_print_0.
  const String intLines = Lines({u"ld hl,(var_I)", u"ld de,$C690", u"call i16tostr", u"ld hl,$C690",
                                 u"call func_print_0"});
  struct Case {
    const char16_t* line;
    String expected;
  };
  const Case cases[] = {
      {u"_*print*_ I", intLines + Lines({u"call func_crlf", u""})},
      {u"_*print*_ I;", intLines + Lines({u""})},
      {u"_*print*_ I,", intLines + Lines({u"call func_tab", u""})},
      {u"_*print*_   I  ", intLines + Lines({u"call func_crlf", u""})},
      {u"_*print*_ I,;", intLines + Lines({u"call func_tab", u""})},
      {u"_*print*_ A;", Lines({u"ld a,(var_A)", u"ld l,a", u"ld h,0", u"ld de,$C690",
                               u"call i16tostr", u"ld hl,$C690", u"call func_print_0", u""})},
      {u"_*print*_ X;", Lines({u"ld hl,var_X", u"ld bc,$C690", u"call f32toa", u"ld hl,$C690",
                               u"call func_print_0", u""})},
      {u"_*print*_ S;", Lines({u"ld hl,var_S", u"call func_print_0", u""})},
  };
  for (const Case& c : cases) EXPECT_EQ(CompilePrintStatement(c.line), c.expected) << "line ";
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Print, LibrariesRegisteredOncePerPage) {
  CompilePrintStatement(u"_*print*_ I");
  CompilePrintStatement(u"_*print*_ I");
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_print.asm"});
  CompilePrintStatement(u"_*print*_ X");
  EXPECT_EQ(Libraries(), (std::vector<String>{u"func\\msx\\func_print.asm", u"func\\f32\\f32toa.z80"}));
}

// Unlike the graphics statements, a PRINT not at the line start registers no library, so the count
// stays 0.
TEST_F(Print, LinesThatDoNotBeginWithTheTokenGiveNothing) {
  EXPECT_EQ(CompilePrintStatement(u"I=1 _*print*_ I"), u"");
  EXPECT_EQ(core::g_libraryFileCount, 0);
}

// ";" then "," : mode 2, the ";" stays in the item (an expression then).
// PRINT alone ends the line, as in MSX-BASIC; with a separator it prints nothing.
TEST_F(Print, AloneItEndsTheLine) {
  EXPECT_EQ(CompilePrintStatement(u"_*print*_"), u"call func_crlf\r\n\r\n");
  // A separator with no item emits only the trailing blank line, or func_tab for ",".
  EXPECT_EQ(CompilePrintStatement(u"_*print*_ ;"), u"\r\n");
  EXPECT_EQ(CompilePrintStatement(u"_*print*_ ,"), u"call func_tab\r\n\r\n");
  EXPECT_EQ(FirstError(), u"");
}

TEST_F(Print, SemicolonBeforeCommaStaysInTheItem) {
  // Since "I;" becomes the item, the test only checks the tab ending and that the plain INT load
  // is absent.
  String code = CompilePrintStatement(u"_*print*_ I;,");
  EXPECT_TRUE(core::EndsWith(code, u"call func_tab\r\n\r\n"));
  EXPECT_FALSE(core::Contains(code, u"ld hl,(var_I)"));
}

TEST_F(Print, ExpressionsGoThroughTheirScratchVariable) {
  struct Case {
    const char16_t* item;
    const char16_t* assignment;
    const char16_t* tail;
  };
  // The expected text is the compiler's own assignment into a scratch variable followed by a print
  // read from that scratch: the INT value at ($C652), the FLOAT at $C674, the STRING at $C440.
  const Case cases[] = {
      {u"I+1", u"VARINT5=I+1",
       u"ld hl,($C652)\r\nld de,$C690\r\ncall i16tostr\r\nld hl,$C690\r\ncall func_print_0\r\n"},
      {u"X*2", u"VARFLO7=X*2",
       u"ld hl,$C674\r\nld bc,$C690\r\ncall f32toa\r\nld hl,$C690\r\ncall func_print_0\r\n"},
      {u"S+\"!\"", u"VARSTR4=S+\"!\"", u"ld hl,$C440\r\ncall func_print_0\r\n"},
  };
  for (const Case& c : cases) {
    core::g_labelCounter = 0;
    // A joined text is built with room for the 255 characters of the cell.
    const int declared = core::g_maxStringLength;
    if (core::Contains(c.item, u"\"")) core::g_maxStringLength = 255;
    // The length is restored before PRINT is compiled, so PRINT must widen it to 255 on its own
    // for the two texts to match.
    String expected = expr::CompileAssignment(c.assignment) + u"\r\n" + c.tail + u"call func_crlf\r\n\r\n";
    core::g_maxStringLength = declared;
    // Reset again so PRINT numbers its labels from 0, exactly as the expected assignment did.
    core::g_labelCounter = 0;
    EXPECT_EQ(CompilePrintStatement(u"_*print*_ " + String(c.item)), expected)
        << platform::NarrowToBytes(c.item) << platform::NarrowToBytes(core::g_consoleText.text);
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A written text or number stands whole in the code, however long.
TEST_F(Print, PlainOperandsPrintAsWritten) {
  for (const char16_t* item : {u"\"HELLO\"", u"42", u"\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""}) {
    core::g_labelCounter = 0;
    String text = core::Unquote(item);
    // The text is placed inline: a jump to label_0 skips a defb with the text and a 0 terminator
    // at label_1, and HL is then pointed at label_1.
    EXPECT_EQ(CompilePrintStatement(u"_*print*_ " + String(item)),
              u"jp label_0\r\nlabel_1:\r\ndefb '" + text +
                  u"', 0\r\nlabel_0:\r\nld hl,label_1\r\ncall func_print_0\r\ncall func_crlf\r\n\r\n");
  }
  // An empty text followed by ";" prints nothing and leaves only the blank line.
  EXPECT_EQ(CompilePrintStatement(u"_*print*_ \"\";"), u"\r\n");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A written hexadecimal number prints its value.
TEST_F(Print, HexadecimalNumbersPrintTheirValue) {
  // Hexadecimal literals are printed in decimal, for example $FF as 255 and $c000 as 49152, with
  // lowercase digits accepted.
  for (auto [item, text] : {std::pair{u"$FF", u"255"}, {u"$0", u"0"}, {u"$FFFF", u"65535"}, {u"$c000", u"49152"}}) {
    core::g_labelCounter = 0;
    EXPECT_EQ(CompilePrintStatement(u"_*print*_ " + String(item)),
              u"jp label_0\r\nlabel_1:\r\ndefb '" + String(text) +
                  u"', 0\r\nlabel_0:\r\nld hl,label_1\r\ncall func_print_0\r\ncall func_crlf\r\n\r\n");
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Print, ABlankBeforeTheSeparatorIsNoPartOfTheItem) {
  EXPECT_EQ(CompilePrintStatement(u"_*print*_ I ;"), CompilePrintStatement(u"_*print*_ I;"));
  // The item before "," is still read as I, so the INT load appears.
  EXPECT_TRUE(core::Contains(CompilePrintStatement(u"_*print*_ I ,"), u"ld hl,(var_I)"));
}

TEST_F(Print, ErrorsOfTheItemAreReportedByTheExpressionCompiler) {
  const char16_t* kOneItem = u"Print takes one item: write Print \"X=\"; and Print X as two statements";
  const struct {
    const char16_t* line;
    const char16_t* message;
  } cases[] = {{u"_*print*_ NOPE+1", u"Variable not declared: NOPE"},
               {u"_*print*_ NOPE", u"Variable not declared: NOPE"},
               {u"_*print*_ S+1", u"Type mismatch"},
               // one item per PRINT: a list would cut the text at the wrong quote
               {u"_*print*_ \"AB\";I", kOneItem},
               {u"_*print*_ I;\"AB\"", kOneItem},
               {u"_*print*_ \"AB\";\"CD\"", kOneItem},
               {u"_*print*_ \"AB\",\"CD\"", kOneItem}};
  for (const auto& c : cases) {
    // Rerunning SetUp clears the flag and the console left by the previous case and declares the
    // variables again, so FirstError sees only this line's message.
    SetUp();
    CompilePrintStatement(c.line);
    EXPECT_EQ(FirstError(), c.message) << platform::NarrowToBytes(c.line);
  }
}

// The type is learnt without storing a number into a STRING, which would be
// a type mismatch of its own.
TEST_F(Print, NumbersAreNoTypeMismatch) {
  // These checks only require that some code is produced for each numeric item.
  for (const char16_t* line : {u"_*print*_ 42", u"_*print*_ I+1", u"_*print*_ X*2", u"_*print*_ A*2"})
    EXPECT_NE(CompilePrintStatement(line), u"");
  EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text);
}

}  // namespace
