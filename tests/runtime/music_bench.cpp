/*
 * Builds a Z80 bench for the tracker and effect players: the two player sources, each song's bytes
 * and renamed tables, and the effects are pasted into one assembly text and assembled as a program
 * page. After loading, the constructor fixes the writable areas and a three-port sound chip that
 * records register writes. PlayMusic and PlayEffect fill the song and effect records in machine
 * memory. Interrupt then runs the player entries those records hold, and Run gathers the chip
 * writes and faults of each call.
 */
#include "tests/runtime/music_bench.h"

#include <regex>

namespace runtime_bench {

namespace {

// The song record: table, note and entry addresses, then the song number.
constexpr uint16_t kSongRecord = 0xCD00;
// The effect record: a zero byte, the loop entry at +1, the effect data at +3.
constexpr uint16_t kEffectRecord = 0xCF00;
constexpr uint16_t kEffectStart = 0xFC08;

// The default note table of the tracker (equal temperament, A4 = 440 Hz,
// 3.58 MHz / 2 clock), octave 2 C first.
const char* const kNoteTable =
    "DATOS_NOTAS: DW 0,0\r\n"
    "DW 1711,1614,1524,1438,1358,1281,1210,1142,1078,1017\r\n"
    "DW 960,906,855,807,762,719,679,641,605,571\r\n"
    "DW 539,509,480,453,428,404,381,360,339,320\r\n"
    "DW 302,285,269,254,240,227,214,202,190,180\r\n"
    "DW 170,160,151,143,135,127,120,113,107,101\r\n"
    "DW 95,90,85,80,76,71,67,64,60,57\r\n";

std::string ReadPlayer(const std::string& name) { return ExpandLibrarySource({"func/msx/" + name}); }

// Table labels get the song number as the music statements give it.
std::string RenameTableLabels(const std::string& text, int n) {
  std::string s = std::to_string(n);
  std::string out = std::regex_replace(text, std::regex("TABLA_PAUTAS:"), "TABLA_PAUTAS_" + s + ":");
  out = std::regex_replace(out, std::regex("TABLA_SONIDOS:"), "TABLA_SONIDOS" + s + ":");
  out = std::regex_replace(out, std::regex("DATOS_NOTAS:"), "DATOS_NOTAS" + s + ":");
  return std::regex_replace(out, std::regex("\\b(PAUTA_[0-9]+|SONIDO[0-9]+)\\b"), "$1_" + s);
}

// 32 values per defb line: 40 bytes give a row of 32 and a row of 8; no bytes give only the
// newline.
std::string DefbRows(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += (i % 32 == 0 ? (i ? "\n  defb " : "  defb ") : ",") + std::to_string(bytes[i]);
  }
  return out + "\n";
}

}  // namespace

// Example: tempo 5, flags 1, no loops and one stream {10} give 5,1,0,0, eight zero loop bytes
// (little endian), 10,0 and the final 0, 15 bytes.
std::vector<uint8_t> MakeSong(uint8_t tempo, uint8_t flags, const std::vector<uint16_t>& loops,
                              const std::vector<std::vector<uint8_t>>& streams) {
  std::vector<uint8_t> mus = {tempo, flags, 0, 0};
  for (int i = 0; i < 4; ++i) {
    uint16_t loop = i < static_cast<int>(loops.size()) ? loops[i] : 0;
    mus.push_back(loop & 0xFF);
    mus.push_back(loop >> 8);
  }
  for (const auto& stream : streams) {
    mus.insert(mus.end(), stream.begin(), stream.end());
    mus.push_back(0);
  }
  mus.push_back(0);
  return mus;
}

std::string MakeTables(const std::vector<std::string>& instruments, const std::vector<std::string>& effects) {
  // An empty list still yields "LABEL: DW 0"; an empty item yields a 0 entry and no DB line below.
  auto table = [](const char* label, const char* prefix, const std::vector<std::string>& items) {
    std::string line = std::string(label) + ": DW ";
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) line += ",";
      line += items[i].empty() ? "0" : prefix + std::to_string(i);
    }
    return (items.empty() ? line + "0" : line) + "\r\n";
  };
  std::string out = table("TABLA_PAUTAS", "PAUTA_", instruments) + table("TABLA_SONIDOS", "SONIDO", effects);
  for (size_t i = 0; i < instruments.size(); ++i)
    if (!instruments[i].empty()) out += "PAUTA_" + std::to_string(i) + ":\tDB\t" + instruments[i] + "\r\n";
  for (size_t i = 0; i < effects.size(); ++i)
    if (!effects[i].empty()) out += "SONIDO" + std::to_string(i) + ":\tDB\t" + effects[i] + "\r\n";
  return out + kNoteTable;
}

MusicBench::MusicBench(const std::vector<SongSource>& songs, const std::vector<std::string>& effects) {
  std::string list;
  for (size_t c = 0; c < songs.size(); ++c) list += (c ? ",SONG_" : "SONG_") + std::to_string(c);
  // Our assembler makes an empty table of an empty list; pasmo needs no DW then.
  std::string source = std::regex_replace(ReadPlayer("wyzplayer.asm"),
                                          std::regex(list.empty() ? "DW \\*DWSONGS\\*" : "\\*DWSONGS\\*"), list);
  source += ReadPlayer("myplayer.asm");
  for (size_t c = 0; c < songs.size(); ++c) {
    source += "SONG_" + std::to_string(c) + ":\n" + DefbRows(songs[c].mus);
    source += RenameTableLabels(songs[c].tables, static_cast<int>(c)) + "\n";
  }
  for (size_t n = 0; n < effects.size(); ++n) {
    source += std::regex_replace(effects[n], std::regex("START_DATA_EFFECT:"),
                                 "START_DATA_EFFECT_" + std::to_string(n) + ":") +
              "\n";
  }
  image_ = AssembleLibrary({}, source);
  // On an assembler error the machine is never made; Error() reports the message.
  if (!image_.error.empty()) return;
  machine_ = std::make_unique<Z80Machine>();
  machine_->Load(RuntimeImage::kOrigin, image_.bytes);
  // The model's memory mirrors the loaded page at the same addresses.
  for (size_t i = 0; i < image_.bytes.size(); ++i) memory_[RuntimeImage::kOrigin + i] = image_.bytes[i];
  for (size_t c = 0; c < songs.size(); ++c) {
    std::string n = std::to_string(c);
    songs_.push_back({image_.Address("SONG_" + n), image_.Address("TABLA_PAUTAS_" + n),
                      image_.Address("TABLA_SONIDOS" + n), image_.Address("DATOS_NOTAS" + n)});
  }
  for (size_t n = 0; n < effects.size(); ++n) effects_.push_back(image_.Address("START_DATA_EFFECT_" + std::to_string(n)));
  // Writable areas for the routines; any other write shows up in BadWrites, which Run reports.
  machine_->AllowWrites(0xCC00, 0xCCFD);
  machine_->AllowWrites(0xCF05, 0xCF0F);
  machine_->AllowWrites(kEffectStart, kEffectStart);
  // Port $A0 latches the register number; $A1 stores and records only for registers 0-15, and
  // reads on $A2 return the stored value, otherwise $FF.
  machine_->OnPortOut([this](uint16_t port, uint8_t value) {
    if ((port & 0xFF) == 0xA0) latch_ = value;
    if ((port & 0xFF) == 0xA1 && latch_ < 16) {
      psg_[latch_] = value;
      writes_.push_back({latch_, value});
    }
  });
  machine_->OnPortIn([this](uint16_t port) -> uint8_t {
    return (port & 0xFF) == 0xA2 && latch_ < 16 ? psg_[latch_] : 0xFF;
  });
}

uint16_t MusicBench::Effect(int n) const { return effects_[n]; }

music_model::Writes MusicBench::Run(uint16_t address, uint8_t a, uint64_t* tstates) {
  // Cleared so that the result holds only this call's writes.
  writes_.clear();
  Registers in;
  in.af = static_cast<uint16_t>(a << 8);
  // A goes in the high byte of AF; IX carries a marker whose change is reported after the call.
  in.ix = 0x1234;
  CallResult result = machine_->Call(address, in, 200000);
  // Faults accumulate across calls and are never cleared.
  if (!result.returned) faults_ += "routine at " + std::to_string(address) + " did not return; ";
  if (!machine_->BadWrites().empty())
    faults_ += "stray write at " + std::to_string(machine_->BadWrites().front()) + "; ";
  if (result.regs.ix != 0x1234) faults_ += "IX changed; ";
  if (tstates) *tstates = result.tstates;
  return writes_;
}

music_model::Writes MusicBench::PlayMusic(int n) {
  const auto& s = songs_[n];
  Z80Machine& m = *machine_;
  // The record takes the instrument, effect and note tables at +0/+2/+4, the main and loop entries
  // at +6/+8, 0 at +10 and the song number at +11.
  m.PokeWord(kSongRecord, s.instruments);
  m.PokeWord(kSongRecord + 2, s.effects);
  m.PokeWord(kSongRecord + 4, s.notes);
  m.PokeWord(kSongRecord + 6, image_.Address("WYZ_PLAYER_MAIN"));
  m.PokeWord(kSongRecord + 8, image_.Address("WYZ_PLAYER_LOOP"));
  m.Poke(kSongRecord + 10, 0);
  m.Poke(kSongRecord + 11, static_cast<uint8_t>(n));
  musicOn_ = true;
  return Run(m.PeekWord(kSongRecord + 6), static_cast<uint8_t>(n), nullptr);
}

music_model::Writes MusicBench::Interrupt(uint64_t* musicTstates, uint64_t* effectTstates) {
  music_model::Writes all;
  // The entries are read from the records at each call, so changes to a record take effect on the
  // next interrupt.
  if (musicOn_) all = Run(machine_->PeekWord(kSongRecord + 8), 0, musicTstates);
  if (effectOn_) {
    music_model::Writes effect = Run(machine_->PeekWord(kEffectRecord + 1), 0, effectTstates);
    all.insert(all.end(), effect.begin(), effect.end());
  }
  return all;
}

// What the lines of PauseMusic and ResumeMusic do (the zero volumes go
// through the BIOS, which the bench has not).
music_model::Writes MusicBench::PauseMusic() {
  Z80Machine& m = *machine_;
  uint8_t flags = m.Peek(0xCC01);
  // Bit 1 of $CC01 marks a playing song; pausing swaps it for bit 5 and returns volume 0 for chip
  // registers 8-10.
  if (!(flags & 2)) return {};
  m.Poke(0xCC01, static_cast<uint8_t>((flags & ~2) | 32));
  return {{8, 0}, {9, 0}, {10, 0}};
}

void MusicBench::ResumeMusic() {
  Z80Machine& m = *machine_;
  uint8_t flags = m.Peek(0xCC01);
  // The reverse of PauseMusic, e.g. $20 back to $02, also copying $CC07 into $CC67.
  if (!(flags & 32)) return;
  m.Poke(0xCC67, m.Peek(0xCC07));
  m.Poke(0xCC01, static_cast<uint8_t>((flags & ~32) | 2));
}

void MusicBench::PlayEffect(int n) {
  Z80Machine& m = *machine_;
  m.Poke(kEffectRecord, 0);
  m.PokeWord(kEffectRecord + 1, image_.Address("MY_PLAYER_LOOP"));
  m.PokeWord(kEffectRecord + 3, effects_[n]);
  // The start byte at $FC08 is zeroed before the effect runs on the next interrupt.
  m.Poke(kEffectStart, 0);
  effectOn_ = true;
}

}  // namespace runtime_bench
