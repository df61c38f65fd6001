// A hand-written cartridge assembled by our assembler and written by our ROM
// writer runs on an emulated MSX: the text it prints through the BIOS is on
// the screen and its marker byte is in RAM.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/cartridge_support.h"

namespace {

using e2e::RunShell;
using e2e::Runner;

namespace fs = std::filesystem;

TEST(Cartridge, PrintsThroughTheBiosAndWritesItsMarker) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;

  fs::path folder = fs::temp_directory_path() / ("vorlane_e2e_" + std::to_string(::getpid()));
  std::string problem;
  std::string rom = e2e::BuildCartridge("hello.asm", folder, "hello", problem);
  ASSERT_FALSE(rom.empty()) << problem;
  ASSERT_EQ(rom, (folder / "hello.rom").string());

  int code = RunShell("'" + Runner() + "' '" + rom + "' 6 49152 1 2>&1", output);
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("mode: TEXT40"), std::string::npos) << output;
  EXPECT_NE(output.find("HELLO FROM VORLANE"), std::string::npos) << output;
  EXPECT_NE(output.find("peek: 5A\n"), std::string::npos) << output;
}

}  // namespace
