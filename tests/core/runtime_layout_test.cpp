// The runtime routines run from RAM copies whose entry points and return
// addresses are fixed numbers in the generated text. Assembling them with an
// independent assembler (pasmo) checks those numbers against real encodings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/conversions.h"
#include "core/globals.h"
#include "core/interrupt_code.h"
#include "core/page_switch.h"
#include "core/startup_code.h"
#include "core/text_helpers.h"
#include "driver/init.h"
#include "platform/text.h"

using namespace core;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

bool HavePasmo() { return std::system("command -v pasmo >/dev/null 2>&1") == 0; }

std::optional<Bytes> Assemble(const String& text) {
  fs::path dir = fs::temp_directory_path() / ("vorlane_layout_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path src = dir / "t.asm", bin = dir / "t.bin";
  std::ofstream(src, std::ios::binary) << platform::NarrowToBytes(text);
  std::string cmd = "pasmo " + src.string() + " " + bin.string() + " >/dev/null 2>&1";
  std::optional<Bytes> out;
  if (std::system(cmd.c_str()) == 0) {
    std::ifstream in(bin, std::ios::binary);
    out = Bytes(std::istreambuf_iterator<char>(in), {});
  }
  fs::remove_all(dir);
  return out;
}

// The routine's text assembled at the address of its RAM copy.
Bytes AssembleAt(int base, const String& text) {
  auto bytes = Assemble(u"org " + IntToText(base) + u"\r\n" + text);
  EXPECT_TRUE(bytes.has_value()) << "pasmo rejected the routine";
  return bytes.value_or(Bytes());
}

// Every "ld de,$XXXX" pushes a return address: it must be the byte right
// after a "jp (hl)" of the same copy.
void ExpectReturnPointsFollowJumps(int base, const String& text, const Bytes& bytes) {
  int found = 0;
  for (const String& line : SplitLines(text)) {
    if (!StartsWith(line, u"ld de,$")) continue;
    int offset = HexTextToInt(line.substr(7)) - base;
    ASSERT_GT(offset, 0);
    ASSERT_LE(offset, static_cast<int>(bytes.size()));
    EXPECT_EQ(bytes[offset - 1], 0xE9) << "return point " << offset;
    ++found;
  }
  EXPECT_GT(found, 0);
}

class RuntimeLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePasmo()) GTEST_SKIP() << "pasmo is not installed";
    driver::InitGlobals();
  }
};

TEST_F(RuntimeLayout, PageSwitchEntriesAndLengths) {
  struct Case {
    int target, length, returnPoint, jumpEntry;
    Bytes jumpEntryBytes;
  };
  const Case cases[] = {{0, 42, 19, kPageJumpEntryRom, {0x32, 0xFF, 0xCC}},
                        {1, 19, 12, kPageJumpEntryDisk, {0xD3, 0xFD}}};
  g_extraPageCount = 1;
  for (const Case& c : cases) {
    g_target = c.target;
    String text = FillPageSwitchCode(u"@PAGESHEADER@");
    Bytes bytes = AssembleAt(g_ramPageSwitchCode, text);
    ASSERT_EQ(static_cast<int>(bytes.size()), c.length);
    ExpectReturnPointsFollowJumps(g_ramPageSwitchCode, text, bytes);
    EXPECT_EQ(bytes[c.returnPoint], 0xF1);  // pop af
    EXPECT_EQ(
        Bytes(bytes.begin() + c.jumpEntry, bytes.begin() + c.jumpEntry + c.jumpEntryBytes.size()),
        c.jumpEntryBytes);
    EXPECT_EQ(bytes.back(), 0xE9);
    EXPECT_LE(c.length, 42);  // the start-up code copies 42 bytes
  }
}

TEST_F(RuntimeLayout, PlayerHooksEntriesAndLengths) {
  struct Case {
    int target, musicLength, loopEntry, effectLength;
  };
  const Case cases[] = {{0, 44, kWyzLoopEntryRom, 37}, {1, 42, kWyzLoopEntryDisk, 20}};
  g_musicPlayerImported = g_effectPlayerImported = true;
  for (const Case& c : cases) {
    g_target = c.target;
    String music = FillWyzPlayerCall(u"@CALLWYZPLAYER@");
    Bytes musicBytes = AssembleAt(g_ramMusicPlayerCode, music);
    ASSERT_EQ(static_cast<int>(musicBytes.size()), c.musicLength);
    ExpectReturnPointsFollowJumps(g_ramMusicPlayerCode, music, musicBytes);
    // The loop entry starts with "ld hl,($cd08)".
    EXPECT_EQ(Bytes(musicBytes.begin() + c.loopEntry, musicBytes.begin() + c.loopEntry + 3),
              (Bytes{0x2A, 0x08, 0xCD}));
    String effect = FillMyPlayerCall(u"@CALLMYPLAYER@");
    Bytes effectBytes = AssembleAt(g_ramEffectPlayerCode, effect);
    ASSERT_EQ(static_cast<int>(effectBytes.size()), c.effectLength);
    ExpectReturnPointsFollowJumps(g_ramEffectPlayerCode, effect, effectBytes);
    EXPECT_LE(c.musicLength, 64);
    EXPECT_LE(c.effectLength, 64);
  }
}

TEST_F(RuntimeLayout, InterruptHandlerFitsItsCopyInEveryVariant) {
  for (int target : {0, 1}) {
    for (int players = 0; players < 4; ++players) {
      g_target = target;
      g_musicPlayerImported = (players & 1) != 0;
      g_effectPlayerImported = (players & 2) != 0;
      Bytes bytes = AssembleAt(g_ramInterruptHandler, FillInterruptHandler(u"@CALLINTR@"));
      int expected = (target == 0 ? 50 : 33) + 8 * ((players & 1) + (players >> 1));
      EXPECT_EQ(static_cast<int>(bytes.size()), expected) << target << " " << players;
      EXPECT_LE(bytes.size(), 124u);
    }
  }
}

// The cartridge header: "AB", INIT at $4010, and the four hook bytes at
// $4020 that INIT copies to H.STKE.
TEST_F(RuntimeLayout, RomHeaderLayout) {
  g_target = 0;
  String page = u"org 4000h\r\n@ROMHEADER@@CALLINTR@start:\r\n@HEADERINCLUDE@";
  page = FillStartupCode(FillInterruptHandler(FillRomHeader(page))) + MainPageEndCode();
  auto bytes = Assemble(page);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_GT(bytes->size(), 0x24u);
  EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 4), (Bytes{'A', 'B', 0x10, 0x40}));
  EXPECT_EQ(Bytes(bytes->begin() + 4, bytes->begin() + 16), Bytes(12, 0));
  EXPECT_EQ((*bytes)[0x10], 0x79);  // ld a,c
  EXPECT_EQ((*bytes)[0x20], 0xF7);  // rst 30h
  // The page ends in "jr" to itself.
  EXPECT_EQ(Bytes(bytes->end() - 2, bytes->end()), (Bytes{0x18, 0xFE}));
}

}  // namespace
