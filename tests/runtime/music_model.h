// Host-side model of the music and effect players: what they write to the
// sound chip, interrupt by interrupt, for songs of the tracker's current
// export format and for our effect data. It follows the tracker's reference
// player (its newer order: a row is heard one interrupt after it is
// computed, relative volumes clamped) with its quirks, and departs from it
// where the reference fails: a loop target on a channel's end byte holds the
// channel, notes before a channel's first instrument and a non-looped
// instrument past its end are silent, a missing effect does nothing, a
// channel in envelope mode keeps that mode across a pause, and a paused or
// ended song leaves the sound chip alone.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace music_model {

using Memory = std::array<uint8_t, 65536>;

struct Write {
  uint8_t reg = 0;
  uint8_t value = 0;
  bool operator==(const Write&) const = default;
};
using Writes = std::vector<Write>;  // the writes of one call, in order

std::string FormatWrites(const Writes& writes);  // "0=172 1=1 ..."

// The sound chip's registers as the writes leave them (what port $A2 reads).
struct Psg {
  std::array<uint8_t, 16> regs{};
  void Apply(const Writes& writes);
};

// Where one song lies: its first byte and its three tables.
struct SongAddresses {
  uint16_t song = 0, instruments = 0, effects = 0, notes = 0;
};

class MusicPlayer {
 public:
  explicit MusicPlayer(const Memory& memory) : mem_(memory) {}

  // The player's start entry: everything reset, silence written at once, the
  // song set up (a header without three channels leaves it silent).
  Writes Start(const SongAddresses& song);
  // The player's per-interrupt entry.
  Writes Tick();
  // PauseMusic: a song that runs stops and its channels are silenced once
  // (the writes returned); the player then writes nothing until ResumeMusic,
  // whose next interrupt writes the song's registers again (the envelope
  // shape too). Neither does anything to a song that ended.
  Writes Pause();
  void Resume();

  bool Running() const { return (flags_ & kRun) != 0; }

 private:
  static constexpr uint8_t kRun = 2, kEffect = 4, kLoop = 16, kPaused = 32;
  struct Channel {
    uint16_t pos = 0, loop = 0;
    int rows = 0;  // rows still held after the current one
    uint8_t note = 0;
    uint16_t instrument = 0, step = 0;  // step 0: silent
    uint8_t relativeVolume = 0;
    bool envelope = false;
  };

  uint8_t Rd(uint16_t a) const { return mem_[a]; }
  uint16_t Word(uint16_t a) const { return Rd(a) | Rd(static_cast<uint16_t>(a + 1)) << 8; }
  uint16_t Period(uint8_t code) const;
  uint16_t Tone(int ch) const { return regs_[2 * ch] | regs_[2 * ch + 1] << 8; }
  void SetTone(int ch, uint16_t v);

  void Output(Writes& out);
  void Silence(Writes& out);
  void Play(Writes& out);
  bool Row(int ch, Writes& out);  // false: the song ended
  void RowPercussion();
  void Step(int ch);
  void StartEffect(uint8_t number);
  void Effect();
  static int Rows(uint8_t event);

  const Memory& mem_;
  SongAddresses song_;
  uint8_t flags_ = 0, tempo_ = 0, count_ = 0, envelope_ = 0, envelopeBackup_ = 0;
  uint16_t effectPos_ = 0;
  int effectChannel_ = 2;
  std::array<uint8_t, 14> regs_{}, out_{};
  std::array<Channel, 4> ch_{};  // A, B, C and the percussion stream
};

// The effect player: PlayEffect's restart request, then one frame per call.
class EffectPlayer {
 public:
  explicit EffectPlayer(const Memory& memory) : mem_(memory) {}
  void Start(uint16_t data) {
    restart_ = true;
    data_ = data;
  }
  // psg: the chip as the music player left it in this interrupt.
  Writes Tick(const Psg& psg);

 private:
  void Quiet(Writes& out);
  const Memory& mem_;
  bool restart_ = false;
  uint16_t data_ = 0, pos_ = 0;
  int channel_ = 0;
};

// Lays out the DB/DW lines of a ".mus.asm" text from base on and returns the
// address of every label. Values are decimal numbers (negative allowed) or
// labels of the text. An unreadable line ends the layout with an error text.
struct TableLayout {
  std::map<std::string, uint16_t> labels;
  std::string error;
  uint16_t end = 0;
};
TableLayout LayOutTables(const std::string& text, uint16_t base, Memory& memory);

// A song's ".mus" bytes at base and its tables right after them, for the
// model alone (the end-to-end tests): the addresses, or an error text.
struct PlacedSong {
  SongAddresses addresses;
  std::string error;
};
PlacedSong PlaceSong(const std::vector<uint8_t>& mus, const std::string& tables, uint16_t base, Memory& memory);

}  // namespace music_model
