#pragma once
// A copy of the two-page label project in a folder of its own per test, and
// the program run on it as from the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/files.h"

namespace build_test {

struct ProgramRun {
  int code;
  std::string out;
};

class ProjectFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vorlane_build_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(std::filesystem::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / "label", dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return platform::LoadFileBytes(Path(name)).value_or("<none>"); }

  static ProgramRun Program(std::vector<std::string> args) {
    args.insert(args.begin(), "vorlane");
    ::testing::internal::CaptureStdout();
    int code = app::RunProgram(args);
    return {code, ::testing::internal::GetCapturedStdout()};
  }
  ProgramRun Build(const std::string& project, std::vector<std::string> more = {"-TARGET=ROM"}) const {
    more.insert(more.begin(), "-FILEPROJ=" + Path(project));
    return Program(more);
  }
  // Writes the program as the project file and builds it.
  ProgramRun BuildSource(const std::string& source, const std::string& project = "main.msxproj") const {
    Write(project, source);
    return Build(project);
  }

  std::filesystem::path dir_;
};

// Runs the body in a child process; its exit code, or 128 + the signal that
// ended it.
inline int ExitCodeOfChild(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An mtools command on a test's disk image: 0 when it ran, with its output.
inline int Mtools(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen(("MTOOLS_SKIP_CHECK=1 " + command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool MtoolsInstalled() {
  std::string out;
  for (const char* tool : {"mdir", "mcopy", "mmd", "mdel"})
    if (Mtools(std::string(tool) + " -V", out) != 0) return false;
  return true;
}

}  // namespace build_test
