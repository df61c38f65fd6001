// The interrupt handler and the two player hooks as the generated program
// copies them to RAM, run on the Z80 with a model of the page mapping: every
// routine that runs in its own page finds that page mapped, also when the
// interrupt comes while the music player's start routine runs, and the page
// of the main program is mapped again afterwards.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/interrupt_code.h"
#include "driver/init.h"
#include "platform/text.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {
namespace {

// Cells where the test routines note the page they found mapped.
constexpr uint16_t kSeenBySongStart = 0xC000, kSeenByUser = 0xC001, kSeenByEffect = 0xC002,
                   kSeenBySongLoop = 0xC003;

struct Target {
  int target;
  const char* readMapped;  // how a routine reads the page byte mapped at $4000
  int mainPage, songPage, userPage, effectPage;  // page bytes of pages 0, 2, 3, 1
};

class InterruptHooks : public ::testing::TestWithParam<Target> {
 protected:
  static void SetUpTestSuite() { driver::InitGlobals(); }

  void SetUp() override {
    const Target& t = GetParam();
    core::g_target = t.target;
    core::g_musicPlayerImported = core::g_effectPlayerImported = true;
    auto note = [&](uint16_t cell) {
      return std::string("  ") + t.readMapped + "\n  ld (" + std::to_string(cell) + "),a\n  ret\n";
    };
    // SONGSTART takes an interrupt (a call of the handler) before it notes
    // its page, as if the interrupt came while the player started a song.
    std::string source = "SONGSTART:\n  call $CB83\n" + note(kSeenBySongStart) + "USER:\n" +
                         note(kSeenByUser) + "EFFECT:\n" + note(kSeenByEffect) + "SONGLOOP:\n" +
                         note(kSeenBySongLoop);
    source += "  org $CB83\n" + Text(core::FillInterruptHandler(u"@CALLINTR@"));
    source += "  org $D000\n" + Text(core::FillWyzPlayerCall(u"@CALLWYZPLAYER@"));
    source += "  org $D080\n" + Text(core::FillMyPlayerCall(u"@CALLMYPLAYER@"));
    image_ = AssembleLibrary({}, source);
    ASSERT_EQ(image_.error, "");
    machine_.Load(RuntimeImage::kOrigin, image_.bytes);
    machine_.OnPortIn([this](uint16_t port) { return (port & 0xFF) == 0xFD ? segment_ : uint8_t{0xFF}; });
    machine_.OnPortOut([this](uint16_t port, uint8_t value) {
      if ((port & 0xFF) == 0xFD) segment_ = value;
    });
    machine_.AllowWrites(0x5000, 0x5000);
    machine_.AllowWrites(0x7000, 0x7000);
    machine_.AllowWrites(0xC000, 0xC003);
    machine_.AllowWrites(0xCCFF, 0xCCFF);
    machine_.AllowWrites(0xCB7F, 0xCB7F);
    Map(t.mainPage);
    // The song, the user routine and the effect, each in a page of its own.
    machine_.Poke(0xCD0A, static_cast<uint8_t>(t.songPage));
    machine_.PokeWord(0xCD08, image_.Address("SONGLOOP"));
    machine_.Poke(0xCB80, 0xC3);
    machine_.PokeWord(0xCB81, image_.Address("USER"));
    machine_.Poke(0xCCFE, static_cast<uint8_t>(t.userPage));
    machine_.Poke(0xCF00, static_cast<uint8_t>(t.effectPage));
    machine_.PokeWord(0xCF01, image_.Address("EFFECT"));
  }

  static std::string Text(const String& text) { return platform::NarrowToBytes(text); }

  void Map(int pageByte) {
    if (GetParam().target == 1) {
      segment_ = static_cast<uint8_t>(pageByte);
    } else {
      machine_.Poke(0xCCFF, static_cast<uint8_t>(pageByte));
      machine_.Poke(0x5000, static_cast<uint8_t>(pageByte));
      machine_.Poke(0x7000, static_cast<uint8_t>(pageByte + 1));
    }
  }
  void ExpectMainPageMapped() {
    const Target& t = GetParam();
    if (t.target == 1) {
      EXPECT_EQ(segment_, t.mainPage);
      return;
    }
    EXPECT_EQ(machine_.Peek(0x5000), t.mainPage);
    EXPECT_EQ(machine_.Peek(0x7000), t.mainPage + 1);
    EXPECT_EQ(machine_.Peek(0xCCFF), t.mainPage);
  }
  void Run(uint16_t address, uint8_t a, uint16_t hl) {
    CallResult result = machine_.Call(address, Registers{static_cast<uint16_t>(a << 8), 0, 0, hl});
    ASSERT_TRUE(result.returned);
    EXPECT_TRUE(machine_.BadWrites().empty()) << std::hex << machine_.BadWrites().front();
  }

  RuntimeImage image_;
  Z80Machine machine_;
  uint8_t segment_ = 0;
};

// A song started while the user routine and an effect run on every interrupt.
TEST_P(InterruptHooks, AnInterruptDuringTheSongStartReturnsToTheSongPage) {
  const Target& t = GetParam();
  machine_.Poke(0xCB7F, 0x05);
  Run(core::g_ramMusicPlayerCode, 0, image_.Address("SONGSTART"));
  EXPECT_EQ(machine_.Peek(kSeenByUser), t.userPage);
  EXPECT_EQ(machine_.Peek(kSeenByEffect), t.effectPage);
  EXPECT_EQ(machine_.Peek(kSeenBySongStart), t.songPage);
  ExpectMainPageMapped();
}

TEST_P(InterruptHooks, EachRoutineOfAnInterruptRunsInItsPage) {
  const Target& t = GetParam();
  machine_.Poke(0xCB7F, 0x07);
  Run(core::g_ramInterruptHandler, 0, 0);
  EXPECT_EQ(machine_.Peek(kSeenByUser), t.userPage);
  EXPECT_EQ(machine_.Peek(kSeenBySongLoop), t.songPage);
  EXPECT_EQ(machine_.Peek(kSeenByEffect), t.effectPage);
  EXPECT_EQ(machine_.Peek(0xCB7F), 0x07);  // the busy bit is clear again
  ExpectMainPageMapped();
}

INSTANTIATE_TEST_SUITE_P(Targets, InterruptHooks,
                         ::testing::Values(Target{0, "ld a,($5000)", 0, 4, 6, 2},
                                           Target{1, "in a,($fd)", 2, 4, 5, 3}),
                         [](const auto& info) { return info.param.target == 0 ? "Rom" : "Disk"; });

}  // namespace
}  // namespace runtime_bench
