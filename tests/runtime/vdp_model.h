// Host models of the MSX video processor for the drawing routines' tests.
// VdpModel: the ports of a TMS9918 (MSX1) or V9938 (MSX2): VRAM, registers,
// the address latch, status registers, and the command engine's PSET, POINT,
// LINE, LMMV, HMMV and LMMM run at once when register 46 is written (with
// timedEngine, LMMV and HMMV keep the engine busy as long as openMSX's does).
// ScreenModel: what a screen mode shows: the colour of a pixel and the
// effect of setting it, as the drawing statements define it; the tests
// compare the VRAM that the Z80 routines leave with the VRAM it computes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace runtime_bench {

// Pixel rules of one screen mode (2-8) on one VRAM image.
struct ScreenModel {
  std::vector<uint8_t>* vram;
  int mode = 2;
  int page = 0;  // active page, SCREEN 5-8
  // Pixels of one pattern byte that Plot keeps back (SCREEN 2 and 4 with an
  // operation): the byte's address or -1, the pixels, colour and operation.
  int gathered = -1;
  uint8_t gatheredPixels = 0;
  int gatheredColour = 0, gatheredOp = 0;

  int Width() const { return (mode == 6 || mode == 7) ? 512 : 256; }
  int Height() const { return mode >= 5 ? 212 : 192; }
  bool OnScreen(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

  // Bitmap modes: y counts lines from the start of VRAM (page * 256 + y).
  static uint32_t BitmapAddress(int mode, int x, int y) {
    switch (mode) {
      case 5: return (uint32_t(y) * 128 + x / 2) & 0x1FFFF;
      case 6: return (uint32_t(y) * 128 + x / 4) & 0x1FFFF;
      case 7: return (uint32_t(y) * 256 + x / 2) & 0x1FFFF;
      default: return (uint32_t(y) * 256 + x) & 0x1FFFF;
    }
  }
  static int BitmapGet(const std::vector<uint8_t>& v, int mode, int x, int y) {
    uint8_t b = v[BitmapAddress(mode, x, y)];
    switch (mode) {
      case 5: case 7: return (x & 1) ? (b & 15) : (b >> 4);
      case 6: return (b >> ((3 - (x & 3)) * 2)) & 3;
      default: return b;
    }
  }
  static void BitmapPut(std::vector<uint8_t>& v, int mode, int x, int y, int c) {
    uint8_t& b = v[BitmapAddress(mode, x, y)];
    switch (mode) {
      case 5: case 7:
        c &= 15;
        b = (x & 1) ? (b & 0xF0) | c : (b & 0x0F) | (c << 4);
        break;
      case 6: {
        int shift = (3 - (x & 3)) * 2;
        b = (b & ~(3 << shift)) | ((c & 3) << shift);
        break;
      }
      default: b = uint8_t(c);
    }
  }
  static int Logic(int op, int dst, int src) {
    switch (op & 3) {
      case 1: return src & dst;
      case 2: return src | dst;
      case 3: return src ^ dst;
      default: return src;
    }
  }

  int Get(int x, int y) const {
    const auto& v = *vram;
    if (mode >= 5) return BitmapGet(v, mode, x, y + page * 256);
    if (mode == 3) {
      uint8_t b = v[(x & 0xF8) + (y >> 5) * 256 + ((y >> 2) & 7)];
      return (x & 4) ? (b & 15) : (b >> 4);
    }
    int a = (y >> 3) * 256 + (x & 0xF8) + (y & 7);
    bool set = v[a] & (0x80 >> (x & 7));
    return set ? v[a + 0x2000] >> 4 : v[a + 0x2000] & 15;
  }
  // One pixel drawn alone.
  void Set(int x, int y, int colour, int op = 0) {
    Plot(x, y, colour, op);
    Flush();
  }
  // One pixel of a drawing. On SCREEN 2 and 4 with an operation the pixels
  // that follow each other in one pattern byte are combined together, each
  // with its colour before them, when the drawing leaves the byte (Flush at
  // its end).
  void Plot(int x, int y, int colour, int op) {
    if (!OnScreen(x, y)) return;
    if ((mode == 2 || mode == 4) && (op & 3)) {
      int a = (y >> 3) * 256 + (x & 0xF8) + (y & 7);
      if (a != gathered) Flush();
      gathered = a;
      gatheredPixels |= 0x80 >> (x & 7);
      gatheredColour = colour & 15;
      gatheredOp = op & 3;
      return;
    }
    auto& v = *vram;
    if (mode >= 5) {
      int mask = mode == 8 ? 255 : mode == 6 ? 3 : 15;
      BitmapPut(v, mode, x, y + page * 256, Logic(op, Get(x, y), colour & mask));
      return;
    }
    int c = Logic(op, Get(x, y), colour & 15) & 15;
    if (mode == 3) {
      uint8_t& b = v[(x & 0xF8) + (y >> 5) * 256 + ((y >> 2) & 7)];
      b = (x & 4) ? (b & 0xF0) | c : (b & 0x0F) | (c << 4);
      return;
    }
    int a = (y >> 3) * 256 + (x & 0xF8) + (y & 7);
    uint8_t bit = 0x80 >> (x & 7);
    if ((v[a + 0x2000] & 15) == c) {
      v[a] &= ~bit;
    } else {
      v[a] |= bit;
      v[a + 0x2000] = (v[a + 0x2000] & 15) | (c << 4);
    }
  }
  // The pixels gathered in one pattern byte take (colour before OP colour).
  // The byte's pixels are of four kinds (drawn or not, foreground or
  // background), each with one new colour: the background stays when a
  // pixel is to show it, else the drawn background pixels' colour becomes
  // it; the other pixels are set, in the colour of the first kind of them.
  void Flush() {
    if (gathered < 0) return;
    auto& v = *vram;
    const int a = gathered;
    const uint8_t drawn = gatheredPixels, pattern = v[a];
    const int fg = v[a + 0x2000] >> 4, bg = v[a + 0x2000] & 15;
    gathered = -1;
    gatheredPixels = 0;
    const struct {
      uint8_t pixels;
      int colour;
    } kinds[4] = {{uint8_t(drawn & pattern), Logic(gatheredOp, fg, gatheredColour) & 15},
                  {uint8_t(drawn & ~pattern), Logic(gatheredOp, bg, gatheredColour) & 15},
                  {uint8_t(~drawn & pattern), fg},
                  {uint8_t(~drawn & ~pattern), bg}};
    int newBg = bg;
    bool shown = false;
    for (const auto& k : kinds) shown = shown || (k.pixels && k.colour == bg);
    if (!shown && kinds[1].pixels) newBg = kinds[1].colour;
    int newFg = fg;
    uint8_t newPattern = 0;
    for (int k = 3; k >= 0; --k) {
      if (!kinds[k].pixels || kinds[k].colour == newBg) continue;
      newPattern |= kinds[k].pixels;
      newFg = kinds[k].colour;
    }
    v[a] = newPattern;
    v[a + 0x2000] = uint8_t(newFg << 4 | newBg);
  }
  // The pixels of the V9938's LINE command from (x1,y1) to (x2,y2), each
  // given to plot.
  template <typename Plot>
  static void LinePixels(int x1, int y1, int x2, int y2, Plot plot) {
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    bool yMajor = dy > dx;
    int nx = yMajor ? dy : dx, ny = yMajor ? dx : dy;
    int err = (nx - 1) >> 1;
    if (nx == 0) err = 0;
    int x = x1, y = y1;
    for (int i = 0; i <= nx; ++i) {
      plot(x, y);
      if (yMajor) y += sy; else x += sx;
      if (err < ny) {
        err += nx;
        if (yMajor) x += sx; else y += sy;
      }
      err -= ny;
    }
  }
  void Line(int x1, int y1, int x2, int y2, int colour, int op) {
    LinePixels(x1, y1, x2, y2, [&](int x, int y) { Plot(x, y, colour, op); });
    Flush();
  }
  // The box outline, each pixel once.
  void Box(int x1, int y1, int x2, int y2, int colour, int op) {
    if (mode == 3 && (op & 3)) {
      OnceABlock([&](auto plot) { BoxPixels(x1, y1, x2, y2, plot); }, colour, op);
      return;
    }
    BoxPixels(x1, y1, x2, y2, [&](int x, int y) { Plot(x, y, colour, op); });
    Flush();
  }
  void Fill(int x1, int y1, int x2, int y2, int colour, int op) {
    auto pixels = [&](auto plot) {
      for (int y = std::max(std::min(y1, y2), 0); y <= std::min(std::max(y1, y2), Height() - 1); ++y)
        for (int x = std::max(std::min(x1, x2), 0); x <= std::min(std::max(x1, x2), Width() - 1); ++x) plot(x, y);
    };
    if (mode == 3 && (op & 3)) {
      OnceABlock(pixels, colour, op);
      return;
    }
    pixels([&](int x, int y) { Plot(x, y, colour, op); });
    Flush();
  }
  // SCREEN 3 boxes with an operation: each 4 x 4 block that the box's pixels
  // on the screen touch combines once.
  template <typename Pixels>
  void OnceABlock(Pixels pixels, int colour, int op) {
    std::set<std::pair<int, int>> blocks;
    pixels([&](int x, int y) {
      if (OnScreen(x, y)) blocks.insert({y >> 2, x >> 2});
    });
    for (auto [row, column] : blocks) Set(column * 4, row * 4, colour, op);
  }
  // The points of a circle (midpoint steps from the top, eight a step,
  // some twice), each given to plot.
  template <typename Plot>
  static void CirclePoints(int cx, int cy, int r, Plot plot) {
    if (r < 0 || r > 16383) return;
    int x = 0, y = r, d = 1 - r;
    while (x <= y) {
      for (int k = 0; k < 8; ++k) {
        int a = (k & 4) ? y : x, b = (k & 4) ? x : y;
        plot(cx + ((k & 1) ? -a : a), cy + ((k & 2) ? -b : b));
      }
      if (d < 0) {
        d += 2 * x + 3;
      } else {
        d += 2 * (x - y) + 5;
        --y;
      }
      ++x;
    }
  }
  // The pixels of the box outline, each given to plot once.
  template <typename PlotFn>
  static void BoxPixels(int x1, int y1, int x2, int y2, PlotFn plot) {
    auto side = [&](int xa, int ya, int xb, int yb) { LinePixels(xa, ya, xb, yb, plot); };
    side(x1, y1, x2, y1);
    if (y1 == y2) return;
    side(x1, y2, x2, y2);
    int top = std::min(y1, y2) + 1, bottom = std::max(y1, y2) - 1;
    if (top > bottom) return;
    side(x1, top, x1, bottom);
    if (x1 != x2) side(x2, top, x2, bottom);
  }
  void Circle(int cx, int cy, int r, int colour) {
    CirclePoints(cx, cy, r, [&](int x, int y) { Set(x, y, colour, 0); });
  }
  // The 4-connected area of pixels that are neither border nor colour.
  void Paint(int x, int y, int colour, int border) {
    int mask = mode == 8 ? 255 : mode == 6 ? 3 : 15;
    colour &= mask;
    border &= mask;
    std::vector<std::pair<int, int>> todo = {{x, y}};
    while (!todo.empty()) {
      auto [px, py] = todo.back();
      todo.pop_back();
      if (!OnScreen(px, py)) continue;
      int c = Get(px, py);
      if (c == border || c == colour) continue;
      Set(px, py, colour, 0);
      todo.push_back({px + 1, py});
      todo.push_back({px - 1, py});
      todo.push_back({px, py + 1});
      todo.push_back({px, py - 1});
    }
  }
  // COPY (x1,y1)-(x2,y2),from TO (x3,y3),to with the operation, as through
  // a buffer; pixels off the screen at either end are left out.
  void Copy(int x1, int y1, int x2, int y2, int from, int x3, int y3, int to, int op) {
    int pages = mode >= 7 ? 2 : 4;
    std::vector<uint8_t> before = *vram;
    ScreenModel src{&before, mode, from % pages}, dst{vram, mode, to % pages};
    int sx = std::min(x1, x2), sy = std::min(y1, y2);
    for (int j = 0; j <= std::abs(y2 - y1); ++j)
      for (int i = 0; i <= std::abs(x2 - x1); ++i)
        if (src.OnScreen(sx + i, sy + j) && dst.OnScreen(x3 + i, y3 + j))
          dst.Set(x3 + i, y3 + j, src.Get(sx + i, sy + j), op);
  }
};

class VdpModel {
 public:
  explicit VdpModel(bool msx2) : msx2_(msx2), vram(msx2 ? 0x20000 : 0x4000) {}

  bool msx2_;
  std::vector<uint8_t> vram;
  std::array<uint8_t, 64> reg{};
  std::array<uint8_t, 10> status{};
  int bitmapMode = 5;  // the mode the command engine draws in
  uint32_t address = 0;
  bool latched = false;
  uint8_t latch = 0;
  uint8_t readAhead = 0;
  int commands = 0;  // commands run
  // Commands given with no read of status register 2 (the engine's busy
  // bit) since the one before: a poll that read another register.
  int unpolledCommands = 0;
  // lateEngine: a command's pixels change only once status register 2 has
  // been read (reporting it busy that once), as a slow engine would have it.
  bool lateEngine = false;
  // timedEngine (clock set): status register 2 reports the engine busy until
  // an LMMV or HMMV would be through on the V9938 in openMSX, display and
  // sprites on (the mean over a frame: it is faster in the borders), so
  // that the time the Z80 waits for it counts; the pixels change at once.
  bool timedEngine = false;
  std::array<uint16_t, 16> palette{};  // first byte (red, blue) low, second (green) high
  int paletteHalf = 0;
  // VRAM access rate: when clock is set, accesses (port $98 reads and
  // writes, the read-ahead after a read address) closer than minGap clocks
  // to the one before are counted in tooFast.
  std::function<uint64_t()> clock;
  uint64_t minGap = 0;
  int tooFast = 0;
  uint64_t closest = ~uint64_t{0};

  uint8_t In(uint16_t port) {
    switch (port & 0xFF) {
      case 0x98: {
        Access();
        uint8_t v = readAhead;
        readAhead = vram[address];
        Advance();
        latched = false;
        return v;
      }
      case 0x99: {
        latched = false;
        int s = msx2_ ? reg[15] & 15 : 0;
        uint8_t v = status[s];
        if (s == 2) v &= 0xFE;  // the engine is done (but for lateEngine)
        if (s == 2) polled_ = true;
        if (s == 2 && timedEngine && clock && clock() < busyUntil_) v |= 1;
        if (s == 2 && pending_) {
          pending_ = false;
          Command();
          v |= 1;
        }
        return v;
      }
      default: return 0xFF;
    }
  }
  void Out(uint16_t port, uint8_t value) {
    switch (port & 0xFF) {
      case 0x98:
        Access();
        vram[address] = value;
        readAhead = value;
        Advance();
        latched = false;
        break;
      case 0x99:
        if (!latched) {
          latch = value;
          latched = true;
          break;
        }
        latched = false;
        if (value & 0x80) {
          WriteRegister(msx2_ ? value & 63 : value & 7, latch);
        } else {
          address = (msx2_ ? uint32_t(reg[14] & 7) << 14 : 0) | (uint32_t(value & 0x3F) << 8) | latch;
          if (!(value & 0x40)) {
            Access();
            readAhead = vram[address];
            Advance();
          }
        }
        break;
      case 0x9A:
        if (msx2_) {
          int entry = reg[16] & 15;
          if (paletteHalf == 0) {
            palette[entry] = (palette[entry] & 0xFF00) | value;
          } else {
            palette[entry] = uint16_t((palette[entry] & 0x00FF) | (value << 8));
            reg[16] = (reg[16] + 1) & 15;
          }
          paletteHalf ^= 1;
        }
        break;
      case 0x9B:
        if (msx2_) {
          int r = reg[17] & 63;
          WriteRegister(r, value);
          if (!(reg[17] & 0x80)) reg[17] = (reg[17] & 0xC0) | ((r + 1) & 63);
        }
        break;
      default: break;
    }
  }

 private:
  bool accessed_ = false;
  bool pending_ = false;  // lateEngine's command not run yet
  bool polled_ = false;   // status register 2 read since the last command
  uint64_t lastAccess_ = 0;
  uint64_t busyUntil_ = 0;  // timedEngine: the clock at the engine's end
  void Access() {
    if (!clock) return;
    uint64_t now = clock();
    if (accessed_) {
      closest = std::min(closest, now - lastAccess_);
      if (now - lastAccess_ < minGap) ++tooFast;
    }
    accessed_ = true;
    lastAccess_ = now;
  }
  void Advance() {
    if (!msx2_) {
      address = (address + 1) & 0x3FFF;
      return;
    }
    address = (address + 1) & 0x1FFFF;
    reg[14] = uint8_t(address >> 14);
  }
  int Word(int r) const { return reg[r] | (reg[r + 1] << 8); }
  void WriteRegister(int r, uint8_t v) {
    if (pending_ && r >= 32 && r <= 46) {  // (a real engine would misdraw)
      pending_ = false;
      Command();
    }
    reg[r] = v;
    if (r == 16) paletteHalf = 0;
    if (r == 46) {
      if (!polled_) ++unpolledCommands;
      polled_ = false;
    }
    if (r == 46 && lateEngine) pending_ = true;
    else if (r == 46) Command();
  }
  int Mask() const { return bitmapMode == 8 ? 255 : bitmapMode == 6 ? 3 : 15; }
  int MaxX() const { return (bitmapMode == 6 || bitmapMode == 7) ? 511 : 255; }
  void Pset(int x, int y, int colour, int op) {
    int c = colour & Mask();
    ScreenModel::BitmapPut(vram, bitmapMode, x, y,
                           ScreenModel::Logic(op, ScreenModel::BitmapGet(vram, bitmapMode, x, y), c));
  }
  // Z80 clocks of an LMMV or HMMV of w pixels (HMMV: bytes) by h rows,
  // fitted to openMSX 18 at random points of the frame.
  static uint64_t EngineClocks(int cmd, int w, int h) {
    uint64_t area = uint64_t(w) * uint64_t(h);
    if (cmd == 8) return 10 + area * 43 / 2 + 13 * uint64_t(h);
    if (cmd == 12) return 12 + area * 51 / 5 + 10 * uint64_t(h);
    return 0;
  }
  void Command() {
    ++commands;
    int cmd = reg[46] >> 4, op = reg[46] & 3;
    int sx = Word(32) & 511, sy = Word(34) & 1023, dx = Word(36) & 511, dy = Word(38) & 1023;
    int nx = Word(40) & 1023, ny = Word(42) & 1023, arg = reg[45];
    if (timedEngine && clock) {
      int ppb = cmd == 12 ? (bitmapMode == 8 ? 1 : bitmapMode == 6 ? 4 : 2) : 1;
      busyUntil_ = clock() + EngineClocks(cmd, (nx ? nx : 512) / ppb, ny ? ny : 1024);
    }
    int tx = (arg & 4) ? -1 : 1, ty = (arg & 8) ? -1 : 1;
    switch (cmd) {
      case 4: status[7] = uint8_t(ScreenModel::BitmapGet(vram, bitmapMode, sx, sy)); break;
      case 5: Pset(dx, dy, reg[44], op); break;
      case 7: {  // as the V9938 steps it
        int asx = (nx - 1) >> 1;
        if (nx == 0) asx = 0;
        for (int i = 0;; ++i) {
          Pset(dx, dy, reg[44], op);
          if (arg & 1) dy += ty; else dx += tx;
          if (asx < ny) {
            asx += nx;
            if (arg & 1) dx += tx; else dy += ty;
          }
          asx = (asx - ny) & 1023;
          if (i == nx || dx < 0 || dx > MaxX()) break;
          dy &= 1023;
        }
        break;
      }
      case 8:
        for (int j = 0; j < (ny ? ny : 1024); ++j)
          for (int i = 0; i < (nx ? nx : 512); ++i) Pset(dx + i * tx, (dy + j * ty) & 1023, reg[44], op);
        break;
      case 12: {  // HMMV: whole bytes, the low bits of DX and NX ignored
        int ppb = bitmapMode == 8 ? 1 : bitmapMode == 6 ? 4 : 2;
        for (int j = 0; j < (ny ? ny : 1024); ++j)
          for (int i = 0; i < (nx ? nx : 512) / ppb; ++i)
            vram[ScreenModel::BitmapAddress(bitmapMode, (dx & ~(ppb - 1)) + i * tx * ppb, (dy + j * ty) & 1023)] =
                reg[44];
        break;
      }
      case 9:
        for (int j = 0; j < (ny ? ny : 1024); ++j)
          for (int i = 0; i < (nx ? nx : 512); ++i)
            Pset(dx + i * tx, (dy + j * ty) & 1023,
                 ScreenModel::BitmapGet(vram, bitmapMode, sx + i * tx, (sy + j * ty) & 1023), op);
        break;
      default: break;
    }
  }
};

}  // namespace runtime_bench
