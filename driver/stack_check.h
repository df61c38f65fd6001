#pragma once
// Where the generated program's stack starts, against what the build placed
// in memory.
#include "platform/text.h"

namespace driver {

// The bytes below the stack's top that the check keeps free of variables:
// return addresses, saved registers and the cells an interrupt routine's
// wrapper saves go there.
constexpr int kStackReserve = 256;

// What the stack would overwrite, for a warning; empty when nothing. The
// stack's first byte is the one below its top (g_stackAddress): warned when
// that byte lies below $8000 (ROM or the program's page, where the stack
// cannot be written) or in the system area from $F380, and when a declared
// variable of the build or the runtime's work areas ($C040-$CCFF, up to
// $D0BF with music or effects) lie within kStackReserve bytes below the
// top. Reads the variable table and the flags of the build just made.
String StackPlacementWarning();

}  // namespace driver
