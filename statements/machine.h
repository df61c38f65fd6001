#pragma once
// Statements that reach the machine directly: the user interrupt routine
// (StartInterrupt, StopInterrupt), the sound chip (Sound), the RAM segment of
// the variables (SetVarsPage), inline assembly (AsmLine) and the addresses of
// variables and program lines (GetAddressVar, GetAddressLine).
#include "platform/text.h"

namespace statements {

// StartInterrupt page,label
String CompileStartInterruptStatement(const String& line);
// Fixed lines for any line.
String CompileStopInterruptStatement(const String& line);
// Sound register,value
String CompileSoundStatement(const String& line);
// SetVarsPage segment
String CompileSetVarsPageStatement(const String& line);
// AsmLine "text": the text as one line without CR LF.
String CompileAsmLineStatement(const String& line);
// GetAddressVar target,variable
String CompileGetAddressVarStatement(const String& line);
// GetAddressLine target,line or label
String CompileGetAddressLineStatement(const String& line);

}  // namespace statements
