#pragma once
// An expression written with MSX-BASIC's operators MOD, \, AND, OR and XOR,
// rewritten with this language's %, INT( / ), &, | and ~ in the grouping
// MSX-BASIC gives it: B*3 MOD 7 is (B*3) % 7 here, as % binds tighter.
#include "platform/text.h"

namespace core {

// The message for an expression as written (blanks or none) whose error
// was found at `token`: "Syntax Error: MOD is no operator of an expression:
// write (B*3) % 7"; empty when the expression holds none of those operators
// where the token stands or does not read as an MSX-BASIC expression.
String OtherBasicOperatorMessage(const String& expression, const String& token);

}  // namespace core
