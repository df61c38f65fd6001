#pragma once
// Line building shared by the move step, array element access and the
// operator code generator. The label and literal helpers live in
// expr/literals.h.
#include <initializer_list>

#include "core/asm_lines.h"
#include "core/type_codes.h"
#include "platform/text.h"

namespace expr {

using core::kByteType;
using core::kFloatType;
using core::kIntType;
using core::kStringType;

// The type is BYTE, INT or FLOAT.
bool IsNumericType(int type);
// A written number's whole part lies in [least, most]; otherwise the
// "Value out of range" error is reported and the answer is false.
bool WrittenNumberFits(const String& literal, int least, int most);
// A written number's whole part lies in -32768..32767, where INT gives it
// exactly in 16 bits.
bool WholePartFitsInt(const String& literal);
// A whole written number below -32768 or above 65535: no 16 bits hold it,
// and where it comes first in an operation it is a FLOAT.
bool IsWideWholeNumber(const String& literal);

// Some character is "," or ".": the literal is read as a float.
bool HasDecimalSeparator(const String& text);

// Appends each line followed by CR LF.
void AppendLines(String& code, std::initializer_list<String> lines);
using core::Lines;

// Decimal text of a number written into a generated line.
String Decimal(long long value);
// "$" + four hexadecimal digits: an absolute address in a generated line.
String AddressText(int address);
// The float work cell at g_floatScratchAddress + offset.
String FloatCell(int offset);
// The string work buffer.
String StringBufferText();
// Its size in the generated program's memory map.
int StringBufferSize();
// The bytes of a STRING cell, its 0 included, as decimal text.
String StringCellSize();
// Zeroes the buffer's byte at the cell length: a text built there and then
// copied cell-long into a STRING arrives ended even when it was longer.
String EndBufferedString();
// After a copy of StringCellSize() bytes with DE past its end: the copy's last
// byte made the end byte, when an older, longer string may be its source.
String EndCopiedString();
// Copies a STRING cell from HL to DE, ended within the current length.
String CopyStringCell();
// A STRING cell receives its whole length from the buffer, the text cut there.
String CopyBufferIntoString(const String& dest);

// The low and the high word of a literal's IEEE single, as decimal text.
String FloatLowWord(const String& literal);
String FloatHighWord(const String& literal);
// The literal's integer modulo 256 and modulo 65536, as decimal text.
String IntByteValue(const String& literal);
String IntWordValue(const String& literal);

// A "defb" line holding text and its terminating 0; separator stands between
// the text and the 0 (", " or ","). Characters the assembler cannot take
// inside quotes are written as their codes (core::DefbTextItems).
String DefbTextLine(const String& text, const String& separator);
// A quoted literal's text, cut so that it fits a STRING cell with its 0.
String StringLiteralText(const String& quoted);

}  // namespace expr
