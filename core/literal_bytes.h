#pragma once
// Unique labels and the bytes of number literals, shared by the declarations
// of the core and by the code generators above it.
#include <array>

#include "platform/text.h"

namespace core {

// "label_" + the label counter, which then advances.
String NewUniqueLabel();
// The 32-bit two's-complement value of the leading decimal integer of the
// text, least significant byte first.
std::array<int, 4> IntLiteralToBytes(const String& text);
// The single-precision value of the decimal text ("," as the point), least
// significant byte first.
std::array<int, 4> FloatLiteralToBytes(const String& text);

}  // namespace core
