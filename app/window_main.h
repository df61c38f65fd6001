#pragma once
// The program with its GLFW window; only in builds that have the window layer.
#include <string>
#include <vector>

namespace app {

int RunProgramInWindow(const std::vector<std::string>& args);

}  // namespace app
