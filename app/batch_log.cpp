#include "app/batch_log.h"

#include <iostream>

#include "core/errors.h"
#include "core/globals.h"
#include "driver/batch_build.h"
#include "driver/build_outputs.h"
#include "platform/files.h"

namespace app {

int WriteBatchLogFile() {
  driver::BatchResult result = driver::BuildProjectBatch();
  // The build checked the log's path with its other outputs: it is never an
  // input (a project, page or option file may be called log.txt) nor one of
  // the images.
  if (driver::OutputsRefused()) return 1;
  // Without a project there is no folder of the user's to log into.
  if (result == driver::BatchResult::NoProject) return 1;
  std::string logPath = driver::BatchLogPath();
  if (!platform::WriteFileBytes(logPath, platform::NarrowToBytes(core::g_batchLog))) {
    std::cout << "ERROR: cannot write " << core::OneLineBytes(logPath) << ": " << platform::LastWriteError() << std::endl;
    return 1;
  }
  return result == driver::BatchResult::Built ? 0 : 1;
}

}  // namespace app
