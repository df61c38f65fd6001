#pragma once
// Colours and palettes: COLOR fore[,back[,border]], COLOR=(entry,r,g,b),
// COLOR=NEW, SETPALETTE variable and SETPALETTEFROMLABEL label.
#include "platform/text.h"

namespace statements {

String CompileColorStatement(const String& line);
String CompileSetPaletteStatement(const String& line);
String CompileSetPaletteFromLabelStatement(const String& line);

}  // namespace statements
