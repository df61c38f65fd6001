// Statements that need what C-BIOS's MSX1 has not: a palette (MSX2) and a
// disk system. They do nothing there, and the program goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

// The palette statements and Color=New would write the palette pointer
// (0, then 144) to port $99, which a TMS9918 takes for register 0 = 0:
// SCREEN 2 would drop to mode 1. The marker shows the program went on.
TEST(Msx1Machine, PaletteStatementsLeaveScreen2) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("msx1_palette");
  folder.Write("demo.msxproj",
               Program({"Dim PAL(32) As Byte", "Dim M As Byte", "Start:", "  Screen 2", "  SetPalette PAL",
                        "  SetPaletteFromLabel Pals", "  Color=New", "  Color=(3,7,0,0)", "  M = 90",
                        "Done: Goto Done", "Pals:", "  DataB 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
                        "  DataB 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}));
  folder.Write("vdp.tcl", "proc extra_dump {f} { puts $f \"vdp0: [vdpreg 0]\" }\n");
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("--tcl '" + folder.File("vdp.tcl") + "'", "6 32800 1", output), 0) << output;
  EXPECT_NE(output.find("mode: 2\n"), std::string::npos) << output;
  EXPECT_EQ(e2e::OutputValues(output, "vdp0"), std::vector<int>{2}) << output;
  EXPECT_EQ(e2e::OutputValues(output, "peek", 16), std::vector<int>{0x5A}) << output;
}

}  // namespace
