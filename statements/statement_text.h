#pragma once
// The common frame of a statement compiler: its token starts the line, and
// the rest of the line, trimmed, is its argument.
#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "platform/text.h"

namespace statements {

bool BeginsWithToken(const String& line, const String& token);
String ArgumentText(const String& line, const String& token);
// For a statement that takes no value: text after its token is ignored,
// with a warning that names it.
void IgnoreArgument(const String& line, const String& token, const String& statement);
// A label or a variable named in parentheses is reported (core/errors.h).
using core::ReportIfNameInParentheses;

// The operands of a statement: the text split at every comma that stands
// outside parentheses and quotes, so that an element M(1,2) or a quoted
// "A,B" stays one operand. Empty parts stay, no part is trimmed.
std::vector<String> SplitOperands(const String& text);
// Parts after the first `used` are ignored, as the language has them: they
// are dropped, with a warning naming the statement and the ignored text.
void IgnoreSurplusParts(std::vector<String>& parts, size_t used, const String& statement);

}  // namespace statements
