// The sprite routines write the attribute, colour and pattern tables as the
// sprite mode of the screen lays them out.
#include <gtest/gtest.h>

#include <vector>

#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

// Tables stores the attribute and pattern table addresses as words at kAtrbas and kPatbas, and a
// register 1 value at kRg1sav; func_setspriteaddress must write the two words.
constexpr uint16_t kAtrbas = 0xF928, kPatbas = 0xF926, kRg1sav = 0xF3E0;

class SpriteTest : public VdpTest {
 protected:
  // SCREEN 2 (sprite mode 1), SCREEN 5 or 8 (mode 2) with their tables.
  void Tables(int mode, bool large) {
    Screen(1, mode);
    // Modes 5 and 8 keep the sprite colour table 512 bytes below attr_, 16 bytes a plane; mode 2
    // keeps a plane's colour in its fourth attribute byte.
    attr_ = mode == 2 ? 0x1B00 : mode == 5 ? 0x7600 : 0xFA00;
    patterns_ = mode == 2 ? 0x3800 : mode == 5 ? 0x7800 : 0xF000;
    M().PokeWord(kAtrbas, attr_);
    M().PokeWord(kPatbas, patterns_);
    // The two values differ only in bit 1, the one for 16 x 16 sprites, whose pattern numbers
    // count 8 x 8 patterns four at a time: pattern 5 is stored as 20.
    M().Poke(kRg1sav, large ? 0xE2 : 0xE0);
  }
  void Put(int plane, int x, int y, int colour, int pattern, int flags) {
    Registers in;
    // Byte arguments go in high register bytes, so only their low 8 bits count; x and y fill IX
    // and IY, negatives as 16-bit two's complement.
    in.af = uint16_t(plane << 8);
    in.ix = uint16_t(x);
    in.iy = uint16_t(y);
    in.de = uint16_t(colour << 8);
    in.hl = uint16_t(pattern << 8);
    in.bc = uint16_t(flags << 8);
    Run("func_put_sprite", in);
  }
  uint16_t attr_ = 0, patterns_ = 0;
};

TEST_F(SpriteTest, PutSpritePositionsColoursPatterns) {
  struct Case {
    int x, y, tableX, tableY, ec;
  };
  // Table y is screen y - 1 modulo 256 (0 gives 255, -32 gives 223); x from -32 to -1 is stored as
  // x + 32 with the early clock bit (-1 gives 31); x below -32 or above 255, and y 300, hide the
  // sprite at y 212, x 0.
  const Case cases[] = {{0, 0, 0, 255, 0},    {255, 191, 255, 190, 0}, {-1, 10, 31, 9, 0x80},
                        {-32, 10, 0, 9, 0x80}, {-33, 10, 0, 212, 0},   {256, 10, 0, 212, 0},
                        {10, -32, 10, 223, 0}, {10, 300, 0, 212, 0}};
  for (int mode : {2, 5, 8}) {
    for (const Case& c : cases) {
      // Screen refills VRAM from the same seed, so expected_ holds only this case's changes.
      Tables(mode, true);
      Put(3, c.x, c.y, 9, 5, 0xE0);
      uint16_t a = attr_ + 12;
      expected_[a] = uint8_t(c.tableY);
      expected_[a + 1] = uint8_t(c.tableX);
      expected_[a + 2] = 20;  // pattern 5 of 16 x 16 sprites
      // Mode 1 keeps bits 4 to 6 of the colour byte and replaces the early clock bit and colour;
      // mode 2 does the same to all 16 line bytes of plane 3, at 3 * 16.
      if (mode == 2) {
        expected_[a + 3] = uint8_t((expected_[a + 3] & 0x70) | c.ec | 9);
      } else {
        for (int i = 0; i < 16; ++i) {
          uint8_t& line = expected_[attr_ - 512 + 3 * 16 + i];
          line = uint8_t((line & 0x70) | c.ec | 9);
        }
      }
      ASSERT_EQ(Difference(), -1) << mode << " " << c.x << "," << c.y;
    }
    Tables(mode, false);  // position only: pattern and colour stay
    Put(31, -5, 20, 9, 5, 0x80);
    // Plane 31 starts at 124; y 20 is stored as 19, and x -5 as 27 with the early clock bit.
    uint16_t a = attr_ + 124;
    expected_[a] = 19;
    expected_[a + 1] = 27;
    if (mode == 2) {
      expected_[a + 3] = uint8_t(expected_[a + 3] | 0x80);
    } else {
      for (int i = 0; i < 16; ++i) expected_[attr_ - 512 + 31 * 16 + i] |= 0x80;
    }
    EXPECT_EQ(Difference(), -1) << mode;
    Put(32, 0, 0, 1, 1, 0xE0);  // no plane 32
    EXPECT_EQ(Difference(), -1);
  }
  Screen(1, 0);  // SCREEN 0 has no sprites
  M().PokeWord(kAtrbas, 0x1B00);
  Put(0, 10, 10, 1, 1, 0xE0);
  EXPECT_EQ(Difference(), -1);
}

// The y whose table byte would end the sprite list ($D0 in mode 1, $D8 in
// mode 2) hides the sprite as other hidden positions do; the ys beside it
// stay where they are.
TEST_F(SpriteTest, PutSpriteNeverWritesTheEndOfTheList) {
  for (int mode : {2, 5, 8}) {
    // The y whose table byte y - 1 would be 208 in mode 1 or 216 in mode 2.
    const int end = mode == 2 ? 209 : 217;
    for (int y : {end - 1, end, end + 1, 208, 216}) {
      Tables(mode, false);
      Put(1, 40, y, 9, 5, 0x80);
      const bool hidden = y == end;
      uint16_t a = attr_ + 4;
      expected_[a] = uint8_t(hidden ? 212 : y - 1);
      expected_[a + 1] = uint8_t(hidden ? 0 : 40);
      if (mode == 2) {
        // x 40 is not negative, so the early clock bit is cleared whether the sprite shows or not.
        expected_[a + 3] &= 0x7F;
      } else {
        for (int i = 0; i < 16; ++i) expected_[attr_ - 512 + 16 + i] &= 0x7F;
      }
      ASSERT_EQ(Difference(), -1) << "mode " << mode << " y " << y;
    }
  }
}

TEST_F(SpriteTest, TableCopies) {
  constexpr uint16_t kRam = 0x9000;
  std::vector<uint8_t> data(4096);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 11 + 3);
  for (int mode : {2, 5, 8}) {
    for (bool large : {false, true}) {
      Tables(mode, large);
      M().Load(kRam, data);
      Registers in;
      in.hl = kRam;
      in.ix = 30;  // planes 30, 31: the other 248 are left out
      in.bc = 0xFA00;
      Run("func_setattrsprites", in);
      // Only planes 30 and 31 of 32 exist, so 8 bytes land at attr_ + 30 * 4.
      for (int i = 0; i < 8; ++i) expected_[attr_ + 120 + i] = data[i];
      ASSERT_EQ(Difference(), -1);

      // A pattern is 32 bytes large or 8 small, and the table holds 64 or 256 of them, so from the
      // last one only one unit is written, from the start of data.
      int unit = large ? 32 : 8;
      in.af = uint16_t((large ? 63 : 255) << 8);  // two patterns, the second past the table's end
      in.de = 0x0500;
      Run("func_drawpatternsprites", in);
      for (int i = 0; i < unit; ++i) expected_[patterns_ + (large ? 63 : 255) * unit + i] = data[i];
      ASSERT_EQ(Difference(), -1);

      in.af = 0x1E00;  // planes 30, 31 of 250
      in.de = 0xFA00;
      Run("func_drawcolorsprites", in);
      for (int s = 0; s < 2; ++s) {
        if (mode == 2) {
          expected_[attr_ + (30 + s) * 4 + 3] = data[s];
        } else {
          for (int i = 0; i < 16; ++i) expected_[attr_ - 512 + (30 + s) * 16 + i] = data[s * 16 + i];
        }
      }
      ASSERT_EQ(Difference(), -1) << mode << large;

      in.af = 0x0200;  // plane 2, colour 13
      in.hl = 0x000D;
      Run("func_setcolorsprite", in);
      if (mode == 2) {
        // Plane 2's colour byte is 2 * 4 + 3 = 11 past attr_; its high nibble stays.
        expected_[attr_ + 11] = uint8_t((expected_[attr_ + 11] & 0xF0) | 13);
      } else {
        for (int i = 0; i < 16; ++i) expected_[attr_ - 512 + 32 + i] = uint8_t((expected_[attr_ - 512 + 32 + i] & 0xF0) | 13);
      }
      ASSERT_EQ(Difference(), -1);

      in.hl = kRam + 100;
      Run("func_drawattrsprites", in);
      for (int i = 0; i < 128; ++i) expected_[attr_ + i] = data[100 + i];
      ASSERT_EQ(Difference(), -1);
    }
  }
}

TEST_F(SpriteTest, AddressesFromTheRegisters) {
  struct Case {
    int version, mode, r5, r6, r11;
    uint16_t attr, patterns;
  };
  // For mode 2, 0x36 * 128 = 0x1B00 and 7 * 2048 = 0x3800; modes 5 and 8 drop r5's low two bits
  // and add r11 as bit 15: (0xF7 & 0xFC) * 128 + 0x8000 = 0xFA00.
  for (Case c : {Case{0, 2, 0x36, 0x07, 0, 0x1B00, 0x3800}, {1, 5, 0xEF, 0x0F, 0, 0x7600, 0x7800},
                 {1, 8, 0xF7, 0x1E, 1, 0xFA00, 0xF000}}) {
    Screen(c.version, c.mode);
    M().AllowWrites(kPatbas, kAtrbas + 1);
    M().Poke(0xF3E4, uint8_t(c.r5));
    M().Poke(0xF3E5, uint8_t(c.r6));
    M().Poke(0xFFEA, uint8_t(c.r11));
    Run("func_setspriteaddress", Registers{});
    EXPECT_EQ(M().PeekWord(kAtrbas), c.attr) << c.mode;
    EXPECT_EQ(M().PeekWord(kPatbas), c.patterns) << c.mode;
  }
}

}  // namespace
}  // namespace runtime_bench
