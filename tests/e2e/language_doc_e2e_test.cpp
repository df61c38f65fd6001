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
  int seconds = 8;       // emulated time from power-on
  const char* tcl = "";  // run before the program starts (key presses)
  int shown = 1;         // times the rows must be found (a screen kept before a reset counts)
};

// The screen of the first run is kept and the machine reset at 6 s: memory
// that the program does not clear keeps what the first run left there. The
// kept rows follow the last screen in the output.
const char* const kRunTwice = R"(after time 6 {
  set ::first_run {}
  set width [expr {[get_screen_mode] eq "TEXT40" ? 40 : 32}]
  set base [expr {([vdpreg 2] & 0x7F) << 10}]
  for {set y 0} {$y < 24} {incr y} {
    lappend ::first_run [row [debug read_block VRAM [expr {$base + $y * $width}] $width]]
  }
  reset
}
proc extra_dump {f} { foreach r $::first_run { puts $f "text: $r" } }
)";

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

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
  language_doc::WriteFilesFor(*example, blocks, folder);
  std::ofstream(folder / "example.msxproj", std::ios::binary) << example->text;
  std::string options = c.options;
  if (*c.tcl) {
    std::ofstream(folder / "keys.tcl", std::ios::binary) << c.tcl;
    options += " --tcl '" + (folder / "keys.tcl").string() + "'";
  }

  std::string output;
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  ASSERT_EQ(RunShell("'" + program + "' '-FILEPROJ=" + (folder / "example.msxproj").string() + "' -TARGET=ROM 2>&1",
                     output),
            0)
      << output;
  ASSERT_EQ(RunShell("'" + e2e::Runner() + "' " + options + " '" + (folder / "example.rom").string() + "' " +
                         std::to_string(c.seconds) + " 2>&1",
                     output),
            0)
      << output;
  fs::remove_all(folder);
  const std::string shown = e2e::ScreenRows(output, true);
  EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
  if (c.shown > 1) {
    EXPECT_EQ(Occurrences(shown, c.expected), static_cast<size_t>(c.shown)) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LanguageDocOnMsx,
    ::testing::Values(RunCase{"first", "", "HELLO, MSX\n1 2 3 DONE\n"},
                      RunCase{"numbers", "", "[12]\n-3\n1\n44\n3.5\n"},
                      RunCase{"tables", "", "60\nMSX\n"},
                      RunCase{"conditions", "", "F1\nT2\nT3\n"},
                      RunCase{"lines", "", "ONE\n\nTWO\n1500\n0.0025\n255\n"},
                      RunCase{"pages", "--romtype KonamiSCC", "PAGE 0\nPAGE 1\nBACK\n"},
                      RunCase{"segments", "--machine C-BIOS_MSX2", "11\n22\n"},
                      RunCase{"tiles", "", "129\n"},
                      // The clock starts just before TIME wraps; the wait ends all the same.
                      RunCase{"wait", "", "WAITED\n150\n", 12},
                      RunCase{"arithmetic", "", "90000\n24464\n65025\n1000000\n169\nPOS\nNEG\nNEG\n"},
                      RunCase{"written", "", "-1584\n-1582\n0\n-32769\n-120000\n5.183739E+07\n2822\n"},
                      RunCase{"folded", "", "196609\n-5536\n10\n"},
                      RunCase{"wholepart", "", "40000\n-25536\n327.69\n"},
                      RunCase{"conversions", "", "2\n250\n250\n0.00001\n1E-06\n9999999\n1E+07\n"},
                      RunCase{"loopend", "", "1\n"},
                      RunCase{"forends", "", "6\n8\n"},
                      RunCase{"sign", "", "256\n-8388352\n-8388352\n506\n-3\n-5\n1.5\n"},
                      // Run twice: a segment the start does not clear is set before use.
                      RunCase{"segvars", "--romtype KonamiSCC --machine C-BIOS_MSX2", "Init ROM in slot: 1\n1\n2\n", 13,
                              kRunTwice, 2},
                      RunCase{"textwork", "", "7\nR\nVOR\nHELLO\n", 10,
                              "after time 6 { type_via_keybuf \"HELLO\\r\" }\n"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
