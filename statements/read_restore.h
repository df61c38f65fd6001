#pragma once
// READB, READI, READF, READS and RESTORE: the generated program reads the
// DATA tables through the data pointer, the word at $F6C8 (DATPTR of the MSX
// work area), which RESTORE sets.
#include "platform/text.h"

namespace statements {

String CompileReadByteStatement(const String& line);
String CompileReadIntStatement(const String& line);
String CompileReadFloatStatement(const String& line);
String CompileReadStringStatement(const String& line);
String CompileRestoreStatement(const String& line);

// The operand of the data pointer in emitted lines.
extern const String kDataPointerCell;

}  // namespace statements
