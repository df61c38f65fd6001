// T-states of PAINT on the modelled video processor, beside the goals of the
// drawing benchmark (run by hand and by tools/run-benchmarks.sh), and of its
// fill in fixed memory alone, a filled pixel. The
// modelled command engine stays busy for an LMMV or HMMV as long as
// openMSX's does on average, so the Z80's waits for it count; the 50 Hz
// interrupt is not modelled. The end-to-end test PaintCartridge prints
// openMSX's times with the engine's and the VDP's real access timing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <random>
#include <vector>

#include "tests/runtime/paint_shapes.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/vdp_model.h"
#include "tests/runtime/z80_machine.h"

namespace {

using namespace runtime_bench;
constexpr double kClock = 3579545.0;
bool g_profile = false;
// The entries of the fill in fixed memory whose T-states --walk --profile shows first.
const std::vector<std::string> kProfiled = {"pw_fill", "pw_loop", "pw_rd", "pw_step", "pw_apart", "pa_push", "gx_point"};

struct Bench {
  Z80Machine machine;
  VdpModel vdp{true};
  ScreenModel model{&vdp.vram, 2, 0};
  const RuntimeImage& image;
  uint64_t msx = 0;  // clocks of the last PAINT with the MSX's M1 waits

  Bench(const RuntimeImage& library, int mode) : image(library) {
    machine.Load(RuntimeImage::kOrigin, library.bytes);
    machine.AllowWrites(0xC000, 0xFFFF);
    machine.OnPortOut([this](uint16_t port, uint8_t value) { vdp.Out(port, value); });
    machine.OnPortIn([this](uint16_t port) { return vdp.In(port); });
    vdp.clock = [this] { return machine.MsxClock(); };
    vdp.timedEngine = true;
    machine.Poke(0x002D, 1);
    machine.Poke(0xFCAF, uint8_t(mode));
    vdp.bitmapMode = mode;
    model.mode = mode;
    // A clean screen in colour 4 (SCREEN 2: patterns clear, colours 15 on 4).
    std::fill(vdp.vram.begin(), vdp.vram.end(), mode == 2 ? 0 : mode == 8 ? 4 : 0x44);
    if (mode == 2) std::fill(vdp.vram.begin() + 0x2000, vdp.vram.begin() + 0x3800, 0xF4);
  }
  uint64_t Paint(int x, int y, int colour, int border) {
    Registers in;
    in.de = uint16_t(x);
    in.hl = uint16_t(y);
    in.bc = uint16_t(colour << 8);
    in.af = uint16_t(border << 8);
    std::vector<uint64_t> profile(g_profile ? 0x20000 : 0);  // (T-states, then runs, by address)
    if (g_profile) machine.SetProfile(&profile);
    CallResult r = machine.Call(image.Address("func_paint"), in, 40000000000ull);
    uint64_t t = r.tstates;
    msx = r.tstates + r.m1;
    if (g_profile) {
      // Every label of the mode's loop, in the order of the code, with how often it ran.
      std::vector<std::pair<uint32_t, std::string>> loop;
      const char* prefix = model.mode == 8 ? "p8_" : model.mode >= 5 ? "p5_" : "p2_";
      for (const auto& [name, address] : image.symbols)
        if (name.rfind(prefix, 0) == 0 || name.rfind("pa_", 0) == 0) loop.push_back({address, name});
      std::sort(loop.begin(), loop.end());
      std::vector<std::string> names;
      for (const auto& l : loop) names.push_back(l.second);
      PrintProfile(image, profile, names, names.size());  // (every label's total, the largest first)
    }
    return t;
  }
  // The fill in fixed memory alone, from x, y: Z80 T-states a filled pixel.
  double Walk(int x, int y, int colour, int border) {
    int mask = model.mode == 8 ? 255 : model.mode == 6 ? 3 : 15;
    Registers in;
    in.af = uint16_t(colour << 8);
    machine.Call(image.Address("gx_begin"), in, 1000000);
    machine.Poke(image.Address("GX_COL"), uint8_t(colour & mask));
    machine.Poke(image.Address("PA_BORDER"), uint8_t(border & mask));
    auto filled = [&] {
      long n = 0;
      for (int py = 0; py < model.Height(); ++py)
        for (int px = 0; px < model.Width(); ++px) n += model.Get(px, py) == (colour & mask);
      return n;
    };
    long before = filled();
    Registers at;
    at.de = uint16_t(x);
    at.hl = uint16_t(y);
    std::vector<uint64_t> profile(0x10000);
    if (g_profile) machine.SetProfile(&profile);
    uint64_t t = machine.Call(image.Address("pw_fill"), at, 400000000000ull).tstates;
    if (g_profile)
      PrintProfile(image, profile, kProfiled, 60);
    return double(t) / double(std::max(1L, filled() - before));
  }
};

void Report(const char* what, uint64_t tstates, const char* goal) {
  std::printf("PAINT %-44s %10llu T-states %8.1f ms   goal: %s\n", what, static_cast<unsigned long long>(tstates),
              double(tstates) * 1000.0 / kClock, goal);
}

}  // namespace

int main(int argc, char** argv) {
  bool walk_only = false;  // --walk: the fixed-memory fill's figures alone
  bool smoke = false;      // --smoke: the first case alone, to see the bench run
  bool noise_only = false;  // --noise: the noise on SCREEN 7 alone
  bool mazes_only = false;  // --mazes: the mazes of small cells alone
  int many_only = 0;       // --many N: the N-th case of many runs alone (0: all cases)
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--many") == 0 && i + 1 < argc) many_only = std::atoi(argv[++i]);
    g_profile |= std::strcmp(argv[i], "--profile") == 0;
    walk_only |= std::strcmp(argv[i], "--walk") == 0;
    smoke |= std::strcmp(argv[i], "--smoke") == 0;
    noise_only |= std::strcmp(argv[i], "--noise") == 0;
    mazes_only |= std::strcmp(argv[i], "--mazes") == 0;
  }
  const RuntimeImage& image = FullLibrary();
  if (!image.error.empty()) {
    std::fprintf(stderr, "%s\n", image.error.c_str());
    return 1;
  }
  // Bytes of the library and of PAINT's code: its loops of each mode follow
  // it, up to the next routine's label.
  uint32_t paint = image.Address("func_paint"), end = RuntimeImage::kOrigin + uint32_t(image.bytes.size());
  auto ofPaint = [](const std::string& name) {
    for (const char* prefix : {"pa_", "p2_", "p5_", "p8_", "pw_"})
      if (name.rfind(prefix, 0) == 0) return true;
    return false;
  };
  for (const auto& [name, address] : image.symbols)
    if (address > paint && address < end && !ofPaint(name)) end = address;
  std::printf("library %zu bytes, PAINT %u bytes\n", image.bytes.size(), end - paint);
  // Mazes of small cells with holes at checkerboard places, seeded in a
  // corner and in the middle, whose front of pending runs is twice as long:
  // how close the list comes to full (sampled at each VDP write) and how
  // many pieces found it full and went to the fill in fixed memory.
  for (int mode : {5, 7, 8}) {
    if (!mazes_only) break;
    for (int cell : {6, 4, 3})
      for (bool middle : {false, true}) {
        Bench bench(image, mode);
        int w = bench.model.Width(), h = bench.model.Height();
        WallAt wall = CellMaze(cell, w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (wall(x, y)) bench.model.Set(x, y, 15);
        int x = middle ? (w - 1) / 2 / cell * cell + 1 : 2, y = middle ? (h - 1) / 2 / cell * cell + 1 : 2;
        int most = 0;
        uint16_t head = uint16_t(image.Address("PA_HEAD"));
        bench.machine.OnPortOut([&](uint16_t port, uint8_t value) {
          bench.vdp.Out(port, value);
          most = std::max(most, (bench.machine.Peek(uint16_t(head + 1)) - bench.machine.Peek(head)) & 255);
        });
        std::vector<uint64_t> runs(0x20000);
        if (!g_profile) bench.machine.SetProfile(&runs);
        char what[64];
        std::snprintf(what, sizeof what, "SCREEN %d maze of %d-pixel cells from %d,%d", mode, cell, x, y);
        Report(what, bench.Paint(x, y, 9, 15), "-");
        std::printf("      (the list held up to %d of its 255 entries; %llu pieces found it full)\n", most,
                    static_cast<unsigned long long>(runs[0x10000 + image.Address("pa_overflow")]));
      }
  }
  if (mazes_only) return 0;
  for (int mode : {5, 2, 8}) {
    if (walk_only || many_only || noise_only) break;
    int border = mode == 2 ? 9 : 15, h = mode == 2 ? 192 : 212;
    {
      Bench bench(image, mode);
      bench.model.Circle(128, h / 2, 30, border);
      char what[64];
      std::snprintf(what, sizeof what, "SCREEN %d radius-30 disc", mode);
      Report(what, bench.Paint(128, h / 2, 9, border),
             mode == 5 ? "about 45 ms with the engine" : mode == 2 ? "within 3 x a 60x60 BF" : "-");
    }
    if (smoke) return 0;
    {
      Bench bench(image, mode);
      bench.model.Box(0, 0, 255, h - 1, border, 0);
      char what[64];
      std::snprintf(what, sizeof what, "SCREEN %d whole screen in a one-pixel frame", mode);
      Report(what, bench.Paint(128, h / 2, 9, border),
             mode == 5 ? "about 560 ms with the engine" : mode == 2 ? "within 3 x a full-screen BF" : "-");
    }
    {
      Bench bench(image, mode);
      for (int y = 1; y < h; y += 2)
        for (int x = 1; x < 256; x += 2) bench.model.Set(x, y, border);
      char what[64];
      std::snprintf(what, sizeof what, "SCREEN %d comb of one-pixel columns", mode);
      Report(what, bench.Paint(0, 0, 9, border), "fills it whole");
    }
  }
  // Rows of many runs: the Z80's clocks (M1 waits included) beside the floor
  // of reading the area's bytes once (14 clocks each) and one bare HMMV a run
  // (731 clocks, measured in openMSX).
  struct ManyRuns {
    const char* what;
    int mode;
    WallAt (*walls)(int, int);
  };
  const ManyRuns many[] = {
      {"grid of islands", 5, IslandGrid}, {"maze", 5, [](int w, int h) { return Maze(w, h, 5); }},
      {"text", 5, Text},                  {"grid of islands", 7, IslandGrid},
      {"grid of islands", 8, IslandGrid}, {"maze", 8, [](int w, int h) { return Maze(w, h, 5); }},
      {"text", 8, Text},                  {"grid of islands", 2, IslandGrid},
  };
  for (const ManyRuns& m : many) {
    if (walk_only || noise_only || (many_only && &m - many + 1 != many_only)) continue;
    Bench bench(image, m.mode);
    int w = bench.model.Width(), h = bench.model.Height(), border = m.mode == 2 ? 9 : 15;
    WallAt wall = m.walls(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (wall(x, y)) bench.model.Set(x, y, border);
    std::vector<uint8_t> before = bench.vdp.vram;
    bench.Paint(4, 4, 9, border);
    PaintedRuns n = CountPaintedRuns(bench.model, ScreenModel{&before, m.mode, 0});
    long runs = n.runs, bytes = n.bytes;
    double floor = (14.0 * double(bytes) + 731.0 * double(runs)) / kClock * 1000;
    std::printf("PAINT SCREEN %d %-16s %5ld runs %6ld bytes: Z80 %8.1f ms with M1 waits; ", m.mode, m.what, runs, bytes,
                double(bench.msx) / kClock * 1000);
    if (m.mode == 2)
      std::printf("goal within 3 x a full-screen BF (the end-to-end test times both)\n");
    else
      std::printf("floor %6.1f ms, 2.5 x %6.1f ms\n", floor, 2.5 * floor);
  }
  // A front longer than PAINT's list: noise of a quarter walls on SCREEN 7,
  // and the fill in fixed memory that takes what the list has no room for.
  std::mt19937 random(7);
  std::vector<uint32_t> bits(512 * 212);
  for (auto& b : bits) b = random();
  auto noise = [&](Bench& bench) {  // (the start, 128,100, free)
    for (int y = 0; y < 212; ++y)
      for (int x = 0; x < bench.model.Width(); ++x)
        if (bits[size_t(y * 512 + x)] % 4 == 0 && (x != 128 || y != 100)) bench.model.Set(x, y, 15);
  };
  if (many_only) return 0;
  if (!walk_only) {
    Bench bench(image, 7);
    noise(bench);
    // (how close the list came to full: a full list hands the rest of the area
    // to the fill in fixed memory, far slower; sampled where interrupts may come)
    int most = 0;
    uint16_t head = uint16_t(image.Address("PA_HEAD"));
    bench.machine.onInterrupt = [&] {
      most = std::max(most, (bench.machine.Peek(uint16_t(head + 1)) - bench.machine.Peek(head)) & 255);
    };
    Report("SCREEN 7 noise of a quarter walls", bench.Paint(256, 106, 9, 15), "fills it whole");
    std::printf("      (the list held up to %d of its 255 entries)\n", most);
  }
  if (noise_only) return 0;
  struct WalkCase {
    const char* what;
    int mode;
    std::function<void(Bench&)> draw;
  };
  const WalkCase walks[] = {
      {"SCREEN 5 whole screen", 5, [](Bench&) {}},
      {"SCREEN 5 comb of one-pixel columns", 5,
       [](Bench& bench) {
         for (int y = 1; y < 212; y += 2)
           for (int x = 1; x < 256; x += 2) bench.model.Set(x, y, 15);
       }},
      {"SCREEN 5 noise of a quarter walls", 5, noise},
      {"SCREEN 7 noise of a quarter walls", 7, noise},
      {"SCREEN 2 whole screen", 2, [](Bench&) {}},
  };
  for (const WalkCase& w : walks) {
    Bench bench(image, w.mode);
    w.draw(bench);
    std::printf("fixed-memory fill %-38s %8.0f T-states a pixel\n", w.what, bench.Walk(128, 100, 9, w.mode == 2 ? 9 : 15));
  }
  return 0;
}
