// Songs and an effect on an emulated MSX: a program loads two songs and an
// effect, plays the first song, plays the effect over it, pauses, resumes and
// switches to the second song. Every write to the sound chip is logged with
// the interrupts between them, and the log equals the host model of the
// players, interrupt by interrupt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/program_support.h"
#include "tests/runtime/music_model.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunShell;
using music_model::Writes;

// Interrupts between the statements, as the program waits for them.
constexpr int kEffectAfter = 30, kPauseAfter = 60, kResumeAfter = 80, kSwitchAfter = 100;
constexpr int kCompared = 140;  // interrupts compared from the first PlayMusic on

const char kProgram[] =
    "' Two songs and an effect: play, effect, pause, resume, switch.\r\n"
    "#ImportMusicPlayer\r\n"
    "#ImportEffectPlayer\r\n"
    "Dim N As Int\r\n"
    "Dim T As Int\r\n"
    "Dim S As Int\r\n"
    "Start:\r\n"
    "  LoadMusic 0,\"one\"\r\n"
    "  LoadMusic 1,\"two\"\r\n"
    "  LoadEffect 0,\"zap\"\r\n"
    "  N = 1\r\n"
    "  Gosub Wait\r\n"
    "  PlayMusic 0\r\n"
    "  N = 30\r\n"
    "  Gosub Wait\r\n"
    "  PlayEffect 0\r\n"
    "  N = 30\r\n"
    "  Gosub Wait\r\n"
    "  PauseMusic\r\n"
    "  N = 20\r\n"
    "  Gosub Wait\r\n"
    "  ResumeMusic\r\n"
    "  N = 20\r\n"
    "  Gosub Wait\r\n"
    "  PlayMusic 1\r\n"
    "Done: Goto Done\r\n"
    "\r\n"
    "' Returns right after the N-th interrupt from now.\r\n"
    "Wait:\r\n"
    "  T = TIME\r\n"
    "  T = T + N\r\n"
    "WaitLoop:\r\n"
    "  S = TIME\r\n"
    "  If S < T Then Goto WaitLoop\r\n"
    "  Return\r\n";

// Equal-tempered periods of the notes C2 to B6 (note codes 2 to 61).
std::string NoteTable() {
  std::string text = "DATOS_NOTAS: DW 0,0";
  for (int code = 2; code <= 61; ++code) {
    double f = 440.0 * std::pow(2.0, (code - 2 + 36 - 69) / 12.0);
    text += "," + std::to_string(static_cast<int>(std::lround(1789772.5 / (16 * f))));
  }
  return text + "\r\n";
}

struct Song {
  std::vector<uint8_t> mus;
  std::string tables;
};

// Song one: tempo 4, effects on channel A; a decaying lead, a vibrato bass,
// a resting channel C and a noise effect on the percussion stream.
Song SongOne() {
  return {{4, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0x3F, 0x00, 0x00, 0x9A, 0x5E, 0x61, 0x00,  // A: instr 0; C4 4 rows, E4 2, G4 2
           0x3F, 0x01, 0x00, 0xD2, 0x00,              // B: instr 1; E3 8 rows
           0xC1, 0x00,                                // C: rest 8 rows
           0x7F, 0x40, 0x81, 0x41, 0x00,              // P: effect 0 2 rows, rest 4, rest 2
           0x00},
          "TABLA_PAUTAS: DW PAUTA_0,PAUTA_1\r\nTABLA_SONIDOS: DW SONIDO0\r\n"
          "PAUTA_0: DB 12,0,11,0,10,0,129\r\nPAUTA_1: DB 9,0,8,1,8,-1,130\r\n"
          "SONIDO0: DB 0,15,5,0,12,5,0,8,5,255\r\n" +
              NoteTable()};
}

// Song two: tempo 3, effects on channel C; a quieter lead and a bass line.
Song SongTwo() {
  return {{3, 0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0x3F, 0x00, 0x1E, 0x86, 0x8A, 0x00,  // A: instr 0 volume -2; E2 4 rows, G#2 4
           0x3F, 0x00, 0x00, 0x4E, 0x52, 0x4E, 0x55, 0x00,  // B: instr 0; C3 E3 C3 G3, 2 rows each
           0xC1, 0x00,                          // C: rest 8 rows
           0xC1, 0x00,                          // P: rest 8 rows
           0x00},
          "TABLA_PAUTAS: DW PAUTA_0\r\nTABLA_SONIDOS: DW 0\r\nPAUTA_0: DB 14,0,12,0,11,0,130\r\n" + NoteTable()};
}

// Effect 0: channel B, three falling tone frames.
const std::vector<uint8_t> kZap = {1, 200, 14, 0, 180, 12, 0, 160, 10, 0, 255};

std::string EffectText() {
  std::string text = "START_DATA_EFFECT:\r\n  DB ";
  for (size_t i = 0; i < kZap.size(); ++i) text += (i ? "," : "") + std::to_string(kZap[i]);
  return text + "\r\n";
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The log of the run: one entry per interrupt handler call, holding the sound
// chip writes (R0-R13) made from then until the next one.
std::vector<Writes> ReadLog(const fs::path& path) {
  std::vector<Writes> groups;
  std::ifstream in(path);
  std::string kind;
  while (in >> kind) {
    if (kind == "I") {
      groups.emplace_back();
      continue;
    }
    int reg = 0, value = 0;
    in >> reg >> value;
    if (!groups.empty()) groups.back().push_back({static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
  }
  return groups;
}

// What the players write, interrupt by interrupt, when the program's
// statements run right after the interrupts the program waits for; index 0
// is the interrupt after which PlayMusic 0 runs.
std::vector<Writes> ModelLog(int interrupts) {
  music_model::Memory memory{};
  Song one = SongOne(), two = SongTwo();
  music_model::PlacedSong first = music_model::PlaceSong(one.mus, one.tables, 0x4100, memory);
  music_model::PlacedSong second = music_model::PlaceSong(two.mus, two.tables, 0x5000, memory);
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(second.error, "");
  const uint16_t zap = 0x6000;
  for (size_t i = 0; i < kZap.size(); ++i) memory[zap + i] = kZap[i];

  music_model::MusicPlayer music(memory);
  music_model::EffectPlayer effect(memory);
  music_model::Psg psg;
  std::vector<Writes> log(static_cast<size_t>(interrupts));
  auto add = [&](int k, const Writes& w) {
    psg.Apply(w);
    log[static_cast<size_t>(k)].insert(log[static_cast<size_t>(k)].end(), w.begin(), w.end());
  };
  add(0, music.Start(first.addresses));
  bool effectOn = false;
  for (int k = 1; k < interrupts; ++k) {
    add(k, music.Tick());
    if (effectOn) add(k, effect.Tick(psg));
    if (k == kEffectAfter) {
      effect.Start(zap);
      effectOn = true;
    }
    if (k == kPauseAfter) add(k, music.Pause());
    if (k == kResumeAfter) music.Resume();
    if (k == kSwitchAfter) add(k, music.Start(second.addresses));
  }
  return log;
}

TEST(MusicOnMsx, SoundChipWritesEqualTheModelInterruptByInterrupt) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  fs::path folder = fs::temp_directory_path() / ("vorlane_music_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  Song one = SongOne(), two = SongTwo();
  WriteFile(folder / "demo.msxproj", kProgram);
  WriteFile(folder / "one.mus", std::string(one.mus.begin(), one.mus.end()));
  WriteFile(folder / "one.mus.asm", one.tables);
  WriteFile(folder / "two.mus", std::string(two.mus.begin(), two.mus.end()));
  WriteFile(folder / "two.mus.asm", two.tables);
  WriteFile(folder / "zap.eff.asm", EffectText());
  // "I" at every entry of the interrupt handler's RAM copy, then each write
  // to R0-R13 through the sound chip's ports.
  const fs::path log = folder / "psg.txt";
  WriteFile(folder / "log.tcl",
            "set ::psglog [open {" + log.string() + "} w]\n"
            "set ::psgreg -1\n"
            "debug set_bp 0xCB83 {} { puts $::psglog I }\n"
            "debug set_watchpoint write_io {0xa0 0xa1} {} { if {($::wp_last_address & 1) == 0} "
            "{ set ::psgreg $::wp_last_value } elseif {$::psgreg < 14} "
            "{ puts $::psglog \"W $::psgreg $::wp_last_value\" } }\n"
            "proc extra_dump {f} { close $::psglog }\n");

  std::string output;
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  ASSERT_EQ(RunShell("'" + program + "' '-FILEPROJ=" + (folder / "demo.msxproj").string() + "' -TARGET=ROM 2>&1",
                     output),
            0)
      << output;
  ASSERT_EQ(RunShell("'" + e2e::Runner() + "' --tcl '" + (folder / "log.tcl").string() + "' '" +
                         (folder / "demo.rom").string() + "' 7 2>&1",
                     output),
            0)
      << output;
  std::vector<Writes> groups = ReadLog(log);
  fs::remove_all(folder);

  // Nothing sounds before PlayMusic 0, whose start writes the first group.
  size_t start = 0;
  while (start < groups.size() && groups[start].empty()) ++start;
  ASSERT_GE(groups.size(), start + kCompared + 1) << "the run logged " << groups.size() << " interrupts";
  std::vector<Writes> expected = ModelLog(kCompared);
  for (int k = 0; k < kCompared; ++k)
    ASSERT_EQ(music_model::FormatWrites(groups[start + static_cast<size_t>(k)]),
              music_model::FormatWrites(expected[static_cast<size_t>(k)]))
        << "interrupt " << k << " after PlayMusic 0";
}

// A paused song leaves the sound chip to the program: Sound 8,13 stays
// while the song is paused, PauseMusic silenced B and C, and ResumeMusic
// takes the registers back. The program reads R8 and R9 through the chip's
// read port into P1, P2 (paused) and P3 (resumed).
TEST(MusicOnMsx, PausedSongLeavesTheSoundChipToSound) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("music_pause");
  Song one = SongOne();
  folder.Write("one.mus", std::string(one.mus.begin(), one.mus.end()));
  folder.Write("one.mus.asm", one.tables);
  auto readRegister = [](int reg, const std::string& variable) {
    return std::vector<std::string>{"  AsmLine \"ld a," + std::to_string(reg) + "\"", "  AsmLine \"out ($a0),a\"",
                                    "  AsmLine \"in a,($a2)\"", "  AsmLine \"ld (var_" + variable + "),a\""};
  };
  std::vector<std::string> lines = {"#ImportMusicPlayer", "Dim P1 As Byte", "Dim P2 As Byte", "Dim P3 As Byte",
                                    "Dim N As Int", "Dim T As Int", "Dim S As Int", "Start:", "  LoadMusic 0,\"one\"",
                                    "  PlayMusic 0", "  N = 30", "  Gosub Wait", "  PauseMusic", "  Sound 8,13",
                                    "  N = 20", "  Gosub Wait"};
  for (const auto& l : readRegister(8, "P1")) lines.push_back(l);
  for (const auto& l : readRegister(9, "P2")) lines.push_back(l);
  lines.insert(lines.end(), {"  ResumeMusic", "  N = 3", "  Gosub Wait"});
  for (const auto& l : readRegister(9, "P3")) lines.push_back(l);
  lines.insert(lines.end(), {"Done: Goto Done", "Wait:", "  T = TIME", "  T = T + N", "WaitLoop:",
                             "  S = TIME", "  If S < T Then Goto WaitLoop", "  Return"});
  folder.Write("demo.msxproj", e2e::Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "7 32768 3", output), 0) << output;
  std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(peek.size(), 3u) << output;
  EXPECT_EQ(peek[0], 13) << "Sound 8,13 was undone while the song was paused\n" << output;
  EXPECT_EQ(peek[1], 0) << "PauseMusic left channel B sounding\n" << output;
  EXPECT_NE(peek[2], 0) << "ResumeMusic did not give channel B its volume back\n" << output;
}

// Without its player's directive only PlayMusic, which calls the player's
// code, stops the build (before, it called the empty RAM at $D000 and the
// machine ran wild). The other statements write records and flags that no
// player reads: the program builds with warnings and runs on, its
// interrupts too. A directive below the statements of the main page counts.
TEST(MusicOnMsx, StatementsWithoutTheirPlayerBuildExceptPlayMusic) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // The end mark at $C010 comes after a wait of ten interrupts; $C011 holds
  // the interrupt flags byte, whose bit 1 calls the music player.
  const std::vector<std::string> tail = {"  T = TIME + 10", "W:", "  S = TIME", "  If S < T Then Goto W",
                                         "  Poke 49169,PEEK($CB7F)", "  Poke 49168,$5A", "Done: Goto Done"};
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* message;  // the error, or the last warning
    bool builds;
  } cases[] = {
      {"silent",
       {"Start:", "  LoadMusic 0,\"one\"", "  LoadEffect 0,\"zap\"", "  PauseMusic", "  ResumeMusic",
        "  PlayEffect 0"},
       "Warning: PlayEffect without #ImportEffectPlayer in the main page: no effect will sound in 8", true},
      {"below", {"Start:", "  LoadMusic 0,\"one\"", "  PlayMusic 0"}, "", true},
      {"song", {"Start:", "  LoadMusic 0,\"one\"", "  PlayMusic 0"},
       "PlayMusic needs the music player: put #ImportMusicPlayer in the main page in 5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ProgramFolder folder(std::string("noplayer_") + c.name);
    Song one = SongOne();
    folder.Write("one.mus", std::string(one.mus.begin(), one.mus.end()));
    folder.Write("one.mus.asm", one.tables);
    folder.Write("zap.eff.asm", EffectText());
    std::vector<std::string> lines = {"Dim T As Int", "Dim S As Int"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.insert(lines.end(), tail.begin(), tail.end());
    if (std::string(c.name) == "below") lines.push_back("#ImportMusicPlayer");
    folder.Write("demo.msxproj", e2e::Program(lines));
    std::string output;
    EXPECT_EQ(folder.Build(output) == 0, c.builds) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(std::filesystem::exists(folder.File("demo.rom")), c.builds) << output;
    if (!c.builds) continue;
    ASSERT_EQ(folder.Run("", "6 49168 2", output), 0) << output;
    // The song plays where its player was imported, below its statements.
    std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
    ASSERT_EQ(peek.size(), 2u) << output;
    EXPECT_EQ(peek[0], 0x5A) << output;
    EXPECT_EQ(peek[1] & 2, std::string(c.name) == "below" ? 2 : 0) << output;
  }
}

}  // namespace
