// The fast drawing paths on the emulated video processors, with openMSX
// dropping VRAM accesses that come faster than the chip takes them: SCREEN 2
// boxes by whole bytes and lines by cells on an MSX1, SCREEN 5 boxes by the
// high-speed fill and circles straight into VRAM on an MSX2. The VRAM equals
// the screen model's; the emulated times (interrupts counted by the
// cartridge) are printed beside the goals and bounded loosely.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/cartridge_support.h"
#include "e2e/e2e_support.h"
#include "runtime/vdp_model.h"

namespace {

namespace fs = std::filesystem;
using runtime_bench::ScreenModel;

// Runs assembler cartridges on emulated MSX1 and MSX2 machines and checks the VRAM they leave
// against a ScreenModel that draws the same figures in the same order, since later figures
// overdraw earlier ones. RunFixture builds the cartridge and writes a Tcl script that makes
// openMSX drop VRAM accesses that come too fast and dumps the requested ranges. It then splits the
// runner's output into the RAM from $C000 and the VRAM ranges. Millis turns the interrupt counts
// that the cartridge keeps in that RAM into milliseconds and prints them beside their goals.
struct CartridgeRun {
  std::string output;
  std::vector<uint8_t> ram;   // $C000 on
  std::vector<uint8_t> vram;  // the ranges asked for, one after the other
};

CartridgeRun RunFixture(const std::string& fixture, const std::string& machine, int seconds,
               const std::vector<std::pair<int, int>>& ranges) {
  CartridgeRun run;
  // The process id and fixture name keep parallel runs and the two tests out of each other's
  // folders.
  fs::path folder = fs::temp_directory_path() / ("vorlane_fast_e2e_" + std::to_string(::getpid()) + fixture);
  std::string problem;
  std::string rom = e2e::BuildCartridge(fixture, folder, "fast", problem);
  EXPECT_FALSE(rom.empty()) << problem;
  // A failed build returns an empty run; the callers' size check on ram then stops the test.
  if (rom.empty()) return run;
  fs::path tcl = folder / "dump.tcl";
  {
    std::ofstream out(tcl);
    // extra_dump is filled with one dump command per requested range, so vram holds the ranges
    // back to back.
    out << "set too_fast_vram_access real\nproc extra_dump {f} {\n";
    out << e2e::VramDumpLines(ranges);
    out << "}\n";
  }
  // The cartridge runs for the given seconds, then 32 bytes from 49152 ($C000) are peeked.
  int code = e2e::RunShell("'" + e2e::Runner() + "' --machine " + machine + " --tcl '" + tcl.string() + "' '" + rom +
                               "' " + std::to_string(seconds) + " 49152 32 2>&1",
                           run.output);
  EXPECT_EQ(code, 0) << run.output;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    // A line that is not VRAM but starts with "peek: " holds hex tokens, each parsed in base 16
    // into ram.
    if (!e2e::ReadVramLine(line, run.vram) && line.rfind("peek: ", 0) == 0) {
      std::istringstream bytes(line.substr(6));
      std::string b;
      while (bytes >> b) run.ram.push_back(uint8_t(std::stoi(b, nullptr, 16)));
    }
  }
  fs::remove_all(folder);
  return run;
}

// Interrupts (50 a second) of time k, printed beside the goal; a bound far
// above the goal catches a return to pixel-by-pixel drawing.
double Millis(const CartridgeRun& run, int k, const char* what, double goal) {
  // Count k is a little-endian word at offset 2 + 2k, after byte 0; for k = 1, bytes 4 and 5
  // holding 12 give 240 ms.
  int ticks = run.ram[2 + 2 * k] | (run.ram[3 + 2 * k] << 8);
  double ms = ticks * 20.0;
  std::printf("%-34s %6.0f ms (%d interrupts, +-20 ms)", what, ms, ticks);
  if (goal > 0) std::printf("   goal < %4.0f ms", goal);
  std::printf("\n");
  return ms;
}

struct Figure {
  const char* routine;
  int colour, x1, y1, x2, y2, op;
};

TEST(FastDrawingCartridge, Screen2BoxesAndLinesOnMsx1) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  CartridgeRun run = RunFixture("fast_drawing_msx1.asm", "C-BIOS_MSX1", 40, {{0, 0x1800}, {0x2000, 0x1800}});
  ASSERT_GE(run.ram.size(), 32u) << run.output;
  // Byte 0 is 0x5A only once the cartridge has finished its figures.
  ASSERT_EQ(run.ram[0], 0x5A) << "the drawing did not finish\n" << run.output;

  std::vector<uint8_t> vram(0x4000);
  // The model's colour table starts with 0xF4 in every byte of $2000 to $37FF before any figure is
  // drawn.
  std::fill(vram.begin() + 0x2000, vram.begin() + 0x3800, 0xF4);
  ScreenModel screen{&vram, 2, 0};
  for (Figure f : {Figure{"bf", 4, 0, 0, 255, 191, 0}, {"bf", 9, 77, 45, 176, 144, 0}, {"b", 6, 0, 0, 255, 191, 0},
                   {"bf", 13, 3, 150, 250, 188, 0}, {"b", 2, 9, 20, 14, 140, 0}, {"bf", 5, 250, 3, 255, 60, 0}}) {
    if (std::string(f.routine) == "bf") {
      screen.Fill(f.x1, f.y1, f.x2, f.y2, f.colour, f.op);
    } else {
      screen.Box(f.x1, f.y1, f.x2, f.y2, f.colour, f.op);
    }
  }
  // Replays a 16-bit generator: x is the high byte, and y is the low byte less a quarter of it
  // (200 gives 150). The low byte from before the step is returned and gives the colour, (b & 7) +
  // 4, from 4 to 11.
  unsigned seed = 1234;
  auto random = [&](int& x, int& y) {
    int before = seed & 0xFF;
    seed = (seed * 5 + 13849) & 0xFFFF;
    x = int(seed >> 8);
    int l = int(seed & 0xFF);
    y = l - (l >> 2);
    return before;
  };
  int pixels = 0;
  for (int i = 0; i < 100; ++i) {
    int x1, y1, x2, y2;
    random(x1, y1);
    int colour = (random(x2, y2) & 7) + 4;
    screen.Line(x1, y1, x2, y2, colour, 0);
    // A line covers its longer axis plus one pixels; (0,0)-(10,3) counts 11.
    pixels += std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
  }
  std::vector<uint8_t> want(vram.begin(), vram.begin() + 0x1800);
  want.insert(want.end(), vram.begin() + 0x2000, vram.begin() + 0x3800);
  int at = e2e::FirstDifference(run.vram, want);
  // Offsets past 0x1800 fall in the colour table, so they are mapped back to VRAM addresses from
  // $2000.
  EXPECT_EQ(at, -1) << "VRAM " << (at < 0x1800 ? at : at - 0x1800 + 0x2000) << " of " << run.vram.size() << " bytes";

  EXPECT_LT(Millis(run, 0, "SCREEN 2 BF 256x192", 250), 500);
  EXPECT_LT(Millis(run, 1, "SCREEN 2 BF 100x100", 80), 200);
  EXPECT_LT(Millis(run, 2, "SCREEN 2 B 256x192", 250), 500);
  double lines = Millis(run, 6, "SCREEN 2 LINE 100 random", 0);
  // Milliseconds times 3579545 clocks a second, divided by the pixel count, gives Z80 clocks a
  // pixel.
  std::printf("%-34s %6.0f clocks a pixel (%d pixels)   goal < 250\n", "SCREEN 2 LINE random",
              lines / 1000 * 3579545 / pixels, pixels);
}

TEST(FastDrawingCartridge, Screen5BoxesAndCirclesOnMsx2) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // One SCREEN 5 page is 212 rows of 128 bytes, which is 27136 bytes.
  constexpr int kPage = 212 * 128;
  CartridgeRun run = RunFixture("fast_drawing_msx2.asm", "C-BIOS_MSX2", 40, {{0, kPage}});
  ASSERT_GE(run.ram.size(), 32u) << run.output;
  ASSERT_EQ(run.ram[0], 0x5A) << "the drawing did not finish\n" << run.output;

  std::vector<uint8_t> vram(0x20000);
  ScreenModel screen{&vram, 5, 0};
  for (Figure f : {Figure{"bf", 4, 0, 0, 255, 211, 0}, {"bf", 7, 0, 0, 255, 211, 3}, {"bf", 9, 3, 5, 250, 208, 0},
                   {"bf", 12, 1, 100, 6, 110, 0}, {"bf", 2, 120, 7, 121, 190, 1}})
    screen.Fill(f.x1, f.y1, f.x2, f.y2, f.colour, f.op);
  int pixels = 0;
  // Fourteen circles with radii 5, 12, ... 96 and colours 14 down to 1.
  for (int i = 0, r = 5; i < 14; ++i, r += 7) {
    screen.Circle(128, 106, r, (14 - i) & 15);
    // Counts the points of each circle for the clocks-a-pixel figure.
    ScreenModel::CirclePoints(128, 106, r, [&](int, int) { ++pixels; });
  }
  std::vector<uint8_t> want(vram.begin(), vram.begin() + kPage);
  int at = e2e::FirstDifference(run.vram, want);
  EXPECT_EQ(at, -1) << "VRAM " << at << " of " << run.vram.size() << " bytes";

  EXPECT_LT(Millis(run, 0, "SCREEN 5 BF 256x212 (HMMV)", 100), 200);
  Millis(run, 1, "SCREEN 5 BF 256x212 XOR (LMMV)", 0);
  Millis(run, 2, "SCREEN 5 BF 248x204, odd edges", 100);
  double circles = Millis(run, 5, "SCREEN 5 CIRCLE r 5-96", 0);
  std::printf("%-34s %6.0f clocks a pixel (%d pixels)   goal < 300\n", "SCREEN 5 CIRCLE",
              circles / 1000 * 3579545 / pixels, pixels);
}

}  // namespace
