// Graphics, screen, memory and sprite statements end to end: a project per
// statement family is built by the command-line build and run on C-BIOS;
// the VRAM, VDP registers and RAM it leaves are read through the emulator
// runner. openMSX's debug device is attached, so a call into a C-BIOS stub
// (which names itself there) fails the test. A screenshot of each run is kept
// in the build folder (e2e_screens/) for people to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

struct Family {
  const char* project;  // folder under e2e/projects, with demo.msxproj and check.tcl
  const char* machine;
  std::vector<std::string> expected;  // lines of the runner's output
};

void PrintTo(const Family& family, std::ostream* os) { *os << family.project << " on " << family.machine; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs before the program: the debug device writes into a file that the dump
// copies into the output; half a second before the end the emulator paints
// frames again and takes the screenshot.
std::string Prologue(const fs::path& debugFile, const fs::path& screenshot, double seconds) {
  return "ext debugdevice\n"
         "set debugoutput {" + debugFile.string() + "}\n"
         "set renderer SDLGL-PP\n"
         "after time " + std::to_string(seconds - 0.5) +
         " { set throttle on; set maxframeskip 0; after frame { after frame {"
         " catch { screenshot -raw {" + screenshot.string() + "} } } } }\n"
         "proc hexbytes {data} {\n"
         "  binary scan $data cu* bytes\n"
         "  set s \"\"\n"
         "  foreach b $bytes { append s [format \" %02X\" $b] }\n"
         "  return $s\n"
         "}\n"
         "proc vram {f name addr len} { puts $f \"$name:[hexbytes [debug read_block VRAM $addr $len]]\" }\n"
         "proc ram {f name addr len} { puts $f \"$name:[hexbytes [debug read_block memory $addr $len]]\" }\n"
         "proc regs {f args} {\n"
         "  set s \"vdp:\"\n"
         "  foreach r $args { append s [format \" %d=%02X\" $r [vdpreg $r]] }\n"
         "  puts $f $s\n"
         "}\n"
         "proc extra_dump {f} {\n"
         "  family_dump $f\n"
         "  if {[file exists {" + debugFile.string() + "}]} {\n"
         "    set h [open {" + debugFile.string() + "} r]\n"
         "    foreach l [split [read $h] \"\\n\"] { if {$l ne \"\"} { puts $f \"debug: $l\" } }\n"
         "    close $h\n"
         "  }\n"
         "}\n";
}

class GraphicsOnMsx : public ::testing::TestWithParam<Family> {};

TEST_P(GraphicsOnMsx, LeavesTheExpectedScreen) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const Family& family = GetParam();
  constexpr double kSeconds = 7;
  std::string name = std::string(family.project) + "_" + family.machine;
  for (char& c : name)
    if (c == '+') c = 'P';
  fs::path folder = fs::temp_directory_path() / ("vorlane_gfx_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(folder);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / family.project, folder);
  fs::path screens = fs::path(VORLANE_BUILD_DIR) / "e2e_screens";
  fs::create_directories(screens);
  fs::path tcl = folder / "run.tcl";
  {
    std::ofstream out(tcl);
    out << Prologue(folder / "debug.txt", screens / (name + ".png"), kSeconds) << ReadFile(folder / "check.tcl");
  }
  std::string output;
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  ASSERT_EQ(e2e::RunShell("'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() +
                              "' -TARGET=ROM 2>&1",
                          output),
            0)
      << output;
  std::string rom = (folder / "demo.rom").string();
  int code = e2e::RunShell("'" + e2e::Runner() + "' --machine " + family.machine + " --tcl '" + tcl.string() +
                               "' '" + rom + "' " + std::to_string(static_cast<int>(kSeconds)) + " 2>&1",
                           output);
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  for (const std::string& line : family.expected)
    EXPECT_NE(output.find(line + "\n"), std::string::npos) << line << "\n" << output;
  EXPECT_EQ(output.find("debug: "), std::string::npos) << "a C-BIOS stub was called:\n" << output;
}

std::string Name(const ::testing::TestParamInfo<Family>& info) {
  std::string name = std::string(info.param.project) + "_" + info.param.machine;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Colours: R7 holds foreground and border; the palette written by SETPALETTE
// is seen at the first marker, the default one after COLOR=NEW.
const Family kColours = {"gfx_colours", "C-BIOS_MSX2",
                         {"vdp: 7=F7", "palette1: 70 00 70 01 70 02 70 03 70 04 70 05 70 06 70 07",
                          "palette2: 00 00 00 00 11 06 33 07"}};

// LOCATE counts from 0; the text area starts two columns from the left.
const Family kLocate = {"gfx_locate", "C-BIOS_MSX1", {"text:        HELLO", "text:      AT 3"}};

// POKE into RAM, SETVDP into a register (VDP(9) is R#8 on MSX2); R#7 keeps
// the colours C-BIOS gave it.
const Family kMemory = {"gfx_memory", "C-BIOS_MSX2", {"ram: 2A 07", "vdp: 7=F4 8=0A 9=02"}};

// Byte and integer rectangles, overlapping, touching, apart, past 255 and
// left of the screen: 255 for a collision, 0 for none.
const Family kCollision = {"gfx_collision", "C-BIOS_MSX1",
                           {"results: FF FF 00 FF 00 FF 00 FF 00"}};

INSTANTIATE_TEST_SUITE_P(Statements, GraphicsOnMsx,
                         ::testing::Values(kColours, kLocate, kMemory, kCollision), Name);

}  // namespace
