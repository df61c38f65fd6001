#include "core/errors.h"

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"

using namespace core;

class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_compileErrorFlag = false;
    g_currentSourceLine = 0;
    ConsoleClear();
  }
};

TEST_F(ErrorsTest, OnlyTheFirstErrorOfABuildIsPrinted) {
  g_currentSourceLine = 40;
  ReportError(1);
  g_currentSourceLine = 50;
  ReportError(4);
  ReportErrorText(u"Step must be a number");
  EXPECT_EQ(g_consoleText.text, u"Syntax Error in 40\r\n");
  EXPECT_TRUE(g_compileErrorFlag);
}

TEST_F(ErrorsTest, MessagesByCode) {
  const char16_t* expected[] = {u"Error",        u"Syntax Error",         u"Variable already exists",
                                u"Unknown variable type", u"Variable not declared", u"Bad operand",
                                u"Type mismatch", u"Error"};
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(ErrorMessageText(code), expected[code]);
  EXPECT_EQ(ErrorMessageText(-3), u"Error");
}

TEST_F(ErrorsTest, TextMessagesKeepTheirOwnLineEnds) {
  ReportErrorText(u"File not found (x.bin)\r\n");
  EXPECT_EQ(g_consoleText.text, u"File not found (x.bin)\r\n in 0\r\n");
}

TEST(Console, CountsCrLfPairsAcrossPrints) {
  ConsoleClear();
  ConsolePrint(u"a\r");
  ConsolePrint(u"\nb\n\r");
  EXPECT_EQ(g_consoleText.lineCount, 1);
  EXPECT_EQ(g_consoleText.lineCount, CountCrLf(g_consoleText.text));
  EXPECT_EQ(g_consoleText.vThumbPos, 100000);
}
