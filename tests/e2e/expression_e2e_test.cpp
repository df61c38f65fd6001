// A program of assignments, built from the command line, computes its values
// on an emulated MSX: integer, byte, float and string expressions, element
// targets with computed indexes and built-in calls.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ExpressionsOnMsx, AssignmentsLeaveTheirValuesInRam) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;
  // A folder of its own: runs of the suite at the same time must not meet.
  std::string pattern = (fs::temp_directory_path() / "vorlane_expressions_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "no scratch folder";
  fs::path folder = fs::path(pattern) / "project";
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / "expressions", folder);
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  std::string project = (folder / "demo.msxproj").string();
  ASSERT_EQ(e2e::RunShell("'" + program + "' '-FILEPROJ=" + project + "' -TARGET=ROM 2>&1", output), 0)
      << output;
  std::string rom = (folder / "demo.rom").string();
  ASSERT_EQ(e2e::RunShell("'" + e2e::Runner() + "' '" + rom + "' 6 32768 62 2>&1", output), 0) << output;
  fs::remove_all(pattern);
  // From $8000 in declaration order: A 7, B 5, C 3, I 2 (INT), P 200 (BYTE);
  // X = A+B*C = 22, Y = (A+B)*C-$10 = 20, Q = P&15+1 = 9; T(0..3) with
  // T(2) = X-2*C = 16 and T(3) = -A; F = A/2 = 3.5 (IEEE single);
  // G = F*4 = 14, H = SQR(T(2))*2+INT(F) = 11; S = "ABCD", U = S+"E".
  const std::string expected =
      "peek: 07 00 05 00 03 00 02 00 C8 16 00 14 00 09 00 00 00 00 10 00 F9 FF 00 00 60 40 0E 00 "
      "0B 00 41 42 43 44 00 00 00 00 00 00 00 00 00 00 00 00 41 42 43 44 45 00 00 00 00 00 00 00 "
      "00 00 00 00\n";
  EXPECT_NE(output.find(expected), std::string::npos) << output;
}

}  // namespace
