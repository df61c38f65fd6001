#pragma once
// "settings.dat": the open documents, recent files, emulator configurations,
// compiler switches, window size, layout, target and theme.
#include <string>

#include "platform/text.h"

namespace app {

// $XDG_CONFIG_HOME/vorlane/settings.dat (default ~/.config); "" when neither
// XDG_CONFIG_HOME nor HOME is set.
std::string SettingsFilePath();
// Creates the folder when missing and replaces the file whole; a file that
// cannot be written leaves the old one and is not reported.
void WriteSettingsFile();
// Safe without a window: with no editor sheet the documents are skipped.
void LoadSettingsFile();

// The file's text for the current settings, and its reading.
String SettingsText();
void ApplySettingsText(const String& text);

String BoolToDigitString(bool value);
// A layout fraction as written: the single-precision value with 17 digits.
String FractionText(double value);

}  // namespace app
