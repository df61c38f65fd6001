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
  // A project, page or option file may itself be called log.txt, and so may
  // a -FILEPROJ file named by mistake, which the build never read.
  bool isInput = platform::SameFile(project, logPath);
  for (const std::string& input : platform::LoadedFiles()) isInput = isInput || platform::SameFile(input, logPath);
  if (isInput)
    std::cout << "ERROR: the log is not written: " << logPath << " is an input of the build" << std::endl;
  else if (!platform::WriteFileBytes(logPath, platform::NarrowToBytes(core::g_batchLog)))
    std::cout << "ERROR: cannot write " << logPath << std::endl;
  return result == driver::BatchResult::Built ? 0 : 1;
}

}  // namespace app
