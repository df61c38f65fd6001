// Every PAINT returns in the emulated machine: a BASIC program draws mazes of
// 3-, 4- and 6-pixel cells with holes at checkerboard places, a lattice of
// single dots and rows of text, and gets noise written into VRAM by the
// harness; it paints each from several seeds on SCREEN 5, 7 and 8
// (C-BIOS_MSX2) and SCREEN 2 (C-BIOS_MSX1), with real VRAM timing. Around each PAINT the program
// stops until the harness has copied the VRAM; a PAINT that does not return
// within a bound of emulated time ends the run. The picture left equals the
// host's flood fill of the picture before, and TIME, counted by the frame
// interrupt, advances by about the frames the fill took.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/e2e_support.h"
#include "runtime/paint_shapes.h"

namespace {

namespace fs = std::filesystem;
using runtime_bench::ScreenModel;

constexpr double kBoundSeconds = 90;  // emulated seconds a PAINT may take
// Both C-BIOS machines show 313 lines of 228 Z80 clocks a frame.
constexpr double kFramesPerSecond = 3579545.0 / (313 * 228);

struct Screen {
  const char* machine;
  int mode, fill, border;
  int Width() const { return mode == 7 ? 512 : 256; }
  int Height() const { return mode == 2 ? 192 : 212; }
  // The VRAM a picture lives in: page 0, or all of it on SCREEN 2.
  int Bytes() const { return mode == 2 ? 0x4000 : mode == 5 ? 212 * 128 : 212 * 256; }
};

// One PAINT: the shape's drawing (a subroutine of the program) runs before
// its first seed; later seeds get the same picture back from the harness.
struct Case {
  std::string shape;
  int x, y;
  std::string draw;  // label of the drawing subroutine, or "" for noise
  int pictureOf;     // the case whose picture the harness restores, or 0
};

std::vector<Case> Cases(const Screen& s) {
  int w = s.Width() - 1, h = s.Height() - 1;
  std::vector<Case> cases;
  for (int c : {6, 4, 3}) {
    std::string name = "maze " + std::to_string(c);
    int first = int(cases.size()) + 1;
    // cell interiors: the corner, the middle, near the bottom right
    cases.push_back({name, 2, 2, "Maze" + std::to_string(c), 0});
    cases.push_back({name, w / 2 / c * c + 1, h / 2 / c * c + 1, "", first});
    if (c == 4 && s.Height() == 212) cases.push_back({name, 250, 200, "", first});  // a hole in a wall
    cases.push_back({name, (w - 4) / c * c + 1, (h - 4) / c * c + 2, "", first});
  }
  cases.push_back({"lattice", w / 2 + 1, h / 2 + 1, "Lattice", 0});
  cases.push_back({"text", 0, 0, "Words", 0});
  cases.push_back({"text", w / 2, h / 2 + 1, "", int(cases.size())});
  cases.push_back({"noise", w / 2, h / 2, "", 0});
  return cases;
}

std::string Program(const Screen& s, const std::vector<Case>& cases) {
  int w = s.Width() - 1, h = s.Height() - 1;
  std::string W = std::to_string(w), H = std::to_string(h), B = std::to_string(s.border);
  std::vector<std::string> lines = {
      "Dim Done As Byte At $E000", "Dim Req As Byte At $E001", "Dim Ack As Byte At $E002",
      "Dim Cur As Byte At $E003",  "Dim T1 As Int At $E004",   "Dim T2 As Int At $E006",
      "Dim X, Y, I, J, K, SX, SY, P As Int", "#LenStrings=31",
      "Dim S As String = \"PAINT 8 RINGS OF ABC 0Q MWX 469\"",
      "Start:", "  Ack = 0", "  Color 15,0,0", "  Screen " + std::to_string(s.mode), "  Cls"};
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    if (!c.draw.empty()) lines.push_back("  Gosub " + c.draw);
    if (c.draw.empty() && !c.pictureOf) lines.push_back("  Cls");
    lines.push_back("  SX = " + std::to_string(c.x) + " : SY = " + std::to_string(c.y) + " : P = " + std::to_string(i + 1));
    lines.push_back("  Gosub Fill");
  }
  auto add = [&](std::initializer_list<std::string> more) { lines.insert(lines.end(), more); };
  add({"  Req = 255", "Park: Goto Park",
       // the harness answers Req with Ack once it has the picture
       "Fill:", "  Req = P * 2 - 1", "Hold1: If Ack <> Req Then Goto Hold1", "  Done = 0", "  T1 = TIME",
       "  Cur = P", "  Paint (SX,SY)," + std::to_string(s.fill) + "," + B, "  T2 = TIME", "  Done = 165",
       "  Req = P * 2", "Hold2: If Ack <> Req Then Goto Hold2", "  Return"});
  for (int c : {6, 4, 3}) {  // the shape of the report, its cell size written out
    std::string C = std::to_string(c);
    add({"Maze" + C + ":", "  Cls", "  Line (0,0)-(" + W + "," + H + ")," + B + ",B",
         "  For X = " + C + " To " + std::to_string(w - 2) + " Step " + C,
         "    Line (X,1)-(X," + std::to_string(h - 1) + ")," + B, "  Next X",
         "  For Y = " + C + " To " + std::to_string(h - 2) + " Step " + C,
         "    Line (1,Y)-(" + std::to_string(w - 1) + ",Y)," + B, "  Next Y", "  For J = 0 To " + H + " / " + C,
         "    For I = 0 To " + W + " / " + C, "      K = (I + J) & 1", "      Pset (I*" + C + "+" + C + ",J*" + C + "+1+K),0",
         "      Pset (I*" + C + "+1+K,J*" + C + "+" + C + "),0", "    Next I", "  Next J", "  Return"});
  }
  add({"Lattice:", "  Cls", "  For Y = 1 To " + H + " Step 2", "    For X = 1 To " + W + " Step 2",
       "      Pset (X,Y)," + B, "    Next X", "  Next Y", "  Return",
       "Words:", "  Cls", "  For Y = 2 To " + std::to_string(h - 8) + " Step 10",
       "    For X = 0 To " + W + " Step 256", "      DrawText X,Y," + B + ",0,S", "    Next X", "  Next Y",
       "  Return"});
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Border pixels at random, 3 in 10, in the screen's layout, as the blocks
// of VRAM to write (address, bytes); clear round the seed so that the fill
// starts in the open. SCREEN 2 keeps its name table.
std::vector<std::pair<int, std::vector<uint8_t>>> Noise(const Screen& s, int seedX, int seedY) {
  std::vector<uint8_t> vram(0x20000);
  ScreenModel screen{&vram, s.mode, 0};
  if (s.mode == 2) std::fill(vram.begin() + 0x2000, vram.begin() + 0x3800, uint8_t(s.border << 4));
  std::mt19937 random(unsigned(s.mode) * 7919u);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      bool wall = random() % 10 < 3 && (std::abs(x - seedX) > 1 || std::abs(y - seedY) > 1);
      if (wall) screen.Set(x, y, s.border);
    }
  if (s.mode == 2)
    return {{0, {vram.begin(), vram.begin() + 0x1800}}, {0x2000, {vram.begin() + 0x2000, vram.begin() + 0x3800}}};
  return {{0, {vram.begin(), vram.begin() + s.Bytes()}}};
}

// The harness (its noise files written into the folder): copies the VRAM at
// each of the program's requests (restoring a picture or writing the noise
// first where the case asks), notes when each PAINT starts and ends, and
// stops the run when one does not return.
// It listens from 1 emulated second on, after the BIOS's memory test.
std::string Harness(const Screen& s, const std::vector<Case>& cases, const fs::path& folder) {
  std::ostringstream tcl;
  tcl << "set too_fast_vram_access real\n"
      << "set ::pr_dir {" << folder.string() << "}\n"
      << "set ::pr_notes [open {" << (folder / "notes.txt").string() << "} w]\n"
      << "set ::pr_current 0\n"
      << "proc pr_note {text} { puts $::pr_notes $text; flush $::pr_notes }\n"
      << "proc pr_save {name} {\n"
      << "  set h [open \"$::pr_dir/$name\" w]\n  fconfigure $h -translation binary\n"
      << "  puts -nonewline $h [debug read_block VRAM 0 " << s.Bytes() << "]\n  close $h\n}\n"
      << "proc pr_put {name addr} {\n"
      << "  set h [open \"$::pr_dir/$name\" r]\n  fconfigure $h -translation binary\n"
      << "  debug write_block VRAM $addr [read $h]\n  close $h\n}\n"
      // the picture is whole once the command engine has stopped
      << "proc pr_busy {} {\n"
      << "  if {[catch {debug read {VDP status regs} 2} s2]} { return 0 }\n"
      << "  return [expr {$s2 & 1}]\n}\n"
      << "proc pr_answer {req tries} {\n"
      << "  if {[pr_busy] && $tries < 1000} { after time 0.001 [list pr_answer $req [expr {$tries + 1}]]; return }\n"
      << "  set k [expr {($req + 1) / 2}]\n"
      << "  if {$req & 1} {\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    if (c.pictureOf) {
      tcl << "    if {$k == " << i + 1 << "} { pr_put before" << c.pictureOf << ".bin 0 }\n";
    } else if (c.draw.empty()) {
      for (const auto& [address, bytes] : Noise(s, c.x, c.y)) {
        std::string name = "noise" + std::to_string(i + 1) + "_" + std::to_string(address) + ".bin";
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        tcl << "    if {$k == " << i + 1 << "} { pr_put " << name << " " << address << " }\n";
      }
    }
  }
  tcl << "    pr_save before$k.bin\n"
      << "  } else {\n"
      << "    pr_save after$k.bin\n"
      << "  }\n"
      << "  debug write memory 0xE002 $req\n}\n"
      << "proc pr_request {} {\n"
      << "  set req $::wp_last_value\n"
      << "  if {$req == 255} { pr_note finished; exit 0 }\n"
      << "  pr_answer $req 0\n}\n"
      << "proc pr_started {} {\n"
      << "  set k $::wp_last_value\n  set ::pr_current $k\n"
      << "  pr_note \"start $k [machine_info time]\"\n"
      << "  after time " << kBoundSeconds << " [list pr_overdue $k]\n}\n"
      << "proc pr_ended {} {\n"
      << "  if {$::wp_last_value != 165} return\n"
      << "  set ::pr_ended($::pr_current) 1\n"
      << "  pr_note \"end $::pr_current [machine_info time] [peek16 0xE004] [peek16 0xE006]\"\n}\n"
      << "proc pr_overdue {k} {\n"
      << "  if {![info exists ::pr_ended($k)]} {\n"
      << "    set r15 none\n    catch { set r15 [vdpreg 15] }\n"
      << "    pr_note \"overdue $k at [machine_info time] s: R#15 $r15, TIME [peek16 0xFC9E], "
      << "PC [format %04X [reg pc]]\"\n"
      << "    exit 0\n  }\n}\n"
      << "after time 1 {\n"
      << "  debug set_watchpoint write_mem 0xE001 {} pr_request\n"
      << "  debug set_watchpoint write_mem 0xE003 {} pr_started\n"
      << "  debug set_watchpoint write_mem 0xE000 {} pr_ended\n}\n";
  return tcl.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host's flood fill of the picture.
std::vector<uint8_t> HostPaint(const Screen& s, std::vector<uint8_t> picture, int x, int y) {
  picture.resize(0x20000);
  ScreenModel screen{&picture, s.mode, 0};
  runtime_bench::HostPaint(screen, x, y, s.fill, s.border);
  picture.resize(size_t(s.Bytes()));
  return picture;
}

// A scratch folder of its own, removed however the test ends.
struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vorlane_paint_returns_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

struct Timing {
  double start = -1, end = -1;
  int time1 = 0, time2 = 0;
};

void PaintEveryShape(const Screen& s) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  Scratch scratch;
  ASSERT_FALSE(scratch.path.empty()) << "no scratch folder";
  const fs::path& folder = scratch.path;
  std::vector<Case> cases = Cases(s);
  std::ofstream(folder / "demo.msxproj", std::ios::binary) << Program(s, cases);
  std::ofstream(folder / "harness.tcl") << Harness(s, cases, folder);

  std::string output;
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  ASSERT_EQ(e2e::RunShell("'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() + "' -TARGET=ROM 2>&1",
                          output),
            0)
      << output;
  // the run ends when the program is through or a PAINT is overdue
  int code = e2e::RunShell("'" + e2e::Runner() + "' --machine " + s.machine + " --tcl '" +
                               (folder / "harness.tcl").string() + "' '" + (folder / "demo.rom").string() +
                               "' 3000 2>&1",
                           output);
  ASSERT_EQ(code, 0) << output;

  std::map<int, Timing> timings;
  std::string overdue;
  bool finished = false;
  {
    std::ifstream notes(folder / "notes.txt");
    std::string line;
    while (std::getline(notes, line)) {
      std::istringstream words(line);
      std::string what;
      int k = 0;
      words >> what >> k;
      if (what == "start") words >> timings[k].start;
      if (what == "end") words >> timings[k].end >> timings[k].time1 >> timings[k].time2;
      if (what == "overdue") overdue = line;
      if (what == "finished") finished = true;
    }
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    int k = int(i) + 1;
    std::string name = "SCREEN " + std::to_string(s.mode) + " " + c.shape + " from " + std::to_string(c.x) + "," +
                       std::to_string(c.y);
    SCOPED_TRACE(name);
    const Timing& t = timings[k];
    ASSERT_GE(t.start, 0) << "the PAINT was not reached";
    ASSERT_GE(t.end, 0) << "the PAINT did not return within " << kBoundSeconds << " emulated seconds: " << overdue;
    std::vector<uint8_t> before = ReadBytes(folder / ("before" + std::to_string(k) + ".bin"));
    std::vector<uint8_t> after = ReadBytes(folder / ("after" + std::to_string(k) + ".bin"));
    ASSERT_EQ(before.size(), size_t(s.Bytes()));
    ASSERT_EQ(after.size(), size_t(s.Bytes()));
    {
      std::vector<uint8_t> whole = before;
      whole.resize(0x20000);
      ScreenModel picture{&whole, s.mode, 0};
      ASSERT_NE(picture.Get(c.x, c.y), s.border) << "the seed lies on the border";
    }
    std::vector<uint8_t> want = HostPaint(s, before, c.x, c.y);
    ASSERT_NE(want, before) << "the shape leaves nothing to fill";
    size_t diff = 0;
    while (diff < want.size() && want[diff] == after[diff]) ++diff;
    EXPECT_EQ(diff, want.size()) << "VRAM byte " << diff << " is " << int(after[diff]) << ", the host fill gives "
                                 << int(want[diff]);

    double ms = (t.end - t.start) * 1000;
    double frames = (t.end - t.start) * kFramesPerSecond;
    int ticks = (t.time2 - t.time1) & 0xFFFF;
    std::printf("PAINT SCREEN %d %-8s from %3d,%3d (openMSX): %8.1f ms, TIME +%d (%.1f frames)\n", s.mode,
                c.shape.c_str(), c.x, c.y, ms, ticks, frames);
    ::testing::Test::RecordProperty("ms_" + std::to_string(k), std::to_string(ms));
    EXPECT_GE(ticks, int(frames / 2) - 1) << "the frame interrupt stood still during the fill";
    EXPECT_LE(ticks, int(frames) + 2) << "TIME ran faster than the frames";
  }
  EXPECT_TRUE(finished) << "the program did not reach its end";
}

TEST(PaintReturns, Screen5OnMsx2) {
  PaintEveryShape({"C-BIOS_MSX2", 5, 8, 15});
}

TEST(PaintReturns, Screen7OnMsx2) {
  PaintEveryShape({"C-BIOS_MSX2", 7, 8, 15});
}

TEST(PaintReturns, Screen8OnMsx2) {
  PaintEveryShape({"C-BIOS_MSX2", 8, 8, 15});
}

// SCREEN 2 borders are drawn in the fill colour, as MSX-BASIC expects there.
TEST(PaintReturns, Screen2OnMsx1) {
  PaintEveryShape({"C-BIOS_MSX1", 2, 15, 15});
}

}  // namespace
