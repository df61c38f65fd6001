#include "platform/text.h"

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

}  // namespace platform
