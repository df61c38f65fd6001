#include "platform/text.h"

#include <cstdint>

namespace platform {

String WidenBytes(std::string_view bytes) {
  String out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out.push_back(static_cast<char16_t>(b));
  return out;
}

std::string NarrowToBytes(const String& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

std::string ToPrintable(const String& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out.push_back(c > 255 ? '?' : static_cast<char>(c));
  return out;
}

namespace {

// A control byte printed raw cuts or garbles the line (a NUL ends it): it is
// shown as \x00 and the like.
// C0, DEL and C1: none of them prints as itself.
bool IsControlByte(char16_t c) { return c < 32 || (c >= 127 && c < 160); }
// Line ends and tabs: a message of several lines keeps them.
bool IsLayoutByte(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; }

String HexEscape(char16_t c) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  return String(u"\\x") + kHex[(c >> 4) & 15] + kHex[c & 15];
}

// The length of the UTF-8 sequence (one character per byte) of a printable
// character at `at`, or 0: a path in UTF-8 is shown as it is, though its
// bytes may lie in the range of the C1 controls. A C1 control written in
// UTF-8 is no printable character.
size_t PrintableUtf8Length(const String& text, size_t at) {
  const char16_t lead = text[at];
  const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4                                      ? 4
                                                                                            : 0;
  if (length == 0 || at + length > text.size()) return 0;
  uint32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < length; ++i) {
    const char16_t c = text[at + i];
    if (c < 0x80 || c > 0xBF) return 0;
    code = code << 6 | (c & 0x3F);
  }
  // Overlong forms, surrogates, past U+10FFFF.
  static const uint32_t kLeast[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

String VisibleText(const String& text, bool keepLineEnds) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (const size_t n = c >= 0xC2 && c <= 0xF4 ? PrintableUtf8Length(text, i) : 0; n > 0) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    // A C1 control in UTF-8: both of its bytes.
    if (c == 0xC2 && i + 1 < text.size() && text[i + 1] >= 0x80 && text[i + 1] < 0xA0) {
      out += HexEscape(c) + HexEscape(text[i + 1]);
      i += 2;
      continue;
    }
    if (IsControlByte(c) && !(keepLineEnds && IsLayoutByte(c))) out += HexEscape(c);
    else out.push_back(c);
    ++i;
  }
  return out;
}

std::string OneLineBytes(const std::string& bytes) { return NarrowToBytes(ShownPath(bytes)); }

String ShownPath(std::string_view bytes) { return VisibleText(WidenBytes(bytes), false); }

}  // namespace platform
