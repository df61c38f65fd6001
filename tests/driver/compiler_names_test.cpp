// A program's name that is one of the compiler's own (its work cells
// VARINT5, VARSTR4, ..., its intermediate results RISULT1, ...), begins as
// one does (VARINTS, RISULTAT), holds "_" (My_Var) or is a function's (Val)
// is the program's own
// variable or label: a page using it generates the code of its twin named
// otherwise, with the name in the labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/instruction_tables.h"
#include "core/compiler_state.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/page_support.h"

using namespace core;

namespace {

const char16_t* const kDeclarations =
    u"Dim A As Byte\r\nDim C As Byte\r\nDim N As Int\r\nDim M As Int\r\nDim F As Float\r\nDim G As Float\r\n"
    u"Dim S As String\r\nDim T As String\r\nDim CNT As Byte\r\nDim NAMES(10) As String\r\nDim R As Byte At $E000\r\n";

struct Page {
  String code, messages;
  bool refused = false;
};

class CompilerNames : public CompilerStateTest {
 protected:
  static void SetUpTestSuite() {
    CompilerStateTest::SetUpTestSuite();
    assembler::LoadInstructionAndKeyTables();
  }
  static Page Generate(const String& body) {
    const driver_test::GeneratedPage page = driver_test::GenerateLabelPage(kDeclarations, body);
    return {page.code, page.messages, page.compileError || !page.assembled};
  }
};

// The first line where two codes differ, with its number; empty when none.
std::string FirstDifference(const String& code, const String& expected) {
  std::vector<String> a = SplitText(code, u"\n"), b = SplitText(expected, u"\n");
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    String x = i < a.size() ? a[i] : u"(end)", y = i < b.size() ? b[i] : u"(end)";
    if (x != y) return "line " + std::to_string(i + 1) + ": " + platform::NarrowToBytes(x) + " instead of " +
                       platform::NarrowToBytes(y);
  }
  return std::string();
}

// Statements that use the name @ as a variable of each type, an array, a
// loop variable, a target, an operand and a label.
const char16_t* const kForms[] = {
    u"Dim @ As Byte\r\n@ = 7\r\nIf @ = 7 Then R = 1 Else R = 2\r\nA = @ * 2 + @\r\nPrint @",
    u"Dim @ As Int\r\n@ = 1234\r\nN = N * 2 + M * 3 + @\r\nN = @ * 2 + @ * 3 + @\r\nPrint @",
    u"Dim @ As Int\r\nFor @ = 1 To 5\r\nN = N + @\r\nNext @\r\nFor A = 1 To @\r\nNext A",
    u"Dim @ As Float\r\n@ = 1.5\r\nF = @ * G + @\r\nIf @ > F Then R = 1\r\nPrint @",
    u"Dim @ As String\r\n@ = \"AB\"\r\nS = @ + T + @\r\nIf @ = S Then R = 1\r\nPrint @\r\nPrint @;",
    u"Dim @(3) As Int\r\n@(1) = N\r\nN = @(1) + @(N) * 2\r\nPrint @(2)\r\nIf @(1) > @(2) Then R = 1",
    u"Dim @(2,3) As Byte\r\n@(1,2) = A\r\nA = @(1,2) * @(5)\r\n@(N) = @(1,1) + 1",
    u"Dim @(3) As String\r\n@(1) = \"X\"\r\nS = @(1) + @(2)\r\nIf S = @(1) Then R = 1",
    u"Dim @ As Byte = 9\r\nDim W As String = \"W\"",
    u"Dim @ As Int At $E010\r\n@ = 5",
    u"Dim @ As String = \"IT\"",
    u"Dim @ As Byte\r\nIf @ = 1 And {A = 2 Or @ > 3} Then R = 1",
    u"Dim @ As Int\r\nIf N + @ > M * @ Then R = 1",
    u"Dim @ As Int\r\nDataI 5,6\r\nReadI @\r\nReadI N",
    u"Dim @ As String\r\nDataS \"X\"\r\nReadS @",
    u"Dim @ As Float\r\nDataF 1.5\r\nReadF @",
    u"Dim @ As Int\r\nGetAddressVar @,S\r\nGetAddressVar N,@",
    u"Dim @ As Byte\r\nPoke $C000,@\r\nLocate @,@\r\nSound 7,@\r\nVpoke 0,@\r\nSetVDP 1,@",
    u"Dim @ As Int\r\nPset (@,5),3\r\nLine (@,0)-(9,@),7,B\r\nPutSprite 0,(@,50),15,0",
    u"Dim @ As Byte\r\nGetTime @,A,C\r\nGetPoint @,10,10",
    u"Dim @ As String\r\nLoadData 0,@,$C000\r\nDrawText 10,20,15,0,@",
    u"Dim @(20) As Byte\r\nGetFiles 0,@,CNT",
    u"Dim @ As Float\r\nFor @ = 0 To 1 Step 0.25\r\nNext @",
    u"Dim @ As Int\r\nN = INT(F) + @\r\nS = STR(@)\r\n@ = PEEK(@)",
    u"Goto @\r\n@: A = 1",
    u"Gosub @\r\nGoto Done\r\n@:\r\nReturn",
    u"Restore @\r\n@:\r\nDataB 1,2\r\nReadB A",
    u"GetAddressLine N,@\r\n@:\r\nReturn",
    u"StartInterrupt 0,@\r\nGoto Done\r\n@:\r\nA = A + 1\r\nReturn",
    u"If A = 1 Then Goto @ Else Gosub @\r\n@:\r\nReturn",
    u"Dim @ As Byte\r\nGetCollision @,C,CNT,8,8,10,10,8,8",
    u"Dim @ As Int\r\nCopyRamToVram @,0,10\r\nCopyVramToRam 0,@,10",
    u"Dim @ As Byte\r\nColor @,4,5\r\nCircle (@,@),5,3\r\nPaint (@,5),3,@\r\nSetScroll @,0\r\nPutSprite @,(A,C),15,0",
    u"Dim @ As Int\r\nCopy (@,0)-(10,10),0 To (0,0),1\r\nDrawText @,20,15,0,S",
    u"Dim @ As String\r\nSaveData 0,@,$C000,10\r\nLoadDataToVram 0,@,0\r\nGetFileName 1,NAMES,@",
    u"Dim @ As Int\r\nAsmLine \"ld hl,(var_@)\"\r\n@ = @ + 1: @ = @ * 2",
};

// The compiler's own names, and names that only begin as one does.
const char16_t* const kNames[] = {u"VARBYT0", u"VARBYT7", u"VARINT5", u"VARINT7", u"VARFLO7", u"VARSTR4",
                                  u"VARSTR5", u"VARBIF0", u"RISULT0", u"RISULT1", u"RISULT2", u"RISULT12",
                                  u"VARINTS", u"VARBYTE", u"VARSTRING", u"RISULTAT", u"VARINT8", u"X_RISULT1",
                                  u"My_Var", u"Val", u"Pad"};

TEST_F(CompilerNames, AProgramsNameGeneratesTheCodeOfItsTwin) {
  for (const char16_t* form : kForms) {
    const Page twin = Generate(ReplaceAll(form, u"@", u"Twin"));
    ASSERT_FALSE(twin.refused) << platform::NarrowToBytes(form) << "\n" << platform::NarrowToBytes(twin.messages);
    for (const char16_t* name : kNames) {
      SCOPED_TRACE(platform::NarrowToBytes(ReplaceAll(form, u"@", name)));
      const Page page = Generate(ReplaceAll(form, u"@", name));
      EXPECT_FALSE(page.refused) << platform::NarrowToBytes(page.messages);
      EXPECT_EQ(page.messages, ReplaceAll(twin.messages, u"Twin", name));
      EXPECT_EQ(FirstDifference(page.code, ReplaceAll(twin.code, u"Twin", name)), "");
    }
  }
}

// A message names the program's name as written.
TEST_F(CompilerNames, MessagesNameTheNameAsWritten) {
  Generate(u"Dim VARINT5 As Int\r\nDim VARINT5 As Byte");
  EXPECT_EQ(FirstError(), u"Variable already exists");
  Generate(u"Dim VARSTR4 As String\r\nS = VARSTR4 + 5");
  EXPECT_NE(g_consoleText.text.find(u"STR(5)"), String::npos) << platform::NarrowToBytes(g_consoleText.text);
  Generate(u"RISULT1 = 5");
  EXPECT_EQ(FirstError(), u"Variable not declared: RISULT1");
  Generate(u"N = VARINT5 + 1");
  EXPECT_EQ(FirstError(), u"Variable not declared: VARINT5");
  Generate(u"If A = 1 Then RISULT1\r\nRISULT1:\r\nReturn");
  EXPECT_EQ(FirstError(), u"Syntax Error: Then needs a statement: Then Goto RISULT1");
}

}  // namespace
