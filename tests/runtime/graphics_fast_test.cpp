// The fast drawing paths: SCREEN 2 boxes by whole bytes, lines by columns
// of bytes, SCREEN 5-8 boxes by the high-speed fill and circles by direct
// VRAM access. After every call the VRAM equals the screen model's, no VRAM
// access comes faster than the TMS9918 takes it, and no byte is written twice.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

class FastDrawTest : public VdpTest {
 protected:
  // Screen() and a watch on the VRAM writes and their spacing (29 clocks,
  // M1 wait states counted, as the TMS9918 needs during the display).
  void Watched(int version, int mode, unsigned seed) {
    Screen(version, mode, 0, seed);
    vdp_->clock = [this] { return M().MsxClock(); };
    vdp_->minGap = mode <= 4 ? 29 : 14;
    M().OnPortOut([this](uint16_t port, uint8_t value) {
      if ((port & 0xFF) == 0x98) ++writes_[vdp_->address];
      vdp_->Out(port, value);
    });
  }
  // Fails on an access that came too fast or a byte written twice since
  // the last check.
  void CheckAccesses(const std::string& what) {
    EXPECT_EQ(vdp_->tooFast, 0) << what << ": closest accesses " << vdp_->closest << " clocks apart";
    for (auto [address, n] : writes_) {
      if (n > 1) {
        ADD_FAILURE() << what << ": VRAM " << address << " written " << n << " times";
        break;
      }
    }
    vdp_->tooFast = 0;
    writes_.clear();
  }
  std::map<uint32_t, int> writes_;
};

struct Box {
  int x1, y1, x2, y2;
};

// Edges of the bytes and of the screen: partial bytes at both ends, one
// byte wide, reversed corners, clipped, touching 255 and 191.
std::vector<Box> EdgeBoxes(unsigned seed) {
  std::vector<Box> boxes = {{0, 0, 255, 191},   {255, 191, 0, 0},     {3, 5, 3, 5},       {8, 8, 15, 15},
                            {9, 3, 14, 20},     {7, 0, 8, 191},       {0, 184, 255, 191}, {248, 0, 255, 191},
                            {250, 185, 300, 400}, {-10, -10, 5, 5},   {17, 9, 8, 190},    {1, 1, 254, 190},
                            {0, 7, 7, 8},       {16, 30, 23, 30},     {100, 100, 199, 199}, {255, 0, 255, 191},
                            {0, 191, 255, 191}, {40, 50, 250, 50},    {41, 60, 42, 100},  {-300, 5, -1, 9},
                            {256, 5, 300, 9},   {5, 192, 9, 300}};
  std::mt19937 random(seed);
  for (int i = 0; i < 20; ++i) {
    auto c = [&](int n) { return int(random() % (n + 20)) - 10; };
    boxes.push_back({c(256), c(192), c(256), c(192)});
  }
  return boxes;
}

TEST_F(FastDrawTest, Screen2BoxesByWholeBytes) {
  for (int mode : {2, 4}) {
    Watched(mode == 2 ? 0 : 1, mode, 30 + mode);
    int colour = 1;
    for (Box b : EdgeBoxes(mode)) {
      colour = (colour * 7 + 3) & 15;
      std::string what = "mode " + std::to_string(mode) + " box " + std::to_string(b.x1) + "," + std::to_string(b.y1) +
                         "-" + std::to_string(b.x2) + "," + std::to_string(b.y2);
      Draw("func_line_new_bf", b.x1, b.y1, b.x2, b.y2, colour, 0);
      model_.Fill(b.x1, b.y1, b.x2, b.y2, colour, 0);
      ASSERT_EQ(Difference(), -1) << what << " filled";
      CheckAccesses(what + " filled");
      Draw("func_line_new_b", b.x1, b.y1, b.x2, b.y2, colour ^ 5, 0);
      model_.Box(b.x1, b.y1, b.x2, b.y2, colour ^ 5, 0);
      ASSERT_EQ(Difference(), -1) << what << " outline";
      CheckAccesses(what + " outline");
    }
  }
}

// A box in the background colour of every byte clears the patterns and
// keeps the colours; a box over bytes whose background is another colour
// sets them.
TEST_F(FastDrawTest, Screen2BoxOverItsOwnBackground) {
  Watched(0, 2, 3);
  std::fill(vdp_->vram.begin() + 0x2000, vdp_->vram.begin() + 0x3800, 0x57);
  expected_ = vdp_->vram;
  for (int colour : {7, 5, 7, 12}) {
    Draw("func_line_new_bf", 3, 2, 200, 180, colour, 0);
    model_.Fill(3, 2, 200, 180, colour, 0);
    ASSERT_EQ(Difference(), -1) << colour;
    CheckAccesses("colour " + std::to_string(colour));
  }
}

// Lines over colour bytes whose background is the line's colour clear
// their pixels and keep the colours; in the front colour they set pixels and
// write no colour byte; in a third colour both change. Shallow lines make
// cells of one line, steep ones cells of several.
TEST_F(FastDrawTest, Screen2LinesOverTheirOwnBackground) {
  Watched(0, 2, 4);
  std::fill(vdp_->vram.begin() + 0x2000, vdp_->vram.begin() + 0x3800, 0x57);
  expected_ = vdp_->vram;
  struct Case {
    int colour;
    bool coloursWritten;
  };
  const std::vector<Box> lines = {{0, 10, 255, 13}, {255, 30, 0, 29}, {3, 100, 250, 100}, {20, 0, 23, 191},
                                  {200, 191, 190, 0}, {5, 60, 90, 140}};
  for (Case c : {Case{7, false}, Case{5, false}, Case{12, true}, Case{7, false}}) {
    int colourWrites = 0;
    for (Box l : lines) {
      std::string what = "colour " + std::to_string(c.colour) + " line " + std::to_string(l.x1) + "," +
                         std::to_string(l.y1) + "-" + std::to_string(l.x2) + "," + std::to_string(l.y2);
      Draw("func_line_new", l.x1, l.y1, l.x2, l.y2, c.colour, 0);
      model_.Line(l.x1, l.y1, l.x2, l.y2, c.colour, 0);
      ASSERT_EQ(Difference(), -1) << what;
      for (auto [address, n] : writes_) colourWrites += address >= 0x2000 && address < 0x3800 ? n : 0;
      CheckAccesses(what);
    }
    EXPECT_EQ(colourWrites > 0, c.coloursWritten) << "colour " << c.colour << ": " << colourWrites;
  }
}

// The SCREEN 2 (and 4) line loops: every direction, steep and shallow, runs
// that end at byte edges and lines that cross character rows, one pixel,
// the screen's corners, ends just off the screen; the cells' writes gather
// the pixels of a column of lines.
TEST_F(FastDrawTest, Screen2LinesByCells) {
  // The cell writer relies on its buffers' places: the masks 8-aligned at
  // the end of a page, the colours 32 bytes before them.
  EXPECT_EQ(Label("S2_MSK") & 0xFF, 0xF8);
  EXPECT_EQ(Label("S2_MSK") - Label("S2_BUF"), 32);
  std::vector<Box> lines = {{0, 0, 255, 191}, {255, 191, 0, 0}, {255, 0, 0, 191}, {0, 191, 255, 0},
                            {5, 5, 5, 5},     {7, 7, 8, 8},     {0, 3, 255, 3},   {255, 4, 0, 4},
                            {9, 0, 9, 191},   {10, 191, 10, 0}, {3, 6, 40, 9},    {40, 9, 3, 6},
                            {3, 9, 40, 6},    {40, 6, 3, 9},    {6, 3, 9, 40},    {9, 40, 6, 3},
                            {6, 40, 9, 3},    {9, 3, 6, 40},    {0, 7, 15, 8},    {15, 8, 0, 7},
                            {8, 0, 7, 15},    {100, 100, 120, 101},
                            // an end just off the screen: only the visible pixels
                            {20, 185, 30, 192}, {30, 192, 20, 185}, {250, 10, 256, 12}, {256, 12, 250, 10},
                            {-1, 5, 6, 9},    {6, 9, 6, -1}};
  std::mt19937 random(21);
  for (int i = 0; i < 60; ++i)
    lines.push_back({int(random() % 256), int(random() % 192), int(random() % 256), int(random() % 192)});
  for (int mode : {2, 4}) {
    Watched(mode == 2 ? 0 : 1, mode, 7 + mode);
    int colour = 2;
    for (Box l : lines) {
      colour = (colour * 5 + 1) % 3 + 4;  // few colours: cells meet their own background
      Draw("func_line_new", l.x1, l.y1, l.x2, l.y2, colour, 0);
      model_.Line(l.x1, l.y1, l.x2, l.y2, colour, 0);
      std::string what = "mode " + std::to_string(mode) + " line " + std::to_string(l.x1) + "," +
                         std::to_string(l.y1) + "-" + std::to_string(l.x2) + "," + std::to_string(l.y2);
      ASSERT_EQ(Difference(), -1) << what;
      CheckAccesses(what);
    }
  }
}

// Drawing in the colour already in front (SCREEN 2 after COLOR and CLS)
// writes no colour byte: over a colour table of white on dark blue, white
// lines leave it alone. Where some lines of a cell have another front
// colour, that cell's colours are written, the others kept as they are.
TEST_F(FastDrawTest, Screen2LinesInTheFrontColourKeepTheColourTable) {
  Watched(0, 2, 12);
  auto colours = [&](auto value) {
    for (int a = 0x2000; a < 0x3800; ++a) vdp_->vram[a] = expected_[a] = value(a);
  };
  std::mt19937 random(5);
  // 40 random white lines; the colour bytes they wrote.
  auto lines = [&](const std::string& what) {
    int colourWrites = 0;
    for (int i = 0; i < 40; ++i) {
      int x1 = int(random() % 256), y1 = int(random() % 192), x2 = int(random() % 256), y2 = int(random() % 192);
      std::string line = what + " line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) +
                         "," + std::to_string(y2);
      Draw("func_line_new", x1, y1, x2, y2, 15, 0);
      model_.Line(x1, y1, x2, y2, 15, 0);
      EXPECT_EQ(Difference(), -1) << line;
      for (auto [address, n] : writes_) colourWrites += address >= 0x2000 && address < 0x3800 ? n : 0;
      CheckAccesses(line);
    }
    return colourWrites;
  };
  colours([](int) { return uint8_t(0xF4); });
  writes_.clear();
  EXPECT_EQ(lines("white on dark blue"), 0);
  colours([](int a) { return uint8_t(a % 3 ? 0xF4 : 0x94); });  // every third line light red in front
  EXPECT_GT(lines("some lines light red"), 0);
}

// SCREEN 5 circles go straight into VRAM: on every page, across line 128
// (register 14 changes there), clipped; register 14 is 0 again after. The
// circles wholly on the screen take a loop of their own: touching each
// edge, odd and even centres, one pixel past an edge (the clipped loop).
// Reading the last bytes of line 127 counts register 14 up in the VDP.
TEST_F(FastDrawTest, Screen5CirclesOnEveryPage) {
  for (int page = 0; page < 4; ++page) {
    Watched(1, 5, 40 + page);
    M().Poke(kAcpage, uint8_t(page));
    model_.page = page;
    int colour = page + 3;
    for (Box c : {Box{128, 128, 60, 0}, {10, 200, 30, 0}, {250, 5, 12, 0}, {128, 106, 150, 0}, {77, 127, 1, 0},
                  {105, 106, 105, 0}, {150, 105, 105, 0}, {131, 60, 20, 0}, {3, 150, 3, 0}, {106, 106, 106, 0},
                  {149, 106, 106, 0}, {200, 128, 0, 0}, {33, 127, 9, 0}, {255, 127, 0, 0}, {254, 127, 0, 0},
                  {191, 127, 64, 0}, {234, 106, 21, 0}, {240, 127, 40, 0}}) {
      M().PokeWord(kGrpacy, uint16_t(c.y1));
      Registers in;
      in.de = uint16_t(c.x1);
      in.hl = uint16_t(c.x2);
      in.af = uint16_t(colour << 8);
      Run("func_circle", in, 100000000);
      model_.Circle(c.x1, c.y1, c.x2, colour);
      ASSERT_EQ(Difference(), -1) << "page " << page << " circle " << c.x1 << "," << c.y1 << " r " << c.x2;
      EXPECT_EQ(vdp_->reg[14], 0);
      EXPECT_EQ(vdp_->tooFast, 0) << "closest accesses " << vdp_->closest;
      colour = (colour * 3 + 1) & 15;
    }
  }
}

// SCREEN 5-8 boxes: the whole bytes by the high-speed fill, the pixels
// before and after them by the logical fill; with an operation the logical
// fill alone. Every start within a byte, widths from one pixel up.
TEST_F(FastDrawTest, BitmapBoxesByTheHighSpeedFill) {
  for (int mode = 5; mode <= 8; ++mode) {
    for (int op : {0, 3}) {
      Screen(1, mode, mode == 5 ? 2 : 1, mode * 4 + op);
      int w = model_.Width(), h = model_.Height(), colour = 0;
      std::vector<Box> boxes;
      for (int x = 0; x < 5; ++x)
        for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 13})
          boxes.push_back({x + 40 * (width & 3), x * 9, x + 40 * (width & 3) + width - 1, x * 9 + 5});
      for (Box b : {Box{0, 0, w - 1, h - 1}, {w - 1, h - 1, w - 6, h - 3}, {w - 3, 0, w + 40, 3}, {-9, -9, 2, 2},
                    {5, 100, 4, 90}, {w - 1, 0, w - 1, h - 1}, {w - 2, 7, w + 3, 7}})
        boxes.push_back(b);
      for (Box b : boxes) {
        colour = (colour * 5 + 3) & 255;
        Draw("func_line_new_bf", b.x1, b.y1, b.x2, b.y2, colour, op);
        model_.Fill(b.x1, b.y1, b.x2, b.y2, colour, op);
        ASSERT_EQ(Difference(), -1) << "mode " << mode << " op " << op << " box " << b.x1 << "," << b.y1 << "-"
                                    << b.x2 << "," << b.y2;
      }
    }
  }
}

}  // namespace
}  // namespace runtime_bench
