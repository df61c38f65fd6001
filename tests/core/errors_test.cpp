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

// What a message shows of a path or an argument: nothing acts on the
// terminal, and a path in UTF-8 stays as it is, though bytes of its
// characters lie where the C1 controls do (the euro sign is E2 82 AC).
TEST(VisibleText, ControlBytesAreShownAndUtf8StaysWhole) {
  struct Case {
    std::string bytes, oneLine, keepingLineEnds;
  } cases[] = {
      {"/home/me/game.msxproj", "/home/me/game.msxproj", "/home/me/game.msxproj"},
      {"a\x1B[31mb", "a\\x1B[31mb", "a\\x1B[31mb"},
      {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
      {"a\r\nb\tc", "a\\x0D\\x0Ab\\x09c", "a\r\nb\tc"},
      {"del\x7F", "del\\x7F", "del\\x7F"},
      {"/prix/\xE2\x82\xAC/caf\xC3\xA9", "/prix/\xE2\x82\xAC/caf\xC3\xA9", "/prix/\xE2\x82\xAC/caf\xC3\xA9"},
      {"\xF0\x9F\x8E\xAE.dsk", "\xF0\x9F\x8E\xAE.dsk", "\xF0\x9F\x8E\xAE.dsk"},
      // A C1 control, alone or in UTF-8, and a sequence cut short.
      {"x\x9B" "31m", "x\\x9B31m", "x\\x9B31m"},
      {"x\xC2\x9B" "31m", "x\\xC2\\x9B31m", "x\\xC2\\x9B31m"},
      {"end\xE2\x82", "end\xE2\\x82", "end\xE2\\x82"},
      // Latin-1 letters of an 8-bit text stay.
      {"caf\xE9", "caf\xE9", "caf\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oneLine);
    const String text = platform::WidenBytes(c.bytes);
    EXPECT_EQ(platform::NarrowToBytes(VisibleText(text, false)), c.oneLine);
    EXPECT_EQ(OneLineBytes(c.bytes), c.oneLine);
    EXPECT_EQ(platform::NarrowToBytes(VisibleText(text)), c.keepingLineEnds);
    // Shown once or twice, the same.
    EXPECT_EQ(VisibleText(VisibleText(text)), VisibleText(text));
  }
}

// Every message reaches the console and standard output with its control
// bytes shown, whoever wrote it.
TEST(Console, MessagesShowTheirControlBytes) {
  ConsoleClear();
  ConsolePrint(u"CREATE DISK... /tmp/a\x1B[2Jb/p.dsk\r\n\r\n");
  EXPECT_EQ(g_consoleText.text, u"CREATE DISK... /tmp/a\\x1B[2Jb/p.dsk\r\n\r\n");
  EXPECT_EQ(g_consoleText.lineCount, 2);
  ConsoleClear();
  ::testing::internal::CaptureStdout();
  StandardOutputLine(u"ERROR: project file not found: /tmp/\x07x\x1B]0;t\x07.msxproj");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR: project file not found: /tmp/\\x07x\\x1B]0;t\\x07.msxproj\n");
}
