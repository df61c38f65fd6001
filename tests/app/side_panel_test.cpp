/*
 * Tests the shortcut side panel, which lists the active document's "'@" notes and its declarations
 * with their types. Each test sets the panel's geometry, fills `doc_`, and then does one of two
 * things. Drawing tests compare the runs logged by `Drawn` against `Frame`, the entries and
 * `Bars`, joined in that order. Mouse tests feed states through `Step`, one panel update per call.
 * The list position is kept per document in `panelFirstEntry`, while `scrollX`, the thumbs and
 * `widestEntry` belong to the panel.
 */
#include <gtest/gtest.h>

#include "editor/text_box.h"
#include "panes_fixture.h"

namespace panes_test {
namespace {

using app::g_shortcutPanel;

// The panel at (0, 50), 200 x 208: 5 visible entries, rows from y 74 every
// 20 pixels, a vertical track of 102 pixels and a horizontal one of 90.
class SidePanel : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    // The title bar takes y 50 to 74, so the rows start at 74. The vertical thumb, 20 high,
    // travels from y 94 to 196, just above the down arrow at 216: that travel is the 102-pixel
    // track.
    g_shortcutPanel->x = 0, g_shortcutPanel->y = 50, g_shortcutPanel->width = 200, g_shortcutPanel->height = 208;
    editor::g_activeTextBox = &doc_;
  }
  // Thirty notes "@n0" .. "@n29", note k on line 2k + 1.
  static String ThirtyNotes() {
    String text;
    for (int k = 0; k < 30; ++k) text += u"x=1\r\n'@n" + platform::WidenBytes(std::to_string(k)) + u"\r\n";
    return text;
  }
  void Step(int x, int y, bool down, int wheel = 0) {
    Mouse(x, y, down, wheel);
    app::UpdateShortcutPanel();
  }
  void Click(int x, int y) {
    // A press and a release take two updates, so the release is seen as a separate state.
    Step(x, y, true);
    Step(x, y, false);
  }
  Log Drawn() {
    r_.log.clear();
    app::DrawShortcutPanel();
    return Runs();
  }
  static Log Frame() {
    return {"scissor 0,50 200x208", "alpha 1", "50,50,50 rect 0,50 200x208", "153,25,25 rect 0,50 200x24",
            "153,25,25 rect 0,50 2x208", "153,25,25 rect 198,50 2x208", "153,25,25 rect 0,256 200x2",
            "255,255,255 @4,52 Shortcuts"};
  }
  static Log Bars() {
    return {"scissor off", "178,178,178 rect 179,76 18x140", "255,255,255 icon 80,0 @179,76",
            "255,255,255 icon 100,0 @179,216", "128,128,128 rect 180,94 16x20",
            "178,178,178 rect 3,237 158x18", "255,255,255 icon 40,0 @3,237",
            "255,255,255 icon 60,0 @161,237", "128,128,128 rect 21,238 50x16"};
  }
  static Log Join(Log a, const Log& b, const Log& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
  }
  editor::c_Mytextbox doc_;
};

TEST_F(SidePanel, NotesAndDeclarationsWithIconsAndTypes) {
  doc_.SetText(u"Dim score As Int\r\n'@ main loop\r\nDim a$, b As Byte\r\nx=1 '@go:now:later\r\n");
  const Log entries = {
      "255,255,255 icon 0,55 @5,81",   "255,255,255 @21,74  main loop",
      "255,255,255 icon 0,55 @5,101",  "255,255,255 @21,94 go",           "205,205,0 @35,94 :now",
      "255,255,255 icon 0,63 @5,121",  "255,255,255 @21,114 score",       "205,205,0 @53,114 :Int",
      "255,255,255 icon 0,63 @5,141",  "255,255,255 icon 8,55 @5,141",    "255,255,255 @21,134 a",
      "205,205,0 @29,134 :Byte",       "255,255,255 icon 0,63 @5,161",    "255,255,255 @21,154 b",
      "205,205,0 @29,154 :Byte"};
  EXPECT_EQ(Drawn(), Join(Frame(), entries, Bars()));
  // Only the note's text counts, not its "'@" prefix.
  EXPECT_EQ(g_shortcutPanel->widestEntry, 72);  // "go:now:later", 12 glyphs of 6
}

TEST_F(SidePanel, WithoutADocumentOnlyTitleAndScrollBars) {
  editor::g_activeTextBox = nullptr;
  EXPECT_EQ(Drawn(), Join(Frame(), Bars()));
  // The update must not crash with no document.
  Step(100, 100, true, -3);  // and no update
}

TEST_F(SidePanel, HiddenPanelNeitherDrawsNorScrolls) {
  doc_.SetText(ThirtyNotes());
  g_shortcutPanel->visible = false;
  EXPECT_TRUE(Drawn().empty());
  Step(100, 100, false, -3);
  EXPECT_EQ(doc_.panelFirstEntry, 0);
}

TEST_F(SidePanel, OnlyRowsThatFitAreDrawnAndMeasured) {
  String text;
  for (int k = 0; k < 6; ++k) text += u"'@a\r\n";
  doc_.SetText(text + u"'@" + String(20, u'w') + u"\r\n");
  g_shortcutPanel->height = 128;  // rows 0 to 5 reach into the panel
  int rows = 0;
  for (const std::string& run : Drawn()) rows += run.find(" a") != std::string::npos;
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(g_shortcutPanel->widestEntry, 6);
}

TEST_F(SidePanel, RowClickShowsTheEntryLineAtTheTopAndKeepsTheCursor) {
  doc_.SetText(ThirtyNotes());
  doc_.panelFirstEntry = 4;
  doc_.cursor = doc_.anchor = doc_.selectionEnd = 7;
  struct Case {
    int x, y, topLine;  // 999: no row hit
  } cases[] = {
      {100, 86, 9},    // row 0: entry 4 on line 9
      {100, 96, 999},  // between rows 0 and 1
      {100, 97, 11},   {100, 115, 11}, {100, 116, 999},
      {100, 233, 23},   // row 7, below the visible entries but inside the panel
      {100, 235, 999},  // over the horizontal bar
      {185, 150, 999},  // over the vertical bar
  };
  for (const Case& c : cases) {
    doc_.topLine = 999;
    Click(c.x, c.y);
    EXPECT_EQ(doc_.topLine, c.topLine) << c.x << "," << c.y;
    EXPECT_EQ(doc_.cursor, 7);
  }
  doc_.panelFirstEntry = 28;
  doc_.topLine = 999;
  // Entries 28 and 29 exist, so row 2 is past the list and the click does nothing.
  Click(100, 130);  // row 2 would be entry 30
  EXPECT_EQ(doc_.topLine, 999);
}

TEST_F(SidePanel, WheelArrowsAndThumbStayWithinTheList) {
  // The range is 30 - 5 = 25. A wheel of -3 from 10 gives 13, and large wheels clamp to 25 or 0.
  doc_.SetText(ThirtyNotes());  // 30 entries, 5 visible: range 25
  struct Case {
    int start, x, y, wheel, first;
  } cases[] = {
      {10, 100, 150, -3, 13}, {10, 100, 150, -100, 25}, {10, 100, 150, 100, 0},
      {10, 185, 150, -3, 10},   // wheel over the bar
      {25, 188, 225, 0, 25},    // down arrow at the end
      {0, 188, 85, 0, 0},       // up arrow at the start
      {5, 188, 225, 0, 6},      {5, 188, 85, 0, 4},
  };
  for (const Case& c : cases) {
    doc_.panelFirstEntry = c.start;
    Step(c.x, c.y, c.wheel == 0, c.wheel);
    // The release between cases ends any arrow press, so it cannot repeat into the next case.
    Step(0, 0, false);
    EXPECT_EQ(doc_.panelFirstEntry, c.first) << c.start << " at " << c.x << "," << c.y << " wheel " << c.wheel;
  }
  doc_.panelFirstEntry = 25;
  // The position is already at the end, so it stays at 25; the update recomputes the thumb to the
  // full track of 102.
  Step(100, 150, false, -1);
  EXPECT_EQ(g_shortcutPanel->vThumbPos, 102);

  doc_.panelFirstEntry = 0;
  Step(100, 150, false, 1);  // the thumb back at the top
  Step(188, 104, true);      // grab it
  Step(188, 155, true);
  // The thumb at 51 of 102 maps to 51 * 25 / 102 = 12.5, stored as entry 12.
  EXPECT_EQ(g_shortcutPanel->vThumbPos, 51);
  EXPECT_EQ(doc_.panelFirstEntry, 12);
  Step(188, 1000, true);
  EXPECT_EQ(g_shortcutPanel->vThumbPos, 102);
  EXPECT_EQ(doc_.panelFirstEntry, 25);
  Step(188, 1000, false);
  EXPECT_EQ(g_shortcutPanel->vThumbDrag, 0);
}

TEST_F(SidePanel, HorizontalScrollMovesPixelsUpToTheWidestDrawnEntry) {
  doc_.SetText(u"'@" + String(40, u'w') + u"\r\n");
  // The text is 40 glyphs of 6 pixels, 240 wide. The 45 added to the range leaves room for the
  // icon column and the vertical bar.
  Drawn();  // 240 pixels wide: range 240 - 200 + 45 = 85
  for (int n = 1; n <= 50; ++n) Step(170, 245, true);
  // 21 of 85 scales to 21 * 90 / 85 ≈ 22.2 on the 90-pixel track, which gives the thumb position
  // 22.
  EXPECT_EQ(g_shortcutPanel->scrollX, 21);  // 1 at the press, then 20 after the 30th update
  EXPECT_EQ(g_shortcutPanel->hThumbPos, 22);
  Step(170, 245, false);
  // Index 9 is the first entry's text, after the eight frame runs and its icon: x 21 minus the
  // scroll of 21 gives 0.
  EXPECT_EQ(Drawn()[9], "255,255,255 @0,74 " + std::string(40, 'w'));
  Step(50, 245, true);  // grab the thumb at x + 21 + 22 .. x + 71 + 22
  Step(2000, 245, true);
  EXPECT_EQ(g_shortcutPanel->scrollX, 85);
  Step(2000, 245, false);
  Step(10, 245, true);  // left arrow
  EXPECT_EQ(g_shortcutPanel->scrollX, 84);
}

TEST_F(SidePanel, EachDocumentKeepsItsOwnPosition) {
  editor::c_Mytextbox other;
  doc_.SetText(ThirtyNotes());
  other.SetText(u"'@first\r\n'@second\r\n");
  Step(100, 150, false, -10);
  EXPECT_EQ(doc_.panelFirstEntry, 10);
  editor::g_activeTextBox = &other;
  Log drawn = Drawn();
  EXPECT_EQ(drawn[9], "255,255,255 @21,74 first");
  Step(100, 150, false, -10);
  // Two entries fit in five rows, so the range is 0.
  EXPECT_EQ(other.panelFirstEntry, 0);  // two entries fit
  editor::g_activeTextBox = &doc_;
  EXPECT_EQ(Drawn()[9], "255,255,255 @21,74 n10");
}

TEST_F(SidePanel, ADocumentThatLostEntriesDrawsNoneUntilScrolled) {
  doc_.SetText(ThirtyNotes());
  doc_.panelFirstEntry = 20;
  doc_.SetText(u"'@a\r\n'@b\r\n");
  // Entry 20 is past the two remaining entries, so no row is drawn. The next update clamps the
  // position back to 0.
  EXPECT_EQ(Drawn(), Join(Frame(), Bars()));
  Step(100, 150, false, -1);
  EXPECT_EQ(doc_.panelFirstEntry, 0);
  EXPECT_EQ(Drawn()[9], "255,255,255 @21,74 a");
}

}  // namespace
}  // namespace panes_test
