#include "core/directives.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/operand_kind.h"
#include "core/project_paths.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "platform/files.h"

namespace core {

// ---- IncludeFile -------------------------------------------------------------

std::optional<String> ResolveProjectFilePath(const String& name) {
  if (CurrentProjectFilePath().empty()) return std::nullopt;
  return platform::WidenBytes(ProjectRelativePath(name));
}

static const String kIncludeFileToken = u"_*includefile*_";
// What one page of code holds.
constexpr uint64_t kPageBytes = 16384;

// Upper-cased text after the last "." of the name, "" when a separator follows it.
static String KindOfFileName(const String& name) {
  size_t dot = name.rfind(u'.');
  if (dot == String::npos || name.find_first_of(u"/\\", dot) != String::npos) return String();
  return ToUpper(name.substr(dot + 1));
}

// "defb " and up to 32 decimal byte values per line, built in one buffer:
// a binary include may hold megabytes.
String DefbLinesOfBytes(std::string_view bytes) {
  String out;
  out.reserve(bytes.size() * 4 + (bytes.size() / 32 + 1) * 7);
  for (size_t i = 0; i < bytes.size() || i == 0; i += 32) {
    out += u"defb ";
    size_t end = std::min(bytes.size(), i + 32);
    for (size_t k = i; k < end; ++k) {
      unsigned v = static_cast<unsigned char>(bytes[k]);
      if (v >= 100) out.push_back(static_cast<char16_t>(u'0' + v / 100));
      if (v >= 10) out.push_back(static_cast<char16_t>(u'0' + v / 10 % 10));
      out.push_back(static_cast<char16_t>(u'0' + v % 10));
      if (k + 1 < end) out.push_back(u',');
    }
    out += g_crlf;
    if (bytes.empty()) break;
  }
  // A full last line is followed by an empty one, as it always was.
  if (!bytes.empty() && bytes.size() % 32 == 0) out += g_crlf;
  return out;
}

ProjectFile LoadProjectFile(const String& name) { return LoadProjectFile(name, platform::kMaxInputFileBytes); }

ProjectFile LoadProjectFile(const String& name, size_t limit) {
  ProjectFile file;
  std::optional<String> path = ResolveProjectFilePath(name);
  if (!path) return file;
  file.path = *path;
  file.status = ProjectFileStatus::Reported;
  std::string bytePath = platform::NarrowToBytes(*path);
  platform::LoadedFile loaded = platform::LoadFile(bytePath, limit);
  if (!loaded.ok()) {
    ReportErrorText(platform::LoadErrorMessage(loaded.error, bytePath, limit));
    return file;
  }
  file.bytes = std::move(loaded.bytes);
  file.status = ProjectFileStatus::Loaded;
  return file;
}

String CompileIncludeFileStatement(const String& line) {
  if (LeftText(line, 15) != kIncludeFileToken) return String();
  String name = Unquote(Trim(line.substr(15)));
  String kind = KindOfFileName(name);
  bool source = kind == u"ASM" || kind == u"Z80";
  // The front end puts a project file's lines in place of the statement; one
  // that reaches here would land in the page as bytes of BASIC text.
  if (kind == u"MSXPROJ") {
    ReportErrorText(u"IncludeFile " + name +
                    u": a project file is included as a statement of its own, not after THEN or ELSE");
    return String();
  }
  // Binary data that no page can hold is refused before it is read.
  if (!source) {
    std::optional<String> path = ResolveProjectFilePath(name);
    std::optional<uint64_t> size = path ? platform::SizeOfFile(platform::NarrowToBytes(*path)) : std::nullopt;
    if (size && *size > kPageBytes) {
      ReportErrorText(u"IncludeFile " + VisibleText(*path, false) + u": " + IntToText(static_cast<long long>(*size)) +
                      u" bytes of data, more than the " + IntToText(kPageBytes) + u" a page holds");
      return String();
    }
  }
  // A file whose size says nothing (/proc) is read no further than a page.
  ProjectFile file = source ? LoadProjectFile(name) : LoadProjectFile(name, kPageBytes);
  if (file.status != ProjectFileStatus::Loaded || file.bytes.empty()) return String();
  if (!source) return DefbLinesOfBytes(file.bytes);
  String text;
  if (!SourceTextOfBytes(file.bytes, text)) {
    ReportErrorText(Utf16Message(file.path));
    return String();
  }
  // The assembler names the file's own lines in its errors.
  return MarkIncludedText(file.path, text) + g_crlf;
}

// ---- #Imports ------------------------------------------------------------------

String CompileImportsDirective(const String& line) {
  if (LeftText(line, 12) != u"_*#imports*_") return String();
  String rest = line.substr(12);
  if (!Contains(rest, u",")) {
    ReportError(1);
    return String();
  }
  if (g_extraPageCount < 0 || g_extraPageCount >= kMaxImportedPages ||
      g_extraPageCount >= static_cast<int>(g_pageFileNames.size())) {
    ReportErrorText(u"Too many pages: at most " + IntToText(kMaxImportedPages) +
                    u" pages can be imported");
    return String();
  }
  // Pages are numbered in the order of the directives; the written number
  // plays no part. One that says otherwise is worth a word, as CallPage
  // takes the page's number.
  String written = Trim(SplitText(rest, u",")[0]);
  const int page = g_extraPageCount + 1;
  bool samePage = !written.empty() && written.size() < 6 && written.find_first_not_of(u"0123456789") == String::npos &&
                  ReadDecimalPrefix(written) == page;
  if (!samePage)
    ReportWarning(u"#Imports " + Trim(rest) + u" makes page " + IntToText(page) +
                  u": pages are numbered in the order of their #Imports lines");
  String file = Unquote(Trim(SplitText(rest, u",")[1]));
  g_pageImportedBy[static_cast<size_t>(g_extraPageCount)] = g_currentPage;
  g_pageImportLines[static_cast<size_t>(g_extraPageCount)] = g_currentSourceLine;
  g_pageFileNames[static_cast<size_t>(g_extraPageCount++)] = file;
  return String();
}

// ---- #LenStrings and #SetVarAddress ---------------------------------------------

// The text between the first "=" and the second one (or the end).
static String FirstAssignedValue(const String& line) {
  return SplitText(line, u"=")[1];
}

bool IsAllowedStringLength(int n) {
  return n == 7 || n == 15 || n == 31 || n == 63 || n == 127 || n == 255;
}

// The length written after "=": written numbers, with operators if wanted
// ($1F, (31), 15+16), of an allowed whole value. A fraction is cut with a
// warning, and so is a text whose leading digits alone were ever read (31abc),
// as they always were; nothing after a reported error.
std::optional<int> WrittenStringLength(const String& written) {
  const std::optional<double> value = WrittenNumbersValue(written);
  const int whole = value ? (std::fabs(*value) < 1e6 ? static_cast<int>(std::trunc(*value)) : 0)
                          : ReadDecimalPrefix(written);
  if (!IsAllowedStringLength(whole)) {
    ReportErrorText(ErrorMessageText(5) + u": #LenStrings takes 7, 15, 31, 63, 127 or 255" +
                    (written.empty() ? String() : u", not " + written));
    return std::nullopt;
  }
  if (!value || *value != whole)
    ReportWarning(u"#LenStrings takes one of 7, 15, 31, 63, 127 or 255: " + written + u" is taken as " +
                  IntToText(whole));
  return whole;
}

String CompileLenStringsDirective(const String& line) {
  if (LeftText(line, 15) != u"_*#lenstrings*_") return String();
  if (!Contains(line, u"=")) {
    ReportErrorText(u"#LenStrings is written with \"=\": #LenStrings=31");
    return String();
  }
  const std::optional<int> length = WrittenStringLength(Trim(FirstAssignedValue(line)));
  if (!length) return String();
  const int n = *length;
  // Strings declared before keep the room of the old length: a copy of a
  // longer length would run over the variables after them. The same or a
  // shorter length fits in every room already given.
  if (String shorter = StringShorterThan(n); !shorter.empty()) {
    ReportErrorText(u"#LenStrings comes after the STRING " + shorter +
                    u": write it before every Dim of a STRING");
    return String();
  }
  g_maxStringLength = n;
  return String();
}

String CompileSetVarAddressDirective(const String& line) {
  if (LeftText(line, 18) != u"_*#setvaraddress*_") return String();
  if (!Contains(line, u"=")) {
    ReportErrorText(u"#SetVarAddress is written with \"=\": #SetVarAddress=$C000");
    return String();
  }
  const String v = Trim(FirstAssignedValue(line));
  // Anything but written numbers would silently place the variables at
  // $0000, and an address beyond the Z80's 64 KB would wrap in the equates.
  const std::optional<double> value = WrittenNumbersValue(v);
  if (!value || *value < 0 || *value > 0xFFFF || *value != std::trunc(*value)) {
    ReportErrorText(ErrorMessageText(5) + u": #SetVarAddress takes a whole address from 0 to 65535 ($FFFF)" +
                    (v.empty() ? String() : u", not " + v));
    return String();
  }
  const int address = static_cast<int>(*value);
  g_nextVariableOffset = address - kVariableAreaStart;
  NoteSetVarAddress();
  return String();
}

}  // namespace core
