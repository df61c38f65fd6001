// The Z80 music and effect players against the host model, interrupt by
// interrupt: every register write, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/runtime/music_bench.h"
#include "tests/runtime/music_model.h"
#include "tests/runtime/music_songs.h"

namespace runtime_bench {
namespace {

using music_model::FormatWrites;
using music_model::Writes;

// Something a program does between two interrupts.
struct Action {
  enum Kind { kPlay, kPause, kResume, kEffect } kind;
  int at;     // before this interrupt
  int n = 0;  // song or effect
};

std::vector<SongSource> AllSongs() {
  std::vector<SongSource> songs;
  for (const auto& song : BenchSongs()) songs.push_back(song.source);
  return songs;
}

int SongIndex(const std::string& name) {
  const auto& songs = BenchSongs();
  for (size_t i = 0; i < songs.size(); ++i)
    if (songs[i].name == name) return static_cast<int>(i);
  ADD_FAILURE() << "no song " << name;
  return 0;
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench_ = std::make_unique<MusicBench>(AllSongs(), BenchEffects());
    ASSERT_EQ(bench_->Error(), "");
  }

  // Runs the actions and interrupts on the Z80 and on the model; returns the
  // model's writes per interrupt.
  std::vector<Writes> Compare(int interrupts, const std::vector<Action>& actions) {
    MusicBench& z80 = *bench_;
    music_model::MusicPlayer music(z80.Memory());
    music_model::EffectPlayer effect(z80.Memory());
    music_model::Psg psg;
    bool musicOn = false, effectOn = false;
    std::vector<Writes> trace;
    for (int k = 0; k < interrupts; ++k) {
      for (const Action& a : actions) {
        if (a.at != k) continue;
        switch (a.kind) {
          case Action::kPlay: {
            Writes expected = music.Start(z80.Song(a.n));
            psg.Apply(expected);
            EXPECT_EQ(FormatWrites(z80.PlayMusic(a.n)), FormatWrites(expected)) << "start of song " << a.n;
            musicOn = true;
            break;
          }
          case Action::kPause: {
            Writes expected = music.Pause();
            psg.Apply(expected);
            EXPECT_EQ(FormatWrites(z80.PauseMusic()), FormatWrites(expected)) << "pause at " << k;
            break;
          }
          case Action::kResume:
            music.Resume();
            z80.ResumeMusic();
            break;
          case Action::kEffect:
            effect.Start(z80.Effect(a.n));
            z80.PlayEffect(a.n);
            effectOn = true;
            break;
        }
      }
      Writes expected;
      if (musicOn) expected = music.Tick();
      psg.Apply(expected);
      if (effectOn) {
        Writes fx = effect.Tick(psg);
        psg.Apply(fx);
        expected.insert(expected.end(), fx.begin(), fx.end());
      }
      Writes actual = z80.Interrupt();
      EXPECT_EQ(FormatWrites(actual), FormatWrites(expected)) << "interrupt " << k;
      if (FormatWrites(actual) != FormatWrites(expected)) break;
      trace.push_back(expected);
    }
    EXPECT_EQ(z80.Faults(), "");
    return trace;
  }

  std::unique_ptr<MusicBench> bench_;
};

// Register values of the constructed song from the format notes, in the
// newer reference order (one interrupt earlier than the older player).
TEST_F(MusicPlayerTest, ConstructedSongGivesTheNotedRegisters) {
  std::vector<Writes> trace = Compare(16, {{Action::kPlay, 0, SongIndex("mini")}});
  ASSERT_EQ(trace.size(), 16u);
  const std::pair<int, const char*> rows[] = {
      {1, "0=0 1=0 2=0 3=0 4=0 5=0 6=0 7=184 8=0 9=0 10=0 11=0 12=0"},
      {2, "0=172 1=1 2=172 3=1 4=0 5=0 6=5 7=156 8=12 9=16 10=15 11=53 12=0"},
      {3, "0=172 1=1 2=172 3=1 4=0 5=0 6=5 7=156 8=11 9=16 10=12 11=53 12=0"},
      {4, "0=83 1=1 2=172 3=1 4=0 5=0 6=5 7=156 8=8 9=16 10=8 11=53 12=0"},
      {5, "0=29 1=1 2=172 3=1 4=138 5=3 6=0 7=184 8=8 9=16 10=10 11=53 12=0 13=8"},
      {9, "0=29 1=1 2=172 3=1 4=0 5=0 6=0 7=184 8=10 9=16 10=18 11=200 12=1 13=10"},
      {14, "0=83 1=1 2=0 3=0 4=137 5=3 6=0 7=184 8=1 9=16 10=12 11=213 12=0 13=14"},
  };
  for (const auto& [k, text] : rows) EXPECT_EQ(FormatWrites(trace[k - 1]), text) << "interrupt " << k;
}

// Each bench song alone for 600 interrupts: loops, tempo changes,
// percussion on each channel, envelopes, the mended faults, the end.
TEST_F(MusicPlayerTest, EverySongAsTheModel) {
  for (size_t n = 0; n < BenchSongs().size(); ++n) {
    SCOPED_TRACE(BenchSongs()[n].name);
    SetUp();
    Compare(600, {{Action::kPlay, 0, static_cast<int>(n)}});
  }
}

// Pausing silences the channels at once and releases the chip; resuming
// continues, channels in envelope mode included; a second song started
// during the first starts from its first row; effects play over the music.
TEST_F(MusicPlayerTest, PauseResumeSwitchAndEffects) {
  int envelopes = SongIndex("envelopes"), mini = SongIndex("mini");
  std::vector<Writes> trace = Compare(
      400, {{Action::kPlay, 0, envelopes}, {Action::kPause, 20}, {Action::kResume, 31}, {Action::kEffect, 40, 0},
            {Action::kPause, 45}, {Action::kEffect, 47, 1}, {Action::kResume, 60}, {Action::kPlay, 90, mini},
            {Action::kEffect, 95, 2}, {Action::kPlay, 200, envelopes}, {Action::kPause, 250},
            {Action::kResume, 251}});
  ASSERT_GE(trace.size(), 30u);
  // PauseMusic writes the zero volumes itself; while paused the player
  // writes nothing; the first interrupt after the resume writes the song's
  // registers again, channel A (envelope mode) at 16 with its shape.
  for (int k = 20; k < 31; ++k) EXPECT_EQ(FormatWrites(trace[k]), "") << "interrupt " << k;
  EXPECT_NE(FormatWrites(trace[31]).find("8=16"), std::string::npos) << FormatWrites(trace[31]);
  EXPECT_NE(FormatWrites(trace[31]).find("13="), std::string::npos) << FormatWrites(trace[31]);
}

// A song started over a paused one with its percussion effect running
// sounds exactly as when started alone.
TEST_F(MusicPlayerTest, SongStartedOverAnotherPlaysFromItsFirstRow) {
  int mini = SongIndex("mini");
  std::vector<Writes> alone = Compare(60, {{Action::kPlay, 0, mini}});
  SetUp();
  std::vector<Writes> over = Compare(
      100, {{Action::kPlay, 0, SongIndex("percussion_a")}, {Action::kPause, 39}, {Action::kPlay, 40, mini}});
  ASSERT_EQ(over.size(), 100u);
  for (int k = 0; k < 60; ++k) EXPECT_EQ(FormatWrites(over[40 + k]), FormatWrites(alone[k])) << k;
}

TEST_F(MusicPlayerTest, EndedSongStaysSilentAndResumeDoesNotRestartIt) {
  std::vector<Writes> trace =
      Compare(120, {{Action::kPlay, 0, SongIndex("ending")}, {Action::kResume, 60}, {Action::kPause, 70}});
  ASSERT_EQ(trace.size(), 120u);
  // Once the song has ended (silenced at its end) the player writes nothing.
  EXPECT_EQ(FormatWrites(trace.back()), "");
}

int Register(const Writes& writes, int reg) {
  int value = -1;
  for (const auto& w : writes)
    if (w.reg == reg) value = w.value;
  return value;
}

// Where the reference player plays garbage or hangs, ours is silent or holds:
// notes before channel A's first instrument, channel B's instrument past its
// non-looped end; channel C loops onto its end byte and holds its note.
TEST_F(MusicPlayerTest, MendedFaultsAreSilentOrHold) {
  std::vector<Writes> trace = Compare(60, {{Action::kPlay, 0, SongIndex("faults")}});
  ASSERT_EQ(trace.size(), 60u);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Register(trace[k], 8), 0) << k;
  EXPECT_EQ(Register(trace[7], 8), 12);
  EXPECT_EQ(Register(trace[1], 9), 13);
  EXPECT_EQ(Register(trace[3], 9), 9);
  for (int k = 4; k <= 16; ++k) EXPECT_EQ(Register(trace[k], 9), 0) << k;
  EXPECT_EQ(Register(trace[17], 9), 13);
  for (int k = 20; k < 60; ++k) {  // the arpeggio's G4 (period 285) with its vibrato, still sounding
    EXPECT_EQ(Register(trace[k], 5), 1) << k;
    EXPECT_NEAR(Register(trace[k], 4), 29, 1) << k;
    EXPECT_EQ(Register(trace[k], 10), 10) << k;
  }
}

// An index beyond the page's song table: the player silences the chip and
// stays silent instead of reading a song from a wrong address.
TEST_F(MusicPlayerTest, SongIndexBeyondTheTableIsSilent) {
  MusicBench& z80 = *bench_;
  z80.PlayMusic(0);
  z80.Interrupt();
  z80.Interrupt();
  Writes start = z80.PlayMusic(0);
  Z80Machine& m = z80.Machine();
  Registers in;
  in.af = 0xC800;  // A = 200
  CallResult r = m.Call(m.PeekWord(0xCD06), in);
  EXPECT_TRUE(r.returned);
  EXPECT_TRUE(m.BadWrites().empty());
  const std::string silence = "0=0 1=0 2=0 3=0 4=0 5=0 6=0 7=184 8=0 9=0 10=0 11=0 12=0";
  EXPECT_EQ(FormatWrites(start), silence);
  // No song runs: the interrupts leave the sound chip alone.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(FormatWrites(z80.Interrupt()), "");
}

TEST_F(MusicPlayerTest, EffectsAloneAndRestartedOverEachOther) {
  Compare(40, {{Action::kEffect, 0, 0}, {Action::kEffect, 2, 1}, {Action::kEffect, 10, 2}, {Action::kEffect, 30, 1}});
}

std::string ShippedFile(const std::string& name) {
  std::ifstream file(std::string(VORLANE_SOURCE_DIR) + "/examples/sound/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The song and the explosion that come with the sound examples play on the
// players as on the model, with the notes they are written with.
class SoundExamplesTest : public MusicPlayerTest {
 protected:
  void SetUp() override {
    std::string mus = ShippedFile("song.mus");
    ASSERT_FALSE(mus.empty());
    SongSource song{std::vector<uint8_t>(mus.begin(), mus.end()), ShippedFile("song.mus.asm")};
    bench_ = std::make_unique<MusicBench>(std::vector<SongSource>{song},
                                          std::vector<std::string>{ShippedFile("boom.eff.asm")});
    ASSERT_EQ(bench_->Error(), "");
  }
};

TEST_F(SoundExamplesTest, TheShippedSongAndEffectPlayAsWritten) {
  // 16 rows of 6 interrupts, twice over: the loop too; the explosion at 40.
  std::vector<Writes> trace = Compare(200, {{Action::kPlay, 0, 0}, {Action::kEffect, 40, 0}});
  ASSERT_EQ(trace.size(), 200u);
  auto sounds = [&](int k, int reg, int value) {
    for (const music_model::Write& w : trace[k])
      if (w.reg == reg && w.value == value) return true;
    return false;
  };
  // C4 (period 428) on channel A and C3 (855) on channel B from the first
  // row, again after the loop; the explosion's noise period 6 on channel B.
  for (int k : {2, 98}) {
    EXPECT_TRUE(sounds(k, 0, 428 % 256) && sounds(k, 1, 428 / 256)) << "interrupt " << k;
    EXPECT_TRUE(sounds(k, 2, 855 % 256) && sounds(k, 3, 855 / 256)) << "interrupt " << k;
  }
  // E4 (339) in the third row, two rows of 6 interrupts later.
  EXPECT_TRUE(sounds(14, 0, 339 % 256) && sounds(14, 1, 339 / 256));
  EXPECT_FALSE(sounds(14, 0, 428 % 256));
  EXPECT_TRUE(sounds(40, 6, 6));
}

// The README's example effect, in a page of its own.
TEST(EffectExampleTest, PlaysItsFramesThenFallsSilent) {
  std::ifstream file(std::string(VORLANE_SOURCE_DIR) + "/examples/sound/laser.eff.asm", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  MusicBench bench({}, {text.str()});
  ASSERT_EQ(bench.Error(), "");
  music_model::EffectPlayer model(bench.Memory());
  music_model::Psg psg;
  bench.PlayEffect(0);
  model.Start(bench.Effect(0));
  std::vector<std::string> seen;
  for (int k = 0; k < 12; ++k) {
    Writes expected = model.Tick(psg);
    psg.Apply(expected);
    EXPECT_EQ(FormatWrites(bench.Interrupt()), FormatWrites(expected)) << "interrupt " << k;
    seen.push_back(FormatWrites(expected));
  }
  EXPECT_EQ(seen[0], "4=40 5=0 10=15 7=32");
  EXPECT_EQ(seen[6], "4=50 5=1 10=9 7=32");
  EXPECT_EQ(seen[8], "4=0 5=0 10=6 6=12 7=4");
  EXPECT_EQ(seen[10], "10=0");
  EXPECT_EQ(seen[11], "");
  EXPECT_EQ(bench.Faults(), "");
}

TEST(MusicModelTest, SongPlacedFromItsFiles) {
  music_model::Memory memory{};
  SongSource mini = MiniSong();
  auto placed = music_model::PlaceSong(mini.mus, mini.tables, 0x9000, memory);
  ASSERT_EQ(placed.error, "");
  MusicBench bench({mini});
  ASSERT_EQ(bench.Error(), "");
  music_model::MusicPlayer fromFiles(memory), fromPage(bench.Memory());
  fromFiles.Start(placed.addresses);
  fromPage.Start(bench.Song(0));
  for (int k = 0; k < 300; ++k) ASSERT_EQ(FormatWrites(fromFiles.Tick()), FormatWrites(fromPage.Tick())) << k;
  EXPECT_NE(music_model::PlaceSong(mini.mus, "X: DB 1", 0x9000, memory).error, "");
}

TEST(MusicModelTest, TablesLaidOutFromTheirText) {
  music_model::Memory memory{};
  auto layout = music_model::LayOutTables(
      "; comment\r\nTABLA_PAUTAS: DW PAUTA_1,0\r\nPAUTA_1:\tDB\t12,-1,130\r\nX: DW 7", 0x8000, memory);
  ASSERT_EQ(layout.error, "");
  EXPECT_EQ(layout.labels["PAUTA_1"], 0x8004);
  EXPECT_EQ(memory[0x8000], 0x04);
  EXPECT_EQ(memory[0x8001], 0x80);
  EXPECT_EQ(memory[0x8005], 0xFF);
  EXPECT_EQ(layout.end, 0x8009);
  EXPECT_NE(music_model::LayOutTables("PAUTA_1: DB 1,x\r\n", 0, memory).error, "");
}

}  // namespace
}  // namespace runtime_bench
