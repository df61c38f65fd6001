#pragma once
// Two-value statements on the cursor, the video processor and memory:
// LOCATE x,y, SETVDP register,value, VPOKE address,value, POKE address,value.
#include "platform/text.h"

namespace statements {

String CompileLocateStatement(const String& line);
String CompileSetVdpStatement(const String& line);
String CompileVpokeStatement(const String& line);
String CompilePokeStatement(const String& line);

}  // namespace statements
