#include <gtest/gtest.h>

#include <filesystem>

#include "editor/find_replace.h"
#include "editor_fixture.h"
#include "platform/files.h"

namespace editor_test {
namespace {

class Editing : public EditorTest {};

TEST_F(Editing, TypedCharactersInsertAndMarkModified) {
  Set(u"ab\r\ncd", 1);
  Type(u"XY");
  EXPECT_EQ(Text(), u"aXYb\r\ncd");
  EXPECT_EQ(box.cursor, 3);
  EXPECT_EQ(box.modified, 1);
}

TEST_F(Editing, EveryQueuedCharacterOfAnUpdateIsTaken) {
  Set(u"", 0);
  Update({}, u"fast");
  EXPECT_EQ(Text(), u"fast");
  EXPECT_EQ(box.cursor, 4);
  EXPECT_TRUE(g_input.typed.empty());
}

TEST_F(Editing, KeyTable) {
  // text, cursor, anchor (-1: no selection), typed keys -> text, cursor
  struct Case {
    const char* name;
    String text;
    int cursor, anchor;
    String typed;
    String want;
    int wantCursor;
  } cases[] = {
      {"replace selection", u"hello", 1, 4, u"X", u"hXo", 2},
      {"tab keeps selection", u"ab", 1, 0, u"\t", u"a    b", 5},
      {"backspace", u"abc", 2, -1, u"\b", u"ac", 1},
      {"backspace joins lines", u"ab\r\ncd", 4, -1, u"\b", u"abcd", 2},
      {"backspace at start does nothing", u"abc", 0, -1, u"\b", u"abc", 0},
      // The character before a selection was not selected: it stays.
      {"backspace with selection", u"abcdef", 4, 2, u"\b", u"abef", 2},
      {"backspace with a selection made leftwards", u"abcdef", 2, 4, u"\b", u"abef", 2},
      {"backspace with the selection at the start", u"abcdef", 0, 3, u"\b", u"def", 0},
      {"backspace with a selected line end", u"ab\r\ncd", 4, 2, u"\b", u"abcd", 2},
      {"delete", u"abc", 1, -1, u"\x7f", u"ac", 1},
      {"delete at CR removes pair", u"ab\r\ncd", 2, -1, u"\x7f", u"abcd", 2},
      {"delete at end", u"ab", 2, -1, u"\x7f", u"ab", 2},
      {"delete selection", u"abcdef", 1, 4, u"\x7f", u"aef", 1},
      {"delete selection keeps the character after it", u"abcdef", 4, 2, u"\x7f", u"abef", 2},
      {"enter replaces selection", u"abcd", 1, 3, u"\r", u"a\r\nd", 3},
      {"control codes ignored", u"ab", 1, -1, u"\x1b\x01", u"ab", 1},
      // Letters above 255 are no keys, whatever their low byte is.
      {"c caron is no Enter", u"ab", 1, -1, u"\u010D", u"ab", 1},
      {"C circumflex is no Backspace", u"ab", 1, -1, u"\u0108", u"ab", 1},
      {"c circumflex is no Tab", u"ab", 1, -1, u"\u0109", u"ab", 1},
      {"long s is no Delete", u"ab", 1, -1, u"\u017F", u"ab", 1},
      {"l stroke types no B", u"ab", 1, -1, u"\u0142", u"ab", 1},
      {"euro types no not sign", u"ab", 1, -1, u"\u20AC", u"ab", 1},
      {"over a selection", u"abcd", 1, 3, u"\u010D\u0142", u"abcd", 1},
      {"among typed letters", u"ab", 1, -1, u"x\u0108y\u00E9", u"axy\u00E9b", 4},
  };
  for (const Case& c : cases) {
    Set(c.text, c.cursor);
    if (c.anchor >= 0) box.anchor = c.anchor, box.selectionEnd = c.cursor;
    Update({}, c.typed);
    EXPECT_EQ(Text(), c.want) << c.name;
    EXPECT_EQ(box.cursor, c.wantCursor) << c.name;
  }
}

TEST_F(Editing, OverwriteReplacesCellsAndInsertTogglesOnEveryPress) {
  Set(u"abcd", 1);
  Press({kKeyInsert});
  EXPECT_EQ(box.overwrite, 1);
  EXPECT_EQ(box.cursorWidth, box.charAdvance);
  Type(u"XY");
  EXPECT_EQ(Text(), u"aXYd");
  g_input.hits[kKeyInsert] = 2;  // twice within one update: toggled twice
  Update();
  EXPECT_EQ(box.overwrite, 1);
  Press({kKeyInsert});
  EXPECT_EQ(box.overwrite, 0);
  EXPECT_EQ(box.cursorWidth, 1);
}

// A line break cannot be seen, so overwrite mode never types over one: at
// a line's end it inserts, for characters and Tab's spaces alike.
TEST_F(Editing, OverwriteNeverTakesALineBreak) {
  const String doc = u"' first\r\nPrint 1\r\n\r\nPrint 2";
  struct Case {
    const char* name;
    String text;
    int line;  // End is pressed on this line first; -1: cursor stays at `cursor`
    int cursor;
    String typed;
    String want;
  } cases[] = {
      {"end of the first line", doc, 0, 0, u"XYZ", u"' firstXYZ\r\nPrint 1\r\n\r\nPrint 2"},
      {"end of a line before a blank one", doc, 1, 0, u"XYZ", u"' first\r\nPrint 1XYZ\r\n\r\nPrint 2"},
      {"on a blank line", doc, 2, 0, u"XY", u"' first\r\nPrint 1\r\nXY\r\nPrint 2"},
      {"end of the text", doc, 3, 0, u"XY", doc + u"XY"},
      {"replaces up to the line end, then inserts", u"ab\r\ncd", -1, 1, u"XYZ", u"aXYZ\r\ncd"},
      {"tab at a line end", u"ab\r\ncd", 0, 0, u"\t", u"ab    \r\ncd"},
      {"tab reaching a line end", u"abc\r\nd", -1, 1, u"\t", u"a    \r\nd"},
      {"tab inside a line still replaces", u"abcdefg\r\nh", -1, 1, u"\t", u"a    fg\r\nh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.text, c.cursor);
    Press({kKeyInsert});
    ASSERT_EQ(box.overwrite, 1);
    for (int k = 0; k < c.line; ++k) Press({kKeyDown});
    if (c.line >= 0) Press({kKeyEnd});
    const int start = box.cursor;
    for (char16_t ch : c.typed) Update({}, String(1, ch));
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(box.cursor, start + (c.typed == u"\t" ? 4 : static_cast<int>(c.typed.size())));
    // The line index kept up with the edit as a full rebuild sees it.
    const std::vector<int> starts(box.lineStarts.begin(), box.lineStarts.begin() + box.lineCount);
    box.RebuildLineIndex();
    EXPECT_EQ(starts, std::vector<int>(box.lineStarts.begin(), box.lineStarts.begin() + box.lineCount));
    box.overwrite = 0;
  }
  // A paste in overwrite mode keeps the line break it reaches too.
  Set(u"ab\r\ncd", 1);
  Press({kKeyInsert});
  clipboard.text = u"XYZ";
  Press({kKeyCtrl, kKeyV});
  EXPECT_EQ(Text(), u"aXYZ\r\ncd");
}

// In overwrite mode a selection is replaced by what is typed or pasted and
// nothing after it goes; a pasted line break is inserted as Enter inserts
// it, with or without a selection. One undo step brings the text back.
TEST_F(Editing, OverwriteOverASelectionReplacesOnlyTheSelection) {
  struct Case {
    const char* name;
    String text;
    int cursor, anchor;  // anchor -1: no selection
    String typed;        // typed characters, else the clipboard is pasted
    String pasted;
    String want;
    int wantCursor;
  } cases[] = {
      {"typed over a selection", u"FBCD", 2, 0, u"Z", u"", u"ZCD", 1},
      {"typed over a selection made leftwards", u"abcdef", 1, 3, u"Z", u"", u"aZdef", 2},
      {"typed over a selection that ends at a line's end", u"ab\r\ncd", 2, 1, u"Z", u"", u"aZ\r\ncd", 2},
      {"typed over a selection across a line break", u"ab\r\ncd", 5, 1, u"Z", u"", u"aZd", 2},
      {"typed twice over a selection", u"abcdef", 1, 4, u"XY", u"", u"aXYf", 3},
      {"pasted over a selection", u"abcdef", 1, 3, u"", u"XY", u"aXYdef", 3},
      {"pasted over a shorter selection", u"abcdef", 2, 1, u"", u"XYZ", u"aXYZcdef", 4},
      {"pasted line break over a selection", u"abcdefXY", 4, 2, u"", u"AB\r\nCD", u"abAB\r\nCDefXY", 8},
      {"pasted line break", u"abcdefXY", 2, -1, u"", u"AB\r\nCD", u"abAB\r\nCDXY", 8},
      {"pasted lone LF", u"abcd", 0, -1, u"", u"x\ny", u"x\r\nycd", 4},
      {"pasted at a line's end", u"ab\r\ncd", 2, -1, u"", u"X\nY", u"abX\r\nY\r\ncd", 6},
      {"pasted without a selection overwrites", u"abcdef", 1, -1, u"", u"XY", u"aXYdef", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.text, c.cursor);
    box.overwrite = 1;
    if (c.anchor >= 0) box.anchor = c.anchor, box.selectionEnd = c.cursor;
    if (c.typed.empty()) {
      clipboard.text = c.pasted;
      Press({kKeyCtrl, kKeyV});
    } else {
      Update({}, c.typed);
    }
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(box.cursor, c.wantCursor);
    EXPECT_EQ(box.anchor, box.selectionEnd);
    const std::vector<int> starts(box.lineStarts.begin(), box.lineStarts.begin() + box.lineCount);
    box.RebuildLineIndex();
    EXPECT_EQ(starts, std::vector<int>(box.lineStarts.begin(), box.lineStarts.begin() + box.lineCount));
    // Each typed character is one undo step, a paste one.
    for (size_t k = 0; k < std::max<size_t>(c.typed.size(), 1); ++k) Press({kKeyCtrl, kKeyZ});
    EXPECT_EQ(Text(), c.text);
  }
  // Made as a user makes it: Insert, Shift+Right twice, a character.
  Set(u"FBCD", 0);
  box.overwrite = 0;
  Press({kKeyInsert});
  ASSERT_EQ(box.overwrite, 1);
  Press({kKeyShift, kKeyRight});
  Press({kKeyShift, kKeyRight});
  Type(u"Z");
  EXPECT_EQ(Text(), u"ZCD");
  Type(u"Q");  // the selection is gone: overwriting goes on
  EXPECT_EQ(Text(), u"ZQD");
  Press({kKeyCtrl, kKeyZ});
  Press({kKeyCtrl, kKeyZ});
  EXPECT_EQ(Text(), u"FBCD");
}

// Backspace before the first character has nothing to remove: the text, the
// modified mark and the undo ring stay as they were.
TEST_F(Editing, BackspaceAtTheStartChangesNothing) {
  for (const String& text : {String(u"abc"), String(u"\r\nx"), String(u"")}) {
    SCOPED_TRACE(platform::ToPrintable(text));
    box = c_Mytextbox();
    Set(text, 0);
    Update({}, u"\b");
    Update({}, u"\b");
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(box.cursor, 0);
    EXPECT_EQ(box.modified, 0);
    EXPECT_EQ(box.undo->top, 0);
  }
  // Right after loading, as the window sees it: a later Backspace still works.
  Set(u"abc", 0);
  Update({}, u"\b");
  Press({kKeyRight});
  Update({}, u"\b");
  EXPECT_EQ(Text(), u"bc");
  EXPECT_EQ(box.modified, 1);
}

TEST_F(Editing, LeftAndRightCrossLineBreaksInOneStep) {
  Set(u"ab\r\ncd", 4);
  Press({kKeyLeft});
  EXPECT_EQ(box.cursor, 2);
  Press({kKeyRight});
  EXPECT_EQ(box.cursor, 4);
  Set(u"ab", 2);
  Press({kKeyRight});
  EXPECT_EQ(box.cursor, 2);  // end of the text
  Set(u"ab", 0);
  Press({kKeyLeft});
  EXPECT_EQ(box.cursor, 0);
}

TEST_F(Editing, HeldKeyRepeatsAfterThirtyUpdates) {
  Set(String(100, u'x'), 0);
  std::vector<int> positions;
  for (int i = 0; i < 33; ++i) {
    Update({kKeyRight});
    positions.push_back(box.cursor);
  }
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(positions[29], 1);  // update 30: still waiting
  EXPECT_EQ(positions[30], 2);
  EXPECT_EQ(positions[32], 4);
}

// Several presses can reach one update, each already released again, the
// modifiers with them: every one acts with the modifiers it had, in its
// place among the typed characters.
TEST_F(Editing, EveryPressOfAnUpdateActsWithItsOwnModifiers) {
  struct Case {
    const char* name;
    String text;
    int cursor;
    std::vector<KeyPress> presses;
    String typed;
    std::vector<int> held;  // at the update
    String want;
    int wantCursor;
  } cases[] = {
      {"nine quick Down", Lines(u"x", 12), 0, std::vector<KeyPress>(9, {kKeyDown, 0, 0}), u"", {}, Lines(u"x", 12), 27},
      {"Ctrl released before the update", u"ab", 2, {{kKeyCtrl, 0, 1}, {kKeyZ, kModCtrl, 1}}, u"c", {}, u"ab", 2},
      {"Ctrl pressed after Down", u"a\r\nb\r\nc", 0, {{kKeyDown, 0, 0}, {kKeyCtrl, 0, 0}}, u"", {kKeyCtrl}, u"a\r\nb\r\nc", 3},
      {"Shift with one of two", u"abcd", 0, {{kKeyRight, 0, 0}, {kKeyRight, kModShift, 0}}, u"", {}, u"abcd", 2},
      {"typed around Home", u"xy", 2, {{kKeyHome, 0, 2}}, u"abc", {}, u"cxyab", 1},
      {"Enter then Up", u"", 0, {{kKeyUp, 0, 2}}, u"a\r", {}, u"a\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    box = c_Mytextbox();
    Set(c.text, c.cursor);
    g_input.presses = c.presses;
    for (const KeyPress& p : c.presses) ++g_input.hits[p.key];
    for (char16_t ch : c.typed) g_input.typed.push_back(ch);
    g_input.typedTotal = static_cast<int>(c.typed.size());
    for (int k : c.held) g_input.held[k] = true;
    box.HandleKeyboard(X, Y, W, H);
    g_input.EndUpdate();
    g_input.held.fill(false);
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(box.cursor, c.wantCursor);
  }
}

TEST_F(Editing, ShiftExtendsTheSelection) {
  Set(u"abcdef", 2);
  Press({kKeyShift, kKeyRight});
  Update({kKeyShift, kKeyRight});
  EXPECT_EQ(box.anchor, 2);
  EXPECT_EQ(box.selectionEnd, 4);
  EXPECT_EQ(box.GetSelectedText(), u"cd");
  Press({kKeyLeft});
  EXPECT_EQ(box.anchor, box.selectionEnd);
}

// Every edit leaves the selection empty at the cursor: a Shift+move after
// it selects from the cursor, not from where the edit began.
TEST_F(Editing, ShiftSelectsFromTheCursorAfterEveryEdit) {
  enum Then { kNothing, kPaste, kCut };
  struct Case {
    const char* name;
    String text;
    int cursor, anchor;  // anchor -1: no selection
    bool overwrite;
    String typed;  // one character per update
    Then then;
    int shiftKey;
    String typedAfter, want;
  } cases[] = {
      {"typing at a line's end", u"' Int\r\nx", 5, -1, false, u" KLM", kNothing, kKeyLeft, u"W", u"' Int KLW\r\nx"},
      {"typing, then Shift+End", u"rest\r\nx", 0, -1, false, u"QQ", kNothing, kKeyEnd, u"\x7f", u"QQ\r\nx"},
      {"typing over a selection", u"abcdef", 1, 3, false, u"XY", kNothing, kKeyRight, u"W", u"aXYWef"},
      {"a paste", u"ab", 1, -1, false, u"", kPaste, kKeyLeft, u"W", u"aABCDEWb"},
      {"a paste over a selection", u"abcdef", 4, 1, false, u"", kPaste, kKeyRight, u"W", u"aABCDEFWf"},
      {"a paste in overwrite mode", u"abcdefghij", 1, -1, true, u"", kPaste, kKeyLeft, u"W", u"aABCDEWhij"},
      {"Backspace", u"abcdef", 6, -1, false, u"\b", kNothing, kKeyLeft, u"W", u"abcdW"},
      {"typing, then Backspace", u"ab", 2, -1, false, u"cd\b", kNothing, kKeyLeft, u"W", u"abW"},
      {"typing, then Delete", u"xyz", 0, -1, false, u"QQ\x7f", kNothing, kKeyRight, u"W", u"QQWz"},
      {"Delete of a selection", u"abcdef", 4, 1, false, u"\x7f", kNothing, kKeyRight, u"W", u"aWf"},
      {"typing in overwrite mode", u"one\r\nx", 0, -1, true, u"ZY", kNothing, kKeyRight, u"P", u"ZYP\r\nx"},
      {"typing, then Enter", u"x", 1, -1, false, u"ab\r", kNothing, kKeyLeft, u"W", u"xabW"},
      {"typing, then Tab", u"x", 1, -1, false, u"ab\t", kNothing, kKeyLeft, u"W", u"xab   W"},
      {"typing, then a cut of nothing", u"abc", 3, -1, false, u"de", kCut, kKeyLeft, u"W", u"abcdW"},
      {"a cut", u"abcdef", 4, 1, false, u"", kCut, kKeyRight, u"W", u"aWf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box = c_Mytextbox();
    Set(c.text, c.cursor);
    box.overwrite = c.overwrite ? 1 : 0;
    if (c.anchor >= 0) box.anchor = c.anchor, box.selectionEnd = c.cursor;
    Type(c.typed);
    clipboard.text = u"ABCDEF";
    if (c.then == kPaste) Press({kKeyCtrl, kKeyV});
    if (c.then == kCut) Press({kKeyCtrl, kKeyX});
    EXPECT_EQ(box.anchor, box.cursor);
    EXPECT_EQ(box.selectionEnd, box.cursor);
    Press({kKeyShift, c.shiftKey});
    Type(c.typedAfter);
    EXPECT_EQ(Text(), c.want);
  }
}

TEST_F(Editing, HomeEndAndVerticalMovesKeepTheColumn) {
  Set(u"abcdef\r\nxy\r\nlonger line", 4);
  Press({kKeyDown});
  EXPECT_EQ(box.cursor, 10);  // end of the short line
  Press({kKeyDown});
  EXPECT_EQ(box.cursor, 12 + 2);  // the column of the last layout
  Press({kKeyHome});
  EXPECT_EQ(box.cursor, 12);
  Press({kKeyEnd});
  EXPECT_EQ(box.cursor, 23);
  Press({kKeyDown});
  EXPECT_EQ(box.cursor, 23);  // last line: the end of the text
  Press({kKeyUp});
  Press({kKeyUp});
  EXPECT_EQ(box.cursor, 2);
}

TEST_F(Editing, PageMovesLandOnShorterLinesAtTheirEnd) {
  String text;
  for (int i = 0; i < 100; ++i) text += (i % 2 ? u"ab" : u"abcdefgh") + String(u"\r\n");
  Set(text, 6);
  ASSERT_GT(box.visibleLines, 0);
  Press({kKeyPageDown});
  box.ComputeCursorLine();
  EXPECT_EQ(box.cursorLine, box.visibleLines);
  if (box.visibleLines % 2) {
    EXPECT_EQ(box.cursor - box.lineStarts[box.cursorLine], 2);
  }
  Press({kKeyPageUp});
  EXPECT_EQ(box.cursorLine, 0);
  for (int i = 0; i < 20; ++i) Press({kKeyPageDown});
  EXPECT_EQ(box.cursor, box.TextEnd());
}

TEST_F(Editing, CopyCutAndPaste) {
  Set(u"one\r\ntwo", 0);
  box.anchor = 0, box.selectionEnd = box.cursor = 5;
  Press({kKeyCtrl, kKeyC});
  EXPECT_EQ(clipboard.text, u"one\r\n");  // as it is, line end included
  EXPECT_EQ(box.GetSelectedText(), u"one\r\n");  // a line end is searched for too
  Press({kKeyCtrl, kKeyX});
  EXPECT_EQ(Text(), u"two");
  box.cursor = box.anchor = box.selectionEnd = 3;
  Press({kKeyCtrl, kKeyV});
  EXPECT_EQ(Text(), u"twoone\r\n");
  clipboard.text = u"a\nb\rc\r\nd";  // from a Linux program
  Press({kKeyShift, kKeyInsert});
  EXPECT_EQ(Text(), u"twoone\r\na\r\nb\r\nc\r\nd");
  EXPECT_EQ(box.lineCount, 5 + 2);
  clipboard.text = String(u"x\0\0y", 4);  // zeros would end the text in the middle
  Press({kKeyCtrl, kKeyV});
  EXPECT_EQ(Text(), u"twoone\r\na\r\nb\r\nc\r\ndxy");
  clipboard.text.clear();
  Press({kKeyCtrl, kKeyV});  // an empty clipboard does nothing
  EXPECT_EQ(Text(), u"twoone\r\na\r\nb\r\nc\r\ndxy");
}

// A pasted character the 8-bit text cannot hold is one "?": its low byte
// would be another character ("\u65e5" would become "\u00e5", "\u672c" a comma).
TEST_F(Editing, PastedCharactersAbove255BecomeOneQuestionMarkEach) {
  Set(u"", 0);
  clipboard.text = u"' caf\u00e9 \u20ac \u65e5\u672c end";
  Press({kKeyCtrl, kKeyV});
  EXPECT_EQ(Text(), u"' caf\u00e9 ? ?? end");
  box.overwrite = 1;  // overwrite mode takes the same text
  box.cursor = 0;
  Press({kKeyCtrl, kKeyV});
  EXPECT_EQ(Text(), u"' caf\u00e9 ? ?? end");
}

TEST_F(Editing, CutWithoutSelectionStillMarksModified) {
  Set(u"abc", 1);
  Press({kKeyCtrl, kKeyX});
  EXPECT_EQ(Text(), u"abc");
  EXPECT_EQ(box.modified, 1);
  EXPECT_EQ(box.undo->top, 1);
}

TEST_F(Editing, SelectAllThenRightAppends) {
  Set(u"ab\r\ncd", 1);
  Press({kKeyCtrl, kKeyA});
  EXPECT_EQ(box.anchor, 0);
  EXPECT_EQ(box.selectionEnd, 6);
  Press({kKeyRight});
  Type(u"!");
  EXPECT_EQ(Text(), u"ab\r\ncd!");
}

TEST_F(Editing, CtrlSSavesOnlyAModifiedDocument) {
  std::string path = (std::filesystem::temp_directory_path() / ("vorlane_ctrls_" + std::to_string(::getpid()))).string();
  std::filesystem::remove(path);
  Set(u"x", 0);
  box.path = platform::WidenBytes(path);
  Press({kKeyCtrl, kKeyS});
  EXPECT_EQ(platform::GetPathType(path), platform::PathType::Missing);
  Type(u"y");
  Press({kKeyCtrl, kKeyS});
  EXPECT_EQ(platform::LoadFileBytes(path).value_or(""), "yx");
  EXPECT_EQ(box.modified, 0);
  std::filesystem::remove(path);
}

TEST_F(Editing, ShellCommandsGoThroughTheHooks) {
  int builds = 0;
  String dialogText = u"<none>";
  g_shellHooks.buildAndRun = [&] { ++builds; };
  g_shellHooks.openFindDialog = [&](const String& s) { dialogText = s; };
  g_activeTextBox = &box;
  Set(u"  find me  ", 0);
  Press({kKeyF5});
  EXPECT_EQ(builds, 1);
  box.anchor = 0, box.selectionEnd = box.cursor = 11;
  Press({kKeyCtrl, kKeyF});
  EXPECT_EQ(dialogText, u"find me");
  EXPECT_EQ(g_findText, u"find me");
  box.anchor = box.selectionEnd = box.cursor;
  Press({kKeyCtrl, kKeyF});
  EXPECT_EQ(dialogText, u"");
  EXPECT_EQ(g_findText, u"find me");
}

}  // namespace
}  // namespace editor_test
