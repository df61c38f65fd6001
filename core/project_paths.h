#pragma once
// Where the project being built lives: the -FILEPROJ file in a command-line
// build, else the editor's main project document, else its active document.
#include <string>

#include "platform/text.h"

namespace core {

// Set by the shell: the path of the main project document, else of the
// active document; empty when there is neither.
using DocumentPathProvider = String (*)();
extern DocumentPathProvider g_editorDocumentPath;

// The project file's path; empty when there is none.
String CurrentProjectFilePath();
// The folder of that path (a byte path for the file services); empty when none.
std::string CurrentProjectFolder();
// A name from the program (with "\" or "/" separators) in the project folder.
std::string ProjectRelativePath(const String& name);

}  // namespace core
