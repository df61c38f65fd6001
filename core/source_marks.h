#pragma once
// Marks in a page's generated assembly that tell the assembler where its
// lines came from, so that its errors name the BASIC line or the included
// file and that file's own line. They are comments to any other reader.
#include "platform/text.h"

namespace core {

// ";@@LINE n": the following code was compiled from source line n (0: the
// page's frame, no line of the source).
String SourceLineMark(int line);
// ";@@LINE n,m,path": code compiled from line m of the project file at path,
// which source line n includes.
String SourceLineMark(int line, const String& path, int fileLine);
// The text of a file placed into the page: its lines count from 1 again.
// Lines of the text that look like marks are no marks (see UnmarkedText).
String MarkIncludedText(const String& path, const String& text);
// User text placed into the page: a line of it that looks like a mark gets a
// blank before it, so that it stays a comment and moves no error's place.
String UnmarkedText(const String& text);

struct SourceMark {
  enum class Kind { None, Line, FileStart, FileEnd } kind = Kind::None;
  int line = 0;
  String path;   // FileStart; for Line, the included project file or empty
  int fileLine = 0;
};
// What a line of generated assembly marks; Kind::None for any other line.
SourceMark ReadSourceMark(const String& line);
inline bool IsSourceMark(std::u16string_view line) {
  return line.size() >= 3 && line[0] == u';' && line[1] == u'@' && line[2] == u'@';
}

}  // namespace core
