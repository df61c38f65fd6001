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

// C-BIOS has no disk system: its hook at $F37D is a plain RET. Every disk
// statement returns at once; the data-file statements leave result 4 in
// the word at $CA04, a failed load changes no memory (BUF), the clock
// statements leave their targets, and the program goes on (M).
TEST(Msx1Machine, DiskStatementsWithoutADiskSystemReturnAtOnce) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("msx1_disk");
  folder.Write("demo.msxproj",
               Program({"Dim BUF(4) As Byte", "Dim R(4) As Byte", "Dim Y As Int = 1999", "Dim MO As Byte = 12",
                        "Dim DA As Byte = 31", "Dim WD As Byte = 6", "Dim H As Int = 23", "Dim MI As Byte = 59",
                        "Dim SE As Byte = 58", "Dim NAMES(11) As Byte", "Dim C As Byte = 7", "Dim M As Byte",
                        "Start:", "  BUF(0) = 170", "  LoadData 0,\"MISSING.DAT\",32768", "  R(0) = PEEK(51716)",
                        "  SaveData 0,\"OUT.DAT\",32768,4", "  R(1) = PEEK(51716)",
                        "  SaveDataFromVram 0,\"OUT.DAT\",0,4", "  R(2) = PEEK(51716)",
                        "  LoadDataToVram 0,\"MISSING.DAT\",0", "  R(3) = PEEK(51716)", "  GetDate Y,MO,DA,WD",
                        "  GetTime H,MI,SE", "  ReadSector 0,32768,0", "  GetFiles 0,NAMES,C", "  M = 90",
                        "Done: Goto Done"}));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "6 32768 30", output), 0) << output;
  std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(peek.size(), 30u) << output;
  EXPECT_EQ(std::vector<int>(peek.begin(), peek.begin() + 4), (std::vector<int>{170, 0, 0, 0})) << output;
  EXPECT_EQ(std::vector<int>(peek.begin() + 4, peek.begin() + 8), (std::vector<int>{4, 4, 4, 4})) << output;
  EXPECT_EQ(e2e::WordAt(peek, 8), 1999) << output;
  EXPECT_EQ(std::vector<int>(peek.begin() + 10, peek.begin() + 13), (std::vector<int>{12, 31, 6})) << output;
  EXPECT_EQ(e2e::WordAt(peek, 13), 23) << output;
  EXPECT_EQ(std::vector<int>(peek.begin() + 15, peek.begin() + 17), (std::vector<int>{59, 58})) << output;
  EXPECT_EQ(peek[28], 7) << "GetFiles counted\n" << output;
  EXPECT_EQ(peek[29], 0x5A) << "the program did not go on\n" << output;
}

// The year is a word: a BYTE year would take the byte after it too. The
// targets' types are checked when compiling.
TEST(Msx1Machine, ClockTargetsOfTheWrongTypeStopTheBuild) {
  const struct {
    const char* name;
    const char* statement;
    const char* message;
  } cases[] = {
      {"byteyear", "  GetDate B,B,B,B", "GetDate: the year needs an INT variable (B) in 5"},
      {"stringday", "  GetDate I,B,S,B", "GetDate: the day needs a BYTE or INT variable (S) in 5"},
      {"floattime", "  GetTime B,F,B", "GetTime: the minutes needs a BYTE or INT variable (F) in 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ProgramFolder folder(std::string("clock_") + c.name);
    folder.Write("demo.msxproj", Program({"Dim B As Byte", "Dim I As Int", "Dim S As String", "Dim F As Float",
                                          c.statement, "Done: Goto Done"}));
    std::string output;
    EXPECT_NE(folder.Build(output), 0) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

}  // namespace
