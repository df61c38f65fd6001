#pragma once
// File-level commands of the editor: new, open, close, save, quit, recent files.
#include "platform/text.h"

namespace editor {
class c_Sheet;
class c_Mytextbox;
}  // namespace editor

namespace app {

// Filters of the two requesters ("Description:ext1,ext2;...").
extern const char16_t* const kNewFileFilter;
extern const char16_t* const kOpenFileFilter;

void NewFileDialog();
void OpenFileDialog();
void CloseCurrentDocument();
void SaveCurrentDocument();
// True when the program may end (settings written). Cancel, or a save that
// failed, keeps the program running.
bool ConfirmSaveAllOnQuit();
// The newest tab of the sheet that shows the file, however its path is
// spelt; nullptr when none does.
editor::c_Mytextbox* FindOpenDocument(const editor::c_Sheet& sheet, const String& path);
// Activates the document that shows the file, at its start, or opens it.
void OpenDocumentFile(const String& path);
void AddRecentFile(const String& path);
// First content of a new file: a comment holding its own path, an empty line.
String NewFileContent(const String& path);

}  // namespace app
