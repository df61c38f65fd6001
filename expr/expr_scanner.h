#pragma once
// The expression scanner: turns the right side of an assignment into the
// token array, with built-in calls and element reads as postfix codes,
// two-dimensional indexes made linear, unary minus made binary and
// hexadecimal literals made decimal.
#include "platform/text.h"

namespace expr {

// Fills the token array from a trimmed expression. False after an error has
// been reported; the tokens are then incomplete.
bool ScanExpression(const String& expression);

}  // namespace expr
