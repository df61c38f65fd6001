// PAINT on the emulated video processors with their real access timing
// (VRAM accesses faster than the chips accept are dropped): cartridges
// paint a disc, the whole screen in a one-pixel frame and a comb of
// one-pixel columns on SCREEN 5 (MSX2) and SCREEN 2 (MSX1); the VRAM left
// equals the host flood fill of the same pictures, and the emulated time of
// each PAINT is printed beside the goals of the drawing benchmark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/cartridge_support.h"
#include "e2e/e2e_support.h"
#include "runtime/vdp_model.h"

namespace {

namespace fs = std::filesystem;
using runtime_bench::ScreenModel;

struct Painting {
  std::string output;
  std::vector<uint8_t> vram;
  std::map<int, double> times;  // emulated seconds at each write to TIMING
};

Painting RunPainting(const std::string& fixture, const std::string& machine, const std::vector<std::pair<int, int>>& ranges) {
  Painting run;
  fs::path folder = fs::temp_directory_path() / ("vorlane_paint_e2e_" + std::to_string(::getpid()) + fixture);
  std::string problem;
  std::string rom = e2e::BuildCartridge(fixture, folder, "paint", problem);
  EXPECT_FALSE(rom.empty()) << problem;
  if (rom.empty()) return run;
  fs::path tcl = folder / "paint.tcl";
  {
    std::ofstream out(tcl);
    out << "set too_fast_vram_access real\n"
        << "set ::paint_times {}\n"
        << "debug set_watchpoint write_mem 0xC010 {} {lappend ::paint_times $::wp_last_value [machine_info time]}\n"
        << "proc extra_dump {f} {\n"
        << "  foreach {n t} $::paint_times { puts $f \"time: $n $t\" }\n";
    out << e2e::VramDumpLines(ranges);
    out << "}\n";
  }
  int code = e2e::RunShell("'" + e2e::Runner() + "' --machine " + machine + " --tcl '" + tcl.string() + "' '" + rom +
                               "' 50 49152 1 2>&1",
                           run.output);
  EXPECT_EQ(code, 0) << run.output;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("time: ", 0) == 0) {
      int n = 0;
      double t = 0;
      if (std::sscanf(line.c_str() + 6, "%d %lf", &n, &t) == 2) run.times[n] = t;
    } else {
      e2e::ReadVramLine(line, run.vram);
    }
  }
  fs::remove_all(folder);
  return run;
}

double Millis(const Painting& run, int from, int to) {
  auto a = run.times.find(from), b = run.times.find(to);
  if (a == run.times.end() || b == run.times.end()) return -1;
  return (b->second - a->second) * 1000.0;
}

TEST(PaintCartridge, Screen5OnMsx2) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  constexpr int kPage = 212 * 128;
  Painting run = RunPainting("paint_msx2.asm", "C-BIOS_MSX2", {{0, kPage}, {0x8000, kPage}, {0x10000, kPage}});
  ASSERT_NE(run.output.find("peek: 5A"), std::string::npos) << "the painting did not finish\n" << run.output;

  std::vector<uint8_t> vram(0x20000);
  ScreenModel frame{&vram, 5, 0}, disc{&vram, 5, 1}, comb{&vram, 5, 2};
  disc.Fill(0, 0, 255, 211, 4, 0);
  disc.Circle(128, 106, 30, 15);
  disc.Paint(128, 106, 9, 15);
  frame.Fill(0, 0, 255, 211, 4, 0);
  frame.Box(0, 0, 255, 211, 15, 0);
  frame.Paint(128, 106, 9, 15);
  comb.Fill(0, 0, 255, 211, 4, 0);
  for (int y = 1; y < 212; y += 2)
    for (int x = 1; x < 256; x += 2) comb.Set(x, y, 15);
  comb.Paint(0, 0, 9, 15);
  std::vector<uint8_t> want;
  for (int page = 0; page < 3; ++page)
    want.insert(want.end(), vram.begin() + page * 0x8000, vram.begin() + page * 0x8000 + kPage);
  int at = e2e::FirstDifference(run.vram, want);
  EXPECT_EQ(at, -1) << "page " << at / kPage << " byte " << at % kPage;
  std::printf("PAINT SCREEN 5 (openMSX): radius-30 disc %.1f ms (goal about 45), full screen in a frame %.1f ms "
              "(goal about 560), comb of one-pixel columns %.1f ms\n",
              Millis(run, 1, 2), Millis(run, 3, 4), Millis(run, 5, 6));
}

TEST(PaintCartridge, Screen2OnMsx1) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  Painting run = RunPainting("paint_msx1.asm", "C-BIOS_MSX1", {{0, 0x1800}, {0x2000, 0x1800}});
  ASSERT_NE(run.output.find("peek: 5A"), std::string::npos) << "the painting did not finish\n" << run.output;

  std::vector<uint8_t> vram(0x4000);
  std::fill(vram.begin() + 0x2000, vram.begin() + 0x3800, 0xF4);
  ScreenModel screen{&vram, 2, 0};
  screen.Box(0, 0, 255, 191, 9, 0);
  screen.Paint(128, 96, 9, 9);
  std::vector<uint8_t> want(vram.begin(), vram.begin() + 0x1800);
  want.insert(want.end(), vram.begin() + 0x2000, vram.begin() + 0x3800);
  int at = e2e::FirstDifference(run.vram, want);
  EXPECT_EQ(at, -1) << "VRAM byte " << at;
  double disc = Millis(run, 1, 2), box60 = Millis(run, 2, 3), box = Millis(run, 3, 4), full = Millis(run, 5, 6);
  std::printf("PAINT SCREEN 2 (openMSX): radius-30 disc %.1f ms = %.2f x a 60x60 BF (%.1f ms; goal within 3), "
              "full screen %.1f ms = %.2f x a full-screen BF (%.1f ms; goal within 3)\n",
              disc, disc / box60, box60, full, full / box, box);
}

}  // namespace
