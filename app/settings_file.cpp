#include "app/settings_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/document_commands.h"
#include "app/command_line.h"
#include "app/emulator_configs.h"
#include "app/ui_state.h"
#include "core/console.h"
#include "core/conversions.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "editor/sheet.h"
#include "platform/files.h"

namespace app {

namespace {

String s_stackProblem;

constexpr int kEmulatorColumnCount = 7;
constexpr const char16_t* kEmulatorKeys[kEmulatorColumnCount] = {u"emulname", u"emulpath", u"emuladdp", u"emulrom1",
                                                                 u"emulrom2", u"emuldsk1", u"emuldsk2"};
// The fewest bytes a line of a configuration takes as the file is written:
// its eight-letter key, "@" and a line end.
constexpr size_t kLeastEmulatorLineBytes = 10;
constexpr const char* kSettingsKeys[] = {
    "fileproj", "mainproj", "history",  "emulname", "emulpath", "emuladdp", "emulrom1", "emulrom2",
    "emuldsk1", "emuldsk2", "nextemul", "emulsel",  "stackp",   "saveasm",  "optimize", "winwidth",
    "winheight", "layout",  "layoutx1", "layoutx2", "layouty",  "target",   "theme"};

String Decimal(long long v) { return core::IntToText(v); }

int ReadDecimal(const String& value) { return core::ReadDecimalPrefix(value); }

// Correctly rounded, so that a written fraction reads back as the same
// value; a text the writer never makes falls back to the general reading.
double ReadFraction(const String& value) {
  std::string bytes = platform::NarrowToBytes(value);
  double v = 0;
  auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), v);
  if (ec != std::errc() || end != bytes.data() + bytes.size()) v = core::ParseFloatText(value);
  return static_cast<float>(v);
}

// The settings a command-line build uses.
bool UsedByCommandLineBuild(const String& key) {
  return key == u"stackp" || key == u"saveasm" || key == u"optimize" || key == u"target";
}

// Applies the lines of one file. The first emulator line replaces the whole
// table, so configurations deleted before the file was written stay deleted.
class SettingsReader {
 public:
  explicit SettingsReader(SettingsUse use) : use_(use) {}

  void Apply(const String& key, const String& value) {
    if (use_ == SettingsUse::CommandLineBuild && !UsedByCommandLineBuild(key)) return;
    for (int c = 0; c < kEmulatorColumnCount; ++c)
      if (key == kEmulatorKeys[c]) return SetEmulatorColumn(c, value);
    editor::c_Sheet* sheet = editor::g_editorSheets[0];
    if (key == u"fileproj") {
      if (sheet) ReopenDocument(*sheet, value);
    } else if (key == u"mainproj") {
      if (!sheet) return;
      if (editor::c_Mytextbox* d = FindOpenDocument(*sheet, value)) {
        editor::g_mainProjectBox = d;
        editor::g_mainProjectId = d->documentId;
      }
    } else if (key == u"history") {
      history_.push_back(value);
    } else if (key == u"nextemul") {
      StartTable();
      NextSlot();
    } else if (key == u"emulsel") {
      g_emulSelected = ReadDecimal(value);
    } else if (key == u"stackp") {
      // "$" alone has always meant 0; anything else must be a whole address.
      int address = value == u"$" ? 0 : ParseAddress(value);
      if (address >= 0) {
        core::g_stackAddress = address;
        s_stackProblem.clear();
      } else {
        s_stackProblem =
            u"stackp@" + value + u" in the settings is not a stack address ($0000 to $FFFF, or 0 to 65535)";
        if (use_ == SettingsUse::Environment)
          core::ConsolePrint(s_stackProblem + u": the stack stays at $" + core::FormatHex4(core::g_stackAddress) +
                             core::g_crlf);
      }
    } else if (key == u"saveasm") {
      core::g_saveAsmOnRun = core::IsOneText(value);
    } else if (key == u"optimize") {
      core::g_optimizeAsm = core::IsOneText(value);
    } else if (key == u"winwidth") {
      g_windowWidth = ReadDecimal(value);
    } else if (key == u"winheight") {
      g_windowHeight = ReadDecimal(value);
    } else if (key == u"layout") {
      g_layoutMode = ReadDecimal(value);
    } else if (key == u"layoutx1") {
      g_layoutX1 = ReadFraction(value);
    } else if (key == u"layoutx2") {
      g_layoutX2 = ReadFraction(value);
    } else if (key == u"layouty") {
      g_layoutY = ReadFraction(value);
    } else if (key == u"target") {
      core::g_target = ReadDecimal(value);
    } else if (key == u"theme") {
      g_theme = ReadDecimal(value);
    }
  }

  // The line about to be read: its number (from 1), where it starts and
  // where the next one does.
  void AtLine(int number, size_t start, size_t next) {
    lineNumber_ = number;
    lineStart_ = start;
    lineNext_ = next;
  }

  // Emulator lines that start a configuration of their own because whose
  // they are cannot be told.
  const std::vector<int>& UntoldLines() const { return untold_; }

  // A line left out (it held a NUL) of the configuration being read.
  void LineLost() {
    if (slot_ < kEmulatorConfigCount) lostLineSlots_[slot_] = true;
    // Before any line of a configuration the loss cannot have taken its end.
    if (lastColumn_ >= 0) damaged_ = true;
  }

  void Finish() {
    if (skipped_ > kNamedSkips)
      core::ConsolePrint(u"... and " + core::IntToText(skipped_ - kNamedSkips) +
                         u" more documents of the settings are not reopened" + core::g_crlf);
    // The first history line is the most recent entry.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) AddRecentFile(*it);
    CompactEmulatorTable();
    BringIntoRange();
  }

 private:
  static constexpr int kNamedSkips = 10;

  void Skip(const String& path, const String& why) {
    if (++skipped_ <= kNamedSkips)
      core::ConsolePrint(u"Not reopened: " + platform::VisibleText(path, false) + u" (" + why + u")" + core::g_crlf);
  }

  // One document at a time, its size known before a byte of it is read.
  void ReopenDocument(const editor::c_Sheet& sheet, const String& path) {
    std::string bytes = platform::NarrowToBytes(path);
    struct stat st;
    if (bytes.empty() || ::stat(bytes.c_str(), &st) != 0) return Skip(path, u"not found");
    if (!S_ISREG(st.st_mode)) return Skip(path, u"not a regular file");
    // (the count first: past it no line costs a search of the open documents)
    if (reopened_ >= kMaxListedDocuments)
      return Skip(path, u"more than " + core::IntToText(kMaxListedDocuments) + u" documents");
    if (FindOpenDocument(sheet, path)) return;  // open already, perhaps spelt otherwise
    auto size = static_cast<uintmax_t>(st.st_size);
    if (size > kMaxListedDocumentBytes) return Skip(path, u"larger than 4 MB");
    if (openedBytes_ + size > kMaxListedDocumentsBytes)
      return Skip(path, u"the documents reopened before it hold 16 MB");
    openedBytes_ += size;
    ++reopened_;
    OpenDocumentFile(path);
  }

  void StartTable() {
    if (tableStarted_) return;
    tableStarted_ = true;
    for (auto* column : EmulatorColumns()) column->assign(kEmulatorConfigCount, String());
  }

  void NextSlot() {
    ++slot_;
    lastColumn_ = -1;
    damaged_ = false;
  }

  // Whether a line of `column` belongs to the next configuration: the one
  // being read has a name already (its nextemul line was lost), or lost a
  // line and the column cannot follow the ones read, in the order the file
  // is written (a run of damage took its end and the next one's start). Two
  // configurations never become one.
  bool StartsNextConfiguration(int column) const {
    if (slot_ >= kEmulatorConfigCount) return false;
    if (column == 0 && namedSlots_[slot_]) return true;
    return damaged_ && column <= lastColumn_;
  }

  // A line of a column after the ones read, following lines lost inside the
  // configuration being read: the lost lines may have been the rest of it,
  // or its end, its nextemul line and the next configuration's start. Only
  // a stretch too short to have held those lines tells that it is still
  // this configuration's.
  bool CannotTellWhose(int column) const {
    if (slot_ >= kEmulatorConfigCount || !damaged_ || column <= lastColumn_) return false;
    const size_t lines = static_cast<size_t>(kEmulatorColumnCount - 1 - lastColumn_) + 1 + static_cast<size_t>(column);
    return lineStart_ - afterLast_ >= lines * kLeastEmulatorLineBytes;
  }

  void SetEmulatorColumn(int column, const String& value) {
    StartTable();
    const bool untold = CannotTellWhose(column);
    if (untold || StartsNextConfiguration(column)) {
      const bool lostItsStart = damaged_;
      NextSlot();
      if (lostItsStart && slot_ < kEmulatorConfigCount) lostLineSlots_[slot_] = true;
      if (untold) untold_.push_back(lineNumber_);
    }
    // Lines after the tenth configuration have no slot.
    if (slot_ >= kEmulatorConfigCount) return;
    (*EmulatorColumns()[column])[slot_] = value;
    if (column == 0) namedSlots_[slot_] = !value.empty();
    lastColumn_ = std::max(lastColumn_, column);
    afterLast_ = lineNext_;
  }

  // A configuration whose name line was lost keeps its other lines under a
  // name of its own: its program's file name, or its number.
  void NameConfigurationsThatLostTheirName() {
    auto columns = EmulatorColumns();
    for (int s = 0; s < kEmulatorConfigCount; ++s) {
      if (!lostLineSlots_[s] || !g_emulName[s].empty()) continue;
      if (std::none_of(columns.begin() + 1, columns.end(), [s](auto* column) { return !(*column)[s].empty(); }))
        continue;
      String name = platform::WidenBytes(platform::FileNameOfPath(platform::NarrowToBytes(g_emulPath[s])));
      g_emulName[s] = name.empty() ? u"configuration " + core::IntToText(s + 1) : name;
    }
  }

  // Slots without a name are out of use: the named ones move up so that
  // they stay 0 .. n-1 without gaps. A file that names none keeps the defaults.
  void CompactEmulatorTable() {
    if (!tableStarted_) return;
    NameConfigurationsThatLostTheirName();
    auto columns = EmulatorColumns();
    int used = 0, selected = 0;
    for (int s = 0; s < kEmulatorConfigCount; ++s) {
      if (g_emulName[s].empty()) continue;
      if (s == g_emulSelected) selected = used;
      for (auto* column : columns) (*column)[used] = (*column)[s];
      ++used;
    }
    for (int s = used; s < kEmulatorConfigCount; ++s)
      for (auto* column : columns) (*column)[s].clear();
    if (used == 0) SetDefaultEmulatorConfigs();
    g_emulSelected = selected;
  }

  // Only a hand-edited file holds values the rest of the program cannot use;
  // those go back to their defaults.
  static void BringIntoRange() {
    if (g_emulSelected < 0 || g_emulSelected >= kEmulatorConfigCount || g_emulName[g_emulSelected].empty())
      g_emulSelected = 0;
    if (core::g_stackAddress < 0 || core::g_stackAddress > 0xFFFF) core::g_stackAddress = 0xD800;
    if (g_windowWidth <= 0) g_windowWidth = 1366;
    if (g_windowHeight <= 0) g_windowHeight = 768;
    if (g_layoutMode < 0 || g_layoutMode > 2) g_layoutMode = 0;
    auto fraction = [](double v) { return std::isfinite(v) && v > 0 && v < 1; };
    // Judged as written, in single precision, so that the file reads back the same.
    if (!fraction(g_layoutX1) || !fraction(g_layoutX2) || !fraction(g_layoutY) ||
        static_cast<float>(g_layoutX1) >= static_cast<float>(g_layoutX2)) {
      g_layoutX1 = 0.15;
      g_layoutX2 = 0.85;
      g_layoutY = 0.8;
    }
    if (core::g_target != 0 && core::g_target != 1) core::g_target = 0;
    if (g_theme != 0 && g_theme != 1) g_theme = 0;
  }

  SettingsUse use_;
  int slot_ = 0;
  int lastColumn_ = -1;   // the furthest column the configuration being read has
  bool damaged_ = false;  // it lost a line after some of its lines
  size_t afterLast_ = 0;  // where the line after its last line read starts
  int lineNumber_ = 0;
  size_t lineStart_ = 0, lineNext_ = 0;
  std::vector<int> untold_;
  bool tableStarted_ = false;
  std::vector<String> history_;
  uintmax_t openedBytes_ = 0;
  int reopened_ = 0, skipped_ = 0;
  bool namedSlots_[kEmulatorConfigCount] = {};
  bool lostLineSlots_[kEmulatorConfigCount] = {};
};

}  // namespace

std::string SettingsFilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // Relative values are invalid and ignored, as the XDG rules say.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    base = std::string(home) + "/.config";
  } else {
    return std::string();
  }
  return base + "/vorlane/settings.dat";
}

String BoolToDigitString(bool value) { return value ? u"1" : u"0"; }

String FractionText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(static_cast<float>(value)));
  std::string text = buffer;
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return core::FromAscii(text);
}

String SettingsText() {
  String text;
  auto line = [&text](const char16_t* key, const String& value) {
    text += key;
    text += u'@';
    text += value;
    text += u"\r\n";
  };
  // A path with a line break (or a NUL) cannot be read back: it would come
  // back cut, as another path.
  auto readable = [](const String& path) { return path.find_first_of(String(u"\r\n\0", 3)) == String::npos; };
  if (editor::c_Sheet* sheet = editor::g_editorSheets[0])
    for (auto& d : sheet->documents) {
      if (!readable(d->path)) continue;
      line(u"fileproj", d->path);
      if (d.get() == editor::g_mainProjectBox) line(u"mainproj", d->path);
    }
  for (const String& path : g_recentFiles)
    if (!path.empty() && readable(path)) line(u"history", path);
  auto columns = EmulatorColumns();
  for (int s = 0; s < kEmulatorConfigCount; ++s) {
    if (g_emulName[s].empty()) continue;
    // No value goes over two lines: choosing such a program is refused, and
    // anything else that holds a break is written empty rather than cut.
    for (int c = 0; c < kEmulatorColumnCount; ++c) {
      const String& value = (*columns[c])[s];
      line(kEmulatorKeys[c], readable(value) ? value : String());
    }
    line(u"nextemul", String());
  }
  line(u"emulsel", Decimal(g_emulSelected));
  line(u"stackp", u"$" + core::FormatHex4(core::g_stackAddress));
  line(u"saveasm", BoolToDigitString(core::g_saveAsmOnRun));
  line(u"optimize", BoolToDigitString(core::g_optimizeAsm));
  line(u"winwidth", Decimal(g_windowWidth));
  line(u"winheight", Decimal(g_windowHeight));
  line(u"layout", Decimal(g_layoutMode));
  line(u"layoutx1", FractionText(g_layoutX1));
  line(u"layoutx2", FractionText(g_layoutX2));
  line(u"layouty", FractionText(g_layoutY));
  line(u"target", Decimal(core::g_target));
  line(u"theme", Decimal(g_theme));
  return text;
}

String SettingsStackProblem() { return s_stackProblem; }

SettingsReading ApplySettingsText(const String& text, SettingsUse use) {
  s_stackProblem.clear();
  SettingsReader reader(use);
  SettingsReading reading;
  int number = 0;
  // Lines end in CR LF, LF or CR; where each starts tells how much a run of
  // lost lines took.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    const size_t next = end == text.size() ? end : end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
    const String line = text.substr(start, end - start);
    reader.AtLine(++number, start, next);
    start = next;
    // A NUL cuts whatever it is read into; the line goes, the others stay.
    if (line.find(u'\0') != String::npos) {
      reading.nulLines.push_back(number);
      reader.LineLost();
      continue;
    }
    // The key ends at the first "@": a value may hold "@" (a folder me@work).
    const size_t at = line.find(u'@');
    if (at == String::npos) continue;
    reader.Apply(core::Trim(line.substr(0, at)), core::Trim(line.substr(at + 1)));
  }
  reader.Finish();
  reading.untoldLines = reader.UntoldLines();
  return reading;
}

namespace {

// The settings file was there at start but could not be read, or not
// whole: it is kept before the window's settings take its place.
enum class KeepBeforeWriting { No, Unread, Damaged };
KeepBeforeWriting s_keepBeforeWriting = KeepBeforeWriting::No;

// False when the unread file could not be kept, and so must not be written over.
bool KeepUnreadSettings(const std::string& path) {
  if (s_keepBeforeWriting == KeepBeforeWriting::No) return true;
  const String why = s_keepBeforeWriting == KeepBeforeWriting::Unread ? u" could not be read at start"
                                                                       : u" had damaged lines at start";
  // A link is followed: the file it leads to is what a write replaces.
  const std::string entry = platform::FollowLinks(path);
  struct stat st;
  // Gone meanwhile, or a device, which holds nothing a write could replace.
  if (entry.empty() || ::lstat(entry.c_str(), &st) != 0 || S_ISCHR(st.st_mode)) {
    s_keepBeforeWriting = KeepBeforeWriting::No;
    return true;
  }
  const std::string backup = platform::MoveToNumberedBackup(entry);
  const String shown = platform::ShownPath(entry);
  if (backup.empty()) {
    core::ConsolePrint(u"The settings file " + shown + why + u" and cannot be kept (" +
                       platform::WidenBytes(platform::LastWriteError()) + u"): the settings are not saved" +
                       core::g_crlf + core::g_crlf);
    return false;
  }
  s_keepBeforeWriting = KeepBeforeWriting::No;
  core::ConsolePrint(u"The settings file " + shown + why + u": it is kept as " +
                     platform::ShownPath(backup) + u", and the settings are saved anew" + core::g_crlf +
                     core::g_crlf);
  return true;
}

}  // namespace

void WriteSettingsFile() {
  std::string path = SettingsFilePath();
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(platform::FolderOfPath(path), ec);
  if (!KeepUnreadSettings(path)) return;
  platform::WriteFileBytes(path, platform::NarrowToBytes(SettingsText()));
}

namespace {

// A line that starts as a setting does: a key of the file, then "@".
bool StartsAsASetting(std::string_view line) {
  const size_t at = line.find('@');
  if (at == std::string_view::npos) return false;
  std::string_view key = line.substr(0, at);
  while (!key.empty() && static_cast<unsigned char>(key.front()) <= 32) key.remove_prefix(1);
  while (!key.empty() && static_cast<unsigned char>(key.back()) <= 32) key.remove_suffix(1);
  return std::find(std::begin(kSettingsKeys), std::end(kSettingsKeys), key) != std::end(kSettingsKeys);
}

// A byte no text holds: a control other than a tab or a line end.
bool HasBinaryByte(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\r' && c != '\n';
  });
}

// A line with something to see: a byte other than blanks and controls.
bool HasVisibleText(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 32 && b != 127;
  });
}

// The text holds NUL or other control bytes, and at most half of its lines
// with visible text start as settings: UTF-16 without a byte-order mark, or
// binary bytes (a picture, random data) where the odd line may hold "@" by
// chance. Blank lines and lines of control bytes alone tell nothing either
// way, and a stray control byte in a file of settings costs at most its line.
bool MostlyNotText(const std::string& bytes) {
  if (!HasBinaryByte(bytes)) return false;
  int settings = 0, others = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    if (HasVisibleText(line)) ++(StartsAsASetting(line) ? settings : others);
    start = end + 1;
  }
  return settings <= others;
}

// Why the settings file is not read, or "" when it is read or missing.
std::string UnreadableSettings(const std::string& path, std::string& bytes) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0) return std::string();
  platform::EntryKind kind = platform::KindOfWriteTarget(path);
  if (kind == platform::EntryKind::Missing)
    return "is a link to nothing (" + platform::OneLineBytes(platform::FollowLinks(path)) + ")";
  if (kind != platform::EntryKind::Regular) return "is " + platform::EntryKindName(kind);
  // Non-blocking and regular files only: a FIFO put there meanwhile is not waited for.
  platform::LoadedFile file = platform::LoadFile(path);
  if (!file.ok()) return "cannot be read: " + platform::NarrowToBytes(platform::LoadErrorMessage(file.error, path));
  // One byte per character: UTF-16 text would give no key.
  std::string& text = file.bytes;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    return "is in UTF-16 or holds NUL bytes, not one byte per character";
  // Some editors save UTF-8 with a byte-order mark, DOS ones end a text with
  // byte 26 (several, padding a record): neither is part of a setting.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  text.erase(text.find_last_not_of('\x1A') + 1);
  // A NUL byte costs only its line, unless most lines are no settings.
  if (MostlyNotText(text))
    return text.find('\0') != std::string::npos ? "is in UTF-16 or holds NUL bytes, not one byte per character"
                                                 : "holds control bytes: it is no text of settings";
  bytes = std::move(text);
  return std::string();
}

// "line 3 holds a NUL byte and is", "lines 3 and 7 hold NUL bytes and are",
// "lines 1, 2, ..., 10 and 5 more hold ..." (ten at most are named).
String NulLinesText(const std::vector<int>& lines) {
  std::vector<String> numbers;
  for (int line : lines) numbers.push_back(core::IntToText(line));
  const String list = core::ListedText(numbers);
  return lines.size() == 1 ? u"line " + list + u" holds a NUL byte and is"
                           : u"lines " + list + u" hold NUL bytes and are";
}

// "those from line 9 on make a configuration", "those from lines 9 and 20
// on make configurations".
String UntoldLinesText(const std::vector<int>& lines) {
  std::vector<String> numbers;
  for (int line : lines) numbers.push_back(core::IntToText(line));
  return lines.size() == 1 ? u"those from line " + numbers[0] + u" on make a configuration"
                           : u"those from lines " + core::ListedText(numbers) + u" on make configurations";
}

}  // namespace

void LoadSettingsFile(SettingsUse use) {
  s_stackProblem.clear();
  s_keepBeforeWriting = KeepBeforeWriting::No;
  std::string path = SettingsFilePath();
  if (path.empty()) return;
  auto warn = [use](const String& line) {
    if (use == SettingsUse::CommandLineBuild) core::StandardOutputLine(line);
    else core::ConsolePrint(line + core::g_crlf);
  };
  const String named = u"WARNING: the settings file " + platform::ShownPath(path) + u" ";
  std::string bytes;
  if (std::string why = UnreadableSettings(path, bytes); !why.empty()) {
    warn(named + platform::WidenBytes(why) + u": the defaults are used");
    s_keepBeforeWriting = KeepBeforeWriting::Unread;
    return;
  }
  const SettingsReading reading = ApplySettingsText(platform::WidenBytes(bytes), use);
  if (!reading.nulLines.empty()) warn(named + NulLinesText(reading.nulLines) + u" ignored; the other lines are used");
  // Guessed whose lines they are: what the file held must not be lost.
  if (!reading.untoldLines.empty()) {
    warn(named + u"holds emulator settings after lines lost that may be the next configuration's, so " +
         UntoldLinesText(reading.untoldLines) +
         u" of their own; the file as it is now is kept beside it when the settings are saved");
    s_keepBeforeWriting = KeepBeforeWriting::Damaged;
  }
}

}  // namespace app
