#pragma once
// The generated program's cartridge header and the code that prepares the
// machine once before the first statement of page 0 runs.
#include "platform/text.h"

namespace core {

// "@ROMHEADER@": cartridge header and INIT routine (ROM target), else nothing.
String FillRomHeader(const String& text);
// "@HEADERINCLUDE@": start-up code run once from the label "start".
String FillStartupCode(const String& text);
// "@INCLUDERAND@": seeding of the random-number routine when RND is used.
String FillRandomSeed(const String& text);

// The end of page 0's body: a loop that keeps the CPU there when the last
// statement has run, so execution never runs on past the generated code.
String MainPageEndCode();

}  // namespace core
