// Songs and effects of the music bench: the constructed test song of the
// tracker format notes and small songs of ours, each aimed at one feature.
#pragma once

#include <string>
#include <vector>

#include "tests/runtime/music_bench.h"

namespace runtime_bench {

struct NamedSong {
  std::string name;
  SongSource source;
};

// The constructed song: every stream command, instruments with octave
// flags, ornaments and a non-looped end, envelope notes, two effects.
SongSource MiniSong();
// Every song of the bench, the constructed one first.
const std::vector<NamedSong>& BenchSongs();
// Effects in our format: channel byte, frames, 255.
const std::vector<std::string>& BenchEffects();

}  // namespace runtime_bench
