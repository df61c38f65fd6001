/*
 * Exercises FindNext, ReplaceNext and ReplaceAll. They take the texts from g_findText and
 * g_replaceText and act only on the box g_activeTextBox points at. Each test loads text with Set
 * and places the cursor and selection, by hand or through an earlier call. It then checks the
 * text, the selection (anchor to selectionEnd, with cursor at one end), topLine, the undo ring and
 * the notes ReplaceAll leaves in boxes.notes. Call order matters: a Find leaves a selection that
 * the next Replace takes as its target.
 */
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "editor/find_replace.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

// Counts the lines of a text as one plus its CR LF pairs, so "a\r\nb" gives 2, an empty text gives
// 1, and a lone CR or LF adds nothing; tests compare box.lineCount with this count plus 2.
int CountLines(const String& text) {
  int n = 1;
  for (size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == u'\r' && text[i + 1] == u'\n';
  return n;
}

class FindReplace : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The find and replace calls do nothing while g_activeTextBox is null, so every test points it
    // at this box.
    g_activeTextBox = &box;
  }
  void Find(const String& f) {
    g_findText = f;
    FindNext();
  }
};

TEST_F(FindReplace, FindIgnoresTheCaseOfAToZOnly) {
  Set(u"x PRINT \xc9t\xe9", 0);
  Find(u"print");
  // Find selects the match 2..7 but leaves the cursor at its start, unlike Replace, which leaves
  // it at the end.
  EXPECT_EQ(box.anchor, 2);
  EXPECT_EQ(box.selectionEnd, 7);
  EXPECT_EQ(box.cursor, 2);
  int before = box.cursor;
  Find(u"\xe9t\xe9");  // accented letters match only their own code
  EXPECT_EQ(box.cursor, before);
  Find(u"\xc9t\xe9");
  EXPECT_EQ(box.cursor, 8);
}

TEST_F(FindReplace, RepeatedFindWrapsToTheFirstOccurrence) {
  Set(u"ab ab\r\nab", 0);
  std::vector<int> hits;
  g_findText = u"AB";
  for (int i = 0; i < 4; ++i) {
    FindNext();
    hits.push_back(box.cursor);
  }
  // From cursor 0 with nothing selected the first hit is 3, not the occurrence at 0; nothing
  // follows 7, so the search wraps to 0 and then finds 3 again.
  EXPECT_EQ(hits, (std::vector<int>{3, 7, 0, 3}));
}

TEST_F(FindReplace, SearchStartsAtTheCursorInsideAMouseSelection) {
  Set(u"abab", 2);
  box.anchor = 0;
  Find(u"ab");
  // With a selection from 0 up to the cursor at 2, the search begins at the cursor itself and
  // finds the occurrence at 2.
  EXPECT_EQ(box.cursor, 2);
}

TEST_F(FindReplace, NoMatchChangesNothing) {
  Set(u"short", 3);
  box.topLine = 0;
  // "shorter text" is longer than the document, so no position can hold it.
  for (String f : {u"zzz", u"shorter text"}) {
    Find(f);
    EXPECT_EQ(box.cursor, 3);
    EXPECT_EQ(box.anchor, 3);
    EXPECT_EQ(box.selectionEnd, 3);
  }
}

TEST_F(FindReplace, FoundLineIsShownNinthFromTheTop) {
  String text;
  for (int i = 0; i < 40; ++i) text += u"line\r\n";
  text += u"needle";
  Set(text, 0);
  Find(u"needle");
  EXPECT_EQ(box.cursorLine, 40);
  EXPECT_EQ(box.topLine, 32);
}

TEST_F(FindReplace, ReplaceNextSelectsTheReplacement) {
  Set(u"one two two", 0);
  g_findText = u"two";
  g_replaceText = u"2";
  ReplaceNext();
  EXPECT_EQ(Text(), u"one 2 two");
  EXPECT_EQ(box.anchor, 4);
  EXPECT_EQ(box.selectionEnd, 5);
  // The new text 4..5 stays selected with the cursor at its end, so the next ReplaceNext goes on
  // from there.
  EXPECT_EQ(box.cursor, 5);
  EXPECT_EQ(box.modified, 1);
  ReplaceNext();
  EXPECT_EQ(Text(), u"one 2 2");
}

// Replace changes the occurrence that is selected, as a find leaves it or
// as the user selected it; with anything else selected it finds and
// replaces the next one from the search start.
TEST_F(FindReplace, ReplaceChangesTheSelectedOccurrence) {
  const String doc = u"10 EXT\r\n20 EXT2\r\n30 ext";
  struct Case {
    const char* name;
    int cursor, anchor, selectionEnd;
    String want;
    int wantAnchor;
  } cases[] = {
      {"as a find selects it", 3, 3, 6, u"10 ZED\r\n20 EXT2\r\n30 ext", 3},
      {"selected leftwards", 11, 14, 11, u"10 EXT\r\n20 ZED2\r\n30 ext", 11},
      {"in other letter case", 20, 20, 23, u"10 EXT\r\n20 EXT2\r\n30 ZED", 20},
      {"a longer selection holding it", 15, 11, 15, u"10 EXT\r\n20 EXT2\r\n30 ZED", 20},
      {"a selection of other text", 0, 0, 3, u"10 ZED\r\n20 EXT2\r\n30 ext", 3},
      {"nothing selected at an occurrence", 3, 3, 3, u"10 EXT\r\n20 ZED2\r\n30 ext", 11},
  };
  // The longer selection 11..15 ("EXT2") and a bare cursor at 3 are not taken as the target, so
  // the next match after the cursor is replaced instead (at 20 and at 11). The resulting selection
  // always spans the three letters of "ZED".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(doc, 0);
    box.cursor = c.cursor, box.anchor = c.anchor, box.selectionEnd = c.selectionEnd;
    g_findText = u"EXT";
    g_replaceText = u"ZED";
    ReplaceNext();
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(box.anchor, c.wantAnchor);
    EXPECT_EQ(box.selectionEnd, c.wantAnchor + 3);
    EXPECT_EQ(box.cursor, c.wantAnchor + 3);
  }
  // Find, Replace, Find, Replace: each Replace changes what the Find showed.
  Set(doc, 0);
  g_findText = u"EXT";
  g_replaceText = u"ZED";
  std::vector<int> found;
  // Each FindNext selects the next "EXT" in any letter case and ReplaceNext replaces exactly that
  // selection, so the anchors found are 3, 11 and 20.
  for (int round = 0; round < 3; ++round) {
    FindNext();
    found.push_back(box.anchor);
    ReplaceNext();
  }
  EXPECT_EQ(found, (std::vector<int>{3, 11, 20}));
  EXPECT_EQ(Text(), u"10 ZED\r\n20 ZED2\r\n30 ZED");
}

TEST_F(FindReplace, ReplaceNextRemovesExactlyTheMatch) {
  struct Case {
    const char* name;
    String text;
    int overwrite;
    String find, replace, want;
  } cases[] = {
      {"overwrite mode keeps what follows", u"aXbc", 1, u"x", u"YYY", u"aYYYbc"},
      {"across a line break", u"ab\r\ncd\r\nef", 0, u"b\r\nc", u"-", u"a-d\r\nef"},
  };
  // In overwrite mode the replacement is inserted, not typed over what follows. Across a line
  // break the match "b\r\nc" is removed whole, and lineCount drops to CountLines("a-d\r\nef") + 2
  // = 4.
  for (const Case& c : cases) {
    Set(c.text, 0);
    box.overwrite = c.overwrite;
    g_findText = c.find;
    g_replaceText = c.replace;
    ReplaceNext();
    EXPECT_EQ(Text(), c.want) << c.name;
    EXPECT_EQ(box.lineCount, CountLines(c.want) + 2) << c.name;
  }
}

TEST_F(FindReplace, ReplaceAll) {
  struct Case {
    String text;
    int cursor;
    String find, replace;
    String want;
    int count;
  } cases[] = {
      {u"AAA", 0, u"a", u"b", u"bbb", 3},
      {u"var1 var2", 0, u"var", u"myvar", u"myvar1 myvar2", 2},
      {u"var1 var2", 6, u"var", u"myvar", u"myvar1 myvar2", 2},
      {u"aaaa", 4, u"aa", u"a", u"aa", 2},
      {u"aaaa", 0, u"aa", u"a", u"aaa", 1},  // a match may not reach into inserted text
      {u"xyz", 1, u"q", u"r", u"xyz", 0},
      {u"ab ab ab", 3, u"AB", u"", u"  ", 3},
      {u"a\r\na\r\na", 4, u"a", u"aa", u"aa\r\naa\r\naa", 3},
  };
  // ReplaceAll walks the whole text whatever the cursor and posts one note with its count. In the
  // "aaaa" rows the start matters: from cursor 4 both pairs are replaced. From cursor 0 the first
  // match is at 1, and every pair left then touches an inserted "a". A replacement holding the
  // find text ("a" to "aa") is not searched again.
  for (const Case& c : cases) {
    Set(c.text, c.cursor);
    g_findText = c.find;
    g_replaceText = c.replace;
    // Cleared for each row so that only this call's note is counted.
    boxes.notes.clear();
    ReplaceAll();
    EXPECT_EQ(Text(), c.want) << platform::ToPrintable(c.text);
    ASSERT_EQ(boxes.notes.size(), 1u);
    EXPECT_EQ(boxes.notes[0].first, u"All Strings Replaced");
    EXPECT_EQ(boxes.notes[0].second, core::IntToText(c.count) + u" strings replaced");
  }
}

TEST_F(FindReplace, EachReplacementIsItsOwnUndoStep) {
  Set(u"AAA", 0);
  g_findText = u"a";
  g_replaceText = u"b";
  ReplaceAll();
  std::vector<String> seen;
  for (int i = 0; i < 3; ++i) {
    box.Undo(X, Y, W, H);
    seen.push_back(Text());
  }
  // The undo order shows the walk from cursor 0: it replaced at 1, then 2, and wrapped to 0 last,
  // and each undo reverts one replacement.
  EXPECT_EQ(seen, (std::vector<String>{u"Abb", u"AbA", u"AAA"}));
}

// Keywords are written in their list's case by the colouring: replacing
// "Print" by "PRINT" gives "Print" again. Such a replacement is no
// replacement: not counted, no undo step, the document stays unmodified.
TEST_F(FindReplace, ReplacementsThatTheColouringUndoesAreNotMade) {
  struct Case {
    const char* name;
    String text, find, replace, want;
    int count;
  } cases[] = {
      {"keywords only", u"10 Print X\r\n20 Print Y\r\n30 Print Z", u"Print", u"PRINT",
       u"10 Print X\r\n20 Print Y\r\n30 Print Z", 0},
      {"a keyword in a string changes", u"Print \"Print\"", u"Print", u"PRINT", u"Print \"PRINT\"", 1},
      {"a longer word is no keyword", u"Print 1\r\nPrintx", u"Print", u"PRINT", u"Print 1\r\nPRINTx", 1},
      {"across a line break", u"Goto\r\nGoto", u"o\r\nG", u"O\r\nG", u"Goto\r\nGoto", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp and a fresh c_Mytextbox reset the globals and the undo ring for each row.
    SetUp();
    box = c_Mytextbox();
    Set(c.text, 0);
    box.RecolourVisibleLines();
    // The ring's top is kept to count the steps this ReplaceAll adds; the difference is taken
    // modulo kUndoRingSize because top wraps around the ring.
    const int undoTop = box.undo->top;
    g_findText = c.find;
    g_replaceText = c.replace;
    boxes.notes.clear();
    ReplaceAll();
    box.cursor = 0;
    box.RecolourVisibleLines();
    EXPECT_EQ(Text(), c.want);
    ASSERT_EQ(boxes.notes.size(), 1u);
    EXPECT_EQ(boxes.notes[0].second, core::IntToText(c.count) + u" strings replaced");
    EXPECT_EQ(box.modified, c.count > 0 ? 1 : 0);
    EXPECT_EQ((box.undo->top - undoTop + kUndoRingSize) % kUndoRingSize, c.count);
  }
  // Replace walks on over such a match, changing nothing.
  Set(u"x Print \"Print\"", 0);
  box.RecolourVisibleLines();
  g_findText = u"print";
  g_replaceText = u"PRINT";
  // The first call finds the keyword at 2, changes nothing and leaves it selected as 2..7; the
  // second reaches the one inside the string and replaces it.
  ReplaceNext();
  EXPECT_EQ(box.modified, 0);
  EXPECT_EQ(box.anchor, 2);
  EXPECT_EQ(box.selectionEnd, 7);
  ReplaceNext();
  EXPECT_EQ(Text(), u"x Print \"PRINT\"");
  EXPECT_EQ(box.modified, 1);
}

// A selection across a line break is searched for with its CR LF, so
// that Replace all replaces all of it.
TEST_F(FindReplace, ASelectionAcrossLinesIsFoundWithItsLineBreak) {
  const String doc = u"' first\r\nPrint 1\r\nPrint 2";
  struct Case {
    const char* name;
    int from, to;
    String wantFind, wantAfterReplaceAll;
  } cases[] = {
      {"a break at the start", 7, 14, u"\r\nPrint", u"' first# 1# 2"},
      {"a break at the end", 2, 9, u"first\r\n", u"' #Print 1\r\nPrint 2"},
      {"a break in the middle", 2, 14, u"first\r\nPrint", u"' # 1\r\nPrint 2"},
      {"spaces around it go", 1, 9, u"first\r\n", u"' #Print 1\r\nPrint 2"},
  };
  // Ctrl+F opens the find dialog through this hook; an empty hook keeps the test inside the box.
  g_shellHooks.openFindDialog = [](const String&) {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(doc, 0);
    box.anchor = c.from;
    box.cursor = box.selectionEnd = c.to;
    // Ctrl+F copies the selection into g_findText, keeping its CR LF and dropping the leading
    // space of the 1..9 selection.
    Press({kKeyCtrl, kKeyF});
    EXPECT_EQ(g_findText, c.wantFind);
    g_replaceText = u"#";
    // The selection is cleared so that ReplaceAll starts from 0, not inside the selection;
    // lineCount must then follow the removed line breaks.
    box.cursor = box.anchor = box.selectionEnd = 0;
    ReplaceAll();
    EXPECT_EQ(Text(), c.wantAfterReplaceAll);
    EXPECT_EQ(box.lineCount, CountLines(c.wantAfterReplaceAll) + 2);
  }
}

// Fields may hold line ends as another program put them on the clipboard:
// they are searched for and inserted as the document's CR LF.
TEST_F(FindReplace, LoneLineEndsInTheTextsAreTheDocumentsLineBreaks) {
  Set(u"Dim name\r\nPrint name", 0);
  // A lone LF, a lone CR and CR LF in other letter case all match "name\r\nPrint" at 4..15.
  for (String lf : {String(u"name\nPrint"), String(u"name\rPrint"), String(u"NAME\r\nprint")}) {
    g_findText = lf;
    box.cursor = box.anchor = box.selectionEnd = 0;
    FindNext();
    EXPECT_EQ(box.anchor, 4) << platform::ToPrintable(lf);
    EXPECT_EQ(box.selectionEnd, 15) << platform::ToPrintable(lf);
  }
  g_findText = u"name\nPrint";
  g_replaceText = u"x\ny";
  box.cursor = box.anchor = box.selectionEnd = 0;
  // The replacement's LF goes in as CR LF: "x\r\ny" is four characters, so the selection ends at 4
  // + 4 = 8 and lineCount is 2 + 2.
  ReplaceNext();
  EXPECT_EQ(Text(), u"Dim x\r\ny name");
  EXPECT_EQ(box.lineCount, 4);
  EXPECT_EQ(box.selectionEnd, 8);
  g_findText = String(1, u'\0');  // nothing left to look for
  ReplaceAll();
  EXPECT_EQ(Text(), u"Dim x\r\ny name");
}

// Replace moves the view only to show a replacement out of view.
TEST_F(FindReplace, ReplaceKeepsTheViewWhenTheReplacementIsInIt) {
  struct Case {
    const char* name;
    int matchLine, topLine, wantTop;
  } cases[] = {
      {"ninth line of the view", 9, 0, 0},
      {"last line of the view", 28, 0, 0},
      {"first line of a scrolled view", 12, 12, 12},
      {"below the view", 35, 0, 27},
      {"above the view", 3, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    String text;
    for (int i = 0; i < 60; ++i) text += i == c.matchLine ? u"needle\r\n" : u"line\r\n";
    Set(text, 0);
    ASSERT_EQ(box.visibleLines, 29);
    box.topLine = c.topLine;
    g_findText = u"needle";
    g_replaceText = u"pin";
    ReplaceNext();
    EXPECT_EQ(box.cursorLine, c.matchLine);
    EXPECT_EQ(box.topLine, c.wantTop);
  }
}

TEST_F(FindReplace, NothingWithoutADocumentOrAFindText) {
  Set(u"abc", 0);
  // With an empty find text ReplaceAll posts no note at all, not even a zero count.
  g_findText = u"";
  ReplaceAll();
  EXPECT_TRUE(boxes.notes.empty());
  g_findText = u"a";
  // With no active box none of the three calls touches the text.
  g_activeTextBox = nullptr;
  FindNext();
  ReplaceNext();
  ReplaceAll();
  EXPECT_EQ(Text(), u"abc");
}

}  // namespace
}  // namespace editor_test
