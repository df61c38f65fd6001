#pragma once
// File-level commands of the editor: new, open, close, save, quit, recent files.
#include "platform/text.h"

namespace app {

void NewFileDialog();
void OpenFileDialog();
void CloseCurrentDocument();
void SaveCurrentDocument();
// True when the program may end (settings written).
bool ConfirmSaveAllOnQuit();
void OpenDocumentFile(const String& path);
void AddRecentFile(const String& path);

}  // namespace app
