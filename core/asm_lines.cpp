#include "core/asm_lines.h"

#include "core/format.h"
#include "core/language_tables.h"

namespace core {

String Lines(std::initializer_list<String> lines) {
  String out;
  for (const String& line : lines) out += line + g_crlf;
  return out;
}

String HexOperand(long long value) { return u"$" + FormatHex4(value); }

}  // namespace core
