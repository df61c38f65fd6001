#pragma once
// Conversions from text shared by the whole system: none reports an error,
// each returns a value for every text.
#include <cstdint>

#include "platform/text.h"

namespace core {

// Without one leading and (then) one trailing double quote.
String Unquote(const String& text);
// 0-15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigitValue(char16_t c);
// Hexadecimal digits, most significant first, wrapping in 32 bits. A character
// that is no digit counts as the digit before it (0 when there is none).
int32_t HexTextToInt(const String& text);
// "$" and one or more hexadecimal digits, nothing else: "$E000" but not
// "$E000+K", which is an expression that begins with a number.
bool IsWholeHexNumber(const String& text);
// A decimal number with an optional fraction ("," accepted as the point),
// as the nearest single-precision value, however many digits it has.
float ParseFloatText(const String& text);
bool IsOneText(const String& text);
// C-style integer reading of the first 63 characters (low bytes): leading
// white space, one optional sign, digits up to the first other character;
// 0 without digits; clamped to the 32-bit range.
int32_t ReadDecimalPrefix(const String& text);

}  // namespace core
