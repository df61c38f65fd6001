#include "core/frontend.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/normalise.h"
#include "core/project_paths.h"
#include "core/text_helpers.h"
#include "platform/files.h"

namespace core {

int DetectLabelMode(const String& source) {
  for (const String& raw : SplitLines(source)) {
    String line = Trim(raw);
    if (line.empty() || line[0] == u'#') continue;
    if (line[0] >= u'0' && line[0] <= u'9') return 0;
  }
  return 1;
}

namespace {

bool IsProjectFileName(const String& name) {
  std::string ext = platform::ExtensionOfPath(platform::NarrowToBytes(name));
  return ToUpper(FromAscii(ext)) == u"MSXPROJ";
}

// A statement of a line: [begin, end) of the line's text.
struct Piece {
  size_t begin, end;
};

// The statements of a line: split at ":" outside quotes, up to a comment.
std::vector<Piece> StatementPieces(const String& line) {
  std::vector<Piece> pieces;
  bool quoted = false;
  size_t begin = 0, i = 0;
  for (; i < line.size(); ++i) {
    char16_t c = line[i];
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\'') break;
    if (c == u':') {
      pieces.push_back({begin, i});
      begin = i + 1;
    }
  }
  pieces.push_back({begin, i});
  return pieces;
}

constexpr char16_t kIncludeWord[] = u"INCLUDEFILE";

// The project file that a statement includes; empty when it is no such
// include. The statement word may be written in any letter case.
String IncludedProjectFile(const String& statement) {
  const size_t n = std::char_traits<char16_t>::length(kIncludeWord);
  if (statement.size() <= n || ToUpper(statement.substr(0, n)) != kIncludeWord) return String();
  char16_t next = statement[n];
  if (next != u'"' && next > u' ') return String();
  String name = Unquote(Trim(statement.substr(n)));
  return IsProjectFileName(name) ? name : String();
}

// The statement of a piece, without the number of a numbered line.
String StatementOf(const String& line, const Piece& p, bool numbered) {
  String statement = Trim(line.substr(p.begin, p.end - p.begin));
  if (!numbered || p.begin != 0) return statement;
  size_t text = statement.find_first_not_of(u"0123456789");
  return text == String::npos ? String() : Trim(statement.substr(text));
}

// Included project files nest at most this deep; the expanded page is at most
// as long as a page file may be.
constexpr size_t kMaxProjectIncludeDepth = 32;

struct Expansion {
  bool numbered = false;
  String out;
  std::vector<TextLineOrigin> origins;
  bool noDocument = false;
  bool stopped = false;  // an error ends the expansion
  struct Open {
    std::optional<platform::FileId> id;
    String path;
  };
  std::vector<Open> chain;  // the page, then the files being expanded
};

void Emit(Expansion& x, const String& line, const TextLineOrigin& origin) {
  x.out += line + g_crlf;
  x.origins.push_back(origin);
}

void ExpandText(Expansion& x, const String& text, const TextLineOrigin& from);

// `at`: the include's place, its page line in includedOn. The include gives
// an empty line; the build stops after the front end.
void Fail(Expansion& x, const TextLineOrigin& at, const String& message) {
  SetSourcePlace(at.includedOn, at.file, at.fileLine);
  ReportErrorText(message);
  Emit(x, String(), at);
}

String ChainText(const Expansion& x, size_t from, const String& last) {
  String text;
  for (size_t i = from; i < x.chain.size(); ++i) text += VisibleText(x.chain[i].path, false) + u" > ";
  return text + VisibleText(last, false);
}

// The lines of the included project file, expanded in turn, at the place of
// the include `at`.
void IncludeProjectFile(Expansion& x, const String& name, const TextLineOrigin& at) {
  std::string path = ProjectRelativePath(name);
  String widePath = platform::WidenBytes(path);
  std::optional<platform::FileId> id = platform::IdentityOfFile(path);
  for (size_t i = 0; i < x.chain.size(); ++i) {
    if (id && x.chain[i].id == id) return Fail(x, at, u"Include cycle: " + ChainText(x, i, widePath));
  }
  if (x.chain.size() > kMaxProjectIncludeDepth)
    return Fail(x, at, u"Project files included more than " + IntToText(kMaxProjectIncludeDepth) + u" deep: " +
                           ChainText(x, 1, widePath));
  platform::LoadedFile file = platform::LoadFile(path);
  String text;
  if (!file.ok()) return Fail(x, at, platform::LoadErrorMessage(file.error, path));
  if (!SourceTextOfBytes(file.bytes, text)) return Fail(x, at, Utf16Message(widePath));
  if (x.out.size() + text.size() > platform::kMaxInputFileBytes) {
    x.stopped = true;
    return Fail(x, at, u"Page too long with its included files: more than " +
                           IntToText(static_cast<long long>(platform::kMaxInputFileBytes)) + u" characters");
  }
  // An empty file leaves two empty lines, as it always did.
  if (text.empty()) {
    Emit(x, String(), at);
    Emit(x, String(), at);
    return;
  }
  int file_index = static_cast<int>(g_sourceFiles.size());
  g_sourceFiles.push_back(widePath);
  x.chain.push_back({id, widePath});
  TextLineOrigin origin = at;
  origin.file = file_index;
  origin.fileLine = 0;
  ExpandText(x, text, origin);
  x.chain.pop_back();
}

// One line: its project-file includes replaced by the files' lines; the
// statements before and after an include stay, on lines of their own.
void ExpandLine(Expansion& x, const String& raw, const TextLineOrigin& origin) {
  const String line = Trim(raw);
  // In a numbered page only a numbered line is expanded.
  bool numberFirst = !line.empty() && line[0] >= u'0' && line[0] <= u'9';
  std::vector<Piece> pieces;
  bool any = false;
  if ((!x.numbered || numberFirst) && ToUpper(line).find(kIncludeWord) != String::npos) {
    pieces = StatementPieces(line);
    for (const Piece& p : pieces) any = any || !IncludedProjectFile(StatementOf(line, p, x.numbered)).empty();
  }
  if (!any) return Emit(x, origin.file >= 0 ? raw : line, origin);
  if (CurrentProjectFilePath().empty()) {
    x.noDocument = x.stopped = true;
    return;
  }
  // Where the included lines are said to be included: this line, or the
  // page line that included this file.
  TextLineOrigin at = origin;
  if (origin.file < 0) at.includedOn = x.numbered ? ReadDecimalPrefix(line) : origin.pageLine;
  size_t pending = 0;  // start of the statements not yet emitted
  for (size_t k = 0; k < pieces.size() && !x.stopped; ++k) {
    const Piece& p = pieces[k];
    String name = IncludedProjectFile(StatementOf(line, p, x.numbered));
    if (name.empty()) continue;
    // The statements before it, with the line's number or label; a number
    // alone goes, as the line it numbers is the included text.
    String before = Trim(line.substr(pending, p.begin - pending));
    if (!before.empty() && !(x.numbered && pending == 0 && IsAllDigits(before))) Emit(x, before, origin);
    IncludeProjectFile(x, name, at);
    pending = p.end < line.size() && line[p.end] == u':' ? p.end + 1 : p.end;
  }
  if (x.stopped) return;
  String after = Trim(line.substr(std::min(pending, line.size())));
  if (after.empty() || after[0] == u'\'') return;
  // A numbered page's statement needs the number of a line of its own.
  if (x.numbered)
    return Fail(x, at, u"IncludeFile of a project file ends its line: write what follows on a numbered line");
  Emit(x, after, origin);
}

String TrimStart(const String& s) {
  size_t i = 0;
  while (i < s.size() && s[i] <= u' ') ++i;
  return s.substr(i);
}

String TrimEnd(const String& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] <= u' ') --n;
  return s.substr(0, n);
}

void ExpandText(Expansion& x, const String& text, const TextLineOrigin& from) {
  std::vector<String> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size() && !x.stopped; ++i) {
    TextLineOrigin origin = from;
    int number = static_cast<int>(i) + 1;
    String line = lines[i];
    if (from.file >= 0) {
      // An included file's text is trimmed as a whole; its lines keep their
      // numbers.
      origin.fileLine = number;
      if (i == 0) line = TrimStart(line);
      if (i + 1 == lines.size()) line = TrimEnd(line);
    } else {
      origin.pageLine = origin.includedOn = number;
    }
    ExpandLine(x, line, origin);
  }
}

// The page with its included project files in place, one origin per line.
Expansion Expand(const String& text, bool numbered, const std::string& pagePath) {
  Expansion x;
  x.numbered = numbered;
  g_sourceFiles.clear();
  String page = CurrentProjectFilePath();
  if (!pagePath.empty()) page = platform::WidenBytes(pagePath);
  std::string bytePath = platform::NarrowToBytes(page);
  x.chain.push_back({bytePath.empty() ? std::nullopt : platform::IdentityOfFile(bytePath), page});
  int savedLine = g_currentSourceLine;
  ExpandText(x, text, TextLineOrigin());
  g_currentSourceLine = savedLine;
  g_currentSourceFile = -1;
  if (x.noDocument) {
    x.out.clear();
    x.origins.clear();
  }
  return x;
}

}  // namespace

namespace {

// A NUL byte is no character of a program: where it stands is said, as
// messages show it only as \x00.
void WarnNulByte(const String& source) {
  size_t at = source.find(u'\0');
  if (at == String::npos) return;
  int textLine = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (source[i] != u'\r' && source[i] != u'\n') continue;
    if (source[i] == u'\r' && i + 1 < at && source[i + 1] == u'\n') ++i;
    ++textLine;
    lineStart = i + 1;
  }
  int saved = g_currentSourceLine;
  SetSourcePlace(textLine);
  ReportWarning(u"text line " + IntToText(textLine) + u" holds a NUL byte (\\x00) at column " +
                IntToText(static_cast<long long>(at - lineStart) + 1));
  SetSourcePlace(saved);
}

}  // namespace

String PreprocessSource(const String& source, const std::string& pagePath) {
  WarnNulByte(source);
  g_labelMode = DetectLabelMode(source);
  if (g_labelMode == 0) CheckNumberedLines(source);
  Expansion x = Expand(source, g_labelMode == 0, pagePath);
  String text = PreprocessDirectives(x.out, x.origins);
  if (g_labelMode == 1) return MarkCompilerNamesOfProgram(NormaliseLabelSource(text, x.origins));
  return MarkCompilerNamesOfProgram(NormaliseNumberedSource(text, x.origins));
}

namespace {

const String kTargetRom = u"#IF TARGET=\"ROM\" THEN";
const String kTargetDisk = u"#IF TARGET=\"DISK\" THEN";
const String kPassingDirectives[] = {u"#IMPORTS", u"#LENSTRINGS", u"#SETVARADDRESS",
                                     u"#IMPORTMUSICPLAYER", u"#IMPORTEFFECTPLAYER"};

// A section line without the comment after it: #ENDIF ' rom part.
String WithoutComment(const String& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == u'"') quoted = !quoted;
    if (!quoted && line[i] == u'\'') return Trim(line.substr(0, i));
  }
  return line;
}

// A section line as the constants above write it: upper case, one blank
// between words and none around "=", outside the quotes. #if target = "rom"
// then is #IF TARGET="ROM" THEN.
String SectionSpelling(const String& line) {
  String out;
  bool quoted = false;
  for (char16_t c : ToUpper(line)) {
    if (c == u'"') quoted = !quoted;
    const bool blank = !quoted && (c == u' ' || c == u'\t');
    if (blank && (out.empty() || out.back() == u' ' || out.back() == u'=')) continue;
    if (!quoted && c == u'=' && !out.empty() && out.back() == u' ') out.pop_back();
    out.push_back(blank ? u' ' : c);
  }
  return out;
}

bool IsSectionStart(const String& line) {
  String spelling = SectionSpelling(line);
  return spelling == kTargetRom || spelling == kTargetDisk;
}

// A "#" line: what remains of it; may change the section flag.
String DirectiveLine(const String& line, bool& skipping) {
  String upper = SectionSpelling(line);
  if (upper == kTargetRom) {
    if (g_target != 0) skipping = true;
    return String();
  }
  if (upper == kTargetDisk) {
    if (g_target != 1) skipping = true;
    return String();
  }
  if (upper == u"#ENDIF") {
    skipping = false;
    return String();
  }
  for (const String& d : kPassingDirectives)
    if (StartsWith(ToUpper(line), d)) return line;
  ReportError(1);
  return String();
}

}  // namespace

String ExpandIncludeFiles(const String& text) { return Expand(text, false, std::string()).out; }

String ExpandIncludeFilesNumbered(const String& text) { return Expand(text, true, std::string()).out; }

String PreprocessDirectives(const String& text, const std::vector<TextLineOrigin>& origins) {
  bool skipping = false;
  String out, openSection;
  int lineNumber = 0;
  TextLineOrigin openAt;
  // Errors here name the line of the page, or of the included file.
  auto placeOf = [&](int number) {
    size_t i = static_cast<size_t>(number - 1);
    if (i >= origins.size()) return SetSourcePlace(number);
    const TextLineOrigin& o = origins[i];
    SetSourcePlace(o.file >= 0 ? o.includedOn : o.pageLine, o.file, o.fileLine);
  };
  int savedLine = g_currentSourceLine;
  for (const String& raw : SplitLines(text)) {
    placeOf(++lineNumber);
    String line = Trim(raw);
    if (!line.empty() && line[0] == u'\'') line.clear();
    if (!line.empty() && line[0] == u'#') {
      String directive = WithoutComment(line);
      line = DirectiveLine(directive, skipping);
      // Sections do not nest: the first open one is the one to name.
      if (IsSectionStart(directive)) {
        if (openSection.empty()) {
          openSection = directive;
          openAt.pageLine = lineNumber;
        }
      } else if (ToUpper(directive) == u"#ENDIF") {
        openSection.clear();
      }
    }
    if (skipping) line.clear();
    out += line + g_crlf;
  }
  // A section left open would silently drop the rest of the page.
  if (!openSection.empty()) {
    placeOf(openAt.pageLine);
    ReportErrorText(u"#ENDIF missing after " + openSection);
  }
  SetSourcePlace(savedLine);
  return out;
}

}  // namespace core
