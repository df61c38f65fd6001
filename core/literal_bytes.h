#pragma once
// Unique labels and the bytes of number literals, shared by the declarations
// of the core and by the code generators above it.
#include <array>

#include "platform/text.h"

namespace core {

// "label_" + the label counter, which then advances.
String NewUniqueLabel();
// The 32-bit two's-complement value of the leading decimal integer of the
// text, least significant byte first. A number with a point or one of more
// than 24 bits is a FLOAT: its bytes are those of its whole part in single
// precision, toward zero and cut to 32 bits, so that its low 16 bits are
// what the program's conversion of that FLOAT into an INT gives (3E9 is
// 3000000000, whose low word is 24064).
std::array<int, 4> IntLiteralToBytes(const String& text);
// The single-precision value of the decimal text ("," as the point), least
// significant byte first.
std::array<int, 4> FloatLiteralToBytes(const String& text);

// The bytes of a text as "defb" items joined by `between`: runs of
// characters the assembler takes inside single quotes stand quoted, every
// other character as its number, so that the assembler stores the text as
// written. Numbers are the apostrophe and the double quote (they open and
// close quotes), the backslash (it ends an assembler statement) and the
// control characters (the assembler reads a tab, character 1 and character 2
// as parts of its own syntax); with asciiOnly also every character above
// 126. The empty text is "''".
String DefbTextItems(const String& text, const String& between, bool asciiOnly);

}  // namespace core
