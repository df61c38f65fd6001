#pragma once
// Small services of a build: saving a page's assembly, tidying blank lines,
// starting the emulator.
#include "platform/text.h"

namespace core {

// Every CR LF LF becomes CR LF, left to right in one pass.
String FixBlankLines(const String& text);
// Writes the text (low bytes) beside the project as <project><suffix>.asm.
// False when there is no project or the file cannot be written.
bool WriteAsmFile(const String& text, const String& suffix);
// The path WriteAsmFile writes to; empty when there is no project.
String AsmFilePath(const String& suffix);
// Starts the program with the words of the options (split as a shell would,
// without running one), the image path as one argument, the words naming
// the cartridge's mapper (CartridgeMapperOptions), then the words of the
// options that follow it; no waiting.
// 0 when started, -1 when it could not be started or a quote of the
// options is never closed.
int RunCommand(const String& program, const String& options, const String& imagePath,
               const String& optionsAfter = String());
// A ROM of several pages switches 8 KB banks by writes to $5000 and $7000:
// the Konami SCC mapper, which the emulator must be told, since a guess from
// the image can pick another one. The words to put right after the image
// ("-romtype KonamiSCC" for openMSX); none for a disk, a one-page ROM, or
// options that name a ROM type already. For an emulator whose option is
// not known, `note` (when given) gets a line that says which mapper to name.
String CartridgeMapperOptions(const String& program, const String& options, const String& optionsAfter,
                              String* note = nullptr);

}  // namespace core
