#pragma once
// GOTO, GOSUB and RETURN: one Z80 instruction each, to the label that the
// front end gave the target line ("LAB" + number or "LAB_" + name).
#include "platform/text.h"

namespace statements {

String CompileGotoStatement(const String& line);
String CompileGosubStatement(const String& line);
String CompileReturnStatement(const String& line);

}  // namespace statements
