// Figures of the fast drawing paths beside their goals, measured in the CPU
// emulator with the modelled video processor: T-states, and time on an MSX
// (3,579,545 Hz, one wait state per opcode fetch). The modelled command
// engine finishes at once: for SCREEN 5-8 the engine's own time is added
// from its measured rates (HMMV 9.9 clocks a byte, LMMV 4.1 times that).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/runtime/runtime_image.h"
#include "tests/runtime/vdp_model.h"
#include "tests/runtime/z80_machine.h"

namespace {

using namespace runtime_bench;

constexpr double kHz = 3579545.0;
bool g_profile = false;  // --profile: T-states by label of the lines and circles

struct Bench {
  Z80Machine machine;
  VdpModel vdp;
  const RuntimeImage& image;
  uint64_t msx = 0;        // clocks of the last call, M1 waits counted
  uint64_t accesses = 0;   // VRAM accesses since set to 0
  double engineClocks = 0;  // engine time of the commands of the last call

  Bench(const RuntimeImage& library, int mode) : vdp(mode >= 5), image(library) {
    machine.Load(RuntimeImage::kOrigin, library.bytes);
    machine.OnPortOut([this](uint16_t port, uint8_t value) {
      // VRAM accesses: port $98 and the read-ahead of a read address
      if ((port & 0xFF) == 0x98 || ((port & 0xFF) == 0x99 && vdp.latched && !(value & 0xC0))) ++accesses;
      vdp.Out(port, value);
      if ((port & 0xFF) == 0x9B && (vdp.reg[17] & 63) == 47) Engine();
    });
    machine.OnPortIn([this](uint16_t port) {
      if ((port & 0xFF) == 0x98) ++accesses;
      return vdp.In(port);
    });
    machine.Poke(0x002D, mode >= 5 ? 1 : 0);
    machine.Poke(0xFCAF, uint8_t(mode));
    vdp.bitmapMode = mode;
    std::mt19937 random(1);
    for (auto& b : vdp.vram) b = uint8_t(random());
  }
  // The engine's time for the command just written to register 46.
  void Engine() {
    int cmd = vdp.reg[46] >> 4;
    int nx = vdp.reg[40] | (vdp.reg[41] << 8), ny = vdp.reg[42] | (vdp.reg[43] << 8);
    int mode = vdp.bitmapMode;
    int perByte = mode == 8 ? 1 : mode == 6 ? 4 : 2;
    if (cmd == 12) engineClocks += 9.9 * nx * ny / perByte;  // HMMV: NX counts pixels, filled by bytes
    if (cmd == 8) engineClocks += 9.9 * 4.1 * nx * ny / perByte;  // LMMV
    if (cmd == 7) engineClocks += 28.7 * (nx + 1);
    if (cmd == 5) engineClocks += 446;
  }
  uint64_t Call(const char* label, Registers in) {
    engineClocks = 0;
    CallResult r = machine.Call(image.Address(label), in, 4000000000ull);
    msx = r.tstates + r.m1;
    return r.tstates;
  }
  void Profile(bool on) { machine.SetProfile(on && g_profile ? &profile : nullptr); }
  // The T-states counted since Profile(true), summed by label, largest first.
  void PrintProfile() {
    if (!g_profile) return;
    runtime_bench::PrintProfile(image, profile, {"s2_cell", "s2c_rc", "lf_flush", "cf_row", "cf_step"}, 40);
    std::fill(profile.begin(), profile.end(), 0);
  }
  std::vector<uint64_t> profile = std::vector<uint64_t>(0x10000);
  uint64_t Box(const char* label, int x1, int y1, int x2, int y2, int colour) {
    Registers in;
    in.ix = uint16_t(x1);
    in.iy = uint16_t(y1);
    in.de = uint16_t(x2);
    in.hl = uint16_t(y2);
    in.af = uint16_t(colour << 8);
    return Call(label, in);
  }
};

void Time(const std::string& what, const Bench& b, double goalSeconds) {
  double z80 = double(b.msx) / kHz, engine = b.engineClocks / kHz;
  // The Z80 waits for the engine only before its next command: the longer
  // of the two, at most their sum.
  double total = std::max(z80, engine);
  std::printf("%-34s %8.1f ms (Z80 %7.1f ms, engine %7.1f ms)   goal < %5.0f ms  %s\n", what.c_str(),
              total * 1000, z80 * 1000, engine * 1000, goalSeconds * 1000, total < goalSeconds ? "ok" : "MISSED");
}

// Clocks a pixel as an MSX takes them (M1 waits included, as openMSX counts
// them), the goal's measure, beside the bare Z80 T-states.
void PerPixel(const std::string& what, uint64_t tstates, uint64_t msx, uint64_t pixels, double goal) {
  double per = pixels ? double(msx) / double(pixels) : 0, bare = pixels ? double(tstates) / double(pixels) : 0;
  std::printf("%-34s %8.1f clocks a pixel with M1 waits (%.1f T-states; %llu pixels)   goal < %5.0f  %s\n",
              what.c_str(), per, bare, static_cast<unsigned long long>(pixels), goal, per < goal ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  g_profile = argc > 1 && std::strcmp(argv[1], "--profile") == 0;
  const RuntimeImage& image = FullLibrary();
  if (!image.error.empty()) {
    std::fprintf(stderr, "%s\n", image.error.c_str());
    return 1;
  }
  {
    Bench b(image, 2);
    b.Box("func_line_new_bf", 0, 0, 255, 191, 4);
    Time("SCREEN 2 BF 256x192 random VRAM", b, 0.25);
    for (int colour : {9, 4}) {  // a cleared screen: white on dark blue
      std::fill(b.vdp.vram.begin(), b.vdp.vram.begin() + 0x1800, 0);
      std::fill(b.vdp.vram.begin() + 0x2000, b.vdp.vram.begin() + 0x3800, 0xF4);
      b.Box("func_line_new_bf", 0, 0, 255, 191, colour);
      Time(colour == 4 ? "SCREEN 2 BF 256x192 CLS, colour 4" : "SCREEN 2 BF 256x192 CLS, colour 9", b, 0.25);
    }
    b.Box("func_line_new_bf", 77, 45, 176, 144, 9);
    Time("SCREEN 2 BF 100x100", b, 0.08);
    b.Box("func_line_new_b", 0, 0, 255, 191, 6);
    Time("SCREEN 2 B 256x192", b, 0.25);
    b.Box("func_line_new_b", 77, 45, 176, 144, 9);
    Time("SCREEN 2 B 100x100", b, 0.08);
    std::mt19937 random(7);
    b.accesses = 0;
    uint64_t t = 0, m = 0, pixels = 0;
    b.Profile(true);
    for (int i = 0; i < 300; ++i) {
      int x1 = int(random() % 256), y1 = int(random() % 192), x2 = int(random() % 256), y2 = int(random() % 192);
      t += b.Box("func_line_new", x1, y1, x2, y2, 15);
      m += b.msx;
      pixels += uint64_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
    }
    PerPixel("SCREEN 2 LINE random", t, m, pixels, 250);
    // What the TMS9918's spacing alone would allow (29 clocks an access).
    std::printf("    (%.2f VRAM accesses a pixel: at least %.1f clocks a pixel)\n", double(b.accesses) / double(pixels),
                29.0 * double(b.accesses) / double(pixels));
    b.PrintProfile();
    b.Profile(false);
  }
  {
    // Random colour bytes under lines in colours 4-11: most cells' colour
    // bytes change, so every touched line costs its colour write too.
    Bench b(image, 2);
    std::mt19937 random(11);
    uint64_t t = 0, m = 0, pixels = 0, tx = 0, ty = 0, px = 0, py = 0;
    b.Profile(true);
    for (int i = 0; i < 300; ++i) {
      int x1 = int(random() % 256), y1 = int(random() % 192), x2 = int(random() % 256), y2 = int(random() % 192);
      uint64_t one = b.Box("func_line_new", x1, y1, x2, y2, 4 + i % 8);
      uint64_t n = uint64_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
      t += one;
      m += b.msx;
      pixels += n;
      bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
      (steep ? ty : tx) += one;
      (steep ? py : px) += n;
    }
    PerPixel("SCREEN 2 LINE random, colours 4-11", t, m, pixels, 250);
    std::printf("    (x major %.1f T a pixel, %llu pixels; y major %.1f, %llu)\n", double(tx) / double(px),
                static_cast<unsigned long long>(px), double(ty) / double(py), static_cast<unsigned long long>(py));
    b.PrintProfile();
    b.Profile(false);
  }
  for (int mode : {5, 8}) {
    Bench b(image, mode);
    std::string screen = "SCREEN " + std::to_string(mode);
    b.Box("func_line_new_bf", 0, 0, 255, 211, 4);
    Time(screen + " BF 256x212", b, mode == 5 ? 0.1 : 0.2);
    b.Box("func_line_new_bf", 3, 3, 250, 208, 7);
    Time(screen + " BF 248x206, odd edges", b, mode == 5 ? 0.1 : 0.2);
  }
  {
    Bench b(image, 5);
    uint64_t t = 0, m = 0, pixels = 0;
    b.Profile(true);
    for (int r = 5; r < 100; r += 7) {
      b.machine.PokeWord(0xFCB9, 106);
      Registers in;
      in.de = 128;
      in.hl = uint16_t(r);
      in.af = 0x0700;
      t += b.Call("func_circle", in);
      m += b.msx;
      ScreenModel::CirclePoints(128, 106, r, [&](int, int) { ++pixels; });
    }
    PerPixel("SCREEN 5 CIRCLE r 5-96", t, m, pixels, 300);
    b.PrintProfile();
  }
  return 0;
}
