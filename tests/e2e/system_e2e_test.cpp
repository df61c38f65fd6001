// Programs with the system statements run on an emulated MSX: a user
// interrupt routine counts interrupts, the sound chip holds the values that
// Sound wrote, address statements give the assembler's addresses, and
// SetVarsPage switches the RAM segment of the variables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunShell;

// The numbers after "<key>:" on the runner's output line for key.
std::vector<int> Values(const std::string& output, const std::string& key, int base = 10) {
  size_t at = output.find("\n" + key + ":");
  std::vector<int> values;
  if (at == std::string::npos) return values;
  std::istringstream line(output.substr(at + key.size() + 2, output.find('\n', at + 1) - at - key.size() - 2));
  std::string word;
  while (line >> word) values.push_back(std::stoi(word, nullptr, base));
  return values;
}

// Builds the project folder tests/e2e/projects/<name> as a cartridge and runs
// it with the runner's options and its "SECONDS ADDR LEN"; the runner's output.
std::string BuildAndRun(const std::string& name, const std::string& runnerOptions, const std::string& run) {
  fs::path folder = fs::temp_directory_path() / ("vorlane_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / name, folder);
  std::string output;
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  EXPECT_EQ(RunShell("'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() + "' -TARGET=ROM 2>&1",
                     output),
            0)
      << output;
  std::string rom = (folder / "demo.rom").string();
  EXPECT_EQ(RunShell("'" + e2e::Runner() + "' " + runnerOptions + " '" + rom + "' " + run + " 2>&1", output), 0) << output;
  fs::remove_all(folder);
  return output;
}

class SystemStatementsOnMsx : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  }
};

TEST_F(SystemStatementsOnMsx, InterruptRoutineSoundAndAddresses) {
  std::string tcl = std::string(VORLANE_TESTS_DIR) + "/e2e/fixtures/psg_regs.tcl";
  std::string output = BuildAndRun("interrupt", "--tcl '" + tcl + "'", "5 32768 8");
  // C, P, Q, S from $8000: C counts the interrupts since S = TIME was taken.
  std::vector<int> peek = Values(output, "peek", 16);
  ASSERT_EQ(peek.size(), 8u) << output;
  const int count = peek[0] + 256 * peek[1], p = peek[2] + 256 * peek[3], q = peek[4] + 256 * peek[5],
            start = peek[6] + 256 * peek[7];
  std::vector<int> jiffy = Values(output, "jiffy");
  ASSERT_EQ(jiffy.size(), 1u) << output;
  EXPECT_GT(count, 50) << output;
  EXPECT_LE(std::abs(jiffy[0] - start - count), 1) << output;
  // P holds the address of C; Q that of the routine. StartInterrupt's
  // fix-up wrote the address of the routine's wrapper, at the end of the
  // page, into the jump at $CB80.
  EXPECT_EQ(p, 0x8000);
  std::vector<int> hook = Values(output, "hook");
  ASSERT_EQ(hook.size(), 4u) << output;
  EXPECT_EQ(hook[0] & 0x09, 0x01);  // calls on, routine not running
  EXPECT_EQ(hook[1], 0xC3);
  EXPECT_GT(hook[2] + 256 * hook[3], q);
  EXPECT_LT(hook[2] + 256 * hook[3], 0x8000);
  EXPECT_GE(q, 0x4010);
  // Sound 0,171 / 8,15 / 7,127: the mixer keeps bit 6 clear and bit 7 set.
  std::vector<int> psg = Values(output, "psg");
  ASSERT_EQ(psg.size(), 14u) << output;
  EXPECT_EQ(psg[0], 171);
  EXPECT_EQ(psg[8], 15);
  EXPECT_EQ(psg[7], 191);
}

// C-BIOS has no disk ROM, so the disk target cannot start; the cartridge on
// an MSX2 has the same memory mapper behind port $FE.
TEST_F(SystemStatementsOnMsx, SetVarsPageSwitchesTheVariablesSegment) {
  std::string output = BuildAndRun("varspage", "--machine C-BIOS_MSX2", "6 49408 2");
  EXPECT_EQ(Values(output, "peek", 16), (std::vector<int>{11, 22})) << output;
}

}  // namespace
