#pragma once
// GetDate y,m,d,w and GetTime h,m,s: the clock of the disk system into
// variables (the year as a word, every other value as a byte).
#include "platform/text.h"

namespace statements {

String CompileGetDateStatement(const String& line);
String CompileGetTimeStatement(const String& line);

}  // namespace statements
