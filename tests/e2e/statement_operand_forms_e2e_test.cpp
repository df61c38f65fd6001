// Statements whose operands are written in other forms do on the machine
// what their plain twins do: two-index elements in every place of DrawText,
// a Step in parentheses or with a sign, a page written "$1" or "(1)",
// GetCollision with blanks after its commas and negative written numbers.
// One program holds every form, its twin every plain form; both are built
// from the command line and run on C-BIOS MSX2, and must leave the same RAM
// and the same drawn rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

struct Row {
  const char* form;  // source lines, "|" between them
  const char* twin;
};

// Each row leaves its result in the byte at 49152 + its index (the DrawText
// rows draw instead); the twins compute the values the elements hold.
const Row kRows[] = {
    {"DrawText M(1,2),10,15,0,\"HI\"", "DrawText 40,10,15,0,\"HI\""},
    {"DrawText 10,M(2,1),15,0,\"AB\"", "DrawText 10,30,15,0,\"AB\""},
    {"DrawText 10,50,M(0,1),0,\"CD\"", "DrawText 10,50,15,0,\"CD\""},
    {"DrawText 10,70,15,M(1,0),\"EF\"", "DrawText 10,70,15,0,\"EF\""},
    {"DrawText M(1,2),M(2,1)+60,M(0,1),M(1,0),S", "DrawText 40,90,15,0,S"},
    {"C = 0|For I = 1 To 10 Step (2)|C = C + 1|Next I", "C = 0|For I = 1 To 10 Step 2|C = C + 1|Next I"},
    {"C = 0|For I = 10 To 1 Step ( -2 )|C = C + 1|Next I", "C = 0|For I = 10 To 1 Step -2|C = C + 1|Next I"},
    {"C = 0|For I = 1 To 10 Step +3|C = C + 1|Next I", "C = 0|For I = 1 To 10 Step 3|C = C + 1|Next I"},
    {"C = 0|For F = 0 To 2 Step .5|C = C + 1|Next F", "C = 0|For F = 0 To 2 Step 0.5|C = C + 1|Next F"},
    {"C = 0|For I = 0 To 20 Step 05|C = C + 1|Next I", "C = 0|For I = 0 To 20 Step 5|C = C + 1|Next I"},
    {"CallPage $1,Sub1|C = PEEK(49184)", "CallPage 1,Sub1|C = PEEK(49184)"},
    {"CallPage (1),Sub2|C = PEEK(49185)", "CallPage 1,Sub2|C = PEEK(49185)"},
    {"GetCollision C, X, Y, 16, 16, 110, 90, 8, 8", "GetCollision C,X,Y,16,16,110,90,8,8"},
    {"GetCollision C, X, Y, 16, 16, 117, 90, 8, 8", "GetCollision C,X,Y,16,16,117,90,8,8"},
    {"GetCollision C,-8,-8,10,10,P,Q,8,8", "GetCollision C,N8,N8,10,10,P,Q,8,8"},
    {"GetCollision C,-8,-8,10,10,P3,Q,8,8", "GetCollision C,N8,N8,10,10,P3,Q,8,8"},
    {"GetCollision C,-8,-8,10,10,-10,-10,8,8", "GetCollision C,N8,N8,10,10,N10,N10,8,8"},
    {"GetCollision C,-8,-8,10,10,-20,0,8,8", "GetCollision C,N8,N8,10,10,N20,0,8,8"},
};
constexpr int kFirstResultRow = 5;

// What the result rows leave: loop counts, the marks of page 1's routines,
// overlap (255) or none (0).
const std::vector<int> kResults = {5, 5, 4, 5, 5, 11, 22, 255, 0, 255, 0, 255, 0};

std::string Split(const char* lines) {
  std::string text;
  for (const char* c = lines; *c; ++c) text += *c == '|' ? std::string("\r\n  ") : std::string(1, *c);
  return text;
}

// The main page: the rows, each result poked, then a jump into page 1, which
// writes the end mark.
std::string MainPage(bool forms, const char* jump) {
  std::vector<std::string> lines = {
      "#Imports 1,\"page1.msxproj\"", "Dim C As Byte", "Dim I As Byte", "Dim X As Byte", "Dim Y As Byte",
      "Dim F As Float", "Dim P As Int", "Dim P3 As Int", "Dim Q As Int", "Dim N8 As Int", "Dim N10 As Int",
      "Dim N20 As Int", "Dim M(3,3) As Byte", "Dim S As String", "Start:", "  Screen 5", "  M(1,2) = 40",
      "  M(2,1) = 30", "  M(0,1) = 15", "  M(1,0) = 0", "  S = \"GH\"", "  X = 100", "  Y = 80", "  P = 0",
      "  P3 = 3", "  Q = 0", "  N8 = -8", "  N10 = -10", "  N20 = -20"};
  int index = 0;
  for (const Row& row : kRows) {
    lines.push_back("  " + Split(forms ? row.form : row.twin));
    if (index >= kFirstResultRow) lines.push_back("  Poke " + std::to_string(49152 + index - kFirstResultRow) + ",C");
    ++index;
  }
  lines.push_back(std::string("  ") + jump);
  return Program(lines);
}

const char* const kPageOne =
    "Sub1:\r\n  Poke 49184,11\r\n  Return\r\nSub2:\r\n  Poke 49185,22\r\n  Return\r\n"
    "Fin:\r\n  Poke 49168,90\r\nStay: Goto Stay\r\n";

e2e::Msx2Run BuildAndRun(const std::string& name, const std::string& main) {
  // Page 0's drawn rows: 200 lines of 128 bytes in SCREEN 5.
  return e2e::BuildAndRunTwoPages(name, main, kPageOne, 12800, "12 49152 17");
}

TEST(StatementOperandFormsOnMsx, EveryFormDoesWhatItsPlainTwinDoes) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::Msx2Run forms = BuildAndRun("forms61", MainPage(true, "JumpPage (1),Fin"));
  e2e::Msx2Run twins = BuildAndRun("twins61", MainPage(false, "JumpPage 1,Fin"));
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_EQ(twins.peek.size(), 17u) << twins.output;
  // The twins reached the end mark and left the values worked out by hand.
  EXPECT_EQ(twins.peek[16], 90) << twins.output;
  EXPECT_EQ(std::vector<int>(twins.peek.begin(), twins.peek.begin() + kResults.size()), kResults) << twins.output;
  EXPECT_EQ(forms.peek, twins.peek) << forms.output;
  // Text was drawn at all, and in the same places.
  EXPECT_NE(twins.vram.find_first_not_of('0'), std::string::npos);
  EXPECT_EQ(forms.vram.size(), 25600u);
  EXPECT_TRUE(forms.vram == twins.vram) << "the drawn rows differ";
}

}  // namespace
