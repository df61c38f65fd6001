#pragma once
// LINE (x1,y1)-(x2,y2),colour[,B|BF[,operation]] and its short form
// LINE -(x2,y2),... that starts at the last graphics point.
#include "platform/text.h"

namespace statements {

String CompileLineStatement(const String& line);

}  // namespace statements
