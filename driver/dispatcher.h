#pragma once
// The single entry that compiles one statement line of the normalised source.
#include <vector>

#include "platform/text.h"

namespace driver {

using StatementCompiler = String (*)(const String& line);

String CompileStatement(const String& line);
// Sets the players' flags for the directives anywhere in the main page's
// normalised lines, so that statements above a directive know it is there.
void NoteMainPagePlayers(const std::vector<String>& lines);

}  // namespace driver
