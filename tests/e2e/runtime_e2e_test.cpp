// The runtime library on an emulated MSX: a hand-written cartridge includes
// the library files, converts numbers and prints them through the BIOS.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/image_writer.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

std::string TestsFolder() { return VORLANE_TESTS_DIR; }

int RunShell(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RuntimeCartridge, PrintsConvertedNumbers) {
  std::string runner = TestsFolder() + "/e2e/msxrun.sh";
  std::string output;
  if (RunShell("'" + runner + "' --check", output) != 0) GTEST_SKIP() << "openMSX or C-BIOS is not installed";

  core::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  auto source = platform::LoadFileBytes(TestsFolder() + "/e2e/fixtures/runtime_print.asm");
  ASSERT_TRUE(source.has_value());
  assembler::g_asmSourceText = platform::WidenBytes(*source);
  assembler::g_codeStartAddress = 0x4000;
  core::g_currentPage = 0;
  assembler::AssembleProgram();
  ASSERT_TRUE(assembler::g_assemblySucceeded) << platform::NarrowToBytes(assembler::g_asmErrors);

  fs::path folder = fs::temp_directory_path() / ("vorlane_rt_e2e_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  core::g_target = 0;
  std::string rom = platform::NarrowToBytes(
      assembler::WriteBatchOutputImage(platform::WidenBytes((folder / "numbers.msxproj").string())));
  int code = RunShell("'" + runner + "' '" + rom + "' 6 2>&1", output);
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  // Each text ends a screen row (the row may start with the screen's margin).
  const char* lines[] = {" -12345\n", " 6.28318\n", " 1.414214\n", " 0.3333333\n", " -1.689E+12\n",
                         " A             B\n"};
  for (const char* line : lines) EXPECT_NE(output.find(line), std::string::npos) << line << output;
}

}  // namespace
