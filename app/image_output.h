#pragma once
// The editor's image writer and the emulator launch of the selected
// configuration.
#include "platform/text.h"

namespace app {

// The program and its options around the image path, kept apart so that the
// launch passes the path as one argument whatever it holds.
struct EmulatorLaunch {
  String program, optionsBefore, imagePath, optionsAfter;
};
extern EmulatorLaunch g_emulatorLaunch;

// The image of the build (core::g_target: 0 ROM, 1 disk) beside the current
// document; its path, or the empty text when nothing was written (no
// document, another target, a failure the console names).
String WriteOutputImage();
// Prepares the launch of the selected configuration on the image, sets
// core::g_emulatorCommandLine (the text shown, unquoted) and prints the
// launch line. Returns that text.
String BuildEmulatorCommandLine(const String& imagePath);
// Starts the prepared launch without a shell and without waiting; false,
// with the console saying so, when the emulator cannot be started.
bool LaunchEmulator();

}  // namespace app
