#pragma once
// Peephole optimiser of generated assembly: removed lines become comments.
#include "platform/text.h"

namespace assembler {

String OptimiseAssembly(const String& text);

}  // namespace assembler
