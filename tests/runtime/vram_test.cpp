// VRAM reads and writes, block copies, video-processor values, palette,
// pages, scrolling and the keyboard routines, on the modelled machine.
#include <gtest/gtest.h>

#include <vector>

#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

using VramTest = VdpTest;

// Entry that RegisterWrites traps; each call there is logged as (C, B), that is (register, value).
constexpr uint16_t kWrtvdp = 0x0047;

// 17-bit VRAM address of address a of the active page.
uint32_t PageAddress(int mode, int page, uint32_t a) {
  // Modes below 5 wrap within 16 KB, so mode 2 address $7FFF lands on $3FFF.
  if (mode < 5) return a & 0x3FFF;
  // Modes 5 and 6 have 32 KB pages and modes 7 and up have 64 KB pages. Mode 5 page 3 $7FFF gives
  // $1FFFF, and the mask wraps past 128 KB to 0.
  return ((mode >= 7 ? page * 0x10000u : page * 0x8000u) + a) & 0x1FFFF;
}

TEST_F(VramTest, VpokeAndVpeekCountFromTheActivePage) {
  struct Case {
    int version, mode, page;
    uint32_t address;
  };
  for (Case c : {Case{0, 2, 0, 0x1800}, {0, 2, 0, 0x7FFF}, {1, 2, 0, 0x3FFF}, {1, 5, 1, 0x10},
                 {1, 5, 3, 0x7FFF}, {1, 6, 2, 0x4000}, {1, 8, 1, 0xFFFF}, {1, 7, 1, 0x8000}}) {
    Screen(c.version, c.mode, c.page);
    Registers in;
    in.hl = uint16_t(c.address);
    // A, the high byte of AF, carries the value that is poked.
    in.af = 0x5A00;
    Run("func_vpoke", in);
    uint32_t at = PageAddress(c.mode, c.page, c.address);
    expected_[at] = 0x5A;
    EXPECT_EQ(Difference(), -1) << c.mode << " " << c.address;
    // VRAM is set directly, so vpeek has to read from the same mapped address with HL unchanged.
    vdp_->vram[at] = 0xC3;
    EXPECT_EQ(Run("func_vpeek", in).regs.A(), 0xC3) << c.mode << " " << c.address;
  }
}

TEST_F(VramTest, BlockCopiesBothWays) {
  constexpr uint16_t kRam = 0x9000;
  std::vector<uint8_t> data(600);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + 1);
  // In page 1 the mode 5 copy runs past $4000, and the mode 8 copy from $1FF00 wraps past $1FFFF
  // to $00158.
  for (auto [mode, page, address] : {std::tuple{5, 1, 0x3F00}, {2, 0, 0x1F00}, {8, 1, 0xFF00}}) {
    Screen(1, mode, page);
    M().Load(kRam, data);
    M().AllowWrites(0x9000, 0x9FFF);
    Registers in;
    in.de = kRam;
    in.hl = uint16_t(address);
    in.bc = uint16_t(data.size());
    Run("func_copyramtovram", in);
    for (size_t i = 0; i < data.size(); ++i) expected_[PageAddress(mode, page, address + i)] = data[i];
    ASSERT_EQ(Difference(), -1) << mode;
    // The read-back goes to $9400 through $9657, clear of the source at $9000 through $9257.
    in.de = 0x9400;
    Run("func_copyvramtoram", in);
    for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(M().Peek(uint16_t(0x9400 + i)), data[i]) << i;
    // A count of 0 must move no bytes either way; $9800 is never loaded, so it stays 0.
    in.bc = 0;  // nothing at all
    in.de = 0x9800;
    Run("func_copyvramtoram", in);
    Run("func_copyramtovram", in);
    EXPECT_EQ(Difference(), -1);
    EXPECT_EQ(M().Peek(0x9800), 0);
  }
}

TEST_F(VramTest, DrawBlocksRowByRow) {
  constexpr uint16_t kRam = 0x9000;
  std::vector<uint8_t> image(1024);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 13 + 5);
  struct Case {
    int mode, page;
    uint16_t address;
    int width, rows;
    bool extended;
    int sourceStride, destStride;
  };
  for (Case c : {Case{5, 1, 0x0104, 6, 5, false, 0, 0}, {8, 0, 0x7FFE, 4, 3, false, 0, 0},
                 {2, 0, 0x0000, 8, 3, false, 0, 0}, {5, 0, 0x0200, 3, 4, true, 10, 128},
                 {7, 1, 0x0010, 5, 2, true, 32, 1000}, {5, 0, 0x0010, 0, 4, false, 0, 0}}) {
    Screen(1, c.mode, c.page);
    M().Load(kRam, image);
    Registers in;
    in.de = kRam;
    in.hl = c.address;
    if (c.extended) {
      // The extended form takes a width byte at kGrpacx, a source stride at $FCB3 and a
      // destination stride word at $FCB5.
      M().Poke(kGrpacx, uint8_t(c.width));
      M().Poke(0xFCB3, uint8_t(c.sourceStride));
      M().PokeWord(0xFCB5, uint16_t(c.destStride));
    } else {
      M().PokeWord(kGrpacx, uint16_t(c.width));
    }
    M().PokeWord(kGrpacy, uint16_t(c.rows));
    Run(c.extended ? "func_drawblock_2" : "func_drawblock", in);
    // Bytes per VRAM line: 128 in modes 5 and 6, 256 otherwise.
    int line = c.mode == 5 || c.mode == 6 ? 128 : 256;
    int source = c.extended ? c.sourceStride : c.width, dest = c.extended ? c.destStride : line;
    // Mode 5 page 1 $0104 width 6: row 2 starts at $8000 + $0104 + 256 = $8204 and takes
    // image[12..17]. The last case has width 0 and expects no change.
    for (int r = 0; r < c.rows; ++r)
      for (int i = 0; i < c.width; ++i)
        expected_[PageAddress(c.mode, c.page, c.address + r * dest + i)] = image[r * source + i];
    EXPECT_EQ(Difference(), -1) << c.mode << " " << c.address;
  }
}

TEST_F(VramTest, VdpValuesAsMsxBasicNumbersThem) {
  Screen(1, 5);
  // Values 0 to 7 come from $F3DF on, 8 from $F3E7, and 9 to 24 from $FFE7 on.
  for (int i = 0; i < 8; ++i) M().Poke(uint16_t(0xF3DF + i), uint8_t(0x10 + i));
  for (int i = 0; i < 16; ++i) M().Poke(uint16_t(0xFFE7 + i), uint8_t(0x40 + i));
  M().Poke(0xF3E7, 0x9F);
  // Status registers 1 to 9 are read from the video processor itself, as n = -1 to -9.
  for (int i = 1; i <= 9; ++i) vdp_->status[i] = uint8_t(0xA0 + i);
  struct Case {
    int n, want;
  };
  for (Case c : {Case{0, 0x10}, {7, 0x17}, {8, 0x9F}, {9, 0x40}, {24, 0x4F}, {25, 0}, {-1, 0xA1}, {-9, 0xA9},
                 {-10, 0}, {-256, 0}, {300, 0}}) {
    Registers in;
    // HL holds n in two's complement, so -1 is $FFFF.
    in.hl = uint16_t(c.n);
    EXPECT_EQ(Run("func_getvdp", in).regs.hl, c.want) << c.n;
  }
  EXPECT_EQ(vdp_->reg[15], 0);  // the status register is 0 again for the BIOS
  // With version 0, 9 and -1 both give 0, while 3 still reads its copy.
  M().Poke(kMsxVersion, 0);     // an MSX1 has registers 0-7 and status 0 only
  for (Case c : {Case{3, 0x13}, {9, 0}, {-1, 0}}) {
    Registers in;
    in.hl = uint16_t(c.n);
    EXPECT_EQ(Run("func_getvdp", in).regs.hl, c.want) << c.n;
  }
}

TEST_F(VramTest, PaletteEntries) {
  Screen(1, 5);
  Registers in;
  // A is the entry, D red, H green and B blue; the expected word packs them as green << 8 | red <<
  // 4 | blue, which is $0274.
  in.af = 0x0500;  // entry 5: red 7, green 2, blue 4
  in.de = 0x0700;
  in.hl = 0x0200;
  in.bc = 0x0400;
  Run("func_setcolor", in);
  EXPECT_EQ(vdp_->palette[5], 0x0274);
  // Entry 16 is out of range, and on version 0 entry 3 is ignored, so only entry 5 ends up set.
  in.af = 0x1000;  // entry 16: none
  Run("func_setcolor", in);
  in.af = 0x0300;
  M().Poke(kMsxVersion, 0);
  Run("func_setcolor", in);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(vdp_->palette[i], i == 5 ? 0x0274 : 0) << i;
  }
}

// Register writes through the BIOS entry WRTVDP.
class RegisterWrites : public VdpTest {
 protected:
  void SetUp() override {
    VdpTest::SetUp();
    // C is the register number and B the value written.
    M().SetTrap(kWrtvdp, [this](Z80Machine&, Registers& r) { writes_.push_back({r.bc & 0xFF, r.bc >> 8}); });
  }
  std::vector<std::pair<int, int>> writes_;
};

TEST_F(RegisterWrites, SetPageShowsPagesOfBitmapScreens) {
  struct Case {
    int version, mode, page, r2;
  };
  for (Case c : {Case{1, 5, 0, 0x1F}, {1, 5, 3, 0x7F}, {1, 6, 4, -1}, {1, 7, 1, 0x3F}, {1, 8, 2, -1},
                 {1, 2, 1, -1}, {0, 5, 1, -1}}) {
    Screen(c.version, c.mode);
    M().AllowWrites(0xFAF5, 0xFAF5);  // DPPAGE
    writes_.clear();
    Registers in;
    in.af = uint16_t(c.page << 8);
    Run("func_setpage", in);
    // -1 marks a case that must write no register, such as page 4 in mode 6, mode 2, or version 0.
    if (c.r2 < 0) {
      EXPECT_TRUE(writes_.empty()) << c.mode << " " << c.page;
    } else {
      ASSERT_EQ(writes_.size(), 1u);
      EXPECT_EQ(writes_[0], std::pair(2, c.r2));
      // DPPAGE records the page once the register is written.
      EXPECT_EQ(M().Peek(0xFAF5), c.page);
    }
  }
}

TEST_F(RegisterWrites, ScrollRegistersByMachine) {
  struct Case {
    int version, x, y, mask, pages;
    std::vector<std::pair<int, int>> want;
  };
  // Version 0 writes nothing, version 1 writes only register 23, and version 2 also writes
  // registers 25 to 27. The register 26 and 27 pairs fit 8 * R26 - R27 = x mod 512: x = 10 gives
  // 16 - 6, and x = 511 gives 0 - 1.
  M().Poke(0xFFFA, 0x00);
  const Case cases[] = {
      {1, 10, 20, 1, 1, {{23, 20}}},
      {0, 10, 20, 1, 1, {}},
      {2, 10, 65535, 255, 255, {{26, 2}, {27, 6}}},
      {2, 65535, 65535, 1, 255, {{25, 2}}},
      {2, 65535, 5, 255, 1, {{23, 5}, {25, 1}}},
      {2, 511, 65535, 0, 0, {{26, 0}, {27, 1}}},
      {2, 8, 65535, 255, 255, {{26, 1}, {27, 0}}},
  };
  for (const Case& c : cases) {
    Screen(c.version, 5);
    writes_.clear();
    Registers in;
    in.de = uint16_t(c.x);
    in.hl = uint16_t(c.y);
    in.bc = uint16_t(c.mask << 8);
    in.af = uint16_t(c.pages << 8);
    Run("func_scroll_new", in);
    EXPECT_EQ(writes_, c.want) << c.version << " " << c.x << " " << c.y;
  }
}

TEST_F(RegisterWrites, ClearScreenAndKeys) {
  bool zero = false;
  // The routine must reach $00C3 with the Zero flag set.
  M().SetTrap(0x00C3, [&](Z80Machine&, Registers& r) { zero = r.Zero(); });
  Registers in;
  in.af = 0xFF00;
  Run("func_cls", in);
  EXPECT_TRUE(zero);

  int waiting = 0;
  // Zero set ($0040) means no key is waiting, so getchar gives 0; once a key is waiting, $009F
  // supplies $41.
  M().SetTrap(0x009C, [&](Z80Machine&, Registers& r) { r.af = waiting ? 0xFF00 : 0x0040; });
  M().SetTrap(0x009F, [&](Z80Machine&, Registers& r) { r.af = 0x4100; });
  EXPECT_EQ(Run("func_getchar", in).regs.A(), 0);
  waiting = 1;
  EXPECT_EQ(Run("func_getchar", in).regs.A(), 0x41);

  int row = -1;
  M().SetTrap(0x0141, [&](Z80Machine&, Registers& r) {
    row = r.A();
    r.af = 0xFB00;  // bit 2 of the row held
  });
  // H is the row and L the bit mask; a held key reads as 0, so $FB holds bit 2 (HL 255) but not
  // bit 3 (HL 0).
  in.hl = 0x0804;  // row 8, bit 2
  EXPECT_EQ(Run("func_getkey", in).regs.hl, 255);
  EXPECT_EQ(row, 8);
  in.hl = 0x0808;
  EXPECT_EQ(Run("func_getkey", in).regs.hl, 0);
}

}  // namespace
}  // namespace runtime_bench
