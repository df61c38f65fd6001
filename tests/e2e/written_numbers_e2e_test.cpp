// Operands written as numbers and operators without blanks do on the machine
// what their twins written with blanks do, in every statement that takes a
// value, a For's end and step, an array's size and an At address; an element
// is the same element however its index is written. One program holds every
// form, its twin the forms with blanks (or the plain element, step, size and
// address); both are built from the command line and run on C-BIOS MSX2,
// and must leave the same RAM and the same VRAM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

struct Row {
  const char* form;  // source lines, "|" between them
  const char* twin;
  int result;        // what the row leaves in C, worked out by hand
};

// Each row leaves C in the byte at 49152 + its index in its program: the
// drawing statements, and the others (two programs, since the libraries of
// all would not fit one page).
const Row kDrawingRows[] = {
    {"Screen 2+3|C = PEEK($FCAF)", "Screen 2 + 3|C = PEEK($FCAF)", 5},
    {"Color 1+2+3,4,5|C = PEEK($F3E9)", "Color 1 + 2 + 3,4,5|C = PEEK($F3E9)", 6},
    {"SetVDP 3+4,2+2|C = VDP(7)", "SetVDP 3 + 4,2 + 2|C = VDP(7)", 4},
    {"Pset (128+16+16,100),15|GetPoint C,160,100", "Pset (128 + 16 + 16,100),15|GetPoint C,160,100", 15},
    {"Line (0,0)-(10+10,5),7|GetPoint C,20,5", "Line (0,0)-(10 + 10,5),7|GetPoint C,20,5", 7},
    {"GetPoint C,5+5+10,5", "GetPoint C,5 + 5 + 10,5", 7},
    {"Line (200,10)-(220,30),15,B|Paint (200+10,20),4,15|GetPoint C,210,20",
     "Line (200,10)-(220,30),15,B|Paint (200 + 10,20),4,15|GetPoint C,210,20", 4},
    {"Circle (100+50,60),10+10,3|GetPoint C,170,60", "Circle (100 + 50,60),10 + 10,3|GetPoint C,170,60", 3},
    {"PutSprite 0,(100+20,50),15,0|C = VPEEK($7601)", "PutSprite 0,(100 + 20,50),15,0|C = VPEEK($7601)", 120},
    {"SetColorSprite 0,($9-0)|C = VPEEK($7400) & 15", "SetColorSprite 0,($9 - 0)|C = VPEEK($7400) & 15", 9},
    {"DrawText 10+10,40,15,0,\"HI\"|C = 1", "DrawText 10 + 10,40,15,0,\"HI\"|C = 1", 1},
};

const Row kValueRows[] = {
    {"Screen 2+3|C = PEEK($FCAF)", "Screen 2 + 3|C = PEEK($FCAF)", 5},
    {"Poke 57400,1+2+3|C = PEEK(57400)", "Poke 57400,1 + 2 + 3|C = PEEK(57400)", 6},
    {"Poke 57400,10-2-3|C = PEEK(57400)", "Poke 57400,10 - 2 - 3|C = PEEK(57400)", 5},
    {"Poke 57400,-1+6|C = PEEK(57400)", "Poke 57400,-1 + 6|C = PEEK(57400)", 5},
    {"Poke 57400,2.5+2.5|C = PEEK(57400)", "Poke 57400,2.5 + 2.5|C = PEEK(57400)", 5},
    {"Poke -1+57401,7|C = PEEK(57400)", "Poke -1 + 57401,7|C = PEEK(57400)", 7},
    {"Vpoke 1+2+3,99|C = VPEEK(6)", "Vpoke 1 + 2 + 3,99|C = VPEEK(6)", 99},
    {"C = 0|For I = 1 To 1+2+3|C = C + 1|Next I", "C = 0|For I = 1 To 1 + 2 + 3|C = C + 1|Next I", 6},
    {"C = 0|For I = 1 To -1+7|C = C + 1|Next I", "C = 0|For I = 1 To -1 + 7|C = C + 1|Next I", 6},
    // N(1) and M(1,1) hold 300: a BYTE loop reads an element's low byte, 44.
    {"C = 0|For B = 250 To N( 1 )|C = C + 1|Next B", "C = 0|For B = 250 To N(1)|C = C + 1|Next B", 1},
    {"C = 0|For B = 250 To N (1)|C = C + 1|Next B", "C = 0|For B = 250 To N(1)|C = C + 1|Next B", 1},
    {"C = 0|For B = 250 To N(01)|C = C + 1|Next B", "C = 0|For B = 250 To N(1)|C = C + 1|Next B", 1},
    {"C = 0|For B = 250 To N($1)|C = C + 1|Next B", "C = 0|For B = 250 To N(1)|C = C + 1|Next B", 1},
    {"C = 0|For B = 250 To M(1, 1)|C = C + 1|Next B", "C = 0|For B = 250 To M(1,1)|C = C + 1|Next B", 1},
    {"C = 0|For I = 1 To 9 Step 1+1|C = C + 1|Next I", "C = 0|For I = 1 To 9 Step 2|C = C + 1|Next I", 5},
    {"C = 0|For I = 9 To 1 Step -3+1|C = C + 1|Next I", "C = 0|For I = 9 To 1 Step -2|C = C + 1|Next I", 5},
    {"C = 0|For F = 0 To 2 Step 0.25+0.25|C = C + 1|Next F", "C = 0|For F = 0 To 2 Step 0.5|C = C + 1|Next F", 5},
    {"C = 0|For I = 0 To 20 Step +10-5|C = C + 1|Next I", "C = 0|For I = 0 To 20 Step 5|C = C + 1|Next I", 5},
    // Z has 2*3 elements: its last one lies before G.
    {"G = 11|Z(5) = 77|C = G", "G = 11|Z(5) = 77|C = G", 11},
    {"C = Z(2+3)", "C = Z(5)", 77},
    {"V = 9|C = PEEK(57360)", "V = 9|C = PEEK(57360)", 9},
    {"W = 8|C = PEEK(57361)", "W = 8|C = PEEK(57361)", 8},
    {"GetCollision C,E( 1 ),E(01),8,8,10,10,8,8", "GetCollision C,E(1),E(1),8,8,10,10,8,8", 255},
    {"GetCollision C,E($1),E( 01 ),8,8,30,30,8,8", "GetCollision C,E(1),E(1),8,8,30,30,8,8", 0},
    {"GetAddressVar K,E( 1 )|C = PEEK(K)", "GetAddressVar K,E(1)|C = PEEK(K)", 12},
    {"CallPage +1,Sub1|C = PEEK(49250)", "CallPage 1,Sub1|C = PEEK(49250)", 11},
    {"CallPage 1.0,Sub2|C = PEEK(49251)", "CallPage 1,Sub2|C = PEEK(49251)", 22},
};
constexpr int kEndMark = 100;  // the byte at 49152 + 100 that page 1 writes last

std::string Split(const char* lines) {
  std::string text;
  for (const char* c = lines; *c; ++c) text += *c == '|' ? std::string("\r\n  ") : std::string(1, *c);
  return text;
}

// The main page: the declarations (an array's size and two addresses
// written both ways), the rows, each result poked, then a jump into page 1.
template <size_t kCount>
std::string MainPage(bool forms, const Row (&rows)[kCount]) {
  std::vector<std::string> lines = {
      "#Imports 1,\"page1.msxproj\"", "Dim C, B As Byte", "Dim I As Int", "Dim K As Int", "Dim F As Float",
      "Dim N(2) As Int", "Dim M(2,2) As Int", "Dim E(4) As Byte",
      forms ? "Dim Z(2*3) As Byte" : "Dim Z(6) As Byte", "Dim G As Byte",
      forms ? "Dim V As Byte At 57360.0" : "Dim V As Byte At 57360",
      forms ? "Dim W As Byte At +57361" : "Dim W As Byte At 57361", "Start:", "  N(1) = 300", "  M(1,1) = 300",
      "  E(1) = 12"};
  int index = 0;
  for (const Row& row : rows) {
    lines.push_back("  " + Split(forms ? row.form : row.twin));
    lines.push_back("  Poke " + std::to_string(49152 + index++) + ",C");
  }
  lines.push_back(forms ? "  JumpPage +1,Fin" : "  JumpPage 1,Fin");
  return Program(lines);
}

const char* const kPageOne =
    "Sub1:\r\n  Poke 49250,11\r\n  Return\r\nSub2:\r\n  Poke 49251,22\r\n  Return\r\n"
    "Fin:\r\n  Poke 49252,90\r\nStay: Goto Stay\r\n";

// The RAM from 49152 to the end mark and the first 32 KB of VRAM, with the
// drawn page and the sprite tables of SCREEN 5.
e2e::Msx2Run BuildAndRun(const std::string& name, const std::string& main) {
  return e2e::BuildAndRunTwoPages(name, main, kPageOne, 32768, "20 49152 " + std::to_string(kEndMark + 1));
}

template <size_t kCount>
void ExpectFormsAsTwins(const std::string& name, const Row (&rows)[kCount]) {
  e2e::Msx2Run forms = BuildAndRun(name + "_forms", MainPage(true, rows));
  e2e::Msx2Run twins = BuildAndRun(name + "_twins", MainPage(false, rows));
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_EQ(twins.peek.size(), static_cast<size_t>(kEndMark + 1)) << twins.output;
  // The twins reached the end mark and left the values worked out by hand.
  EXPECT_EQ(twins.peek[kEndMark], 90) << twins.output;
  for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(twins.peek[i], rows[i].result) << rows[i].twin;
  EXPECT_EQ(forms.peek, twins.peek) << forms.output;
  // Something was drawn, and the same in both.
  EXPECT_NE(twins.vram.find_first_not_of('0'), std::string::npos);
  EXPECT_EQ(forms.vram.size(), 65536u);
  EXPECT_TRUE(forms.vram == twins.vram) << "the VRAM differs";
}

TEST(WrittenNumbersOnMsx, DrawingFormsDoWhatTheirTwinsWithBlanksDo) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  ExpectFormsAsTwins("drawing65", kDrawingRows);
}

TEST(WrittenNumbersOnMsx, ValueLoopArrayAndPageFormsDoWhatTheirTwinsDo) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  ExpectFormsAsTwins("values65", kValueRows);
}

}  // namespace
