#pragma once
// The common frame of a statement compiler: its token starts the line, and
// the rest of the line, trimmed, is its argument.
#include <cstddef>
#include <vector>

#include "platform/text.h"

namespace statements {

bool BeginsWithToken(const String& line, const String& token);
String ArgumentText(const String& line, const String& token);
// For a statement that takes no value: text after its token is ignored,
// with a warning that names it.
void IgnoreArgument(const String& line, const String& token, const String& statement);
// A label or a variable is named, never computed: one written in
// parentheses is reported ("A label is written without parentheses: (L)")
// before it can reach the assembler as part of a name. `what` is "label" or
// "variable name".
bool ReportIfNameInParentheses(const String& operand, const String& what);

// The operands of a statement: the text split at every comma that stands
// outside parentheses and quotes, so that an element M(1,2) or a quoted
// "A,B" stays one operand. Empty parts stay, no part is trimmed.
std::vector<String> SplitOperands(const String& text);
// Parts after the first `used` are ignored, as the language has them: they
// are dropped, with a warning naming the statement and the ignored text.
void IgnoreSurplusParts(std::vector<String>& parts, size_t used, const String& statement);

}  // namespace statements
