#pragma once
// The operator code generator: one step that gives a destination the value of
// a left operand combined with a right one by a binary operator.
#include "platform/text.h"

namespace expr {

// op is one of "*", "/", "+", "-", "^" (arithmetic, and joining of strings)
// and "%", "&", "|", "~" (16-bit integer routines, 8-bit inline forms). The
// lines end with CR LF; the text is empty after a reported error: 4 for an
// unknown operand, 6 for types no case combines, 1 for an unknown operator.
String CompileBinaryOperation(const String& destination, const String& left, const String& op,
                              const String& right);

}  // namespace expr
