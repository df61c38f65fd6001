#pragma once
// "settings.dat": the open documents, recent files, emulator configurations,
// compiler switches, window size, layout, target and theme.
#include <string>

#include "platform/text.h"

namespace app {

// $XDG_CONFIG_HOME/vorlane/settings.dat (default ~/.config).
std::string SettingsFilePath();
void WriteSettingsFile();
void LoadSettingsFile();

}  // namespace app
