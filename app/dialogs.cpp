// Placeholder bodies until the dialogs land.
#include "app/dialogs.h"

namespace app {

void OpenFindDialog(const String&) {}
void OpenSettingsDialog() {}
void OpenRenumDialog() {}
void OpenEmulatorDialog() {}
void DrawOpenDialogs() {}
bool UpdateTopDialog() { return false; }

}  // namespace app
