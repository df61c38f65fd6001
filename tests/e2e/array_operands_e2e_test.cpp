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

// Each index of a two-index element is cut to its whole number before the
// element is found, read or written: the tile-map idiom M(X/8, Y/8), a
// FLOAT index, an INT halved, written fractions; each form beside the plain
// element it names. M(I,J) holds 10*I+J, G(I,J) 100*I+J, H(I,J) I+J/4.
TEST(ArrayOperandsOnMsx, EachIndexIsCutToItsWholeNumber) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<std::string> declarations = {
      "Dim C, I, J, X, Y As Int", "Dim F As Float", "Dim M(4,4) As Byte", "Dim G(4,4) As Int",
      "Dim H(3,3) As Float"};
  const std::vector<std::string> setup = {
      "For I = 0 To 3", "For J = 0 To 3", "M(I,J) = I * 10 + J", "G(I,J) = I * 100 + J", "Next J", "Next I",
      "For I = 0 To 2", "For J = 0 To 2", "H(I,J) = I + J / 4", "Next J", "Next I", "X = 13 : Y = 22 : F = 1.5"};
  const std::vector<e2e::TwinRow> rows = {
      {"C = M(X/8, 0)", "C = M(1,0)", 10},
      {"C = M(X / 8,0)", "C = M(1, 0)", 10},
      {"C = M((X/8),(0))", "C = M((1),0)", 10},
      {"C = M(X/8, Y/8)", "C = M(1,2)", 12},
      {"C = M(Y/8, X/8)", "C = M(2,1)", 21},
      {"C = M(3/2,0)", "C = M(1,0)", 10},
      {"C = M(3 / 2,2.5)", "C = M(1,2)", 12},
      {"C = M(F,0)", "C = M(1,0)", 10},
      {"C = M(0,F)", "C = M(0,1)", 1},
      {"C = M(F,F)", "C = M(1,1)", 11},
      {"C = M(F*2,X/5)", "C = M(3,2)", 32},
      {"C = M(SQR(5),1)", "C = M(2,1)", 21},
      {"C = M(H(2,2),1)", "C = M(2,1)", 21},
      {"I = 3\nC = G(I/2,0)", "I = 3\nC = G(1,0)", 100},
      {"I = 3\nC = G(0,I/2)", "I = 3\nC = G(0,1)", 1},
      {"C = G(X/8,Y/8) + M(X/8,Y/8)", "C = G(1,2) + M(1,2)", 114},
      {"C = H(X/8,F) * 4", "C = H(1,1) * 4", 5},
      {"If M(X/8,0) = 10 Then C = 1 Else C = 2", "If M(1,0) = 10 Then C = 1 Else C = 2", 1},
      // Writes go to the element named, and its neighbours keep their values.
      {"M(X/8,2) = 77\nC = M(1,2) + M(2,0)", "M(1,2) = 77\nC = M(1,2) + M(2,0)", 97},
      {"I = 3\nG(I/2,0) = 1234\nC = G(1,0) + G(1,2)", "I = 3\nG(1,0) = 1234\nC = G(1,0) + G(1,2)", 1336},
      {"G(F,F) = 555\nC = G(1,1)", "G(1,1) = 555\nC = G(1,1)", 555},
      {"H(F,1) = 2.5\nC = H(1,1) * 2 + H(1,2)", "H(1,1) = 2.5\nC = H(1,1) * 2 + H(1,2)", 6},
      {"M(3/2,0) = 5\nC = M(1,0)", "M(1,0) = 5\nC = M(1,0)", 5},
      {"Poke 57400,M(X/8,3)\nC = PEEK(57400)", "Poke 57400,M(1,3)\nC = PEEK(57400)", 13},
  };
  e2e::ExpectFormsAndTwins("two_index_cut", declarations, setup, rows);
}

}  // namespace
