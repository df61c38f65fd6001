#include "core/directives.h"

#include <optional>
#include <string>
#include <utility>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/project_paths.h"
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

// Upper-cased text after the last "." of the name, "" when a separator follows it.
static String KindOfFileName(const String& name) {
  size_t dot = name.rfind(u'.');
  if (dot == String::npos || name.find_first_of(u"/\\", dot) != String::npos) return String();
  return ToUpper(name.substr(dot + 1));
}

// Drops the comma after the line's last value (the text starts with "defb",
// so only the end can hold one) and ends the line.
static void EndDefbLine(String& out) {
  if (!out.empty() && out.back() == u',') out.pop_back();
  out += g_crlf;
}

String DefbLinesOfBytes(std::string_view bytes) {
  String out = u"defb ";
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += IntToText(static_cast<unsigned char>(bytes[i])) + u",";
    if ((i + 1) % 32 == 0) {
      EndDefbLine(out);
      if (i + 1 < bytes.size()) out += u"defb ";
    }
  }
  EndDefbLine(out);
  return out;
}

ProjectFile LoadProjectFile(const String& name) {
  ProjectFile file;
  std::optional<String> path = ResolveProjectFilePath(name);
  if (!path) return file;
  file.path = *path;
  file.status = ProjectFileStatus::Reported;
  std::string bytePath = platform::NarrowToBytes(*path);
  if (platform::GetPathType(bytePath) == platform::PathType::Missing) {
    ReportErrorText(u"File not found (" + *path + u")");
    return file;
  }
  std::optional<std::string> bytes = platform::LoadFileBytes(bytePath);
  if (!bytes) {
    ReportErrorText(u"Cannot read file (" + *path + u")");
    return file;
  }
  file.bytes = std::move(*bytes);
  file.status = ProjectFileStatus::Loaded;
  return file;
}

String CompileIncludeFileStatement(const String& line) {
  if (LeftText(line, 15) != kIncludeFileToken) return String();
  String name = Unquote(Trim(line.substr(15)));
  ProjectFile file = LoadProjectFile(name);
  if (file.status != ProjectFileStatus::Loaded || file.bytes.empty()) return String();
  String kind = KindOfFileName(name);
  if (kind == u"ASM" || kind == u"Z80") return platform::WidenBytes(file.bytes) + g_crlf;
  return DefbLinesOfBytes(file.bytes);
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
  String file = Unquote(Trim(SplitText(rest, u",")[1]));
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

String CompileLenStringsDirective(const String& line) {
  if (LeftText(line, 15) != u"_*#lenstrings*_") return String();
  if (!Contains(line, u"=")) {
    ReportError(1);
    return String();
  }
  int n = ReadDecimalPrefix(FirstAssignedValue(line));
  if (IsAllowedStringLength(n))
    g_maxStringLength = n;
  else
    ReportError(5);
  return String();
}

String CompileSetVarAddressDirective(const String& line) {
  if (LeftText(line, 18) != u"_*#setvaraddress*_") return String();
  if (!Contains(line, u"=")) {
    ReportError(1);
    return String();
  }
  String v = FirstAssignedValue(line);
  int address = !v.empty() && v.front() == u'$' ? HexTextToInt(v.substr(1)) : ReadDecimalPrefix(v);
  // An address beyond the Z80's 64 KB would wrap silently in the equates.
  if (address < 0 || address > 0xFFFF) {
    ReportError(5);
    return String();
  }
  g_nextVariableOffset = address - kVariableAreaStart;
  return String();
}

}  // namespace core
