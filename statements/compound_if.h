#pragma once
// Conditions the inline IF code cannot take: each comparison goes into a byte
// temporary, the logic words combine them into VARBYT0, which is tested.
#include "platform/text.h"

namespace statements {

// condition: marked as by MarkCondition; label: "cond_" + n.
String CompileCompoundIfCondition(const String& condition, const String& label);

}  // namespace statements
