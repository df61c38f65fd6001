#pragma once
// The common frame of a statement compiler: its token starts the line, and
// the rest of the line, trimmed, is its argument.
#include "platform/text.h"

namespace statements {

bool BeginsWithToken(const String& line, const String& token);
String ArgumentText(const String& line, const String& token);

}  // namespace statements
