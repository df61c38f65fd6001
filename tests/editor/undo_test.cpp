#include <gtest/gtest.h>

#include <functional>

#include "editor/find_replace.h"
#include "editor/renumber.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

class UndoRing : public EditorTest {
 protected:
  void Undo() { box.Undo(X, Y, W, H); }
  void Redo() { box.Redo(X, Y, W, H); }
  // Undoes until nothing changes; how many steps changed the text.
  int UndoAll() {
    for (int steps = 0;; ++steps) {
      const String before = Text();
      Undo();
      if (Text() == before) return steps;
    }
  }
};

TEST_F(UndoRing, UndoOnAFreshDocumentChangesNothing) {
  Set(u"abc", 1);
  Undo();
  EXPECT_EQ(Text(), u"abc");
  EXPECT_EQ(box.modified, 0);
  EXPECT_TRUE(box.undo->ring[0] != nullptr);
  EXPECT_EQ(box.undo->top, 0);
}

TEST_F(UndoRing, TypedCharactersAreOneStepEach) {
  Set(u"", 0);
  Type(u"abc");
  for (String want : {u"ab", u"a", u""}) {
    Press({kKeyCtrl, kKeyZ});
    EXPECT_EQ(Text(), want);
  }
  for (String want : {u"a", u"ab", u"abc"}) {
    Press({kKeyCtrl, kKeyY});
    EXPECT_EQ(Text(), want);
  }
  Press({kKeyCtrl, kKeyY});
  EXPECT_EQ(Text(), u"abc");
}

TEST_F(UndoRing, EveryKindOfEditUndoesAndRedoesByteForByte) {
  struct Case {
    const char* name;
    String text;
    int cursor, anchor;
    std::function<void(UndoRing&)> edit;
  } cases[] = {
      {"type", u"ab\r\ncd", 1, 1, [](UndoRing& t) { t.Type(u"x"); }},
      {"type over selection", u"ab\r\ncd", 1, 5, [](UndoRing& t) { t.Type(u"x"); }},
      {"delete", u"ab\r\ncd", 2, 2, [](UndoRing& t) { t.Type(u"\x7f"); }},
      {"backspace", u"ab\r\ncd", 4, 4, [](UndoRing& t) { t.Type(u"\b"); }},
      {"tab", u"ab", 1, 1, [](UndoRing& t) { t.Type(u"\t"); }},
      {"enter", u"ab", 1, 1, [](UndoRing& t) { t.Type(u"\r"); }},
      {"paste", u"ab", 1, 1,
       [](UndoRing& t) {
         t.clipboard.text = u"P\nQ";
         t.Press({kKeyCtrl, kKeyV});
       }},
      {"cut", u"abcdef", 4, 1, [](UndoRing& t) { t.Press({kKeyCtrl, kKeyX}); }},
      {"replace", u"one two one", 0, 0,
       [](UndoRing& t) {
         g_activeTextBox = &t.box;
         g_findText = u"TWO";
         g_replaceText = u"2";
         ReplaceNext();
       }},
      {"renumber", u"20 GOTO 30\r\n30 END", 0, 0,
       [](UndoRing& t) {
         g_activeTextBox = &t.box;
         RenumberLines();
       }},
  };
  for (Case& c : cases) {
    SetUp();
    box = c_Mytextbox();
    Set(c.text, c.cursor);
    box.anchor = c.anchor;
    box.selectionEnd = c.cursor;
    box.RecolourVisibleLines();
    std::vector<int> before = box.cells;
    String beforeText = Text();  // the colouring may have rewritten letter case
    c.edit(*this);
    String after = Text();
    ASSERT_NE(after, beforeText) << c.name;
    Undo();
    EXPECT_EQ(Text(), beforeText) << c.name;
    std::vector<int> restored = box.cells;
    restored.resize(before.size(), 0);
    EXPECT_EQ(restored, before) << c.name;  // colour bits included
    EXPECT_EQ(box.cursor, c.cursor) << c.name;
    EXPECT_EQ(box.modified, 1) << c.name;
    Redo();
    EXPECT_EQ(Text(), after) << c.name;
  }
}

TEST_F(UndoRing, TheRingHoldsFourHundredSteps) {
  Set(u"", 0);
  for (int i = 0; i < 401; ++i) {
    box.PushUndoState();
    box.InsertChar('a');
    box.RebuildLineIndex();
  }
  EXPECT_EQ(UndoAll(), 400);
  EXPECT_EQ(Text(), u"a");  // the oldest snapshot was dropped
}

// An edit after an undo ends the redo steps: Ctrl+Y then changes nothing,
// and undo still walks back through the new edit and what came before it.
TEST_F(UndoRing, AnEditAfterAnUndoEndsTheRedoSteps) {
  struct Case {
    const char* name;
    String text;
    int undos;  // Ctrl+Z presses before the edit
    std::function<void(UndoRing&)> edit;
    String want;                       // after the edit and a Ctrl+Y
    std::vector<String> wantUndone;    // after each further Ctrl+Z
  } cases[] = {
      // "abcd" typed first; two undos leave "ab", with redo steps to "abcd".
      {"typing", u"", 2, [](UndoRing& t) { t.Type(u"X"); }, u"abX", {u"ab", u"a", u""}},
      {"Backspace", u"", 2, [](UndoRing& t) { t.Type(u"\b"); }, u"a", {u"ab", u"a", u""}},
      {"Delete", u"q", 2, [](UndoRing& t) { t.Type(u"\x7f"); }, u"ab", {u"abq", u"aq", u"q"}},
      {"Enter", u"", 2, [](UndoRing& t) { t.Type(u"\r"); }, u"ab\r\n", {u"ab", u"a", u""}},
      {"a paste", u"", 2,
       [](UndoRing& t) {
         t.clipboard.text = u"P";
         t.Press({kKeyCtrl, kKeyV});
       },
       u"abP", {u"ab", u"a", u""}},
      {"a cut", u"", 2,
       [](UndoRing& t) {
         t.box.anchor = 0;
         t.Press({kKeyCtrl, kKeyX});
       },
       u"", {u"ab", u"a", u""}},
      {"a replacement", u"", 2,
       [](UndoRing& t) {
         g_activeTextBox = &t.box;
         g_findText = u"B";
         g_replaceText = u"Z";
         ReplaceNext();
       },
       u"aZ", {u"ab", u"a", u""}},
      {"typing after undos and a redo", u"", 0,
       [](UndoRing& t) {
         for (int k = 0; k < 3; ++k) t.Press({kKeyCtrl, kKeyZ});
         t.Press({kKeyCtrl, kKeyY});
         t.Type(u"Y");
       },
       u"abY", {u"ab", u"a", u""}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    box = c_Mytextbox();
    Set(c.text, 0);
    Type(u"abcd");
    for (int k = 0; k < c.undos; ++k) Press({kKeyCtrl, kKeyZ});
    c.edit(*this);
    const String edited = Text();
    Press({kKeyCtrl, kKeyY});
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(Text(), edited);
    for (const String& want : c.wantUndone) {
      Press({kKeyCtrl, kKeyZ});
      EXPECT_EQ(Text(), want);
    }
    // What was undone since comes back step by step, up to the edit.
    for (size_t k = c.wantUndone.size(); k-- > 0;) {
      Press({kKeyCtrl, kKeyY});
      EXPECT_EQ(Text(), k == 0 ? c.want : c.wantUndone[k - 1]);
    }
    Press({kKeyCtrl, kKeyY});
    EXPECT_EQ(Text(), c.want);
  }
}

// With the ring full, an edit after undos keeps every older step: only the
// steps undone are given up.
TEST_F(UndoRing, AnEditAfterAnUndoInAFullRingKeepsTheOlderSteps) {
  Set(u"", 0);
  for (int i = 0; i < kUndoRingSize + 10; ++i) {
    box.PushUndoState();
    box.InsertChar('a');
    box.RebuildLineIndex();
  }
  for (int k = 0; k < 3; ++k) Undo();
  box.cursor = box.anchor = box.selectionEnd = box.TextEnd();
  Type(u"b");
  const String edited = Text();
  Redo();
  EXPECT_EQ(Text(), edited);
  EXPECT_EQ(UndoAll(), kUndoRingSize - 1 - 3 + 1);
}

// A selection made after the step would stay behind, unseen, away from the
// restored cursor: the next key would delete it. Undo and redo leave none.
TEST_F(UndoRing, UndoAndRedoLeaveNoSelectionAwayFromTheCursor) {
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    SetUp();
    box = c_Mytextbox();
    Set(u"AAA\r\nBBB\r\nCCC", 13);
    Type(u"x");
    Type(u"z");
    if (redo) Press({kKeyCtrl, kKeyZ});
    box.cursor = box.anchor = box.selectionEnd = 0;  // "AAA" selected with Shift+Right
    for (int i = 0; i < 3; ++i) Press({kKeyShift, kKeyRight});
    ASSERT_EQ(box.GetSelectedText(), u"AAA");
    Press({kKeyCtrl, redo ? kKeyY : kKeyZ});
    EXPECT_EQ(box.anchor, box.cursor);
    EXPECT_EQ(box.selectionEnd, box.cursor);
    Type(u"y");
    EXPECT_EQ(Text(), redo ? u"AAA\r\nBBB\r\nCCCxzy" : u"AAA\r\nBBB\r\nCCCxy");
  }
}

// Indices kept from a longer text never reach past the restored one.
TEST_F(UndoRing, UndoKeepsTheCursorInsideTheText) {
  Set(u"abcdef", 6);
  Type(u"g");
  box.cells.assign(box.cells.size(), 0);
  box.SetText(u"abcdefg");
  box.cursor = 7;
  Undo();
  EXPECT_EQ(Text(), u"abcdef");
  EXPECT_LE(box.cursor, 6);
  Type(u"\x7f");
  EXPECT_EQ(Text(), u"abcdef");
}

class CursorHistory : public EditorTest {
 protected:
  void Back() { box.HistoryBack(X, Y, W, H); }
  void Forward() { box.HistoryForward(X, Y, W, H); }
};

TEST_F(CursorHistory, OnlyLineChangesAreRecorded) {
  Set(u"abc\r\ndef\r\nghi", 0);
  Press({kKeyRight});
  Press({kKeyRight});
  EXPECT_EQ(box.historyIndex, 0);
  Press({kKeyDown});
  EXPECT_EQ(box.historyIndex, 1);
  EXPECT_EQ(box.cursorHistory[1], 7);
  Press({kKeyDown});
  EXPECT_EQ(box.historyIndex, 2);
  Back();
  EXPECT_EQ(box.cursor, 7);
  box.LayoutFrame(X, Y, W, H);  // the jump itself is not recorded
  EXPECT_EQ(box.historyIndex, 1);
  Back();
  Back();
  EXPECT_EQ(box.historyIndex, 0);
  EXPECT_EQ(box.cursor, 0);
  Forward();
  Forward();
  Forward();
  EXPECT_EQ(box.historyIndex, 2);  // not past the newest
  EXPECT_EQ(box.cursor, 12);
}

TEST_F(CursorHistory, CtrlArrowsMoveThroughIt) {
  Set(u"a\r\nb\r\nc", 0);
  Press({kKeyDown});
  Press({kKeyDown});
  Press({kKeyCtrl, kKeyLeft});
  EXPECT_EQ(box.cursor, 3);
  Press({kKeyCtrl, kKeyRight});
  EXPECT_EQ(box.cursor, 6);
}

// F12 records the place it leaves and the place it reaches, so Ctrl+Left
// and Ctrl+Right walk back and forth through them in order.
TEST_F(CursorHistory, GoToDefinitionRecordsWhereItLeftAndLanded) {
  Set(u"x\r\nGosub Square\r\ny\r\nz\r\nSquare: Return\r\nw", 0);
  const int call = 3 + 6, square = 3 + 14 + 3 + 3;  // on "Square" of line 1; line 4
  Press({kKeyDown});            // line 1, recorded by the drawing
  box.cursor = box.anchor = box.selectionEnd = call;  // moved along the line: not recorded
  box.LayoutFrame(X, Y, W, H);
  ASSERT_EQ(box.historyIndex, 1);
  Press({kKeyF12});
  ASSERT_EQ(box.cursor, square);
  EXPECT_EQ(box.historyIndex, 3);
  box.LayoutFrame(X, Y, W, H);  // the landing is not recorded twice
  EXPECT_EQ(box.historyIndex, 3);
  const int walk[] = {call, 3, 0};
  for (int want : walk) {
    Press({kKeyCtrl, kKeyLeft});
    EXPECT_EQ(box.cursor, want);
  }
  for (int want : {3, call, square, square}) {
    Press({kKeyCtrl, kKeyRight});
    EXPECT_EQ(box.cursor, want);
  }
  // Where the cursor already stands recorded, F12 leaves no second entry.
  Set(u"Gosub Square\r\nSquare: Return", 0);
  box.cursor = box.anchor = box.selectionEnd = 7;
  box.PushCursorHistory();
  const int before = box.historyIndex;
  Press({kKeyF12});
  EXPECT_EQ(box.historyIndex, before + 1);
  Press({kKeyCtrl, kKeyLeft});
  EXPECT_EQ(box.cursor, 7);
}

// The toolbar's history buttons jump without the arrow keys: a selection
// must not stay behind at the old place.
TEST_F(CursorHistory, AJumpLeavesNoSelectionBehind) {
  Set(u"a\r\nbcd\r\ne", 0);
  Press({kKeyDown});
  Press({kKeyDown});
  box.anchor = 3, box.selectionEnd = box.cursor = 6;  // "bcd"
  Back();
  EXPECT_EQ(box.anchor, box.cursor);
  EXPECT_EQ(box.selectionEnd, box.cursor);
  Type(u"x");
  EXPECT_NE(Text().find(u"bcd"), String::npos) << "text: " << platform::NarrowToBytes(Text());
}

TEST_F(CursorHistory, FullHistoryOverwritesItsLastEntry) {
  Set(u"abc", 0);
  for (int i = 0; i < kHistoryCapacity + 5; ++i) {
    box.cursor = i % 3;
    box.PushCursorHistory();
  }
  EXPECT_EQ(box.historyIndex, kHistoryCapacity - 1);
  EXPECT_EQ(box.cursorHistory[kHistoryCapacity - 1], (kHistoryCapacity + 4) % 3);
}

TEST_F(CursorHistory, ARecordedPlacePastTheTextIsClamped) {
  Set(u"abc\r\ndef", 7);
  box.PushCursorHistory();
  box.SetText(u"ab");
  Back();
  Forward();
  EXPECT_EQ(box.cursor, 2);
}

}  // namespace
}  // namespace editor_test
