#include "tests/runtime/music_songs.h"

namespace runtime_bench {

namespace {

// Event bytes: length code L in bits 6-7 (2^L rows), note code in bits 0-5.
constexpr uint8_t Ev(int l, int v) { return static_cast<uint8_t>(l << 6 | v); }
constexpr uint8_t kC2 = 2, kC3 = 14, kG3 = 21, kE2 = 6, kC4 = 26, kE4 = 30, kG4 = 33;
constexpr uint8_t kRest = 1, kDot = 0x3E;
constexpr uint8_t kInstrument = 0x3F, kEnvelope = 0xBF, kEffect = 0x7F;
// Header byte 1: loop bit, effect channel, three channels.
constexpr uint8_t Flags(bool loop, int effectChannel) {
  return static_cast<uint8_t>((loop ? 1 : 0) | effectChannel << 1 | 0x30);
}

// Instruments: volume byte (bit 4 ornament, bit 5 octave down, bit 6 octave
// up) and pitch byte per step, then a loop byte (128 + pairs back).
const std::vector<std::string> kInstruments = {
    "12,0,11,0,24,4,24,7,10,-1,10,1,130",  // decay into an arpeggio
    "2,0,74,0,10,3,10,-3,130",             // octave up, slides
    "13,0,43,0,9,0,0,129",                 // octave down, not looped
    "",                                    // missing
    "8,0,9,-1,9,1,9,1,9,-1,132",           // vibrato
    "31,12,95,0,63,7,130",                 // ornaments after octave flags
    "15,-128,15,127,129",                  // large slides
};
// Song effects: period low, period high x 16 + volume, noise (bit 7: envelope bytes follow).
const std::vector<std::string> kEffects = {
    "0,15,5,0,12,5,0,8,5,255",
    "100,25,0,0,0,128,200,1,10,255",
    "50,18,131,100,0,1,40,20,0,255",
    "",
};

SongSource Song(std::vector<uint8_t> mus) { return {std::move(mus), MakeTables(kInstruments, kEffects)}; }

SongSource TempoAndLoops() {
  return Song(MakeSong(4, Flags(true, 2), {4, 0, 3, 2},
                       {{kInstrument, 0, 0x20, Ev(1, kC4), kInstrument, 1, 0x40, kE4, Ev(1, kDot), Ev(2, kG4), kRest},
                        {kInstrument, 2, 0x1C, Ev(3, kC3), kInstrument, 0, 0x03, kG3},
                        {kInstrument, 4, 0, Ev(1, kC4), kInstrument, 5, 0x60, kE4, Ev(1, kRest)},
                        {kEffect, Ev(1, 0), Ev(2, kRest), kEffect, Ev(0, 1)}}));
}

SongSource Percussion(int channel) {
  return Song(MakeSong(3, Flags(true, channel), {},
                       {{kInstrument, 0, 0, Ev(2, kC4), kInstrument, 1, 0x08, Ev(2, kE4)},
                        {kInstrument, 4, 0, Ev(3, kC3)},
                        {kInstrument, 0, 0x1E, Ev(2, kE2), kInstrument, 2, 0, Ev(2, kC3)},
                        {kEffect, Ev(1, 0), kEffect, Ev(1, 1), kEffect, Ev(0, 2), kEffect, Ev(0, 3),
                         Ev(1, kRest), kEffect, Ev(2, 0)}}));
}

SongSource Envelopes() {
  return Song(MakeSong(3, Flags(true, 2), {},
                       {{kEnvelope, 0x05, kC4, kEnvelope, 0x18, Ev(2, kC3), Ev(1, kRest), kEnvelope, 0x0B, kE4,
                         kInstrument, 0, 0, Ev(1, kC4)},
                        {kEnvelope, 0x07, Ev(2, kC4), kRest, kInstrument, 1, 0, Ev(1, kE4), kEnvelope, 0x01,
                         Ev(1, kC3)},
                        {kInstrument, 0, 0, Ev(2, kC4), kInstrument, 4, 0x1E, Ev(2, kE4)},
                        {Ev(3, kRest)}}));
}

// Phantom notes and a missing instrument on A, a non-looped instrument on B,
// a loop onto the end byte on C, a loop offset beyond the end on P.
SongSource Faults() {
  return Song(MakeSong(2, Flags(true, 2), {0, 0, 4, 100},
                       {{kC2, Ev(1, kC4), kInstrument, 0, 0, kC4, kInstrument, 3, 0, Ev(1, kE4), kInstrument, 0, 0,
                         kC4},
                        {kInstrument, 2, 0, Ev(3, kC3), Ev(3, kC3)},
                        {kInstrument, 0, 0, Ev(3, kC4)},
                        {kEffect, Ev(1, 0), Ev(1, kRest)}}));
}

SongSource Ending() {
  return Song(MakeSong(2, Flags(false, 2), {},
                       {{kInstrument, 0, 0, Ev(2, kC4), Ev(1, kE4)},
                        {kInstrument, 1, 0, Ev(3, kC4)},
                        {kEnvelope, 0x05, Ev(2, kC4), Ev(2, kC4)},
                        {kEffect, Ev(1, 0), Ev(3, kRest)}}));
}

// A dot of length code 0 (128 rows), the unused note byte $FF, a hold
// without a note, commands in the percussion stream.
SongSource OddBytes() {
  return Song(MakeSong(1, Flags(true, 1), {},
                       {{kInstrument, 0, 0, kC4, kDot, 0xFF, Ev(1, 0)},
                        {kInstrument, 6, 0, Ev(3, kC3)},
                        {kInstrument, 5, 0, 0xFF, Ev(2, kG4)},
                        {kInstrument, 0, 0, kEffect, Ev(1, 0), kEnvelope, 5, Ev(1, kRest)}}));
}

SongSource TwoChannels() {
  std::vector<uint8_t> mus = MakeSong(3, 0x21, {}, {{kInstrument, 0, 0, kC4}, {kC4}, {kC4}, {kRest}});
  return Song(mus);
}

}  // namespace

SongSource MiniSong() {
  return {MakeSong(3, 0x35, {},
                   {{0x3F, 0x00, 0x00, 0x9A, 0x3F, 0x01, 0x1C, 0x5E, 0x7E, 0x81, 0x3F, 0x00, 0x40, 0x1A},
                    {0xBF, 0x05, 0x9A, 0xBF, 0x18, 0x8E, 0x41, 0x3F, 0x02, 0x00, 0x4E},
                    {0x3F, 0x00, 0x02, 0xC6, 0x3F, 0x00, 0x1E, 0x86},
                    {0x7F, 0x40, 0x7F, 0x41, 0x81, 0x7F, 0x80}}),
          MakeTables({"12,0,11,0,24,4,24,7,10,-1,10,1,130", "2,0,74,0,10,3,10,-3,130", "13,0,43,0,9,0,0,129"},
                     {"0,15,5,0,12,5,0,8,5,255", "100,25,0,0,0,128,200,1,10,255"})};
}

const std::vector<NamedSong>& BenchSongs() {
  static const std::vector<NamedSong> songs = {
      {"mini", MiniSong()},           {"tempo_loops", TempoAndLoops()}, {"percussion_a", Percussion(0)},
      {"percussion_b", Percussion(1)}, {"percussion_c", Percussion(2)}, {"envelopes", Envelopes()},
      {"faults", Faults()},           {"ending", Ending()},             {"odd_bytes", OddBytes()},
      {"two_channels", TwoChannels()},
  };
  return songs;
}

const std::vector<std::string>& BenchEffects() {
  static const std::vector<std::string> effects = {
      "START_DATA_EFFECT:\n  DB 2\n  DB 0,15,5,0,12,5,0,8,5\n  DB 255",
      "START_DATA_EFFECT:\n  DB 0\n  DB 100,25,0,0,0,128,200,1,10,50,18,131,100,0,1\n  DB 255",
      "START_DATA_EFFECT:\n  DB 7\n  DB 200,3,0,180,2,0\n  DB 255",
  };
  return effects;
}

}  // namespace runtime_bench
