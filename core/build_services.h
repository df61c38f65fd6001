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
// without running one), the image path as one argument, then the words of
// the options that follow it; no waiting.
// 0 when started, -1 when it could not be started.
int RunCommand(const String& program, const String& options, const String& imagePath,
               const String& optionsAfter = String());

}  // namespace core
