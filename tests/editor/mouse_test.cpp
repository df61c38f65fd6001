#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace editor_test {
namespace {

// Geometry at zoom 5 in the 800 x 600 box: text from x 72, 9 pixels per
// character; first line at y 24, 18 pixels per line.
class Mouse : public EditorTest {
 protected:
  static int CharX(int column) { return 72 + 9 * column + 4; }
  static int LineY(int line) { return 24 + 18 * line + 5; }
  void Click(int mx, int my, bool shift = false) {
    g_input.mouseX = mx, g_input.mouseY = my;
    if (!keepPrevious) g_input.prevMouseX = g_input.prevMouseY = -1;
    g_input.mouseClicked = true;
    g_input.mouseDown = true;
    g_input.mouseHeldFrames = 1;
    g_input.held[kKeyShift] = shift;
    box.HandleMouse(X, Y, W, H, 7);
    Release();
  }
  void Release() {
    g_input.EndUpdate();
    g_input.mouseDown = false;
    g_input.mouseHeldFrames = 0;
    g_input.held.fill(false);
    box.LayoutFrame(X, Y, W, H);
  }
  // Two clicks in a row at one spot, the mouse not moved in between.
  void DoubleClick(int mx, int my) {
    Click(mx, my);
    keepPrevious = true;
    Click(mx, my);
    keepPrevious = false;
  }
  bool keepPrevious = false;
  void Wheel(int steps, bool ctrl) {
    g_input.mouseX = 300, g_input.mouseY = 100;
    g_input.mouseWheel = steps;
    g_input.held[kKeyCtrl] = ctrl;
    box.HandleMouse(X, Y, W, H, 0);
    Release();
  }
};

TEST_F(Mouse, LayoutRecordsOneRectanglePerCharacterAndOnePerLineEnd) {
  Set(u"ab\r\ncde", 0);
  ASSERT_EQ(box.glyphCount, 2 + 1 + 3);
  EXPECT_EQ(box.glyphX[0], 72);
  EXPECT_EQ(box.glyphY[3], 42);
  EXPECT_EQ(box.glyphCell[2], 2);                     // the CR
  EXPECT_EQ(box.glyphWidth[2], W - box.gutterWidth);  // reaches the right edge
  EXPECT_EQ(box.visibleLines, (H - 64) / 18);
}

TEST_F(Mouse, ClicksPlaceTheCursor) {
  Set(u"hello\r\nworld", 0);
  struct Case {
    const char* name;
    int mx, my;
    int want;
  } cases[] = {
      {"on a character", CharX(3), LineY(0), 3},
      {"second line", CharX(1), LineY(1), 8},
      {"right of a line end", 600, LineY(0), 5},
      {"in the gutter", 30, LineY(0), 5},
      {"on the vertical bar", W - 10, LineY(1), 5},
  };
  for (const Case& c : cases) {
    Click(c.mx, c.my);
    EXPECT_EQ(box.cursor, c.want) << c.name;
    EXPECT_EQ(box.anchor, box.selectionEnd) << c.name;
  }
}

// An empty last line has no character to click on, and below the text
// there is none either: such clicks put the cursor at the text's end, so
// that typing goes there.
TEST_F(Mouse, ClicksOnTheLastLineOrBelowTheTextGoToItsEnd) {
  struct Case {
    const char* name;
    String text;
    int mx, my;
    int want;
  } cases[] = {
      {"empty last line", u"' first\r\nPrint 1\r\n", CharX(0), LineY(2), 18},
      {"right on the empty last line", u"' first\r\nPrint 1\r\n", 600, LineY(2), 18},
      {"below the text", u"' first\r\nPrint 1\r\n", CharX(3), LineY(12), 18},
      {"right of the last line's end", u"hello\r\nworld", 600, LineY(1), 12},
      {"below a last line with text", u"hello\r\nworld", CharX(1), LineY(5), 12},
      {"on a character still", u"hello\r\nworld", CharX(1), LineY(1), 8},
      {"below an empty text", u"", CharX(4), LineY(3), 0},
      {"in the gutter below the text", u"hello\r\nworld", 30, LineY(5), 2},
      {"below the text area", u"hello\r\nworld", CharX(1), H - 30, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.text, c.text.empty() ? 0 : 2);
    Click(c.mx, c.my);
    EXPECT_EQ(box.cursor, c.want);
    EXPECT_EQ(box.anchor, c.want);
    EXPECT_EQ(box.selectionEnd, c.want);
  }
  // Typing after such a click appends; Shift+click selects up to the end.
  Set(u"ab\r\n", 1);
  Click(CharX(2), LineY(4));
  Update({}, u"X");
  EXPECT_EQ(Text(), u"ab\r\nX");
  Set(u"ab\r\ncd", 1);
  Click(CharX(0), LineY(6), true);
  EXPECT_EQ(box.anchor, 1);
  EXPECT_EQ(box.selectionEnd, 6);
}

TEST_F(Mouse, AClickFocusesTheSheetAndIsRecordedInTheHistory) {
  Set(u"abc", 2);
  g_focusSheetId = 0;
  int before = box.historyIndex;
  Click(CharX(1), LineY(0));
  EXPECT_EQ(g_focusSheetId, 7);
  EXPECT_EQ(box.historyIndex, before + 1);  // the same line, recorded all the same
  EXPECT_EQ(box.cursorHistory[box.historyIndex], 1);
}

// Shift+click selects from the click to the old cursor on either side of
// it, and the selection lasts while the button is held over the click's
// spot and after: the old cursor is the fixed end, so the held button (and
// a Shift+arrow after) moves only the click's end.
TEST_F(Mouse, ShiftClickSelectsFromTheOldCursor) {
  struct Case {
    const char* name;
    String text;
    int cursor, column, line;
    String wantSelected;
    int wantCursor;
    String afterShiftRight;  // selected after one Shift+Right
  } cases[] = {
      {"before the cursor", u"abcdefgh", 6, 2, 0, u"cdef", 2, u"def"},
      {"after the cursor", u"abcdefgh", 2, 6, 0, u"cdef", 6, u"cdefg"},
      {"on the line before", u"ab\r\ncd\r\nef", 5, 1, 0, u"b\r\nc", 1, u"\r\nc"},
      {"on the line after", u"ab\r\ncd\r\nef", 1, 1, 2, u"b\r\ncd\r\ne", 9, u"b\r\ncd\r\nef"},
      {"at the cursor", u"abcdefgh", 3, 3, 0, u"", 3, u"d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.text, c.cursor);
    Click(CharX(c.column), LineY(c.line), true);
    EXPECT_EQ(box.cursor, c.wantCursor);
    // The button still down over the same spot in the next updates.
    for (int held = 2; held <= 3; ++held) {
      g_input.mouseDown = true;
      g_input.mouseHeldFrames = held;
      g_input.held[kKeyShift] = true;
      box.HandleMouse(X, Y, W, H, 7);
      Release();
    }
    EXPECT_EQ(box.cursor, c.wantCursor);
    clipboard.text = u"<none>";
    Press({kKeyCtrl, kKeyC});
    EXPECT_EQ(clipboard.text, c.wantSelected.empty() ? u"<none>" : c.wantSelected);
    Press({kKeyShift, kKeyRight});
    Press({kKeyCtrl, kKeyC});
    EXPECT_EQ(clipboard.text, c.afterShiftRight);
  }
}

TEST_F(Mouse, DragGrowsTheSelectionFromTheClick) {
  Set(u"abcdefgh", 0);
  Click(CharX(2), LineY(0));
  g_input.mouseDown = true;
  g_input.mouseX = CharX(5), g_input.mouseY = LineY(0);
  box.HandleMouse(X, Y, W, H, 0);
  EXPECT_EQ(box.anchor, 2);
  EXPECT_EQ(box.selectionEnd, 5);
  EXPECT_EQ(box.cursor, 5);
}

// Held down elsewhere (the toolbar, a menu) and moved over the text, the
// button selects nothing: a drag selects only from a click on the text.
TEST_F(Mouse, ADragThatBeganElsewhereSelectsNothing) {
  Set(u"abcdefgh", 1);
  g_input.mouseDown = true;
  g_input.mouseX = CharX(5), g_input.mouseY = LineY(0);
  box.HandleMouse(X, Y, W, H, 0);
  EXPECT_EQ(box.cursor, 1);
  EXPECT_EQ(box.anchor, box.selectionEnd);
  Release();
}

TEST_F(Mouse, DoubleClickSelectsARunOfOneClass) {
  Set(u"say  hello_2 world", 0);
  g_input.prevMouseX = CharX(8), g_input.prevMouseY = LineY(0);
  keepPrevious = true;
  Click(CharX(8), LineY(0));  // the first click starts the timer
  EXPECT_EQ(g_input.doubleClickTimer, 30);
  keepPrevious = false;
  DoubleClick(CharX(8), LineY(0));
  EXPECT_EQ(box.anchor, 5);
  EXPECT_EQ(box.selectionEnd, 12);
  EXPECT_EQ(g_input.clickSuppress, 2);
  // While suppressed, a click does not move the cursor.
  Click(CharX(0), LineY(0));
  EXPECT_EQ(box.cursor, 12);
  g_input.clickSuppress = 0;
  g_input.doubleClickTimer = 0;
  g_input.doubleClickTimer = 30;
  DoubleClick(CharX(3), LineY(0));
  EXPECT_EQ(box.GetSelectedText(), u"");  // the run of two spaces (trimmed)
  EXPECT_EQ(box.selectionEnd - box.anchor, 2);
}

// Both clicks of a quick double click can reach one update.
TEST_F(Mouse, TwoClicksInOneUpdateAreADoubleClick) {
  Set(u"say  hello_2 world", 0);
  g_input.mouseClicks = 2;
  Click(CharX(8), LineY(0));
  EXPECT_EQ(box.anchor, 5);
  EXPECT_EQ(box.selectionEnd, 12);
}

// A press that began on a dialog or answered a message box may still be
// held over the text: it neither places the cursor nor drags a selection.
TEST_F(Mouse, ATakenPressIsNoDrag) {
  Set(u"hello\r\nworld", 2);
  g_input.pressTaken = true;
  g_input.mouseX = CharX(4), g_input.mouseY = LineY(1);
  g_input.mouseDown = true;
  g_input.mouseHeldFrames = 5;
  box.HandleMouse(X, Y, W, H, 7);
  EXPECT_EQ(box.cursor, 2);
  EXPECT_EQ(box.anchor, box.selectionEnd);
  Release();
}

TEST_F(Mouse, WordBoundsStopAtLineBreaksAndTheTextEnd) {
  Set(u"ab\r\ncd", 2);
  box.FindWordBounds(1);
  EXPECT_EQ(box.wordStart, 0);
  EXPECT_EQ(box.wordEnd, 2);
  Set(u"ab !", 4);  // at the end: the zero cells after the text are no word
  box.SelectWordAtCursor();
  EXPECT_EQ(box.cursor, 4);
  EXPECT_EQ(box.selectionEnd, 4);
}

TEST_F(Mouse, WheelScrollsAndCtrlWheelZoomsWithinLimits) {
  Set(Lines(u"line", 50), 0);
  Wheel(-3, false);
  EXPECT_EQ(box.topLine, 6);
  Wheel(5, false);
  EXPECT_EQ(box.topLine, 0);
  Wheel(-100, false);
  EXPECT_EQ(box.topLine, box.lineCount - 4);  // the layout clamps what the wheel allowed
  box.zoom = 12;
  Wheel(-1, true);
  EXPECT_EQ(box.zoom, 12);
  EXPECT_EQ(box.charAdvance, 16);
  Wheel(1, true);
  EXPECT_EQ(box.zoom, 11);  // towards the start: smaller
  box.zoom = 1;
  Wheel(1, true);
  EXPECT_EQ(box.zoom, 1);
  EXPECT_EQ(box.lineHeight, 10);
}

TEST_F(Mouse, ScrollArrowsAndThumbDrag) {
  Set(Lines(u"x", 500), 0);
  Click(W - 12, 30);  // up arrow at the top: stays at 0
  EXPECT_EQ(box.topLine, 0);
  Click(W - 12, H - 55);  // down arrow
  EXPECT_EQ(box.topLine, 1);
  box.topLine = 0;
  box.LayoutFrame(X, Y, W, H);
  g_input.mouseX = W - 12, g_input.mouseY = 60;
  g_input.mouseClicked = g_input.mouseDown = true;
  box.HandleMouse(X, Y, W, H, 0);
  ASSERT_EQ(box.vThumbDrag, 1);
  g_input.mouseClicked = false;
  g_input.mouseX = 10;  // off the bar: the drag goes on
  g_input.mouseY = 60 + 222;
  box.HandleMouse(X, Y, W, H, 0);
  EXPECT_EQ(box.topLine, static_cast<int>(box.indexedLines / 444.0 * 222));
  g_input.mouseDown = false;
  box.HandleMouse(X, Y, W, H, 0);
  EXPECT_EQ(box.vThumbDrag, 0);
}

TEST_F(Mouse, ScrollToCursorShowsTheCursor) {
  Set(Lines(u"x", 200), 0);
  box.cursor = box.lineStarts[150];
  box.ScrollToCursor(X, Y, W, H);
  EXPECT_EQ(box.topLine, 150 - box.visibleLines + 1);  // the last visible line
  box.cursor = box.lineStarts[20];
  box.ScrollToCursor(X, Y, W, H);
  EXPECT_EQ(box.topLine, 20);
  // Far right: scrolls in character steps until the cursor is inside.
  Set(String(300, u'y'), 250);
  box.ScrollToCursor(X, Y, W, H);
  EXPECT_GT(box.scrollX, 0);
  EXPECT_EQ(box.scrollX % 9, 0);
  EXPECT_LE(box.cursorX, W - (2 * 5 + 24));
  EXPECT_GT(box.cursorX, W - (2 * 5 + 24) - 9);
  box.cursor = 0;
  box.ScrollToCursor(X, Y, W, H);
  EXPECT_EQ(box.scrollX, 0);
}

TEST_F(Mouse, GlyphRectanglesStopAtTheirCapacity) {
  c_Mytextbox b;
  for (int i = 0; i < kGlyphCapacity + 10; ++i) b.RecordGlyph(i, 1, 0, i);
  EXPECT_EQ(b.glyphCount, kGlyphCapacity);
  EXPECT_EQ(b.glyphCell[kGlyphCapacity - 1], kGlyphCapacity - 1);
}

}  // namespace
}  // namespace editor_test
