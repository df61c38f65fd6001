#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/dialog_controls.h"
#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/ui_state.h"
#include "core/console.h"
#include "core/globals.h"
#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/renumber.h"
#include "editor/sheet.h"
#include "platform/recording_renderer.h"

namespace {

using app::DialogControl;
using editor::g_input;

struct FakeClipboard : editor::Clipboard {
  String text;
  String GetText() override { return text; }
  void SetText(const String& t) override { text = t; }
};

// The dialogs of a fresh start-up in a 1366 x 768 window, driven one update
// at a time as the shell does.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InitUiGlobals();
    app::g_deviceWidth = 1366, app::g_deviceHeight = 768;
    editor::ResetEditorGlobals();
    core::ConsoleClear();
    g_input = editor::InputState();
    core::g_stackAddress = 0xF380;
    core::g_saveAsmOnRun = false;
    core::g_optimizeAsm = true;
    core::g_disassemblerAddress = 0x8000;
    core::g_assemblerAddress = 0x4000;
    editor::g_findText = u"old";
    editor::g_replaceText.clear();
    editor::g_renumStart = 10;
    editor::g_renumStep = 10;
    for (auto* column : app::EmulatorColumns()) column->assign(app::kEmulatorConfigCount, String());
    app::g_emulSelected = 0;
    app::g_emulName[0] = u"openmsx";
    app::g_emulPath[0] = u"/usr/bin/openmsx";
    app::g_emulName[1] = u"other";
    editor::g_clipboard = &clipboard;
    app::g_glyphImage = app::g_iconImage = platform::Image();  // logged as "?"
    app::g_renderer = &renderer;
    app::CreateDialogs();
  }
  void TearDown() override {
    app::ResetDialogs();
    app::g_renderer = nullptr;
    editor::g_clipboard = nullptr;
    editor::g_activeTextBox = nullptr;
    editor::ResetEditorGlobals();
    g_input = editor::InputState();
  }

  // One update of the top dialog; the click goes down at (x, y) when asked.
  bool Update(int x, int y, bool click = false, bool down = false) {
    g_input.mouseX = x, g_input.mouseY = y;
    g_input.mouseClicked = click;
    g_input.mouseDown = click || down;
    const bool ended = app::UpdateTopDialog();
    g_input.EndUpdate();
    g_input.mouseDown = false;
    return ended;
  }
  // A click one pixel inside the control's top-left corner.
  void ClickControl(int slot) {
    const app::c_ObjectBox& box = DialogControl(slot);
    // By id: opening a dialog raises it to the end of the list.
    const auto it = std::find_if(app::g_dialogList.begin(), app::g_dialogList.end(),
                                 [&](const auto& d) { return d->id == box.group; });
    ASSERT_NE(it, app::g_dialogList.end());
    const app::c_InputBox& d = **it;
    Update(d.x + box.x + 1, d.y + box.y + 1, true);
  }
  // One typed character per update, as a control takes them.
  void Type(const String& text) {
    for (char16_t c : text) {
      g_input.typed.push_back(c);
      Update(0, 0);
    }
  }
  void Key(std::initializer_list<int> held, int hit) {
    for (int k : held) g_input.held[k] = true;
    g_input.hits[hit] = 1;
    Update(0, 0);
    g_input.held.fill(false);
  }
  // Replaces an input's text by typing and confirms with Enter.
  void Enter(int slot, const String& text) {
    ClickControl(slot);
    DialogControl(slot).text.clear();
    Type(text + u"\r");
  }

  platform::RecordingRenderer renderer;
  FakeClipboard clipboard;
};

TEST_F(Dialogs, ControlTableHoldsEachDialogsControlsInCreationOrder) {
  // slot, group, type; in creation order.
  const std::vector<std::array<int, 3>> expected = {
      {9, 1, 1},  {10, 1, 2}, {11, 1, 3}, {12, 1, 2}, {13, 1, 3}, {14, 1, 1}, {15, 1, 1},
      {16, 1, 1}, {0, 2, 1},  {1, 2, 2},  {2, 2, 3},  {3, 2, 2},  {4, 2, 4},  {5, 2, 2},
      {6, 2, 4},  {50, 2, 2}, {51, 2, 3}, {52, 2, 2}, {53, 2, 3}, {30, 3, 1}, {31, 3, 1},
      {32, 3, 2}, {33, 3, 3}, {34, 3, 2}, {35, 3, 3}, {20, 4, 1}, {23, 4, 2}, {21, 4, 1},
      {22, 4, 3}, {24, 4, 5}, {25, 4, 1}, {26, 4, 2}, {27, 4, 3}, {28, 4, 1}, {29, 4, 3},
      {40, 4, 2}, {41, 4, 3}, {42, 4, 2}, {43, 4, 3}, {44, 4, 2}, {45, 4, 3}, {46, 4, 2},
      {47, 4, 3}, {48, 4, 1}};
  ASSERT_EQ(app::g_controlList.size(), expected.size());
  int filled = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto [slot, group, type] = expected[i];
    SCOPED_TRACE(slot);
    ASSERT_EQ(app::g_dialogControls[slot], app::g_controlList[i].get());
    EXPECT_EQ(app::g_controlList[i]->id, static_cast<int>(i));
    EXPECT_EQ(app::g_controlList[i]->group, group);
    EXPECT_EQ(app::g_controlList[i]->type, type);
  }
  for (auto* c : app::g_dialogControls) filled += c != nullptr;
  EXPECT_EQ(filled, static_cast<int>(expected.size()));  // slots 7, 8, 17-19, 36-39, 49 stay empty

  // Texts taken from the settings at creation.
  EXPECT_EQ(DialogControl(2).text, u"$F380");
  EXPECT_EQ(DialogControl(4).text, u"NO");
  EXPECT_EQ(DialogControl(6).text, u"YES");
  EXPECT_EQ(DialogControl(51).text, u"$8000");
  EXPECT_EQ(DialogControl(53).text, u"$4000");
  EXPECT_EQ(DialogControl(11).text, u"old");
  EXPECT_EQ(DialogControl(33).text, u"10");
  EXPECT_EQ(DialogControl(22).text, u"/usr/bin/openmsx");
  EXPECT_FALSE(DialogControl(26).visible);
  EXPECT_FALSE(DialogControl(27).visible);

  // Titles, sizes and places: the find dialog by the sheet (none here: the
  // window), the others centred.
  const std::vector<std::tuple<app::c_InputBox*, String, int, int, int, int>> dialogs = {
      {app::g_findDialog, u"FIND & REPLACE", 986, 30, 350, 140},
      {app::g_settingsDialog, u"SETTINGS", 433, 234, 500, 300},
      {app::g_renumDialog, u"RENUM LINES", 483, 284, 400, 200},
      {app::g_emulatorDialog, u"EMULATOR SETTINGS", 313, 174, 740, 420}};
  for (const auto& [d, title, x, y, w, h] : dialogs) {
    EXPECT_EQ(d->title, title);
    EXPECT_EQ(d->Rect(), (std::array<int, 4>{x, y, x + w, y + h}));
    EXPECT_FALSE(d->open);
  }
}

TEST_F(Dialogs, InputsCommitOnEnterIntoTheirSetting) {
  struct Case {
    int slot;
    String typed;
    std::function<long long()> value;
    long long expected;
    String shown;  // text afterwards
  };
  auto emul = [](std::vector<String>& column) {
    return [&column] { return static_cast<long long>(column[0] == u"typed"); };
  };
  const std::vector<Case> cases = {
      {2, u"$D000", [] { return core::g_stackAddress; }, 0xD000, u"$D000"},
      // What is no address is refused: the address and its text stay.
      {2, u"D000", [] { return core::g_stackAddress; }, 0xD000, u"$D000"},
      {2, u"  -12x", [] { return core::g_stackAddress; }, 0xD000, u"$D000"},
      {2, u"55296", [] { return core::g_stackAddress; }, 0xD800, u"55296"},  // decimal
      {51, u"$9000", [] { return core::g_disassemblerAddress; }, 0x9000, u"$9000"},
      {53, u"49152", [] { return core::g_assemblerAddress; }, 49152, u"49152"},
      {33, u"20000", [] { return editor::g_renumStart; }, 10000, u"10000"},
      {33, u"-5", [] { return editor::g_renumStart; }, 0, u"0"},
      {33, u"abc", [] { return editor::g_renumStart; }, 0, u"abc"},
      {33, u"100", [] { return editor::g_renumStart; }, 100, u"100"},
      {35, u"0", [] { return editor::g_renumStep; }, 1, u"1"},
      {35, u"250", [] { return editor::g_renumStep; }, 100, u"100"},
      {35, u"5", [] { return editor::g_renumStep; }, 5, u"5"},
      {11, u"typed", [] { return static_cast<long long>(editor::g_findText == u"typed"); }, 1, u"typed"},
      {13, u"typed", [] { return static_cast<long long>(editor::g_replaceText == u"typed"); }, 1, u"typed"},
      {22, u"typed", emul(app::g_emulPath), 1, u"typed"},
      {29, u"typed", emul(app::g_emulAddPath), 1, u"typed"},
      {41, u"typed", emul(app::g_emulRomOptions1), 1, u"typed"},
      {43, u"typed", emul(app::g_emulRomOptions2), 1, u"typed"},
      {45, u"typed", emul(app::g_emulDiskOptions1), 1, u"typed"},
      {47, u"typed", emul(app::g_emulDiskOptions2), 1, u"typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    SCOPED_TRACE(platform::NarrowToBytes(c.typed));
    app::g_dialogList[DialogControl(c.slot).group - 1]->open = true;
    Enter(c.slot, c.typed);
    EXPECT_EQ(c.value(), c.expected);
    EXPECT_EQ(DialogControl(c.slot).text, c.shown);
    EXPECT_FALSE(DialogControl(c.slot).editing);
    app::g_dialogList[DialogControl(c.slot).group - 1]->open = false;
  }
  app::g_emulPathChecked = true;
  app::g_emulatorDialog->open = true;
  Enter(22, u"/x");
  EXPECT_FALSE(app::g_emulPathChecked);  // the existence test runs again
}

TEST_F(Dialogs, TypingRulesOfAnInput) {
  app::g_findDialog->open = true;
  app::c_ObjectBox& find = DialogControl(11);
  find.text.clear();
  ClickControl(11);
  ASSERT_TRUE(find.editing);
  // Above 255 and Tab are ignored; Backspace removes one; what the field
  // shows is the search text at once.
  Type(u"a\u263a\tbc\b");
  EXPECT_EQ(find.text, u"ab");
  EXPECT_EQ(editor::g_findText, u"ab");
  // Ctrl+V and Shift+Insert append the whole clipboard.
  clipboard.text = u"x\r\ny";
  Key({editor::kKeyCtrl}, editor::kKeyV);
  Key({editor::kKeyShift}, editor::kKeyInsert);
  EXPECT_EQ(find.text, u"abx\r\nyx\r\ny");
  // Esc ends editing with the text it had when the editing began.
  Type(u"\x1b");
  EXPECT_FALSE(find.editing);
  EXPECT_EQ(find.text, u"");
  EXPECT_EQ(editor::g_findText, u"");
  Type(u"z");
  EXPECT_EQ(find.text, u"");
  // A burst typed within one update is taken whole, up to Enter; the rest stays queued.
  ClickControl(11);
  find.text.clear();
  g_input.typed = {u'a', 8, u'b', u'c', 13, u'd'};
  g_input.mouseX = g_input.mouseY = 0;
  app::UpdateTopDialog();
  EXPECT_EQ(editor::g_findText, u"bc");
  EXPECT_EQ(g_input.typed, std::deque<int>{u'd'});
  g_input.EndUpdate();
}

TEST_F(Dialogs, OnlyOneInputEditsAtATime) {
  app::g_findDialog->open = true;
  ClickControl(11);
  ClickControl(13);
  EXPECT_FALSE(DialogControl(11).editing);
  EXPECT_TRUE(DialogControl(13).editing);
  EXPECT_TRUE(app::TopDialogInputEditing());
  // A click elsewhere ends editing; the text stays in effect.
  Type(u"r");
  Update(app::g_findDialog->x + 200, app::g_findDialog->y + 100, true);
  EXPECT_FALSE(DialogControl(13).editing);
  EXPECT_EQ(editor::g_replaceText, u"r");
  // Ctrl+F without a selection edits the find input, and only it.
  app::OpenFindDialog(u"");
  EXPECT_TRUE(DialogControl(11).editing);
  EXPECT_FALSE(DialogControl(13).editing);
  // With a selection it becomes the search text at once.
  app::OpenFindDialog(u"sel");
  EXPECT_EQ(DialogControl(11).text, u"sel");
  EXPECT_EQ(editor::g_findText, u"sel");
}

TEST_F(Dialogs, HitTestsAreStrictAndTogglesHaveAWiderArea) {
  app::c_InputBox& s = *app::g_settingsDialog;
  s.open = true;
  const int ox = s.x, oy = s.y;
  // OK button (400, 250, 90 x 40): the edges do not count.
  struct Case {
    int x, y;
    bool open;
  };
  for (const Case& c : {Case{400, 260, true}, Case{401, 260, false}, Case{489, 289, false},
                        Case{490, 260, true}}) {
    s.open = true;
    Update(ox + c.x, oy + c.y, true);
    EXPECT_EQ(s.open, c.open) << c.x << "," << c.y;
  }
  // Toggle 4 at (350, 90, 72 x 18): x - 4 < mouse x < x + w + 8.
  for (const auto& [x, flips] : std::vector<std::pair<int, bool>>{{346, false}, {347, true},
                                                                   {429, true}, {430, false}}) {
    const bool before = core::g_saveAsmOnRun;
    Update(ox + x, oy + 95, true);
    EXPECT_EQ(core::g_saveAsmOnRun != before, flips) << x;
    EXPECT_EQ(DialogControl(4).text, core::g_saveAsmOnRun ? u"YES" : u"NO");
  }
  // No click, no action, though the mouse is over the button.
  Update(ox + 420, oy + 260, false, true);
  EXPECT_TRUE(s.open);
}

TEST_F(Dialogs, ButtonsCallTheirOperations) {
  editor::c_Sheet& sheet = editor::c_Sheet().Init();
  (void)sheet;
  editor::c_Mytextbox doc;
  doc.SetText(u"1 GOTO 2\r\n2 PRINT \"ab\"\r\n");
  editor::g_activeTextBox = &doc;

  app::g_findDialog->open = true;
  Enter(11, u"print");
  ClickControl(14);  // Find
  EXPECT_EQ(doc.anchor, 12);
  EXPECT_EQ(doc.selectionEnd, 17);
  Enter(13, u"?");
  ClickControl(15);  // Replace
  EXPECT_EQ(doc.GetText().substr(0, 16), u"1 GOTO 2\r\n2 ? \"a");
  ClickControl(9);  // X
  EXPECT_FALSE(app::g_findDialog->open);

  // RENUM uses the committed values only, then closes.
  app::g_renumDialog->open = true;
  Enter(33, u"100");
  Enter(35, u"5");
  DialogControl(35).text = u"7";  // typed, never confirmed
  ClickControl(30);
  EXPECT_FALSE(app::g_renumDialog->open);
  EXPECT_EQ(doc.GetText().substr(0, 20), u"100 GOTO 105\r\n105 ? ");
  app::g_renumDialog->open = true;
  ClickControl(31);  // CANCEL only closes
  EXPECT_FALSE(app::g_renumDialog->open);
  EXPECT_EQ(editor::g_renumStep, 5);

  // SETTINGS: the toggles act at once, OK only closes.
  app::g_settingsDialog->open = true;
  ClickControl(6);
  EXPECT_FALSE(core::g_optimizeAsm);
  EXPECT_EQ(DialogControl(6).text, u"NO");
  ClickControl(0);
  EXPECT_FALSE(app::g_settingsDialog->open);
  EXPECT_FALSE(core::g_optimizeAsm);
  editor::g_activeTextBox = nullptr;
}

TEST_F(Dialogs, EmulatorDialogNameInputAndPathRequester) {
  app::OpenEmulatorDialog();
  ASSERT_TRUE(app::g_emulatorDialog->open);
  ClickControl(41);
  ClickControl(25);  // NEW
  EXPECT_TRUE(DialogControl(26).visible);
  EXPECT_TRUE(DialogControl(27).visible);
  EXPECT_TRUE(DialogControl(27).editing);
  EXPECT_FALSE(DialogControl(41).editing);  // typing goes to the name only
  Type(u"ab\x1b");  // Esc: emptied and hidden again
  EXPECT_FALSE(app::TopDialogInputEditing());
  EXPECT_FALSE(DialogControl(27).visible);
  EXPECT_FALSE(DialogControl(26).visible);
  EXPECT_TRUE(DialogControl(27).text.empty());

  ClickControl(25);
  Type(u"cd");
  ClickControl(20);  // OK adds the name shown, closes and hides the name input
  EXPECT_FALSE(app::g_emulatorDialog->open);
  EXPECT_FALSE(DialogControl(27).visible);
  EXPECT_FALSE(DialogControl(27).editing);
  EXPECT_EQ(app::g_emulName[2], u"cd");

  app::OpenEmulatorDialog();
  ClickControl(25);
  Type(u"new\r");
  EXPECT_EQ(app::g_emulName[3], u"new");
  EXPECT_FALSE(DialogControl(27).visible);
  EXPECT_TRUE(DialogControl(27).text.empty());

  // A click into the empty path input asks for the path and stops editing.
  DialogControl(22).text.clear();
  ClickControl(22);
  EXPECT_FALSE(DialogControl(22).editing);
  DialogControl(22).text = u"x";
  ClickControl(22);
  EXPECT_TRUE(DialogControl(22).editing);
}

TEST_F(Dialogs, EmulatorInputsFollowTheTable) {
  app::g_emulRomOptions1[1] = u"-cart";
  app::SelectEmulatorConfig(1);
  EXPECT_EQ(DialogControl(22).text, u"");
  EXPECT_EQ(DialogControl(41).text, u"-cart");
  EXPECT_EQ(DialogControl(24).selected, 1);
  // NEW, a name and Enter: added, selected and shown.
  app::OpenEmulatorDialog();
  DialogControl(41).text = u"typed";
  ClickControl(25);
  Type(u"third\r");
  EXPECT_EQ(app::g_emulName[2], u"third");
  EXPECT_EQ(app::g_emulSelected, 2);
  EXPECT_EQ(DialogControl(24).selected, 2);
  EXPECT_EQ(DialogControl(41).text, u"");
  EXPECT_FALSE(DialogControl(27).visible);
  EXPECT_TRUE(DialogControl(27).text.empty());
}

TEST_F(Dialogs, OpenListTakesTheMouseAndTheKeyboard) {
  app::OpenEmulatorDialog();
  app::c_InputBox& d = *app::g_emulatorDialog;
  app::c_ObjectBox& list = DialogControl(24);
  ClickControl(41);
  const String before = DialogControl(41).text;
  // The arrow box (x + w - 18, y)-(x + w, y + 18) opens the list.
  Update(d.x + 500 + 214 - 17, d.y + 41, true);
  ASSERT_TRUE(list.editing);
  Type(u"q");
  EXPECT_EQ(DialogControl(41).text, before);
  ClickControl(20);  // OK is beneath nothing, but the open list ignores it
  EXPECT_TRUE(d.open);
  Update(d.x + 500 + 214 - 17, d.y + 41, true);  // the arrow closes it again
  EXPECT_FALSE(list.editing);
  Update(d.x + 500 + 214 - 17, d.y + 41, true);
  ASSERT_TRUE(list.editing);
  EXPECT_EQ(list.hover, 0);
  // Row 1 at (x, y + 36)-(x + w, y + 54): hover, then a click selects and shows it.
  app::g_emulRomOptions1[1] = u"-cart ";
  Update(d.x + 510, d.y + 40 + 37, false);
  EXPECT_EQ(list.hover, 1);
  EXPECT_TRUE(list.editing);
  Update(d.x + 510, d.y + 40 + 37, true);
  EXPECT_FALSE(list.editing);
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(app::g_emulSelected, 1);
  EXPECT_EQ(DialogControl(41).text, u"-cart ");
  // The click on the list ended the input's editing, its text kept in effect first.
  EXPECT_FALSE(DialogControl(41).editing);
  EXPECT_EQ(app::g_emulRomOptions1[0], before);
  Type(u"q");
  EXPECT_EQ(DialogControl(41).text, u"-cart ");
}

// A drag stops where the title bar would leave the window (1366 x 768
// here): a title bar out of the window could not be grabbed again.
TEST_F(Dialogs, DraggingByTheTitleBar) {
  app::c_InputBox& d = *app::g_renumDialog;
  app::OpenRenumDialog();
  const int x0 = d.x, y0 = d.y;
  EXPECT_TRUE(Update(x0 + 10, y0 + 10, true));
  EXPECT_TRUE(d.dragging);
  Update(x0 - 590, y0 + 40, false, true);  // past the window's left edge
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, y0 + 30);
  Update(x0 - 80, y0 + 40);  // released: one last follow, then the drag ends
  EXPECT_FALSE(d.dragging);
  EXPECT_EQ(d.x, x0 - 90);
  Update(x0 - 500, y0 + 40);
  EXPECT_EQ(d.x, x0 - 90);
  d.open = false;
  app::OpenRenumDialog();
  EXPECT_EQ(d.x, x0 - 90);
  // A click in the body does not drag.
  Update(d.x + 10, d.y + 40, true);
  EXPECT_FALSE(d.dragging);
  // Past the bottom-right corner, and the sliver left beyond it: the whole
  // title bar stays inside.
  Update(d.x + 10, d.y + 10, true);
  Update(1366 + 300, 768 + 300, false, true);
  Update(1366 + 900, 768 + 900, false, true);
  EXPECT_EQ(d.x, 1366 - 400);
  EXPECT_EQ(d.y, 768 - 25);
  Update(1366 + 900, 768 + 900);
  // Opened again in a window that shrank meanwhile: moved inside.
  d.open = false;
  app::g_deviceWidth = 800, app::g_deviceHeight = 600;
  app::OpenRenumDialog();
  EXPECT_EQ(d.x, 800 - 400);
  EXPECT_EQ(d.y, 600 - 25);
}

TEST_F(Dialogs, TopDialogReactsAndTakesTheFocus) {
  app::OpenSettingsDialog();
  app::OpenEmulatorDialog();  // opened later: on top, its first input editing
  app::c_InputBox& s = *app::g_settingsDialog;
  EXPECT_TRUE(DialogControl(22).editing);
  EXPECT_FALSE(DialogControl(2).editing);
  EXPECT_TRUE(app::TopDialogInputEditing());
  renderer.log.clear();
  app::DrawOpenDialogs();
  EXPECT_EQ(app::g_focusDialogId, 4);
  renderer.log.clear();
  app::DrawOpenDialogs();
  const auto& log = renderer.log;
  // SETTINGS draws first with the grey title bar, EMULATOR SETTINGS on top in blue.
  const auto first = std::find(log.begin(), log.end(), "rect 433,234 500x25");
  const auto second = std::find(log.begin(), log.end(), "rect 313,174 740x25");
  ASSERT_NE(first, log.end());
  ASSERT_NE(second, log.end());
  EXPECT_LT(first, second);
  EXPECT_EQ(*(first - 1), "color 222,222,222");
  EXPECT_EQ(*(second - 1), "color 94,180,230");

  // The mouse over any open dialog ends the update; elsewhere it goes on.
  EXPECT_TRUE(Update(s.x + 5, s.y + 290));
  EXPECT_FALSE(Update(5, 5));
  // A click on the one beneath, where the other leaves it bare, brings it
  // up; SETTINGS' "OK" then closes it, and the click goes no further.
  s.x = 0, s.y = 0;
  EXPECT_TRUE(Update(10, 100, true));
  EXPECT_TRUE(s.open);
  app::DrawOpenDialogs();
  EXPECT_EQ(app::g_focusDialogId, 2);
  EXPECT_TRUE(Update(420, 260, true));
  EXPECT_FALSE(s.open);
}

TEST_F(Dialogs, DrawLogOfControls) {
  app::c_InputBox& s = *app::g_settingsDialog;
  s.x = 100, s.y = 50;
  renderer.log.clear();
  s.Draw();
  const std::vector<std::string> head = {
      "alpha 1", "color 0,0,0", "rect 98,48 504x304", "color 128,128,128", "rect 100,50 500x300",
      "color 222,222,222", "rect 100,50 500x25", "color 25,25,25"};
  ASSERT_GE(renderer.log.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(renderer.log.begin(), renderer.log.begin() + head.size()), head);
  auto has = [&](const std::string& line) {
    return std::find(renderer.log.begin(), renderer.log.end(), line) != renderer.log.end();
  };
  EXPECT_TRUE(has("rect 500,300 90x40"));  // OK button
  EXPECT_TRUE(has("rect 446,96 128x26"));  // stack input frame
  EXPECT_TRUE(has("rect 446,136 80x26"));   // toggle 4 body, NO knob on the right
  EXPECT_TRUE(has("rect 486,136 40x26"));
  EXPECT_TRUE(has("rect 446,176 40x26"));   // toggle 6, YES knob on the left

  // The executable-path mark and the list's arrow.
  app::c_InputBox& e = *app::g_emulatorDialog;
  e.x = 0, e.y = 0;
  renderer.log.clear();
  e.Draw();
  EXPECT_TRUE(has("image ? 100,0 18x18 at 696,40 scale 1,1"));
  EXPECT_TRUE(has("color 255,0,0") || has("color 0,255,0"));
  // An open list's panel (two names) lies over the inputs created after it.
  DialogControl(24).editing = true;
  renderer.log.clear();
  e.Draw();
  const auto panel = std::find(renderer.log.begin(), renderer.log.end(), "rect 500,58 214x36");
  const auto addPath = std::find(renderer.log.begin(), renderer.log.end(), "rect 106,165 608x26");
  ASSERT_NE(panel, renderer.log.end());
  ASSERT_NE(addPath, renderer.log.end());
  EXPECT_LT(addPath, panel);

  // An editing input wraps its text and ends with "_".
  app::c_ObjectBox& in = DialogControl(33);
  in.text = String(20, u'1');
  in.editing = true;
  renderer.log.clear();
  in.Draw(0, 0);
  // Input at (240, 50), 120 wide: glyphs at 240, 248, ... up to 344, then back to 240.
  EXPECT_TRUE(has("image ? 476,46 28x40 at 344,50 scale 0.5,0.5"));
  EXPECT_TRUE(has("image ? 476,46 28x40 at 240,66 scale 0.5,0.5"));
  EXPECT_EQ(renderer.log.back(), "image ? 868,92 28x40 at 288,66 scale 0.5,0.5");  // "_"
}

TEST_F(Dialogs, NothingBreaksWithoutRendererOrDialogs) {
  app::g_renderer = nullptr;
  app::OpenSettingsDialog();
  app::DrawOpenDialogs();
  EXPECT_EQ(app::g_focusDialogId, 2);
  app::ResetDialogs();
  app::OpenFindDialog(u"");
  app::OpenFindDialog(u"x");
  EXPECT_EQ(editor::g_findText, u"x");
  app::OpenEmulatorDialog();
  app::CloseFindDialog();
  EXPECT_FALSE(app::FindDialogOpen());
  app::DrawOpenDialogs();
  EXPECT_FALSE(Update(10, 10, true));
  app::ShowEmulatorConfig(0);
  app::HideNewConfigName();
  DialogControl(27).text = u"ignored";
  EXPECT_TRUE(DialogControl(27).text.empty() || !DialogControl(27).visible);
}

struct RecordingMessages : editor::MessageBoxes {
  std::vector<String> notes;  // title, then text
  int ReqConfirm(const String&, const String&, bool) override { return -1; }
  void ReqNotify(const String& title, const String& text, bool) override {
    notes.push_back(title);
    notes.push_back(text);
  }
};

// No control character reaches a field, whichever way it comes: typed
// (Delete is 127), pasted, or from a selection taken by Ctrl+F. Only the
// search text keeps line breaks, each as CR LF.
TEST_F(Dialogs, FieldsTakeNoControlCharacters) {
  struct Case {
    int slot;
    String typed;      // before the paste
    String clipboard;  // pasted with Ctrl+V when not empty
    String shown;
  };
  const std::vector<Case> cases = {
      {2, u"$D800\x7f", u"", u"$D800"},
      {2, u"\x7f\x7f$D\x7f" u"800", u"", u"$D800"},
      {11, u"name\x7f", u"", u"name"},
      {11, u"", u"name\nPrint", u"name\r\nPrint"},
      {11, u"", u"a\r\nb\rc\n", u"a\r\nb\r\nc\r\n"},
      {11, u"", u"x\ty\x01z\x7f", u"x yz"},
      {13, u"", u"one\r\ntwo", u"one"},
      {22, u"", u"/usr/bin/openmsx\n", u"/usr/bin/openmsx"},
      {41, u"-cart\x1f", u"\t-machine\x7f C-BIOS", u"-cart -machine C-BIOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    SCOPED_TRACE(platform::NarrowToBytes(c.typed + u"|" + c.clipboard));
    app::c_InputBox& dialog = *app::g_dialogList[DialogControl(c.slot).group - 1];
    dialog.open = true;
    ClickControl(c.slot);
    app::c_ObjectBox& field = DialogControl(c.slot);
    ASSERT_TRUE(field.editing);
    field.text.clear();
    Type(c.typed);
    if (!c.clipboard.empty()) {
      clipboard.text = c.clipboard;
      Key({editor::kKeyCtrl}, editor::kKeyV);
    }
    EXPECT_EQ(field.text, c.shown);
    Type(u"\r");
    EXPECT_EQ(field.text, c.shown);
    dialog.open = false;
  }
  EXPECT_EQ(core::g_stackAddress, 0xD800);
  EXPECT_EQ(editor::g_findText, u"x yz");

  // Esc brings back the text the editing began with, which holds none either.
  app::g_settingsDialog->open = true;
  ClickControl(2);
  Type(u"\x7f\x1b");
  EXPECT_EQ(DialogControl(2).text, u"$D800");
  app::g_settingsDialog->open = false;

  // A selection across lines becomes the search text as it is; a tab in it a blank.
  app::OpenFindDialog(u"Print 1\r\nPrint\t2");
  EXPECT_EQ(DialogControl(11).text, u"Print 1\r\nPrint 2");
  EXPECT_EQ(editor::g_findText, u"Print 1\r\nPrint 2");
}

// An address input whose text is no address: OK names it in a message and
// leaves the dialog open, the setting keeps the value the editing began
// with, and the input shows that value again.
TEST_F(Dialogs, AddressInputsRefuseWhatIsNoAddress) {
  RecordingMessages messages;
  editor::g_messageBoxes = &messages;
  struct Case {
    int slot;
    String typed;
    int* setting;
    const char16_t* named;
  };
  const std::vector<Case> cases = {
      {2, u"$D8G0", &core::g_stackAddress, u"Stack Pointer ADDRESS: $D8G0"},
      {2, u"$10000", &core::g_stackAddress, u"Stack Pointer ADDRESS: $10000"},
      {2, u"", &core::g_stackAddress, u"Stack Pointer ADDRESS: "},
      {2, u"$", &core::g_stackAddress, u"Stack Pointer ADDRESS: $"},
      {2, u"65536", &core::g_stackAddress, u"Stack Pointer ADDRESS: 65536"},
      {51, u"-1", &core::g_disassemblerAddress, u"Disassembler ADDRESS (*.BIN/*.ROM): -1"},
      {53, u"0x4000", &core::g_assemblerAddress, u"Assembler ADDRESS (*.ASM): 0x4000"},
  };
  app::c_InputBox& settings = *app::g_settingsDialog;
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.typed));
    messages.notes.clear();
    app::OpenSettingsDialog();
    ClickControl(c.slot);
    app::c_ObjectBox& field = DialogControl(c.slot);
    const String before = field.text;
    const int value = *c.setting;
    field.text.clear();
    Type(c.typed);
    EXPECT_EQ(*c.setting, value) << "a text that is no address is not in effect while typed";
    ClickControl(app::kSlotSettingsOk);
    ASSERT_EQ(messages.notes.size(), 2u);
    EXPECT_EQ(messages.notes[0], u"SETTINGS");
    EXPECT_EQ(messages.notes[1].rfind(c.named, 0), 0u) << platform::NarrowToBytes(messages.notes[1]);
    EXPECT_NE(messages.notes[1].find(u"It stays " + before), String::npos);
    EXPECT_TRUE(settings.open);
    EXPECT_EQ(*c.setting, value);
    EXPECT_EQ(field.text, before);
    EXPECT_FALSE(field.editing);
    // The next OK closes, with nothing more to say.
    ClickControl(app::kSlotSettingsOk);
    EXPECT_FALSE(settings.open);
    EXPECT_EQ(messages.notes.size(), 2u);
  }
  // Enter refuses the same way; an address with blanks around it is taken.
  messages.notes.clear();
  app::OpenSettingsDialog();
  Enter(2, u"$C00Z");
  EXPECT_EQ(messages.notes.size(), 2u);
  EXPECT_EQ(core::g_stackAddress, 0xF380);
  Enter(2, u" $C000 ");
  EXPECT_EQ(core::g_stackAddress, 0xC000);
  EXPECT_EQ(messages.notes.size(), 2u);
  editor::g_messageBoxes = nullptr;
}

TEST_F(Dialogs, LineBreaksOfTheSearchTextShowAsAMark) {
  app::c_ObjectBox& find = DialogControl(11);
  find.text = u"a\r\nb";
  renderer.log.clear();
  find.Draw(0, 0);
  // Input at (100, 40): "a", the mark (glyph 182, in orange), "b".
  const std::vector<std::string> glyphs = {"image ? 28,138 28x40 at 100,40 scale 0.5,0.5", "color 255,153,0",
                                           "image ? 616,230 28x40 at 108,40 scale 0.5,0.5", "color 255,255,255",
                                           "image ? 56,138 28x40 at 116,40 scale 0.5,0.5"};
  ASSERT_GE(renderer.log.size(), glyphs.size());
  EXPECT_EQ(std::vector<std::string>(renderer.log.end() - glyphs.size(), renderer.log.end()), glyphs);
}

}  // namespace
