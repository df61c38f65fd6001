#pragma once
// Operand texts of the assembler: their value and the operand kinds of the
// instruction table that they can stand for.
#include <string_view>

#include "platform/text.h"

namespace assembler {

struct Evaluation {
  int value = 0;
  bool valid = false;
};

// The value first, then one to three kinds, the preferred one first. A text
// that is no such operand has the single kind 0.
struct OperandClass {
  int value = 0;
  int kinds[3] = {0, 0, 0};
  int kindCount = 1;
};

Evaluation EvaluateOperand(const String& text);
// The same where only a value can stand (EQU, DB, DW, ORG, DEFS): a text
// that gives none is refused in words, an empty one naming the statement.
// A name that pass 2 did not find was reported already.
Evaluation EvaluateValue(const String& text, const String& statement);
OperandClass ClassifyOperand(const String& text);
// A quoted character constant with an optional decimal tail ('A'+1), or
// kNoConstant when the text does not hold exactly two quote characters.
long long EvaluateQuotedConstant(std::u16string_view text);
// A text that is one quoted string ('AB', "It's", 'It''s', "A\n", ''):
// true, and its characters in `chars`, a doubled ' inside '...' as one and
// the escapes of "..." as their codes. False for an escape not taken.
bool ReadQuotedString(std::u16string_view text, String& chars);
// All characters but the last as hexadecimal digits (0FFH).
int ParseHexDigitsWithSuffix(const String& text);
// "1" adds its weight, any other character only takes one.
int ParseBinaryDigits(const String& text);
// (IX+5) gives +5.
String ExtractDisplacement(const String& text);
String DropFirstChar(const String& text);

}  // namespace assembler
