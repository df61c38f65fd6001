#pragma once
// Statements that act on the page as a whole: IncludeFile and the directives
// #Imports, #LenStrings and #SetVarAddress. Each takes one trimmed normalised
// line and returns "" unless the line starts with its keyword token.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace core {

// Pages 1.. that #Imports can add: every page needs a slot in the page
// tables (16, page 0 included).
constexpr int kMaxImportedPages = 15;
// The string lengths #LenStrings accepts.
bool IsAllowedStringLength(int n);

// The path of a file named relative to the project folder ("\" and "/" both
// accepted); nothing when there is no project (the editor has no document).
std::optional<String> ResolveProjectFilePath(const String& name);

// A file of the project folder read whole. Without a project nothing is
// reported; a missing or unreadable file is reported with its path.
enum class ProjectFileStatus { NoProject, Reported, Loaded };
struct ProjectFile {
  ProjectFileStatus status = ProjectFileStatus::NoProject;
  String path;
  std::string bytes;
};
// At most `limit` bytes are read; a longer file is reported as too large.
ProjectFile LoadProjectFile(const String& name);
ProjectFile LoadProjectFile(const String& name, size_t limit);

// The text of an ".asm"/".z80" file of the project folder, or its bytes as
// "defb" lines for any other file.
String CompileIncludeFileStatement(const String& line);
// Bytes as "defb" lines of at most 32 decimal values, each line ended by CR LF
// (a final CR LF is added after a full last line).
String DefbLinesOfBytes(std::string_view bytes);
// "#Imports n,file": records file as the next page. Always "".
String CompileImportsDirective(const String& line);
// "#LenStrings=n": the length of STRING variables from here on. Always "".
String CompileLenStringsDirective(const String& line);
// "#SetVarAddress=address": where the next variable is placed. Always "".
String CompileSetVarAddressDirective(const String& line);

}  // namespace core
