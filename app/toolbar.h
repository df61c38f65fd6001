#pragma once
// The 17 toolbar buttons below the menu bar: hit testing, the commands they
// start and their part of the drawn strip.
#include "editor/text_box.h"

namespace app {

constexpr int kToolbarButtonCount = 17;
constexpr int kToolbarButtonSize = 25;

// Command id (1..17) of the button clicked in this update, 0 for none; the
// next frame flashes that button.
extern int g_toolbarCommand;

// Id of the button whose hit area holds (x, y), 0 for none; the last
// matching button wins.
int ToolbarButtonAt(int x, int y);

// One update of the toolbar: g_toolbarCommand from this update's click (none
// while a menu is open or hovered), then the commands that need no document
// (new, open, theme, target, the two settings dialogs).
void DispatchToolbarCommand();

// The document commands of this update's button on `document`, the active
// document of the focused sheet, whose rectangle is given: save, undo, redo,
// cut, copy, paste, cursor history, Build and Run. The sheet calls it through
// editor::g_shellHooks.toolbarEditCommand.
void DispatchToolbarEditCommand(int x, int y, int width, int height, editor::c_Mytextbox& document);

// The toolbar image, the flash of the clicked button and the frames around
// the buttons of the current theme and target. The strip's background, which
// spans the whole window, is drawn by the frame before this.
void DrawToolbar();

// Installs DispatchToolbarEditCommand as the sheet's toolbar hook.
void InstallMenuHooks();

}  // namespace app
