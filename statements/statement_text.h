#pragma once
// The common frame of a statement compiler: its token starts the line, and
// the rest of the line, trimmed, is its argument.
#include "platform/text.h"

namespace statements {

bool BeginsWithToken(const String& line, const String& token);
String ArgumentText(const String& line, const String& token);
// For a statement that takes no value: true (and a syntax error reported)
// when the line starts with the token and something follows it.
bool ReportSurplusArgument(const String& line, const String& token);

}  // namespace statements
