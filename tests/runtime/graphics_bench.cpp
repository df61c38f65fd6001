// T-states per pixel of the drawing routines on SCREEN 2 (software) and
// SCREEN 5 (command engine), measured in the CPU emulator with the modelled
// video processor. The modelled command engine finishes at once, so the
// SCREEN 5 figures are the Z80's share; the engine's own time comes on top.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/runtime/runtime_image.h"
#include "tests/runtime/vdp_model.h"
#include "tests/runtime/z80_machine.h"

namespace {

using namespace runtime_bench;

// Connects the Z80 to the VDP model through the port callbacks and holds the screen model used for
// sizes and circle counts.
struct Bench {
  Z80Machine machine;
  VdpModel vdp{true};
  std::vector<uint8_t> shadow = std::vector<uint8_t>(0x20000);
  ScreenModel model{&shadow, 2, 0};
  const RuntimeImage& image;

  Bench(const RuntimeImage& library, int mode) : image(library) {
    machine.Load(RuntimeImage::kOrigin, library.bytes);
    // Writes anywhere from 0xC000 up are allowed.
    machine.AllowWrites(0xC000, 0xFFFF);
    machine.OnPortOut([this](uint16_t port, uint8_t value) { vdp.Out(port, value); });
    machine.OnPortIn([this](uint16_t port) { return vdp.In(port); });
    machine.Poke(0x002D, 1);
    // The mode is written into the machine's memory and also set on the VDP model and the screen
    // model.
    machine.Poke(0xFCAF, uint8_t(mode));
    vdp.bitmapMode = mode;
    model.mode = mode;
  }
  // The limit is four billion T-states. The call reports only its T-state count and does not check
  // that the routine returned.
  uint64_t Call(const char* label, Registers in) { return machine.Call(image.Address(label), in, 4000000000ull).tstates; }
};

void Report(const char* what, int mode, uint64_t tstates, uint64_t pixels) {
  // With zero pixels the figure prints as 0.0 instead of dividing by zero.
  std::printf("%-7s SCREEN %d: %7.1f T-states per pixel (%llu pixels)\n", what, mode,
              pixels ? double(tstates) / double(pixels) : 0.0, static_cast<unsigned long long>(pixels));
}

}  // namespace

int main() {
  const RuntimeImage& image = FullLibrary();
  // A library that failed to build ends the run with status 1.
  if (!image.error.empty()) {
    std::fprintf(stderr, "%s\n", image.error.c_str());
    return 1;
  }
  for (int mode : {2, 5}) {
    Bench bench(image, mode);
    int w = bench.model.Width(), h = bench.model.Height();
    // A fixed seed gives the same figures on every run.
    std::mt19937 random(7);
    uint64_t t = 0, pixels = 0;
    for (int i = 0; i < 300; ++i) {  // lines within the screen
      int x1 = int(random() % w), y1 = int(random() % h), x2 = int(random() % w), y2 = int(random() % h);
      Registers in;
      in.ix = uint16_t(x1);
      in.iy = uint16_t(y1);
      in.de = uint16_t(x2);
      in.hl = uint16_t(y2);
      in.af = 0x0F00;
      t += bench.Call("func_line_new", in);
      // A line's pixel count is its longer span plus one, for example (0,0) to (10,3) gives 11.
      pixels += uint64_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
    }
    Report("LINE", mode, t, pixels);
    t = pixels = 0;
    for (int i = 0; i < 300; ++i) {  // diagonal lines: a new byte for every pixel
      // Starting at least 100 pixels from the right and bottom edges keeps the far end, 99 pixels
      // on, on the screen.
      int x1 = int(random() % (w - 100)), y1 = int(random() % (h - 100)), n = 99;
      Registers in;
      in.ix = uint16_t(x1);
      in.iy = uint16_t(y1);
      in.de = uint16_t(x1 + n);
      in.hl = uint16_t(y1 + n);
      in.af = 0x0F00;
      t += bench.Call("func_line_new", in);
      pixels += uint64_t(n + 1);
    }
    Report("LINE/45", mode, t, pixels);
    t = pixels = 0;
    for (int i = 0; i < 2000; ++i) {
      Registers in;
      in.de = uint16_t(random() % w);
      in.hl = uint16_t(random() % h);
      in.af = 0x0F00;
      t += bench.Call("func_pset_new", in);
      ++pixels;
    }
    Report("PSET", mode, t, pixels);
    t = pixels = 0;
    for (int r = 5; r < 90; r += 7) {
      // The centre's y goes into memory at 0xFCB9, while the centre's x goes in DE and the radius
      // in HL.
      bench.machine.PokeWord(0xFCB9, uint16_t(h / 2));
      Registers in;
      in.de = uint16_t(w / 2);
      in.hl = uint16_t(r);
      in.af = 0x0700;
      t += bench.Call("func_circle", in);
      uint64_t n = 0;
      // The pixel count comes from the screen model's own circle points.
      ScreenModel::CirclePoints(w / 2, h / 2, r, [&](int, int) { ++n; });
      pixels += n;
    }
    Report("CIRCLE", mode, t, pixels);
    // PAINT: a clean screen with a box outline, filled inside.
    std::fill(bench.vdp.vram.begin(), bench.vdp.vram.end(), 0);
    // In SCREEN 2 the colour bytes at 0x2000 to 0x37FF are given one value.
    if (mode == 2) std::fill(bench.vdp.vram.begin() + 0x2000, bench.vdp.vram.begin() + 0x3800, 0xF4);
    Registers box;
    box.ix = 10;
    box.iy = 10;
    box.de = 200;
    box.hl = 150;
    box.af = 0x0900;
    bench.Call("func_line_new_b", box);
    Registers in;
    in.de = 100;
    in.hl = 100;
    in.bc = 0x0900;
    in.af = 0x0900;
    // Only the fill is timed; the outline is drawn first and its time is not counted.
    t = bench.Call("func_paint", in);
    // The box from (10,10) to (200,150) has an inside of 189 by 139 pixels.
    Report("PAINT", mode, t, uint64_t(189 * 139));
  }
  return 0;
}
