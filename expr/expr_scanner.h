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
// The expression without the parentheses that enclose all of it, however
// many pairs: "((B))" is "B", "(B)*(C)" and "()" stay as they are. Blanks
// around it go.
String WithoutEnclosingParentheses(const String& expression);
// The index of the ")" that closes the "(" at open, outside double quotes;
// npos when it is never closed.
size_t ClosingParenthesis(const String& text, size_t open);
// Characters visited by the two functions above since the program started:
// the work that a deeply nested expression costs.
extern long long g_parenthesisScanSteps;

}  // namespace expr
