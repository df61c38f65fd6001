#pragma once
// The single entry that compiles one statement line of the normalised source.
#include "platform/text.h"

namespace driver {

using StatementCompiler = String (*)(const String& line);

String CompileStatement(const String& line);

}  // namespace driver
