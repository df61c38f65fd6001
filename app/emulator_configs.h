#pragma once
// The ten emulator configurations (columns in ui_state.h) and their commands.
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace app {

extern bool g_emulPathChecked, g_emulPathExists;

// What the EMULATOR SETTINGS dialog shows of the table; the dialog installs
// these, unset hooks do nothing.
struct EmulatorDialogHooks {
  // Select the list entry and fill the six inputs from that slot.
  std::function<void(int index)> showConfig;
  // Empty the new-name input, stop its editing and hide it with its label.
  std::function<void()> closeNewNameInput;
};
extern EmulatorDialogHooks g_emulatorDialogHooks;

// The emulators of this platform, first openMSX with the free C-BIOS machine;
// every other slot empty and slot 0 selected.
void SetDefaultEmulatorConfigs();
std::vector<String> ListConfiguredEmulatorNames();
void SelectEmulatorConfig(int index);
void AddEmulatorConfig(const String& name);
void DeleteSelectedEmulatorConfig();
void BrowseEmulatorPath();
// Cached until the selection or the selected path changes.
bool SelectedEmulatorPathExists();

// The seven columns of one slot, in the settings file's order.
std::vector<std::vector<String>*> EmulatorColumns();
// A program name without "/" is looked up in PATH, as the launch does; the
// found path, or "" when there is none.
std::string FindProgramInPath(const std::string& name);

}  // namespace app
