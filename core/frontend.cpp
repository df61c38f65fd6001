#include "core/frontend.h"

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

String PreprocessSource(const String& source) {
  g_labelMode = DetectLabelMode(source);
  if (g_labelMode == 1)
    return NormaliseLabelSource(PreprocessDirectives(ExpandIncludeFiles(source)));
  return NormaliseNumberedSource(PreprocessDirectives(ExpandIncludeFilesNumbered(source)));
}

namespace {

bool HasCommentOutsideQuotes(const String& line) {
  bool inQuote = false;
  for (char16_t c : line) {
    if (c == u'"') inQuote = !inQuote;
    else if (c == u'\'' && !inQuote) return true;
  }
  return false;
}

// The name after the first occurrence of the form, up to a second one.
String IncludedName(const String& text, const String& form) {
  String marked = ReplaceAll(text, form, String(1, kSplitChar));
  std::vector<String> parts = SplitText(marked, String(1, kSplitChar));
  return parts.size() > 1 ? Unquote(Trim(parts[1])) : String();
}

bool IsProjectFileName(const String& name) {
  std::string ext = platform::ExtensionOfPath(platform::NarrowToBytes(name));
  return ToUpper(FromAscii(ext)) == u"MSXPROJ";
}

struct Expansion {
  String out;
  bool noDocument = false;
};

// Expands the project files that one line includes; the current text
// afterwards replaces the line.
void ExpandLine(const String& raw, bool numbered, Expansion& result) {
  String current = Trim(raw);
  if (!HasCommentOutsideQuotes(current)) {
    for (const char16_t* spelling : {u"IncludeFile", u"Includefile", u"includefile"}) {
      const String form = spelling;
      size_t at = current.find(form, numbered ? 1 : 0);
      if (at == String::npos) continue;
      String name = IncludedName(current, form);
      if (!IsProjectFileName(name)) continue;
      if (CurrentProjectFilePath().empty()) {
        result.noDocument = true;
        return;
      }
      std::string path = ProjectRelativePath(name);
      platform::LoadedFile file = platform::LoadFile(path);
      if (!file.ok()) {
        ReportErrorText(platform::LoadErrorMessage(file.error, path));
        current.clear();
      } else if (file.bytes.empty()) {
        result.out += g_crlf;
        current = g_crlf;
      } else {
        current = g_crlf + platform::WidenBytes(file.bytes) + g_crlf;
      }
    }
  }
  result.out += Trim(current) + g_crlf;
}

String Expand(const String& text, bool numbered) {
  Expansion result;
  for (const String& line : SplitLines(text)) {
    ExpandLine(line, numbered, result);
    if (result.noDocument) return String();
  }
  return result.out;
}

const String kTargetRom = u"#IF TARGET=\"ROM\" THEN";
const String kTargetDisk = u"#IF TARGET=\"DISK\" THEN";
const String kPassingDirectives[] = {u"#IMPORTS", u"#LENSTRINGS", u"#SETVARADDRESS",
                                     u"#IMPORTMUSICPLAYER", u"#IMPORTEFFECTPLAYER"};

bool IsSectionStart(const String& line) {
  String upper = ToUpper(line);
  return upper == kTargetRom || upper == kTargetDisk;
}

// A "#" line: what remains of it; may change the section flag.
String DirectiveLine(const String& line, bool& skipping) {
  String upper = ToUpper(line);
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
    if (StartsWith(upper, d)) return line;
  ReportError(1);
  return String();
}

}  // namespace

String ExpandIncludeFiles(const String& text) { return Expand(text, false); }

String ExpandIncludeFilesNumbered(const String& text) { return Expand(text, true); }

String PreprocessDirectives(const String& text) {
  bool skipping = false;
  String out, openSection;
  int openLine = 0, lineNumber = 0;
  // Errors here name the line of the page text (after include expansion).
  int savedLine = g_currentSourceLine;
  for (const String& raw : SplitLines(text)) {
    g_currentSourceLine = ++lineNumber;
    String line = Trim(raw);
    if (!line.empty() && line[0] == u'\'') line.clear();
    if (!line.empty() && line[0] == u'#') {
      String directive = line;
      line = DirectiveLine(line, skipping);
      // Sections do not nest: the first open one is the one to name.
      if (IsSectionStart(directive)) {
        if (openSection.empty()) {
          openSection = directive;
          openLine = lineNumber;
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
    g_currentSourceLine = openLine;
    ReportErrorText(u"#ENDIF missing after " + openSection);
  }
  g_currentSourceLine = savedLine;
  return out;
}

}  // namespace core
