// Whole projects built from the command line run on an emulated MSX: the
// DIM values and the markers left by a subroutine and by a routine of page 1
// are in RAM.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

using e2e::RunShell;
using e2e::Runner;

namespace fs = std::filesystem;

// The project of tests/e2e/projects copied to a scratch folder and its ROM
// built there by the command-line build; false when the build fails (its
// messages are in output).
bool BuildProjectCopy(const std::string& project, const fs::path& folder, std::string& output) {
  fs::remove_all(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / project, folder);
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  return RunShell("'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() + "' -TARGET=ROM 2>&1",
                  output) == 0;
}

class ProjectOnMsx : public ::testing::TestWithParam<const char*> {};

TEST_P(ProjectOnMsx, RunsWithItsVariablesAndMarkersInRam) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;

  fs::path folder =
      fs::temp_directory_path() / ("vorlane_project_" + std::to_string(::getpid()) + "_" + GetParam());
  fs::remove_all(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / GetParam(), folder);
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  std::string project = (folder / "demo.msxproj").string();

  ASSERT_EQ(RunShell("'" + program + "' '-FILEPROJ=" + project + "' -TARGET=ROM 2>&1", output), 0) << output;
  EXPECT_NE(output.find("LENGTH PAGE 1: "), std::string::npos) << output;
  EXPECT_NE(output.find("CREATE ROM... " + (folder / "demo.rom").string()), std::string::npos) << output;

  // Two pages make a 128 KB image; the generated page switching drives a
  // Konami SCC mapper, which openMSX cannot guess from the image.
  std::string rom = (folder / "demo.rom").string();
  ASSERT_EQ(fs::file_size(rom), 131072u);
  ASSERT_EQ(RunShell("'" + Runner() + "' --romtype KonamiSCC '" + rom + "' 6 32768 21 2>&1", output), 0) << output;
  fs::remove_all(folder);
  // Variables from $8000 in declaration order: A (byte) 42, N (int) 1234,
  // S (16-byte string) "HI", then M and P, set by the subroutine to $55 and
  // by the routine of page 1 to $AA.
  EXPECT_NE(output.find("peek: 2A D2 04 48 49 00 00 00 00 00 00 00 00 00 00 00 00 00 00 55 AA\n"),
            std::string::npos)
      << output;
}

// Pages of either style in one project: a label page calls a line of a
// numbered page, and a numbered page (its #Imports without a number) a label.
INSTANTIATE_TEST_SUITE_P(Projects, ProjectOnMsx,
                         ::testing::Values("label", "numbered", "mixed_label", "mixed_numbered"));

// Page 0 full of stores to $8000 (its first BYTE) looks to openMSX's guess
// like the plain Konami mapper, whose banks switch at $6000, $8000 and
// $A000: CallPage then lands in the wrong bank. The launch names the mapper
// right after the image, and with the words it gives, page 1 runs.
TEST(MultiPageRom, RunsWithTheMapperTheLaunchNames) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  fs::path folder = fs::temp_directory_path() / ("vorlane_mapper_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / "label", folder);
  std::string source;
  {
    std::ifstream in(folder / "demo.msxproj", std::ios::binary);
    source.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string stores;
  for (int i = 0; i < 20; ++i) stores += "  A = 7\r\n";
  size_t start = source.find("Start:");
  ASSERT_NE(start, std::string::npos);
  source.insert(source.find('\n', start) + 1, stores);
  std::ofstream(folder / "demo.msxproj", std::ios::binary) << source;
  // A stand-in called openmsx lists the words the launch gives it.
  fs::create_directory(folder / "bin");
  std::string record = (folder / "args.txt").string();
  std::ofstream(folder / "bin" / "openmsx") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                                   record + ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n";
  fs::permissions(folder / "bin" / "openmsx", fs::perms::owner_all);
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  std::string rom = (folder / "demo.rom").string();
  std::string output;
  ASSERT_EQ(RunShell("'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() + "' -TARGET=ROM '-EMULPATH=" +
                         (folder / "bin" / "openmsx").string() + "' '-EMULCOMM=-machine C-BIOS_MSX1 -cart' 2>&1",
                     output),
            0)
      << output;
  std::vector<std::string> words;
  for (int i = 0; i < 6000 && !fs::exists(record); ++i) ::usleep(10000);
  {
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) words.push_back(line);
  }
  auto image = std::find(words.begin(), words.end(), rom);
  ASSERT_NE(image, words.end()) << output;
  std::string after;
  for (auto w = image + 1; w != words.end(); ++w) after += " --after '" + *w + "'";
  EXPECT_EQ(after, " --after '-romtype' --after 'KonamiSCC'");
  ASSERT_EQ(RunShell("'" + Runner() + "'" + after + " '" + rom + "' 6 32768 21 2>&1", output), 0) << output;
  fs::remove_all(folder);
  // A is 7 after the stores; P was set to $AA by the routine of page 1.
  EXPECT_NE(output.find("peek: 07 D2 04 48 49 00 00 00 00 00 00 00 00 00 00 00 00 00 00 55 AA\n"), std::string::npos)
      << output;
}

}  // namespace

namespace {

// A loop that prints and decides: FOR/NEXT, IF/ELSE with a compound
// condition, PRINT of texts, integers and a float product.
TEST(PrintingProgram, ShowsItsLinesOnTheScreen) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  fs::path folder = fs::temp_directory_path() / ("vorlane_print_" + std::to_string(::getpid()));
  std::string output;
  ASSERT_TRUE(BuildProjectCopy("print", folder, output)) << output;
  ASSERT_EQ(RunShell("'" + Runner() + "' '" + (folder / "demo.rom").string() + "' 6 2>&1", output), 0) << output;
  fs::remove_all(folder);
  EXPECT_NE(output.find("text:   LINE 1\ntext:   NOT TWO\ntext:   LINE 2\ntext:   TWO\ntext:   LINE 3\n"
                        "text:   NOT TWO\ntext:   BOTH\ntext:   3\ntext:   DONE\n"),
            std::string::npos)
      << output;
}

}  // namespace

namespace {

// Programs a new user writes first, with their printed lines in order. The
// last line, DONE, shows that no loop hung on the way.
struct ScreenCase {
  const char* project;
  const char* lines;
};

class ScreenProgram : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenProgram, PrintsItsLinesAndEnds) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const ScreenCase& c = GetParam();
  fs::path folder = fs::temp_directory_path() /
                    ("vorlane_screen_" + std::to_string(::getpid()) + "_" + c.project);
  std::string output;
  ASSERT_TRUE(BuildProjectCopy(c.project, folder, output)) << output;
  ASSERT_EQ(RunShell("'" + Runner() + "' '" + (folder / "demo.rom").string() + "' 6 2>&1", output), 0) << output;
  fs::remove_all(folder);
  const std::string shown = e2e::ScreenRows(output);
  ASSERT_NE(shown.find("DONE\n"), std::string::npos) << "the program never reached its end (a loop that "
                                                         "does not stop?); the screen shows:\n" << shown;
  EXPECT_NE(shown.find(c.lines), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    FirstPrograms, ScreenProgram,
    ::testing::Values(ScreenCase{"conditions", "5!\nOK1\nOK2\nOK3\nOK4\nOK5\nOK6\nOK7\nOK8\n"
                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nDONE\n"},
                      ScreenCase{"loops", "Init ROM in slot: 1\n6\n3\n2\n8\n4\n3\nDONE\n"},
                      ScreenCase{"nested_if", "Init ROM in slot: 1\nY1\nX3\nDONE\n"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.project); });

}  // namespace

namespace {

// Keys held and typed through openMSX reach STICK, STRIG, GETKEY and GETCHAR.
TEST(InputProgram, ReadsTheKeysHeldAndTyped) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  fs::path folder = fs::temp_directory_path() / ("vorlane_input_" + std::to_string(::getpid()));
  std::string output;
  ASSERT_TRUE(BuildProjectCopy("input", folder, output)) << output;
  {
    // Q typed, then the right cursor key and the space bar (row 8) held.
    std::ofstream keys(folder / "keys.tcl");
    keys << "after time 6 { type_via_keybuf Q }\nafter time 7 { keymatrixdown 8 0x81 }\n";
  }
  ASSERT_EQ(RunShell("'" + Runner() + "' --tcl '" + (folder / "keys.tcl").string() + "' '" +
                         (folder / "demo.rom").string() + "' 9 32768 6 2>&1",
                     output),
            0)
      << output;
  fs::remove_all(folder);
  // S = STICK(0) 3 (right), T = STRIG(0) 255, K = GETKEY(KEYSPACE) 255,
  // C = GETCHAR 'Q', N = GETKEY(KEYA) 0, then the loop's marker.
  EXPECT_NE(output.find("peek: 03 FF FF 51 00 5A\n"), std::string::npos) << output;
}

}  // namespace
