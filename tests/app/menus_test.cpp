/*
 * Tests the menu bar that app::CreateMenus builds over the shipped menu font, driven through
 * MenuTest's Frame, which runs one update and draws the bar into the recorder's log. TitleX and
 * ItemY redo the bar geometry (titles 20 apart past their text, items 20 high, 22 when a separator
 * follows), so each probe aims at an exact pixel. A choice is taken on one update and run on the
 * next, while g_menuClickLatch ends updates until release. RealCommands drops the logged
 * operations and runs the real document commands on files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/document_commands.h"
#include "menu_fixture.h"
#include "platform/files.h"

namespace menu_test {
namespace {

using app::g_hoverMenu;
using app::g_openMenu;

std::string N(int v) { return std::to_string(v); }

// The draw calls of DrawMenuFontText(text, x, y) appear in the log in one piece.
bool DrawsText(const std::vector<std::string>& log, const String& text, int x, int y) {
  // Draws the text alone into a second recorder, with the same image names so image lines read
  // alike, then looks for that exact run of calls inside the log; a text that draws nothing never
  // matches.
  platform::RecordingRenderer probe;
  platform::Renderer* saved = app::g_renderer;
  app::g_renderer = &probe;
  probe.imageNames = static_cast<platform::RecordingRenderer*>(saved)->imageNames;
  app::DrawMenuFontText(text, x, y, 128);
  app::g_renderer = saved;
  return !probe.log.empty() && std::search(log.begin(), log.end(), probe.log.begin(), probe.log.end()) != log.end();
}

bool Logs(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// Flag bit 1 is the separator after an item that ItemY counts, bit 2 comes from a '>' marker and
// bit 4 from a leading '-', so Recent Document's 3 is a separator and a '>'.
TEST_F(MenuTest, SpecificationsGiveTitlesItemsFlagsAndWidths) {
  struct Menu {
    app::c_Menudoc* menu;
    String title;
    std::vector<String> items;
    std::vector<int> flags;
  };
  const Menu expected[] = {
      {&app::g_fileMenu, u"File",
       {u"New Document", u"Open Document", u"Close Document", u"Save Document", u"Recent Document", u"Quit"},
       {0, 0, 0, 1, 3, 0}},
      {&app::g_editMenu, u"Edit", {u"Undo", u"Redo", u"Cut", u"Copy", u"Paste", u"Find & Replace"}, {0, 1, 0, 0, 1, 0}},
      {&app::g_viewMenu, u"View", {u"Layout 1", u"Layout 2", u"Layout 3"}, {0, 0, 0}},
      {&app::g_projectMenu, u"Project",
       {u"Build and Run", u"Set Emulator", u"Settings", u"Cartridge", u"Disk", u"Renum lines"},
       {1, 0, 1, 4, 5, 0}},
  };
  ASSERT_EQ(app::g_menuList.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const app::c_Menudoc& m = *expected[i].menu;
    SCOPED_TRACE(platform::NarrowToBytes(m.title));
    EXPECT_EQ(app::g_menuList[i], expected[i].menu);
    EXPECT_EQ(m.title, expected[i].title);
    EXPECT_EQ(m.items, expected[i].items);
    EXPECT_EQ(m.itemFlags, expected[i].flags);
    EXPECT_EQ(m.id, i);
    int widest = 0;
    for (const String& item : m.items) widest = std::max(widest, app::g_menuFont.TextWidth(item, 128));
    EXPECT_GT(widest, 20);
    // Each width is the widest item at the menu font's size plus 30.
    EXPECT_EQ(m.width, widest + 30);
    EXPECT_EQ((std::vector<int>{m.chosen, m.hoverItem, m.subHover}), (std::vector<int>{-1, -1, -1}));
  }
  EXPECT_EQ(app::g_nextMenuId, 4);
}

TEST_F(MenuTest, MarkersComeOffInTheirOrder) {
  // "/" is looked for first, then ">", then a leading "-".
  app::c_Menudoc m;
  // '@' ends the title and '+' parts the items. Each marker comes off only from the end ('/', then
  // '>') or the start ('-'): 'A/>' loses '>' (2) and keeps the '/' that is no longer last, '-B>/'
  // loses all three (1 + 2 + 4 = 7), and a lone '-' leaves an empty item with 4.
  m.Init(u"T@A/>+-B>/+C+-");
  EXPECT_EQ(m.items, (std::vector<String>{u"A/", u"B", u"C", u""}));
  EXPECT_EQ(m.itemFlags, (std::vector<int>{2, 7, 0, 4}));
  EXPECT_EQ(m.checkMarks, (std::vector<int>{0, 0, 0, 0}));
  // SetUp's four menus hold ids 0 to 3, so this one takes 4, and the two Init calls grow the list
  // to 6.
  EXPECT_EQ(m.id, 4);
  app::c_Menudoc plain;
  plain.Init(u"Plain");
  EXPECT_EQ(plain.title, u"Plain");
  EXPECT_TRUE(plain.items.empty());
  EXPECT_EQ(plain.width, 30);
  EXPECT_EQ(app::g_menuList.size(), 6u);
}

// Target 0 checks Cartridge (item 3), 1 checks Disk (item 4), and other targets check neither.
// Rebuilding keeps four menus and leaves the target alone.
TEST_F(MenuTest, ProjectMarksFollowTheTargetAtCreation) {
  const struct {
    int target;
    std::vector<int> marks;
  } cases[] = {{0, {0, 0, 0, 1, 0, 0}}, {1, {0, 0, 0, 0, 1, 0}}, {5, {0, 0, 0, 0, 0, 0}}};
  for (const auto& c : cases) {
    core::g_target = c.target;
    app::CreateMenus();
    EXPECT_EQ(app::g_projectMenu.checkMarks, c.marks) << "target " << c.target;
    EXPECT_EQ(app::g_menuList.size(), 4u);
    EXPECT_EQ(core::g_target, c.target);
  }
}

TEST_F(MenuTest, TitlesSitAtTheirTextWidthsPlusTwenty) {
  // The shipped font's bar reaches past x 200, right of which the mouse
  // closes menus: the whole of every title still hovers.
  EXPECT_GT(TitleX(3) + TitleWidth(3) + 7, 200);
  // Each title hovers from 1 past its left edge to 7 past its text, and from y 1 to 19. Its
  // highlight is a rect from x + 2, tw + 4 by 18, with the text at x + 5.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int x = TitleX(i), tw = TitleWidth(i);
    const struct {
      int mx, my;
      bool hit;
    } probes[] = {{x, 10, false},     {x + 1, 10, true},      {x + tw + 7, 10, true}, {x + tw + 8, 10, false},
                  {x + 5, 0, false},  {x + 5, 1, true},       {x + 5, 19, true},      {x + 5, 20, false}};
    for (const auto& p : probes) {
      g_hoverMenu = -1;
      Move(p.mx, p.my);
      EXPECT_EQ(g_hoverMenu == i, p.hit) << p.mx << "," << p.my;
    }
    Move(x + 3, 10);
    EXPECT_TRUE(Logs(renderer.log, "rect " + N(x + 2) + ",2 " + N(tw + 4) + "x18"));
    EXPECT_TRUE(DrawsText(renderer.log, app::g_menuList[i]->title, x + 5, 0));
  }
}

TEST_F(MenuTest, TitleClicksOpenCloseAndTheOpenMenuFollowsTheMouse) {
  OpenMenu(0);
  Click(TitleX(0) + 4, 10);
  EXPECT_EQ(g_openMenu, -1);
  EXPECT_EQ(g_hoverMenu, 0);
  OpenMenu(0);
  Move(TitleX(1) + 4, 10);
  EXPECT_EQ(g_openMenu, 1);
  EXPECT_EQ(g_hoverMenu, 1);
  // Hovering with no menu open only hovers; leaving the bar clears it.
  Frame(TitleX(1) + 4, 10, false, true);
  // Escape closed the open menu and cleared the hover although the mouse still lies on title 1.
  EXPECT_EQ(g_openMenu, -1);
  EXPECT_EQ(g_hoverMenu, -1);
  Move(TitleX(2) + 4, 10);
  EXPECT_EQ(g_hoverMenu, 2);
  EXPECT_EQ(g_openMenu, -1);
  Move(TitleX(2) + 4, 21);
  EXPECT_EQ(g_hoverMenu, -1);
}

TEST_F(MenuTest, MovingRightOfOrWellBelowTheDropDownClosesIt) {
  const app::c_Menudoc& project = app::g_projectMenu;
  // The drop-down's right limit is the widest of x 200, the end of the last title's hover and the
  // menu's right edge; one pixel past it closes the menu.
  const int right = std::max({200, TitleX(3) + TitleWidth(3) + 8, TitleX(3) + project.width});
  OpenMenu(3);
  Move(right, ItemY(3, 5) + 5);
  EXPECT_EQ(g_openMenu, 3);
  Move(right + 1, ItemY(3, 5) + 5);
  EXPECT_EQ(g_openMenu, -1);

  // Six items with three separators: 146, and 30 more is the drop bottom.
  OpenMenu(3);
  // The mouse may go 20 pixels below g_menuDropBottom: 196 keeps the menu, 197 closes it and
  // clears the hover.
  Move(TitleX(3) + 5, 176 + 20);
  EXPECT_EQ(app::g_menuDropBottom, 176);
  EXPECT_EQ(g_openMenu, 3);
  Move(TitleX(3) + 5, 176 + 21);
  EXPECT_EQ(g_openMenu, -1);
  EXPECT_EQ(g_hoverMenu, -1);
}

TEST_F(MenuTest, AChoiceWaitsForTheNextUpdateAndTheLatchHoldsUntilRelease) {
  OpenMenu(0);
  const int x = TitleX(0) + 10, y = ItemY(0, 2) + 10;
  Move(x, y);
  EXPECT_EQ(app::g_fileMenu.hoverItem, 2);
  // The press only marks the choice and sets the latch; nothing runs yet, and the update ends
  // before the panes.
  EXPECT_TRUE(Frame(x, y, true));
  EXPECT_EQ(app::g_fileMenu.chosen, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(app::g_menuClickLatch, 1);
  // Held: the choice runs, the menu closes, the update still ends.
  EXPECT_TRUE(Frame(x, y, true));
  EXPECT_EQ(calls, Calls{"close"});
  EXPECT_EQ(app::g_fileMenu.chosen, -1);
  EXPECT_EQ(g_openMenu, -1);
  EXPECT_TRUE(Frame(x, y, true));
  // Only the release frees the latch and lets the update reach the panes; the choice ran once.
  EXPECT_FALSE(Frame(x, y, false));
  EXPECT_EQ(app::g_menuClickLatch, 0);
  EXPECT_EQ(calls, Calls{"close"});
}

TEST_F(MenuTest, TheChoosingClickNeverPlacesTheCursorUnderTheMenu) {
  String text;
  for (int i = 0; i < 20; ++i) text += u"PRINT \"a line long enough to lie under the drop-down\"\r\n";
  editor::c_Mytextbox& box = OpenDocument(text);
  // Right of the gutter, inside the File menu's Save Document item.
  const int x = TitleX(0) + app::g_fileMenu.width - 15, y = ItemY(0, 3) + 10;
  ASSERT_GT(x, 4 * box.zoom + 50);
  // Without a menu the same click moves the cursor.
  Click(x, y);
  ASSERT_GT(box.cursor, 0);
  // Clears the cursor and the timers the first click left, so the second round starts as the first
  // did.
  box.cursor = box.anchor = box.selectionEnd = 0;
  editor::g_input.doubleClickTimer = 0;
  editor::g_input.clickSuppress = 0;
  Move(x + 300, y + 200);

  // The same click through an open menu: the latch ends every update from the press to the
  // release, so the sheet never sees it.
  OpenMenu(0);
  Move(x, y);
  Frame(x, y, true);
  for (int i = 0; i < 5; ++i) Frame(x, y, true);
  Frame(x, y, false);
  EXPECT_EQ(calls, Calls{"save"});
  EXPECT_EQ(box.cursor, 0);
  EXPECT_EQ(box.selectionEnd, 0);
}

// Recent Document without recent files and the two target items call no operation; Find opens its
// dialog with an empty text.
TEST_F(MenuTest, EveryItemReachesItsOperation) {
  const struct {
    int menu, item;
    Calls calls;
  } rows[] = {
      {0, 0, {"new"}},   {0, 1, {"open"}},      {0, 2, {"close"}},     {0, 3, {"save"}},
      {0, 4, {}},        {0, 5, {"quit?"}},     {1, 5, {"find ''"}},   {2, 0, {"relayout"}},
      {2, 1, {"relayout"}}, {2, 2, {"relayout"}}, {3, 0, {"build"}},  {3, 1, {"emulators"}},
      {3, 2, {"settings"}}, {3, 3, {}},          {3, 4, {}},           {3, 5, {"renum"}},
  };
  // Quit asks but stays, so the loop goes on through every row.
  quitAnswer = false;
  for (const auto& r : rows) {
    SCOPED_TRACE(platform::NarrowToBytes(app::g_menuList[r.menu]->items[r.item]));
    calls.clear();
    // Mode 7 and the checked emulator path show which rows change them: a View item sets the
    // layout to its own index, and only Set Emulator clears g_emulPathChecked.
    app::g_layoutMode = 7;
    app::g_emulPathChecked = true;
    Choose(r.menu, r.item);
    EXPECT_EQ(calls, r.calls);
    EXPECT_EQ(g_openMenu, -1);
    EXPECT_EQ(g_hoverMenu, -1);
    for (const app::c_Menudoc* m : app::g_menuList) EXPECT_EQ(m->chosen, -1);
    EXPECT_EQ(app::g_layoutMode, r.menu == 2 ? r.item : 7);
    EXPECT_EQ(app::g_emulPathChecked, !(r.menu == 3 && r.item == 1));
    EXPECT_FALSE(app::g_quitRequested);
  }
}

TEST_F(MenuTest, QuitEndsOnlyWhenTheQuestionsAllowIt) {
  quitAnswer = false;
  // The answer of confirmQuit alone decides g_quitRequested; each choice asks once.
  Choose(0, 5);
  EXPECT_FALSE(app::g_quitRequested);
  quitAnswer = true;
  Choose(0, 5);
  EXPECT_TRUE(app::g_quitRequested);
  EXPECT_EQ(calls, (Calls{"quit?", "quit?"}));
}

TEST_F(MenuTest, TargetItemsActInTheUpdateOfTheClick) {
  OpenMenu(3);
  const int x = TitleX(3) + 10;
  Move(x, ItemY(3, 4) + 10);
  // A target item acts on the press itself: the target is already 1, with Disk checked, before the
  // release.
  Frame(x, ItemY(3, 4) + 10, true);
  EXPECT_EQ(core::g_target, 1);
  EXPECT_EQ(app::g_projectMenu.checkMarks, (std::vector<int>{0, 0, 0, 0, 1, 0}));
  Frame(x, ItemY(3, 4) + 10, false);
  Choose(3, 3);
  EXPECT_EQ(core::g_target, 0);
  EXPECT_EQ(app::g_projectMenu.checkMarks, (std::vector<int>{0, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(MenuTest, EditItemsActOnTheFocusedDocument) {
  editor::c_Mytextbox& box = OpenDocument(u"hello world");
  // The anchor at 0 and the cursor at 5 select "hello".
  box.anchor = 0, box.selectionEnd = box.cursor = 5;
  Choose(1, 3);  // Copy
  EXPECT_EQ(clipboard.text, u"hello");
  EXPECT_EQ(box.GetText(), u"hello world");
  Choose(1, 2);  // Cut
  EXPECT_EQ(box.GetText(), u" world");
  clipboard.text = u"big";
  // The cut left the cursor at 0, so Paste puts "big" before " world".
  Choose(1, 4);  // Paste
  EXPECT_EQ(box.GetText(), u"big world");
  Choose(1, 0);  // Undo
  EXPECT_EQ(box.GetText(), u" world");
  Choose(1, 1);  // Redo
  EXPECT_EQ(box.GetText(), u"big world");
  EXPECT_TRUE(calls.empty());

  // Without the keyboard focus the sheet's document is not edited.
  editor::g_focusSheetId = sheet.id + 1;
  Choose(1, 0);
  EXPECT_EQ(box.GetText(), u"big world");
}

TEST_F(MenuTest, EditItemsWithoutADocumentOnlyCloseTheMenu) {
  for (int item : {0, 1, 2, 3, 4}) {
    Choose(1, item);
    EXPECT_EQ(g_openMenu, -1);
    EXPECT_EQ(app::g_editMenu.chosen, -1);
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(clipboard.text.empty());
}

TEST_F(MenuTest, RecentDocumentsListOpensTheClickedEntry) {
  app::g_recentFiles[1] = u"/a/one.bas";
  app::g_recentFiles[3] = u"/b/two.msxproj";
  // Empty slots are skipped, and the filled ones keep their order.
  EXPECT_EQ(app::ListRecentDocuments(), (std::vector<String>{u"/a/one.bas", u"/b/two.msxproj"}));
  const app::c_Menudoc& file = app::g_fileMenu;
  // The sub-list opens at the drop-down's right edge. Item 4 lies at 102 because Save Document
  // ends in a separator: 20, 40, 60, 80, then 80 + 22.
  const int itemY = ItemY(0, 4), left = TitleX(0) + file.width, subW = 14 * 9;
  ASSERT_EQ(itemY, 102);
  OpenMenu(0);
  Move(TitleX(0) + 10, itemY + 10);
  EXPECT_EQ(file.hoverItem, 4);
  EXPECT_EQ(file.subHover, -1);
  // Two entries of 20 make the list's frame 42 high, and each entry adds 20 to the drop bottom:
  // 174 for the File menu alone, 214 here.
  EXPECT_TRUE(Logs(renderer.log, "rect " + N(left) + "," + N(itemY) + " " + N(subW + 10) + "x42"));
  EXPECT_TRUE(DrawsText(renderer.log, u"/a/one.bas", left + 4, itemY));
  EXPECT_TRUE(DrawsText(renderer.log, u"/b/two.msxproj", left + 4, itemY + 20));
  EXPECT_EQ(app::g_menuDropBottom, 174 + 40);

  // The list's far end is still inside the menu (it widens the right edge).
  Move(left + subW - 1, itemY + 30);
  EXPECT_EQ(g_openMenu, 0);
  EXPECT_EQ(file.hoverItem, 4);
  // y itemY + 30 lies in the second row, which starts at itemY + 20.
  EXPECT_EQ(file.subHover, 1);
  EXPECT_TRUE(Logs(renderer.log, "rect " + N(left) + "," + N(itemY + 20) + " " + N(subW + 10) + "x20"));
  Click(left + subW - 1, itemY + 30);
  EXPECT_EQ(calls, (Calls{"open /b/two.msxproj", "recent /b/two.msxproj"}));
  EXPECT_EQ(g_openMenu, -1);
  EXPECT_EQ(file.chosen, -1);
}

TEST_F(MenuTest, WithoutRecentDocumentsTheItemShowsNoListAndOnlyCloses) {
  OpenMenu(0);
  const int itemY = ItemY(0, 4);
  Move(TitleX(0) + 10, itemY + 10);
  EXPECT_EQ(app::g_fileMenu.hoverItem, 4);
  // No rect may start at the sub-list's left edge, so no list frame was drawn.
  for (const std::string& line : renderer.log)
    EXPECT_NE(line.rfind("rect " + N(TitleX(0) + app::g_fileMenu.width) + ",", 0), 0u) << line;
  Click(TitleX(0) + 10, itemY + 10);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(g_openMenu, -1);
}

TEST_F(MenuTest, OpenDropDownDrawsSeparatorsCheckMarksAndTheHoveredItem) {
  OpenMenu(3);
  const int x = TitleX(3), w = app::g_projectMenu.width;
  // Set Emulator's row is at 42 because Build and Run ends in a separator. The separator lines lie
  // at 40, 82 and 124, under items 0, 2 and 4.
  Move(x + 10, 42 + 10);  // Set Emulator
  const auto& log = renderer.log;
  EXPECT_TRUE(Logs(log, "rect " + N(x) + ",42 " + N(w) + "x20"));
  for (int lineY : {40, 82, 124}) EXPECT_TRUE(Logs(log, "line " + N(x) + "," + N(lineY) + " " + N(x + w) + "," + N(lineY)));
  // The only check mark is Cartridge's, since SetUp's target is 0. Its label gains two leading
  // blanks; the unchecked Disk has none.
  EXPECT_TRUE(Logs(log, "image objs.png 8,55 8x8 at " + N(x + 1) + ",89 scale 1.3,1.3"));
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("objs.png") != l.npos; }), 1);
  EXPECT_TRUE(DrawsText(log, u"  Cartridge", x + 4, 84));
  EXPECT_TRUE(DrawsText(log, u"Disk", x + 4, 104));
  EXPECT_TRUE(DrawsText(log, u"Set Emulator", x + 4, 42));
  // The hovered label is white on the black bar.
  auto at = std::find(log.begin(), log.end(), "rect " + N(x) + ",42 " + N(w) + "x20");
  auto white = std::find(at, log.end(), std::string("color 255,255,255"));
  auto black = std::find(at, log.end(), std::string("color 0,0,0"));
  EXPECT_LT(white, black);
}

// The document commands themselves behind the menus, with a file requester
// and message boxes that answer as told.
class RealCommands : public MenuTest {
 protected:
  // Default MenuOperations replace Record's log, so the menus reach the document commands, which
  // open into the fixture's sheet. XDG_CONFIG_HOME points into the temporary folder so the
  // settings written at quit land there.
  void SetUp() override {
    MenuTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("vorlane_menus_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    savedConfig_ = config ? config : "";
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    app::g_menuOperations = app::MenuOperations();
    app::g_fileRequester = &requester;
    editor::g_editorSheets[0] = &sheet;
  }
  void TearDown() override {
    app::g_fileRequester = nullptr;
    setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    std::filesystem::remove_all(dir_);
    MenuTest::TearDown();
  }
  // Writes a one-line BASIC comment holding the file's name and returns the path as a String.
  String File(const std::string& name) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(platform::WriteFileBytes(path, "' " + name + "\r\n"));
    return platform::WidenBytes(path);
  }
  std::vector<String> Paths() const {
    std::vector<String> paths;
    for (const auto& d : sheet.documents) paths.push_back(d->path);
    return paths;
  }

  FakeFileRequester requester;
  std::filesystem::path dir_;
  std::string savedConfig_;
};

TEST_F(RealCommands, OpenRecentAndQuitThroughTheMenus) {
  const String a = File("a.bas"), b = File("b.bas");
  requester.answer = a;
  // Open asks the requester, opens its answer and puts that answer first among the recent files.
  Choose(0, 1);
  EXPECT_EQ(requester.titles, std::vector<String>{u"Open File"});
  EXPECT_EQ(Paths(), std::vector<String>{a});
  EXPECT_EQ(app::g_recentFiles[0], a);

  app::AddRecentFile(b);
  app::AddRecentFile(a);  // the list: a, b
  OpenMenu(0);
  // Row 1 of the sub-list, 20 below Recent Document, holds b; opening it moves b to the front.
  const int left = TitleX(0) + app::g_fileMenu.width, rowY = ItemY(0, 4) + 20;
  Move(left + 5, rowY + 10);
  Click(left + 5, rowY + 10);
  EXPECT_EQ(Paths(), (std::vector<String>{a, b}));
  EXPECT_EQ(app::ListRecentDocuments(), (std::vector<String>{b, a}));

  // Cancel at the save question keeps the program; No lets it end.
  sheet.documents[0]->modified = 1;
  boxes.answer = -1;
  Choose(0, 5);
  EXPECT_FALSE(app::g_quitRequested);
  EXPECT_EQ(boxes.asked, std::vector<String>{u"SAVE PROJECT"});
  // The settings file is written only once the quit goes through.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config" / "vorlane" / "settings.dat"));
  boxes.answer = 0;
  Choose(0, 5);
  EXPECT_TRUE(app::g_quitRequested);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "config" / "vorlane" / "settings.dat"));
}

}  // namespace
}  // namespace menu_test
