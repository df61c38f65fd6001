/*
 * Tests that GOTO, GOSUB and RETURN each compile to a single jp, call or ret line. In label mode 0
 * the target passes through as written, while in mode 1 the name is trimmed of blanks and prefixed
 * with LAB_. The fixture resets the error flag, the source line, the label mode and the console
 * before each test.
 */
#include "statements/jumps.h"

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"

using namespace statements;

namespace {

class Jumps : public ::testing::Test {
 protected:
  void SetUp() override {
    core::g_compileErrorFlag = false;
    core::g_currentSourceLine = 0;
    core::g_labelMode = 0;
    core::ConsoleClear();
  }
};

// Dispatches on the leading token so that one case table can hold all three statements. Any other
// line goes to the GOTO compiler.
String Compile(const String& line) {
  if (line.starts_with(u"_*gosub*_")) return CompileGosubStatement(line);
  if (line.starts_with(u"_*return*_")) return CompileReturnStatement(line);
  return CompileGotoStatement(line);
}

TEST_F(Jumps, OneInstructionPerStatementInBothLabelModes) {
  struct Case {
    int labelMode;
    const char16_t* line;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0, u"_*goto*_ LAB100", u"jp LAB100\r\n"},
      {0, u"_*gosub*_ LAB2000", u"call LAB2000\r\n"},
      {1, u"_*goto*_ START", u"jp LAB_START\r\n"},
      {1, u"_*gosub*_ DRAWMAP", u"call LAB_DRAWMAP\r\n"},
      {1, u"_*goto*_   START  ", u"jp LAB_START\r\n"},
      {1, u"_*goto*_START", u"jp LAB_START\r\n"},
      {0, u"_*return*_", u"ret\r\n"},
  };
  for (const Case& c : cases) {
    // The label mode is a global that the compilers read, so each case sets it.
    core::g_labelMode = c.labelMode;
    EXPECT_EQ(Compile(c.line), c.expected);
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Jumps, LinesThatDoNotStartWithTheTokenGiveNothing) {
  // Each compiler accepts only its own token at the start of the line. Otherwise it gives empty
  // text and raises no error.
  EXPECT_EQ(CompileGotoStatement(u"x _*goto*_ LAB10"), u"");
  EXPECT_EQ(CompileGosubStatement(u"_*goto*_ LAB10"), u"");
  EXPECT_EQ(CompileReturnStatement(u"a=1 _*return*_"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A jump without a target names no program line. In a numbered program the
// front end has turned the bare keyword into "LAB".
// RETURN takes no value: one written after it is ignored, with a warning.
TEST_F(Jumps, AValueAfterReturnIsIgnored) {
  // The source line set here is the number that ends the warning.
  core::g_currentSourceLine = 9;
  EXPECT_EQ(CompileReturnStatement(u"_*return*_ 10"), u"ret\r\n");
  EXPECT_EQ(core::g_consoleText.text, u"Warning: Return takes no value: 10 is ignored in 9\r\n");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Jumps, AMissingTargetIsASyntaxError) {
  struct Case {
    int labelMode;
    const char16_t* line;
  };
  // An empty or blank name, empty quotes, and in mode 0 a bare LAB with or without quotes all
  // count as no target.
  const Case cases[] = {{1, u"_*goto*_"},
                        {1, u"_*goto*_   "},
                        {1, u"_*gosub*_"},
                        {1, u"_*gosub*_ \"\""},
                        {0, u"_*goto*_ LAB\"\""},
                        {0, u"_*goto*_ LAB"},
                        {0, u"_*gosub*_ LAB"}};
  core::g_currentSourceLine = 20;
  for (const Case& c : cases) {
    core::g_labelMode = c.labelMode;
    // The flag and console are cleared per case so that each message is compared on its own.
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_EQ(Compile(c.line), u"");
    EXPECT_EQ(core::g_consoleText.text, u"Syntax Error in 20\r\n");
  }
}

}  // namespace
