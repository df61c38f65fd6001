// Examples of docs/language.md that run on an emulated MSX: what the
// reference says they print is what they print. The blocks are taken out of
// the Markdown (tests/app/language_doc.h); a block marked run=NAME is built
// from the command line with the document's files beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/language_doc.h"
#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunShell;

struct RunCase {
  const char* name;      // run=NAME of the block
  const char* options;   // more options of the runner
  const char* expected;  // consecutive rows of the screen, blanks at their start removed
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class LanguageDocOnMsx : public ::testing::TestWithParam<RunCase> {};

TEST_P(LanguageDocOnMsx, TheExamplePrintsWhatTheReferenceSays) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const RunCase& c = GetParam();
  std::vector<language_doc::Block> blocks = language_doc::Blocks(language_doc::ReadDocument());
  const language_doc::Block* example = nullptr;
  for (const language_doc::Block& b : blocks)
    if (b.run == c.name) example = &b;
  ASSERT_NE(example, nullptr) << "no block marked run=" << c.name << " in " << language_doc::DocumentPath();

  fs::path folder = fs::temp_directory_path() / ("vorlane_doc_" + std::to_string(::getpid()) + "_" + c.name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const language_doc::Block& b : blocks)
    if (!b.file.empty()) std::ofstream(folder / b.file, std::ios::binary) << b.text;
  std::ofstream(folder / "example.msxproj", std::ios::binary) << example->text;

  std::string output;
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  ASSERT_EQ(RunShell("'" + program + "' '-FILEPROJ=" + (folder / "example.msxproj").string() + "' -TARGET=ROM 2>&1",
                     output),
            0)
      << output;
  ASSERT_EQ(RunShell("'" + e2e::Runner() + "' " + c.options + " '" + (folder / "example.rom").string() + "' 8 2>&1",
                     output),
            0)
      << output;
  fs::remove_all(folder);
  const std::string shown = e2e::ScreenRows(output, true);
  EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LanguageDocOnMsx,
    ::testing::Values(RunCase{"first", "", "HELLO, MSX\n1 2 3 DONE\n"},
                      RunCase{"numbers", "", "[12]\n-3\n1\n44\n3.5\n"},
                      RunCase{"tables", "", "60\nMSX\n"},
                      RunCase{"conditions", "", "F1\nT2\nT3\n"},
                      RunCase{"lines", "", "ONE\n\nTWO\n1500\n0.0025\n255\n"},
                      RunCase{"pages", "--romtype KonamiSCC", "PAGE 0\nPAGE 1\nBACK\n"},
                      RunCase{"segments", "--machine C-BIOS_MSX2", "11\n22\n"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
