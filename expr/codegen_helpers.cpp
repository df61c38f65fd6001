/*
 * Text builders for generated assembly: range checks on written numbers, addresses and sizes taken
 * from the memory-map globals, sequences that copy string cells, and the words of literal values.
 * The string helpers build on each other: CopyStringCell ends with EndCopiedString, and
 * CopyBufferIntoString begins with EndBufferedString, so a copied cell ends in 0.
 */
#include "expr/codegen_helpers.h"

#include "core/conversions.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/literal_bytes.h"
#include "core/operand_kind.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "expr/literals.h"

namespace expr {

// Only the value ReadDecimalPrefix reads is tested. For example, "256" against -128..255 reports
// "Value out of range: 256" and gives false.
bool WrittenNumberFits(const String& literal, int least, int most) {
  int value = core::ReadDecimalPrefix(literal);
  if (value >= least && value <= most) return true;
  core::ReportErrorText(u"Value out of range: " + literal);
  return false;
}

bool WholePartFitsInt(const String& literal) {
  // The prefix is read into 32 bits, so 32767 fits and 32768 does not.
  const int32_t value = core::ReadDecimalPrefix(literal);
  return value >= -32768 && value <= 32767;
}

// A literal with "," or "." is never wide. Nor is one for which ValueOfWrittenNumber gives no
// value.
bool IsWideWholeNumber(const String& literal) {
  if (HasDecimalSeparator(literal)) return false;
  const std::optional<core::WrittenValue> value = core::ValueOfWrittenNumber(literal);
  return value && !value->isInt;
}

bool IsNumericType(int type) { return type == kByteType || type == kIntType || type == kFloatType; }

bool HasDecimalSeparator(const String& text) { return text.find_first_of(u",.") != String::npos; }

void AppendLines(String& code, std::initializer_list<String> lines) { code += Lines(lines); }

String Decimal(long long value) { return core::IntToText(value); }

String AddressText(int address) { return u"$" + core::FormatHex4(address); }

String FloatCell(int offset) { return AddressText(core::g_floatScratchAddress + offset); }

String StringBufferText() { return AddressText(core::g_stringBufferAddress); }

// The buffer runs from its address up to g_scratchBifBase.
int StringBufferSize() { return core::g_scratchBifBase - core::g_stringBufferAddress; }

// The characters plus the terminating 0: a maximum length of 255 gives "256".
String StringCellSize() { return Decimal(core::g_maxStringLength + 1); }

// After ldir, DE points one past the last copied byte, so "dec de" steps back onto it and the 0
// overwrites it. Without a longer string declared, this is empty.
String EndCopiedString() {
  if (!core::LongerStringDeclared()) return String();
  return Lines({u"dec de", u"xor a", u"ld (de),a"});
}

String CopyStringCell() { return Lines({u"ld bc," + StringCellSize(), u"ldir"}) + EndCopiedString(); }

// The 0 goes at offset g_maxStringLength, the last byte that a StringCellSize() copy takes from
// the buffer.
String EndBufferedString() {
  return Lines({u"xor a", u"ld (" + AddressText(core::g_stringBufferAddress + core::g_maxStringLength) + u"),a"});
}

String CopyBufferIntoString(const String& dest) {
  return EndBufferedString() +
         Lines({u"ld hl," + StringBufferText(), u"ld de," + dest, u"ld bc," + StringCellSize(), u"ldir"});
}

String FloatLowWord(const String& literal) {
  auto b = FloatLiteralToBytes(literal);
  return Decimal(b[0] + 256 * b[1]);
}

String FloatHighWord(const String& literal) {
  auto b = FloatLiteralToBytes(literal);
  return Decimal(b[2] + 256 * b[3]);
}

// Only byte 0 is taken, the integer modulo 256.
String IntByteValue(const String& literal) { return Decimal(IntLiteralToBytes(literal)[0]); }

String IntWordValue(const String& literal) {
  auto b = IntLiteralToBytes(literal);
  return Decimal(b[0] + 256 * b[1]);
}

// The items are joined with ", ", and then separator and the terminating 0 follow.
String DefbTextLine(const String& text, const String& separator) {
  return u"defb " + core::DefbTextItems(text, u", ", false) + separator + u"0";
}

// The quotes are removed first, so the cut counts only the text's characters.
String StringLiteralText(const String& quoted) {
  return core::LeftText(core::Unquote(quoted), core::g_maxStringLength);
}

}  // namespace expr
