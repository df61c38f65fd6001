#pragma once
// The program generator: the assembly text of one page.
#include "platform/text.h"

namespace driver {

// The template frame of the current page, before its body.
String ProgramFrame();
// The page's assembly compiled from its normalised source; measures the page.
String GenerateProgramAssembly(const String& source);

}  // namespace driver
