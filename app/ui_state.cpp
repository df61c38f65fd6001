/*
 * Defines the interface's shared globals and InitUiGlobals, which gives them start-up values
 * before the settings file is read over them: window size, layout fractions, theme, emulator list,
 * recent files, build progress and menu state.
 */
#include "app/ui_state.h"

#include "app/emulator_configs.h"

namespace app {

int g_windowWidth, g_windowHeight, g_layoutMode;
double g_layoutX1, g_layoutX2, g_layoutY;
int g_theme, g_emulSelected;
std::vector<String> g_emulName, g_emulPath, g_emulAddPath, g_emulRomOptions1, g_emulRomOptions2,
    g_emulDiskOptions1, g_emulDiskOptions2;
std::vector<String> g_recentFiles;
int g_buildProgress, g_buildProgressStep, g_buildState, g_asmBuildState, g_buildPage;
int g_hoverMenu, g_openMenu;

void InitUiGlobals() {
  g_windowWidth = 1366;
  g_windowHeight = 768;
  g_layoutMode = 0;
  g_layoutX1 = 0.15;
  g_layoutX2 = 0.85;
  g_layoutY = 0.8;
  g_theme = 0;
  // Both start-ups read the settings file over the platform's emulators.
  SetDefaultEmulatorConfigs();
  // The recent list starts as kRecentFileCount empty strings.
  g_recentFiles.assign(kRecentFileCount, String());
  g_buildProgress = 0;
  g_buildProgressStep = 50;
  g_buildState = g_asmBuildState = g_buildPage = 0;
  g_hoverMenu = g_openMenu = -1;
}

}  // namespace app
