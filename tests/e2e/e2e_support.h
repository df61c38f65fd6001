#pragma once
// Shared by the end-to-end tests: running a command and the emulator runner.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace e2e {

// Runs the command through the shell (test-only: the paths are our own) and
// returns its exit code, with standard output in output.
inline int RunShell(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Runner() { return std::string(VORLANE_TESTS_DIR) + "/e2e/msxrun.sh"; }

// True when openMSX and C-BIOS are installed.
inline bool EmulatorAvailable() {
  std::string output;
  return RunShell("'" + Runner() + "' --check", output) == 0;
}

}  // namespace e2e
