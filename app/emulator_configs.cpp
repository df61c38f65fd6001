// Placeholder bodies until the emulator configurations land.
#include "app/emulator_configs.h"

namespace app {

bool g_emulPathChecked = false, g_emulPathExists = false;

void SetDefaultEmulatorConfigs() {}
std::vector<String> ListConfiguredEmulatorNames() { return {}; }
void SelectEmulatorConfig(int) {}
void AddEmulatorConfig(const String&) {}
void DeleteSelectedEmulatorConfig() {}
void BrowseEmulatorPath() {}
bool SelectedEmulatorPathExists() { return false; }

}  // namespace app
