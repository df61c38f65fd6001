#pragma once

namespace app {

// Runs the command-line build and writes "log.txt" beside the project, when
// a project was read.
// The program's exit code: 0 when the image was built.
int WriteBatchLogFile();

}  // namespace app
