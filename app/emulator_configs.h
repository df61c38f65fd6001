#pragma once
// The ten emulator configurations (columns in ui_state.h) and their commands.
#include <vector>

#include "platform/text.h"

namespace app {

extern bool g_emulPathChecked, g_emulPathExists;

void SetDefaultEmulatorConfigs();
std::vector<String> ListConfiguredEmulatorNames();
void SelectEmulatorConfig(int index);
void AddEmulatorConfig(const String& name);
void DeleteSelectedEmulatorConfig();
void BrowseEmulatorPath();
bool SelectedEmulatorPathExists();

}  // namespace app
