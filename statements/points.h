#pragma once
// Statements on one point of the graphics screen: PSET (x,y)[,colour[,op]],
// GETPOINT variable,x,y, PAINT (x,y),colour,border and CIRCLE (x,y),r,colour.
#include "platform/text.h"

namespace statements {

String CompilePsetStatement(const String& line);
String CompileGetPointStatement(const String& line);
String CompilePaintStatement(const String& line);
String CompileCircleStatement(const String& line);

}  // namespace statements
