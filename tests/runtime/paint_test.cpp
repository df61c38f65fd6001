// PAINT against a flood fill computed on the host from the picture in VRAM,
// every pixel compared: shapes whose fill needs many pending runs (a comb of
// one-pixel columns, a spiral, a grid, a checkerboard of holes, random blobs)
// on the screens of both video processors.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

constexpr int kBackground = 4;

class PaintTest : public VdpTest {
 protected:
  // A clean screen in the background colour (SCREEN 2: all patterns clear).
  // VRAM accesses are timed as the video processor takes them (TMS9918: 29
  // clocks apart, V9938: 14); Paint() fails on one that came too fast.
  void Clean(int mode, int page = 0) {
    Screen(1, mode, page, unsigned(mode));
    vdp_->clock = [this] { return M().MsxClock(); };
    vdp_->minGap = mode <= 4 ? 29 : 14;
    if (mode <= 4) {
      std::fill(expected_.begin(), expected_.begin() + 0x1800, 0);
      std::fill(expected_.begin() + 0x2000, expected_.begin() + 0x3800, 0xF0 | kBackground);
    } else {
      for (int y = 0; y < model_.Height(); ++y)
        for (int x = 0; x < model_.Width(); ++x) model_.Set(x, y, kBackground, 0);
    }
  }
  // Draws the shape's walls (and its other colours) into the model, then
  // shows the model's VRAM to the Z80.
  void Draw(const std::function<int(int, int)>& colourAt) {
    for (int y = 0; y < model_.Height(); ++y)
      for (int x = 0; x < model_.Width(); ++x) {
        int c = colourAt(x, y);
        if (c >= 0) model_.Set(x, y, c, 0);
      }
    vdp_->vram = expected_;
  }
  // The host's flood fill: the 4-connected pixels of the picture, from the
  // start, that are neither the border nor the fill colour, then each set.
  void HostPaint(int x, int y, int colour, int border) {
    int mask = model_.mode == 8 ? 255 : model_.mode == 6 ? 3 : 15;
    colour &= mask;
    border &= mask;
    int w = model_.Width(), h = model_.Height();
    std::vector<char> in(size_t(w) * size_t(h));
    std::vector<std::pair<int, int>> todo = {{x, y}};
    std::vector<std::pair<int, int>> area;
    while (!todo.empty()) {
      auto [px, py] = todo.back();
      todo.pop_back();
      if (!model_.OnScreen(px, py) || in[size_t(py) * size_t(w) + size_t(px)]) continue;
      int c = model_.Get(px, py);
      if (c == border || c == colour) continue;
      in[size_t(py) * size_t(w) + size_t(px)] = 1;
      area.push_back({px, py});
      todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    for (auto [px, py] : area) model_.Set(px, py, colour, 0);
  }
  void Paint(int x, int y, int colour, int border) {
    Registers in;
    in.de = uint16_t(x);
    in.hl = uint16_t(y);
    in.bc = uint16_t(colour << 8);
    in.af = uint16_t(border << 8);
    Run("func_paint", in, 4000000000ull);
    EXPECT_EQ(vdp_->tooFast, 0) << "closest VRAM accesses " << vdp_->closest << " clocks apart";
    vdp_->tooFast = 0;
  }
};

struct Shape {
  std::string name;
  std::function<int(int, int)> colourAt;  // -1: the background
  std::vector<std::pair<int, int>> starts;
};

// The shapes for a screen of w x h pixels with walls in colour wall; other
// is a second colour that the fill covers too (-1: none).
std::vector<Shape> Shapes(int w, int h, int wall, int other, unsigned seed) {
  std::vector<Shape> shapes;
  // Vertical lines at every odd x with a gap at every even y: every row of
  // one-pixel columns is a front of w / 2 runs.
  shapes.push_back({"comb", [=](int x, int y) { return (x & 1) && (y & 1) ? wall : -1; }, {{0, 0}, {w - 2, h / 2 + 1}}});
  // A square spiral of one-pixel walls, corridors three pixels wide.
  shapes.push_back({"spiral",
                    [=](int x, int y) {
                      int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
                      if (d % 4 != 3) return -1;
                      // each ring opens at its top left corner into the next one
                      if (y == d && x >= d && x <= d + 2) return -1;
                      return wall;
                    },
                    {{w / 2, h / 2}, {1, 1}}});
  // A grid of 16 x 16 cells whose walls have a doorway in every other side.
  shapes.push_back({"grid",
                    [=](int x, int y) {
                      bool vertical = x % 16 == 0, horizontal = y % 16 == 0;
                      if (!vertical && !horizontal) return ((x * 7 + y * 3) % 29 == 0) ? other : -1;
                      if (vertical && !horizontal && (y % 16) >= 6 && (y % 16) <= 8 && ((x / 16 + y / 16) & 1)) return -1;
                      if (horizontal && !vertical && (x % 16) >= 9 && (x % 16) <= 10 && ((x / 16 + y / 16) % 3 == 0))
                        return -1;
                      return wall;
                    },
                    {{8, 8}, {w / 2 + 3, h / 2 + 3}}});
  // A checkerboard of 4 x 4 holes, each 8 x 8 cell touching its neighbours
  // by corners only around them.
  shapes.push_back({"checkerboard",
                    [=](int x, int y) {
                      bool hole = (((x / 8) + (y / 8)) & 1) && (x % 8) >= 2 && (x % 8) < 6 && (y % 8) >= 2 && (y % 8) < 6;
                      return hole ? wall : ((x ^ y) % 13 == 0 ? other : -1);
                    },
                    {{0, 0}, {w - 1, h - 1}}});
  // Random blobs of wall and of the second colour.
  std::mt19937 random(seed);
  struct Blob {
    int x, y, r, c;
  };
  std::vector<Blob> blobs;
  for (int i = 0; i < 90; ++i)
    blobs.push_back({int(random() % unsigned(w)), int(random() % unsigned(h)), 2 + int(random() % 12),
                     (i % 5 == 4 && other >= 0) ? other : wall});
  shapes.push_back({"blobs",
                    [=](int x, int y) {
                      for (const Blob& b : blobs)
                        if ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y) <= b.r * b.r) return b.c;
                      return -1;
                    },
                    {{w / 3, h / 3}, {w - 3, 2}, {2, h - 3}}});
  // Noise: a quarter of the pixels walls, at random, the widest front of
  // pending runs of these shapes. On the 512-pixel screens that front is
  // longer than PAINT's list of 255 runs and part of the area stays
  // unfilled, so there a ninth of the pixels are walls.
  std::vector<uint32_t> bits(size_t(w) * size_t(h));
  for (auto& b : bits) b = random();
  shapes.push_back({"noise", [=](int x, int y) { return bits[size_t(y) * size_t(w) + size_t(x)] % (w > 256 ? 9 : 4) == 0 ? wall : -1; },
                    {{w / 2, h / 2}}});
  return shapes;
}

struct ModeCase {
  int mode, colour, border, other;
};

// SCREEN 2 borders are drawn in the fill colour, as MSX-BASIC expects there.
const ModeCase kModes[] = {{2, 9, 9, -1}, {5, 9, 15, 2}, {8, 200, 31, 77}, {7, 9, 15, 3}, {6, 2, 3, 1}, {4, 9, 9, -1}, {3, 9, 15, 2}};

TEST_F(PaintTest, FillsWhatTheHostFloodFillReaches) {
  for (const ModeCase& m : kModes) {
    Clean(m.mode);
    for (const Shape& shape : Shapes(model_.Width(), model_.Height(), m.border, m.other, unsigned(m.mode))) {
      Clean(m.mode);
      Draw(shape.colourAt);
      for (auto [x, y] : shape.starts) {
        Paint(x, y, m.colour, m.border);
        HostPaint(x, y, m.colour, m.border);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " " << shape.name << " from " << x << "," << y;
      }
    }
  }
}

// The shape of the report: columns at every odd x with a gap at every even y
// over all 212 rows, and a border other than the fill colour on SCREEN 2.
TEST_F(PaintTest, CombOfOnePixelColumnsIsFilledWhole) {
  for (auto [mode, colour, border] : {std::tuple{5, 9, 15}, {8, 9, 15}, {2, 5, 9}}) {
    Clean(mode);
    Draw([&](int x, int y) { return (x & 1) && (y & 1) ? border : -1; });
    Paint(0, 0, colour, border);
    HostPaint(0, 0, colour, border);
    ASSERT_EQ(Difference(), -1) << "SCREEN " << mode;
  }
}

// SCREEN 2: pixels set in the foreground painted in the background colour
// clear their pattern bits, whole bytes and single pixels alike.
TEST_F(PaintTest, Screen2FillInTheBackgroundColour) {
  Clean(2);
  Draw([](int x, int y) {
    bool wall = (x % 37 == 5) || (y % 23 == 7 && x % 37 != 20) || ((x - 100) * (x - 100) + (y - 90) * (y - 90) < 300);
    return wall ? kBackground : 15;
  });
  for (auto [x, y] : {std::pair{0, 0}, {100, 90}, {200, 150}}) {
    Paint(x, y, kBackground, kBackground);
    HostPaint(x, y, kBackground, kBackground);
    ASSERT_EQ(Difference(), -1) << "from " << x << "," << y;
  }
}

// SCREEN 2 and 4: colour groups of many colours that may all be filled,
// bands that change every few groups and lines, groups whose background is
// the border or the fill colour, walls in the fill colour and in another one.
TEST_F(PaintTest, ColourGroupsOfManyFillableColours) {
  for (int mode : {2, 4})
    for (auto [colour, border] : {std::pair{9, 9}, {9, 6}}) {
      Clean(mode);
      Draw([&](int x, int y) {
        if (x % 29 == 3 || (y % 19 == 5 && x % 29 > 14)) return border;
        static constexpr int kBands[] = {-1, 2, 3, 5, 13, 15, 0};
        return kBands[(x / 8 * 3 + y / 5) % 7];
      });
      // Some groups on a background of the border or the fill colour: only
      // their set pixels may be filled.
      for (int y = 0; y < 192; ++y)
        for (int cell = 0; cell < 32; ++cell)
          if ((cell * 5 + y) % 11 == 0) {
            size_t at = size_t(y / 8 * 256 + cell * 8 + y % 8);
            expected_[at] = 0xDA;
            expected_[0x2000 + at] = uint8_t(0xD0 | (cell & 1 ? border : colour));
          }
      vdp_->vram = expected_;
      for (auto [x, y] : {std::pair{0, 0}, {100, 100}, {250, 190}}) {
        Paint(x, y, colour, border);
        HostPaint(x, y, colour, border);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " border " << border << " from " << x << "," << y;
      }
    }
}

// The active page: SCREEN 5 and 6 pages are 32 KB, SCREEN 7 and 8 pages 64 KB.
TEST_F(PaintTest, FillsTheActivePage) {
  for (auto [mode, page] : {std::pair{5, 3}, {6, 2}, {7, 1}, {8, 1}}) {
    Clean(mode, page);
    Shape blobs = Shapes(model_.Width(), model_.Height(), 15 & (mode == 6 ? 3 : 15), -1, 3)[4];
    Draw(blobs.colourAt);
    for (auto [x, y] : blobs.starts) {
      Paint(x, y, 2, mode == 6 ? 3 : 15);
      HostPaint(x, y, 2, mode == 6 ? 3 : 15);
      ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " page " << page << " from " << x << "," << y;
    }
  }
}

// A start on the border or on the fill colour, or off the screen, paints nothing.
TEST_F(PaintTest, StartsThatPaintNothing) {
  for (int mode : {2, 5, 8}) {
    Clean(mode);
    Draw([](int x, int y) { return x == 10 ? 9 : (x == 20 && y == 5 ? 6 : -1); });
    for (auto [x, y] : {std::pair{10, 5}, {20, 5}, {-1, 3}, {3, model_.Height()}, {model_.Width(), 0}}) {
      Paint(x, y, 6, 9);
      ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace runtime_bench
