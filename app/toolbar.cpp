/*
 * Handles the toolbar strip in two steps per update. DispatchToolbarCommand records which button
 * this update's click hit and runs the commands that need no document. The sheet then calls
 * DispatchToolbarEditCommand, through the hook that InstallMenuHooks sets, to run commands on its
 * active document. DrawToolbar reads the same g_toolbarCommand to flash the clicked button, and it
 * frames the buttons of the current theme and target.
 */
#include "app/toolbar.h"

#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/menus.h"
#include "app/ui_state.h"
#include "core/globals.h"
#include "editor/input.h"
#include "editor/sheet.h"

namespace app {

int g_toolbarCommand = 0;

namespace {

// Ids start at 1 in the order of g_toolbarX, so ButtonX(id) reads entry id - 1. Id 0 means no
// button.
enum ToolbarId {
  kNew = 1, kOpen, kSave, kUndo, kRedo, kCut, kCopy, kPaste, kHistoryBack, kHistoryForward,
  kLightTheme, kDarkTheme, kCartridge, kDisk, kSettings, kEmulators, kBuildAndRun,
};

constexpr int kButtonTop = 22;
constexpr int kHitTop = 23, kHitBottom = 46;

// The black frame that marks the current theme or target.
void FrameButton(int x) {
  const int top = kButtonTop, bottom = kButtonTop + kToolbarButtonSize, right = x + kToolbarButtonSize;
  g_renderer->DrawLine(x, top, right, top);
  g_renderer->DrawLine(x, top, x, bottom);
  g_renderer->DrawLine(right, top, right, bottom);
  g_renderer->DrawLine(x, bottom, right + 1, bottom);
}

int ButtonX(int id) { return g_toolbarX[id - 1]; }

}  // namespace

int ToolbarButtonAt(int x, int y) {
  if (y < kHitTop || y > kHitBottom) return 0;
  int hit = 0;
  for (int id = 1; id <= kToolbarButtonCount; ++id)
    if (ButtonX(id) < x && x < ButtonX(id) + kToolbarButtonSize) hit = id;
  return hit;
}

void DispatchToolbarCommand() {
  const editor::InputState& in = editor::g_input;
  // The command is cleared every update, so a click is acted on once and its button flashes only
  // in the frame drawn after it.
  g_toolbarCommand = 0;
  if (!MenuOpenOrHovered() && in.mouseClicked) g_toolbarCommand = ToolbarButtonAt(in.mouseX, in.mouseY);
  MenuOperations& ops = g_menuOperations;
  switch (g_toolbarCommand) {
    case kNew: ops.newFile(); break;
    case kOpen: ops.openFile(); break;
    case kLightTheme: g_theme = 1; break;
    case kDarkTheme: g_theme = 0; break;
    case kCartridge: SelectTarget(0); break;
    case kDisk: SelectTarget(1); break;
    case kSettings: ops.openSettingsDialog(); break;
    case kEmulators:
      g_emulPathChecked = false;
      ops.openEmulatorDialog();
      break;
    default: break;  // document commands: DispatchToolbarEditCommand, from the sheet
  }
}

void DispatchToolbarEditCommand(int x, int y, int width, int height, editor::c_Mytextbox& document) {
  switch (g_toolbarCommand) {
    case kSave: g_menuOperations.saveDocument(); break;  // g_activeTextBox, when modified
    case kUndo: document.Undo(x, y, width, height); break;
    case kRedo: document.Redo(x, y, width, height); break;
    case kCut: document.Cut(x, y, width, height); break;
    case kCopy: document.CopySelection(); break;
    case kPaste: document.Paste(x, y, width, height); break;
    case kHistoryBack: document.HistoryBack(x, y, width, height); break;
    case kHistoryForward: document.HistoryForward(x, y, width, height); break;
    case kBuildAndRun:
      // Build and Run needs a current document; without one the click does nothing.
      if (editor::CurrentDocument()) g_menuOperations.buildAndRun();
      break;
    default: break;
  }
}

void DrawToolbar() {
  if (!g_renderer) return;
  g_renderer->SetColor(255, 255, 255);
  g_renderer->DrawImage(g_toolbarImage, 0, 20);
  if (g_toolbarCommand >= 1 && g_toolbarCommand <= kToolbarButtonCount) {
    g_renderer->SetColor(255, 255, 0);
    // The flash is a translucent yellow square over the button. Alpha is set back to 1 so later
    // drawing stays opaque.
    g_renderer->SetAlpha(0.3f);
    g_renderer->DrawRect(ButtonX(g_toolbarCommand), kButtonTop, kToolbarButtonSize, kToolbarButtonSize);
    g_renderer->SetAlpha(1.0f);
  }
  g_renderer->SetColor(0, 0, 0);
  FrameButton(g_theme == 0 ? ButtonX(kDarkTheme) : g_theme == 1 ? ButtonX(kLightTheme) : 0);
  FrameButton(core::g_target == 0 ? ButtonX(kCartridge) : core::g_target == 1 ? ButtonX(kDisk) : 0);
}

void InstallMenuHooks() { editor::g_shellHooks.toolbarEditCommand = DispatchToolbarEditCommand; }

}  // namespace app
