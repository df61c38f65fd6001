#pragma once
// Marks in a page's generated assembly that tell the assembler where its
// lines came from, so that its errors name the BASIC line or the included
// file and that file's own line. They are comments to any other reader.
#include "platform/text.h"

namespace core {

// ";@@LINE n": the following code was compiled from source line n (0: the
// page's frame, no line of the source).
String SourceLineMark(int line);
// The text of a file placed into the page: its lines count from 1 again.
String MarkIncludedText(const String& path, const String& text);

struct SourceMark {
  enum class Kind { None, Line, FileStart, FileEnd } kind = Kind::None;
  int line = 0;
  String path;
};
// What a line of generated assembly marks; Kind::None for any other line.
SourceMark ReadSourceMark(const String& line);
inline bool IsSourceMark(const String& line) {
  return line.size() >= 3 && line[0] == u';' && line[1] == u'@' && line[2] == u'@';
}

}  // namespace core
