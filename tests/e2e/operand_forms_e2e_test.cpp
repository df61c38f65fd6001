// Operands written in other forms do on the machine what their plain forms
// do: a program with every operand in parentheses, a quoted DrawText and a
// GetCollision into a written address is built from the command line and run
// on C-BIOS MSX2 beside the same program written plainly; the RAM, the
// cursor and the VRAM both leave must be the same bytes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kDeclarations =
    "Dim A As Byte\r\nDim B As Byte\r\nDim X As Byte\r\nDim Y As Byte\r\nDim R As Byte\r\n"
    "Dim C As Byte\r\nDim HIT As Byte\r\nDim S As String\r\n";

// Both programs end by writing $5A at $C010 once everything is drawn.
const char* const kWithParentheses =
    "Start:\r\n"
    "  B = 7\r\n"
    "  A = (B)\r\n"
    "  X = ((B)) + 2\r\n"
    "  Y = (3)\r\n"
    "  R = ((20))\r\n"
    "  Poke 49152,(A)\r\n"
    "  Poke (49153),(X)\r\n"
    "  Screen (5)\r\n"
    "  Circle (128,96),(R),7\r\n"
    "  Pset ((40),(50)),(9)\r\n"
    "  PutSprite (0),((100),(50)),(15),0\r\n"
    "  GetPoint C,(128+R),96\r\n"
    "  Poke 49154,C\r\n"
    "  DrawText 10,10,15,0,\"HI, MSX\"\r\n"
    "  GetCollision 49155,1,1,8,8,5,5,8,8\r\n"
    "  GetCollision $C004,1,1,8,8,20,20,8,8\r\n"
    "  Locate (X),(Y)\r\n"
    "  Poke 49168,$5A\r\n"
    "Done: Goto Done\r\n";

const char* const kPlain =
    "Start:\r\n"
    "  B = 7\r\n"
    "  A = B\r\n"
    "  X = B + 2\r\n"
    "  Y = 3\r\n"
    "  R = 20\r\n"
    "  Poke 49152,A\r\n"
    "  Poke 49153,X\r\n"
    "  Screen 5\r\n"
    "  Circle (128,96),R,7\r\n"
    "  Pset (40,50),9\r\n"
    "  PutSprite 0,(100,50),15,0\r\n"
    "  GetPoint C,128+R,96\r\n"
    "  Poke 49154,C\r\n"
    "  S = \"HI, MSX\"\r\n"
    "  DrawText 10,10,15,0,S\r\n"
    "  GetCollision HIT,1,1,8,8,5,5,8,8\r\n"
    "  Poke 49155,HIT\r\n"
    "  GetCollision HIT,1,1,8,8,20,20,8,8\r\n"
    "  Poke 49156,HIT\r\n"
    "  Locate X,Y\r\n"
    "  Poke 49168,$5A\r\n"
    "Done: Goto Done\r\n";

struct ProgramRun {
  std::string output;  // the runner's lines: text screen, peek and dumps
  bool built = false;
};

// Builds the program in a folder of its own and runs it for a while.
ProgramRun BuildAndRun(const std::string& body) {
  ProgramRun run;
  std::string pattern = (fs::temp_directory_path() / "vorlane_forms_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    ADD_FAILURE() << "no scratch folder";
    return run;
  }
  fs::path folder = pattern;
  std::ofstream(folder / "demo.msxproj", std::ios::binary) << kDeclarations << body;
  {
    // The cursor, the sprite attributes and the drawn rows of page 0.
    std::ofstream tcl(folder / "dump.tcl");
    tcl << "proc extra_dump {f} {\n"
           "  foreach {name space addr len} {cursor memory 0xF3DC 2 sprites VRAM 0x7600 8 "
           "text VRAM 0x500 1024 pset VRAM 0x1900 128 circle VRAM 0x2400 10240} {\n"
           "    binary scan [debug read_block $space $addr $len] H* hex\n"
           "    puts $f \"$name: $hex\"\n"
           "  }\n"
           "}\n";
  }
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  std::string project = (folder / "demo.msxproj").string();
  std::string output;
  int code = e2e::RunShell("'" + program + "' '-FILEPROJ=" + project + "' -TARGET=ROM 2>&1", output);
  EXPECT_EQ(code, 0) << output;
  if (code == 0) {
    run.built = true;
    code = e2e::RunShell("'" + e2e::Runner() + "' --machine C-BIOS_MSX2 --tcl '" + (folder / "dump.tcl").string() +
                             "' '" + (folder / "demo.rom").string() + "' 12 49152 17 2>&1",
                         run.output);
    EXPECT_EQ(code, 0) << run.output;
  }
  fs::remove_all(folder);
  return run;
}

std::string LineOf(const std::string& output, const std::string& name) {
  size_t at = output.find(name + ": ");
  if (at == std::string::npos) return std::string();
  return output.substr(at, output.find('\n', at) - at);
}

TEST(OperandFormsOnMsx, ParenthesesQuotedTextAndAddressesDoWhatThePlainFormsDo) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  ProgramRun with = BuildAndRun(kWithParentheses);
  ProgramRun plain = BuildAndRun(kPlain);
  ASSERT_TRUE(with.built && plain.built);
  // A, X, the circle's colour at (148,96), both collision results, then the
  // end mark.
  EXPECT_EQ(LineOf(with.output, "peek"),
            "peek: 07 09 07 FF 00 00 00 00 00 00 00 00 00 00 00 00 5A")
      << with.output;
  // Locate (X),(Y) with X 9 and Y 3: the BIOS counts from 1. The sprite of
  // plane 0 at (100,50) (the VDP takes y - 1) with pattern 0 and colour 15.
  EXPECT_EQ(LineOf(with.output, "cursor"), "cursor: 040a");
  EXPECT_EQ(LineOf(with.output, "sprites").substr(0, 17), "sprites: 3164000f");
  for (const char* name : {"peek", "cursor", "sprites", "text", "pset", "circle"}) {
    EXPECT_FALSE(LineOf(plain.output, name).empty()) << name << "\n" << plain.output;
    EXPECT_EQ(LineOf(with.output, name), LineOf(plain.output, name)) << name;
  }
  // The text and the circle were drawn at all.
  EXPECT_NE(LineOf(with.output, "text").find_first_not_of("0", 6), std::string::npos);
  EXPECT_NE(LineOf(with.output, "circle").find_first_not_of("0", 8), std::string::npos);
}

}  // namespace
