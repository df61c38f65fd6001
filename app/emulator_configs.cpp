/*
 * Keeps a fixed table of emulator slots, stored column by column in parallel string vectors, and
 * runs the commands the emulator settings dialog needs on it. Each change of selection goes
 * through SelectSlot, which stores g_emulSelected, asks the dialog hook to redraw the slot and
 * drops the cached path check. SelectedEmulatorPathExists then fills that cache again on demand
 * through FindProgramInPath. Defaults look each known program up in PATH. Deleting a slot shifts
 * every column together, so the fields of one slot stay in the same row.
 */
#include "app/emulator_configs.h"

#include <unistd.h>

#include <cstdlib>

#include "app/requesters.h"
#include "app/ui_state.h"
#include "platform/files.h"
#include "platform/text.h"

namespace app {

// g_emulPathExists means something only while g_emulPathChecked is true. Each change to the
// selection or to the selected path clears the flag.
bool g_emulPathChecked = false, g_emulPathExists = false;
EmulatorDialogHooks g_emulatorDialogHooks;

namespace {

// g_emulSelected indexes every column, so this guard comes before any read or write through it.
bool SelectedSlotValid() { return g_emulSelected >= 0 && g_emulSelected < kEmulatorConfigCount; }

void ShowConfig(int index) {
  if (g_emulatorDialogHooks.showConfig) g_emulatorDialogHooks.showConfig(index);
}

// Clearing the flag makes the next existence check test the newly selected slot's path instead of
// the old one.
void SelectSlot(int index) {
  g_emulSelected = index;
  ShowConfig(index);
  g_emulPathChecked = false;
}

struct DefaultConfig {
  const char16_t* name;
  const char* program;
  const char16_t* romOptions;
  const char16_t* diskOptions;
};

// openMSX takes the image after -cart or -diska as one argument. The C-BIOS
// machines are free and always there but have no disk drive, so disk images
// need the user's own machine (the second configuration) with system ROMs.
constexpr DefaultConfig kLinuxDefaults[] = {
    {u"openMSX C-BIOS", "openmsx", u"-machine C-BIOS_MSX2 -cart", u"-machine C-BIOS_MSX2 -diska"},
    {u"openMSX", "openmsx", u"-cart", u"-diska"},
    {u"fMSX", "fmsx", u"", u"-diska"},
};

}  // namespace

std::vector<std::vector<String>*> EmulatorColumns() {
  return {&g_emulName,       &g_emulPath,         &g_emulAddPath,       &g_emulRomOptions1,
          &g_emulRomOptions2, &g_emulDiskOptions1, &g_emulDiskOptions2};
}

// For "openmsx" with PATH "/usr/bin:" the loop tries "/usr/bin/openmsx" and then "./openmsx". A
// name holding "/" is returned as it stands whenever something exists there.
std::string FindProgramInPath(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos)
    return platform::GetPathType(name) == platform::PathType::Missing ? std::string() : name;
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "";
  size_t start = 0;
  // The test is "<=", so a trailing colon's empty entry is still tried. An unset or empty PATH
  // gives one try in ".".
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(start, end - start);
    // An empty entry is the current folder.
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    // A candidate counts only if it is a regular file that the user may execute.
    if (platform::GetPathType(candidate) == platform::PathType::File && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::string();
}

void SetDefaultEmulatorConfigs() {
  // Every column is resized and emptied, so the slots after the defaults are blank.
  for (auto* column : EmulatorColumns()) column->assign(kEmulatorConfigCount, String());
  int slot = 0;
  for (const DefaultConfig& c : kLinuxDefaults) {
    std::string found = FindProgramInPath(c.program);
    g_emulName[slot] = c.name;
    // A program not found in PATH still gets a "/usr/bin/" path, which the existence check then
    // reports as missing.
    g_emulPath[slot] = platform::WidenBytes(found.empty() ? std::string("/usr/bin/") + c.program : found);
    g_emulRomOptions1[slot] = c.romOptions;
    g_emulDiskOptions1[slot] = c.diskOptions;
    ++slot;
  }
  g_emulSelected = 0;
  g_emulPathChecked = false;
}

std::vector<String> ListConfiguredEmulatorNames() {
  std::vector<String> names;
  for (const String& name : g_emulName)
    if (!name.empty()) names.push_back(name);
  return names;
}

void SelectEmulatorConfig(int index) {
  if (index < 0 || index >= kEmulatorConfigCount) return;
  SelectSlot(index);
}

// A name goes into the first slot whose name is empty. Empty names mark free slots.
void AddEmulatorConfig(const String& name) {
  if (!name.empty()) {
    int free = -1;
    for (int s = 0; s < kEmulatorConfigCount && free < 0; ++s)
      if (g_emulName[s].empty()) free = s;
    if (free < 0) {
      ReqNotify(u"NEW CONFIGURATION", u"You can have a maximum of 10 configurations!", false);
    } else {
      g_emulName[free] = name;
      SelectSlot(free);
    }
  }
  // The input is closed in every case, including an empty name and a full table.
  if (g_emulatorDialogHooks.closeNewNameInput) g_emulatorDialogHooks.closeNewNameInput();
}

void DeleteSelectedEmulatorConfig() {
  // The count check comes before the validity check, so a lone configuration can never be deleted.
  if (ListConfiguredEmulatorNames().size() <= 1) {
    ReqNotify(u"DELETE CONFIG", u"You must have at least one active configuration!", false);
    return;
  }
  if (!SelectedSlotValid()) return;
  String question = u"Do you really want to delete the configuration " + g_emulName[g_emulSelected] + u" ?";
  if (ReqConfirm(u"DELETE CONFIG", question, true) != 1) return;
  // Erasing a slot and then appending an empty one keeps each column the same length. For example,
  // deleting slot 2 moves slots 3 onward down by one and leaves the last slot empty.
  for (auto* column : EmulatorColumns()) {
    column->erase(column->begin() + g_emulSelected);
    column->push_back(String());
  }
  // Slot 0 is selected because the old index may now hold a different configuration.
  SelectSlot(0);
}

void BrowseEmulatorPath() {
  // Programs here carry no ".exe": every file is offered.
  String path = ReqFile(u"Select Emulator", String(), false, String());
  if (path.empty() || !SelectedSlotValid()) return;
  // The settings file holds one value per line: such a path would come back
  // cut, as another program.
  if (path.find_first_of(u"\r\n") != String::npos) {
    ReqNotify(u"SET PATH",
              u"The path " + platform::VisibleText(path, false) +
                  u" holds a line break, which the settings cannot keep: the program is not set. Rename it, or "
                  u"choose another.",
              true);
    return;
  }
  g_emulPath[g_emulSelected] = path;
  ShowConfig(g_emulSelected);
  g_emulPathChecked = false;
}

bool SelectedEmulatorPathExists() {
  // The PATH search runs only once per selection or path change, not on every call.
  if (!g_emulPathChecked) {
    g_emulPathExists =
        SelectedSlotValid() && !FindProgramInPath(platform::NarrowToBytes(g_emulPath[g_emulSelected])).empty();
    g_emulPathChecked = true;
  }
  return g_emulPathExists;
}

}  // namespace app
