#include "core/source_marks.h"

#include "core/conversions.h"
#include "core/text_helpers.h"

namespace core {

namespace {
const String kLine = u";@@LINE ";
const String kFile = u";@@FILE ";
const String kEnd = u";@@END";
}  // namespace

String SourceLineMark(int line) { return kLine + IntToText(line) + u"\r\n"; }

String MarkIncludedText(const String& path, const String& text) {
  String out = kFile + path + u"\r\n" + text;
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
    mark.line = ReadDecimalPrefix(line.substr(kLine.size()));
  } else if (StartsWith(line, kFile)) {
    mark.kind = SourceMark::Kind::FileStart;
    mark.path = line.substr(kFile.size());
  } else if (line == kEnd) {
    mark.kind = SourceMark::Kind::FileEnd;
  }
  return mark;
}

}  // namespace core
