#pragma once
// Menus and toolbar over the shipped fonts, with the shell operations they
// start replaced by a log, a fake clipboard and message boxes, one editor
// sheet, and updates run in the frame's order: dispatch, toolbar, menu bar,
// latch, then (unless the update ended) the sheet, then the menu bar drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/menus.h"
#include "app/requesters.h"
#include "app/ui_state.h"
#include "core/globals.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "platform/recording_renderer.h"
#include "platform/text.h"

namespace menu_test {

using Calls = std::vector<std::string>;

struct FakeClipboard : editor::Clipboard {
  String text;
  String GetText() override { return text; }
  void SetText(const String& t) override { text = t; }
};

struct FakeMessageBoxes : editor::MessageBoxes {
  int answer = -1;
  std::vector<String> asked;
  int ReqConfirm(const String& title, const String&, bool) override {
    asked.push_back(title);
    return answer;
  }
  void ReqNotify(const String& title, const String&, bool) override { asked.push_back(title); }
};

struct FakeFileRequester : app::FileRequester {
  String answer;
  std::vector<String> titles;
  String ReqFile(const String& title, const String&, bool, const String&) override {
    titles.push_back(title);
    return answer;
  }
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("VORLANE_DATA");
    savedData_ = data ? data : "";
    setenv("VORLANE_DATA", VORLANE_TESTS_DIR "/../data", 1);
    app::g_renderer = &renderer;
    std::string error;
    ASSERT_TRUE(app::LoadInterfaceData(error)) << error;
    renderer.log.clear();

    app::InitUiGlobals();
    editor::ResetEditorGlobals();
    editor::g_clipboard = &clipboard;
    editor::g_messageBoxes = &boxes;
    editor::g_shellHooks = editor::ShellHooks();
    app::InstallMenuHooks();
    core::g_target = 0;
    app::g_quitRequested = false;
    app::g_menuClickLatch = 0;
    app::g_toolbarCommand = 0;
    app::g_emulPathChecked = true;
    Record();
    app::CreateMenus();

    sheet.Init();
    sheet.x = 0, sheet.y = 50, sheet.width = 800, sheet.height = 500;
  }
  void TearDown() override {
    sheet.documents.clear();
    app::g_menuOperations = app::MenuOperations();
    editor::g_clipboard = nullptr;
    editor::g_messageBoxes = nullptr;
    editor::g_shellHooks = editor::ShellHooks();
    editor::ResetEditorGlobals();
    app::g_menuList.clear();
    app::g_renderer = nullptr;
    setenv("VORLANE_DATA", savedData_.c_str(), 1);
  }

  // Every operation of another part of the shell only writes its name.
  void Record() {
    app::MenuOperations& ops = app::g_menuOperations;
    auto log = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    ops.newFile = log("new");
    ops.openFile = log("open");
    ops.closeDocument = log("close");
    ops.saveDocument = log("save");
    ops.confirmQuit = [this] {
      calls.push_back("quit?");
      return quitAnswer;
    };
    ops.openDocument = [this](const String& p) { calls.push_back("open " + platform::NarrowToBytes(p)); };
    ops.addRecentFile = [this](const String& p) { calls.push_back("recent " + platform::NarrowToBytes(p)); };
    ops.openFindDialog = [this](const String& s) { calls.push_back("find '" + platform::NarrowToBytes(s) + "'"); };
    ops.openSettingsDialog = log("settings");
    ops.openRenumDialog = log("renum");
    ops.openEmulatorDialog = log("emulators");
    ops.relayout = log("relayout");
    ops.buildAndRun = log("build");
  }

  // One update at (x, y) and the frame drawn after it; true when the update
  // ended before the panes.
  bool Frame(int x, int y, bool down, bool esc = false) {
    editor::InputState& in = editor::g_input;
    in.mouseClicked = down && !in.mouseDown;
    in.mouseDown = down;
    in.mouseX = x, in.mouseY = y;
    if (esc) in.hits[27] = 1;
    app::DispatchMenuCommands();
    app::DispatchEditMenuToPane();
    app::DispatchToolbarCommand();
    app::UpdateMenuBar();
    bool ended = app::UpdateMenuClickLatch() || app::MenuOpenOrHovered();
    if (!ended) editor::UpdateAllSheets();
    renderer.log.clear();
    app::DrawMenuBar();
    in.EndUpdate();
    return ended;
  }
  void Move(int x, int y) { Frame(x, y, false); }
  // Press and release.
  void Click(int x, int y) {
    Frame(x, y, true);
    Frame(x, y, false);
  }

  // Bar geometry from the menu font.
  static int TitleWidth(int menu) { return app::g_menuFont.TextWidth(app::g_menuList[menu]->title, 128); }
  static int TitleX(int menu) {
    int x = 0;
    for (int i = 0; i < menu; ++i) x += TitleWidth(i) + 20;
    return x;
  }
  static int ItemY(int menu, int item) {
    const app::c_Menudoc& m = *app::g_menuList[menu];
    int y = 20;
    for (int j = 0; j < item; ++j) y += (m.itemFlags[j] & app::kMenuSeparatorAfter) ? 22 : 20;
    return y;
  }
  void OpenMenu(int menu) {
    Click(TitleX(menu) + 4, 10);
    ASSERT_EQ(app::g_openMenu, menu);
  }
  // Open the menu, move onto the item, click it; the release runs the dispatch.
  void Choose(int menu, int item) {
    OpenMenu(menu);
    Move(TitleX(menu) + 10, ItemY(menu, item) + 10);
    Click(TitleX(menu) + 10, ItemY(menu, item) + 10);
  }

  editor::c_Mytextbox& OpenDocument(const String& text) {
    editor::c_Mytextbox& box = sheet.OpenDocument(u"/nonexistent/menu_test.bas");
    box.SetText(text);
    box.cursor = box.anchor = box.selectionEnd = 0;
    box.LayoutFrame(sheet.x, sheet.y, sheet.width, sheet.height);
    editor::g_focusSheetId = sheet.id;
    return box;
  }

  platform::RecordingRenderer renderer;
  FakeClipboard clipboard;
  FakeMessageBoxes boxes;
  editor::c_Sheet sheet;
  Calls calls;
  bool quitAnswer = true;
  std::string savedData_;
};

}  // namespace menu_test
