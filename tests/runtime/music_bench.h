// The music and effect players in the Z80 bench: a page assembled as a
// program page holds them (songs and effects as LoadMusic and LoadEffect lay
// them out), the current song record is filled as PlayMusic fills it, and a
// sound chip on ports $A0-$A2 records every register write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/runtime/music_model.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {

struct SongSource {
  std::vector<uint8_t> mus;  // the ".mus" bytes
  std::string tables;        // the ".mus.asm" text
};

// A ".mus" from its header values and its four streams (each without its end byte).
std::vector<uint8_t> MakeSong(uint8_t tempo, uint8_t flags, const std::vector<uint16_t>& loops,
                              const std::vector<std::vector<uint8_t>>& streams);

// The tables of a ".mus.asm" with the default note table; instruments and
// effects as DB lists by number ("" leaves the number missing: a 0 entry).
std::string MakeTables(const std::vector<std::string>& instruments, const std::vector<std::string>& effects);

class MusicBench {
 public:
  // Song n of the list is song n of the page; effect n gets START_DATA_EFFECT_n.
  MusicBench(const std::vector<SongSource>& songs, const std::vector<std::string>& effects = {});

  const std::string& Error() const { return image_.error; }
  Z80Machine& Machine() { return *machine_; }
  const music_model::Memory& Memory() const { return memory_; }
  const RuntimeImage& Image() const { return image_; }
  music_model::SongAddresses Song(int n) const { return songs_[n]; }
  uint16_t Effect(int n) const;

  // PlayMusic: the record, then the player's start entry with A = the index.
  music_model::Writes PlayMusic(int n);
  // One interrupt: the music player (when a song was started) and then the
  // effect player (when an effect was started). T-states of each in the last
  // two arguments when given.
  music_model::Writes Interrupt(uint64_t* musicTstates = nullptr, uint64_t* effectTstates = nullptr);
  // The zero volumes that PauseMusic writes when a song plays.
  music_model::Writes PauseMusic();
  void ResumeMusic();
  void PlayEffect(int n);

  // Stray writes or a routine that did not return, since the bench was made.
  const std::string& Faults() const { return faults_; }

 private:
  music_model::Writes Run(uint16_t address, uint8_t a, uint64_t* tstates);

  RuntimeImage image_;
  std::unique_ptr<Z80Machine> machine_;
  music_model::Memory memory_{};
  std::vector<music_model::SongAddresses> songs_;
  std::vector<uint16_t> effects_;
  uint8_t latch_ = 0;
  std::array<uint8_t, 16> psg_{};
  music_model::Writes writes_;
  bool musicOn_ = false, effectOn_ = false;
  std::string faults_;
};

}  // namespace runtime_bench
