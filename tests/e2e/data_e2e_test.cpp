// DATA tables read back on an emulated MSX: the values are in RAM where the
// variables live and the printed lines are on the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

// Builds the project folder's demo.msxproj into a ROM, runs it for six
// emulated seconds and returns the runner's output (screen and RAM from $8000).
std::string BuildAndRun(const std::string& project, int peekLength) {
  std::string output;
  fs::path folder = fs::temp_directory_path() / ("vorlane_data_" + std::to_string(::getpid()) + "_" + project);
  fs::remove_all(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / project, folder);
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  std::string build = "'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() + "' -TARGET=ROM 2>&1";
  EXPECT_EQ(e2e::RunShell(build, output), 0) << output;
  std::string run = "'" + e2e::Runner() + "' '" + (folder / "demo.rom").string() + "' 6 32768 " +
                    std::to_string(peekLength) + " 2>&1";
  EXPECT_EQ(e2e::RunShell(run, output), 0) << output;
  fs::remove_all(folder);
  return output;
}

// The program's last statement sets a marker byte; without it the program
// hung or ran into data, which shows here rather than as a timeout.
void ExpectReachedItsEnd(const std::string& output, const std::string& peek, size_t markerIndex) {
  size_t at = output.find("peek:");
  ASSERT_NE(at, std::string::npos) << output;
  std::string marker = output.substr(at + 5 + 3 * markerIndex, 3);
  ASSERT_EQ(marker, " 01") << "the program never reached its last statement: it hangs or ran into its data\n"
                           << output;
  EXPECT_NE(output.find(peek), std::string::npos) << output;
}

class DataTablesOnMsx : public ::testing::TestWithParam<const char*> {};

// Both programs declare, from $8000: B (byte), I (int), F (float), S (string,
// 16 bytes), BA(3), IA(2), FA(2), SA(2), N and the end marker D; they read
// integers, bytes, floats and strings after RESTORE of each table (several
// DATA lines each), then go back to the first table with RESTORE alone.
TEST_P(DataTablesOnMsx, ValuesReachTheirVariablesAndTheScreen) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output = BuildAndRun(GetParam(), 72);
  // B 7; I -2; F 1.5; S "HELLO"; BA -1 $2A 44 -> FF 2A 2C; IA $1234 4464 ->
  // 1234 1170; FA -0.25 1000000; SA "MSX WORLD" and "" (a string variable
  // receives its whole cell from the scratch buffer, so the empty text keeps
  // the buffer's older bytes after its 0); N 7 (first table again); D 1.
  const std::string peek =
      "peek: 07 FE FF 00 00 C0 3F 48 45 4C 4C 4F 00 00 00 00 00 00 00 00 00 00 00 FF 2A 2C 34 12 70 11 "
      "00 00 80 BE 00 24 74 49 4D 53 58 20 57 4F 52 4C 44 00 00 00 00 00 00 00 00 53 58 20 57 4F 52 4C "
      "44 00 00 00 00 00 00 00 07 01\n";
  ExpectReachedItsEnd(output, peek, 71);
  EXPECT_NE(output.find("text:   -2\ntext:   7\ntext:   1.5\ntext:   HELLO\ntext:   7\n"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Programs, DataTablesOnMsx, ::testing::Values("data_label", "data_numbered"));

// Saved with LF line ends: READ before any RESTORE takes the first table,
// execution runs through DATA lines, a 26-letter text fills the 15 characters
// of S and leaves Z behind it alone, and RESTORE alone goes back to the first
// table.
TEST(DataFaultsOnMsx, ReadBeforeRestoreBoundedStringsAndEmptyRestore) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output = BuildAndRun("data_faults", 37);
  // A 11, B 22, S "ABCDEFGHIJKLMNO" and its 0, Z 85, T "OK" (with the
  // scratch buffer's older bytes behind its 0), C 11, D 1.
  const std::string peek =
      "peek: 0B 16 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 00 55 4F 4B 00 44 45 46 47 48 49 4A 4B 4C "
      "4D 4E 4F 00 0B 01\n";
  ExpectReachedItsEnd(output, peek, 36);
  EXPECT_NE(output.find("text:   ABCDEFGHIJKLMNO\ntext:   OK\n"), std::string::npos) << output;
}

}  // namespace
