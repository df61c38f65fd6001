/*
 * Checks how app::Relayout places the shortcut panel, the editor sheet and the console from
 * g_layoutMode, the device size and the fractions g_layoutX1, g_layoutX2 and g_layoutY. It also
 * checks how app::DragSplitters turns presses near the two splitters into new fractions and an
 * immediate new layout. The fixture lends Relayout its own sheet and reads each pane back as {x,
 * y, width, height}.
 */
#include <gtest/gtest.h>

#include "app/toolbar.h"
#include "panes_fixture.h"

namespace panes_test {
namespace {

using Rect = std::vector<int>;

template <class Pane>
Rect RectOf(const Pane& p) {
  return {p.x, p.y, p.width, p.height};
}

class Layout : public PanesTest {
 protected:
  // Relayout sizes the sheet found in g_editorSheets[0], so registering sheet_ there is what gives
  // Sheet() a laid-out rectangle.
  void SetUp() override {
    PanesTest::SetUp();
    sheet_.Init();
    editor::g_editorSheets[0] = &sheet_;
  }
  // Returns the splitter held after this mouse state: 1 for the one above the console, 2 for the
  // one beside the panel, 0 for none.
  int Drag(int x, int y, bool down) {
    Mouse(x, y, down);
    return app::DragSplitters();
  }
  Rect Sheet() const { return RectOf(sheet_); }
  static Rect Console() { return RectOf(*app::g_console); }
  static Rect Panel() { return RectOf(*app::g_shortcutPanel); }
  editor::c_Sheet sheet_;
};

// Layout 0 at 1000 x 700: the panel is 1000 x 0.15 = 150 wide under the 50-pixel toolbar strip,
// the console starts at 700 x 0.8 = 560, and the sheet fills the rest. Layout 1 puts the panel at
// 1000 x 0.85 = 850. Layout 2 hides the panel without moving it.
TEST_F(Layout, RectanglesOfTheThreeLayouts) {
  struct Case {
    int mode, w, h;
    double x1, x2, y;
    Rect panel, sheet, console;
    bool panelShown;
  } cases[] = {
      {0, 1000, 700, 0.15, 0.85, 0.8, {0, 50, 150, 650}, {150, 50, 850, 510}, {150, 560, 850, 140}, true},
      {1, 1000, 700, 0.15, 0.85, 0.8, {850, 50, 150, 650}, {0, 50, 850, 510}, {0, 560, 850, 140}, true},
      {2, 1000, 700, 0.15, 0.85, 0.8, {0, 50, 200, 718}, {0, 50, 1000, 510}, {0, 560, 1000, 140}, false},
      // Fractions of the device size truncate: 1366 x 0.15 = 204.9, 768 x 0.8 = 614.4.
      {0, 1366, 768, 0.15, 0.85, 0.8, {0, 50, 204, 718}, {204, 50, 1162, 564}, {204, 614, 1162, 154}, true},
      {1, 999, 601, 0.1, 0.55, 0.5, {549, 50, 450, 551}, {0, 50, 549, 250}, {0, 300, 549, 301}, true},
  };
  for (const Case& c : cases) {
    app::CreatePanes();  // the panel's start-up rectangle is what layout 2 leaves
    app::g_layoutMode = c.mode;
    app::g_deviceWidth = c.w, app::g_deviceHeight = c.h;
    app::g_layoutX1 = c.x1, app::g_layoutX2 = c.x2, app::g_layoutY = c.y;
    app::Relayout();
    SCOPED_TRACE(testing::Message() << "layout " << c.mode << " " << c.w << "x" << c.h);
    EXPECT_EQ(Panel(), c.panel);
    EXPECT_EQ(Sheet(), c.sheet);
    EXPECT_EQ(Console(), c.console);
    EXPECT_EQ(app::g_shortcutPanel->visible, c.panelShown);
  }
}

// At the least window size, with the splitters dragged to their limits,
// the console keeps two lines and its scroll arrows, the side panel its
// title and bars; the toolbar fits in the window.
TEST_F(Layout, TheLeastWindowKeepsEveryPaneUsable) {
  app::g_deviceWidth = app::kMinWindowWidth, app::g_deviceHeight = app::kMinWindowHeight;
  for (int mode : {0, 1, 2}) {
    app::g_layoutMode = mode;
    // The limits that squeeze the panel and the console the most.
    app::g_layoutX1 = 0.1, app::g_layoutX2 = 0.9, app::g_layoutY = 0.9;
    app::Relayout();
    SCOPED_TRACE(testing::Message() << "layout " << mode);
    EXPECT_GE(app::g_console->height, app::kMinConsoleHeight);
    EXPECT_EQ(app::g_console->y + app::g_console->height, app::kMinWindowHeight);
    if (mode != 2) {
      EXPECT_GE(app::g_shortcutPanel->width, app::kMinPanelWidth);
    }
    EXPECT_GE(sheet_.height, 200);
  }
  // Below the least size the panes still fit the window.
  app::g_deviceWidth = 400, app::g_deviceHeight = 300;
  app::g_layoutMode = 0;
  app::Relayout();
  EXPECT_EQ(app::g_console->y + app::g_console->height, 300);
  EXPECT_GT(sheet_.height, 0);
  EXPECT_EQ(sheet_.x + sheet_.width, 400);
  EXPECT_LE(app::g_toolbarX.back() + app::kToolbarButtonSize, app::kMinWindowWidth);
}

TEST_F(Layout, HidingAndShowingThePanelAndUnknownModes) {
  app::Relayout();
  app::g_layoutMode = 2;
  app::Relayout();
  EXPECT_FALSE(app::g_shortcutPanel->visible);
  EXPECT_EQ(Panel(), (Rect{0, 50, 150, 650}));  // left as it was
  app::g_layoutMode = 0;
  app::g_layoutX1 = 0.3;
  app::Relayout();
  EXPECT_TRUE(app::g_shortcutPanel->visible);
  EXPECT_EQ(Panel(), (Rect{0, 50, 300, 650}));
  // Mode 3 lays nothing out: the sheet keeps layout 0's rectangle for a 1000-wide device although
  // the width is now 500.
  app::g_layoutMode = 3;
  app::g_deviceWidth = 500;
  app::Relayout();
  EXPECT_EQ(Sheet(), (Rect{300, 50, 700, 510}));
  EXPECT_TRUE(app::g_shortcutPanel->visible);
}

// With every pane pointer null, Relayout and DragSplitters still run, and a press on the console's
// edge still grabs splitter 1.
TEST_F(Layout, WithoutPanesNothingFails) {
  editor::g_editorSheets[0] = nullptr;
  app::g_console = nullptr;
  app::g_shortcutPanel = nullptr;
  app::Relayout();
  EXPECT_EQ(Drag(500, 560, true), 1);
  app::CreatePanes();
}

// 1000 x 700: the horizontal splitter at y 560, the vertical one at x 150
// (layout 0) or 850 (layout 1).
TEST_F(Layout, SplitterDragsStartInTheirZonesAndStopAtTheirLimits) {
  // A press grabs within 2 pixels of y 560 (558 yes, 557 no), or at x 149 to 151 below the toolbar
  // strip. Drags clamp g_layoutY to 0.5..0.9, g_layoutX1 to 0.1..0.5 and g_layoutX2 to 0.5..0.9;
  // inside those limits the fraction is the pixel over the size, as in 558 / 700.
  struct Case {
    int mode, pressX, pressY, moveX, moveY, drag;
    double x1, x2, y;
  } cases[] = {
      {0, 500, 558, 500, 558, 1, 0.15, 0.85, 558 / 700.0},  // two pixels off: grabbed
      {0, 500, 557, 500, 300, 0, 0.15, 0.85, 0.8},          // three pixels off: not
      {0, 500, 560, 500, 0, 1, 0.15, 0.85, 0.5},
      {0, 500, 560, 500, 700, 1, 0.15, 0.85, 0.9},
      {0, 150, 560, 400, 300, 2, 0.4, 0.85, 0.8},  // the corner: only x > 150 is above the console
      {0, 151, 560, 400, 300, 1, 0.15, 0.85, 0.5},
      {0, 151, 300, 900, 300, 2, 0.5, 0.85, 0.8},
      {0, 149, 300, 0, 300, 2, 0.1, 0.85, 0.8},
      {0, 151, 50, 900, 300, 0, 0.15, 0.85, 0.8},  // the toolbar strip
      {0, 151, 51, 300, 300, 2, 0.3, 0.85, 0.8},
      {1, 500, 560, 500, 630, 1, 0.15, 0.85, 0.9},
      {1, 900, 560, 500, 630, 0, 0.15, 0.85, 0.8},  // under the side panel
      {1, 850, 300, 0, 300, 2, 0.15, 0.5, 0.8},
      {1, 850, 300, 1000, 300, 2, 0.15, 0.9, 0.8},
      {2, 10, 560, 10, 420, 1, 0.15, 0.85, 0.6},
      {2, 150, 300, 500, 300, 0, 0.15, 0.85, 0.8},  // no vertical splitter
  };
  for (const Case& c : cases) {
    // Puts the fractions back to 0.15, 0.85 and 0.8, so each row starts from the same splitters.
    app::InitUiGlobals();
    app::g_layoutMode = c.mode;
    app::Relayout();
    SCOPED_TRACE(testing::Message() << "layout " << c.mode << " press " << c.pressX << "," << c.pressY);
    EXPECT_EQ(Drag(c.pressX, c.pressY, true), c.drag);
    EXPECT_EQ(Drag(c.moveX, c.moveY, true), c.drag);
    // The release reports 0 and ends the drag but keeps the fractions the move set.
    EXPECT_EQ(Drag(c.moveX, c.moveY, false), 0);
    EXPECT_EQ(app::g_splitterDrag, 0);
    EXPECT_DOUBLE_EQ(app::g_layoutX1, c.x1);
    EXPECT_DOUBLE_EQ(app::g_layoutX2, c.x2);
    EXPECT_DOUBLE_EQ(app::g_layoutY, c.y);
  }
}

// Every drag step lays the panes out again: 420 / 700 = 0.6 leaves the sheet 420 - 50 = 370 high.
TEST_F(Layout, DraggingLaysThePanesOutOnEveryStep) {
  app::Relayout();
  EXPECT_EQ(Drag(500, 562, true), 1);
  EXPECT_EQ(Console(), (Rect{150, 562, 850, 138}));  // jumps to the mouse at once
  EXPECT_EQ(Drag(500, 420, true), 1);
  EXPECT_EQ(Console(), (Rect{150, 420, 850, 280}));
  EXPECT_EQ(Sheet(), (Rect{150, 50, 850, 370}));
  EXPECT_EQ(Drag(500, 420, false), 0);
  EXPECT_EQ(Drag(151, 300, true), 2);
  EXPECT_EQ(Drag(250, 300, true), 2);
  EXPECT_EQ(Panel(), (Rect{0, 50, 250, 650}));
  EXPECT_EQ(Console(), (Rect{250, 420, 750, 280}));
}

// With no area, a press at the origin derives no fraction from the zero size.
TEST_F(Layout, AWindowWithoutAreaKeepsTheFractions) {
  app::g_deviceWidth = app::g_deviceHeight = 0;
  Drag(0, 0, true);
  EXPECT_DOUBLE_EQ(app::g_layoutY, 0.8);
  EXPECT_DOUBLE_EQ(app::g_layoutX1, 0.15);
}

// A grip sits 9 pixels before its splitter and follows the mouse along it. At 500, 561 the
// horizontal one is drawn at 492, 551 (x - 8, 560 - 9); at 151, 300 the vertical one is drawn at
// 141, 294 (150 - 9, y - 6). The corner draws both.
TEST_F(Layout, HighlightShowsTheGripUnderTheMouse) {
  struct Case {
    int mode, x, y;
    Log drawn;
  } cases[] = {
      {0, 500, 561, {"128,128,128 icon 23,26 @492,551"}},
      {0, 151, 300, {"128,128,128 icon 4,26 @141,294"}},
      {0, 151, 561, {"128,128,128 icon 23,26 @143,551", "128,128,128 icon 4,26 @141,555"}},
      {0, 500, 563, {}},
      {0, 151, 50, {}},
      {1, 849, 300, {"128,128,128 icon 4,26 @841,294"}},
      {1, 900, 561, {}},
      {2, 900, 561, {"128,128,128 icon 23,26 @892,551"}},
      {2, 151, 300, {}},
  };
  for (const Case& c : cases) {
    app::g_layoutMode = c.mode;
    Mouse(c.x, c.y, false);
    // Only what the highlight draws is compared.
    r_.log.clear();
    app::DrawSplitterHighlight();
    EXPECT_EQ(Runs(), c.drawn) << "layout " << c.mode << " at " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace panes_test
