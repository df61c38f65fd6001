#include "statements/music.h"

#include <set>
#include <vector>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/source_marks.h"
#include "core/literal_bytes.h"
#include "core/text_helpers.h"
#include "statements/statement_state.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

const String kLoadMusicToken = u"_*loadmusic*_";
const String kPlayMusicToken = u"_*playmusic*_";
const String kPlayerLibrary = u"func/msx/wyzplayer.asm";

// ---- The ".mus" bytes ----------------------------------------------------------

constexpr size_t kSongHeaderSize = 12;
constexpr int kSongChannels = 4;  // A, B, C and the percussion stream

// Bytes of the event that starts with b (commands carry their parameters).
size_t EventSize(unsigned char b) {
  if (b == 0x3F) return 3;              // instrument, modifier
  if (b == 0xBF || b == 0x7F) return 2;  // envelope parameter, percussion effect
  return 1;
}

// ---- The ".mus.asm" text -----------------------------------------------------------

bool IsWordStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool IsWordChar(char16_t c) { return IsWordStart(c) || (c >= u'0' && c <= u'9'); }

bool IsNumberedName(const String& word, const String& prefix) {
  if (!word.starts_with(prefix) || word.size() == prefix.size()) return false;
  for (size_t i = prefix.size(); i < word.size(); ++i)
    if (word[i] < u'0' || word[i] > u'9') return false;
  return true;
}

struct TableLabel {
  const char16_t* name;
  const char16_t* separator;  // between the name and the song number
};
const TableLabel kTableLabels[] = {
    {u"TABLA_PAUTAS", u"_"}, {u"TABLA_SONIDOS", u""}, {u"DATOS_NOTAS", u""}};

// Calls word(text, start, length) for every name outside comments and
// double-quoted strings; numbers ("12", "$FF", "0Ah") are skipped whole.
template <typename F>
void ForEachWord(const String& text, F word) {
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c == u';') {
      while (i < text.size() && text[i] != u'\n') ++i;
    } else if (c == u'"') {
      ++i;
      while (i < text.size() && text[i] != u'"' && text[i] != u'\n') ++i;
      if (i < text.size() && text[i] == u'"') ++i;
    } else if (IsWordStart(c)) {
      size_t start = i;
      while (i < text.size() && IsWordChar(text[i])) ++i;
      word(start, i - start);
    } else if (IsWordChar(c) || c == u'$') {
      ++i;
      while (i < text.size() && IsWordChar(text[i])) ++i;
    } else {
      ++i;
    }
  }
}

// A name at the start of a line (blanks before it allowed) followed by ":"
// or by "equ".
bool IsDefinition(const String& text, size_t start, size_t length) {
  size_t b = start;
  while (b > 0 && (text[b - 1] == u' ' || text[b - 1] == u'\t')) --b;
  if (b > 0 && text[b - 1] != u'\n' && text[b - 1] != u'\r') return false;
  size_t after = start + length;
  if (after < text.size() && text[after] == u':') return true;
  while (after < text.size() && (text[after] == u' ' || text[after] == u'\t')) ++after;
  return core::ToUpper(text.substr(after, 4)) == u"EQU " || core::ToUpper(text.substr(after, 4)) == u"EQU\t";
}

std::set<String> DefinedLabels(const String& text) {
  std::set<String> labels;
  ForEachWord(text, [&](size_t start, size_t length) {
    if (IsDefinition(text, start, length)) labels.insert(text.substr(start, length));
  });
  return labels;
}

String SongLabel(const String& word, int song, const std::set<String>& defined) {
  String n = core::IntToText(song);
  for (const TableLabel& table : kTableLabels)
    if (word == table.name) return word + table.separator + n;
  if (IsNumberedName(word, u"PAUTA_") || IsNumberedName(word, u"SONIDO") || defined.count(word))
    return word + u"_" + n;
  return word;
}

// Address of song record n.
int SongRecordAddress(int song) { return kSongRecordBase + kSongRecordSize * song; }

String Decimal(long long v) { return core::IntToText(v); }

}  // namespace

bool ReportIfNoPlayer(const String& statement) {
  if (core::g_musicPlayerImported) return false;
  // Without the directive the start-up code copies no player to RAM: the
  // call would jump into empty memory.
  core::ReportErrorText(statement + u" needs the music player: put #ImportMusicPlayer in the main page");
  return true;
}

void WarnIfNoPlayer(const String& statement, bool effect) {
  if (effect ? core::g_effectPlayerImported : core::g_musicPlayerImported) return;
  // Records and flags are written all the same; no player reads them.
  core::ReportWarning(statement + (effect ? u" without #ImportEffectPlayer in the main page: no effect will sound"
                                          : u" without #ImportMusicPlayer in the main page: no song will sound"));
}

namespace {

String SongNumberRangeText() {
  return u"Song number out of range (0 to " + Decimal(kSongRecordCount - 1) + u")";
}

// One file of the song, checked by fault(); nothing without a project or
// after a report.
template <typename Check>
std::optional<core::ProjectFile> LoadSongFile(const String& name, Check fault) {
  core::ProjectFile file = core::LoadProjectFile(name);
  if (file.status != core::ProjectFileStatus::Loaded) return std::nullopt;
  String problem = fault(file);
  if (!problem.empty()) {
    core::ReportErrorText(u"Bad song file: " + problem + u" (" + platform::VisibleText(file.path, false) + u")");
    return std::nullopt;
  }
  return file;
}

}  // namespace

String SongBytesFault(std::string_view bytes) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < kSongHeaderSize) return u"no song header";
  if (((at(1) >> 4) & 7) != 3) return u"not a song of 3 channels";
  size_t pos = kSongHeaderSize;
  for (int channel = 0; channel < kSongChannels; ++channel) {
    size_t start = pos;
    std::vector<bool> eventStart;
    for (;;) {
      if (pos >= bytes.size()) return u"channel " + Decimal(channel + 1) + u" has no end byte";
      eventStart.resize(pos - start + 1, false);
      eventStart[pos - start] = true;
      if (at(pos) == 0) break;
      pos += EventSize(at(pos));
    }
    size_t loop = at(4 + 2 * channel) + 256u * at(5 + 2 * channel);
    if (loop >= eventStart.size() || !eventStart[loop])
      return u"loop offset of channel " + Decimal(channel + 1) + u" is not an event";
    ++pos;
  }
  return String();
}

String SongTablesFault(const String& text) {
  std::set<String> defined = DefinedLabels(text);
  for (const TableLabel& table : kTableLabels)
    if (!defined.count(table.name)) return String(table.name) + u" is not defined";
  return String();
}

String RewriteSongLabels(const String& text, int song) {
  std::set<String> defined = DefinedLabels(text);
  String out;
  size_t copied = 0;
  ForEachWord(text, [&](size_t start, size_t length) {
    out += text.substr(copied, start - copied);
    out += SongLabel(text.substr(start, length), song, defined);
    copied = start + length;
  });
  return out + text.substr(copied);
}

String LoadMusicLines(int song, int index, int pageByte, std::string_view bytes, const String& tables,
                      const String& tablesPath) {
  const String n = Decimal(song), c = Decimal(index);
  String out = Line(u"JP SONG_" + n + u"_END") + Line(u"SONG_" + c + u":");
  if (!bytes.empty()) out += core::DefbLinesOfBytes(bytes);
  if (!tables.empty()) {
    String rewritten = RewriteSongLabels(tables, song);
    out += tablesPath.empty() ? Line(rewritten) : core::MarkIncludedText(tablesPath, rewritten);
  }
  out += Line(u"SONG_" + n + u"_END:");
  const int d = SongRecordAddress(song);
  out += core::Lines({u"ld hl,TABLA_PAUTAS_" + n, u"ld (" + Decimal(d) + u"),hl",
                      u"ld hl,TABLA_SONIDOS" + n, u"ld (" + Decimal(d + 2) + u"),hl",
                      u"ld hl,DATOS_NOTAS" + n, u"ld (" + Decimal(d + 4) + u"),hl",
                      u"ld hl,*wyzplayerids*", u"ld (" + Decimal(d + 6) + u"),hl",
                      u"ld hl,*wyzplayeridl*", u"ld (" + Decimal(d + 8) + u"),hl",
                      u"ld a," + Decimal(pageByte), u"ld (" + Decimal(d + 10) + u"),a",
                      u"ld a," + c, u"ld (" + Decimal(d + 11) + u"),a"});
  return out;
}

String CompileLoadMusicStatement(const String& line) {
  core::RequireLibraryFile(kPlayerLibrary);
  std::optional<std::vector<String>> parts =
      StatementArguments(line, kLoadMusicToken, FrameRules{true, true, 2, 2, u""});
  if (!parts) return String();
  std::optional<int> number = WrittenNumber((*parts)[0], u"LoadMusic");
  if (!number) return String();
  const int song = *number;
  std::optional<String> name = QuotedFileName((*parts)[1]);
  if (!name) return String();
  if (song < 0 || song >= kSongRecordCount) {
    core::ReportErrorText(SongNumberRangeText());
    return String();
  }
  if (auto first = g_pageSongLines.find(song); first != g_pageSongLines.end()) {
    core::ReportErrorText(u"Song " + Decimal(song) + u" is loaded twice in this page (LoadMusic on line " +
                          Decimal(first->second) + u" too)");
    return String();
  }
  g_pageSongLines[song] = core::g_currentSourceLine;
  auto bytesFault = [](const core::ProjectFile& f) { return SongBytesFault(f.bytes); };
  std::optional<core::ProjectFile> mus = LoadSongFile(*name + u".mus", bytesFault);
  if (!mus) return String();
  auto tablesFault = [](const core::ProjectFile& f) {
    return SongTablesFault(platform::WidenBytes(f.bytes));
  };
  std::optional<core::ProjectFile> tables = LoadSongFile(*name + u".mus.asm", tablesFault);
  if (!tables) return String();
  String out = LoadMusicLines(song, core::g_songCount, PageByte(core::g_currentPage).value_or(0), mus->bytes,
                              platform::WidenBytes(tables->bytes), tables->path);
  core::g_songList += u"SONG_" + Decimal(core::g_songCount) + u",";
  ++core::g_songCount;
  WarnIfNoPlayer(u"LoadMusic", false);
  return out;
}

// The song number's record is copied to the current song record and the
// player's start entry is called in the song's page. A number beyond the
// records, or a song whose LoadMusic has not run yet (its record is still
// 0), leaves everything as it was.
String CompilePlayMusicStatement(const String& line) {
  std::optional<std::vector<String>> parts = StatementArguments(line, kPlayMusicToken, FrameRules{});
  if (!parts) return String();
  if (ReportIfNoPlayer(u"PlayMusic")) return String();
  const String skip = core::NewUniqueLabel();
  std::optional<String> code = RecordNumberToA((*parts)[0], kSongRecordCount, SongNumberRangeText(), skip);
  if (!code) return String();
  const String flags = Decimal(core::g_ramInterruptFlags);
  String out = *code;
  out += core::Lines({u"ld h,0", u"ld l,a", u"add hl,hl", u"add hl,hl", u"ld b,h", u"ld c,l",
                      u"add hl,hl", u"add hl,bc", u"ld de,$cd10", u"add hl,de", u"push hl",
                      u"ld de,7", u"add hl,de", u"ld a,(hl)", u"pop hl", u"or a", u"jr z," + skip,
                      u"ex de,hl", u"ld hl," + flags, u"res 1,(hl)", u"ex de,hl", u"ld de,$cd00",
                      u"ld bc,12", u"ldir", u"ld a,($cd0b)", u"ld hl,($cd06)",
                      u"call " + Decimal(core::g_ramMusicPlayerCode), u"ld hl," + flags,
                      u"set 1,(hl)", skip + u":"});
  return out;
}

// A paused song silences its channels once, here, and then leaves the sound
// chip to the program (the player does nothing while bit 1 of $CC01 is
// clear); bit 5 marks the pause, so that ResumeMusic neither restarts an
// ended song nor touches a song that plays.
String CompilePauseMusicStatement(const String& line) {
  IgnoreArgument(line, u"_*pausemusic*_", u"PauseMusic");
  WarnIfNoPlayer(u"PauseMusic", false);
  const String skip = core::NewUniqueLabel();
  return core::Lines({u"ld hl,$cc01", u"bit 1,(hl)", u"jr z," + skip, u"res 1,(hl)", u"set 5,(hl)", u"ld a,8",
                      u"ld e,0", u"call $93", u"ld a,9", u"ld e,0", u"call $93", u"ld a,10", u"ld e,0",
                      u"call $93", skip + u":"});
}

// The next interrupt writes R0-R12 from the player's output copy, and the
// envelope shape again ($CC07 into the copy of R13).
String CompileResumeMusicStatement(const String& line) {
  IgnoreArgument(line, u"_*resumemusic*_", u"ResumeMusic");
  WarnIfNoPlayer(u"ResumeMusic", false);
  const String skip = core::NewUniqueLabel();
  return core::Lines({u"ld hl,$cc01", u"bit 5,(hl)", u"jr z," + skip, u"ld a,($cc07)", u"ld ($cc67),a",
                      u"res 5,(hl)", u"set 1,(hl)", skip + u":"});
}

}  // namespace statements
