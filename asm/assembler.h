#pragma once
// The two-pass assembler: g_asmSourceText (with its included files) into the
// memory image at g_codeStartAddress in page core::g_currentPage.
#include "platform/text.h"

namespace assembler {

void AssembleProgram();
// Data directives: write at g_asmPc and advance it.
void AssembleDefb(const String& operands);
void AssembleDefw(const String& operands);
// Pass 1 only: the length of the text's code.
int AssembleMeasureOnly(const String& text);

}  // namespace assembler
