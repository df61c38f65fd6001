// PAINT on the emulated video processors with their real access timing
// (VRAM accesses faster than the chips accept are dropped): cartridges
// paint a disc, the whole screen in a one-pixel frame and a comb of
// one-pixel columns on SCREEN 5 (MSX2) and SCREEN 2 (MSX1), and pictures
// whose rows hold many runs on SCREEN 2, 5, 7 and 8; the VRAM left equals
// the host flood fill of the same pictures, and the emulated time of each
// PAINT (M1 waits and the engine included) is printed beside its goal.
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
#include "runtime/paint_shapes.h"
#include "runtime/vdp_model.h"

namespace {

namespace fs = std::filesystem;
using runtime_bench::ScreenModel;

// Holds what one emulated run gives back. The vram field is the dumped ranges laid end to end in
// the order they were asked for, which is the layout the expected bytes are built in.
struct Painting {
  std::string output;
  std::vector<uint8_t> vram;
  std::map<int, double> times;  // emulated seconds at each write to TIMING
};

// Builds the fixture cartridge, writes a Tcl script for the runner and runs it. The script sets
// real VRAM access timing, logs every write to 0xC010 with the machine time, adds extraTcl, then
// dumps the times and the given VRAM ranges. It then parses the output into times and vram and
// removes the folder.
Painting RunPainting(const std::string& fixture, const std::string& machine, const std::vector<std::pair<int, int>>& ranges,
                     const std::string& extraTcl = "") {
  Painting run;
  // The folder name holds the process id and the fixture name, so different processes and
  // different fixtures do not share a scratch folder.
  fs::path folder = fs::temp_directory_path() / ("vorlane_paint_e2e_" + std::to_string(::getpid()) + fixture);
  std::string problem;
  std::string rom = e2e::BuildCartridge(fixture, folder, "paint", problem);
  EXPECT_FALSE(rom.empty()) << problem;
  // On a failed build the Painting stays empty, so the caller's check for "peek: 5A" also fails.
  if (rom.empty()) return run;
  fs::path tcl = folder / "paint.tcl";
  {
    std::ofstream out(tcl);
    out << "set too_fast_vram_access real\n"
        << "set ::paint_times {}\n"
        << "debug set_watchpoint write_mem 0xC010 {} {lappend ::paint_times $::wp_last_value [machine_info time]}\n"
        << extraTcl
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
  // Lines starting with "time: " are timing marks. Every other line is handed to e2e::ReadVramLine
  // to collect the dumped VRAM bytes.
  while (std::getline(lines, line)) {
    if (line.rfind("time: ", 0) == 0) {
      int n = 0;
      double t = 0;
      // If the same value is written twice, the later time replaces the earlier one.
      if (std::sscanf(line.c_str() + 6, "%d %lf", &n, &t) == 2) run.times[n] = t;
    } else {
      e2e::ReadVramLine(line, run.vram);
    }
  }
  fs::remove_all(folder);
  return run;
}

// Gives the milliseconds between the writes of the values from and to, or -1 if either was never
// seen. For example, times 0.100 s and 0.145 s give 45.0.
double Millis(const Painting& run, int from, int to) {
  auto a = run.times.find(from), b = run.times.find(to);
  if (a == run.times.end() || b == run.times.end()) return -1;
  return (b->second - a->second) * 1000.0;
}

TEST(PaintCartridge, Screen5OnMsx2) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // One SCREEN 5 page shows 212 rows of 128 bytes, two pixels a byte, so kPage is 27136.
  constexpr int kPage = 212 * 128;
  Painting run = RunPainting("paint_msx2.asm", "C-BIOS_MSX2", {{0, kPage}, {0x8000, kPage}, {0x10000, kPage}});
  ASSERT_NE(run.output.find("peek: 5A"), std::string::npos) << "the painting did not finish\n" << run.output;

  std::vector<uint8_t> vram(0x20000);
  // Builds on the host the same three pictures the cartridge paints: the frame on page 0, the disc
  // on page 1 and the comb on page 2.
  ScreenModel frame{&vram, 5, 0}, disc{&vram, 5, 1}, comb{&vram, 5, 2};
  disc.Fill(0, 0, 255, 211, 4, 0);
  disc.Circle(128, 106, 30, 15);
  disc.Paint(128, 106, 9, 15);
  frame.Fill(0, 0, 255, 211, 4, 0);
  frame.Box(0, 0, 255, 211, 15, 0);
  frame.Paint(128, 106, 9, 15);
  comb.Fill(0, 0, 255, 211, 4, 0);
  // Pixels at odd x and odd y take colour 15. Painting then starts from (0,0), which is still
  // colour 4.
  for (int y = 1; y < 212; y += 2)
    for (int x = 1; x < 256; x += 2) comb.Set(x, y, 15);
  comb.Paint(0, 0, 9, 15);
  std::vector<uint8_t> want;
  for (int page = 0; page < 3; ++page)
    want.insert(want.end(), vram.begin() + page * 0x8000, vram.begin() + page * 0x8000 + kPage);
  // FirstDifference gives -1 when the bytes match. Otherwise the index splits into a page and a
  // byte; for example, 30000 is page 1 byte 2864.
  int at = e2e::FirstDifference(run.vram, want);
  EXPECT_EQ(at, -1) << "page " << at / kPage << " byte " << at % kPage;
  // Only prints the times and does not fail on them. Marks 1-2, 3-4 and 5-6 bracket the disc, the
  // frame and the comb.
  std::printf("PAINT SCREEN 5 (openMSX): radius-30 disc %.1f ms (goal about 45), full screen in a frame %.1f ms "
              "(goal about 560), comb of one-pixel columns %.1f ms\n",
              Millis(run, 1, 2), Millis(run, 3, 4), Millis(run, 5, 6));
}

TEST(PaintCartridge, Screen2OnMsx1) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // Dumps the SCREEN 2 pattern table at 0 and the colour table at 0x2000, each 0x1800 bytes.
  Painting run = RunPainting("paint_msx1.asm", "C-BIOS_MSX1", {{0, 0x1800}, {0x2000, 0x1800}});
  ASSERT_NE(run.output.find("peek: 5A"), std::string::npos) << "the painting did not finish\n" << run.output;

  std::vector<uint8_t> vram(0x4000);
  // Each colour byte starts as 0xF4, which means foreground 15 and background 4.
  std::fill(vram.begin() + 0x2000, vram.begin() + 0x3800, 0xF4);
  ScreenModel screen{&vram, 2, 0};
  screen.Box(0, 0, 255, 191, 9, 0);
  screen.Paint(128, 96, 9, 9);
  std::vector<uint8_t> want(vram.begin(), vram.begin() + 0x1800);
  want.insert(want.end(), vram.begin() + 0x2000, vram.begin() + 0x3800);
  int at = e2e::FirstDifference(run.vram, want);
  EXPECT_EQ(at, -1) << "VRAM byte " << at;
  // Mark 2 both ends the disc and starts the 60x60 box. Each PAINT time is shown as a ratio to the
  // box drawn just before it.
  double disc = Millis(run, 1, 2), box60 = Millis(run, 2, 3), box = Millis(run, 3, 4), full = Millis(run, 5, 6);
  std::printf("PAINT SCREEN 2 (openMSX): radius-30 disc %.1f ms = %.2f x a 60x60 BF (%.1f ms; goal within 3), "
              "full screen %.1f ms = %.2f x a full-screen BF (%.1f ms; goal within 3)\n",
              disc, disc / box60, box60, full, full / box, box);
}

// Pictures whose rows hold many runs (corridors round islands, a maze,
// text), one a page, written into VRAM by the Tcl and painted from 4,4 by
// the cartridge; the VRAM left equals the host flood fill of each, and
// each PAINT's emulated time is printed beside its floor (the area's bytes
// read once at 14 clocks and one bare HMMV of 731 clocks a run; SCREEN 2:
// a full-screen BF) and its limit (2.5 x the floor; SCREEN 2: 3 x).
struct PictureRun {
  const char* machine;
  int mode;
  std::vector<std::pair<const char*, runtime_bench::WallAt>> pictures;
};

// Draws each picture into its own page of a host VRAM model. It then lets the cartridge fetch
// these pictures through the Tcl proc ask, paints them on the host as well, and compares the dump
// with the host result.
void PaintPictures(const PictureRun& run) {
  // SCREEN 7 is 512 pixels wide; SCREEN 5 and above have 212 rows, SCREEN 2 has 192; the border
  // colour is 9 on SCREEN 2 and 15 otherwise.
  int w = run.mode == 7 ? 512 : 256, h = run.mode >= 5 ? 212 : 192, border = run.mode == 2 ? 9 : 15;
  // rowBytes is 0 for SCREEN 2 because its ranges are set directly below rather than per page.
  int rowBytes = run.mode == 7 || run.mode == 8 ? 256 : run.mode == 2 ? 0 : 128;
  int pageBytes = run.mode == 7 || run.mode == 8 ? 0x10000 : 0x8000;
  std::vector<uint8_t> vram(0x20000);
  std::vector<std::pair<int, int>> ranges;
  if (run.mode == 2) {
    std::fill(vram.begin() + 0x2000, vram.begin() + 0x3800, 0xF4);
    ranges = {{0, 0x1800}, {0x2000, 0x1800}};
  }
  for (size_t p = 0; p < run.pictures.size(); ++p) {
    ScreenModel page{&vram, run.mode, int(p)};
    if (run.mode != 2) {
      page.Fill(0, 0, w - 1, h - 1, 4, 0);
      // A page's range starts at its page base and covers its shown rows. For example, SCREEN 8
      // page 1 gives a start of 65536 and a length of 54272.
      ranges.push_back({int(p) * pageBytes, h * rowBytes});
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (run.pictures[p].second(x, y)) page.Set(x, y, border);
  }
  // When the cartridge writes 1 to 0xC020, ask answers with the mode, the picture count and the
  // border colour at 0xC021 to 0xC023. Any other value makes ask load every prepared VRAM range
  // instead.
  std::string tcl = "proc ask {} {\n  if {$::wp_last_value == 1} {\n";
  tcl += "    debug write memory 0xC021 " + std::to_string(run.mode) + "\n    debug write memory 0xC022 " +
         std::to_string(run.pictures.size()) + "\n    debug write memory 0xC023 " + std::to_string(border) + "\n  } else {\n";
  for (auto [start, length] : ranges) {
    static const char* kHex = "0123456789ABCDEF";
    std::string hex;
    // Writes two hex digits per byte, high nibble first, to match Tcl's binary format H*.
    for (int i = start; i < start + length; ++i) hex += {kHex[vram[size_t(i)] >> 4], kHex[vram[size_t(i)] & 15]};
    tcl += "    debug write_block VRAM " + std::to_string(start) + " [binary format H* " + hex + "]\n";
  }
  tcl += "  }\n}\ndebug set_watchpoint write_mem 0xC020 {} ask\n";
  Painting painting = RunPainting("paint_pictures.asm", run.machine, ranges, tcl);
  ASSERT_NE(painting.output.find("peek: 5A"), std::string::npos) << "the painting did not finish\n" << painting.output;

  // The before copy keeps the unpainted pages so CountPaintedRuns can compare painted against
  // unpainted.
  std::vector<uint8_t> before = vram, want;
  double box = Millis(painting, 100, 101);
  for (size_t p = 0; p < run.pictures.size(); ++p) {
    ScreenModel page{&vram, run.mode, int(p)}, old{&before, run.mode, int(p)};
    page.Paint(4, 4, 9, border);
    runtime_bench::PaintedRuns n = runtime_bench::CountPaintedRuns(page, old);
    long runs = n.runs, bytes = n.bytes;
    // Picture p is timed between marks 2p+1 and 2p+2; for example, p = 1 uses marks 3 and 4.
    double ms = Millis(painting, int(2 * p + 1), int(2 * p + 2));
    // The floor is 14 clocks per byte plus 731 clocks per run, divided by 3579.545 clocks per
    // millisecond. For example, 27136 bytes and 1000 runs give about 310.3 ms.
    double floor = run.mode == 2 ? box : (14.0 * double(bytes) + 731.0 * double(runs)) / 3579.545;
    double limit = (run.mode == 2 ? 3 : 2.5) * floor;
    // A time beyond the limit is only printed as MISSED; it does not fail the test.
    std::printf("PAINT SCREEN %d %-15s (openMSX) %8.1f ms, %5ld runs; floor %7.1f ms (%s), limit %7.1f ms  %s\n",
                run.mode, run.pictures[p].first, ms, runs, floor,
                run.mode == 2 ? "a full-screen BF" : "area read once + one HMMV a run", limit,
                ms <= limit ? "ok" : "MISSED");
  }
  // The expected bytes are taken after every page has been painted, in the same order as the
  // dumped ranges.
  for (auto [start, length] : ranges) want.insert(want.end(), vram.begin() + start, vram.begin() + start + length);
  int at = e2e::FirstDifference(painting.vram, want);
  EXPECT_EQ(at, -1) << "SCREEN " << run.mode << " dumped byte " << at;
}

TEST(PaintCartridge, PicturesOfManyRunsScreen5) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  PaintPictures({"C-BIOS_MSX2", 5,
                 {{"grid of islands", runtime_bench::IslandGrid(256, 212)},
                  {"maze", runtime_bench::Maze(256, 212, 5)},
                  {"text", runtime_bench::Text(256, 212)}}});
}

TEST(PaintCartridge, PicturesOfManyRunsScreen7And8) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // SCREEN 7 needs a picture 512 pixels wide. SCREEN 8 puts its two pictures on pages at 0 and
  // 0x10000.
  PaintPictures({"C-BIOS_MSX2", 7, {{"grid of islands", runtime_bench::IslandGrid(512, 212)}}});
  PaintPictures({"C-BIOS_MSX2", 8,
                 {{"grid of islands", runtime_bench::IslandGrid(256, 212)}, {"text", runtime_bench::Text(256, 212)}}});
}

TEST(PaintCartridge, PicturesOfManyRunsScreen2) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // SCREEN 2 has a single picture, since all its pictures would share the same two fixed tables.
  PaintPictures({"C-BIOS_MSX1", 2, {{"grid of islands", runtime_bench::IslandGrid(256, 192)}}});
}

}  // namespace
