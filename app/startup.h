#pragma once
#include <string>
#include <vector>

namespace app {

class ProgramWindow;

// Runs the program with its arguments (program path first); the exit code.
// Without arguments, or with one document, the editing environment runs in
// `window`; a build without a window passes nullptr.
int RunProgram(const std::vector<std::string>& args, ProgramWindow* window = nullptr);

}  // namespace app
