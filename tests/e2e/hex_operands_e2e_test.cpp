// An operand that begins with a hexadecimal number is that number, whatever
// follows it: every statement of the table takes its operands in each form of
// the table (a whole "$" number, "$" first with a variable or a written
// number after it, a variable first, in parentheses) and, run on C-BIOS
// MSX2, leaves the bytes its plain decimal form leaves in RAM, VRAM, the
// cursor and a loop count. Blanks before the box word and the operation of
// Line and Pset mean nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

constexpr int kK = 3;  // the value of K in the forms

std::string Hex(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X", v);
  return text;
}

// The operand forms of a value v (at least 6): each must give v.
const std::vector<std::function<std::string(int)>> kForms = {
    [](int v) { return std::to_string(v); },
    [](int v) { return "$" + Hex(v); },
    [](int v) { return "$" + Hex(v - kK) + " + K"; },
    [](int v) { return "$" + Hex(v - 2 * kK) + "+K*2"; },
    [](int v) { return "$" + Hex(v - 1) + " + 1"; },
    [](int v) { return "K + $" + Hex(v - kK); },
    [](int v) { return "($" + Hex(v - kK) + "+K)"; },
};

// RAM the program writes its results to, from kResults on.
constexpr int kResults = 49408;  // $C100
constexpr int kPokes = 0, kCursor = 8, kIntLoops = 24, kByteLoops = 32, kColors = 40, kPixels = 48,
              kBlanks = 56, kEndMark = 63, kResultCount = 64;
constexpr int kVpokes = 0x6000;  // below the drawn rows of page 0
constexpr int kSprites = 0x7600;

std::string Address(int offset) { return std::to_string(kResults + offset); }

// The statements of the table for the form f, each operand in that form,
// then plain statements that keep what each did.
std::vector<std::string> StatementsInForm(size_t f) {
  const auto& form = kForms[f];
  const int i = static_cast<int>(f);
  return {
      "Poke " + form(kResults + kPokes + i) + ", " + form(40 + i),
      "Vpoke " + form(kVpokes + i) + "," + form(50 + i),
      "Locate " + form(10 + i) + "," + form(7 + i),
      "Poke " + Address(kCursor + 2 * i) + ",PEEK(62429)",
      "Poke " + Address(kCursor + 2 * i + 1) + ",PEEK(62428)",
      "C = 0",
      "For I = 1 To " + form(10 + i),
      "C = C + 1",
      "Next I",
      "Poke " + Address(kIntLoops + i) + ",C",
      "C = 0",
      "For J = 1 To " + form(20 + i),
      "C = C + 1",
      "Next J",
      "Poke " + Address(kByteLoops + i) + ",C",
      "Color " + form(8 + i) + ",4,5",
      "Poke " + Address(kColors + i) + ",PEEK(62441)",
      "Pset (" + form(20 + i) + "," + form(100 + i) + ")," + form(8 + i),
      "GetPoint P," + std::to_string(20 + i) + "," + std::to_string(100 + i),
      "Poke " + Address(kPixels + i) + ",P",
      "PutSprite " + form(6 + i) + ",(" + form(100 + i) + "," + form(60 + i) + ")," + form(8 + i) + "," +
          form(6 + i),
  };
}

// Blanks before B, BF and the operation: a filled box, the same box XORed,
// a point ORed, an outline over a filled box.
const std::vector<std::string> kBlankWords = {
    "Line (0,180)-(9,190),9, BF",       "GetPoint P,5,185",   "Poke " + Address(kBlanks) + ",P",
    "Line (0,180)-(9,190),6, BF, Xor",  "GetPoint P,5,185",   "Poke " + Address(kBlanks + 1) + ",P",
    "Pset (40,40),8",                   "Pset (40,40),3, Or", "GetPoint P,40,40",
    "Poke " + Address(kBlanks + 2) + ",P",
    "Line (50,180)-(59,190),9,BF",      "Line (50,180)-(59,190),5, B",
    "GetPoint P,50,185",                "Poke " + Address(kBlanks + 3) + ",P",
    "GetPoint P,55,185",                "Poke " + Address(kBlanks + 4) + ",P",
};

std::string ProgramText() {
  std::vector<std::string> lines = {"Dim K As Byte", "Dim C As Byte", "Dim P As Byte", "Dim I As Int",
                                    "Dim J As Byte", "Start:",        "  Screen 5",    "  K = 3"};
  for (size_t f = 0; f < kForms.size(); ++f)
    for (const std::string& s : StatementsInForm(f)) lines.push_back("  " + s);
  for (const std::string& s : kBlankWords) lines.push_back("  " + s);
  lines.push_back("  Poke " + Address(kEndMark) + ",$5A");
  lines.push_back("Done: Goto Done");
  return e2e::Program(lines);
}

TEST(HexadecimalOperandsOnMsx, EveryFormOfEveryStatementDoesWhatItsValueSays) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("hex_operands");
  folder.Write("demo.msxproj", ProgramText());
  folder.Write("dump.tcl",
               "proc extra_dump {f} {\n"
               "  foreach {name addr len} {vpoke 0x6000 8 sprites 0x7618 28} {\n"
               "    binary scan [debug read_block VRAM $addr $len] cu* bytes\n"
               "    puts $f \"$name: $bytes\"\n"
               "  }\n"
               "}\n");
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("--machine C-BIOS_MSX2 --tcl '" + folder.File("dump.tcl") + "'",
                       "12 " + std::to_string(kResults) + " " + std::to_string(kResultCount), output),
            0)
      << output;
  const std::vector<int> ram = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(ram.size(), static_cast<size_t>(kResultCount)) << output;
  ASSERT_EQ(ram[kEndMark], 0x5A) << output;
  const std::vector<int> vram = e2e::OutputValues(output, "vpoke");
  const std::vector<int> sprites = e2e::OutputValues(output, "sprites");
  ASSERT_EQ(vram.size(), 8u) << output;
  ASSERT_EQ(sprites.size(), 28u) << output;
  for (size_t f = 0; f < kForms.size(); ++f) {
    const int i = static_cast<int>(f);
    SCOPED_TRACE("form " + kForms[f](100));
    EXPECT_EQ(ram[kPokes + i], 40 + i);
    EXPECT_EQ(vram[f], 50 + i);
    // The BIOS counts columns and rows from 1.
    EXPECT_EQ(ram[kCursor + 2 * i], 10 + i + 1);
    EXPECT_EQ(ram[kCursor + 2 * i + 1], 7 + i + 1);
    EXPECT_EQ(ram[kIntLoops + i], 10 + i);
    EXPECT_EQ(ram[kByteLoops + i], 20 + i);
    EXPECT_EQ(ram[kColors + i], 8 + i);
    EXPECT_EQ(ram[kPixels + i], 8 + i);
    // Plane 6 + i: y (the VDP takes y - 1), x, pattern; the colour goes to
    // the colour table in this mode.
    EXPECT_EQ(sprites[4 * f], 60 + i - 1);
    EXPECT_EQ(sprites[4 * f + 1], 100 + i);
    EXPECT_EQ(sprites[4 * f + 2], 6 + i);
  }
  EXPECT_EQ(ram[kBlanks], 9);       // BF filled
  EXPECT_EQ(ram[kBlanks + 1], 15);  // 9 XOR 6
  EXPECT_EQ(ram[kBlanks + 2], 11);  // 8 OR 3
  EXPECT_EQ(ram[kBlanks + 3], 5);   // the outline
  EXPECT_EQ(ram[kBlanks + 4], 9);   // and not inside it
}

}  // namespace
