// The drawing routines on the emulated video processors: hand-written
// cartridges draw through the runtime library on C-BIOS MSX2 (SCREEN 5, the
// command engine) and MSX1 (SCREEN 2, software), and the VRAM that openMSX
// shows afterwards equals the screen model's drawing of the same figures.
// The debug device is attached: a call into a C-BIOS stub fails the test.
#include <gtest/gtest.h>
#include <unistd.h>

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

struct Dump {
  std::string output;
  std::vector<uint8_t> vram;  // the ranges asked for, one after the other
  std::string stubs;          // what C-BIOS stubs printed on the debug device
};

// Builds the fixture, runs it for the seconds on the machine and reads the
// VRAM ranges (start, length pairs) back.
Dump RunCartridge(const std::string& fixture, const std::string& machine, int seconds,
                  const std::vector<std::pair<int, int>>& ranges) {
  Dump dump;
  fs::path folder = fs::temp_directory_path() / ("vorlane_draw_e2e_" + std::to_string(::getpid()) + fixture);
  std::string problem;
  std::string rom = e2e::BuildCartridge(fixture, folder, "drawing", problem);
  EXPECT_FALSE(rom.empty()) << problem;
  if (rom.empty()) return dump;
  fs::path tcl = folder / "dump.tcl", log = folder / "debug.txt";
  {
    std::ofstream out(tcl);
    out << "ext debugdevice\nset debugoutput {" << log.string() << "}\n"
        << "proc extra_dump {f} {\n";
    out << e2e::VramDumpLines(ranges);
    out << "}\n";
  }
  int code = e2e::RunShell("'" + e2e::Runner() + "' --machine " + machine + " --tcl '" + tcl.string() + "' '" + rom +
                               "' " + std::to_string(seconds) + " 49152 1 2>&1",
                           dump.output);
  EXPECT_EQ(code, 0) << dump.output;
  std::istringstream lines(dump.output);
  std::string line;
  std::string shown;
  while (std::getline(lines, line)) {
    if (!e2e::ReadVramLine(line, dump.vram) && line.rfind("text: ", 0) != 0) shown += line + "\n";
  }
  std::ifstream debug(log);
  std::stringstream text;
  text << debug.rdbuf();
  dump.stubs = text.str();
  dump.output = shown;
  fs::remove_all(folder);
  return dump;
}

TEST(DrawingCartridge, Screen5OnMsx2) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  constexpr int kPage = 212 * 128;
  Dump dump = RunCartridge("drawing_msx2.asm", "C-BIOS_MSX2", 30, {{0, kPage}, {0x8000, kPage}});
  ASSERT_NE(dump.output.find("peek: 5A"), std::string::npos) << "the drawing did not finish\n" << dump.output;
  EXPECT_EQ(dump.stubs, "");

  std::vector<uint8_t> vram(0x20000);
  ScreenModel page1{&vram, 5, 1}, page0{&vram, 5, 0};
  page1.Fill(0, 0, 255, 211, 0, 0);
  page1.Line(0, 0, 255, 211, 7, 0);
  page1.Box(10, 10, 100, 50, 9, 0);
  page0.Fill(0, 0, 255, 211, 0, 0);
  page0.Line(-50, 100, 300, 20, 3, 0);
  page0.Line(5, 5, 250, 7, 12, 3);
  page0.Box(20, 120, 80, 170, 5, 0);
  page0.Fill(90, 130, 130, 160, 6, 3);
  page0.Set(255, 211, 15);
  page0.Circle(200, 70, 30, 11);
  page0.Paint(40, 125, 2, 5);
  page0.Copy(10, 10, 100, 50, 1, 150, 150, 0, 2);
  std::vector<uint8_t> want(vram.begin(), vram.begin() + kPage);
  want.insert(want.end(), vram.begin() + 0x8000, vram.begin() + 0x8000 + kPage);
  int at = e2e::FirstDifference(dump.vram, want);
  EXPECT_EQ(at, -1) << "VRAM " << (at < kPage ? at : at - kPage + 0x8000) << " of " << dump.vram.size() << " bytes";
}

TEST(DrawingCartridge, Screen2OnMsx1) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  Dump dump = RunCartridge("drawing_msx1.asm", "C-BIOS_MSX1", 30, {{0, 0x1800}, {0x2000, 0x1800}});
  ASSERT_NE(dump.output.find("peek: 5A"), std::string::npos) << "the drawing did not finish\n" << dump.output;
  EXPECT_EQ(dump.stubs, "");

  std::vector<uint8_t> vram(0x4000);
  std::fill(vram.begin() + 0x2000, vram.begin() + 0x3800, 0xF4);
  ScreenModel screen{&vram, 2, 0};
  screen.Line(0, 0, 255, 191, 7, 0);
  screen.Line(-30, 50, 300, 90, 9, 0);
  screen.Box(10, 100, 120, 180, 9, 0);
  screen.Fill(130, 100, 200, 150, 3, 3);
  screen.Set(255, 191, 13);
  screen.Circle(60, 50, 30, 10);
  screen.Paint(50, 140, 9, 9);
  std::vector<uint8_t> want(vram.begin(), vram.begin() + 0x1800);
  want.insert(want.end(), vram.begin() + 0x2000, vram.begin() + 0x3800);
  int at = e2e::FirstDifference(dump.vram, want);
  EXPECT_EQ(at, -1) << "VRAM " << (at < 0x1800 ? at : at - 0x1800 + 0x2000) << " of " << dump.vram.size() << " bytes";
}

}  // namespace
