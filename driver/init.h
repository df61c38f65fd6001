#pragma once
// One-time (and per-build) initialisation of every compiler folder's globals.

namespace driver {

// Gives every table and default of the compiler, assembler, expression and
// statement folders its first value.
int InitGlobals();

}  // namespace driver
