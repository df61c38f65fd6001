#pragma once
// The system's text type: 16-bit code units. Source files are read one
// character per byte; the compiler adds marker characters above 255.
#include <string>
#include <string_view>

using String = std::u16string;

namespace platform {

// One character per byte, no decoding.
String WidenBytes(std::string_view bytes);
// The low 8 bits of every character.
std::string NarrowToBytes(const String& text);
// For messages on a terminal: characters above 255 become '?'.
std::string ToPrintable(const String& text);
// The text with its control bytes shown as \x00 and the like, so that
// nothing in it acts on a terminal; line ends and tabs stay unless
// keepLineEnds is false (a text shown on one line, such as a path in a
// message). Characters in UTF-8 (one character per byte) stay whole; a C1
// control in UTF-8 is shown as \xC2\x9B.
String VisibleText(const String& text, bool keepLineEnds = true);
// Bytes (a path, an argument) for a message, shown as VisibleText shows them
// on one line.
std::string OneLineBytes(const std::string& bytes);
// A path (its bytes) as a message names it: on one line.
String ShownPath(std::string_view bytes);

}  // namespace platform
