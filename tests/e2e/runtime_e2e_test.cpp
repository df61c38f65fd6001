// The runtime library on an emulated MSX: a hand-written cartridge includes
// the library files, converts numbers and prints them through the BIOS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "e2e/cartridge_support.h"
#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

TEST(RuntimeCartridge, PrintsConvertedNumbers) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;

  fs::path folder = fs::temp_directory_path() / ("vorlane_rt_e2e_" + std::to_string(::getpid()));
  std::string problem;
  std::string rom = e2e::BuildCartridge("runtime_print.asm", folder, "numbers", problem);
  ASSERT_FALSE(rom.empty()) << problem;
  int code = e2e::RunShell("'" + e2e::Runner() + "' '" + rom + "' 6 2>&1", output);
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  // Each text ends a screen row (the row may start with the screen's margin).
  const char* lines[] = {" -12345\n", " 6.28318\n", " 1.414214\n", " 0.3333333\n", " -1.689E+12\n",
                         " A             B\n"};
  for (const char* line : lines) EXPECT_NE(output.find(line), std::string::npos) << line << output;
}

}  // namespace
