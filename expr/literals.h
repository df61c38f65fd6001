#pragma once
// Small helpers shared by the code generators: call texts, operators, unique
// labels, and the bytes of number literals.
#include <array>

#include "core/literal_bytes.h"
#include "platform/text.h"

namespace expr {

// The text before the first "("; "" when there is none.
String CallNameText(const String& text);
// The text between the first "(" and the last character; "" without "(".
String CallArgumentText(const String& text);
// The whole text is one of + - * / ^ % | & ~.
bool IsBinaryOperatorText(const String& text);
using core::FloatLiteralToBytes;
using core::IntLiteralToBytes;
using core::NewUniqueLabel;
// The operand of a variable's second word (address + 2): "$" + hex address for
// TIME and the scratch variables, the "_b" label of a declared FLOAT, else "".
String GetAsmOperandHighWord(const String& name);

}  // namespace expr
