// An element of a two-dimensional array as an operand of a statement with
// several operands: its own comma separates nothing. The program stores
// what each statement did at $C000 and is run in openMSX.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/program_support.h"

namespace {

TEST(ArrayOperandsOnMsx, TwoIndexElementsAreWholeOperands) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("array_operands");
  folder.Write("demo.msxproj",
               e2e::Program({"Dim M(2,3) As Byte", "Dim X As Byte", "Dim T As Int", "Start:", "  M(1,1) = 7",
                             "  M(1,2) = 9", "  M(0,2) = 4", "  X = 2",
                             // $C000, $C001: Poke with a decimal and a hexadecimal address.
                             "  Poke 49152,M(1,1)", "  Poke $C001,M(1,2)",
                             // $C002: Vpoke, read back.
                             "  Vpoke 16128,M(1,2)", "  Poke 49154,VPEEK(16128)",
                             // $C003: Color sets the foreground colour.
                             "  Color M(0,2)", "  Poke 49155,PEEK($F3E9)",
                             // $C004, $C005: Locate column X, row M(1,1) (the BIOS counts from 1).
                             "  Locate X,(M(1,1))", "  Poke 49156,PEEK($F3DD)", "  Poke 49157,PEEK($F3DC)",
                             // $C006: Sound writes register 8, read back through the chip's port.
                             "  Sound 8,M(0,2)", "  AsmLine \"ld a,8\"", "  AsmLine \"out ($a0),a\"",
                             "  AsmLine \"in a,($a2)\"", "  AsmLine \"ld ($C006),a\"",
                             // $C007, $C008: the elements through forms that always took them.
                             "  T = M(1,1)", "  Poke 49159,T", "  Poke 49160,M(1,1)+M(0,2)",
                             "  Poke 49161,$5A", "Done: Goto Done"}));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  EXPECT_EQ(output.find("Warning"), std::string::npos) << output;
  ASSERT_EQ(folder.Run("", "5 49152 10", output), 0) << output;
  EXPECT_EQ(e2e::OutputValues(output, "peek", 16), (std::vector<int>{7, 9, 9, 4, 3, 8, 4, 7, 11, 0x5A})) << output;
}

}  // namespace
