#include "app/text_box_draw.h"

#include "draw_support.h"

namespace draw_test {
namespace {

constexpr int X = 10, Y = 20, W = 300, H = 200;
constexpr double kTextScale = 0.49998;  // (5 + 3.333) x 0.12, drawn at half

class DrawTextBox : public DrawTest {
 protected:
  void Set(const String& text, int cursor) {
    box.SetText(text);
    box.cursor = box.anchor = box.selectionEnd = cursor;
  }
  void Draw() {
    r_.log.clear();
    app::DrawTextBox(box, X, Y, W, H);
  }
  editor::c_Mytextbox box;
};

struct Colours {
  std::string background, plain, number, comment, cursor;
};

// The whole frame of "X=1" / "'C" with the cursor after the X, by the
// colours a theme gives.
Log Frame(const Colours& c) {
  const std::string yellow = "255,255,0 ";
  return {
      "alpha 1",
      "scissor 10,20 300x200",
      "51,128,51 " + Rect(10, 44, 70, 176),  // gutter, 4 x 5 + 50 wide
      c.background + " " + Rect(80, 44, 230, 176),
      // Line 1: its number right-aligned at 10 + 70 - 9 - 8, text from 82.
      yellow + Glyph('1', 63, 44, kTextScale),
      c.plain + " " + Glyph('X', 82, 44, kTextScale),
      c.cursor + " " + Rect(93, 45, 1, 17),
      c.plain + " " + Glyph('=', 91, 44, kTextScale),
      c.number + " " + Glyph('1', 100, 44, kTextScale),
      // Line 2, 18 pixels lower.
      yellow + Glyph('2', 63, 62, kTextScale),
      c.comment + " " + Glyph('\'', 82, 62, kTextScale),
      c.comment + " " + Glyph('C', 91, 62, kTextScale),
      // Frame.
      "204,204,0 " + Rect(10, 42, 300, 2),
      "204,204,0 " + Rect(10, 42, 2, 158),
      "204,204,0 " + Rect(10, 198, 300, 2),
      "204,204,0 " + Rect(308, 42, 2, 158),
      // Vertical bar at 310 - 21.
      "178,178,178 " + Rect(289, 46, 18, 112),
      "255,255,255 " + Icon(80, 0, 18, 18, 289, 46),
      "255,255,255 " + Icon(100, 0, 18, 18, 289, 158),
      "128,128,128 " + Rect(290, 64, 16, 50),
      // Horizontal bar at 20 + 200 - 41.
      "178,178,178 " + Rect(13, 179, 258, 18),
      "255,255,255 " + Icon(40, 0, 18, 18, 13, 179),
      "255,255,255 " + Icon(60, 0, 18, 18, 271, 179),
      "128,128,128 " + Rect(31, 180, 50, 16),
      // Status line.
      "76,102,128 " + Rect(10, 200, 300, 20),
      "0,0,0 " + Rect(10, 201, 1, 19),
      "0,0,0 " + Rect(309, 201, 1, 19),
      "0,0,0 " + Rect(10, 219, 300, 1),
  };
}

Log StatusText(const std::string& text) {
  Log out;
  for (size_t i = 0; i < text.size(); ++i)
    out.push_back("255,255,255 " + Glyph(text[i], 14 + 9.0 * i, 202, 0.5));
  return out;
}

TEST_F(DrawTextBox, WholeFrameInEachTheme) {
  struct Case {
    int theme;
    Colours colours;
  };
  const Case cases[] = {
      {0, {"25,25,25", "255,255,255", "204,102,255", "128,128,128", "255,255,0"}},
      {1, {"230,230,230", "0,0,0", "178,50,255", "25,153,25", "0,0,0"}},
      // No theme colours: each themed item takes the colour last set.
      {2, {"51,128,51", "255,255,0", "255,255,0", "255,255,0", "255,255,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    app::g_theme = c.theme;
    Set(u"X=1\r\n'C", 1);
    Draw();  // the first frame learns how many lines are in view, and colours them in the next
    Draw();
    ASSERT_EQ(box.cells[2] >> 8, editor::kNumber);
    ASSERT_EQ(box.cells[5] >> 8, editor::kComment);
    Log expected = Frame(c.colours);
    for (const std::string& s : StatusText("Line: 1  Char: 2")) expected.push_back(s);
    expected.push_back("scissor off");
    EXPECT_EQ(Painted(r_.log), expected);
  }
}

TEST_F(DrawTextBox, ClicksMapThroughTheDrawnRectangles) {
  Set(u"X=1\r\n'C", 0);
  Draw();
  // A glyph's rectangle is where it was drawn; a line's CR reaches from its
  // end to the right edge less the gutter.
  ASSERT_GE(box.glyphCount, 4);
  EXPECT_EQ((std::vector<int>{box.glyphX[2], box.glyphY[2], box.glyphWidth[2], box.glyphCell[2]}),
            (std::vector<int>{100, 44, 9, 2}));
  EXPECT_EQ((std::vector<int>{box.glyphX[3], box.glyphY[3], box.glyphWidth[3], box.glyphCell[3]}),
            (std::vector<int>{109, 44, 310 - 70, 3}));
  EXPECT_EQ(box.visibleLines, (200 - 64) / 18);
  EXPECT_EQ(box.visibleColumns, (300 - 20) / 9);
  // At the start of the text the status line counts from 1.
  const Log painted = Painted(r_.log);
  EXPECT_EQ(Log(painted.end() - 17, painted.end() - 1), StatusText("Line: 1  Char: 1"));
}

TEST_F(DrawTextBox, OnlyTheLinesThatFitAreDrawnFromTheTopLine) {
  String text;
  for (int i = 0; i < 30; ++i) text += u"A\r\n";
  Set(text, 0);
  box.topLine = 12;
  Draw();
  // Lines 13.. at 44, 62, ...; the layout stops once a line would start
  // below 20 + 200 - 36.
  Log numbers;
  for (const std::string& line : Painted(r_.log))
    if (line.rfind("255,255,0 image ch1.png", 0) == 0) numbers.push_back(line.substr(10));
  Log expected;
  for (int line = 13; line <= 20; ++line) {
    const double y = 44 + 18.0 * (line - 13);
    expected.push_back(Glyph('0' + line / 10, 54, y, kTextScale));  // two digits: 10 + 70 - 18 - 8
    expected.push_back(Glyph('0' + line % 10, 63, y, kTextScale));
  }
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(box.drawnLastLine, 20);
  // The cursor on line 1 lies above: not placed, not drawn.
  EXPECT_TRUE(box.cursorNotPlaced);
  EXPECT_EQ(Count("rect 93,45 1x17"), 0u);
}

TEST_F(DrawTextBox, SelectionFromAboveTheViewStartsAtTheFirstCellShown) {
  String text;
  for (int i = 0; i < 10; ++i) text += u"AB\r\n";
  Set(text, 0);
  box.topLine = 3;
  box.anchor = 4 + 1;       // inside line 2, above the view
  box.selectionEnd = 16 + 1;  // after the A of line 5
  box.cursor = box.selectionEnd;
  Draw();
  Log selection;
  for (const std::string& line : Painted(r_.log))
    if (line.rfind("0,153,128 ", 0) == 0) selection.push_back(line.substr(10));
  // Line 4 (both letters) and the A of line 5, each 4 pixels right of its cell.
  EXPECT_EQ(selection, (Log{Rect(86, 44, 9, 18), Rect(95, 44, 9, 18), Rect(86, 62, 9, 18)}));
}

TEST_F(DrawTextBox, ACursorScrolledOutIsPlacedButNotDrawn) {
  Set(u"ABCDEFGHIJ\r\n", 2);
  box.scrollX = 27;  // the C at 82 + 18 - 27, left of the text area
  Draw();
  EXPECT_FALSE(box.cursorNotPlaced);
  EXPECT_EQ(box.cursorX, 73);
  EXPECT_EQ(box.cursorColumn, 2);
  EXPECT_EQ(Count("rect 75,45 1x17"), 0u);
  // The D is the first glyph drawn; line numbers stay where they were.
  EXPECT_EQ(Painted(Slice("color 255,255,0", 4)),
            (Log{"255,255,0 " + Glyph('1', 63, 44, kTextScale), "255,255,255 " + Glyph('D', 82, 44, kTextScale)}));
}

TEST_F(DrawTextBox, ZoomMovesNumbersGlyphsAndSelection) {
  Set(u"AB\r\n", 0);
  box.zoom = 8;
  box.UpdateZoomMetrics();
  box.anchor = 0, box.selectionEnd = 1;
  Draw();
  // Gutter 82; scale (8 + 3.333) x 0.12; numbers at 10 + 82 - 9 - 8 - 3.6.
  const double scale = static_cast<float>((8 + 3.333) * 0.12) * 0.5f;
  EXPECT_EQ(Painted(Slice("color 255,255,0", 8)),
            (Log{"255,255,0 " + Glyph('1', 71, 44, scale), "255,255,0 " + Rect(96, 45, 1, 23),
                 "0,153,128 " + Rect(94 + 4 - 1.8, 44, 12, 24), "255,255,255 " + Glyph('A', 91, 44, scale),
                 "255,255,255 " + Glyph('B', 103, 44, scale)}));
}

// Ctrl+wheel keeps the column at the left edge: scrolled right on a long
// line and zoomed to the smallest size, the text is drawn at once.
TEST_F(DrawTextBox, ZoomKeepsTheFirstColumnShown) {
  String text = String(40, u'A') + u"\r\nB\r\n";
  Set(text, 40);
  box.scrollX = 30 * 9;
  Draw();
  ASSERT_GT(box.glyphCount, 0);
  EXPECT_EQ(box.glyphCell[0], 30);
  auto& in = editor::g_input;
  for (int step = 0; step < 6; ++step) {  // down to zoom 1, then one more
    in.held[editor::kKeyCtrl] = true;
    in.mouseX = X + 150, in.mouseY = Y + 80;
    in.mouseWheel = 1;
    box.HandleMouse(X, Y, W, H, 0);
    in = editor::InputState();
    Draw();
    SCOPED_TRACE(box.zoom);
    EXPECT_EQ(box.scrollX, 30 * box.charAdvance);
    ASSERT_GT(box.glyphCount, 0);
    EXPECT_EQ(box.glyphCell[0], 30);
  }
  EXPECT_EQ(box.zoom, 1);
}

TEST_F(DrawTextBox, ThumbsFollowTheScrollPosition) {
  String text;
  for (int i = 0; i < 20; ++i) text += u"0123456789012345678901234567890123456789\r\n";
  Set(text, 0);
  box.topLine = 8;
  box.scrollX = 90;
  Draw();
  // 23 indexed lines over 200 - 156 pixels: 8 / (23 / 44) = 15.3; 90 over
  // 9 x (42 - 4) / (300 - 110) = 1.8 per pixel: 50 (lines count their CR LF).
  ASSERT_EQ(box.indexedLines, 23);
  ASSERT_EQ(box.longestLine, 42);
  EXPECT_EQ(Count(Rect(290, 20 + 26 + 15 + 18, 16, 50)), 1u);
  EXPECT_EQ(Count(Rect(10 + 3 + 50 + 18, 180, 50, 16)), 1u);
  EXPECT_EQ(Count(Glyph('0', 82, 44, kTextScale)), 1u);  // column 10 is the first shown
}

}  // namespace
}  // namespace draw_test
