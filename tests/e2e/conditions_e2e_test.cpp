// Compound IF conditions run on an emulated MSX, built with the optimiser on
// and off: both images must print the same lines. The program holds the
// conditions that once lost an earlier result (to a BYTE element, ASC or a
// brace group), compared a string element with itself, or typed a side by
// its first element.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

class CompoundConditionsOnMsx : public ::testing::TestWithParam<bool> {};

TEST_P(CompoundConditionsOnMsx, PrintTheSameLinesOptimisedOrNot) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const bool optimise = GetParam();
  fs::path folder = fs::temp_directory_path() / ("vorlane_compound_if_" + std::to_string(::getpid()) + "_" +
                                                 (optimise ? "optimised" : "plain"));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / "compound_if", folder / "project");
  // The command-line build reads the optimiser switch from the settings.
  fs::create_directories(folder / "config" / "vorlane");
  std::ofstream(folder / "config" / "vorlane" / "settings.dat") << "optimize@" << (optimise ? 1 : 0) << "\r\n";
  std::string output;
  const std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  ASSERT_EQ(e2e::RunShell("XDG_CONFIG_HOME='" + (folder / "config").string() + "' '" + program + "' '-FILEPROJ=" +
                              (folder / "project" / "demo.msxproj").string() + "' -TARGET=ROM 2>&1",
                          output),
            0)
      << output;
  ASSERT_EQ(e2e::RunShell("'" + e2e::Runner() + "' '" + (folder / "project" / "demo.rom").string() + "' 6 2>&1",
                          output),
            0)
      << output;
  fs::remove_all(folder);
  const std::string shown = e2e::ScreenRows(output);
  EXPECT_NE(shown.find("OK1\nOK2\nOK3\nOK4\nOK5\nOK6\nDONE\n"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(BothWays, CompoundConditionsOnMsx, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Optimised" : "Plain");
                         });

}  // namespace
