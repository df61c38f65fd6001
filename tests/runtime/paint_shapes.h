// Pictures whose rows hold many runs, as a game's background has them, for
// PAINT's tests and benchmark: a grid of 8-pixel corridors round filled
// islands in a frame, a maze of random walls on the same lattice, and rows
// of text. Each gives the wall test of a w x h screen (the frame included).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "tests/runtime/vdp_model.h"

namespace runtime_bench {

using WallAt = std::function<bool(int x, int y)>;

inline bool InFrame(int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }

// A one-pixel frame round the screen with 8 x 8 islands at a 16-pixel pitch
// from 12,12 (as `Line (x,y)-(x+7,y+7),c,BF`): every row that crosses the
// islands holds w / 16 runs.
inline WallAt IslandGrid(int w, int h) {
  return [=](int x, int y) {
    if (InFrame(x, y, w, h)) return true;
    int ix = (x - 12) & 15, iy = (y - 12) & 15;
    return x >= 12 && y >= 12 && ix < 8 && iy < 8 && x - ix + 7 < w && y - iy + 7 < h;
  };
}

// Random 8 x 8 walls at the islands' places, about half of them, and as
// many 8-pixel bars closing the corridors between two places.
inline WallAt Maze(int w, int h, unsigned seed) {
  int cols = w / 16 + 1, rows = h / 16 + 1;
  auto cells = std::make_shared<std::vector<uint8_t>>(size_t(cols * rows));
  std::mt19937 random(seed);
  for (auto& c : *cells) c = uint8_t(random() & 7);  // bit 0 the wall, 1 the bar right, 2 the bar below
  WallAt grid = IslandGrid(w, h);
  return [=](int x, int y) {
    if (InFrame(x, y, w, h)) return true;
    if (x < 12 || y < 12) return false;
    int cx = (x - 12) / 16, cy = (y - 12) / 16, ix = (x - 12) & 15, iy = (y - 12) & 15;
    uint8_t c = (*cells)[size_t(cy * cols + cx)];
    if (ix < 8 && iy < 8) return (c & 1) != 0 && grid(x, y);
    if (ix >= 8 && iy < 8) return (c & 3) == 3;
    if (ix < 8 && iy >= 8) return (c & 5) == 5;
    return false;
  };
}

// Eight-pixel characters in rows 12 pixels apart over the screen, with a
// margin of 4 pixels: letters with holes, strokes that nearly meet.
inline WallAt Text(int w, int h) {
  static const uint8_t kGlyphs[][8] = {
      {0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00},  // A
      {0xFC, 0x66, 0x66, 0x7C, 0x66, 0x66, 0xFC, 0x00},  // B
      {0x3C, 0x66, 0xC0, 0xC0, 0xC0, 0x66, 0x3C, 0x00},  // C
      {0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x7C, 0x00},  // O
      {0xC6, 0xEE, 0xFE, 0xD6, 0xC6, 0xC6, 0xC6, 0x00},  // M
      {0x7C, 0xC6, 0x60, 0x38, 0x0C, 0xC6, 0x7C, 0x00},  // S
      {0x7C, 0xC6, 0xC6, 0x7C, 0xC6, 0xC6, 0x7C, 0x00},  // 8
      {0xC6, 0xC6, 0x6C, 0x38, 0x6C, 0xC6, 0xC6, 0x00},  // X
      {0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00},  // 1
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
  };
  return [=](int x, int y) {
    if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) return false;
    int line = (y - 4) / 12, row = (y - 4) % 12, column = (x - 4) / 8;
    if (row >= 8) return false;
    const uint8_t* g = kGlyphs[(line * 7 + column * 3 + column / 5) % 10];
    return ((g[row] << ((x - 4) & 7)) & 0x80) != 0;
  };
}

// A maze as a program draws it: a frame round a w x h screen, one-pixel
// walls every `cell` pixels across and down, and in them one-pixel holes at
// checkerboard places (PSET in the background colour), the cells opening
// into each other in a lattice. Every row holds many runs that part and
// meet again a few rows on: pushes merge, and the list grows long.
inline WallAt CellMaze(int cell, int w = 256, int h = 212) {
  auto wall = std::make_shared<std::vector<char>>(size_t(w * h));
  auto set = [&](int x, int y, bool v) {
    if (x >= 0 && y >= 0 && x < w && y < h) (*wall)[size_t(y * w + x)] = v;
  };
  for (int x = 0; x < w; ++x) set(x, 0, true), set(x, h - 1, true);
  for (int y = 0; y < h; ++y) set(0, y, true), set(w - 1, y, true);
  for (int x = cell; x <= w - 3; x += cell)
    for (int y = 1; y <= h - 2; ++y) set(x, y, true);
  for (int y = cell; y <= h - 3; y += cell)
    for (int x = 1; x <= w - 2; ++x) set(x, y, true);
  for (int j = 0; j <= (h - 1) / cell; ++j)
    for (int i = 0; i <= (w - 1) / cell; ++i) {
      int k = (i + j) & 1;
      set(i * cell + cell, j * cell + 1 + k, false);
      set(i * cell + 1 + k, j * cell + cell, false);
    }
  return [=](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && (*wall)[size_t(y * w + x)] != 0; };
}

// The host's flood fill: the 4-connected pixels from x,y that are neither
// the border nor the fill colour, all found before any is set (on SCREEN 2
// and 4 a pixel set recolours its byte's others).
inline void HostPaint(ScreenModel& model, int x, int y, int colour, int border) {
  int mask = model.mode == 8 ? 255 : model.mode == 6 ? 3 : 15;
  colour &= mask;
  border &= mask;
  int w = model.Width(), h = model.Height();
  std::vector<char> in(size_t(w) * size_t(h));
  std::vector<std::pair<int, int>> todo = {{x, y}};
  std::vector<std::pair<int, int>> area;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (!model.OnScreen(px, py) || in[size_t(py) * size_t(w) + size_t(px)]) continue;
    int c = model.Get(px, py);
    if (c == border || c == colour) continue;
    in[size_t(py) * size_t(w) + size_t(px)] = 1;
    area.push_back({px, py});
    todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  for (auto [px, py] : area) model.Set(px, py, colour, 0);
}

// The runs PAINT filled (pixels that changed, by rows) and the bytes they
// touch: the floor of a fill is reading those bytes once and one command a run.
struct PaintedRuns {
  long runs = 0, bytes = 0;
};
inline PaintedRuns CountPaintedRuns(const ScreenModel& after, const ScreenModel& before) {
  PaintedRuns n;
  int w = after.Width(), ppb = after.mode == 8 ? 1 : after.mode == 6 ? 4 : after.mode >= 5 ? 2 : 8;
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < w; ++x) {
      auto painted = [&](int px) { return after.Get(px, y) != before.Get(px, y); };
      if (!painted(x) || (x > 0 && painted(x - 1))) continue;
      int e = x;
      while (e + 1 < w && painted(e + 1)) ++e;
      ++n.runs;
      n.bytes += e / ppb - x / ppb + 1;
    }
  return n;
}

}  // namespace runtime_bench
