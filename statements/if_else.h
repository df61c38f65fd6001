#pragma once
// IF ... THEN heads jump to "cond_" + n when false; ELSE and ENDIF define
// those labels and advance n.
#include "platform/text.h"

namespace statements {

String CompileIfStatement(const String& line);
String CompileElseStatement(const String& line);
String CompileEndIfStatement(const String& line);

// Braces { } group comparisons this many levels deep at most, as
// parentheses do in expressions.
constexpr int kMaxBraceDepth = 99;
// The deepest nesting of braces outside quotes, in one pass.
int DeepestBraces(const String& condition);

// The condition with its comparators and logic words marked; ends in a blank.
String MarkCondition(const String& condition);

}  // namespace statements
