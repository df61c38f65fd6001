/*
 * InitUiGlobals sets a 1366 x 768 window, ten emulator paths, ten recent files, no open menu and
 * g_layoutY 0.8.
 */
#include "app/ui_state.h"

#include <gtest/gtest.h>

TEST(UiState, Defaults) {
  app::InitUiGlobals();
  EXPECT_EQ(app::g_windowWidth, 1366);
  EXPECT_EQ(app::g_windowHeight, 768);
  EXPECT_EQ(app::g_emulPath.size(), 10u);
  EXPECT_EQ(app::g_recentFiles.size(), 10u);
  EXPECT_EQ(app::g_openMenu, -1);
  EXPECT_DOUBLE_EQ(app::g_layoutY, 0.8);
}
