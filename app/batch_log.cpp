#include "app/batch_log.h"

#include <iostream>

#include "driver/batch_build.h"
#include "core/globals.h"
#include "platform/files.h"

namespace app {

int WriteBatchLogFile() {
  driver::BatchResult result = driver::BuildProjectBatch();
  std::string project = platform::NarrowToBytes(core::g_cmdProjectFile);
  std::string folder = platform::FolderOfPath(project);
  std::string logPath = folder.empty() ? "log.txt" : platform::JoinPath(folder, "log.txt");
  if (!platform::WriteFileBytes(logPath, platform::NarrowToBytes(core::g_batchLog)))
    std::cout << "ERROR: cannot write " << logPath << std::endl;
  return result == driver::BatchResult::Built ? 0 : 1;
}

}  // namespace app
