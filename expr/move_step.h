#pragma once
// The step without an operator: one value copied into a destination and
// converted between BYTE, INT, FLOAT and STRING.
#include "platform/text.h"

namespace expr {

// destination: a variable, a scratch variable or an array element
// NAME(index); source: a variable, a decimal or "$" hexadecimal literal, a
// quoted string literal or an array element. The code ends with CR LF; it is
// empty after a reported error (4 for an unknown operand, 6 for a pair of
// types that cannot be converted).
String CompileMoveStep(const String& destination, const String& source);

}  // namespace expr
