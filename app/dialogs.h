#pragma once
// The four dialogs (find and replace, settings, renumbering, emulators).
#include "platform/text.h"

namespace app {

// Ctrl+F or the Edit menu: the selected text, or empty to edit the search input.
void OpenFindDialog(const String& selected);
void OpenSettingsDialog();
void OpenRenumDialog();
void OpenEmulatorDialog();
void DrawOpenDialogs();
// True when the update ends here (the mouse was over an open dialog).
bool UpdateTopDialog();

}  // namespace app
