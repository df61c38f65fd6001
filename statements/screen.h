#pragma once
// Screen control: SCREEN mode[,sprite size], SETPAGE display[,active],
// SETSCROLL a[,b[,c[,d]]] and CLS.
#include "platform/text.h"

namespace statements {

String CompileScreenStatement(const String& line);
String CompileSetPageStatement(const String& line);
String CompileSetScrollStatement(const String& line);
String CompileClsStatement(const String& line);

}  // namespace statements
