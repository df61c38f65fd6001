#pragma once
// State of the user interface that settings and the shell change. The
// documents, find and renumbering settings and twin views are the editor's.
#include <array>
#include <vector>

#include "platform/text.h"

namespace app {

constexpr int kEmulatorConfigCount = 10;
constexpr int kRecentFileCount = 10;
constexpr int kDialogControlCount = 54;

extern int g_windowWidth, g_windowHeight;
extern int g_layoutMode;  // 0 panel left, 1 panel right, 2 no panel
extern double g_layoutX1, g_layoutX2, g_layoutY;
extern int g_theme;  // 0 dark, 1 light
extern int g_emulSelected;
extern std::vector<String> g_emulName, g_emulPath, g_emulAddPath, g_emulRomOptions1,
    g_emulRomOptions2, g_emulDiskOptions1, g_emulDiskOptions2;
extern std::vector<String> g_recentFiles;
constexpr int g_progressWidth = 300;
extern int g_buildProgress, g_buildProgressStep;
extern int g_buildState, g_asmBuildState, g_buildPage;
extern int g_hoverMenu, g_openMenu;
constexpr std::array<int, 17> g_toolbarX = {2,   30,  58,  96,  124, 166, 192, 218, 260,
                                            286, 328, 356, 396, 422, 464, 490, 518};

void InitUiGlobals();

}  // namespace app
