// Sprites low on the screen and boxes drawn with a logical operation on the
// screens whose pixels share their colours (8-pixel groups on SCREEN 2 and
// 4) or are 4 x 4 blocks (SCREEN 3), run on C-BIOS machines: the attribute
// table keeps every plane in the list, and a Xor, Or or And box leaves the
// video memory that a box drawn in the colours it gives leaves. Byte arguments written out of range and the page's line limit
// are taken from the command-line build.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/cartridge_support.h"
#include "e2e/program_support.h"

namespace {

using e2e::Program;

struct MachineRun {
  std::vector<int> peek;      // 49152 on
  std::vector<uint8_t> vram;  // the ranges asked for, one after the other
  std::string output;
};

// Builds the lines, runs them on the machine and reads back the VRAM
// ranges (start, length).
MachineRun BuildAndRun(const std::string& name, const std::vector<std::string>& lines, const std::string& machine,
                       const std::vector<std::pair<int, int>>& ranges, int peekLength) {
  MachineRun run;
  e2e::ProgramFolder folder(name);
  folder.Write("demo.msxproj", Program(lines));
  folder.Write("dump.tcl", "proc extra_dump {f} {\n" + e2e::VramDumpLines(ranges) + "}\n");
  std::string output;
  EXPECT_EQ(folder.Build(output), 0) << output;
  if (::testing::Test::HasFailure()) return run;
  EXPECT_EQ(folder.Run("--machine " + machine + " --tcl '" + folder.File("dump.tcl") + "'",
                       "10 49152 " + std::to_string(peekLength), run.output),
            0)
      << run.output;
  run.peek = e2e::OutputValues(run.output, "peek", 16);
  std::istringstream shown(run.output);
  for (std::string line; std::getline(shown, line);) e2e::ReadVramLine(line, run.vram);
  return run;
}

// y 209 in sprite mode 1 (SCREEN 2) and 217 in mode 2 (SCREEN 5) would be
// the end of the list in the table: such a sprite is hidden below the
// screen as others are, and the planes after it keep their places.
TEST(SpritesOnMsx, APlaneLowOnTheScreenNeverEndsTheList) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  struct Case {
    const char* machine;
    int screen, attributes;
    std::vector<int> ys, tableYs;  // planes 0 on
  };
  const Case cases[] = {{"C-BIOS_MSX1", 2, 0x1B00, {208, 209, 100, 210, 217}, {207, 212, 99, 209, 216}},
                        {"C-BIOS_MSX2", 5, 0x7600, {209, 217, 100, 216, 218}, {208, 212, 99, 215, 217}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    std::vector<std::string> lines = {"Start:", "  Screen " + std::to_string(c.screen) + ",0"};
    for (size_t plane = 0; plane < c.ys.size(); ++plane)
      lines.push_back("  PutSprite " + std::to_string(plane) + ",(" + std::to_string(10 + 20 * plane) + "," +
                      std::to_string(c.ys[plane]) + "),15,0");
    lines.push_back("Done: Goto Done");
    MachineRun run = BuildAndRun("sprites69", lines, c.machine, {{c.attributes, 20}}, 1);
    ASSERT_EQ(run.vram.size(), 20u) << run.output;
    for (size_t plane = 0; plane < c.ys.size(); ++plane) {
      EXPECT_EQ(run.vram[plane * 4], c.tableYs[plane]) << "plane " << plane;
      EXPECT_EQ(run.vram[plane * 4 + 1], c.tableYs[plane] == 212 ? 0 : int(10 + 20 * plane)) << "plane " << plane;
    }
  }
}

// Each box with an operation, beside the box that draws the colours it
// gives: Xor 15 over 6 is 9, twice it is 6 again, Or 1 over 6 is 7, And 12
// over 7 is the background 4; an outline Xor 15 over 6 is an outline of 9.
const char* const kOperations[] = {
    "Line (70,0)-(110,30),6,BF", "Line (70,0)-(110,30),15,BF,Xor", "GetPoint C,80,10", "Poke 49152,C",
    "GetPoint C,70,0", "Poke 49153,C", "GetPoint C,69,0", "Poke 49154,C",
    "Line (70,40)-(110,70),6,BF", "Line (70,40)-(110,70),15,BF,Xor", "Line (70,40)-(110,70),15,BF,Xor",
    "GetPoint C,80,50", "Poke 49155,C",
    "Line (70,80)-(110,110),6,BF", "Line (70,80)-(110,110),1,BF,Or", "GetPoint C,80,90", "Poke 49156,C",
    "Line (70,120)-(110,150),7,BF", "Line (70,120)-(110,150),12,BF,And", "GetPoint C,80,130", "Poke 49157,C",
    "Line (150,0)-(250,40),6,BF", "Line (160,8)-(240,30),15,B,Xor", "GetPoint C,160,20", "Poke 49158,C"};
const char* const kColours[] = {
    "Line (70,0)-(110,30),9,BF", "Line (70,40)-(110,70),6,BF", "Line (70,80)-(110,110),7,BF",
    "Line (70,120)-(110,150),7,BF", "Line (70,120)-(110,150),4,BF", "Line (150,0)-(250,40),6,BF",
    "Line (160,8)-(240,30),9,B"};

std::vector<std::string> ScreenProgram(int screen, const std::vector<std::string>& statements) {
  std::vector<std::string> lines = {"Dim C As Byte", "Start:", "  Screen " + std::to_string(screen), "  Color 15,4,4",
                                    "  Cls"};
  for (const std::string& s : statements) lines.push_back("  " + s);
  lines.push_back("Done: Goto Done");
  return lines;
}

// On SCREEN 3 a pixel is a 4 x 4 block: (69,0) is in the box's first one.
TEST(OperationsOnMsx, BoxesCombineEachPixelWithItsColourBefore) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<std::pair<int, int>> groups = {{0, 0x1800}, {0x2000, 0x1800}}, blocks = {{0, 0x800}};
  const struct {
    const char* machine;
    int screen;
    const std::vector<std::pair<int, int>>& tables;
    std::vector<int> points;
  } cases[] = {{"C-BIOS_MSX1", 2, groups, {9, 9, 4, 6, 7, 4, 9}},
               {"C-BIOS_MSX2", 4, groups, {9, 9, 4, 6, 7, 4, 9}},
               {"C-BIOS_MSX1", 3, blocks, {9, 9, 9, 6, 7, 4, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("SCREEN " + std::to_string(c.screen));
    MachineRun drawn = BuildAndRun("operations69", ScreenProgram(c.screen, {std::begin(kOperations), std::end(kOperations)}),
                                   c.machine, c.tables, 7);
    MachineRun wanted = BuildAndRun("colours69", ScreenProgram(c.screen, {std::begin(kColours), std::end(kColours)}),
                                    c.machine, c.tables, 1);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(drawn.peek, c.points) << drawn.output;
    ASSERT_FALSE(wanted.vram.empty()) << wanted.output;
    EXPECT_EQ(e2e::FirstDifference(drawn.vram, wanted.vram), -1) << "the VRAM differs from the boxes drawn in the colours";
  }
}

// Refused from the command line, as CHR(-200) is: a written byte argument
// below -128 or above 255, its sign written or not.
TEST(ByteArgumentsOnTheCommandLine, WrittenOutOfRangeAreRefused) {
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {{"A = STICK(-129)", "Value out of range: -129 in 4"},
               {"A = STRIG(-129)", "Value out of range: -129 in 4"},
               {"A = INP(-129)", "Value out of range: -129 in 4"},
               {"A = PAD(-(129))", "Value out of range: -129 in 4"},
               {"A = INP(300)", "Value out of range: 300 in 4"},
               {"S = CHR(-200)", "Value out of range: -200 in 4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    e2e::ProgramFolder folder("bytes69");
    folder.Write("demo.msxproj", Program({"Dim A As Byte", "Dim S As String", "Start:", std::string("  ") + c.statement,
                                          "Done: Goto Done"}));
    std::string output;
    EXPECT_NE(folder.Build(output), 0) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
  e2e::ProgramFolder folder("bytes69");
  folder.Write("demo.msxproj",
               Program({"Dim A As Byte", "Start:", "  A = STICK(-128) + STRIG(255) + INP(-1)", "Done: Goto Done"}));
  std::string output;
  EXPECT_EQ(folder.Build(output), 0) << output;
}

// A page of 20,000 lines that hold a statement builds (assembly comments,
// as a page of code would not fit in 16 KB); one more is refused, naming
// the limit.
TEST(PageLinesOnTheCommandLine, TwentyThousandBuild) {
  for (int count : {20000, 20001}) {
    std::vector<std::string> lines = {"Start:"};
    for (int i = 2; i < count; ++i) lines.push_back("  AsmLine \"; line " + std::to_string(i) + "\"");
    lines.push_back("Done: Goto Done");
    e2e::ProgramFolder folder("lines69");
    folder.Write("demo.msxproj", Program(lines));
    std::string output;
    const int code = folder.Build(output);
    if (count == 20000) {
      EXPECT_EQ(code, 0) << output;
    } else {
      EXPECT_NE(code, 0);
      EXPECT_NE(output.find("Page too long: the limit is 20000 statement lines in 20001"), std::string::npos)
          << output;
    }
  }
}

}  // namespace
