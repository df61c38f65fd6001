/*
 * Writes and reads the ";@@" comment lines that record where each part of the generated assembly
 * came from. The writer side gives line marks and file start and end marks around included text;
 * the reader parses one line back into a SourceMark. Paths are escaped so that a mark stays on one
 * line, and user text has lines that look like marks shifted so that the reader skips them.
 */
#include "core/source_marks.h"

#include "core/conversions.h"
#include "core/text_helpers.h"

namespace core {

namespace {
// Each prefix starts with ";@@", the three characters IsSourceMark tests at the start of a line.
const String kLine = u";@@LINE ";
const String kFile = u";@@FILE ";
const String kEnd = u";@@END";
// A path in a mark keeps the mark on one line: a line break of a folder's
// name is written \n (\r), a backslash \\; the reader turns them back.
String MarkPath(const String& path) {
  // A path with nothing to escape is returned as it is, with no copy built.
  if (path.find_first_of(u"\\\r\n") == String::npos) return path;
  String out;
  for (char16_t c : path) {
    if (c == u'\\') out += u"\\\\";
    else if (c == u'\r') out += u"\\r";
    else if (c == u'\n') out += u"\\n";
    else out.push_back(c);
  }
  return out;
}

String PathOfMark(const String& text) {
  if (text.find(u'\\') == String::npos) return text;
  String out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A backslash followed by anything other than r or n gives that character, so "\\\\" reads
    // back as one backslash; a backslash at the very end is kept.
    if (c == u'\\' && i + 1 < text.size()) {
      char16_t next = text[++i];
      c = next == u'r' ? u'\r' : next == u'n' ? u'\n' : next;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

String SourceLineMark(int line) { return kLine + IntToText(line) + u"\r\n"; }

String SourceLineMark(int line, const String& path, int fileLine) {
  return kLine + IntToText(line) + u"," + IntToText(fileLine) + u"," + MarkPath(path) + u"\r\n";
}

String UnmarkedText(const String& text) {
  if (text.find(u";@@") == String::npos) return text;
  String out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    bool lineStart = i == 0 || text[i - 1] == u'\r' || text[i - 1] == u'\n';
    // The mark test needs ";@@" in the first column, so one blank before it is enough; substr
    // clips the view at the end of the text.
    if (lineStart && IsSourceMark(std::u16string_view(text).substr(i, 3))) out.push_back(u' ');
    out.push_back(text[i]);
  }
  return out;
}

String MarkIncludedText(const String& path, const String& text) {
  String out = kFile + MarkPath(path) + u"\r\n" + UnmarkedText(text);
  // Text that does not end with a line end gets one, so that the end mark starts its own line.
  if (!text.empty() && text.back() != u'\n' && text.back() != u'\r') out += u"\r\n";
  return out + kEnd + u"\r\n";
}

SourceMark ReadSourceMark(const String& raw) {
  SourceMark mark;
  if (!IsSourceMark(raw)) return mark;
  String line = raw;
  while (!line.empty() && (line.back() == u' ' || line.back() == u'\r' || line.back() == u'\n')) line.pop_back();
  if (StartsWith(line, kLine)) {
    mark.kind = SourceMark::Kind::Line;
    String rest = line.substr(kLine.size());
    mark.line = ReadDecimalPrefix(rest);
    size_t comma = rest.find(u',');
    size_t second = comma == String::npos ? String::npos : rest.find(u',', comma + 1);
    if (second != String::npos) {
      mark.fileLine = ReadDecimalPrefix(rest.substr(comma + 1));
      mark.path = PathOfMark(rest.substr(second + 1));
    }
  } else if (StartsWith(line, kFile)) {
    mark.kind = SourceMark::Kind::FileStart;
    mark.path = PathOfMark(line.substr(kFile.size()));
  } else if (line == kEnd) {
    mark.kind = SourceMark::Kind::FileEnd;
  }
  return mark;
}

}  // namespace core
