// Average and worst T-states of the runtime routines over random inputs.
// Two operand mixes: "typical" values of a program (magnitudes 2^-8 to 2^8)
// and random bit patterns over every exponent.
//
//   runtime_bench [--calls N]       (calls per routine and mix, default 20000)
//   runtime_bench --profile LABEL   (T-states per label of one routine)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "tests/runtime/float_support.h"
#include "tests/runtime/music_bench.h"
#include "tests/runtime/music_songs.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace {

using namespace runtime_bench;

// Running sum, maximum and count of T-states per routine and mix; Report derives the average and
// prints 0 when count is 0.
struct Figures {
  uint64_t total = 0, worst = 0, count = 0;
  void Add(uint64_t t) {
    total += t;
    worst = std::max(worst, t);
    ++count;
  }
};

// Magnitude is a mantissa in [1, 2) scaled by 2^e with e from -8 to 8, so values run from 2^-8 up
// to just under 2^9, with a random sign.
float Typical(std::mt19937& random) {
  std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
  int exponent = static_cast<int>(random() % 17) - 8;
  float f = std::ldexp(mantissa(random), exponent);
  return (random() & 1) ? -f : f;
}

void Report(const char* name, const char* mix, const Figures& f) {
  std::printf("%-16s %-8s average %6llu  worst %6llu  (%llu calls)\n", name, mix,
              static_cast<unsigned long long>(f.count ? f.total / f.count : 0),
              static_cast<unsigned long long>(f.worst), static_cast<unsigned long long>(f.count));
}

// T-states per interrupt of the music player over every bench song, and of
// the effect player over every bench effect.
bool MusicPlayerFigures() {
  std::vector<SongSource> sources;
  for (const auto& song : BenchSongs()) sources.push_back(song.source);
  MusicBench bench(sources, BenchEffects());
  if (!bench.Error().empty()) {
    std::fprintf(stderr, "%s\n", bench.Error().c_str());
    return false;
  }
  Figures all;
  for (size_t n = 0; n < sources.size(); ++n) {
    Figures song;
    bench.PlayMusic(static_cast<int>(n));
    // Each song is measured over 3000 interrupts, and every interrupt also goes into the all-songs
    // figures.
    for (int k = 0; k < 3000; ++k) {
      uint64_t t = 0;
      bench.Interrupt(&t);
      song.Add(t);
      all.Add(t);
    }
    Report(BenchSongs()[n].name.c_str(), "music", song);
  }
  Report("all songs", "music", all);
  Figures effects;
  for (size_t n = 0; n < BenchEffects().size(); ++n) {
    bench.PlayEffect(static_cast<int>(n));
    for (int k = 0; k < 8; ++k) {
      uint64_t music = 0, effect = 0;
      // Music and effect T-states come back apart, and only the effect's are counted here.
      bench.Interrupt(&music, &effect);
      effects.Add(effect);
    }
  }
  Report("effects", "effect", effects);
  return true;
}

}  // namespace

// T-states per label of one routine over typical operands.
void Profile(const RuntimeImage& image, Z80Machine& machine, const char* label) {
  // One counter per address, filled by the machine while the profile is set and detached again
  // after the calls.
  std::vector<uint64_t> byAddress(65536);
  machine.SetProfile(&byAddress);
  // A fixed seed gives the same operands on every run, so profiles stay comparable.
  std::mt19937 random(42);
  const int kCalls = 2000;
  for (int i = 0; i < kCalls; ++i) {
    // The left operand is always non-negative.
    machine.PokeLong(kLeft, Bits(std::fabs(Typical(random))));
    machine.PokeLong(kRight, Bits(Typical(random)));
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    in.bc = kResult;
    machine.Call(image.Address(label), in);
  }
  machine.SetProfile(nullptr);
  // Only labels at or above the library origin can own addresses.
  std::map<uint16_t, std::string> labels;
  for (const auto& [name, address] : image.symbols) {
    if (address >= RuntimeImage::kOrigin) labels[address] = name;
  }
  std::map<std::string, uint64_t> byLabel;
  for (uint32_t a = RuntimeImage::kOrigin; a < 0x10000; ++a) {
    if (!byAddress[a]) continue;
    // Each address counts toward the nearest label at or below it: with labels at 0x4000 and
    // 0x4010, address 0x4012 goes to the one at 0x4010, and an address below the first label goes
    // to "?".
    auto it = labels.upper_bound(static_cast<uint16_t>(a));
    byLabel[it == labels.begin() ? "?" : std::prev(it)->second] += byAddress[a];
  }
  for (const auto& [name, t] : byLabel) std::printf("  %-16s %8.1f\n", name.c_str(), double(t) / kCalls);
}

int main(int argc, char** argv) {
  const auto& image = FullLibrary();
  if (!image.error.empty()) {
    std::fprintf(stderr, "%s\n", image.error.c_str());
    return 1;
  }
  Z80Machine machine;
  machine.Load(RuntimeImage::kOrigin, image.bytes);
  machine.AllowWrites(0xC678, 0xC7FF);
  if (argc == 3 && std::string(argv[1]) == "--profile") {
    Profile(image, machine, argv[2]);
    return 0;
  }
  int calls = 20000;
  // A non-numeric argument makes atoi return 0, and max raises that to 1 call.
  if (argc == 3 && std::string(argv[1]) == "--calls") calls = std::max(1, std::atoi(argv[2]));
  const uint16_t kText = 0xC690;
  // Writes both operands to memory, points HL and DE at them and BC at the result slot, the
  // calling form shared by the float routines.
  auto floats = [&](float a, float b) {
    machine.PokeLong(kLeft, Bits(a));
    machine.PokeLong(kRight, Bits(b));
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    in.bc = kResult;
    return in;
  };
  // Each routine: how to set up one call from a "typical" or an "any" draw.
  struct Routine {
    const char* label;
    std::function<Registers(std::mt19937&, bool typical)> setup;
  };
  // The any mix builds its float from a raw 32-bit draw, so it reaches every exponent.
  auto anyFloat = [](std::mt19937& r, bool typical) { return typical ? Typical(r) : FromBits(r()); };
  std::vector<Routine> routines = {
      {"f32add", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), anyFloat(r, t)); }},
      {"f32sub", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), anyFloat(r, t)); }},
      {"f32mul", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), anyFloat(r, t)); }},
      {"f32div", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), anyFloat(r, t)); }},
      {"f32sqrt", [&](std::mt19937& r, bool t) { return floats(std::fabs(anyFloat(r, t)), 0); }},
      {"f32sin", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), 0); }},
      {"f32cos", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), 0); }},
      {"f32tan", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), 0); }},
      {"f32atan", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), 0); }},
      {"f32pow", [&](std::mt19937& r, bool t) { return floats(std::fabs(anyFloat(r, t)), Typical(r)); }},
      {"func_rand", [&](std::mt19937& r, bool) {
         Registers in = floats(0, 0);
         // HL is 1 to 100.
         in.hl = static_cast<uint16_t>(1 + r() % 100);
         return in;
       }},
      {"func_cmp_hl_de", [&](std::mt19937& r, bool t) { return floats(anyFloat(r, t), anyFloat(r, t)); }},
      {"i16tof32", [&](std::mt19937& r, bool t) {
         Registers in = floats(0, 0);
         // r() is unsigned, so values below 1000 wrap, and the cast to 16 bits gives the right
         // negative number: 3 - 1000 becomes 0xFC1B, which is -997.
         in.hl = static_cast<uint16_t>(t ? r() % 2001 - 1000 : r());
         return in;
       }},
      {"f32toi16", [&](std::mt19937& r, bool t) { return floats(t ? Typical(r) * 100 : FromBits(r()), 0); }},
      {"f32int", [&](std::mt19937& r, bool t) { return floats(t ? Typical(r) * 100 : FromBits(r()), 0); }},
      {"f32toa", [&](std::mt19937& r, bool t) {
         Registers in = floats(anyFloat(r, t), 0);
         in.bc = kText;
         return in;
       }},
      {"atof32", [&](std::mt19937& r, bool t) {
         char text[40];
         // Seven significant digits of the draw give atof32 its text to parse.
         std::snprintf(text, sizeof text, "%.7g", static_cast<double>(anyFloat(r, t)));
         machine.PokeText(kText, text);
         Registers in;
         in.hl = kText;
         in.bc = kResult;
         return in;
       }},
      {"i16tostr", [&](std::mt19937& r, bool t) {
         Registers in;
         in.hl = static_cast<uint16_t>(t ? r() % 2001 - 1000 : r());
         in.de = kText;
         return in;
       }},
      {"DE_Times_BC", [&](std::mt19937& r, bool t) {
         Registers in;
         in.de = static_cast<uint16_t>(t ? r() % 256 : r());
         in.bc = static_cast<uint16_t>(t ? r() % 256 : r());
         return in;
       }},
  };
  machine.AllowWrites(kText, kText + 255);
  for (const auto& routine : routines) {
    for (bool typical : {true, false}) {
      // Each routine and mix starts again from seed 42, so the draws repeat from routine to
      // routine.
      std::mt19937 random(42);
      Figures figures;
      // The text conversions are slow: a tenth of the calls.
      const bool text = std::string(routine.label) == "atof32" || std::string(routine.label) == "f32toa";
      // At least one call is made even when calls is below 10.
      const int count = text ? std::max(1, calls / 10) : calls;
      for (int i = 0; i < count; ++i) {
        Registers in = routine.setup(random, typical);
        // Address aborts the program if a label is missing from the image.
        figures.Add(machine.Call(image.Address(routine.label), in).tstates);
      }
      Report(routine.label, typical ? "typical" : "any", figures);
    }
  }
  // The exit status fails when the music bench could not be built.
  return MusicPlayerFigures() ? 0 : 1;
}
