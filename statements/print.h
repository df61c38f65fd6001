#pragma once
// PRINT: one item (variable, literal or expression of any type) turned into
// text in the string buffer and written by the print routine, then a new
// line, a tabulation (trailing ",") or nothing (trailing ";").
#include "platform/text.h"

namespace statements {

String CompilePrintStatement(const String& line);
// 0: new line, 2: tabulation, anything else: nothing.
String EmitPrintSeparator(int mode);

}  // namespace statements
