#pragma once
// GETCOLLISION r,x1,y1,w1,h1,x2,y2,w2,h2: 255 into r when the two
// rectangles overlap (touching edges count), else 0; an inline subroutine.
#include "platform/text.h"

namespace statements {

String CompileGetCollisionStatement(const String& line);

}  // namespace statements
