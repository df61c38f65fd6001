// PAINT against a flood fill computed on the host from the picture in VRAM,
// every pixel compared: shapes whose fill needs many pending runs (a comb of
// one-pixel columns, a spiral, a grid, a checkerboard of holes, random blobs,
// noise, mazes of small cells) on the screens of both video processors; its fill in fixed memory,
// for runs its list has no room for, on its own and in its host model.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/runtime/paint_shapes.h"
#include "tests/runtime/paint_walk_model.h"
#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

constexpr int kBackground = 4;

struct Grid {
  int w, h;
  std::vector<char> wall;
  bool Wall(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h || wall[size_t(y * w + x)]; }
};

class PaintTest : public VdpTest {
 protected:
  // A clean screen in the background colour (SCREEN 2: all patterns clear).
  // VRAM accesses are timed as the video processor takes them (TMS9918: 29
  // clocks apart, V9938: 14); Paint() fails on one that came too fast.
  void Clean(int mode, int page = 0) {
    Screen(1, mode, page, unsigned(mode));
    vdp_->clock = [this] { return M().MsxClock(); };
    vdp_->minGap = mode <= 4 ? 29 : 14;
    // The engine as slow as openMSX's, so that the fills wait for it, and
    // status register 0's sprite number with bit 0 set (as a frame leaves
    // it), which a poll of the wrong register takes for the engine busy.
    vdp_->timedEngine = true;
    vdp_->status[0] = 0x1F;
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
  // Grid G in a frame of border pixels, its top left cell at pixel left, top.
  void DrawGrid(const Grid& g, int left, int top, int border) {
    Draw([&](int px, int py) {
      int gx = px - left, gy = py - top;
      if (gx < -1 || gy < -1 || gx > g.w || gy > g.h) return -1;
      return g.Wall(gx, gy) ? border : -1;
    });
  }
  // PAINT's colours set as it sets them, for a routine run on its own.
  void PaintColours(int colour, int border, int mask) {
    Registers in;
    in.af = uint16_t(colour << 8);
    Run("gx_begin", in);
    M().Poke(Label("GX_COL"), uint8_t(colour & mask));
    M().Poke(Label("PA_BORDER"), uint8_t(border & mask));
  }
  // The host's flood fill of the picture in VRAM.
  void HostPaint(int x, int y, int colour, int border) { runtime_bench::HostPaint(model_, x, y, colour, border); }
  void Paint(int x, int y, int colour, int border) {
    Registers in;
    in.de = uint16_t(x);
    in.hl = uint16_t(y);
    in.bc = uint16_t(colour << 8);
    in.af = uint16_t(border << 8);
    Run("func_paint", in, 4000000000ull);
    ExpectVramTimed();
  }
  // A picture of w x h characters at left, top ('#' a border pixel, 'S' the
  // start, others left as they are; around it colour `outside`, or as they
  // are for -1), painted by PAINT and by the host.
  void PaintPicture(int w, int h, const std::function<char(int, int)>& at, int left, int top, int colour, int border,
                    int outside) {
    Draw([&](int x, int y) {
      int px = x - left, py = y - top;
      if (px < 0 || py < 0 || px >= w || py >= h) return outside;
      return at(px, py) == '#' ? border : -1;
    });
    int sx = 0, sy = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (at(x, y) == 'S') sx = left + x, sy = top + y;
    Paint(sx, sy, colour, border);
    HostPaint(sx, sy, colour, border);
  }
  // No VRAM access came faster than the chip takes them, nor an interrupt at
  // a bad moment, since the last check.
  void ExpectVramTimed() {
    EXPECT_EQ(vdp_->tooFast, 0) << "closest VRAM accesses " << vdp_->closest << " clocks apart";
    vdp_->tooFast = 0;
    ExpectInterruptsSafe();
    if (vdp_->bitmapMode == 5 || vdp_->bitmapMode == 7) {  // (their loop polls before each command)
      EXPECT_EQ(vdp_->unpolledCommands, 0) << "a command given without the engine's status read";
    }
    vdp_->unpolledCommands = 0;
  }
};

// Small shapes for the fill in fixed memory: walls in a w x h box.
// Mazes (carved by a random walk), noise, one-pixel combs, rings of
// one-pixel corridors opening into each other, holes, blobs.
Grid RandomGrid(std::mt19937& random, int w, int h, int kind) {
  Grid g{w, h, std::vector<char>(size_t(w * h))};
  int density = 10 + int(random() % 50);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      bool v = false;
      switch (kind) {
        case 0: v = int(random() % 100) < density; break;
        case 1: v = (x & 1) && (y & 1); break;
        case 2: v = d % 2 == 1 && !(y == d && x <= d + 1); break;
        case 3: v = ((x / 3 + y / 3) & 1) && x % 3 == 1 && y % 3 == 1; break;
        case 4: v = ((x - w / 2) * (x - w / 2) + (y - h / 3) * (y - h / 3)) % 23 < 5; break;
        default: v = true;
      }
      g.wall[size_t(y * w + x)] = v;
    }
  if (kind == 5) {  // a maze of one-pixel corridors
    int x = 0, y = 0;
    for (int i = 0; i < w * h * 3; ++i) {
      g.wall[size_t(y * w + x)] = 0;
      int d = int(random() % 4), nx = x + 2 * WalkDx(d), ny = y + 2 * WalkDy(d);
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      if (g.wall[size_t(ny * w + nx)]) g.wall[size_t((y + WalkDy(d)) * w + x + WalkDx(d))] = 0;
      x = nx, y = ny;
    }
  }
  return g;
}

std::vector<char> FloodFill(const Grid& g, int x, int y) {
  std::vector<char> in(g.wall.size());
  std::vector<std::pair<int, int>> todo = {{x, y}};
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (g.Wall(px, py) || in[size_t(py * g.w + px)]) continue;
    in[size_t(py * g.w + px)] = 1;
    todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  return in;
}

// The model paints the flood fill's pixels, each once, and nothing else.
testing::AssertionResult ModelFills(const Grid& g, int x, int y) {
  std::vector<char> want = FloodFill(g, x, y), painted(g.wall.size());
  bool twice = false;
  long steps = WalkFill(
      x, y, [&](int px, int py) { return !g.Wall(px, py) && !painted[size_t(py * g.w + px)]; },
      [&](int px, int py) { twice |= painted[size_t(py * g.w + px)] != 0, painted[size_t(py * g.w + px)] = 1; },
      100000L * g.w * g.h);
  if (steps >= 0 && !twice && painted == want) return testing::AssertionSuccess();
  std::string picture;
  for (int py = 0; py < g.h; ++py, picture += '\n')
    for (int px = 0; px < g.w; ++px) picture += g.Wall(px, py) ? '#' : painted[size_t(py * g.w + px)] ? '*' : '.';
  return testing::AssertionFailure() << (steps < 0 ? "hangs" : twice ? "paints twice" : "differs") << " from " << x
                                     << "," << y << "\n"
                                     << picture;
}

// A ring round a one-pixel hole whose every pixel has three wall groups
// and cuts off a dead end: the painter, first round the hole, must leave
// it for a dead end.
Grid RingOfCuts() {
  const char* rows[] = {".#.#.", "#...#", "..#..", "#...#", ".#.##"};
  Grid g{5, 5, std::vector<char>(25)};
  for (int i = 0; i < 25; ++i) g.wall[size_t(i)] = rows[i / 5][i % 5] == '#';
  return g;
}

TEST(PaintWalkModel, FillsWhatAFloodFillReaches) {
  Grid ring = RingOfCuts();
  for (int i = 0; i < 25; ++i) {
    if (!ring.wall[size_t(i)]) {
      ASSERT_TRUE(ModelFills(ring, i % 5, i / 5));
    }
  }
  // every pattern of walls of 4 x 4 and 5 x 3 pixels, from every start
  for (auto [w, h] : {std::pair{4, 4}, {5, 3}}) {
    for (unsigned bits = 0; bits < (1u << (w * h)); ++bits) {
      Grid g{w, h, std::vector<char>(size_t(w * h))};
      for (int i = 0; i < w * h; ++i) g.wall[size_t(i)] = char(bits >> i & 1);
      for (int i = 0; i < w * h; ++i) {
        if (!g.wall[size_t(i)]) {
          ASSERT_TRUE(ModelFills(g, i % w, i / w));
        }
      }
    }
  }
  std::mt19937 random(23);
  for (int i = 0; i < 3000; ++i) {
    int w = 2 + int(random() % 63), h = 2 + int(random() % 63);
    Grid g = RandomGrid(random, w, h, i % 6);
    int x = int(random() % unsigned(w)), y = int(random() % unsigned(h));
    g.wall[size_t(y * w + x)] = 0;
    ASSERT_TRUE(ModelFills(g, x, y)) << "shape " << i;
  }
}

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
  // Rows of many runs: 8-pixel corridors round filled islands, a maze of
  // random walls on their lattice, rows of text painted around.
  for (auto [name, walls] : {std::pair{"islands", IslandGrid(w, h)}, {"maze", Maze(w, h, seed)}, {"text", Text(w, h)}})
    shapes.push_back({name, [=](int x, int y) { return walls(x, y) ? wall : -1; }, {{4, 4}, {w - 2, h - 2}}});
  // Noise: a quarter of the pixels walls, at random, the widest front of
  // pending runs of these shapes: on the 512-pixel screens longer than
  // PAINT's list of 255 runs.
  std::vector<uint32_t> bits(size_t(w) * size_t(h));
  for (auto& b : bits) b = random();
  shapes.push_back({"noise", [=](int x, int y) { return bits[size_t(y) * size_t(w) + size_t(x)] % 4 == 0 ? wall : -1; },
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
        SCOPED_TRACE(testing::Message() << "SCREEN " << m.mode << " " << shape.name << " from " << x << "," << y);
        Paint(x, y, m.colour, m.border);
        HostPaint(x, y, m.colour, m.border);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " " << shape.name << " from " << x << "," << y;
      }
    }
  }
}

// Two areas that touch only by a corner stay apart: the second one starts
// one pixel past the end (or before the start) of the first one's last row,
// at either parity, going down and going up.
TEST_F(PaintTest, AreasTouchingByACornerStayApart) {
  for (const ModeCase& m : kModes) {
    if (m.mode == 3 || m.mode == 6) continue;
    for (int x2 : {40, 41})
      for (bool right : {true, false})
        for (bool down : {true, false}) {
          Clean(m.mode);
          int first = down ? 30 : 60, last = down ? 60 : 90;  // rows of the first area
          int corner = down ? last + 1 : first - 1;           // the second area's row next to it
          Draw([&](int x, int y) {
            bool inFirst = x >= 20 && x <= x2 && y >= first && y <= last;
            bool inSecond = (right ? x >= x2 + 1 && x <= x2 + 9 : x >= 10 && x <= 19) &&
                            (down ? y >= corner && y <= corner + 8 : y >= corner - 8 && y <= corner);
            return inFirst || inSecond ? -1 : m.border;
          });
          Paint(25, (first + last) / 2, m.colour, m.border);
          HostPaint(25, (first + last) / 2, m.colour, m.border);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " x2 " << x2 << (right ? " right" : " left")
                                      << (down ? " down" : " up");
        }
  }
}

// The fill in fixed memory on its own: small shapes drawn in a frame of
// border pixels and against the screen's top left corner, filled from a
// pixel and compared with the host's flood fill. SCREEN 3 fills its 4 x 4
// blocks, as PAINT has them. The engine finishes late: the fill reads VRAM
// itself and must wait for the pixels it has set.
TEST_F(PaintTest, WalkFillsTheAreaOfItsStart) {
  std::mt19937 random(5);
  for (const ModeCase& m : kModes) {
    int mask = m.mode == 8 ? 255 : m.mode == 6 ? 3 : 15, s = m.mode == 3 ? 4 : 1;
    for (int i = 0; i < 13; ++i) {
      int w = 3 + int(random() % unsigned(40 / s)), h = 3 + int(random() % unsigned(30 / s));
      Grid g = i == 12 ? RingOfCuts() : RandomGrid(random, w, h, i % 6);
      w = g.w, h = g.h;
      int left = i % 4 == 0 ? 0 : 1 + int(random() % unsigned(150 / s / s));
      int top = i % 4 == 0 ? 0 : 1 + int(random() % unsigned(100 / s / s));
      int x = i == 12 ? 2 : int(random() % unsigned(w)), y = i == 12 ? 4 : int(random() % unsigned(h));
      g.wall[size_t(y * w + x)] = 0;
      Clean(m.mode);
      Draw([&](int px, int py) {
        int gx = px / s - left, gy = py / s - top;
        if (gx < -1 || gy < -1 || gx > w || gy > h) return -1;
        if (g.Wall(gx, gy)) return m.border;
        return (m.other >= 0 && (gx * 5 + gy) % 7 == 0) ? m.other : -1;
      });
      Registers in;
      in.af = uint16_t(m.colour << 8);
      Run("gx_begin", in);
      M().Poke(Label("GX_COL"), uint8_t(m.colour & mask));
      M().Poke(Label("PA_BORDER"), uint8_t(m.border & mask));
      if (s > 1) {  // the screen in blocks
        M().Poke(Label("GX_XMAX"), 63);
        M().Poke(Label("GX_YMAX"), 47);
      }
      SCOPED_TRACE(testing::Message() << "SCREEN " << m.mode << " shape " << i);
      vdp_->lateEngine = true;
      Registers at;
      at.de = uint16_t(left + x);
      at.hl = uint16_t(top + y);
      Run("pw_fill", at, 4000000000ull);
      ExpectVramTimed();
      HostPaint((left + x) * s, (top + y) * s, m.colour, m.border);
      ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " shape " << i;
    }
  }
}

// An entry that finds the list full: its piece's area is filled all the
// same. The list is made full by hand, and the piece is the row below a
// run of small shapes in a frame.
TEST_F(PaintTest, PieceWithNoRoomInTheListIsFilled) {
  std::mt19937 random(9);
  for (const ModeCase& m : {kModes[0], kModes[1], kModes[2], kModes[4]}) {
    int mask = m.mode == 8 ? 255 : m.mode == 6 ? 3 : 15;
    for (int i = 0; i < 6; ++i) {
      Grid g = RandomGrid(random, 20 + int(random() % 30), 10 + int(random() % 20), i);
      int left = 30, top = 40, x1 = int(random() % unsigned(g.w)), x2 = std::min(g.w - 1, x1 + int(random() % 8));
      Clean(m.mode);
      DrawGrid(g, left, top, m.border);
      PaintColours(m.colour, m.border, mask);
      M().Poke(Label("PA_HEAD"), 1);  // full: the tail one before the head
      M().Poke(Label("PA_TAIL"), 0);
      M().Poke(Label("PA_LAST"), 0);
      M().Poke(Label("PA_LAST") + 1, 0);
      M().Poke(Label("PA_Y"), uint8_t(top - 1));
      M().Poke(Label("PA_Y") + 1, 0);
      SCOPED_TRACE(testing::Message() << "SCREEN " << m.mode << " shape " << i);
      Registers piece;  // the row below PA_Y, pixels x1 .. x2
      piece.af = 0x0100;
      piece.de = uint16_t(left + x1);
      piece.hl = uint16_t(left + x2);
      CallResult out = Run("pa_push", piece, 4000000000ull);
      ExpectVramTimed();
      EXPECT_TRUE(out.regs.Carry()) << "not kept in the list";
      for (int x = x1; x <= x2; ++x) HostPaint(left + x, top, m.colour, m.border);
      ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " shape " << i;
    }
  }
}

// SCREEN 2 and 4 work the list in a loop of their own: started with the list
// full (its entries those PAINT starts with, over and over, in small shapes
// in a frame), the runs its first entries add find no room, and the area is
// filled all the same.
TEST_F(PaintTest, Screen2LoopGoesOnWithItsListFull) {
  constexpr uint16_t kRing = 0xD000;  // four planes of 256 bytes, below the stack
  std::mt19937 random(11);
  for (const ModeCase& m : {kModes[0], kModes[5], ModeCase{2, 5, 9, -1}}) {
    for (int i = 0; i < 12; ++i) {
      Grid g = RandomGrid(random, 20 + int(random() % 40), 10 + int(random() % 30), i % 6);
      int left = 1 + int(random() % 180), top = 1 + int(random() % 140);
      int x = int(random() % unsigned(g.w)), y = int(random() % unsigned(g.h));
      g.wall[size_t(y * g.w + x)] = 0;
      Clean(m.mode);
      DrawGrid(g, left, top, m.border);
      PaintColours(m.colour, m.border, 15);
      for (int e = 0; e < 256; ++e) {  // as PAINT starts: the row below, then the start's row upwards
        M().Poke(uint16_t(kRing + e), uint8_t(top + y + 1 - (e & 1)));
        M().Poke(uint16_t(kRing + 256 + e), uint8_t(left + x));
        M().Poke(uint16_t(kRing + 512 + e), uint8_t(left + x));
        M().Poke(uint16_t(kRing + 768 + e), uint8_t((e & 1) << 7));
      }
      M().PokeWord(Label("PA_QB"), kRing);
      M().PokeWord(Label("PA_SP"), Z80Machine::kStackTop - 2);  // the return address
      M().Poke(Label("PA_HEAD"), 0);  // full: the tail one before the head
      M().Poke(Label("PA_TAIL"), 255);
      M().Poke(Label("PA_MOVED"), 0);
      M().PokeWord(Label("PA_LAST"), 0);
      M().PokeWord(Label("PA_Y"), 0);
      M().PokeWord(Label("PA_NY"), 0);
      SCOPED_TRACE(testing::Message() << "SCREEN " << m.mode << " shape " << i);
      Run("p2_paint", Registers{}, 4000000000ull);
      ExpectVramTimed();
      HostPaint(left + x, top + y, m.colour, m.border);
      ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " shape " << i;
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

// SCREEN 2 and 4: corridors of one byte, two bytes, more, a pixel and at the
// screen's sides, painted from their middle down and up through the cell
// rows; every few rows one reaches past its last pixel, starts a pixel
// or a byte later or is split in two, pixels of another fillable colour sit at its
// side, and a wall row closes all of them.
TEST_F(PaintTest, Screen2CorridorsThatChangeOnTheirWay) {
  struct Corridor {
    int x1, x2;
  };
  const Corridor kCorridors[] = {{0, 5}, {12, 19}, {26, 29}, {36, 45}, {52, 70}, {84, 84}, {96, 103}, {250, 255}};
  for (int mode : {2, 4})
    for (auto [colour, border] : {std::pair{9, 9}, {5, 9}}) {
      Clean(mode);
      Draw([&](int x, int y) {
        for (const Corridor& c : kCorridors) {
          int x1 = c.x1, x2 = c.x2;
          if (y % 24 == 5) x2 += 2;
          if (y % 24 == 13 && x1 < x2) ++x1;
          if (y % 24 == 9 && (x1 | 7) < x2) x1 = (x1 | 7) + 1;
          if (x == x1 - 1 || x == x2 + 1) return border;
          if (x < x1 || x > x2) continue;
          if (y == 150 || (y % 24 == 20 && x1 < x2 && x == (x1 + x2) / 2)) return border;
          return y % 17 == 3 && x == x1 ? 3 : -1;
        }
        return border;
      });
      for (const Corridor& c : kCorridors)
        for (int y : {96, 160}) {
          SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " colour " << colour << " from " << c.x1 << "," << y);
          Paint(c.x1, y, colour, border);
          HostPaint(c.x1, y, colour, border);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " colour " << colour << " from " << c.x1 << "," << y;
        }
    }
}

// One-pixel pockets beside the start's run, under and over its ends, each
// reached only through that run: the pixels beside the start's own row
// above and below are scanned although no run there was seen first.
TEST_F(PaintTest, PocketsBesideTheStartsRun) {
  const char* rows[] = {"#######", "##.#.##", "##...##", "##.#.##", "#######"};
  for (const ModeCase& m : kModes) {
    if (m.mode == 3 || m.mode == 6) continue;
    for (int start : {2, 3, 4}) {
      Clean(m.mode);
      Draw([&](int x, int y) {
        int px = x - 47, py = y - 98;
        if (px < 0 || py < 0 || px > 6 || py > 4) return -1;
        return rows[py][px] == '#' ? m.border : -1;
      });
      Paint(47 + start, 100, m.colour, m.border);
      HostPaint(47 + start, 100, m.colour, m.border);
      ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " from x " << 47 + start;
    }
  }
}

// Tall corridors, each row the same run as the one above for many rows, of
// either parity at both ends and from 1 to 80 pixels wide: their walls
// change between the border and the fill colour, their floors hold a second
// fillable colour in stripes, bars close some of them part way, and the
// widest run from row to row with odd ends, left, right or both.
TEST_F(PaintTest, TallCorridorsOfMixedColours) {
  const int kWalls[] = {0, 2, 4, 7, 9, 12, 13, 16, 21, 22, 30, 35, 40, 100, 181, 189, 200, 201, 203, 254};
  for (const ModeCase& m : kModes) {
    if (m.mode != 5 && m.mode != 7) continue;
    for (int variant = 0; variant < 3; ++variant) {
      Clean(m.mode);
      int w = model_.Width();
      Draw([&](int x, int y) {
        if (y < 3) return -1;  // a free strip along the top joins the corridors
        bool wall = false;
        for (int at : kWalls) wall |= x == at * w / 256 + (variant == 1 && at > 40);
        if (wall) return ((y / 7 + x) & 1) ? m.border : m.colour;
        if (y % 50 == 30 && (x * 5 / w) % 2 == 1 && x % 5 != 2) return m.border;  // bars with gaps
        if (variant == 2 && (y / 3 + x / 3) % 4 == 0) return m.other;
        return -1;
      });
      for (auto [x, y] : {std::pair{1, 1}, {w - 1, model_.Height() - 1}}) {
        SCOPED_TRACE(testing::Message() << "SCREEN " << m.mode << " variant " << variant);
        Paint(x, y, m.colour, m.border);
        HostPaint(x, y, m.colour, m.border);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " variant " << variant << " from " << x << "," << y;
      }
    }
  }
}

// SCREEN 2 and 4: runs of two bytes going down through several cell rows,
// started at each row of a cell row, whose next rows change part way in
// one way each: the pixels beside it in the first or second byte of
// another fillable colour (only the colour byte differs), a pixel more on
// the right, a pixel less on the left, a byte already the fill colour;
// painted by setting pixels, on a background of the fill colour and with
// the border as the fill colour.
TEST_F(PaintTest, Screen2TwoByteRunsGoingDownThatChange) {
  struct Corridor {
    int x1, x2;
  };
  const Corridor kCorridors[] = {{12, 19}, {26, 33}, {41, 54}, {63, 64}, {86, 97}, {105, 110}, {122, 129}, {140, 151}};
  for (int mode : {2, 4})
    for (int change = 0; change < 5; ++change)
      for (auto [colour, border] : {std::pair{9, 9}, {5, 9}, {kBackground, 9}}) {
        Clean(mode);
        Draw([&](int x, int y) {
          for (int i = 0; i < 8; ++i) {
            auto [x1, x2] = kCorridors[i];
            int at = 30 + 5 * i + 3 * change;  // the row that differs
            if (y == at && change == 2) ++x2;
            if (y >= at && change == 3) ++x1;
            // (the byte's pixels beside the run in another colour: only its colour byte differs)
            if (y == at && change == 0 && x >= (x1 & ~7) && x < x1) return 3;
            if (y == at && change == 1 && x > x2 && x <= (x2 | 7)) return 13;
            if (x == x1 - 1 || x == x2 + 1 || y == 150) return border;
            if (x < x1 || x > x2) continue;
            if (y >= at && y < at + 2 && change == 4 && x >= (x2 & ~7)) return colour;
            return -1;
          }
          return border;
        });
        for (int i = 0; i < 8; ++i) {
          int x = kCorridors[i].x1 + 1, y = 16 + i;
          SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " change " << change << " from " << x << "," << y);
          Paint(x, y, colour, border);
          HostPaint(x, y, colour, border);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " change " << change << " colour " << colour << " from "
                                      << x << "," << y;
        }
      }
}

// SCREEN 8 rows of short runs and gaps, 1 to 6 pixels, that move from row to
// row (runs reaching past their parent's ends, gaps just before them) up to
// the screen's right side; walls in the border and the fill colour, floors
// with a second fillable colour, on both pages and across the rows where
// the address's high bits change.
TEST_F(PaintTest, Screen8ShortRunsAndGapsThatMove) {
  const int kColour = 200, kBorder = 31, kOther = 77;
  for (int page : {0, 1})
    for (int shift : {0, 1, 2}) {
      Clean(8, page);
      Draw([&](int x, int y) {
        if (y % 16 == 0) return -1;  // free rows join the runs
        int at = 0, n = (x + y * shift / 3 + (y / 5) % 3) % 256;
        for (int k = 0;; ++k) {
          int run = 1 + (k * 7 + y / 9) % 6, gap = 1 + (k * 5 + shift) % 3;
          if (n < at + run) return (n - at) % 4 == 3 ? kOther : -1;
          if (n < at + run + gap) return (k + y) % 3 == 0 ? kColour : kBorder;
          at += run + gap;
        }
      });
      for (auto [x, y] : {std::pair{0, 0}, {255, 211}}) {
        SCOPED_TRACE(testing::Message() << "page " << page << " shift " << shift);
        Paint(x, y, kColour, kBorder);
        HostPaint(x, y, kColour, kBorder);
        ASSERT_EQ(Difference(), -1) << "page " << page << " shift " << shift << " from " << x << "," << y;
      }
    }
}

// Rows that reach one, two or three pixels past the run beside them, at both
// parities, going up and going down, left and right: the parts that go back
// leave out the pixel beside their parent (never to be filled), and the
// pockets reached only through those parts are filled all the same. One row
// starts past a bar of wall under its parent and reaches beyond it.
TEST_F(PaintTest, RowsReachingPastTheirParent) {
  const std::vector<std::vector<const char*>> pictures = {
      {"###########", "#.#.###.#.#", "#.........#", "#.#.....#.#", "###..S..###", "###########"},
      {"#############", "#..#.....#..#", "#...........#", "#..#.....#..#", "####..S..####", "#############"},
      {"#############", "#########..##", "##.......#..#", "#####.......#", "##S......#.##", "##########.##",
       "#############"},
      {"############", "#.##.##.##.#", "#..........#", "##........##", "###......###", "####..S.####",
       "############"},
  };
  for (const ModeCase& m : kModes) {
    if (m.mode == 3) continue;
    for (size_t p = 0; p < pictures.size(); ++p)
      for (int variant = 0; variant < 8; ++variant) {
        const std::vector<const char*>& rows = pictures[p];
        int h = int(rows.size()), w = int(std::strlen(rows[0])), left = 40 + (variant & 1), top = 90;
        auto at = [&](int x, int y) {  // (the picture turned over and mirrored by the variant)
          int py = variant & 2 ? h - 1 - y : y, px = variant & 4 ? w - 1 - x : x;
          return rows[size_t(py)][px];
        };
        Clean(m.mode);
        PaintPicture(w, h, at, left, top, m.colour, m.border, -1);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " picture " << p << " variant " << variant;
      }
  }
}

// SCREEN 8 PAINT after a command that left other values in the engine's
// colour and argument registers (a colour, directions leftwards and up):
// the runs are filled in PAINT's colour, rightwards and down all the same.
TEST_F(PaintTest, Screen8FillsInItsColourWhateverTheEngineHeldBefore) {
  const int kColour = 200, kBorder = 31;
  struct Held {
    int colour, arg;
  };
  for (Held held : {Held{77, 0x0C}, Held{0, 0x04}, Held{kBorder, 0x08}}) {
    Clean(8);
    Shape text = Shapes(model_.Width(), model_.Height(), kBorder, -1, 8)[7];
    Draw(text.colourAt);
    vdp_->reg[44] = uint8_t(held.colour);
    vdp_->reg[45] = uint8_t(held.arg);
    Paint(4, 4, kColour, kBorder);
    HostPaint(4, 4, kColour, kBorder);
    ASSERT_EQ(Difference(), -1) << "colour " << held.colour << " argument " << held.arg;
  }
}

// SCREEN 2 and 4: runs of three bytes or more going down through several
// cell rows, started at each row of a cell row, whose next rows change part
// way in one way each: a byte between the edges with a pixel of another
// fillable colour (only its colour byte differs), a byte of the border
// there, a byte there already the fill colour for two rows, a pixel more on the
// right, a pixel less on the left; with the border as the fill colour, with
// another one, and with walls beside the runs in the fill colour.
TEST_F(PaintTest, Screen2WideRunsGoingDownThatChange) {
  struct Corridor {
    int x1, x2;
  };
  const Corridor kCorridors[] = {{9, 30}, {37, 70}, {75, 100}, {105, 140}, {146, 181}, {186, 230}};
  for (int mode : {2, 4})
    for (int change = 0; change < 5; ++change)
      for (auto [colour, border, wall] : {std::tuple{9, 9, 9}, {5, 9, 9}, {5, 9, 5}}) {
        Clean(mode);
        Draw([&](int x, int y) {
          for (int i = 0; i < 6; ++i) {
            auto [x1, x2] = kCorridors[i];
            int at = 30 + 5 * i + 3 * change, middle = (x1 | 7) + 1;  // the row that differs, a byte between
            if (y == at && change == 3) ++x2;
            if (y >= at && change == 4) ++x1;
            if (x == x1 - 1 || x == x2 + 1) return wall;
            if (y == 150) return border;
            if (x < x1 || x > x2) continue;
            if (y == at && change == 0 && x == middle + 3) return 3;
            if (y == at && change == 1 && x >= middle + 8 && x < middle + 16) return border;
            if (y >= at && y < at + 2 && change == 2 && x >= middle && x < middle + 8) return colour;
            return -1;
          }
          return border;
        });
        for (int i = 0; i < 6; ++i) {
          int x = kCorridors[i].x1 + 1, y = 16 + i;
          SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " change " << change << " from " << x << "," << y);
          Paint(x, y, colour, border);
          HostPaint(x, y, colour, border);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " change " << change << " colour " << colour << " wall " << wall << " from "
                                      << x << "," << y;
        }
      }
}

// SCREEN 2 and 4: rows of short runs under a wide one, as a band of islands
// starts (runs from a byte's last pixels into the next byte, ending there,
// at its first pixel or going on), and corridors whose wall bytes' other
// pixels change from row to row while the run stays (only the pattern
// differs), going down through cell rows; random, on several seeds.
TEST_F(PaintTest, Screen2ShortRunsUnderAWideOne) {
  for (int mode : {2, 4})
    for (unsigned seed = 1; seed <= 4; ++seed)
      for (auto [colour, border] : {std::pair{9, 9}, {5, 9}, {kBackground, 9}}) {
        Clean(mode);
        std::mt19937 random(seed);
        std::vector<char> column(256);  // walls from row 21 down, gaps of 1 to 17 pixels
        for (int x = 1; x < 255;) {
          int gap = 1 + int(random() % 17), wall = 1 + int(random() % 9);
          for (int i = gap; i < gap + wall && x + i < 255; ++i) column[size_t(x + i)] = 1;
          x += gap + wall;
        }
        std::vector<uint32_t> bits(256 * 192);
        for (auto& b : bits) b = random();
        Draw([&](int x, int y) {
          if (x == 0 || y == 0 || x == 255 || y == 191 || y == 120) return border;
          if (y < 21 || y > 100 || !column[size_t(x)]) return -1;
          // beside a wall, pixels of its byte that come and go (a wall still)
          bool edge = (x > 0 && !column[size_t(x - 1)]) || (x < 255 && !column[size_t(x + 1)]);
          return edge || bits[size_t(y * 256 + x)] % 3 != 0 ? border : -1;
        });
        SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " seed " << seed << " colour " << colour);
        Paint(128, 10, colour, border);
        HostPaint(128, 10, colour, border);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " seed " << seed << " colour " << colour;
      }
}

// SCREEN 8 corridors whose left wall steps out by 0 to 11 pixels and stays
// so for 1 to 4 rows: runs that repeat their parent exactly for a row or
// several, or reach past it on the left (a second fillable colour there in
// some), each corridor a different width, the last one ending on one of the
// row's last pixels, the very last in the second colour in some rows (the
// next row starts with pixels that may be filled).
TEST_F(PaintTest, Screen8CorridorsSteppingLeftAndRepeating) {
  const int kColour = 200, kBorder = 31, kOther = 77;
  const int kSteps[] = {0, 1, 2, 3, 6, 11};
  for (int variant = 0; variant < 4; ++variant) {
    Clean(8);
    Draw([&](int x, int y) {
      if (y < 3 || y > 205 || x < 2) return -1;  // free strips join the corridors
      for (int k = 0; k < 10; ++k) {
        int base = 12 + 25 * k, right = k == 9 ? 248 + 2 * variant + (variant == 3) : base + 2 + (k * 3 + variant) % 9;
        int left = base - kSteps[(y / (1 + (k + variant) % 4) + k) % 6];
        if (x >= left && x <= right) return (x < base && (x + y) % 5 == 0) || (x == 255 && y % 3 == 0) ? kOther : -1;
      }
      return kBorder;
    });
    for (auto [x, y] : {std::pair{0, 0}, {255, 211}}) {
      SCOPED_TRACE(testing::Message() << "variant " << variant);
      Paint(x, y, kColour, kBorder);
      HostPaint(x, y, kColour, kBorder);
      ASSERT_EQ(Difference(), -1) << "variant " << variant << " from " << x << "," << y;
    }
  }
}

// Pixels of every colour among walls of the border colour, on both screens
// of two 4-bit pixels a byte: each byte read is judged by a table made for
// the colours of the call (the border and the fill colour equal, or 0, or
// 15, included), and every byte value occurs.
TEST_F(PaintTest, Screen5And7PixelsOfEveryColour) {
  std::mt19937 random(11);
  for (int mode : {5, 7})
    for (auto [colour, border] : {std::pair{9, 15}, {0, 15}, {15, 0}, {6, 6}, {3, 12}}) {
      Clean(mode);
      Draw([&](int, int) { return random() % 7 == 0 ? border : int(random() % 16); });
      for (auto [x, y] : {std::pair{100, 100}, {3, 200}}) {
        SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " colour " << colour << " border " << border);
        Paint(x, y, colour, border);
        HostPaint(x, y, colour, border);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << " colour " << colour << " from " << x << "," << y;
      }
    }
}

// SCREEN 5 and 7 rows whose runs begin at the row's first pixels or just
// left of their parent (the pixel before the parent's first byte read with
// it), and pockets beside a parent's last pixel in the same byte: a pocket
// that only touches the parent's row by a corner stays as it is, pixels
// left of the parent reached back from the row below are filled. At both
// ends of the row and inside it, at even and odd pixels, turned over and
// mirrored.
TEST_F(PaintTest, Screen5And7RunsAtTheRowsEndsAndBesideTheirParent) {
  const std::vector<std::vector<const char*>> pictures = {
      {"#######", "#.S..##", "..###.#", "#######"},
      {"#######", "#.S..##", "#.#.#.#", "#######"},
      {"########", "..#.S..#", "....####", "########"},
      {"########", "#..S...#", ".##.#.#.", "#.#..#.#", "########"},
  };
  for (const ModeCase& m : kModes) {
    if (m.mode != 5 && m.mode != 7) continue;
    for (size_t p = 0; p < pictures.size(); ++p)
      for (int variant = 0; variant < 4; ++variant)
        for (int place : {0, 40, 41}) {
          const std::vector<const char*>& rows = pictures[p];
          int h = int(rows.size()), w = int(std::strlen(rows[0])), top = 100;
          Clean(m.mode);
          // (place 0: against the row's first pixel, mirrored against its last)
          int left = place ? place : variant & 1 ? model_.Width() - w : 0;
          auto at = [&](int x, int y) {
            int py = variant & 2 ? h - 1 - y : y, px = variant & 1 ? w - 1 - x : x;
            return rows[size_t(py)][px];
          };
          PaintPicture(w, h, at, left, top, m.colour, m.border, m.border);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " picture " << p << " variant " << variant
                                      << " at " << left;
        }
  }
}

// A row whose last byte ends a 16 KB bank: reading it steps register 14, so
// the scan left from a run at the row's end must set it again.
TEST_F(PaintTest, Screen5And7RunsEndingARowAtABanksEnd) {
  const std::vector<const char*> down = {"########", "#######S", "###.....", "########"};
  for (const ModeCase& m : kModes) {
    if (m.mode != 5 && m.mode != 7) continue;
    int rowsABank = m.mode == 5 ? 128 : 64;
    for (int bank = 1; bank * rowsABank < 212; ++bank)
      for (bool up : {false, true}) {
        Clean(m.mode);
        int row = bank * rowsABank - 1, h = int(down.size()), w = 8;
        int top = up ? row - 1 : row - 2;
        auto at = [&](int x, int y) { return down[size_t(up ? h - 1 - y : y)][x]; };
        PaintPicture(w, h, at, model_.Width() - w, top, m.colour, m.border, -1);
        ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " row " << row << (up ? " up" : " down");
      }
  }
}

// SCREEN 5 and 7 corridors whose row reaches past the run before it on the
// right, the left or both (pockets beside that run reached only back from
// it) and then goes on straight, ends, narrows, splits into runs or widens
// again (also by one pixel alone, row after row), or narrow row after row;
// going down and up, at both parities, mirrored. On SCREEN 5 also
// entered from a comb of one-pixel columns (the start in the row above
// them) that keeps the list long.
TEST_F(PaintTest, Screen5And7CorridorsThatWidenAndGoOnStraight) {
  const std::vector<std::vector<const char*>> pictures = {
      {"##########", "#S..#..###", "#.......##", "#.......##", "#.......##", "##########"},
      {"##########", "#..##..S##", "#.......##", "#.......##", "##########"},
      {"##########", "#.##S.#..#", "#........#", "#........#", "#........#", "##########"},
      {"#############", "#S.##########", "#....#.######", "#....#.######", "#.......#####", "#..........##",
       "#.#.#.#.#.#.#", "#############"},
      {"##########", "#S.#..####", "#.....####", "#..#######", "#..#######", "##########"},
      {"#########", "#S.#.####", "#......##", "#########"},
      {"#########", "#S..#####", "#....####", "#....####", "#...#####", "#########"},
      {"##########", "#S.#######", "#...######", "#....#####", "#....#..##", "#........#", "##########"},
      {"#########", "#S..#####", "#....####", "#.#..####", "#########"},
      {"##########", "#S......##", "##......##", "##.....###", "###....###", "###...####", "####..####",
       "####.#####", "##########"},
  };
  const int kColour = 9, kBorder = 15;
  for (int mode : {5, 7})
    for (bool longList : {false, true}) {
      if (longList && mode != 5) continue;  // (SCREEN 7: 256 columns, more than the list holds)
      for (size_t p = 0; p < pictures.size(); ++p)
        for (int variant = 0; variant < 8; ++variant) {
          const std::vector<const char*>& rows = pictures[p];
          int h = int(rows.size()), w = int(std::strlen(rows[0])), left = 40 + (variant & 1), top = 40;
          int sx = left + int(std::strchr(rows[1], 'S') - rows[1]);
          auto scene = [&](int x, int y) {  // going down; the columns enter the picture above S
            if (x >= left && x < left + w && y >= top && y < top + h)
              return rows[size_t(y - top)][x - left] == '#' && !(longList && x == sx && y == top) ? kBorder : -1;
            if (!longList || y == 20) return longList ? -1 : kBorder;
            if (y > 20 && y < top) return (x - sx) % 2 == 0 ? -1 : kBorder;
            return y >= 17 && y < 20 && x % 2 == 0 && x < 80 ? -1 : kBorder;
          };
          int width = model_.Width(), height = model_.Height();
          auto fx = [&](int x) { return variant & 4 ? width - 1 - x : x; };
          auto fy = [&](int y) { return variant & 2 ? height - 1 - y : y; };
          Clean(mode);
          Draw([&](int x, int y) { return scene(fx(x), fy(y)); });
          int x = fx(longList ? 0 : sx), y = fy(longList ? 20 : top + 1);
          SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " picture " << p << " variant " << variant);
          Paint(x, y, kColour, kBorder);
          HostPaint(x, y, kColour, kBorder);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << mode << (longList ? " long list" : "") << " picture " << p
                                      << " variant " << variant;
        }
    }
}

// Runs narrowing row by row to the row's end go the quick way, each row held
// anew, without register 14 set for every row: a bank's last row, whose last
// byte read steps it, and the step past a bank either way set it again, with
// that row at each place in the run of rows.
TEST_F(PaintTest, Screen5And7QuickRowsNarrowingToTheRowsEndAcrossABank) {
  const int w = 16, h = 17;
  auto down = [&](int x, int y) {
    if (y == 0 || y == h - 1 || x < y) return '#';
    return y == 1 && x == w - 1 ? 'S' : '.';
  };
  for (const ModeCase& m : kModes) {
    if (m.mode != 5 && m.mode != 7) continue;
    int rowsABank = m.mode == 5 ? 128 : 64;
    for (int bank = 1; bank * rowsABank < 212; ++bank)
      for (bool up : {false, true})
        for (int shift = 0; shift < 4; ++shift) {
          Clean(m.mode);
          int row = bank * rowsABank - 1, top = row - 8 + shift;
          auto at = [&](int x, int y) { return down(x, up ? h - 1 - y : y); };
          PaintPicture(w, h, at, model_.Width() - w, top, m.colour, m.border, -1);
          ASSERT_EQ(Difference(), -1) << "SCREEN " << m.mode << " row " << row << (up ? " up" : " down") << " top "
                                      << top;
        }
  }
}

// Mazes of 6-, 3- and 4-pixel cells with holes at checkerboard places,
// seeded in a corner, in the middle and near the bottom right: merges and a
// long list, with the engine as slow as openMSX's, so that the loops and the
// pushes wait for it. On SCREEN 5 and 7 within the first 256 columns (as a
// program for SCREEN 5 draws it); over the whole SCREEN 7 and on SCREEN 8
// from the corners (from the middle: the next test).
TEST_F(PaintTest, CellMazesWithHolesAtCheckerboardPlaces) {
  for (auto [mode, width, middle] : {std::tuple{5, 256, true}, {7, 256, true}, {7, 512, false}, {8, 256, false}})
    for (int cell : {6, 3, 4}) {
      WallAt walls = CellMaze(cell, width, 212);
      std::vector<std::pair<int, int>> seeds = {{2, 2}, {width - 6, 200}};
      if (middle) seeds.push_back({width / 2, 106});
      for (auto [x, y] : seeds) {
        while (walls(x, y)) ++x;
        Clean(mode);
        Draw([&](int px, int py) { return walls(px, py) ? 15 : -1; });
        SCOPED_TRACE(testing::Message() << "SCREEN " << mode << " " << width << " wide, cells of " << cell << " from "
                                        << x << "," << y);
        Paint(x, y, 9, 15);
        HostPaint(x, y, 9, 15);
        ASSERT_EQ(Difference(), -1);
      }
    }
}

// The same mazes seeded in the middle: the front of pending runs is twice as
// long as from a corner, on SCREEN 7 twice as wide again. The list keeps
// room for it (runs that would find nothing are left out, cells side by side
// share an entry), so no piece goes to the fill in fixed memory, which walks
// round the maze's one group of walls for a pixel and takes minutes.
TEST_F(PaintTest, CellMazesSeededInTheMiddleKeepRoomInTheList) {
  for (auto [mode, width] : {std::pair{7, 512}, {8, 256}, {5, 256}})
    for (int cell : {6, 4, 3}) {
      WallAt walls = CellMaze(cell, width, 212);
      int x = (width - 1) / 2 / cell * cell + 1, y = 211 / 2 / cell * cell + 1;
      Clean(mode);
      Draw([&](int px, int py) { return walls(px, py) ? 15 : -1; });
      SCOPED_TRACE(testing::Message() << "SCREEN " << mode << ", cells of " << cell << " from " << x << "," << y);
      std::vector<uint64_t> profile(0x20000);  // (T-states, then runs, by address)
      M().SetProfile(&profile);
      Paint(x, y, 9, 15);
      M().SetProfile(nullptr);
      HostPaint(x, y, 9, 15);
      ASSERT_EQ(Difference(), -1);
      EXPECT_EQ(profile[0x10000 + Label("pa_overflow")], 0u) << "pieces went to the fill in fixed memory";
    }
}

// The modelled engine, timed, stays busy for an LMMV or HMMV as long as
// openMSX's V9938 does (Z80 clocks measured at random points of the frame,
// display and sprites on; the bench's waits for the engine count so).
TEST(PaintEngineTiming, BusyAsLongAsOpenMsxFills) {
  struct Fill {
    int mode, command, nx, ny;
    uint64_t openMsx;  // mean clocks in openMSX 18
  };
  const std::vector<Fill> fills = {
      {5, 0xC0, 256, 4, 5214},  {5, 0xC0, 256, 16, 21394}, {5, 0xC0, 2, 16, 355},  {5, 0xC0, 64, 4, 1414},
      {8, 0xC0, 256, 4, 10827}, {5, 0x80, 256, 1, 5304},   {5, 0x80, 1, 64, 2160}, {5, 0x80, 16, 16, 5890},
      {8, 0x80, 64, 4, 5792},
  };
  for (const Fill& f : fills) {
    VdpModel vdp(true);
    uint64_t now = 1000;
    vdp.clock = [&now] { return now; };
    vdp.timedEngine = true;
    vdp.bitmapMode = f.mode;
    auto reg = [&](int r, int v) {
      vdp.Out(0x99, uint8_t(v));
      vdp.Out(0x99, uint8_t(0x80 | r));
    };
    reg(15, 2);
    reg(40, f.nx & 255), reg(41, f.nx >> 8), reg(42, f.ny), reg(43, 0);
    reg(46, f.command);
    uint64_t start = now;
    while (vdp.In(0x99) & 1) now += 10;
    double took = double(now - start);
    EXPECT_NEAR(took, double(f.openMsx), 0.1 * double(f.openMsx))
        << "SCREEN " << f.mode << " command " << f.command << " " << f.nx << "x" << f.ny;
    vdp.timedEngine = false;  // (untimed: done at once)
    reg(46, f.command);
    EXPECT_EQ(vdp.In(0x99) & 1, 0);
  }
}

}  // namespace
}  // namespace runtime_bench
