/*
 * Tests renumbering of line-numbered BASIC text. RenumberText(text, start, step) returns ok, the
 * new text and an error message. RenumberLines applies it to the active box using g_renumStart and
 * g_renumStep and writes its progress to core::g_consoleText. Once it works on a numbered program
 * it leaves an undo snapshot, so a single Undo restores the old text.
 */
#include <gtest/gtest.h>

#include "editor/renumber.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

class Renumber : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    g_activeTextBox = &box;
  }
};

TEST_F(Renumber, GoldenTable) {
  struct Case {
    const char* name;
    String text;
    String want;
  } cases[] = {
      {"worked example", u"10 PRINT X\r\n20 GOSUB 40\r\n30 GOTO 10\r\n40 RETURN",
       u"100 PRINT X\r\n110 GOSUB 130\r\n120 GOTO 100\r\n130 RETURN"},
      {"string and comment untouched", u"10 PRINT \"GOTO 5\" ' GOTO 7\r\n20 END",
       u"100 PRINT \"GOTO 5\" ' GOTO 7\r\n110 END"},
      {"REM is no comment", u"10 REM GOTO 20\r\n20 END", u"100 REM GOTO 110\r\n110 END"},
      {"comment after reference", u"10 GOSUB 10 'again", u"100 GOSUB 100 'again"},
      {"only the first number", u"10 GOTO 10,20\r\n20 END", u"100 GOTO 100,20\r\n110 END"},
      {"getaddressline", u"10 GETADDRESSLINE A,20\r\n20 END", u"100 GETADDRESSLINE A, 110\r\n110 END"},
      {"lower case keyword", u"10 goto 30\r\n30 END", u"100 goto 110\r\n110 END"},
      {"not a keyword inside a name", u"10 XGOTO 10\r\n20 END", u"100 XGOTO 10\r\n110 END"},
      {"comment and directive lines", u"  ' note\r\n#include \"a\"\r\n   10 END",
       u"' note\r\n#include \"a\"\r\n100 END"},
      {"a text ending in a line end keeps it", u"10 END\r\n", u"100 END\r\n"},
      {"empty lines stay", u"10 END\r\n\r\n\r\n20 END\r\n\r\n", u"100 END\r\n\r\n\r\n110 END\r\n\r\n"},
      {"restore and a colon", u"10 RESTORE 20:GOTO 20\r\n20 END", u"100 RESTORE 110:GOTO 110\r\n110 END"},
      {"restore without a number", u"10 RESTORE:END", u"100 RESTORE:END"},
      {"leading zeros", u"010 GOTO 0010", u"100 GOTO 100"},
      {"reference before its line", u"10 GOTO 30\r\n20 GOTO 10\r\n30 END",
       u"100 GOTO 120\r\n110 GOTO 100\r\n120 END"},
  };
  for (const Case& c : cases) {
    // With start 100 and step 10 the n-th numbered line becomes 100 + 10 * (n - 1). The first
    // number after GOTO, GOSUB, RESTORE or GETADDRESSLINE takes the new number of the line it
    // named, while numbers inside strings or after ' stay.
    RenumberResult r = RenumberText(c.text, 100, 10);
    EXPECT_TRUE(r.ok) << c.name << " " << platform::ToPrintable(r.error);
    EXPECT_EQ(r.text, c.want) << c.name;
  }
}

TEST_F(Renumber, TheDocumentTakesTheNewTextAndTheConsoleTheMessages) {
  g_renumStart = 100;
  g_renumStep = 10;
  box.SetText(u"10 PRINT X\r\n20 GOSUB 40\r\n30 GOTO 10\r\n40 RETURN");
  box.cursor = 5;
  RenumberLines();
  EXPECT_EQ(Text(), u"100 PRINT X\r\n110 GOSUB 130\r\n120 GOTO 100\r\n130 RETURN");
  EXPECT_EQ(box.modified, 1);
  EXPECT_EQ(core::g_consoleText.text,
            u"START RENUM LINES...\r\n\r\nEND RENUM LINES...\r\n\r\nCORRECTLY RENUMBERED!\r\n");
  // The whole renumbering is reverted by one Undo.
  box.Undo(X, Y, W, H);
  EXPECT_EQ(Text(), u"10 PRINT X\r\n20 GOSUB 40\r\n30 GOTO 10\r\n40 RETURN");
}

// Renumbering again and again changes the numbers only: no line is added,
// whether the text ends in a line end or not.
TEST_F(Renumber, RepeatedRenumberingKeepsTheLinesAndTheEnd) {
  for (const String& text : {String(u"10 PRINT X\r\n20 GOTO 10\r\n"), String(u"10 PRINT X\r\n20 GOTO 10")}) {
    box.SetText(text);
    const int lines = box.lineCount;
    for (int round = 0; round < 3; ++round) {
      // Each round restarts at 100 + round with step 20, so the last round gives 102 and 122.
      g_renumStart = 100 + round;
      g_renumStep = 20;
      RenumberLines();
    }
    const String ending = text.ends_with(u"\r\n") ? u"\r\n" : u"";
    EXPECT_EQ(Text(), u"102 PRINT X\r\n122 GOTO 102" + ending);
    EXPECT_EQ(box.lineCount, lines);
  }
}

TEST_F(Renumber, AnUndefinedLineLeavesTheTextAlone) {
  String text = u"10 PRINT X\r\n20 GOSUB 50\r\n30 GOTO 10\r\n40 RETURN";
  box.SetText(text);
  RenumberLines();
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(core::g_consoleText.text, u"START RENUM LINES...\r\n\r\nUndefined line number in 20\r\n");
  // A failed renumber still leaves its snapshot on the ring although the text is unchanged.
  EXPECT_EQ(box.undo->top, 1);  // the snapshot stays
  // A line holding only its number records none: a reference to it is undefined.
  EXPECT_FALSE(RenumberText(u"10\r\n20 GOTO 10", 10, 10).ok);
}

TEST_F(Renumber, ALabelProgramIsLeftAloneSilently) {
  Set(u"Start:\r\n  GOTO Start", 0);
  RenumberLines();
  EXPECT_EQ(Text(), u"Start:\r\n  GOTO Start");
  EXPECT_TRUE(core::g_consoleText.text.empty());
  // A text without numbered lines returns before any snapshot or console output.
  EXPECT_EQ(box.undo->top, 0);
  g_activeTextBox = nullptr;
  RenumberLines();
  EXPECT_TRUE(core::g_consoleText.text.empty());
}

TEST_F(Renumber, DuplicateNumbersGetTheirOwnNumbers) {
  // Start 1 and step 1 give the two lines numbered 10 the numbers 1 and 2; GOTO 10 goes to the
  // first of them.
  RenumberResult r = RenumberText(u"10 A=1\r\n10 B=2\r\n20 GOTO 10", 1, 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, u"1 A=1\r\n2 B=2\r\n3 GOTO 1");
}

TEST_F(Renumber, TooManyReferencesStopWithAMessage) {
  String line = u"10";
  // With 10005 references on one line RenumberText fails and names the line in its error.
  for (int i = 0; i < 10005; ++i) line += u" :GOTO 10";
  RenumberResult r = RenumberText(line, 10, 10);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, u"Too many line references in 10\r\n");
}

}  // namespace
}  // namespace editor_test
