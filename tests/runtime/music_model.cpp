/*
 * Models, on the host, the register writes of a music player and an effect player for each
 * interrupt, and lays out song tables from text into a 64 KiB memory image. MusicPlayer keeps two
 * register images: Play and Step build the song's state in regs_, and out_ is what the next Tick
 * writes. Each Tick first writes out_, then computes the next row into regs_, copies it to out_
 * and lets Effect overwrite parts of out_, so a row is heard one interrupt after it is computed.
 * Start must run before Tick does anything. EffectPlayer emits one frame per Tick and merges its
 * mixer bits into the chip state it is given. LayOutTables assembles DB/DW text in two passes, and
 * PlaceSong puts a song's bytes and tables together.
 */
#include "tests/runtime/music_model.h"

#include <cctype>
#include <sstream>

namespace music_model {

// Each write becomes "reg=value", joined by single spaces; no writes give an empty string.
std::string FormatWrites(const Writes& writes) {
  std::string text;
  for (const Write& w : writes) {
    if (!text.empty()) text += ' ';
    text += std::to_string(w.reg) + "=" + std::to_string(w.value);
  }
  return text;
}

void Psg::Apply(const Writes& writes) {
  // Only the low four bits of the register number are used, so register 16 would land in 0.
  for (const Write& w : writes) regs[w.reg & 15] = w.value;
}

// ---- music player ----

// Note codes index the period table as (code rotated left by one bit), so
// codes of 128 and more wrap around as the reference's table lookup does.
uint16_t MusicPlayer::Period(uint8_t code) const {
  // Example: code 5 gives offset 10, the sixth word; code 0x81 gives (0x102 | 1) truncated to 3.
  uint8_t offset = static_cast<uint8_t>(code << 1 | code >> 7);
  return Word(static_cast<uint16_t>(song_.notes + offset));
}

void MusicPlayer::SetTone(int ch, uint16_t v) {
  // Example: 428 puts 172 in the even register and 1 in the odd one.
  regs_[2 * ch] = v & 0xFF;
  regs_[2 * ch + 1] = v >> 8;
}

void MusicPlayer::Output(Writes& out) {
  // Keeps the last nonzero shape before it is cleared below, for Resume and for the end of an
  // effect.
  if (regs_[13]) envelopeBackup_ = regs_[13];
  // Registers 0 to 12 are written on every call, changed or not.
  for (uint8_t r = 0; r < 13; ++r) out.push_back({r, out_[r]});
  // The shape is written only when nonzero, then cleared in both images so one setting is written
  // once.
  if (out_[13]) {
    out.push_back({13, out_[13]});
    out_[13] = 0;
    regs_[13] = 0;
  }
}

void MusicPlayer::Silence(Writes& out) {
  regs_.fill(0);
  regs_[7] = 0xB8;
  // out_ gets the silent image too, so Output writes it at once, with mixer value 0xB8.
  out_ = regs_;
  Output(out);
}

Writes MusicPlayer::Start(const SongAddresses& song) {
  Writes out;
  // A full reset, so a song started over a paused song or a running effect begins from clean
  // state.
  flags_ = tempo_ = count_ = envelope_ = envelopeBackup_ = 0;
  effectPos_ = 0;
  ch_ = {};
  song_ = song;
  Silence(out);
  uint8_t header = Rd(static_cast<uint16_t>(song.song + 1));
  // The header at song+1 needs 3 in bits 4 to 6; otherwise flags_ stays 0 and Tick writes nothing.
  if ((header & 0x70) != 0x30) return out;
  tempo_ = Rd(song.song);
  // count starts one short of tempo, so the first Play reaches tempo and reads the first row at
  // once.
  count_ = static_cast<uint8_t>(tempo_ - 1);
  flags_ = kRun | ((header & 1) ? kLoop : 0);
  // Header bits 1 and 2 pick the effect channel, and value 3 is treated as 2.
  effectChannel_ = (header >> 1) & 3;
  if (effectChannel_ == 3) effectChannel_ = 2;
  // Four streams lie back to back from song+12, each ending in a 0 byte; their loop offsets are
  // words at song+4 to song+11.
  uint16_t stream = static_cast<uint16_t>(song.song + 12);
  for (int i = 0; i < 4; ++i) {
    uint16_t offset = Word(static_cast<uint16_t>(song.song + 4 + 2 * i));
    uint16_t end = stream;
    while (Rd(end) != 0) {
      uint8_t b = Rd(end);
      // Commands are skipped with their arguments (two after 0x3F, one after 0xBF or 0x7F), so a
      // zero argument is not taken as the end.
      end = static_cast<uint16_t>(end + (b == 0x3F ? 3 : (b == 0xBF || b == 0x7F) ? 2 : 1));
    }
    ch_[i].pos = stream;
    // A loop target beyond the end byte holds the channel at its end.
    ch_[i].loop = offset > end - stream ? end : static_cast<uint16_t>(stream + offset);
    // The next stream begins just past this stream's 0 byte.
    stream = static_cast<uint16_t>(end + 1);
  }
  return out;
}

Writes MusicPlayer::Pause() {
  // Only a running song pauses; a paused or ended song gives no writes.
  if (!(flags_ & kRun)) return {};
  flags_ = static_cast<uint8_t>((flags_ & ~kRun) | kPaused);
  return {{8, 0}, {9, 0}, {10, 0}};
}

void MusicPlayer::Resume() {
  if (!(flags_ & kPaused)) return;
  flags_ = static_cast<uint8_t>((flags_ & ~kPaused) | kRun);
  // The saved shape goes into out_, so the first Tick after resuming writes register 13 again.
  out_[13] = envelopeBackup_;
}

Writes MusicPlayer::Tick() {
  Writes out;
  if (!(flags_ & kRun)) return out;  // paused or ended: the chip is the program's
  Output(out);
  if (flags_ & kRun) Play(out);
  // The snapshot is taken before Effect, so an effect changes only the output image and the song's
  // regs_ state survives it.
  out_ = regs_;
  if (flags_ & kEffect) Effect();
  return out;
}

void MusicPlayer::Play(Writes& out) {
  // With tempo 6, count runs 1 to 6 and a row is read on every sixth Tick; with tempo 0, the count
  // wraps and a row comes every 256 Ticks.
  if (++count_ == tempo_) {
    count_ = 0;
    for (int ch = 0; ch < 3; ++ch) {
      // When the song ends, Row has already silenced the chip, and the remaining channels,
      // percussion and steps are skipped.
      if (!Row(ch, out)) return;
    }
    RowPercussion();
  }
  for (int ch = 0; ch < 3; ++ch) Step(ch);
}

// Rows of an event: 2^L for the length code L in bits 6-7; a dot ($3E) half
// of that, where L = 0 rotates into 128 rows.
int MusicPlayer::Rows(uint8_t event) {
  // Example: 0x85 is 4 rows; 0xBE is 2 rows; 0x3E is 128 rows.
  int rows = 1 << (event >> 6);
  if ((event & 0x3F) == 0x3E) rows = rows == 1 ? 128 : rows / 2;
  return rows;
}

bool MusicPlayer::Row(int ch, Writes& out) {
  Channel& c = ch_[ch];
  uint8_t& volume = regs_[8 + ch];
  if (c.rows > 0) {
    --c.rows;
    return true;
  }
  uint16_t p = c.pos;
  for (;;) {
    uint8_t b = Rd(p);
    if (b == 0) {
      if (!(flags_ & kLoop)) {
        // Clearing every flag stops the song, any effect and looping.
        flags_ = 0;
        ch_[0].envelope = ch_[1].envelope = ch_[2].envelope = false;
        Silence(out);
        return false;
      }
      p = c.loop;
      // Without this check, a loop onto the end byte would spin forever.
      if (Rd(p) == 0) {  // looping onto the end byte: hold
        c.pos = p;
        return true;
      }
      continue;
    }
    ++p;
    if (b == 0x3F) {  // instrument, relative volume, tempo change
      uint8_t n = Rd(p), modifier = Rd(static_cast<uint16_t>(p + 1));
      p = static_cast<uint16_t>(p + 2);
      // The instrument table uses the same rotated index as Period, and the step restarts at the
      // instrument's first entry.
      c.instrument = c.step = Word(static_cast<uint16_t>(song_.instruments + static_cast<uint8_t>(n << 1 | n >> 7)));
      // Bits 5 and 6 only change tempo and are masked out of the stored modifier.
      c.relativeVolume = modifier & 0x9F;
      if (modifier & 0x20) --tempo_;
      if (modifier & 0x40) ++tempo_;
      c.envelope = false;
      volume &= ~0x10;
      regs_[13] = out_[13] = 0;
      continue;
    }
    if (b == 0xBF) {  // envelope mode with its parameter
      envelope_ = Rd(p++);
      c.envelope = true;
      // A volume of 0x10 marks envelope mode, and Step keeps it that way.
      volume = 0x10;
      continue;
    }
    if (b == 0x7F) {  // song effect
      uint8_t e = Rd(p++);
      c.pos = p;
      StartEffect(e & 0x3F);
      // The top two bits hold the stream for 1, 2, 4 or 8 rows, counting this one.
      c.rows = (1 << (e >> 6)) - 1;
      return true;
    }
    c.pos = p;
    c.rows = Rows(b) - 1;
    uint8_t v = b & 0x3F;
    if (v == 0x3E || v == 0) return true;  // the channel holds
    if (v == 1) {                          // rest
      if (c.envelope) {
        // In envelope mode a rest sets the envelope period to its maximum and clears the shape,
        // leaving volume 0x10.
        regs_[11] = regs_[12] = 0xFF;
        regs_[13] = 0;
      } else {
        volume = 0;
      }
      SetTone(ch, 0);
      return true;
    }
    c.note = v;
    uint16_t period = Period(v);
    if (c.envelope) {
      // Bit 0 of the envelope parameter decides whether the tone sounds alongside the envelope.
      SetTone(ch, (envelope_ & 1) ? period : 0);
      int divider = (envelope_ >> 1) & 3;
      // Divider code 0 divides by 4 as code 1 does (the reference's quirk).
      uint16_t envPeriod = static_cast<uint16_t>(period >> (divider == 0 ? 2 : divider + 1));
      regs_[11] = envPeriod & 0xFF;
      regs_[12] = (envPeriod >> 8) & 3;
      // Bits 3 and 4 of the parameter give 0, 2, 4 or 6, so the shape is 8, 10, 12 or 14.
      regs_[13] = static_cast<uint8_t>(((envelope_ >> 2) & 6) + 8);
      envelopeBackup_ = regs_[13];
    } else {
      SetTone(ch, period);
    }
    c.step = c.instrument;
    return true;
  }
}

void MusicPlayer::RowPercussion() {
  Channel& c = ch_[3];
  if (c.rows > 0) {
    --c.rows;
    return;
  }
  uint16_t p = c.pos;
  for (;;) {
    uint8_t b = Rd(p);
    // Percussion loops even when the song's loop flag is clear.
    if (b == 0) {  // always looped
      p = c.loop;
      if (Rd(p) == 0) {
        c.pos = p;
        return;
      }
      continue;
    }
    ++p;
    if (b == 0x3F || b == 0xBF) {  // no meaning here: skipped
      p = static_cast<uint16_t>(p + (b == 0x3F ? 2 : 1));
      continue;
    }
    if (b == 0x7F) {
      uint8_t e = Rd(p++);
      c.pos = p;
      StartEffect(e & 0x3F);
      c.rows = (1 << (e >> 6)) - 1;
      return;
    }
    c.pos = p;
    // Percussion rows only time effect starts and set no registers.
    c.rows = Rows(b) - 1;
    return;
  }
}

void MusicPlayer::Step(int ch) {
  Channel& c = ch_[ch];
  uint8_t& volume = regs_[8 + ch];
  if (c.envelope) {
    volume = 0x10;
    return;
  }
  // A zero tone (a rest, or before any note) leaves the volume as it was.
  if (Tone(ch) == 0) return;
  if (c.step == 0) {
    volume = 0;
    return;
  }
  uint16_t p = c.step;
  uint8_t b = Rd(p);
  // Bit 7 jumps back (b & 0x1F) two-byte entries; for example 0x83 goes back 6 bytes.
  if (b & 0x80) {
    p = static_cast<uint16_t>(p - 2 * (b & 0x1F));
    b = Rd(p);
  }
  // The byte pair 0, 0x81 ends a non-looped instrument.
  if (b == 0 && Rd(static_cast<uint16_t>(p + 1)) == 0x81) {  // end of a non-looped instrument
    c.step = 0;
    volume = 0;
    return;
  }
  uint8_t lo = regs_[2 * ch], hi = regs_[2 * ch + 1];
  int carry = 0;
  if (b & 0x40) {  // octave up: the high byte rotates, its bit 0 lands in bit 7 of both
    int h0 = hi & 1;
    hi = static_cast<uint8_t>(hi >> 1 | h0 << 7);
    carry = lo & 1;
    lo = static_cast<uint8_t>(lo >> 1 | h0 << 7);
  } else if (b & 0x20) {  // octave down: bit 7 of the low byte comes back in its bit 0
    int l7 = lo >> 7;
    carry = hi >> 7;
    hi = static_cast<uint8_t>(hi << 1 | l7);
    lo = static_cast<uint8_t>(lo << 1 | l7);
  }
  regs_[2 * ch] = lo;
  regs_[2 * ch + 1] = hi;
  uint8_t q = Rd(static_cast<uint16_t>(p + 1));
  // Bit 4 plays a note relative to the channel's note, plus the carry of an octave shift.
  if (b & 0x10) {
    SetTone(ch, Period(static_cast<uint8_t>(c.note + q + carry)));
  } else if (q != 0 && static_cast<uint8_t>(lo + hi) != 0) {
    SetTone(ch, static_cast<uint16_t>((lo | hi << 8) + static_cast<int8_t>(q)));
  }
  c.step = static_cast<uint16_t>(p + 2);
  int relative = c.relativeVolume & 0x1F;
  // The 5-bit field is two's complement, so 0x1F means -1.
  if (relative & 0x10) relative -= 32;
  int v = (b & 15) + relative;
  // Clamped to 1 to 15: a level of 3 with relative -5 gives 1, not silence.
  volume = static_cast<uint8_t>(v < 0 ? 1 : v > 15 ? 15 : v);
}

void MusicPlayer::StartEffect(uint8_t number) {
  uint16_t frames = Word(static_cast<uint16_t>(song_.effects + 2 * number));
  // A zero table entry leaves the effect state untouched.
  if (frames == 0) return;
  effectPos_ = frames;
  flags_ |= kEffect;
}

void MusicPlayer::Effect() {
  static constexpr uint8_t kMixers[3] = {0xB1, 0xAA, 0x9C};
  uint16_t p = effectPos_;
  int ch = effectChannel_;
  // The 0xFF frame ends the effect and restores the saved shape and mixer value 0xB8.
  if (Rd(p) == 0xFF) {
    flags_ &= ~kEffect;
    if (envelopeBackup_) out_[13] = envelopeBackup_;
    out_[7] = 0xB8;
    return;
  }
  // A frame is three bytes: tone low byte, then the tone high byte (upper nibble) with volume
  // (lower nibble), then noise; bit 7 of the noise byte adds three envelope bytes, and a shape of
  // 1 is not written.
  out_[2 * ch] = Rd(p);
  uint8_t y = Rd(static_cast<uint16_t>(p + 1)), z = Rd(static_cast<uint16_t>(p + 2));
  out_[2 * ch + 1] = y >> 4;
  out_[8 + ch] = y & 15;
  p = static_cast<uint16_t>(p + 3);
  if (z & 0x80) {
    out_[8 + ch] = 0x12;
    out_[11] = Rd(p);
    out_[12] = Rd(static_cast<uint16_t>(p + 1));
    uint8_t shape = Rd(static_cast<uint16_t>(p + 2));
    if (shape != 1) out_[13] = shape;
    p = static_cast<uint16_t>(p + 3);
  }
  out_[6] = z & 0x7F;
  // The channel's mixer value is used only while the noise period is nonzero.
  out_[7] = (z & 0x7F) ? kMixers[ch] : 0xB8;
  effectPos_ = p;
}

// ---- effect player ----

void EffectPlayer::Quiet(Writes& out) {
  // pos_ 0 means idle, so a zero volume is written only when a frame was playing.
  if (pos_ == 0) return;
  pos_ = 0;
  out.push_back({static_cast<uint8_t>(8 + channel_), 0});
}

Writes EffectPlayer::Tick(const Psg& psg) {
  Writes out;
  if (restart_) {
    restart_ = false;
    Quiet(out);
    // On restart the old channel is silenced first, then the channel comes from the data's first
    // byte, with 3 or more treated as 2.
    channel_ = mem_[data_] < 3 ? mem_[data_] : 2;
    pos_ = static_cast<uint16_t>(data_ + 1);
  }
  if (pos_ == 0) return out;
  uint16_t p = pos_;
  auto rd = [&](int k) { return mem_[static_cast<uint16_t>(p + k)]; };
  if (rd(0) == 255) {
    Quiet(out);
    return out;
  }
  uint8_t reg = static_cast<uint8_t>(2 * channel_);
  out.push_back({reg, rd(0)});
  out.push_back({static_cast<uint8_t>(reg + 1), static_cast<uint8_t>(rd(1) >> 4)});
  uint8_t volume = rd(1) & 15, noise = rd(2);
  p = static_cast<uint16_t>(p + 3);
  if (noise & 0x80) {
    out.push_back({11, rd(0)});
    out.push_back({12, rd(1)});
    if (rd(2) != 1) out.push_back({13, rd(2)});
    volume = 0x10;
    p = static_cast<uint16_t>(p + 3);
  }
  pos_ = p;
  // The volume is written after any envelope registers, and the write order is part of what the
  // test compares.
  out.push_back({static_cast<uint8_t>(8 + channel_), volume});
  uint8_t toneBit = static_cast<uint8_t>(1 << channel_), noiseBit = static_cast<uint8_t>(8 << channel_);
  // Both bits of this channel are cleared from the chip's mixer value, then one is set. Example:
  // channel 2 with no noise sets noise bit 32, giving 7=32 over a zero mixer.
  uint8_t mixer = psg.regs[7] & ~(toneBit | noiseBit);
  if (noise & 0x7F) {
    out.push_back({6, static_cast<uint8_t>(noise & 0x7F)});
    mixer |= toneBit;
  } else {
    mixer |= noiseBit;
  }
  out.push_back({7, mixer});
  return out;
}

// ---- table layout ----

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Item {
  bool words = false;
  std::vector<std::string> values;
  uint16_t address = 0;
};

}  // namespace

TableLayout LayOutTables(const std::string& text, uint16_t base, Memory& memory) {
  TableLayout layout;
  std::vector<Item> items;
  uint16_t address = base;
  std::istringstream lines(text);
  std::string raw;
  while (std::getline(lines, raw)) {
    // Text after ';' is dropped first, so a colon or directive inside a comment is ignored.
    std::string line = Trim(raw.substr(0, raw.find(';')));
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      // The label takes the current address; a label alone on its line names the next item, and a
      // repeated label keeps the last address.
      layout.labels[Trim(line.substr(0, colon))] = address;
      line = Trim(line.substr(colon + 1));
    }
    if (line.empty()) continue;
    size_t blank = line.find_first_of(" \t");
    std::string directive = Upper(line.substr(0, blank));
    if (blank == std::string::npos || (directive != "DB" && directive != "DW")) {
      layout.error = "cannot read: " + raw;
      return layout;
    }
    Item item;
    item.words = directive == "DW";
    item.address = address;
    std::istringstream values(line.substr(blank));
    std::string value;
    while (std::getline(values, value, ',')) item.values.push_back(Trim(value));
    // The first pass only assigns addresses, so a value can name a later label. Example: "DW
    // PAUTA_1,0" at 0x8000 takes 4 bytes, so PAUTA_1 is 0x8004.
    address = static_cast<uint16_t>(address + item.values.size() * (item.words ? 2 : 1));
    items.push_back(item);
  }
  for (const Item& item : items) {
    uint16_t a = item.address;
    for (const std::string& v : item.values) {
      int n = 0;
      if (auto label = layout.labels.find(v); label != layout.labels.end()) {
        n = label->second;
      } else {
        try {
          // std::stoi reads a leading signed decimal number and ignores anything after it; an
          // empty value throws and gives the error.
          n = std::stoi(v);
        } catch (...) {
          layout.error = "not a number: " + v;
          return layout;
        }
      }
      // Bytes are stored little-endian, so -1 stores 0xFF, and the address wraps at 64 KiB.
      memory[a++] = n & 0xFF;
      if (item.words) memory[a++] = (n >> 8) & 0xFF;
    }
  }
  layout.end = address;
  return layout;
}

PlacedSong PlaceSong(const std::vector<uint8_t>& mus, const std::string& tables, uint16_t base, Memory& memory) {
  PlacedSong placed;
  // The song bytes wrap at 64 KiB, and the tables start right after them.
  for (size_t i = 0; i < mus.size(); ++i) memory[static_cast<uint16_t>(base + i)] = mus[i];
  TableLayout layout = LayOutTables(tables, static_cast<uint16_t>(base + mus.size()), memory);
  placed.error = layout.error;
  for (const char* label : {"TABLA_PAUTAS", "TABLA_SONIDOS", "DATOS_NOTAS"}) {
    // A layout error takes priority, and otherwise only the first missing label is reported.
    if (placed.error.empty() && !layout.labels.count(label)) placed.error = std::string("no label ") + label;
  }
  if (placed.error.empty())
    placed.addresses = {base, layout.labels["TABLA_PAUTAS"], layout.labels["TABLA_SONIDOS"], layout.labels["DATOS_NOTAS"]};
  return placed;
}

}  // namespace music_model
