// Operands of written numbers and operators, which are worked out while
// compiling, do on the machine what their twins with variables do, computed
// while the program runs; and so do their respellings (blanks, parentheses,
// the operands swapped). The same for "&", "|" and "~" between written
// numbers, which fold as every other operation does, and for STR of an INT
// worked out from written numbers. Each program is built from the command
// line and run on C-BIOS MSX2; all three must leave the same RAM and VRAM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

struct Row {
  const char* form;       // source lines, ";" between them
  const char* variables;  // the same with variables holding the numbers
  const char* respelled;  // the form with blanks, parentheses or swapped operands
  int result;             // what the row leaves in C, worked out by hand
};

// The drawing statements, on SCREEN 5.
const Row kDrawingRows[] = {
    {"Screen 10/2;C = PEEK($FCAF)", "Screen N10/N2;C = PEEK($FCAF)", "Screen (10) / (2);C = PEEK($FCAF)", 5},
    {"Color 16-1,1*4,(2+3);C = PEEK($F3E9)", "Color N16-N1,N1*N4,(N2+N3);C = PEEK($F3E9)",
     "Color 16 - 1,4 * 1,(3 + 2);C = PEEK($F3E9)", 15},
    {"SetVDP 8-1,3*4;C = VDP(7)", "SetVDP N8-N1,N3*N4;C = VDP(7)", "SetVDP (8 - 1),(4 * 3);C = VDP(7)", 12},
    {"Pset (100+60,50*2),7+8;GetPoint C,80*2,200/2", "Pset (N100+N60,N50*N2),N7+N8;GetPoint C,N80*N2,N200/N2",
     "Pset (60 + 100,2 * 50),8 + 7;GetPoint C,2 * 80,(200) / 2", 15},
    {"Line (0,0)-(10+10,5),3*2;GetPoint C,20,5", "Line (0,0)-(N10+N10,N5),N3*N2;GetPoint C,20,5",
     "Line (0,0)-(10 + 10,5),2 * 3;GetPoint C,20,5", 6},
    {"Line (30,30)-(40,40),10-5,BF;GetPoint C,35,35", "Line (30,30)-(40,40),N10-N5,BF;GetPoint C,35,35",
     "Line (30,30)-(40,40),(10) - (5),BF;GetPoint C,35,35", 5},
    {"Circle (150,60),5*4,1+2;GetPoint C,170,60", "Circle (150,60),N5*N4,N1+N2;GetPoint C,170,60",
     "Circle (150,60),4 * 5,( 2 + 1 );GetPoint C,170,60", 3},
    {"PutSprite 0,(60*2,25+25),15,0;C = VPEEK($7601)", "PutSprite 0,(N60*N2,N50),N15,0;C = VPEEK($7601)",
     "PutSprite 0,(2 * 60,(25) + (25)),15,0;C = VPEEK($7601)", 120},
    {"SetColorSprite 0,3*3;C = VPEEK($7400) & 15", "SetColorSprite 0,N3*N3;C = VPEEK($7400) & 15",
     "SetColorSprite 0,(3) * (3);C = VPEEK($7400) & 15", 9},
    {"DrawText 20,40,5*3,0*1,\"HI\";C = 1", "DrawText 20,40,N5*N3,N1-N1,\"HI\";C = 1",
     "DrawText 20,40,3 * 5,(0),\"HI\";C = 1", 1},
    {"Poke 57400,70+7;CopyRamToVram 57400,69999-68999,1;C = VPEEK(1000)",
     "Poke 57400,N70+N7;CopyRamToVram 57400,N1000*N1,1;C = VPEEK(1000)",
     "Poke 57400,7 + 70;CopyRamToVram 57400,(69999) - (68999),1;C = VPEEK(1000)", 77},
    {"Copy (0,0)-(7,7),1-1 To (100+100,150),0;GetPoint C,200,150",
     "Copy (0,0)-(7,7),N1-N1 To (N100+N100,N150),0;GetPoint C,200,150",
     "Copy (0,0)-(7,7),(0) To (2 * 100,150),0;GetPoint C,200,150", 6},
    {"SetPage 1-1,0*5;C = PEEK($FAF6) + 1", "SetPage N1-N1,N0*N5;C = PEEK($FAF6) + 1",
     "SetPage (0),5 * 0;C = PEEK($FAF6) + 1", 1},
};

// Memory, the sound chip, texts and the folded bitwise operators. S and F
// lie in the bytes that are compared.
const Row kValueRows[] = {
    {"Locate 2+3,1*4;C = PEEK($F3DD)", "Locate N2+N3,N1*N4;C = PEEK($F3DD)", "Locate (5),4 * 1;C = PEEK($F3DD)", 6},
    {"Poke 57400,9+1;C = PEEK(57400)", "Poke 57400,N9+N1;C = PEEK(57400)", "Poke 57400,( 1 + 9 );C = PEEK(57400)", 10},
    {"Poke 57300+100,7;C = PEEK(57400)", "Poke N57300+N100,N7;C = PEEK(57400)", "Poke 100 + 57300,7;C = PEEK(57400)",
     7},
    {"Vpoke 69999-69993,150*2-200;C = VPEEK(6)", "Vpoke N3*N2,N150*N2-N200;C = VPEEK(6)",
     "Vpoke (69999 - 69993),2 * 150 - 200;C = VPEEK(6)", 100},
    {"Poke 57400,$F0|$0F;C = PEEK(57400)", "Poke 57400,NF0|N0F;C = PEEK(57400)",
     "Poke 57400,$0F | $F0;C = PEEK(57400)", 255},
    {"Poke 57400,-$10;C = PEEK(57400)", "Poke 57400,N0-N16;C = PEEK(57400)", "Poke 57400,(-$10);C = PEEK(57400)",
     240},
    {"Sound 8,5+5;AsmLine \"ld a,8\";AsmLine \"out ($a0),a\";C = INP($A2)",
     "Sound N8,N5+N5;AsmLine \"ld a,8\";AsmLine \"out ($a0),a\";C = INP($A2)",
     "Sound (8),5 + 5;AsmLine \"ld a,8\";AsmLine \"out ($a0),a\";C = INP($A2)", 10},
    {"C = 0;For I = 1 To 2*3;C = C + 1;Next I", "C = 0;For I = 1 To N2*N3;C = C + 1;Next I",
     "C = 0;For I = 1 To (3) * 2;C = C + 1;Next I", 6},
    // STR of an INT worked out from written numbers is the INT's text.
    {"S = STR(200*300);C = PEEK(49220)", "S = STR(N200*N300);C = PEEK(49220)", "S = STR(300 * 200);C = PEEK(49220)",
     45},
    // 6 * 32768 + 1 is 196609 and 6 * 32768 * 14 is 2752512: no INT wraps.
    {"F = (7 & 6) * 32768 + 1;C = F / 65536", "F = (N7 & N6) * G + 1;C = F / 65536",
     "F = (6 & 7) * 32768 + 1;C = F / 65536", 3},
    {"F = 7 & 6 * 32768 * 14;C = F / 65536", "F = N7 & N6 * G * N14;C = F / 65536",
     "F = (7 & 6) * 32768 * 14;C = F / 65536", 42},
    {"F = 100 + ($FF ~ $F0) * 10;C = F", "F = N100 + (NFF ~ NF0) * N10;C = F", "F = 100 + (($F0) ~ ($FF)) * 10;C = F",
     250},
};
constexpr int kEndMark = 99;  // the byte at 49152 + 99 that page 1 writes last

std::string Split(const char* lines) {
  std::string text;
  for (const char* c = lines; *c; ++c) text += *c == ';' ? std::string("\r\n  ") : std::string(1, *c);
  return text;
}

enum class Spelling { kForm, kVariables, kRespelled };

const char* Spelled(const Row& row, Spelling spelling) {
  switch (spelling) {
    case Spelling::kForm: return row.form;
    case Spelling::kVariables: return row.variables;
    default: return row.respelled;
  }
}

// The main page: the variables that hold the numbers, the rows, each result
// poked, then a jump into page 1.
template <size_t kCount>
std::string MainPage(Spelling spelling, const Row (&rows)[kCount]) {
  std::vector<std::string> lines = {
      "#Imports 1,\"page1.msxproj\"", "Dim C, I As Byte",
      "Dim N0, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N14, N15, N16 As Int",
      "Dim N50, N60, N70, N80, N100, N150, N200, N300, N1000, N57300, NF0, N0F, NFF As Int",
      "Dim G As Float", "Dim S As String At 49220", "Dim F As Float At 49240", "Start:"};
  const std::pair<const char*, int> values[] = {
      {"N0", 0},     {"N1", 1},     {"N2", 2},     {"N3", 3},       {"N4", 4},       {"N5", 5},
      {"N6", 6},     {"N7", 7},     {"N8", 8},     {"N9", 9},       {"N10", 10},     {"N14", 14},
      {"N15", 15},   {"N16", 16},   {"N50", 50},   {"N60", 60},     {"N70", 70},     {"N80", 80},
      {"N100", 100}, {"N150", 150}, {"N200", 200}, {"N300", 300},   {"N1000", 1000}, {"N57300", 57300},
      {"NF0", 240},  {"N0F", 15},   {"NFF", 255},  {"G", 32768}};
  for (const auto& [name, value] : values) lines.push_back("  " + std::string(name) + " = " + std::to_string(value));
  int index = 0;
  for (const Row& row : rows) {
    lines.push_back("  " + Split(Spelled(row, spelling)));
    lines.push_back("  Poke " + std::to_string(49152 + index++) + ",C");
  }
  lines.push_back("  JumpPage 1,Fin");
  return Program(lines);
}

const char* const kPageOne = "Fin:\r\n  Poke 49251,90\r\nStay: Goto Stay\r\n";

// The RAM from 49152 to the end mark, and the first 32 KB of VRAM: the drawn
// page and the sprite tables of SCREEN 5.
e2e::Msx2Run BuildAndRun(const std::string& name, const std::string& main) {
  return e2e::BuildAndRunTwoPages(name, main, kPageOne, 32768, "20 49152 " + std::to_string(kEndMark + 1));
}

template <size_t kCount>
void ExpectAllSpellingsAlike(const std::string& name, const Row (&rows)[kCount]) {
  e2e::Msx2Run forms = BuildAndRun(name + "_forms", MainPage(Spelling::kForm, rows));
  e2e::Msx2Run variables = BuildAndRun(name + "_variables", MainPage(Spelling::kVariables, rows));
  e2e::Msx2Run respelled = BuildAndRun(name + "_respelled", MainPage(Spelling::kRespelled, rows));
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_EQ(variables.peek.size(), static_cast<size_t>(kEndMark + 1)) << variables.output;
  // The twins with variables reached the end mark and left the values worked
  // out by hand.
  EXPECT_EQ(variables.peek[kEndMark], 90) << variables.output;
  for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(variables.peek[i], rows[i].result) << rows[i].variables;
  EXPECT_EQ(forms.peek, variables.peek) << forms.output;
  EXPECT_EQ(respelled.peek, variables.peek) << respelled.output;
  EXPECT_EQ(forms.vram.size(), 65536u);
  EXPECT_TRUE(forms.vram == variables.vram) << "the VRAM of the forms differs";
  EXPECT_TRUE(respelled.vram == variables.vram) << "the VRAM of the respelled forms differs";
}

TEST(FoldedOperandsOnMsx, DrawingOperandsDoWhatTheirTwinsWithVariablesDo) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  ExpectAllSpellingsAlike("folded73_drawing", kDrawingRows);
}

TEST(FoldedOperandsOnMsx, ValueOperandsAndFoldedOperatorsDoWhatTheirTwinsWithVariablesDo) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  ExpectAllSpellingsAlike("folded73_values", kValueRows);
}

}  // namespace
