#pragma once
// The four dialogs (find and replace, settings, renumbering, emulators),
// drawn inside the window over everything else and moved by their title bar.
#include <array>
#include <memory>
#include <vector>

#include "platform/text.h"

namespace app {

enum DialogId : int { kFindDialog = 1, kSettingsDialog = 2, kRenumDialog = 3, kEmulatorDialog = 4 };

class c_InputBox {
 public:
  // Creates a dialog owned by g_dialogList (appended there), closed, with
  // its controls in their slots. An unknown id gives an empty dialog.
  static c_InputBox& Init(int id);

  void Center();
  // Centred (FIND & REPLACE: by the editor sheet) in the window as it is
  // now, or, once the user moved it, kept where it is; either way with its
  // title bar inside the window.
  void Place();
  // Moves the dialog as little as needed for its title bar to lie inside
  // the window (a dialog wider than the window covers it from edge to edge).
  void KeepTitleBarInside();
  void Draw() const;
  void Update();
  // {x, y, x + w, y + h}
  std::array<int, 4> Rect() const;
  bool MouseInside() const;

  int id = 0;
  bool open = false;
  String title;
  int w = 0, h = 0;
  int x = 0, y = 0;
  bool dragging = false;
  bool moved = false;  // dragged by its title bar
  int dragDX = 0, dragDY = 0;

 private:
  void RunActions(bool inputRefused);
};

extern std::vector<std::unique_ptr<c_InputBox>> g_dialogList;
extern c_InputBox *g_findDialog, *g_settingsDialog, *g_renumDialog, *g_emulatorDialog;
extern int g_focusDialogId;

// Start-up: the four dialogs, closed, their controls from the settings of
// this moment. Creating them again starts over.
void CreateDialogs();
// No dialogs, no controls (tests and a second start-up).
void ResetDialogs();

// Ctrl+F or the Edit menu: the selected text, or empty to edit the search input.
void OpenFindDialog(const String& selected);
void CloseFindDialog();
bool FindDialogOpen();
void OpenSettingsDialog();
void OpenRenumDialog();
// Also makes the executable-path check run again.
void OpenEmulatorDialog();
void DrawOpenDialogs();
// After a resize: every dialog placed for the new window size.
void PlaceDialogs();
// True when the update ends here (the mouse was over an open dialog).
bool UpdateTopDialog();
// An input of the top open dialog takes typed characters (the shell may
// keep the keyboard from the editor meanwhile).
bool TopDialogInputEditing();

// The emulator dialog's list selects a slot and its six inputs show it;
// installed as the configuration table's hook by CreateDialogs.
void ShowEmulatorConfig(int index);
// The new-configuration name input: emptied, not editing, hidden with its label.
void HideNewConfigName();

}  // namespace app
