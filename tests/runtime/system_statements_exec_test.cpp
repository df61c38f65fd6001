// Code of the song, effect, sound chip and address statements run on the Z80:
// song and effect numbers beyond the records or not loaded yet change
// nothing, and nothing is ever written outside the current records.
#include "asm/asm_state.h"
#include "asm/symbols.h"
#include "statements/effects.h"
#include "statements/machine.h"
#include "statements/music.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

constexpr uint16_t kFlags = 0xCB7F;

class SystemStatementRun : public GeneratedCodeTest {
 protected:
  // Loads the code and sets A (a BYTE variable) to the number.
  void SetUp() override {
    GeneratedCodeTest::SetUp();
    core::g_musicPlayerImported = core::g_effectPlayerImported = true;
  }
  bool LoadWithNumber(const String& code, uint8_t number) {
    if (!Load(code)) return false;
    M().Poke(AddressOf("A"), number);
    M().AllowWrites(kFlags, kFlags);
    return true;
  }
  void Record(uint16_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) M().Poke(static_cast<uint16_t>(address + i), bytes[i]);
  }
  std::vector<uint8_t> Bytes(uint16_t address, size_t n) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) out.push_back(M().Peek(static_cast<uint16_t>(address + i)));
    return out;
  }
};

TEST_F(SystemStatementRun, PlayMusicStartsOnlyLoadedSongsWithinTheRecords) {
  String code = statements::CompilePlayMusicStatement(u"_*playmusic*_ A");
  ASSERT_FALSE(core::g_compileErrorFlag);
  // Song 3 loaded: tables, main entry $4567, loop entry $4589, page byte 4, index 2.
  const std::vector<uint8_t> song3 = {0x00, 0x41, 0x10, 0x41, 0x20, 0x41, 0x67, 0x45, 0x89, 0x45, 4, 2};
  for (int number : {3, 0, 40, 41, 52, 200, 255}) {
    ASSERT_TRUE(LoadWithNumber(code, static_cast<uint8_t>(number)));
    M().AllowWrites(0xCD00, 0xCD0B);
    Record(static_cast<uint16_t>(0xCD10 + 12 * 3), song3);
    // What a song number past the records would read: the effect records.
    for (uint16_t a = 0xCF00; a < 0xD000; ++a) M().Poke(a, 0x5A);
    int calls = 0;
    M().SetTrap(0xD000, [&](Z80Machine&, Registers& regs) {
      ++calls;
      EXPECT_EQ(regs.A(), 2);
      EXPECT_EQ(regs.hl, 0x4567);
    });
    Run();
    const bool plays = number == 3;
    EXPECT_EQ(calls, plays ? 1 : 0) << number;
    EXPECT_EQ(Bytes(0xCD00, 12), plays ? song3 : std::vector<uint8_t>(12, 0)) << number;
    EXPECT_EQ(M().Peek(kFlags), plays ? 0x02 : 0x00) << number;
  }
}

TEST_F(SystemStatementRun, PlayEffectStartsOnlyLoadedEffectsWithinTheRecords) {
  String code = statements::CompilePlayEffectStatement(u"_*playeffect*_ A");
  ASSERT_FALSE(core::g_compileErrorFlag);
  const std::vector<uint8_t> effect47 = {2, 0x34, 0x52, 0x00, 0x43};
  for (int number : {47, 0, 48, 52, 60, 255}) {
    ASSERT_TRUE(LoadWithNumber(code, static_cast<uint8_t>(number)));
    M().AllowWrites(0xCF00, 0xCF04);
    M().AllowWrites(0xFC08, 0xFC08);
    M().Poke(0xFC08, 9);
    Record(static_cast<uint16_t>(0xCF10 + 5 * 47), effect47);
    // Records 48 and up would be the music hook's RAM copy.
    for (uint16_t a = 0xD000; a < 0xD100; ++a) M().Poke(a, 0x5A);
    M().Poke(kFlags, 0x02);
    Run();
    const bool plays = number == 47;
    EXPECT_EQ(Bytes(0xCF00, 5), plays ? effect47 : std::vector<uint8_t>(5, 0)) << number;
    EXPECT_EQ(M().Peek(0xFC08), plays ? 0 : 9) << number;
    EXPECT_EQ(M().Peek(kFlags), plays ? 0x06 : 0x02) << number;
  }
}

TEST_F(SystemStatementRun, SoundWritesTheRegisterThroughTheBios) {
  String code = statements::CompileSoundStatement(u"_*sound*_ A,B");
  ASSERT_FALSE(core::g_compileErrorFlag);
  struct Case {
    uint8_t reg, value, written;
  };
  // The mixer register keeps the I/O port directions: bit 6 clear, bit 7 set.
  const Case cases[] = {{7, 184, 184}, {7, 0xFF, 0xBF}, {7, 0, 0x80}, {8, 15, 15}, {0, 0xFF, 0xFF}, {13, 0x4E, 0x4E}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadWithNumber(code, c.reg));
    M().Poke(AddressOf("B"), c.value);
    std::vector<std::pair<int, int>> writes;
    M().SetTrap(0x0093, [&](Z80Machine&, Registers& regs) { writes.push_back({regs.A(), regs.de & 0xFF}); });
    Run();
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{c.reg, c.written}})) << int(c.reg);
  }
}

TEST_F(SystemStatementRun, AddressesAreTheAssemblersOwn) {
  core::g_labelMode = 1;
  String code = statements::CompileGetAddressVarStatement(u"_*getaddressvar*_ I,X") +
                statements::CompileGetAddressLineStatement(u"_*getaddressline*_ J,HERE") +
                u"ret\r\nnop\r\nLAB_HERE:\r\n";
  ASSERT_FALSE(core::g_compileErrorFlag);
  ASSERT_TRUE(Load(code));
  Run();
  EXPECT_EQ(M().PeekWord(AddressOf("I")), AddressOf("X"));
  int here = assembler::FindSymbol(u"LAB_HERE");
  ASSERT_GE(here, 0);
  EXPECT_EQ(M().PeekWord(AddressOf("J")), assembler::g_symbolValues[static_cast<size_t>(here)]);
}

}  // namespace
}  // namespace runtime_bench
