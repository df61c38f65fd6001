#include "app/batch_log.h"

#include <iostream>

#include "core/batch_build.h"
#include "core/globals.h"
#include "platform/files.h"

namespace app {

int WriteBatchLogFile() {
  core::BatchResult result = core::BuildProjectBatch();
  std::string project = platform::NarrowToBytes(core::g_cmdProjectFile);
  std::string folder = platform::FolderOfPath(project);
  std::string logPath = folder.empty() ? "log.txt" : platform::JoinPath(folder, "log.txt");
  if (!platform::WriteFileBytes(logPath, platform::NarrowToBytes(core::g_batchLog)))
    std::cout << "ERROR: cannot write " << logPath << std::endl;
  return result == core::BatchResult::Built ? 0 : 1;
}

}  // namespace app
