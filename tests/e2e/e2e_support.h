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

// The runner's "text:" rows without their leading blanks, one line each;
// empty rows are left out unless keepEmpty.
inline std::string ScreenRows(const std::string& output, bool keepEmpty = false) {
  std::string shown;
  for (size_t at = 0; (at = output.find("text:", at)) != std::string::npos; at += 5) {
    size_t end = output.find('\n', at);
    std::string row = output.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
    size_t text = row.find_first_not_of(' ');
    row = text == std::string::npos ? std::string() : row.substr(text);
    if (keepEmpty || !row.empty()) shown += row + "\n";
  }
  return shown;
}

}  // namespace e2e
