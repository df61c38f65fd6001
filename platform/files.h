#pragma once
// File and path services. Paths are byte strings (UTF-8 on Linux); names read
// from user text may use "\" or "/" as separators, and both are accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace platform {

enum class PathType { Missing, File, Folder };

PathType GetPathType(const std::string& path);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> LoadFileBytes(const std::string& path);
// The whole file widened one character per byte; empty when unreadable.
String LoadFileText(const std::string& path);
// Creates or truncates the file. False when it cannot be written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// Path pieces, with "/" and "\" both taken as separators.
std::string FolderOfPath(const std::string& path);     // without the trailing separator
std::string FileNameOfPath(const std::string& path);   // name with extension
std::string ExtensionOfPath(const std::string& path);  // without the ".", "" when none
// folder + "/" + name, where name may hold "\" separators.
std::string JoinPath(const std::string& folder, const std::string& name);
// "\" separators turned into "/".
std::string NormaliseSeparators(const std::string& path);

// Folder of the running executable, and the data folder beside it. The data
// folder can be overridden with the VORLANE_DATA environment variable.
std::string ExecutableFolder();
std::string DataFolder();

}  // namespace platform
