// Placeholder bodies until the document commands land.
#include "app/document_commands.h"

namespace app {

void NewFileDialog() {}
void OpenFileDialog() {}
void CloseCurrentDocument() {}
void SaveCurrentDocument() {}
bool ConfirmSaveAllOnQuit() { return true; }
void OpenDocumentFile(const String&) {}
void AddRecentFile(const String&) {}

}  // namespace app
