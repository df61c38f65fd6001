// Forms that were once miscompiled, refused or unresolved, built and run:
// one index on a two-dimensional array, a sign after an operator, variables
// laid over others by #SetVarAddress and the interrupt routine of a
// numbered program. The values are read back from RAM.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

float FloatAt(const std::vector<int>& bytes, size_t i) {
  unsigned char raw[4];
  for (size_t k = 0; k < 4; ++k) raw[k] = static_cast<unsigned char>(bytes.at(i + k));
  float f;
  std::memcpy(&f, raw, 4);
  return f;
}

int IntAt(const std::vector<int>& bytes, size_t i) {
  int w = e2e::WordAt(bytes, i);
  return w >= 32768 ? w - 65536 : w;
}

// Builds demo.msxproj from lines, runs it and returns len bytes from $8000.
std::vector<int> RunAndPeek(const std::string& name, const std::vector<std::string>& lines, int len,
                            std::string& output) {
  e2e::ProgramFolder folder(name);
  folder.Write("demo.msxproj", Program(lines));
  if (folder.Build(output) != 0) return {};
  if (folder.Run("", "6 32768 " + std::to_string(len), output) != 0) return {};
  return e2e::OutputValues(output, "peek", 16);
}

// The elements of Dim G(r,c) are also G(0) to G(r*c-1), row by row: read
// and written with written and computed indexes, for every type.
TEST(CompilerFormsOnMsx, OneIndexReachesATwoDimensionalArrayRowByRow) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;
  std::vector<int> m = RunAndPeek(
      "oneindex",
      {"Dim G(10,12) As Byte", "Dim H(2,3) As Float", "Dim S(2,2) As String", "Dim K(2,3) As Int", "Dim R As Int",
       "Dim C As Int", "Dim I As Byte", "Dim F As Float", "Dim T As String", "Dim N As Int", "Dim M As Int",
       "Start:", "  R = 2", "  C = 5", "  G(R*12+C) = 5", "  G(2,6) = 9", "  N = G(R*12+C+1)", "  I = 4",
       "  H(I) = 2.5", "  H(5) = H(4) * 2", "  F = H(1,2)", "  S(3) = \"ABC\"", "  T = S(I-1)", "  K(I+1) = 77",
       "  K(1,1) = 50", "  M = K(I+0)", "  If K(5) = 77 Then C = 1", "  For I = 0 To 3", "    K(I) = K(I) + I",
       "  Next I", "Done: Goto Done"},
      249, output);
  ASSERT_EQ(m.size(), 249u) << output;
  // G at $8000 (120 bytes), H at $8078, S at $8090, K at $80D0, then R, C, I, F, T, N, M.
  EXPECT_EQ(m[29], 5) << output;  // G(2,5)
  EXPECT_EQ(m[30], 9) << output;  // G(2,6)
  EXPECT_EQ(m[28], 0) << output;
  EXPECT_EQ(m[31], 0) << output;
  EXPECT_FLOAT_EQ(FloatAt(m, 0x78 + 4 * 4), 2.5f) << output;  // H(1,1)
  EXPECT_FLOAT_EQ(FloatAt(m, 0x78 + 4 * 5), 5.0f) << output;  // H(1,2)
  EXPECT_EQ(std::string(m.begin() + 0x90 + 48, m.begin() + 0x90 + 52), std::string("ABC\0", 4)) << output;
  const int k[6] = {0, 1, 2, 3, 50, 77};  // K(4) is K(1,1)
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(IntAt(m, 0xD0 + 2 * i), k[i]) << "K(" << i << ")\n" << output;
  EXPECT_EQ(IntAt(m, 0xDE), 1) << output;  // C
  EXPECT_FLOAT_EQ(FloatAt(m, 0xE1), 5.0f) << output;
  EXPECT_EQ(std::string(m.begin() + 0xE5, m.begin() + 0xE9), std::string("ABC\0", 4)) << output;
  EXPECT_EQ(IntAt(m, 0xF5), 9) << output;   // N
  EXPECT_EQ(IntAt(m, 0xF7), 50) << output;  // M = K(4) = K(1,1)
}

// A sign after an operator is the sign of its operand, as in MSX-BASIC.
TEST(CompilerFormsOnMsx, ASignAfterAnOperatorSignsItsOperand) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;
  std::vector<int> m = RunAndPeek("sign",
                                  {"Dim R(8) As Int", "Dim A As Int", "Dim F As Float", "Start:", "  A = 5",
                                   "  R(0) = 2 * -3", "  R(1) = A * -1", "  R(2) = A + -3", "  R(3) = 3 - -A",
                                   "  R(4) = 2 * - - 3", "  R(5) = A * -A * 2", "  R(6) = 2 ^ -1 * 8",
                                   "  R(7) = 20 / -A + 1", "  F = 1.5 * -A", "Done: Goto Done"},
                                  22, output);
  ASSERT_EQ(m.size(), 22u) << output;
  const int expected[8] = {-6, -5, 2, 8, 6, -50, 4, -3};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(IntAt(m, 2 * i), expected[i]) << "R(" << i << ")\n" << output;
  EXPECT_EQ(IntAt(m, 16), 5) << output;
  EXPECT_FLOAT_EQ(FloatAt(m, 18), -7.5f) << output;
}

// #SetVarAddress back over earlier variables builds (an overlay may be
// meant) with a warning naming both; the two arrays share their bytes.
TEST(CompilerFormsOnMsx, SetVarAddressOverlayIsBuiltAndPointedOut) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("overlay");
  folder.Write("demo.msxproj", Program({"Dim A(100) As Byte", "#SetVarAddress = $8000", "Dim B(100) As Byte",
                                        "Dim C As Byte", "Start:", "  B(3) = 7", "  C = A(3)", "Done: Goto Done"}));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  EXPECT_NE(output.find("Warning: B lies over A (line 1): the #SetVarAddress of line 2 placed it there in 3"),
            std::string::npos)
      << output;
  ASSERT_EQ(folder.Run("", "6 32768 101", output), 0) << output;
  std::vector<int> m = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(m.size(), 101u) << output;
  EXPECT_EQ(m[3], 7) << output;
  EXPECT_EQ(m[100], 7) << output;  // C, right after both arrays
}

// A numbered program names its interrupt routine by its line number.
TEST(CompilerFormsOnMsx, NumberedProgramInterruptRoutineCountsInterrupts) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;
  std::vector<int> m = RunAndPeek(
      "numberedint", {"10 Dim N As Int", "20 StartInterrupt 0,50", "30 Goto 30", "50 N = N + 1", "60 Return"}, 2,
      output);
  ASSERT_EQ(m.size(), 2u) << output;
  // About 50 interrupts a second from the cartridge's start, some 3 s after power-on.
  EXPECT_GE(IntAt(m, 0), 50) << output;
  EXPECT_LE(IntAt(m, 0), 400) << output;
}

// A #LenStrings that lowers the length keeps the room of the strings declared
// before it: an array's elements are found at their own size, and a copy
// of an older, longer string ends within the new length.
TEST(CompilerFormsOnMsx, ALoweredStringLengthKeepsOlderStringsWhole) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;
  std::vector<int> m = RunAndPeek("lowered",
                                  {"Dim A(3) As String", "Dim S As String", "Start:", "  S = \"ABCDEFGHIJKL\"",
                                   "#LenStrings=7", "Dim T As String", "Dim U As String", "Dim I As Byte",
                                   "  U = \"XY\"", "  I = 2", "  A(I) = \"HELLO\"", "  A(0) = A(I)", "  T = S",
                                   "Done: Goto Done"},
                                  0x51, output);
  ASSERT_EQ(m.size(), 0x51u) << output;
  auto text = [&](size_t at, size_t n) { return std::string(m.begin() + static_cast<long>(at), m.begin() + static_cast<long>(at + n)); };
  // A at $8000 (three rooms of 16), S at $8030, then T and U of 8, and I.
  EXPECT_EQ(text(0x20, 6), std::string("HELLO\0", 6)) << output;  // A(2)
  EXPECT_EQ(text(0x00, 6), std::string("HELLO\0", 6)) << output;  // A(0)
  EXPECT_EQ(text(0x10, 1), std::string("\0", 1)) << output;       // A(1) untouched
  EXPECT_EQ(text(0x30, 13), std::string("ABCDEFGHIJKL\0", 13)) << output;
  EXPECT_EQ(text(0x40, 8), std::string("ABCDEFG\0", 8)) << output;  // T
  EXPECT_EQ(text(0x48, 3), std::string("XY\0", 3)) << output;      // U
  EXPECT_EQ(m[0x50], 2) << output;
}

// An expression holds 99 pairs of parentheses in any form: groups, calls,
// elements and elements of two indexes, nested 99 deep, compute their value.
TEST(CompilerFormsOnMsx, NinetyNineNestedPairsComputeTheirValue) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  auto nest = [](const std::string& open, const std::string& inside, const std::string& close) {
    std::string text;
    for (int i = 0; i < 99; ++i) text += open;
    text += inside;
    for (int i = 0; i < 99; ++i) text += close;
    return text;
  };
  std::string output;
  // T and M(i,0) step 0 > 1 > 2 > 3 > 0: 99 steps from 0 end at 3.
  std::vector<int> m = RunAndPeek(
      "ninetynine",
      {"Dim T(4) As Byte", "Dim M(4,4) As Byte", "Dim N As Int", "Dim R(6) As Int", "Start:",
       "  T(0) = 1 : T(1) = 2 : T(2) = 3 : T(3) = 0", "  M(0,0) = 1 : M(1,0) = 2 : M(2,0) = 3 : M(3,0) = 0",
       "  N = 5", "  R(0) = " + nest("(", "N+1", ")") + "+1", "  R(1) = " + nest("ABS(", "N-10", ")") + "+1",
       "  R(2) = " + nest("T(", "0", ")"), "  R(3) = " + nest("M(", "0", ",0)"),
       "  If " + nest("(", "N+1", ")") + "+1 = 7 Then R(4) = 1", "  R(5) = 42", "Done: Goto Done"},
      34, output);
  ASSERT_EQ(m.size(), 34u) << output;
  // T at $8000, M at $8004, N at $8014, R at $8016.
  ASSERT_EQ(IntAt(m, 0x16 + 10), 42) << "the program did not end\n" << output;
  EXPECT_EQ(IntAt(m, 0x16), 7) << output;
  EXPECT_EQ(IntAt(m, 0x16 + 2), 6) << output;
  EXPECT_EQ(IntAt(m, 0x16 + 4), 3) << output;
  EXPECT_EQ(IntAt(m, 0x16 + 6), 3) << output;
  EXPECT_EQ(IntAt(m, 0x16 + 8), 1) << output;
}

}  // namespace
