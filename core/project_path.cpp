#include "core/project_path.h"

#include "core/globals.h"
#include "platform/files.h"

namespace core {

DocumentPathSource g_documentPathSource = nullptr;

std::optional<String> ProjectFolder() {
  std::optional<String> document;
  if (g_batchMode)
    document = g_cmdProjectFile;
  else if (g_documentPathSource)
    document = g_documentPathSource();
  if (!document) return std::nullopt;
  return platform::WidenBytes(platform::FolderOfPath(platform::NarrowToBytes(*document)));
}

std::optional<String> ResolveProjectFilePath(const String& name) {
  std::optional<String> folder = ProjectFolder();
  if (!folder) return std::nullopt;
  // A project path without a folder names a file of the working folder, so
  // its files are found there too (not at the root of the file system).
  return platform::WidenBytes(
      platform::JoinPath(platform::NarrowToBytes(*folder), platform::NarrowToBytes(name)));
}

}  // namespace core
