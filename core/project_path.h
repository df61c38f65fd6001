#pragma once
// Where the files a program names (include files, music, data) are looked for:
// the folder of the project being built.
#include <optional>

#include "platform/text.h"

namespace core {

// The path of the document the editor builds (the main project, else the
// active document), or nothing when no document is open. The shell installs
// it; without one the editor has no document.
using DocumentPathSource = std::optional<String> (*)();
extern DocumentPathSource g_documentPathSource;

// The folder of the -FILEPROJ project in a command-line build, else of the
// editor's document; nothing when the editor has no document.
std::optional<String> ProjectFolder();

// The path of a file named relative to the project folder ("\" and "/" both
// accepted in the name); nothing when there is no project folder.
std::optional<String> ResolveProjectFilePath(const String& name);

}  // namespace core
