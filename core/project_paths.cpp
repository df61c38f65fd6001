/*
 * Gives the path of the project being built (the -FILEPROJ file in batch mode, else what the
 * shell's provider returns) and derives the folder and program-relative paths from it; each is
 * empty when there is none.
 */
#include "core/project_paths.h"

#include "core/globals.h"
#include "platform/files.h"

namespace core {

DocumentPathProvider g_editorDocumentPath = nullptr;

String CurrentProjectFilePath() {
  if (g_batchMode) return g_cmdProjectFile;
  return g_editorDocumentPath ? g_editorDocumentPath() : String();
}

std::string CurrentProjectFolder() {
  String path = CurrentProjectFilePath();
  if (path.empty()) return std::string();
  return platform::FolderOfPath(platform::NarrowToBytes(path));
}

// With no project the folder is empty, and JoinPath receives that empty folder with the name.
std::string ProjectRelativePath(const String& name) {
  return platform::JoinPath(CurrentProjectFolder(), platform::NarrowToBytes(name));
}

}  // namespace core
