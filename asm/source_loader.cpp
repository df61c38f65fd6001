#include "asm/source_loader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"
#include "platform/files.h"

namespace assembler {

namespace {

constexpr char16_t kColonMark = 1;
constexpr size_t kMaxIncludeFileSize = 16 * 1024 * 1024;

bool IsWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// A '"' inside "..." after an odd number of backslashes: "say \"hi\"".
bool Escaped(const String& line, size_t i, char16_t open) {
  if (open != u'"') return false;
  size_t backslashes = 0;
  while (backslashes < i && line[i - 1 - backslashes] == u'\\') ++backslashes;
  return backslashes % 2 == 1;
}

bool IsEquBoundary(char16_t c) { return c == u' ' || c == u'\\' || c == u':'; }

// The directive word "equ"/"EQU" (a word of its own, outside quotes and
// comments) becomes "EQU," so that its value is the second operand.
String NormaliseEqu(const String& line) {
  if (line.find(u"equ") == String::npos && line.find(u"EQU") == String::npos) return line;
  String out;
  char16_t open = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    open = QuoteAfter(line, i, open);
    bool quoted = open != 0;
    if (!quoted && line[i] == u';') return out + line.substr(i);
    std::u16string_view w(line.data() + i, std::min<size_t>(3, line.size() - i));
    bool word = !quoted && (w == u"equ" || w == u"EQU") && (i == 0 || IsEquBoundary(line[i - 1])) &&
                (i + 3 == line.size() || line[i + 3] == u' ' || line[i + 3] == u'\\');
    if (!word) {
      out.push_back(line[i]);
      continue;
    }
    out += u"EQU,";
    i += 2;
  }
  return out;
}

// The statement collected so far: a ":" outside quotes joins a trimmed label
// and a trimmed statement; anything after a second ":" is dropped.
String FormStatement(const String& collected) {
  size_t first = collected.find(kColonMark);
  if (first == String::npos) return core::Trim(collected);
  size_t second = collected.find(kColonMark, first + 1);
  String rest = collected.substr(first + 1, second == String::npos ? String::npos : second - first - 1);
  return core::Trim(collected.substr(0, first)) + u":" + core::Trim(rest);
}

// Comments go; ";REPLACE" and ";XX!!" lines stay whole for the assembler.
String ScanLine(const String& line) {
  String collected;
  collected.reserve(line.size());
  char16_t open = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    open = QuoteAfter(line, i, open);
    bool quoted = open != 0;
    if (!quoted && c == u';') {
      std::u16string_view comment(line.data() + i, line.size() - i);
      if (comment.starts_with(u";REPLACE") || comment.starts_with(u";XX!!")) return line;
      break;
    }
    collected.push_back(!quoted && c == u':' ? kColonMark : c);
  }
  return FormStatement(collected);
}

// Files are included once per assembly, known by their names as written and
// by the entry they resolve to: a file spelt "./a.asm", "a//b/../a.asm" or
// through a link is still the one file.
std::unordered_set<String> s_includedNames;
struct FileIdHash {
  size_t operator()(const platform::FileId& id) const { return std::hash<uint64_t>()(id.inode * 31 + id.device); }
};
std::unordered_set<platform::FileId, FileIdHash> s_includedFiles;

// The files being loaded, outermost first: includes nest at most this deep.
constexpr size_t kMaxIncludeDepth = 32;
std::vector<String> s_includeChain;
bool s_depthReported = false;

bool s_lineOverflowReported = false;
// The place of the line being read.
AsmLineOrigin s_origin;
// The place is a line of an included project file, not of the text read.
bool s_placeFixed = false;

void AppendStatement(const String& statement) {
  if (g_asmLineCount < static_cast<int>(g_asmLines.size())) {
    size_t at = static_cast<size_t>(g_asmLineCount);
    if (g_asmLineOrigins.size() <= at) g_asmLineOrigins.resize(at + 4096);
    g_asmLineOrigins[at] = s_origin;
    g_asmLines[g_asmLineCount++] = statement;
    return;
  }
  if (s_lineOverflowReported) return;
  s_lineOverflowReported = true;
  DeferAssemblyError(u"Too many statements: the limit is " + core::IntToText(kAsmLineCapacity), g_asmLineCount);
}

std::string IncludePath(const String& name);

void IncludeFile(const String& result) {
  std::vector<String> words = core::SplitText(result, u" ");
  if (words.size() < 2) return;
  String name = core::Trim(core::ReplaceAll(words[1], u"\"", u" "));
  if (name.empty() || s_includedNames.count(name)) return;
  std::optional<platform::FileId> id = platform::IdentityOfFile(IncludePath(name));
  if (id && s_includedFiles.count(*id)) return;
  if (s_includeChain.size() >= kMaxIncludeDepth) {
    if (s_depthReported) return;
    s_depthReported = true;
    String chain;
    for (const String& file : s_includeChain) chain += file + u" > ";
    DeferAssemblyError(chain + name + u" ---> Includes nested more than " + core::IntToText(kMaxIncludeDepth) +
                           u" deep",
                       g_asmLineCount);
    return;
  }
  if (g_asmIncludedFileCount >= static_cast<int>(g_asmIncludedFiles.size())) {
    DeferAssemblyError(u"Too many included files: the limit is " + core::IntToText(g_asmIncludedFileCapacity),
                       g_asmLineCount);
    return;
  }
  g_asmIncludedFiles[g_asmIncludedFileCount++] = name;
  s_includedNames.insert(name);
  if (id) s_includedFiles.insert(*id);
  s_includeChain.push_back(name);
  LoadAssemblySource(name, 1);
  s_includeChain.pop_back();
}

void TreatLine(const String& rawLine) {
  String result = ScanLine(NormaliseEqu(rawLine));
  if (result.empty()) return;
  if (result.find(u'#') != String::npos) {
    result = core::ReplaceAll(core::ReplaceAll(result, u"#include", u"#INCLUDE"), u"#Include", u"#INCLUDE");
    if (core::Contains(result, u"#INCLUDE")) {
      IncludeFile(result);
      return;
    }
  }
  if (result.find(u'\\') == String::npos) {
    AppendStatement(core::Trim(result));
    return;
  }
  // A "\" outside quotes separates statements; inside them it is text.
  char16_t open = 0;
  size_t start = 0;
  for (size_t i = 0; i < result.size(); ++i) {
    open = QuoteAfter(result, i, open);
    if (open || result[i] != u'\\') continue;
    AppendStatement(core::Trim(result.substr(start, i - start)));
    start = i + 1;
  }
  AppendStatement(core::Trim(result.substr(start)));
}

std::string IncludePath(const String& name) {
  std::string path = platform::NormaliseSeparators(platform::NarrowToBytes(name));
  if (path.find(':') != std::string::npos || (!path.empty() && path[0] == '/')) return path;
  return platform::JoinPath(platform::DataFolder(), path);
}

const char16_t* IncludeLoadProblem(platform::LoadError error) {
  switch (error) {
    case platform::LoadError::TooLarge: return kIncludeTooLarge;
    case platform::LoadError::PermissionDenied: return kIncludePermissionDenied;
    case platform::LoadError::NotRegularFile: return kIncludeNotRegular;
    case platform::LoadError::ReadFailed: return kIncludeUnreadable;
    default: return kIncludeNotFound;
  }
}

int OriginFileIndex(const String& name) {
  for (size_t i = 0; i < g_asmOriginFiles.size(); ++i)
    if (g_asmOriginFiles[i] == name) return static_cast<int>(i);
  g_asmOriginFiles.push_back(name);
  return static_cast<int>(g_asmOriginFiles.size()) - 1;
}

// A mark of the generated text moves the place; true when the line was one.
bool FollowSourceMark(const String& line, std::vector<AsmLineOrigin>& outer) {
  core::SourceMark mark = core::ReadSourceMark(line);
  switch (mark.kind) {
    case core::SourceMark::Kind::Line:
      s_origin.sourceLine = mark.line;
      // Code of a line of an included project file names that file's line.
      if (outer.empty()) {
        s_placeFixed = !mark.path.empty();
        s_origin.file = s_placeFixed ? OriginFileIndex(mark.path) : -1;
        s_origin.fileLine = mark.fileLine;
      }
      return true;
    case core::SourceMark::Kind::FileStart:
      outer.push_back(s_origin);
      s_origin.file = OriginFileIndex(mark.path);
      s_origin.fileLine = 0;
      return true;
    case core::SourceMark::Kind::FileEnd:
      if (!outer.empty()) {
        int sourceLine = s_origin.sourceLine;
        s_origin = outer.back();
        s_origin.sourceLine = sourceLine;
        outer.pop_back();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

AsmLineOrigin LoaderOrigin() { return s_origin; }

char16_t QuoteAfter(const String& line, size_t i, char16_t open) {
  char16_t c = line[i];
  if (open) return c == open && !Escaped(line, i, open) ? 0 : open;
  if (c == u'"') return c;
  if (c != u'\'') return 0;
  if (i < 2) return c;
  bool af = (line[i - 2] == u'A' || line[i - 2] == u'a') && (line[i - 1] == u'F' || line[i - 1] == u'f');
  return af && (i == 2 || !IsWordChar(line[i - 3])) ? 0 : c;
}

void LoadAssemblySource(const String& file, int nested) {
  String text;
  AsmLineOrigin saved = s_origin;
  if (nested == 0) {
    text = g_asmSourceText;
    s_lineOverflowReported = s_depthReported = s_placeFixed = false;
    s_includedNames.clear();
    s_includedFiles.clear();
    s_includeChain.clear();
    s_origin = AsmLineOrigin();
  } else {
    if (file.empty()) return;
    std::string path = IncludePath(file);
    // Only regular files of a sane size: a device or a huge file would
    // never finish loading.
    platform::LoadedFile loaded = platform::LoadFile(path, kMaxIncludeFileSize);
    if (!loaded.ok()) {
      DeferAssemblyError(file + IncludeLoadProblem(loaded.error), g_asmLineCount);
      return;
    }
    if (!core::SourceTextOfBytes(loaded.bytes, text)) {
      DeferAssemblyError(file + kIncludeUtf16, g_asmLineCount);
      return;
    }
    // The included file's lines keep the source line of the statement that
    // included it.
    s_origin.file = OriginFileIndex(file);
    s_origin.included = true;
  }
  s_origin.fileLine = 0;
  int textLine = 0;
  std::vector<AsmLineOrigin> outer;  // around marked text of other files
  // CR, LF and CR LF all end a line; empty lines yield nothing.
  size_t start = 0;
  String line;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    line.assign(text, start, end - start);
    ++textLine;
    if (!outer.empty()) ++s_origin.fileLine;
    else if (nested != 0 || !s_placeFixed) s_origin.fileLine = textLine;
    for (char16_t& c : line)
      if (c == u'\t') c = u' ';
    if (!line.empty() && !(nested == 0 && core::IsSourceMark(line) && FollowSourceMark(line, outer)))
      TreatLine(line);
    start = end + 1;
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++start;
  }
  s_origin = saved;
}

}  // namespace assembler
