#pragma once
#include <string>
#include <vector>

namespace app {

// Runs the program with its arguments (program path first); the exit code.
int RunProgram(const std::vector<std::string>& args);

}  // namespace app
