#include "app/shell.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <tuple>

#include "app/build_run.h"
#include "app/console_window.h"
#include "app/dialogs.h"
#include "app/document_commands.h"
#include "app/emulator_configs.h"
#include "app/file_requester_window.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/menus.h"
#include "app/message_box_window.h"
#include "app/modal.h"
#include "app/sheet_draw.h"
#include "app/side_panel.h"
#include "app/toolbar.h"
#include "app/ui_state.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/project_paths.h"
#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/sheet.h"

namespace app {

ProgramWindow* g_programWindow = nullptr;
int g_desktopWidth = 0, g_desktopHeight = 0;
int g_findRepeat = 0;
c_Process g_processObject;
std::string g_processBuffer;

namespace {

constexpr int kKeyEsc = 27, kKeyF1 = 112, kKeyF2 = 113, kKeyF3 = 114, kKeyF4 = 115;
constexpr int kKeyLeftButton = 1;

// The pointer as the window reported it for this update; OnUpdate takes it
// over after the function keys, as the routing order asks.
double g_pointerX = 0, g_pointerY = 0, g_pointerWheel = 0;

// The message may name a path of the data folder.
void PrintError(const std::string& message) { std::cout << "ERROR: " << core::OneLineBytes(message) << std::endl; }

void UpdateMouse() {
  editor::InputState& in = editor::g_input;
  if (in.doubleClickTimer > 0) --in.doubleClickTimer;
  if (!in.mouseDown && in.clickSuppress > 0) --in.clickSuppress;
  const bool held = in.Held(kKeyLeftButton);
  // A click may begin and end between two updates, even twice.
  in.mouseClicks = std::max(in.Hits(kKeyLeftButton), held && !in.mouseDown ? 1 : 0);
  in.mouseClicked = in.mouseClicks > 0;
  if (in.mouseClicked || !held) in.pressTaken = false;  // a new press is nobody's yet
  in.mouseDown = held;
  in.mouseHeldFrames = held ? in.mouseHeldFrames + 1 : 0;
  in.prevMouseX = in.mouseX;
  in.prevMouseY = in.mouseY;
  in.mouseX = static_cast<int>(g_pointerX);
  in.mouseY = static_cast<int>(g_pointerY);
  in.mouseWheel = static_cast<int>(g_pointerWheel);
  g_pointerWheel = 0;
}

// F3 searches again: at once, then every third update after half a second.
// Every press searches once, however quick.
void RepeatFind() {
  const int presses = editor::g_input.Hits(kKeyF3);
  if (!editor::g_input.Held(kKeyF3) && presses == 0) {
    g_findRepeat = 0;
    return;
  }
  g_findRepeat = presses > 0 ? 1 : g_findRepeat + 1;
  const bool repeats = g_findRepeat == 1 || (g_findRepeat > 30 && g_findRepeat % 3 == 0);
  for (int n = std::max(presses, repeats ? 1 : 0); n > 0; --n) {
    if (editor::g_findText.empty())
      OpenFindDialog(String());
    else
      editor::FindNext();
  }
}

// While a dialog's input is being edited, what it types is its own,
// wherever the mouse is: the characters and the paste keys. Every other key
// (arrows, Ctrl+S, Ctrl+Z, F5) still reaches the document.
void KeepTypingFromPanes() {
  editor::InputState& in = editor::g_input;
  in.typed.clear();
  auto pastes = [](const editor::KeyPress& p) {
    return (p.key == editor::kKeyV && (p.mods & editor::kModCtrl)) ||
           (p.key == editor::kKeyInsert && (p.mods & editor::kModShift));
  };
  std::vector<editor::KeyPress> kept = in.PressesInOrder();
  std::erase_if(kept, pastes);
  in.presses = kept;
  for (int key : {editor::kKeyV, editor::kKeyInsert})
    in.hits[key] = static_cast<int>(std::count_if(kept.begin(), kept.end(), [&](const auto& p) { return p.key == key; }));
}

// The documents' keyboard while the mouse belongs to something above them.
// Only the mouse is put aside and back: the rest of the input (keys, typed
// text) is the documents' to take.
void UpdateSheetsWithoutMouse() {
  editor::InputState& in = editor::g_input;
  auto mouse = std::tie(in.mouseClicked, in.mouseClicks, in.mouseDown, in.mouseHeldFrames, in.mouseWheel, in.mouseX,
                        in.prevMouseX, in.mouseY, in.prevMouseY);
  using MouseFields = std::tuple<bool, int, bool, int, int, int, int, int, int>;
  const MouseFields saved = mouse;
  constexpr int kNowhere = -100000;
  mouse = MouseFields{false, 0, false, 0, 0, kNowhere, kNowhere, kNowhere, kNowhere};
  editor::UpdateAllSheets();
  mouse = saved;
}

bool PressTaken() { return editor::g_input.pressTaken && editor::g_input.mouseDown; }

}  // namespace

size_t c_Process::BytesWaiting(int stream) const {
  return stream == 1 ? pendingOut.size() : stream == 2 ? pendingErr.size() : 0;
}

std::string c_Process::Read(int stream, size_t count) {
  std::string& pending = stream == 1 ? pendingOut : pendingErr;
  if (stream != 1 && stream != 2) return std::string();
  count = std::min(count, pending.size());
  std::string bytes = pending.substr(0, count);
  pending.erase(0, count);
  return bytes;
}

String ProcessBufferText(const String& encoding) {
  return encoding == u"utf8" ? platform::DecodeUtf8(g_processBuffer) : platform::WidenBytes(g_processBuffer);
}

int PumpProcessOutput() {
  if (!g_processObject.IsRunning()) return 0;
  for (int stream : {1, 2}) {
    const size_t n = g_processObject.BytesWaiting(stream);
    if (n == 0) continue;
    g_processBuffer = g_processObject.Read(stream, n);
    core::ConsolePrint(ProcessBufferText(u"utf8"));
  }
  return 0;
}

namespace {
void TakeInput(const platform::InputSnapshot& input, const std::u32string& typed) {
  editor::InputState& in = editor::g_input;
  for (size_t k = 0; k < in.held.size(); ++k) {
    in.held[k] = input.held[k];
    in.hits[k] = input.hits[k];
  }
  // Presses keep their place among the characters that are kept.
  std::vector<int> keptBefore(typed.size() + 1, 0);
  for (size_t i = 0; i < typed.size(); ++i) keptBefore[i + 1] = keptBefore[i] + in.Type(typed[i]);
  in.typedTotal = static_cast<int>(in.typed.size());
  in.presses.clear();
  for (const platform::KeyPress& p : input.presses)
    if (p.vk > 0 && p.vk < static_cast<int>(in.held.size()))
      in.presses.push_back({p.vk, p.mods, keptBefore[std::clamp<size_t>(p.typedBefore, 0, typed.size())]});
  g_pointerX = input.mouseX;
  g_pointerY = input.mouseY;
  g_pointerWheel = input.wheel;
}
}  // namespace

void RunUpdate(const platform::InputSnapshot& input, const std::u32string& typed) {
  TakeInput(input, typed);
  OnUpdate();
  editor::g_input.EndUpdate();
  // File > Quit was answered: the program ends after this frame.
  if (g_quitRequested && g_programWindow) g_programWindow->Close();
}

void ReadModalInput(const platform::InputSnapshot& input, const std::u32string& typed) {
  editor::g_input.EndUpdate();
  TakeInput(input, typed);
  UpdateMouse();
}

int OnUpdate() {
  editor::InputState& in = editor::g_input;
  PumpProcessOutput();
  // Function keys come before everything, so they act even over a dialog.
  for (int n = in.Hits(kKeyF1); n > 0; --n) {
    g_layoutMode = g_layoutMode >= 2 ? 0 : g_layoutMode + 1;
    Relayout();
  }
  if (in.Hit(kKeyF2)) OpenSettingsDialog();
  if (in.Hit(kKeyF4)) {
    g_emulPathChecked = false;
    OpenEmulatorDialog();
  }
  UpdateMouse();
  RepeatFind();
  if (in.Hit(kKeyEsc) && FindDialogOpen()) CloseFindDialog();
  // The keyboard goes to a dialog's input while one is being edited, else to
  // the document, wherever the mouse is; an open menu keeps it from both.
  const bool dialogHasMouse = UpdateTopDialog();
  if (TopDialogInputEditing()) KeepTypingFromPanes();
  if (dialogHasMouse || PressTaken()) {
    UpdateSheetsWithoutMouse();
    return 0;
  }
  DispatchMenuCommands();
  DispatchEditMenuToPane();
  DispatchToolbarCommand();
  UpdateMenuBar();
  const bool menuHasMouse = UpdateMenuClickLatch() || DragSplitters() != 0 || MenuOpenOrHovered();
  if (menuHasMouse || PressTaken()) {
    if (g_openMenu == -1) UpdateSheetsWithoutMouse();
    return 0;
  }
  editor::UpdateAllSheets();
  UpdateAllTextWindows();
  UpdateShortcutPanel();
  return 0;
}

void DrawFrame() {
  platform::Renderer* r = g_renderer;
  if (!r) return;
  r->Clear(25, 25, 102);
  r->SetAlpha(1);
  r->SetColor(222, 232, 255);
  r->DrawRect(0, 0, static_cast<float>(g_deviceWidth), 50);
  DrawToolbar();
  DrawAllSheets();
  RenderAllTextWindows();
  DrawShortcutPanel();
  DrawSplitterHighlight();
  DrawMenuBar();  // over the panes
  DrawOpenDialogs();
}

int OnRender() {
  DrawFrame();
  StepBuildPipeline();
  StepAssemblyFileBuild();
  return 0;
}

int OnResize(int deviceWidth, int deviceHeight) {
  g_deviceWidth = deviceWidth;
  g_deviceHeight = deviceHeight;
  // The size in effect is the size remembered, however near the desktop's
  // it is; only a maximised window keeps the size it had before (the window
  // system says so), and a minimised one has no area.
  const bool maximized = g_programWindow && g_programWindow->Maximized();
  if (!maximized && deviceWidth > 0 && deviceHeight > 0) {
    g_windowWidth = std::max(deviceWidth, kMinWindowWidth);
    g_windowHeight = std::max(deviceHeight, kMinWindowHeight);
  }
  // A window system that does not keep to the least size (X without a
  // window manager) gets the window grown back; meanwhile the panes fit.
  if (g_programWindow && deviceWidth > 0 && deviceHeight > 0 &&
      (deviceWidth < kMinWindowWidth || deviceHeight < kMinWindowHeight))
    g_programWindow->SetSize(std::max(deviceWidth, kMinWindowWidth), std::max(deviceHeight, kMinWindowHeight));
  Relayout();
  PlaceDialogs();
  return 0;
}

bool OnClose() { return ConfirmSaveAllOnQuit(); }

namespace {

// Modal questions run their frames in the program's window.
class WindowModalHost : public ModalHost {
 public:
  bool RunModalFrame(const std::function<void()>& draw) override {
    return g_programWindow && g_programWindow->ModalFrame(draw);
  }
};

WindowModalHost g_windowModalHost;
MessageBoxWindow g_messageBoxWindow;
FileRequesterWindow g_fileRequesterWindow;

}  // namespace

int CreateEnvironment(ProgramWindow& window) {
  std::string error;
  if (!window.Open("Vorlane V4", 1024, 512, error)) {
    PrintError(error);
    return 1;
  }
  g_programWindow = &window;
  g_renderer = &window.Renderer();
  window.DesktopSize(g_desktopWidth, g_desktopHeight);
  g_deviceWidth = window.Width();
  g_deviceHeight = window.Height();
  // The drawing code expects every image and font: a missing one ends the
  // program here, named, instead of drawing from nothing.
  if (!LoadInterfaceData(error)) {
    PrintError(error);
    return 1;
  }
  g_windowWidth = std::min(g_windowWidth, g_desktopWidth - 4);
  g_windowHeight = std::min(g_windowHeight, g_desktopHeight - 100);
  // Never below the size at which everything can be reached.
  g_windowWidth = std::max(g_windowWidth, kMinWindowWidth);
  g_windowHeight = std::max(g_windowHeight, kMinWindowHeight);
  CreateMenus();
  CreatePanes();
  window.SetMinimumSize(kMinWindowWidth, kMinWindowHeight);
  window.SetSize(g_windowWidth, g_windowHeight);
  g_deviceWidth = window.Width();
  g_deviceHeight = window.Height();
  Relayout();
  CreateDialogs();
  g_processObject = c_Process();
  g_processBuffer.clear();
  g_findRepeat = 0;
  g_quitRequested = false;

  core::g_editorDocumentPath = editor::CurrentDocumentPath;
  editor::g_shellHooks.buildAndRun = BuildAndRun;
  editor::g_shellHooks.openFindDialog = OpenFindDialog;
  InstallEditorDrawing();
  InstallMenuHooks();
  g_modalHost = &g_windowModalHost;
  editor::g_messageBoxes = &g_messageBoxWindow;
  g_fileRequester = &g_fileRequesterWindow;
  return -1;
}

void DestroyEnvironment() {
  g_modalHost = nullptr;
  editor::g_messageBoxes = nullptr;
  g_fileRequester = nullptr;
  editor::g_shellHooks = editor::ShellHooks();
  core::g_editorDocumentPath = nullptr;
  g_renderer = nullptr;
  g_programWindow = nullptr;
}

}  // namespace app
