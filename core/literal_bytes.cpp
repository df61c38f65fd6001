#include "core/literal_bytes.h"

#include <bit>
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
  return BytesOf(static_cast<uint32_t>(ReadDecimalPrefix(text)));
}

std::array<int, 4> FloatLiteralToBytes(const String& text) {
  return BytesOf(std::bit_cast<uint32_t>(ParseFloatText(text)));
}

}  // namespace core
