// Placeholder bodies until the settings file lands.
#include "app/settings_file.h"

namespace app {

std::string SettingsFilePath() { return std::string(); }
void WriteSettingsFile() {}
void LoadSettingsFile() {}

}  // namespace app
