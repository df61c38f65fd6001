/*
 * Text-to-number conversions with tolerant rules: hexadecimal text with bad digits, decimal
 * prefixes clamped to 32 bits, and singles written with either a comma or a point. ParseFloatText
 * goes through WholeNumberValue, which relies on ReadDecimalPrefix, when there is no point.
 * Otherwise it builds a decimal string of digits and one point for strtof.
 */
#include "core/conversions.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "core/text_helpers.h"

namespace core {

String Unquote(const String& text) {
  String s = text;
  // At most one quote is removed from each end: "\"ab" gives ab.
  if (!s.empty() && s.front() == u'"') s.erase(0, 1);
  if (!s.empty() && s.back() == u'"') s.pop_back();
  return s;
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

int32_t HexTextToInt(const String& text) {
  uint32_t value = 0;
  int previous = 0;
  for (char16_t c : text) {
    int d = HexDigitValue(c);
    // A bad digit repeats the previous digit's value, or 0 at the start: "1G" reads as 0x11 = 17.
    // The sum wraps modulo 2^32 before being reinterpreted, so "FFFFFFFF" gives -1.
    if (d < 0) d = previous;
    value = value * 16u + static_cast<uint32_t>(d);
    previous = d;
  }
  return static_cast<int32_t>(value);
}

bool IsWholeHexNumber(const String& text) {
  if (text.size() < 2 || text[0] != u'$') return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (HexDigitValue(text[i]) < 0) return false;
  return true;
}

int32_t ReadDecimalPrefix(const String& text) {
  // Only the first 63 characters are read, and each is judged by its low byte.
  size_t n = text.size() < 63 ? text.size() : 63;
  size_t i = 0;
  auto byteAt = [&](size_t k) { return static_cast<unsigned char>(text[k] & 0xFF); };
  while (i < n && (byteAt(i) == 32 || (byteAt(i) >= 9 && byteAt(i) <= 13))) ++i;
  bool negative = false;
  if (i < n && (byteAt(i) == '+' || byteAt(i) == '-')) {
    negative = byteAt(i) == '-';
    ++i;
  }
  long long value = 0;
  bool saturated = false;
  for (; i < n && byteAt(i) >= '0' && byteAt(i) <= '9'; ++i) {
    if (!saturated) {
      value = value * 10 + (byteAt(i) - '0');
      // Accumulation stops once the value passes 2147483648, which still lets "-2147483648" give
      // the exact minimum; "2147483648" clamps to the maximum.
      if (value > 2147483648LL) saturated = true;
    }
  }
  if (negative) value = -value;
  if (saturated || value > std::numeric_limits<int32_t>::max())
    return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

namespace {

// The leading whole number of the text as the nearest single. A 32-bit
// reading stops at its limit; a number past it is read from its digits.
float WholeNumberValue(const String& text) {
  const int32_t value = ReadDecimalPrefix(text);
  // A result at either limit may stand for a larger number, so the digits are read again with
  // strtof: "5000000000" gives about 5e9.
  if (value > std::numeric_limits<int32_t>::min() && value < std::numeric_limits<int32_t>::max())
    return static_cast<float>(value);
  std::string digits;
  for (char16_t c : text) {
    // Only the first run of digits is used; the sign comes from the clamped value.
    if (c >= u'0' && c <= u'9') digits.push_back(static_cast<char>(c));
    else if (!digits.empty()) break;
  }
  const float magnitude = std::strtof(digits.c_str(), nullptr);
  return value < 0 ? -magnitude : magnitude;
}

}  // namespace

float ParseFloatText(const String& text) {
  // A comma counts as a point, so "1,5" reads as 1.5.
  String t = Trim(ReplaceAll(text, u",", u"."));
  bool hasPoint = t.find(u'.') != String::npos;
  float sign = 1.0f;
  if (!t.empty() && t.front() == u'-') {
    t.erase(0, 1);
    sign = -1.0f;
  }
  if (!hasPoint) return WholeNumberValue(t) * sign;

  // Every point but the last is passed over (1.2.3 reads as 12.3); other
  // characters than digits contribute nothing. The decimal text is then
  // rounded once to the nearest single.
  size_t lastPoint = t.rfind(u'.');
  std::string decimal;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (i == lastPoint) decimal.push_back('.');
    else if (c >= u'0' && c <= u'9') decimal.push_back(static_cast<char>(c));
  }
  // A point with no digits, such as "." or "-.", gives zero with the sign.
  if (decimal == ".") return 0.0f * sign;
  float value = std::strtof(decimal.c_str(), nullptr);
  return value * sign;
}

bool IsOneText(const String& text) { return text == u"1"; }

}  // namespace core
