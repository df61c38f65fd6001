#pragma once
// COPY (x1,y1)-(x2,y2),page TO (x3,y3),page[,operation]: a rectangle of the
// graphics screen copied between video pages.
#include "platform/text.h"

namespace statements {

String CompileCopyStatement(const String& line);

}  // namespace statements
