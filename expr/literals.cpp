/*
 * Helpers that split a call text such as SQR(X) into name and argument, test for an operator, and
 * give the assembler operand of a variable's second word.
 */
#include "expr/literals.h"

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/scanner.h"
#include "core/text_helpers.h"

namespace expr {

String CallNameText(const String& text) {
  size_t p = text.find(u'(');
  return p == String::npos ? String() : text.substr(0, p);
}

// Assumes the text ends in its closing parenthesis: for SQR(X), p is 3 and the size is 6, giving
// X; for AB( the result is empty.
String CallArgumentText(const String& text) {
  size_t p = text.find(u'(');
  if (p == String::npos || p + 2 > text.size()) return String();
  return text.substr(p + 1, text.size() - p - 2);
}

bool IsBinaryOperatorText(const String& text) {
  return text.size() == 1 && String(u"+-*/^%|&~").find(text[0]) != String::npos;
}

String GetAsmOperandHighWord(const String& name) {
  String n = core::Trim(name);
  if (core::HasFixedAddress(n))
    return u"$" + core::FormatHex4(core::LookupVariableAddress(n) + 2);
  int i = core::FindVariableIndex(n);
  return i < 0 ? String() : core::g_varHighAsmNames[static_cast<size_t>(i)];
}

}  // namespace expr
