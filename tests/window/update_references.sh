#!/bin/bash
# Makes the reference screenshots of the window tests anew from the program
# itself: run after a deliberate change of the drawing, look at the images
# in tests/window/reference/, then commit them.
#   tests/window/update_references.sh [BUILD_FOLDER]   (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target gui_e2e_tests vorlane
VORLANE_GUI_UPDATE_REFERENCES=1 "$build/tests/gui_e2e_tests" \
  --gtest_filter='GuiProgram.ThemesAndLayoutsMatchTheReferences:GuiProgram.TwinViewsShowTheSameText:GuiProgram.SettingsDialogsSurviveARestart'
ls -l tests/window/reference/
