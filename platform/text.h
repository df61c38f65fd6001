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

}  // namespace platform
