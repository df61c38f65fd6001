#pragma once
// ORG and DEFS of the assembler (DEFB and DEFW are in assembler.h).
#include "platform/text.h"

namespace assembler {

// True when the upper-case mnemonic is a directive.
bool IsDirective(const String& upperMnemonic);
// Treats the directive with its operand text (all words after it).
void AssembleDirective(const String& upperMnemonic, const String& operands);

}  // namespace assembler
