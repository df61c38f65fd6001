#include <gtest/gtest.h>

#include "panes_fixture.h"

namespace panes_test {
namespace {

using app::g_console;

// The console at (100, 200), 300 x 134: 5 visible lines, 30 columns, a
// vertical track of 28 pixels and a horizontal one of 190.
class Console : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    g_console->x = 100, g_console->y = 200, g_console->width = 300, g_console->height = 134;
  }
  static void PrintLines(int from, int to) {
    for (int k = from; k < to; ++k)
      core::ConsolePrint(u"L" + String(1, u'0' + k / 10) + String(1, u'0' + k % 10) + u"\r\n");
  }
  void Step(int x, int y, bool down, int wheel = 0) {
    Mouse(x, y, down, wheel);
    g_console->Update();
  }
  // Text runs drawn in black: the console's lines.
  Log TextRows() {
    r_.log.clear();
    g_console->Render();
    Log rows;
    for (const std::string& run : Runs())
      if (run.rfind("0,0,0 @", 0) == 0) rows.push_back(run.substr(6));
    return rows;
  }
  static constexpr int kDownArrowX = 388, kDownArrowY = 300, kRightArrowX = 370, kRightArrowY = 320;
};

TEST_F(Console, StartUpRectangleTitleAndWindowList) {
  EXPECT_EQ(g_console->title, u"Output Console");
  EXPECT_EQ(app::g_textWindows, std::vector<app::c_Winstext*>{g_console});
  app::CreatePanes();  // again: the old console leaves the list
  EXPECT_EQ(app::g_textWindows, std::vector<app::c_Winstext*>{g_console});
  EXPECT_EQ((std::vector<int>{g_console->x, g_console->y, g_console->width, g_console->height}),
            (std::vector<int>{200, 650, 1366 - 200, 768 - 650}));
}

TEST_F(Console, PrintScrollsToTheEndFromTheNextUpdate) {
  PrintLines(0, 12);
  EXPECT_EQ(core::g_consoleText.lineCount, 12);
  EXPECT_EQ(g_console->firstLine, 0);  // not before the update
  Step(0, 0, false);
  EXPECT_EQ(g_console->firstLine, 7);
  EXPECT_EQ(core::g_consoleText.vThumbPos, 28);

  Step(200, 250, false, 3);  // the user scrolls up
  EXPECT_EQ(g_console->firstLine, 4);
  PrintLines(12, 13);
  Step(200, 250, false);
  EXPECT_EQ(g_console->firstLine, 8);
  Step(200, 250, false, -1);  // a later scroll starts from the end
  EXPECT_EQ(g_console->firstLine, 8);
  Step(200, 250, false, 1);
  EXPECT_EQ(g_console->firstLine, 7);
}

TEST_F(Console, PendingScrollSurvivesAClickElsewhere) {
  PrintLines(0, 12);
  Step(5, 5, true);  // a click in the menu bar in the same update
  EXPECT_EQ(g_console->firstLine, 7);
}

TEST_F(Console, ShortTextStaysAtItsFirstLineWithTheThumbAtTheBottom) {
  PrintLines(0, 2);
  Step(0, 0, false);
  EXPECT_EQ(g_console->firstLine, 0);
  EXPECT_EQ(core::g_consoleText.vThumbPos, 28);
}

TEST_F(Console, DrawsTheVisibleLinesAndColumns) {
  PrintLines(0, 12);
  core::ConsolePrint(String(40, u'x') + u"\r\n");
  Step(0, 0, false);
  g_console->firstLine = 2;
  // Culled by pen position only: lines 2 to 8 have their top inside y + 24 .. y + height - 22.
  EXPECT_EQ(TextRows(), (Log{"@102,226 L02", "@102,240 L03", "@102,254 L04", "@102,268 L05",
                             "@102,282 L06", "@102,296 L07", "@102,310 L08"}));
  g_console->firstLine = 12;
  EXPECT_EQ(TextRows(), (Log{"@102,226 " + std::string(31, 'x')}));  // up to x + width - 20
  g_console->firstColumn = 5;
  EXPECT_EQ(TextRows(), (Log{"@102,226 " + std::string(31, 'x')}));  // column 5 at the left edge
}

TEST_F(Console, PrintsJoinWithoutBreaksAndAnOpenLineDoesNotWidenTheRange) {
  core::ConsolePrint(u"A");
  core::ConsolePrint(u"B");
  EXPECT_EQ(TextRows(), (Log{"@102,226 AB"}));
  core::ConsolePrint(u"\r\nabc\r\n123456789");
  TextRows();
  EXPECT_EQ(core::g_consoleText.lineCount, 2);
  EXPECT_EQ(g_console->longestLine, 3);
  core::ConsolePrint(u"\r\n");
  TextRows();
  EXPECT_EQ(g_console->longestLine, 9);
}

TEST_F(Console, TitleFrameAndScrollBars) {
  r_.log.clear();
  g_console->Render();
  EXPECT_EQ(Runs(), (Log{"alpha 1", "204,204,204 rect 100,200 300x134", "76,76,230 rect 100,200 300x24",
                         "76,76,230 rect 100,200 2x134", "76,76,230 rect 398,200 2x134",
                         "76,76,230 rect 100,332 300x2", "255,255,255 @104,202 Output Console",
                         "178,178,178 rect 379,226 18x66", "255,255,255 icon 80,0 @379,226",
                         "255,255,255 icon 100,0 @379,292", "128,128,128 rect 380,244 16x20",
                         "178,178,178 rect 103,313 258x18", "255,255,255 icon 40,0 @103,313",
                         "255,255,255 icon 60,0 @361,313", "128,128,128 rect 121,314 50x16"}));
}

TEST_F(Console, WheelScrollsInsideTheTextAreaWithinTheRange) {
  PrintLines(0, 12);
  Step(0, 0, false);
  struct Case {
    int x, y, wheel, firstLine;
  } cases[] = {
      {200, 250, 3, 4},  {200, 250, 10, 0}, {200, 250, -20, 7},
      {385, 250, 3, 7},  // over the vertical bar
      {200, 212, 3, 7},  // over the title bar
  };
  for (const Case& c : cases) {
    g_console->firstLine = 7;
    Step(c.x, c.y, false, c.wheel);
    EXPECT_EQ(g_console->firstLine, c.firstLine) << c.x << "," << c.y << " wheel " << c.wheel;
  }
}

TEST_F(Console, HeldArrowsMoveAtThePressThenAfterThirtyUpdates) {
  PrintLines(0, 12);
  core::g_consoleText.vThumbPos = 0;  // no pending scroll
  // Lines after each held update: 1 at the press, then one per update from the 31st; at most 7.
  std::vector<int> seen;
  for (int n = 1; n <= 40; ++n) {
    Step(kDownArrowX, kDownArrowY, true);
    if (n == 1 || n == 30 || n == 31 || n == 33 || n == 36 || n == 40) seen.push_back(g_console->firstLine);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 4, 7, 7}));
  EXPECT_EQ(core::g_consoleText.vThumbPos, 28);
  Step(0, 0, false);
  Step(kDownArrowX, 235, true);  // up arrow
  EXPECT_EQ(g_console->firstLine, 6);
  EXPECT_EQ(core::g_consoleText.vThumbPos, 24);

  // Horizontal: 40 columns in 30 give a range of 10.
  core::ConsolePrint(String(40, u'x') + u"\r\n");
  TextRows();
  for (int n = 1; n <= 45; ++n) Step(kRightArrowX, kRightArrowY, true);
  EXPECT_EQ(g_console->firstColumn, 10);
  EXPECT_EQ(g_console->hThumbPos, 190);
  Step(0, 0, false);
  Step(110, kRightArrowY, true);  // left arrow
  EXPECT_EQ(g_console->firstColumn, 9);
}

TEST_F(Console, ThumbDragsFollowTheMouseWithinTheirTracks) {
  PrintLines(0, 12);
  core::g_consoleText.vThumbPos = 0;
  Step(388, 254, true);  // on the vertical thumb at y + 44 .. y + 64
  EXPECT_EQ(g_console->vThumbDrag, 1);
  struct Case {
    int y, thumb, firstLine;
  } cases[] = {{268, 14, 3}, {1000, 28, 7}, {0, 0, 0}, {278, 24, 6}};
  for (const Case& c : cases) {
    Step(500, c.y, true);  // the drag goes on away from the bar
    EXPECT_EQ(core::g_consoleText.vThumbPos, c.thumb) << c.y;
    EXPECT_EQ(g_console->firstLine, c.firstLine) << c.y;
  }
  Step(500, 0, false);
  EXPECT_EQ(g_console->vThumbDrag, 0);
  EXPECT_EQ(g_console->firstLine, 6);

  core::ConsolePrint(String(40, u'x') + u"\r\n");
  TextRows();
  Step(0, 0, false);
  Step(140, 320, true);  // on the horizontal thumb at x + 21 .. x + 71
  Step(140 + 95, 0, true);
  EXPECT_EQ(g_console->hThumbPos, 95);
  EXPECT_EQ(g_console->firstColumn, 5);
  Step(2000, 0, true);
  EXPECT_EQ(g_console->firstColumn, 10);
  Step(2000, 0, false);
  EXPECT_EQ(g_console->hThumbDrag, 0);
}

TEST_F(Console, HiddenWindowsAreNeitherDrawnNorUpdated) {
  PrintLines(0, 12);
  g_console->visible = false;
  Mouse(0, 0, false);
  app::UpdateAllTextWindows();
  r_.log.clear();
  app::RenderAllTextWindows();
  EXPECT_TRUE(r_.log.empty());
  EXPECT_EQ(g_console->firstLine, 0);
  g_console->visible = true;
  app::UpdateAllTextWindows();
  EXPECT_EQ(g_console->firstLine, 7);
}

}  // namespace
}  // namespace panes_test
