#pragma once
// Compile errors: the first one of a build is printed, with its source line.
#include "platform/text.h"

namespace core {

// "Syntax Error", "Variable already exists", ... ; "Error" for unknown codes.
String ErrorMessageText(int code);
int ReportError(int code);
int ReportErrorText(const String& message);
// The message as the user may see it: no internal tokens or marker characters.
String CleanMessage(const String& message);

}  // namespace core
