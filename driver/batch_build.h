#pragma once
// The command-line build of a whole project.
#include "platform/text.h"

namespace driver {

enum class BatchResult { Built, NoProject, Failed };

// Compiles, assembles and writes the image of g_cmdProjectFile, then starts
// the emulator when one is given. Messages go to standard output and, in a
// command-line build, to g_batchLog.
BatchResult BuildProjectBatch();

// The state of a new build: memory image, tables, counters, flags and the
// built-in variables. Also used by the whole-page fuzz target.
void ResetBuildState();

}  // namespace driver
