/*
 * Tests the toolbar through the menu fixture: which button a point hits, what each button's
 * command does on the update it is clicked in, when open or hovered menus hold a click back, how
 * the document buttons act on the focused sheet's text box, and what the strip draws. Frame(x, y,
 * pressed) runs one update with the mouse at a point. A click is a pressed frame followed by a
 * released one, and g_toolbarCommand holds the clicked id for that one update only. Cases set
 * g_theme, core::g_target and the menu globals first, because commands and earlier cases change
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/document_commands.h"
#include "menu_fixture.h"
#include "platform/files.h"

namespace menu_test {
namespace {

using Log = std::vector<std::string>;

// Button 1 answers for x 3 to 26 but not at 2 or 27, while button 2 at x 31 answers for y 23
// through 46 and not at 22 or 47. Points between buttons, before the first and after the last give
// 0.
TEST_F(MenuTest, ToolbarHitAreasAreStrictInXAndInclusiveInY) {
  const struct {
    int x, y, id;
  } probes[] = {
      {2, 30, 0},   {3, 30, 1},   {26, 30, 1},  {27, 30, 0},  {29, 30, 0},  {31, 30, 2},
      {31, 22, 0},  {31, 23, 2},  {31, 46, 2},  {31, 47, 0},  {191, 30, 0}, {190, 30, 6},
      {193, 30, 7}, {519, 30, 17}, {542, 30, 17}, {543, 30, 0}, {0, 30, 0},
  };
  for (const auto& p : probes) EXPECT_EQ(app::ToolbarButtonAt(p.x, p.y), p.id) << p.x << "," << p.y;
  // g_toolbarX is indexed from 0, so button id sits at entry id - 1; 12 pixels right of its left
  // edge at y 35 is inside each of the 17.
  for (int id = 1; id <= 17; ++id) EXPECT_EQ(app::ToolbarButtonAt(app::g_toolbarX[id - 1] + 12, 35), id);
}

// A row gives the external calls the click makes, the theme and target it leaves, the project
// menu's check marks, and whether g_emulPathChecked is still set afterwards.
TEST_F(MenuTest, ToolbarCommandsThatNeedNoDocumentActInTheirUpdate) {
  const struct {
    int id;
    Calls calls;
    int theme, target;
    std::vector<int> marks;
    bool emulPathChecked;
  } rows[] = {
      {1, {"new"}, 0, 0, {0, 0, 0, 1, 0, 0}, true},
      {2, {"open"}, 0, 0, {0, 0, 0, 1, 0, 0}, true},
      {11, {}, 1, 0, {0, 0, 0, 1, 0, 0}, true},
      {12, {}, 0, 0, {0, 0, 0, 1, 0, 0}, true},
      {14, {}, 0, 1, {0, 0, 0, 0, 1, 0}, true},
      {13, {}, 0, 0, {0, 0, 0, 1, 0, 0}, true},
      {15, {"settings"}, 0, 0, {0, 0, 0, 1, 0, 0}, true},
      {16, {"emulators"}, 0, 0, {0, 0, 0, 1, 0, 0}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    calls.clear();
    // Buttons 12 and 13 start from the value they change: 12 takes theme 1 back to 0, and 13 takes
    // target 1 back to 0, while 11 and 14 set them to 1.
    app::g_theme = r.id == 12 ? 1 : 0;
    core::g_target = r.id == 13 ? 1 : 0;
    app::g_emulPathChecked = true;
    Frame(app::g_toolbarX[r.id - 1] + 12, 35, true);
    EXPECT_EQ(app::g_toolbarCommand, r.id);
    EXPECT_EQ(calls, r.calls);
    EXPECT_EQ(app::g_theme, r.theme);
    EXPECT_EQ(core::g_target, r.target);
    // The marks follow the target: index 3 is checked for target 0 and index 4 for target 1.
    EXPECT_EQ(app::g_projectMenu.checkMarks, r.marks);
    EXPECT_EQ(app::g_emulPathChecked, r.emulPathChecked);
    // The command lives for one update.
    Frame(app::g_toolbarX[r.id - 1] + 12, 35, false);
    EXPECT_EQ(app::g_toolbarCommand, 0);
    // The release adds no call, so each command ran exactly once, on the pressed frame.
    EXPECT_EQ(calls, r.calls);
  }
}

TEST_F(MenuTest, NoToolbarCommandWhileAMenuIsOpenOrHovered) {
  const int x = app::g_toolbarX[10] + 12;  // light theme
  // With drop-down 2 open, the click on button 11 is used to close the menu and sets neither the
  // command nor the theme.
  OpenMenu(2);
  Frame(x, 35, true);
  EXPECT_EQ(app::g_toolbarCommand, 0);
  EXPECT_EQ(app::g_theme, 0);
  EXPECT_EQ(app::g_openMenu, -1);  // right of the drop-down: the menu closes
  Frame(x, 35, false);

  // A hovered menu also holds the click back, even with no menu open.
  app::g_openMenu = -1;
  app::g_hoverMenu = 1;
  Frame(x, 35, true);
  EXPECT_EQ(app::g_toolbarCommand, 0);
  EXPECT_EQ(app::g_theme, 0);
  Frame(x, 35, false);
  // After a release, a new click at the same point carries out button 11 and switches to theme 1.
  Frame(x, 35, true);
  EXPECT_EQ(app::g_toolbarCommand, 11);
  EXPECT_EQ(app::g_theme, 1);
}

// Opens a document in the fixture's sheet, backed by a temporary file whose name includes the
// process id. The file is deleted before opening and again in TearDown. The text is laid out and
// its sheet given the keyboard focus, which document commands need.
class ToolbarDocument : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    path_ = (std::filesystem::temp_directory_path() / ("vorlane_toolbar_" + std::to_string(::getpid()) + ".bas")).string();
    std::filesystem::remove(path_);
    // The file is gone before the document opens, so the save test can tell from its existence
    // alone whether Save wrote it.
    box = &sheet.OpenDocument(platform::WidenBytes(path_));
    box->SetText(u"one\r\ntwo\r\nthree");
    box->LayoutFrame(sheet.x, sheet.y, sheet.width, sheet.height);
    editor::g_focusSheetId = sheet.id;
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    MenuTest::TearDown();
  }
  void Press(int id) {
    Frame(app::g_toolbarX[id - 1] + 12, 35, true);
    Frame(app::g_toolbarX[id - 1] + 12, 35, false);
  }
  std::string path_;
  editor::c_Mytextbox* box = nullptr;
};

TEST_F(ToolbarDocument, SaveWritesOnlyAModifiedDocument) {
  app::g_menuOperations.saveDocument = app::SaveCurrentDocument;
  Press(3);
  // An unmodified document is not written.
  EXPECT_FALSE(std::filesystem::exists(path_));
  box->modified = 1;
  Press(3);
  // value_or turns a missing file into a readable mismatch instead of an empty string.
  EXPECT_EQ(platform::LoadFileBytes(path_).value_or("<none>"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(box->modified, 0);
}

TEST_F(ToolbarDocument, EditButtonsActOnTheSheetsDocument) {
  // Selects "one", cells 0 to 3.
  box->anchor = 0, box->selectionEnd = box->cursor = 3;
  Press(7);  // copy
  EXPECT_EQ(clipboard.text, u"one");
  Press(6);  // cut
  EXPECT_EQ(box->GetText(), u"\r\ntwo\r\nthree");
  clipboard.text = u"ONE";
  Press(8);  // paste
  EXPECT_EQ(box->GetText(), u"ONE\r\ntwo\r\nthree");
  Press(4);  // undo
  EXPECT_EQ(box->GetText(), u"\r\ntwo\r\nthree");
  Press(5);  // redo
  EXPECT_EQ(box->GetText(), u"ONE\r\ntwo\r\nthree");

  // Pushes two cursor positions, so back returns to 5 and forward to 12.
  box->cursor = 5;
  box->PushCursorHistory();
  box->cursor = 12;
  box->PushCursorHistory();
  Press(9);  // back
  EXPECT_EQ(box->cursor, 5);
  Press(10);  // forward
  EXPECT_EQ(box->cursor, 12);
  // None of the edit or history buttons goes through the outside hooks.
  EXPECT_TRUE(calls.empty());
}

TEST_F(ToolbarDocument, BuildNeedsACurrentDocumentAndTheFocus) {
  Press(17);
  EXPECT_EQ(calls, Calls{"build"});
  // The sheet without the keyboard focus does not carry out document commands.
  editor::g_focusSheetId = sheet.id + 1;
  box->modified = 1;
  Press(17);
  Press(3);
  EXPECT_EQ(calls, Calls{"build"});

  // A document outside any sheet, with nothing current: no build.
  editor::g_activeTextBox = nullptr;
  editor::c_Mytextbox loose;
  // Calls the dispatcher directly with command 17 and a text box that belongs to no sheet.
  app::g_toolbarCommand = 17;
  app::DispatchToolbarEditCommand(0, 0, 100, 100, loose);
  EXPECT_EQ(calls, Calls{"build"});
}

TEST_F(MenuTest, ToolbarStripFlashesTheClickedButtonAndFramesThemeAndTarget) {
  // A button frame is four lines from x to x + 25 between y 22 and 47; the bottom line runs one
  // pixel further, to x + 26.
  auto frame = [](int x) {
    const std::string l = std::to_string(x), r = std::to_string(x + 25), r1 = std::to_string(x + 26);
    return Log{"line " + l + ",22 " + r + ",22", "line " + l + ",22 " + l + ",47", "line " + r + ",22 " + r + ",47",
               "line " + l + ",47 " + r1 + ",47"};
  };
  auto expected = [&](Log head, int themeX, int targetX) {
    head.push_back("color 0,0,0");
    for (int x : {themeX, targetX})
      for (const std::string& line : frame(x)) head.push_back(line);
    return head;
  };
  // With command 5 pending the strip flashes a 25 x 25 yellow square at 0.3 alpha over button 5,
  // at x 124. Theme 0 and target 0 are then framed at 356 and 396.
  app::g_toolbarCommand = 5;
  renderer.log.clear();
  app::DrawToolbar();
  EXPECT_EQ(renderer.log, expected({"color 255,255,255", "image menu.png at 0,20 scale 1,1", "color 255,255,0",
                                    "alpha 0.3", "rect 124,22 25x25", "alpha 1"},
                                   356, 396));
  app::g_toolbarCommand = 0;
  app::g_theme = 1;
  core::g_target = 1;
  renderer.log.clear();
  app::DrawToolbar();
  EXPECT_EQ(renderer.log, expected({"color 255,255,255", "image menu.png at 0,20 scale 1,1"}, 328, 422));
  // Theme 3 and target 2 still get frames, both at x 0.
  app::g_theme = 3;
  core::g_target = 2;
  renderer.log.clear();
  app::DrawToolbar();
  EXPECT_EQ(renderer.log, expected({"color 255,255,255", "image menu.png at 0,20 scale 1,1"}, 0, 0));
}

}  // namespace
}  // namespace menu_test
