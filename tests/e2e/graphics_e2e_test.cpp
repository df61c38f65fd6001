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
// is seen at the marker, then the default one with entry 3 set to red 7,
// green 2, blue 0.
const Family kColours = {"gfx_colours", "C-BIOS_MSX2",
                         {"vdp: 7=F7", "palette1: 70 00 70 01 70 02 70 03 70 04 70 05 70 06 70 07",
                          "palette2: 00 00 00 00 11 06 70 02"}};

// LOCATE counts from 0; the text area starts two columns from the left.
const Family kLocate = {"gfx_locate", "C-BIOS_MSX1", {"text:        HELLO", "text:      AT 3"}};

// POKE into RAM, SETVDP into a register (VDP(9) is R#8 on MSX2); R#7 keeps
// the colours C-BIOS gave it.
const Family kMemory = {"gfx_memory", "C-BIOS_MSX2", {"ram: 2A 07", "vdp: 7=F4 8=0A 9=02"}};

// Byte and integer rectangles, overlapping, touching, apart, past 255 and
// left of the screen: 255 for a collision, 0 for none.
const Family kCollision = {"gfx_collision", "C-BIOS_MSX1",
                           {"results: FF FF 00 FF 00 FF 00 FF 00"}};

// SCREEN 5 with 16 x 16 sprites, page 1 shown and active: VPOKE writes into
// the active page, which CLS cleared to the background colour (4); the
// vertical scroll in R#23.
const Family kScreen = {"gfx_screen", "C-BIOS_MSX2", {"mode: 5", "vdp: 1=62 2=3F 23=0A", "page1: AB 44", "acpage: 01"}};

const std::vector<std::string> kScreenZero = {"mode: TEXT40", "text:    ZERO"};

// SCREEN 5 (rows of 128 bytes, two pixels a byte): a line and its short
// form, a filled box, an outline, XOR over a line, a line cut at x = 255.
const Family kLine5 = {"gfx_line5", "C-BIOS_MSX2",
                       {"row0: FF FF FF FF FF 00", "row1: 00 00 00 00 0F 00", "row2: 77 77 00", "row5: 77 77 00",
                        "row10: 00 33 33 00", "row11: 00 30 03 00", "row13: 00 33 33 00", "row100: 99 99 99",
                        "row101: 00 00", "row20: 99 99"}};

// SCREEN 2 (patterns of 8 x 8 pixels): lines, a filled box, a cut line.
const std::vector<std::string> kLine2 = {"mode: 2", "pat0: FF 00", "pat8: 00 FF",
                                         "pat272: FF FF FF FF FF FF FF FF", "pat6143: 3F"};

// PSET with OR and at both corners, nothing for x = 256; GETPOINT gives
// 5 into a byte, -1 off the screen into an integer, 15.0 into a float.
const Family kPoints = {"gfx_points", "C-BIOS_MSX2",
                        {"first: F5", "last: 03", "row1: 00", "ram: 05 FF FF 00 00 70 41"}};

const Family kPaint = {"gfx_paint", "C-BIOS_MSX2",
                       {"inside: 00 F8 88 88 88 88 F0 00", "edge: 00 FF FF FF FF FF F0 00",
                        "outside: 00 00 00 00 00 00 00 00"}};

const Family kCircle = {"gfx_circle", "C-BIOS_MSX2",
                        {"east: F0", "west: F0", "north: FF", "south: FF", "centre: 00"}};

// A box copied to page 1 and to the right edge of page 0, where it is cut.
const Family kCopy = {"gfx_copy", "C-BIOS_MSX2", {"page1: CC CC 00", "page1low: CC CC 00", "edge: CC 00"}};

const std::vector<std::string> kVram = {"text:    A", "vpeek: 41", "vdp1: same"};

const Family kBlocks = {"gfx_blocks", "C-BIOS_MSX2",
                        {"vram: 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF",
                         "ram: 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF", "block0: 00 11 22 33 00",
                         "block1: 44 55 66 77 00", "xblock0: 00 11 00", "xblock1: 88 99 00"}};

const Family kDrawText = {"gfx_drawtext", "C-BIOS_MSX2", {"drawtext: ok", "left: 00"}};

// Sprite mode 1: y - 1, x, pattern, colour; x = -8 sets the early clock.
const std::vector<std::string> kSprites = {"plane0: 31 64 02 09", "plane1: 13 18", "plane1colour: 84",
                                           "plane4: 0A 14 02 05", "plane5colour: 07",
                                           "pattern2: FF FF FF FF FF FF FF FF"};

INSTANTIATE_TEST_SUITE_P(Statements, GraphicsOnMsx,
                         ::testing::Values(kColours, kLocate, kMemory, kCollision, kScreen, kLine5, kPoints,
                                           kPaint, kCircle, kCopy, kBlocks, kDrawText),
                         Name);

// SCREEN 0-3 on both machines.
INSTANTIATE_TEST_SUITE_P(
    TmsModes, GraphicsOnMsx,
    ::testing::Values(Family{"gfx_text0", "C-BIOS_MSX1", kScreenZero}, Family{"gfx_text0", "C-BIOS_MSX2", kScreenZero},
                      Family{"gfx_line2", "C-BIOS_MSX1", kLine2}, Family{"gfx_line2", "C-BIOS_MSX2", kLine2},
                      Family{"gfx_vram", "C-BIOS_MSX1", kVram}, Family{"gfx_vram", "C-BIOS_MSX2", kVram},
                      Family{"gfx_sprites", "C-BIOS_MSX1", kSprites}, Family{"gfx_sprites", "C-BIOS_MSX2", kSprites}),
    Name);

}  // namespace
