#pragma once
// One comparison "TARGET=LEFT op RIGHT" into code that stores 255 (true) or
// 0 (false) in the byte TARGET.
#include "platform/text.h"

namespace statements {

String CompileComparison(const String& text);

}  // namespace statements
