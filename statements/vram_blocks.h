#pragma once
// Blocks between RAM and VRAM and drawing on bitmap screens:
// COPYVRAMTORAM, COPYRAMTOVRAM, DRAWBLOCK, DRAWXBLOCK and DRAWTEXT.
#include "platform/text.h"

namespace statements {

String CompileCopyVramToRamStatement(const String& line);
String CompileCopyRamToVramStatement(const String& line);
String CompileDrawBlockStatement(const String& line);
String CompileDrawXBlockStatement(const String& line);
String CompileDrawTextStatement(const String& line);

}  // namespace statements
