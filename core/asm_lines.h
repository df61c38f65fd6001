#pragma once
// Small builders for lines of generated assembly.
#include <initializer_list>

#include "platform/text.h"

namespace core {

// The lines joined, each followed by CR LF; an empty item is an empty line.
String Lines(std::initializer_list<String> lines);
// "$" and four upper-case hexadecimal digits of the low 16 bits.
String HexOperand(long long value);
// Bytes the generated lines assemble to: Z80 instructions, DEFB, DEFW and
// DEFS of a written size. A line it cannot size counts as more than a
// relative jump reaches, so the sum is never too small.
int CodeBytes(const String& lines);
// "jr" with the condition (none when empty) to the label when the code
// between the jump and the label is within its reach, else "jp".
String JumpOver(const String& condition, const String& label, const String& between);

}  // namespace core
