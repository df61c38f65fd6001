#pragma once
// "settings.dat": the open documents, recent files, emulator configurations,
// compiler switches, window size, layout, target and theme.
#include <string>
#include <vector>

#include "platform/text.h"

namespace app {

// $XDG_CONFIG_HOME/vorlane/settings.dat (default ~/.config); "" when neither
// XDG_CONFIG_HOME nor HOME is set.
std::string SettingsFilePath();
// Creates the folder when missing and replaces the file whole; a file that
// cannot be written leaves the old one and is not reported.
void WriteSettingsFile();
// Who reads the file: the environment takes everything; a command-line
// build only what it uses (stack address, target, the assembly switches),
// and opens no document.
enum class SettingsUse { Environment, CommandLineBuild };

// Documents the file lists are reopened one at a time, only regular files
// of at most kMaxListedDocumentBytes, while those reopened hold at most
// kMaxListedDocumentsBytes and number at most kMaxListedDocuments; a file
// open already (under any spelling) is not opened again. Each one skipped
// is named on the console. Safe without a window: with no editor sheet the
// documents are skipped.
constexpr size_t kMaxListedDocumentBytes = 4 * 1024 * 1024;
constexpr size_t kMaxListedDocumentsBytes = 16 * 1024 * 1024;
constexpr int kMaxListedDocuments = 64;
// A file that cannot be read (UTF-16, binary bytes: control bytes with at
// most half of the lines that show text settings, a folder, a FIFO, ...) is
// named and the defaults stay; the next WriteSettingsFile first moves it to
// settings.dat.1 (.2, ...) and says so on the console. Otherwise lines
// holding a NUL byte are named and left out, and the others are used: a
// configuration that lost its name line is named after its program (or its
// number), and two configurations never merge, whichever of their lines were
// lost. Where lines of a later column follow lines lost inside a
// configuration, and the lost lines may have held its end and the next one's
// start, they make a configuration of their own, and the file is kept as
// settings.dat.1 (.2, ...) before it is first written over, as the console
// says. A UTF-8 byte-order mark and DOS end marks (byte 26) closing the file
// are skipped.
void LoadSettingsFile(SettingsUse use = SettingsUse::Environment);

// The file's text for the current settings, and its reading.
String SettingsText();
// Applies every line: its key up to the first "@", its value after it,
// both trimmed. The line numbers (from 1) of what could not be read whole.
struct SettingsReading {
  std::vector<int> nulLines;     // left out: they hold a NUL byte
  std::vector<int> untoldLines;  // emulator lines that start a configuration of their own after lines lost
};
SettingsReading ApplySettingsText(const String& text, SettingsUse use = SettingsUse::Environment);
// What was wrong with the stack address of the last reading (the address
// stayed as it was); empty when nothing.
String SettingsStackProblem();

String BoolToDigitString(bool value);
// A layout fraction as written: the single-precision value with 17 digits.
String FractionText(double value);

}  // namespace app
