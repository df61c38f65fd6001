// The drawing routines on a modelled video processor: after each call the
// VRAM equals what the screen model computes, clipping, operations and the
// screen's edge pixels included.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/runtime/bench_fixture.h"
#include "tests/runtime/vdp_model.h"

namespace runtime_bench {
namespace {

constexpr uint16_t kMsxVersion = 0x002D, kScrmod = 0xFCAF, kAcpage = 0xFAF6;
constexpr uint16_t kGrpacx = 0xFCB7, kGrpacy = 0xFCB9, kLinwrk = 0xFC18;

class GraphicsTest : public RuntimeTest {
 protected:
  // An MSX (version 0: MSX1) in a screen mode, its VRAM filled at random,
  // and the screen model on a copy of it.
  void Screen(int version, int mode, int page = 0, unsigned seed = 1) {
    vdp_ = std::make_unique<VdpModel>(version > 0);
    vdp_->bitmapMode = mode;
    std::mt19937 random(seed);
    for (auto& b : vdp_->vram) b = uint8_t(random());
    expected_ = vdp_->vram;
    model_ = ScreenModel{&expected_, mode, page};
    M().OnPortOut([this](uint16_t port, uint8_t value) { vdp_->Out(port, value); });
    M().OnPortIn([this](uint16_t port) { return vdp_->In(port); });
    M().Poke(kMsxVersion, uint8_t(version));
    M().Poke(kScrmod, uint8_t(mode));
    M().Poke(kAcpage, uint8_t(page));
  }
  void Draw(const std::string& routine, int x1, int y1, int x2, int y2, int colour, int op) {
    Registers in;
    in.ix = uint16_t(x1);
    in.iy = uint16_t(y1);
    in.de = uint16_t(x2);
    in.hl = uint16_t(y2);
    in.af = uint16_t(colour << 8);
    in.bc = uint16_t(op << 8);
    Run(routine, in, 400000000);
  }
  void Pset(int x, int y, int colour, int op) {
    Registers in;
    in.de = uint16_t(x);
    in.hl = uint16_t(y);
    in.af = uint16_t(colour << 8);
    in.bc = uint16_t(op << 8);
    Run("func_pset_new", in);
  }
  // First differing VRAM address, or -1 (the two bytes go to the log).
  int Difference() const {
    for (size_t i = 0; i < expected_.size(); ++i) {
      if (expected_[i] != vdp_->vram[i]) {
        ADD_FAILURE() << "VRAM " << i << ": " << int(vdp_->vram[i]) << ", model " << int(expected_[i]);
        return int(i);
      }
    }
    return -1;
  }
  std::unique_ptr<VdpModel> vdp_;
  std::vector<uint8_t> expected_;
  ScreenModel model_{nullptr};
};

// Coordinates on and around the edges of a screen of width w, height h.
std::vector<std::pair<int, int>> EdgePoints(int w, int h) {
  return {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {-1, 0}, {w, 0}, {0, -1}, {0, h},
          {7, 8}, {8, 7}, {w / 2 + 3, h / 2 + 5}, {32767, 5}, {-32768, 5}, {5, 255}, {5, 256}, {-1, -1}};
}

TEST_F(GraphicsTest, PsetEveryModeAndOperation) {
  for (int mode = 2; mode <= 8; ++mode) {
    for (int op = 0; op < 4; ++op) {
      Screen(mode >= 4 ? 1 : 0, mode, mode >= 5 ? 1 : 0, mode * 4 + op);
      int colour = 0;
      for (auto [x, y] : EdgePoints(model_.Width(), model_.Height())) {
        colour = (colour * 7 + 5) & 255;
        Pset(x, y, colour, op);
        model_.Set(x, y, colour, op);
        ASSERT_EQ(Difference(), -1) << "mode " << mode << " op " << op << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(GraphicsTest, PointReadsTheModel) {
  for (int mode : {2, 3, 5, 6, 7, 8}) {
    Screen(1, mode, mode >= 5 ? 1 : 0, mode);
    for (auto [x, y] : EdgePoints(model_.Width(), model_.Height())) {
      Registers in;
      in.de = uint16_t(x);
      in.hl = uint16_t(y);
      CallResult r = Run("func_point_new", in);
      int want = model_.OnScreen(x, y) ? model_.Get(x, y) : 0xFFFF;
      EXPECT_EQ(r.regs.hl, want) << "mode " << mode << " at " << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, TextScreensAndMsx1DrawNothing) {
  for (int mode : {0, 1}) {
    Screen(1, mode);
    Pset(10, 10, 15, 0);
    Draw("func_line_new_bf", 0, 0, 100, 100, 15, 0);
    EXPECT_EQ(Difference(), -1);
    Registers in;
    EXPECT_EQ(Run("func_point_new", in).regs.hl, 0xFFFF);
  }
  Screen(0, 2);  // no register 14 on an MSX1: register 6 stays
  uint8_t r6 = vdp_->reg[6];
  Pset(10, 10, 15, 0);
  EXPECT_EQ(vdp_->reg[6], r6);
}

struct Shape {
  int x1, y1, x2, y2;
};

std::vector<Shape> Shapes(int w, int h, unsigned seed) {
  std::vector<Shape> shapes = {{0, 0, w - 1, h - 1}, {w - 1, 0, 0, h - 1}, {0, 0, 0, 0},   {5, 5, 5, 5},
                               {-20, 10, w + 20, 30}, {10, -50, 40, h + 50}, {-5, -5, 3, 3}, {w - 3, h - 3, w + 9, h + 2},
                               {3, 0, 200, 0},        {0, 3, 0, 150},       {17, 9, 8, 190}, {-300, -300, -200, -100},
                               {w, 5, w + 10, 5},     {100, 100, 90, 101},  {-32768, 50, 32767, 60}};
  std::mt19937 random(seed);
  for (int i = 0; i < 12; ++i) {
    auto c = [&](int n) { return int(random() % (n + 40)) - 20; };
    shapes.push_back({c(w), c(h), c(w), c(h)});
  }
  return shapes;
}

// Each pixel of the box outline once.
void ModelBox(ScreenModel& m, Shape s, int colour, int op) {
  m.Line(s.x1, s.y1, s.x2, s.y1, colour, op);
  if (s.y1 == s.y2) return;
  m.Line(s.x1, s.y2, s.x2, s.y2, colour, op);
  int top = std::min(s.y1, s.y2) + 1, bottom = std::max(s.y1, s.y2) - 1;
  if (top > bottom) return;
  m.Line(s.x1, top, s.x1, bottom, colour, op);
  if (s.x1 != s.x2) m.Line(s.x2, top, s.x2, bottom, colour, op);
}

void ModelFill(ScreenModel& m, Shape s, int colour, int op) {
  for (int y = std::min(s.y1, s.y2); y <= std::max(s.y1, s.y2); ++y)
    for (int x = std::min(s.x1, s.x2); x <= std::max(s.x1, s.x2); ++x)
      if (m.OnScreen(x, y)) m.Set(x, y, colour, op);
}

TEST_F(GraphicsTest, LinesBoxesAndFilledBoxes) {
  for (int mode : {2, 3, 5, 6, 8}) {
    for (int op = 0; op < 4; ++op) {
      if (mode == 3 && op != 3) continue;  // the pixel rules are those of PSET
      Screen(1, mode, mode >= 5 ? 1 : 0, mode * 10 + op);
      int colour = 3;
      for (const Shape& s : Shapes(model_.Width(), model_.Height(), mode + op)) {
        if (s.x1 == -32768 && (mode != 5 || op)) continue;  // 64K steps: once is enough
        colour = (colour * 5 + 7) & 255;
        Draw("func_line_new", s.x1, s.y1, s.x2, s.y2, colour, op);
        model_.Line(s.x1, s.y1, s.x2, s.y2, colour, op);
        ASSERT_EQ(Difference(), -1) << "line mode " << mode << " op " << op << " " << s.x1 << "," << s.y1 << "-"
                                    << s.x2 << "," << s.y2;
        Draw("func_line_new_b", s.x1, s.y1, s.x2, s.y2, colour + 1, op);
        ModelBox(model_, s, colour + 1, op);
        ASSERT_EQ(Difference(), -1) << "box mode " << mode << " op " << op << " " << s.x1 << "," << s.y1 << "-"
                                    << s.x2 << "," << s.y2;
        if (s.x1 == -32768) continue;
        // Big software fills with an operation cost seconds: one mode has them.
        if (mode < 5 && op && mode != 3 && std::abs(s.x2 - s.x1) * std::abs(s.y2 - s.y1) > 4000) continue;
        Draw("func_line_new_bf", s.x1, s.y1, s.x2, s.y2, colour + 2, op);
        ModelFill(model_, s, colour + 2, op);
        ASSERT_EQ(Difference(), -1) << "filled mode " << mode << " op " << op << " " << s.x1 << "," << s.y1 << "-"
                                    << s.x2 << "," << s.y2;
      }
    }
  }
}

TEST_F(GraphicsTest, CopyBetweenPagesWithClippingAndOverlap) {
  struct Case {
    int x1, y1, x2, y2, from, x3, y3, to;
  };
  const Case cases[] = {
      {0, 0, 15, 15, 1, 100, 100, 0},  {15, 15, 0, 0, 0, 2, 3, 0},      {10, 10, 60, 40, 0, 12, 13, 0},
      {10, 10, 60, 40, 0, 8, 7, 0},    {-10, -10, 20, 20, 1, 5, 5, 0},  {0, 0, 40, 40, 0, -10, 200, 0},
      {200, 190, 300, 260, 1, 0, 0, 1}, {0, 0, 511, 211, 0, 250, 100, 0}, {5, 5, 5, 5, 0, 300, 300, 0},
      {0, 0, 20, 20, 0, 256, 0, 0}};
  for (int mode : {5, 7, 8}) {
    for (int op = 0; op < 4; ++op) {
      Screen(1, mode, 0, mode + op);
      for (const Case& c : cases) {
        M().PokeWord(kGrpacx, uint16_t(c.x3));
        M().PokeWord(kGrpacy, uint16_t(c.y3));
        M().Poke(kLinwrk, uint8_t(c.from));
        M().Poke(kLinwrk + 1, uint8_t(c.to));
        Registers in;
        in.de = uint16_t(c.x1);
        in.hl = uint16_t(c.y1);
        in.ix = uint16_t(c.x2);
        in.iy = uint16_t(c.y2);
        in.bc = uint16_t(op << 8);
        Run("func_copy_new", in);
        int pages = mode >= 7 ? 2 : 4;
        ScreenModel src{&expected_, mode, c.from % pages}, dst{&expected_, mode, c.to % pages};
        std::vector<uint8_t> before = expected_;
        ScreenModel old{&before, mode, c.from % pages};
        int w = std::abs(c.x2 - c.x1), h = std::abs(c.y2 - c.y1);
        int sx = std::min(c.x1, c.x2), sy = std::min(c.y1, c.y2);
        for (int j = 0; j <= h; ++j)
          for (int i = 0; i <= w; ++i)
            if (src.OnScreen(sx + i, sy + j) && dst.OnScreen(c.x3 + i, c.y3 + j))
              dst.Set(c.x3 + i, c.y3 + j, old.Get(sx + i, sy + j), op);
        ASSERT_EQ(Difference(), -1) << "mode " << mode << " op " << op << " copy " << c.x1 << "," << c.y1 << "-"
                                    << c.x2 << "," << c.y2 << " to " << c.x3 << "," << c.y3;
      }
    }
  }
  Screen(0, 2);  // MSX1: nothing
  Registers in;
  in.ix = 20;
  in.iy = 20;
  Run("func_copy_new", in);
  EXPECT_EQ(vdp_->commands, 0);
}

TEST_F(GraphicsTest, ScreenModeAndSpriteSize) {
  int mode = -1;
  M().SetTrap(0x005F, [&](Z80Machine&, Registers& r) { mode = r.A(); });
  int reg = -1, value = -1;
  M().SetTrap(0x0047, [&](Z80Machine&, Registers& r) {
    reg = r.bc & 0xFF;
    value = r.bc >> 8;
  });
  struct Case {
    int version, a, want;
  };
  for (Case c : {Case{0, 2, 2}, Case{0, 5, -1}, Case{1, 5, 5}, Case{1, 8, 8}, Case{1, 9, -1}, Case{2, 255, -1}}) {
    mode = -1;
    M().Poke(kMsxVersion, uint8_t(c.version));
    Registers in;
    in.af = uint16_t(c.a << 8);
    Run("func_screen_r1", in);
    EXPECT_EQ(mode, c.want) << c.a;
  }
  M().Poke(0xF3E0, 0xE1);
  for (auto [size, want] : {std::pair{0, 0xE0}, {1, 0xE1}, {2, 0xE2}, {3, 0xE3}, {4, -1}}) {
    reg = value = -1;
    Registers in;
    in.af = uint16_t(size << 8);
    Run("func_screen_r2", in);
    EXPECT_EQ(value, want) << size;
    if (want >= 0) {
      EXPECT_EQ(reg, 1);
    }
  }
}

}  // namespace
}  // namespace runtime_bench
