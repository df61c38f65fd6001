// The drawing routines on a modelled video processor: after each call the
// VRAM equals what the screen model computes, clipping, operations and the
// screen's edge pixels included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

using GraphicsTest = VdpTest;

// Coordinates on and around the edges of a screen of width w, height h.
std::vector<std::pair<int, int>> EdgePoints(int w, int h) {
  // Sixteen points: the four corners, one pixel past each edge, a pair with x and y swapped, an
  // off-centre point, the two signed 16-bit extremes on x, y at 255 and 256, and (-1,-1); passed
  // through uint16_t registers, -1 arrives as 65535 and -32768 as 32768.
  return {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {-1, 0}, {w, 0}, {0, -1}, {0, h},
          {7, 8}, {8, 7}, {w / 2 + 3, h / 2 + 5}, {32767, 5}, {-32768, 5}, {5, 255}, {5, 256}, {-1, -1}};
}

TEST_F(GraphicsTest, PsetEveryModeAndOperation) {
  for (int mode = 2; mode <= 8; ++mode) {
    for (int op = 0; op < 4; ++op) {
      // The last argument differs for every mode and operation pair, since op stays below 4: mode
      // 3 with op 2 gives 14, mode 4 with op 0 gives 16.
      Screen(mode >= 4 ? 1 : 0, mode, mode >= 5 ? 1 : 0, mode * 4 + op);
      int colour = 0;
      for (auto [x, y] : EdgePoints(model_.Width(), model_.Height())) {
        // Walks 5, 40, 29, 208, 181 and on, so bytes above 15 reach every mode as well.
        colour = (colour * 7 + 5) & 255;
        Pset(x, y, colour, op);
        model_.Set(x, y, colour, op);
        // Difference() gives -1 when VRAM and the model agree; ASSERT stops at the first mismatch,
        // so no later point is drawn over a screen already wrong.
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
      // The routine takes x in DE and y in HL and returns the colour in HL.
      CallResult r = Run("func_point_new", in);
      // Points off the screen must give $FFFF, e.g. (-1,0) or (5,256) on a screen 212 or fewer
      // lines high.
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
    // A point read on a text screen reports $FFFF, as for a point off the screen.
    EXPECT_EQ(Run("func_point_new", in).regs.hl, 0xFFFF);
  }
  Screen(0, 2);  // no register 14 on an MSX1: register 6 stays
  // Read before the Pset, so any write the routine makes to register 6 shows as a change.
  uint8_t r6 = vdp_->reg[6];
  Pset(10, 10, 15, 0);
  EXPECT_EQ(vdp_->reg[6], r6);
}

// Two corners in either order: Shapes has ones with x2 < x1 or y2 < y1.
struct Shape {
  int x1, y1, x2, y2;
};

std::vector<Shape> Shapes(int w, int h, unsigned seed) {
  // Fixed cases: both diagonals, single pixels, shapes wholly or partly off each edge, a vertical
  // and a horizontal line, a shape wholly off the screen and one spanning the whole 16-bit x
  // range.
  std::vector<Shape> shapes = {{0, 0, w - 1, h - 1}, {w - 1, 0, 0, h - 1}, {0, 0, 0, 0},   {5, 5, 5, 5},
                               {-20, 10, w + 20, 30}, {10, -50, 40, h + 50}, {-5, -5, 3, 3}, {w - 3, h - 3, w + 9, h + 2},
                               {3, 0, 200, 0},        {0, 3, 0, 150},       {17, 9, 8, 190}, {-300, -300, -200, -100},
                               {w, 5, w + 10, 5},     {100, 100, 90, 101},  {-32768, 50, 32767, 60}};
  // Seeded with mode + op, so a failing case comes back the same on every run.
  std::mt19937 random(seed);
  for (int i = 0; i < 12; ++i) {
    // Coordinates from -20 to n + 19: for a width of 256, random() % 296 - 20 gives -20 to 275.
    auto c = [&](int n) { return int(random() % (n + 40)) - 20; };
    shapes.push_back({c(w), c(h), c(w), c(h)});
  }
  return shapes;
}

TEST_F(GraphicsTest, LinesBoxesAndFilledBoxes) {
  for (int mode : {2, 3, 5, 6, 8}) {
    for (int op = 0; op < 4; ++op) {
      if (mode == 3 && op != 3) continue;  // the pixel rules are those of PSET
      Screen(1, mode, mode >= 5 ? 1 : 0, mode * 10 + op);
      int colour = 3;
      for (const Shape& s : Shapes(model_.Width(), model_.Height(), mode + op)) {
        // Only mode 5 with operation 0 draws the line from x -32768 to 32767.
        if (s.x1 == -32768 && (mode != 5 || op)) continue;  // 64K steps: once is enough
        // Steps 22, 117, 80 and on; the box and the fill use colour + 1 and colour + 2, so each of
        // the three drawings leaves its own colour.
        colour = (colour * 5 + 7) & 255;
        Draw("func_line_new", s.x1, s.y1, s.x2, s.y2, colour, op);
        model_.Line(s.x1, s.y1, s.x2, s.y2, colour, op);
        ASSERT_EQ(Difference(), -1) << "line mode " << mode << " op " << op << " " << s.x1 << "," << s.y1 << "-"
                                    << s.x2 << "," << s.y2;
        Draw("func_line_new_b", s.x1, s.y1, s.x2, s.y2, colour + 1, op);
        model_.Box(s.x1, s.y1, s.x2, s.y2, colour + 1, op);
        ASSERT_EQ(Difference(), -1) << "box mode " << mode << " op " << op << " " << s.x1 << "," << s.y1 << "-"
                                    << s.x2 << "," << s.y2;
        // The full-range shape is never filled.
        if (s.x1 == -32768) continue;
        // Big software fills with an operation cost seconds: one mode has them.
        if (mode < 5 && op && mode != 3 && std::abs(s.x2 - s.x1) * std::abs(s.y2 - s.y1) > 4000) continue;
        Draw("func_line_new_bf", s.x1, s.y1, s.x2, s.y2, colour + 2, op);
        model_.Fill(s.x1, s.y1, s.x2, s.y2, colour + 2, op);
        ASSERT_EQ(Difference(), -1) << "filled mode " << mode << " op " << op << " " << s.x1 << "," << s.y1 << "-"
                                    << s.x2 << "," << s.y2;
      }
    }
  }
}

// SCREEN 2 and 4 with an operation, over a picture at random: each pixel of
// a box combines with its colour before the box, so a Xor box over whole
// 8-pixel groups shows old Xor colour in every pixel and the second one
// gives the picture back; And and Or boxes, drawn again, change no pixel.
TEST_F(GraphicsTest, OperationsOnScreen2And4TakeEachPixelsColourBefore) {
  struct Box {
    const char* routine;
    int x1, y1, x2, y2;
  };
  const Box boxes[] = {{"func_line_new_bf", 16, 5, 95, 60}, {"func_line_new_bf", 248, 180, 255, 191},
                       {"func_line_new_b", 8, 100, 103, 150}};
  for (int mode : {2, 4}) {
    for (const Box& b : boxes) {
      Screen(mode == 4 ? 1 : 0, mode, 0, unsigned(mode * 100 + b.x1));
      // A copy of VRAM before the box, read through a second ScreenModel, so the expected pixel
      // comes from the old picture rather than from the model.
      std::vector<uint8_t> before = vdp_->vram;
      ScreenModel old{&before, mode, 0}, now{&vdp_->vram, mode, 0};
      // Operation 3 in colour 13: the Xor of the comment above.
      Draw(b.routine, b.x1, b.y1, b.x2, b.y2, 13, 3);
      const bool outline = std::string(b.routine) == "func_line_new_b";
      for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
          bool inside = x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
          // An outline box covers only its edge pixels, not its interior.
          if (outline && x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2) inside = false;
          // The outline's sides share their groups with pixels not drawn:
          // only its top and bottom rows are whole groups.
          if (outline && y != b.y1 && y != b.y2) continue;
          // Each covered pixel must equal its old colour Xor 13; pixels outside the box must be
          // unchanged.
          ASSERT_EQ(now.Get(x, y), inside ? old.Get(x, y) ^ 13 : old.Get(x, y))
              << "mode " << mode << " " << b.routine << " at " << x << "," << y;
        }
      // A second Xor of the same box must restore every checked row of the box.
      Draw(b.routine, b.x1, b.y1, b.x2, b.y2, 13, 3);
      for (int y = b.y1; y <= b.y2; ++y)
        for (int x = 0; x < 256; ++x)
          if (!outline || y == b.y1 || y == b.y2) {
            ASSERT_EQ(now.Get(x, y), old.Get(x, y)) << "mode " << mode << " twice at " << x << "," << y;
          }
    }
    // Operations 1 and 2, the And and Or of the comment above.
    for (int op : {1, 2}) {
      Screen(mode == 4 ? 1 : 0, mode, 0, unsigned(mode + op));
      Draw("func_line_new_bf", 13, 7, 170, 90, 10, op);
      std::vector<uint8_t> once = vdp_->vram;
      ScreenModel first{&once, mode, 0}, now{&vdp_->vram, mode, 0};
      // The second draw must leave every pixel as the first one left it.
      Draw("func_line_new_bf", 13, 7, 170, 90, 10, op);
      for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
          ASSERT_EQ(now.Get(x, y), first.Get(x, y)) << "mode " << mode << " op " << op << " at " << x << "," << y;
    }
  }
}

// SCREEN 3's pixels are its 4 x 4 blocks: a box with an operation combines
// each block it touches once, so a Xor box drawn twice gives the picture
// back, narrow boxes and boxes across the screen's edges too.
TEST_F(GraphicsTest, OperationsOnScreen3CombineEachBlockOnce) {
  // Includes a box two pixels wide (x 9 to 10) lying in one block, the same with corners swapped,
  // boxes across the left/top and right/bottom edges, a single pixel, the whole screen and rows 30
  // to 33 spanning two block rows.
  const Shape shapes[] = {{70, 20, 110, 50}, {9, 20, 10, 60}, {10, 60, 9, 20}, {-7, -7, 5, 5}, {250, 185, 300, 300},
                          {40, 40, 41, 41},  {0, 0, 255, 191}, {3, 100, 3, 100}, {8, 30, 200, 33}};
  for (const char* routine : {"func_line_new_bf", "func_line_new_b"}) {
    for (const Shape& s : shapes) {
      Screen(0, 3, 0, unsigned(s.x1 + 300));
      std::vector<uint8_t> before = vdp_->vram;
      ScreenModel old{&before, 3, 0}, now{&vdp_->vram, 3, 0};
      Draw(routine, s.x1, s.y1, s.x2, s.y2, 13, 3);
      // Whatever the corner order, this is a pixel the shape covers, so its block must hold the
      // old colour Xor 13.
      const int x = std::max(s.x1, s.x2), y = std::max(s.y1, s.y2);  // the bottom right corner
      if (model_.OnScreen(x, y)) {
        EXPECT_EQ(now.Get(x, y), old.Get(x, y) ^ 13) << routine << " " << s.x1 << "," << s.y1;
      }
      // Every shape here covers at least one block on the screen, so VRAM must change.
      EXPECT_FALSE(vdp_->vram == before) << routine << " " << s.x1 << "," << s.y1;
      Draw(routine, s.x1, s.y1, s.x2, s.y2, 13, 3);
      // A block combined twice in one draw would cancel itself: x 9 and 10 share the block at 8 to
      // 11, so this equality fails if each pixel is combined separately.
      ASSERT_TRUE(vdp_->vram == before) << routine << " " << s.x1 << "," << s.y1 << "-" << s.x2 << "," << s.y2;
    }
  }
}

// The SCREEN 2 fast line loop: lines crossing each other in few colours, so
// that cells keep their colours, take new ones or meet their background.
TEST_F(GraphicsTest, Screen2LinesOverEachOther) {
  Screen(0, 2, 0, 5);
  std::mt19937 random(11);
  for (int i = 0; i < 80; ++i) {
    int x1 = int(random() % 256), y1 = int(random() % 192), x2 = int(random() % 256), y2 = int(random() % 192);
    // Every fourth line keeps x2 within 8 of x1, giving lines steeper than 45 degrees.
    if (i % 4 == 0) x2 = x1 + int(random() % 17) - 8;  // steep
    x2 = std::clamp(x2, 0, 255);
    // Only colours 0 to 2, so lines often meet cells already holding the same colours.
    int colour = int(random() % 3);
    Draw("func_line_new", x1, y1, x2, y2, colour, 0);
    model_.Line(x1, y1, x2, y2, colour, 0);
    ASSERT_EQ(Difference(), -1) << x1 << "," << y1 << "-" << x2 << "," << y2 << " colour " << colour;
  }
}

TEST_F(GraphicsTest, CopyBetweenPagesWithClippingAndOverlap) {
  struct Case {
    int x1, y1, x2, y2, from, x3, y3, to;
  };
  // Each case: source corners, source page, destination corner, destination page; includes
  // reversed corners, overlapping copies shifted both ways, sources and destinations off the
  // screen, and a source larger than the page.
  const Case cases[] = {
      {0, 0, 15, 15, 1, 100, 100, 0},  {15, 15, 0, 0, 0, 2, 3, 0},      {10, 10, 60, 40, 0, 12, 13, 0},
      {10, 10, 60, 40, 0, 8, 7, 0},    {-10, -10, 20, 20, 1, 5, 5, 0},  {0, 0, 40, 40, 0, -10, 200, 0},
      {200, 190, 300, 260, 1, 0, 0, 1}, {0, 0, 511, 211, 0, 250, 100, 0}, {5, 5, 5, 5, 0, 300, 300, 0},
      {0, 0, 20, 20, 0, 256, 0, 0}};
  for (int mode : {5, 7, 8}) {
    for (int op = 0; op < 4; ++op) {
      Screen(1, mode, 0, mode + op);
      for (const Case& c : cases) {
        // The destination goes in the words at kGrpacx and kGrpacy, the pages in the two bytes
        // from kLinwrk.
        M().PokeWord(kGrpacx, uint16_t(c.x3));
        M().PokeWord(kGrpacy, uint16_t(c.y3));
        M().Poke(kLinwrk, uint8_t(c.from));
        M().Poke(kLinwrk + 1, uint8_t(c.to));
        Registers in;
        // Source corners in DE, HL, IX and IY; the operation in B.
        in.de = uint16_t(c.x1);
        in.hl = uint16_t(c.y1);
        in.ix = uint16_t(c.x2);
        in.iy = uint16_t(c.y2);
        in.bc = uint16_t(op << 8);
        Run("func_copy_new", in);
        model_.Copy(c.x1, c.y1, c.x2, c.y2, c.from, c.x3, c.y3, c.to, op);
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
  // On this screen the copy must start no command on the video processor.
  EXPECT_EQ(vdp_->commands, 0);
}

TEST_F(GraphicsTest, ScreenModeAndSpriteSize) {
  int mode = -1;
  // Records A when code reaches $005F; -1 means the routine never got there.
  M().SetTrap(0x005F, [&](Z80Machine&, Registers& r) { mode = r.A(); });
  int reg = -1, value = -1;
  // Records C as the register number and B as its value when code reaches $0047.
  M().SetTrap(0x0047, [&](Z80Machine&, Registers& r) {
    reg = r.bc & 0xFF;
    value = r.bc >> 8;
  });
  struct Case {
    int version, a, want;
  };
  // Each case is a version, the requested mode and the mode expected at the trap; -1 means
  // refused, e.g. mode 5 with version 0, or mode 9 with version 1.
  for (Case c : {Case{0, 2, 2}, Case{0, 5, -1}, Case{1, 5, 5}, Case{1, 8, 8}, Case{1, 9, -1}, Case{2, 255, -1}}) {
    mode = -1;
    M().Poke(kMsxVersion, uint8_t(c.version));
    Registers in;
    in.af = uint16_t(c.a << 8);
    Run("func_screen_r1", in);
    EXPECT_EQ(mode, c.want) << c.a;
  }
  // The byte the sprite-size routine starts from.
  M().Poke(0xF3E0, 0xE1);
  // Sizes 0 to 3 replace the low two bits of $E1: size 2 gives $E2, size 0 gives $E0; size 4
  // writes nothing.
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

namespace runtime_bench {
namespace {

using ShapeTest = VdpTest;

TEST_F(ShapeTest, CirclesClipped) {
  struct Case {
    int x, y, r;
  };
  for (int mode : {2, 5, 7}) {
    Screen(1, mode, 0, mode);
    int colour = 1;
    // Includes radius 0, a negative radius, a radius much larger than the screen, and centres on
    // or beyond its edges.
    for (Case c : {Case{128, 96, 50}, {0, 0, 30}, {255, 191, 7}, {100, 100, 0}, {50, 50, -5}, {128, 100, 400},
                   {-100, 50, 120}, {300, 211, 1}}) {
      colour = (colour * 3 + 1) & 255;
      // y goes in the word at kGrpacy; x in DE, radius in HL, colour in A.
      M().PokeWord(kGrpacy, uint16_t(c.y));
      Registers in;
      in.de = uint16_t(c.x);
      in.hl = uint16_t(c.r);
      in.af = uint16_t(colour << 8);
      Run("func_circle", in, 100000000);
      model_.Circle(c.x, c.y, c.r, colour);
      ASSERT_EQ(Difference(), -1) << "mode " << mode << " circle " << c.x << "," << c.y << " r " << c.r;
    }
  }
}

TEST_F(ShapeTest, PaintFillsTheClosedArea) {
  for (int mode : {2, 5, 8}) {
    Screen(1, mode, mode == 5 ? 1 : 0, mode);
    // A clean screen: background colour 4 (SCREEN 2: patterns clear).
    if (mode == 2) {
      std::fill(expected_.begin(), expected_.begin() + 0x1800, 0);
      std::fill(expected_.begin() + 0x2000, expected_.begin() + 0x3800, 0xF4);
    } else {
      for (int y = 0; y < model_.Height(); ++y)
        for (int x = 0; x < model_.Width(); ++x) model_.Set(x, y, 4, 0);
    }
    vdp_->vram = expected_;
    int border = mode == 2 ? 9 : 15;  // SCREEN 2: the border in the fill colour
    // Draws on both the machine and the model, so the border stays the same in both.
    auto both = [&](const char* routine, int x1, int y1, int x2, int y2) {
      Draw(routine, x1, y1, x2, y2, border, 0);
      if (std::string(routine) == "func_line_new_b") {
        model_.Box(x1, y1, x2, y2, border, 0);
      } else {
        model_.Line(x1, y1, x2, y2, border, 0);
      }
    };
    both("func_line_new_b", 20, 20, 120, 90);
    both("func_line_new", 20, 20, 120, 90);   // splits the box in two
    both("func_line_new_b", 150, -10, 300, 60);  // open to the screen's edges
    ASSERT_EQ(Difference(), -1);
    struct Case {
      int x, y;
    };
    // Both halves of the split box, the inside of the box cut by the edges, a point on the border
    // itself, a point off the screen, and the area outside every box.
    for (Case c : {Case{100, 30}, {30, 80}, {200, 10}, {20, 20}, {-1, 5}, {5, 150}}) {
      if (c.y == 150 && mode != 5) continue;  // the rest of the screen: once is enough
      Registers in;
      in.de = uint16_t(c.x);
      in.hl = uint16_t(c.y);
      // Fill colour 9 in B, border colour in A.
      in.bc = uint16_t(9 << 8);
      in.af = uint16_t(border << 8);
      Run("func_paint", in, 400000000);
      model_.Paint(c.x, c.y, 9, border);
      ASSERT_EQ(Difference(), -1) << "mode " << mode << " paint at " << c.x << "," << c.y;
    }
  }
}

TEST_F(ShapeTest, DrawTextClipsAndCombines) {
  constexpr uint16_t kFont = 0x9000, kText = 0x9800;
  // 256 characters of 8 random rows each, so every bit pattern is possible.
  std::vector<uint8_t> font(2048);
  std::mt19937 random(5);
  for (auto& b : font) b = uint8_t(random());
  M().Load(kFont, font);
  M().PokeWord(0x0004, kFont);
  // Includes a control byte, $01, drawn as a glyph like the others.
  M().PokeText(kText, "Hi!\x01z");
  for (int mode : {2, 8}) {
    for (int op : {0, 3}) {
      Screen(1, mode, 0, mode + op);
      for (auto [x, y] : {std::pair{10, 20}, {230, 100}, {-12, -3}, {0, model_.Height() - 4}}) {
        // x, y, colour 7 and the operation are passed in the words from $CA10.
        M().PokeWord(0xCA10, uint16_t(x));
        M().PokeWord(0xCA12, uint16_t(y));
        M().PokeWord(0xCA14, 7);
        M().PokeWord(0xCA16, uint16_t(op));
        Registers in;
        in.hl = kText;
        Run("func_drawtext_0", in, 100000000);
        std::string text = "Hi!\x01z";
        for (size_t i = 0; i < text.size(); ++i)
          for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
              if (font[uint8_t(text[i]) * 8 + row] & (0x80 >> col)) model_.Plot(x + int(i) * 8 + col, y + row, 7, op);
        model_.Flush();
        ASSERT_EQ(Difference(), -1) << "mode " << mode << " op " << op << " text at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace runtime_bench
