#pragma once
// Small builders for lines of generated assembly.
#include <initializer_list>

#include "platform/text.h"

namespace core {

// The lines joined, each followed by CR LF; an empty item is an empty line.
String Lines(std::initializer_list<String> lines);
// "$" and four upper-case hexadecimal digits of the low 16 bits.
String HexOperand(long long value);

}  // namespace core
