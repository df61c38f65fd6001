// A program of assignments, built from the command line, computes its values
// on an emulated MSX: integer, byte, float and string expressions, element
// targets with computed indexes and built-in calls.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/program_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ExpressionsOnMsx, AssignmentsLeaveTheirValuesInRam) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;
  // A folder of its own: runs of the suite at the same time must not meet.
  std::string pattern = (fs::temp_directory_path() / "vorlane_expressions_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "no scratch folder";
  fs::path folder = fs::path(pattern) / "project";
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / "expressions", folder);
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  std::string project = (folder / "demo.msxproj").string();
  ASSERT_EQ(e2e::RunShell("'" + program + "' '-FILEPROJ=" + project + "' -TARGET=ROM 2>&1", output), 0)
      << output;
  std::string rom = (folder / "demo.rom").string();
  ASSERT_EQ(e2e::RunShell("'" + e2e::Runner() + "' '" + rom + "' 6 32768 62 2>&1", output), 0) << output;
  fs::remove_all(pattern);
  // From $8000 in declaration order: A 7, B 5, C 3, I 2 (INT), P 200 (BYTE);
  // X = A+B*C = 22, Y = (A+B)*C-$10 = 20, Q = P&15+1 = 9; T(0..3) with
  // T(2) = X-2*C = 16 and T(3) = -A; F = A/2 = 3.5 (IEEE single);
  // G = F*4 = 14, H = SQR(T(2))*2+INT(F) = 11; S = "ABCD", U = S+"E".
  const std::string expected =
      "peek: 07 00 05 00 03 00 02 00 C8 16 00 14 00 09 00 00 00 00 10 00 F9 FF 00 00 60 40 0E 00 "
      "0B 00 41 42 43 44 00 00 00 00 00 00 00 00 00 00 00 00 41 42 43 44 45 00 00 00 00 00 00 00 "
      "00 00 00 00\n";
  EXPECT_NE(output.find(expected), std::string::npos) << output;
}

}  // namespace

namespace {

// A sign right after another operator belongs to the number, whatever binds
// tighter after it, and a leading "+" is taken wherever a number stands:
// each form beside its twin of variables, respelled with and without
// blanks, in parentheses and with the operands swapped.
TEST(ExpressionsOnMsx, SignsBelongToTheirNumbersAsTheirTwinsWithVariables) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<std::string> declarations = {
      "Dim C, I As Int", "Dim N1, N2, N3, N4, N5, N10, N17, N65, N255, N11400, M17 As Int", "Dim W As Int"};
  const std::vector<std::string> setup = {
      "N1 = 1 : N2 = 2 : N3 = 3 : N4 = 4 : N5 = 5 : N10 = 10 : N17 = 17 : N65 = 65", "N255 = 255",
      "N11400 = 11400 : M17 = -17 : W = 57400", "Poke 57400,77"};
  const std::vector<e2e::TwinRow> rows = {
      {"C = 2 * -3 & 255", "C = N2 * -N3 & N255", 506},
      {"C = 2*-3&255", "C = N2*-N3&N255", 506},
      {"C = 2 * (-3) & 255", "C = N2 * (-N3) & N255", 506},
      {"C = 255 & -3 * 2", "C = N255 & -N3 * N2", 506},
      {"C = 5 + -17 | 11400", "C = N5 + -N17 | N11400", -12},
      {"C = 5 + (-17) | 11400", "C = N5 + M17 | N11400", -12},
      {"C = 1 - -2 ^ 2", "C = N1 - -N2 ^ N2", -3},
      {"C = 1--2^2", "C = N1--N2^N2", -3},
      {"C = 1 - (-2) ^ 2", "C = N1 - (-N2) ^ N2", -3},
      {"C = 2 * -3 ^ 2", "C = N2 * -N3 ^ N2", 18},
      {"C = 10 - -3 * 2", "C = N10 - -N3 * N2", 16},
      {"If 2 * -3 & 255 = 506 Then C = 1 Else C = 2", "If N2 * -N3 & N255 = 506 Then C = 1 Else C = 2", 1},
      {"C = +5", "C = +N5", 5},
      {"C = + 5", "C = + N5", 5},
      {"C = (+5)", "C = (+N5)", 5},
      {"C = 2*(+1)", "C = N2*(+N1)", 2},
      {"C = -(+5)", "C = -(+N5)", -5},
      {"C = 3 * +4 & 255", "C = N3 * +N4 & N255", 12},
      {"C = ASC(CHR(+65))", "C = ASC(CHR(+N65))", 65},
      {"C = PEEK(+57400)", "C = PEEK(+W)", 77},
      {"C = SQR(+4)", "C = SQR(+N4)", 2},
      {"For I = +1 To 3\nC = C + 1\nNext I", "For I = +N1 To N3\nC = C + 1\nNext I", 3},
      {"For I = 1 To +3 Step +1\nC = C + 1\nNext I", "For I = N1 To +N3 Step 1\nC = C + 1\nNext I", 3},
      {"SetVDP +7,5\nC = VDP(7)", "SetVDP +N5+2,N5\nC = VDP(7)", 5},
      {"SetVDP (+7),4\nC = VDP(7)", "SetVDP (N5+2),+N4\nC = VDP(7)", 4},
  };
  e2e::ExpectFormsAndTwins("signs", declarations, setup, rows);
}

// Print takes a leading "+" as it takes a "-", and shows a joined text whole
// whatever the join holds.
TEST(ExpressionsOnMsx, PrintTakesASignAndShowsJoinedTextsWhole) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("print_signs");
  folder.Write("demo.msxproj",
               e2e::Program({"Dim S As String", "Dim N As Int", "Start:", "  Cls", "  S = \"ABCDEFGHIJKLMNO\"",
                             "  N = 4", "  Print +5", "  Print +1.50", "  Print (+7)", "  Print +$FF", "  Print +N",
                             "  Print -(+5)", "  Print S + \"XY\"", "  Print S + CHR(88) + \"Y\"",
                             "  Print S + STR(12)", "  Print STR(N) + S + CHR(90)", "Done: Goto Done"}));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "6", output), 0) << output;
  EXPECT_EQ(e2e::ScreenRows(output),
            "5\n1.5\n7\n255\n4\n-5\nABCDEFGHIJKLMNOXY\nABCDEFGHIJKLMNOXY\nABCDEFGHIJKLMNO12\n4ABCDEFGHIJKLMNOZ\n")
      << output;
}

}  // namespace
