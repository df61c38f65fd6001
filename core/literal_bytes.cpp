/*
 * Makes unique labels from the shared g_labelCounter and turns number and text literals into the
 * bytes of data declarations, numbers least significant byte first.
 */
#include "core/literal_bytes.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/conversions.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace core {

String NewUniqueLabel() { return g_labelPrefix + IntToText(g_labelCounter++); }

static std::array<int, 4> BytesOf(uint32_t v) {
  return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
          static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)};
}

std::array<int, 4> IntLiteralToBytes(const String& text) {
  // A whole number smaller than 2^24 in size is exact in single precision, so its decimal value is
  // used directly: -5 gives 251, 255, 255, 255.
  constexpr int32_t kExactInSingle = 1 << 24;
  const int32_t whole = ReadDecimalPrefix(text);
  if (text.find_first_of(u".,") == String::npos && whole > -kExactInSingle && whole < kExactInSingle)
    return BytesOf(static_cast<uint32_t>(whole));
  const float value = ParseFloatText(text);
  if (!std::isfinite(value)) return BytesOf(0);
  constexpr double kWords = 4294967296.0;
  // Wrapping into 0 to 2^32 - 1 keeps the two's-complement bytes of a negative value: -1.5
  // truncates to -1 and becomes 4294967295, all four bytes 255.
  double low = std::fmod(std::trunc(static_cast<double>(value)), kWords);
  if (low < 0) low += kWords;
  return BytesOf(static_cast<uint32_t>(low));
}

std::array<int, 4> FloatLiteralToBytes(const String& text) {
  return BytesOf(std::bit_cast<uint32_t>(ParseFloatText(text)));
}

static bool TakenInsideQuotes(char16_t c, bool asciiOnly) {
  return c >= 32 && c != u'\'' && c != u'"' && c != u'\\' && (!asciiOnly || c < 127);
}

String DefbTextItems(const String& text, const String& between, bool asciiOnly) {
  if (text.empty()) return u"''";
  String out, run;
  auto item = [&](const String& it) { out += (out.empty() ? String() : between) + it; };
  auto flush = [&] {
    if (!run.empty()) item(u"'" + run + u"'");
    run.clear();
  };
  for (char16_t c : text) {
    if (TakenInsideQuotes(c, asciiOnly)) {
      run.push_back(c);
      continue;
    }
    // Each character taken outside quotes closes the pending run: A"B with between "," gives
    // 'A',34,'B'. Only the character's low byte is written.
    flush();
    item(IntToText(c & 0xFF));
  }
  flush();
  return out;
}

}  // namespace core
