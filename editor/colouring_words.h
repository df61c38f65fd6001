#pragma once
// Word lookups of the editor's syntax colouring.
#include "platform/text.h"

namespace editor {

// Index of the first list entry equal to the word without regard to case, -1
// when none.
int FindBasicKeyword(const String& word);
int FindAssemblerKeyword(const String& word);
// The list entries themselves.
const String& BasicKeyword(int index);
const String& AssemblerKeyword(int index);

// The spelling of a BASIC word in the colouring list, or the empty text when
// the word is not in the list.
String BasicKeywordSpelling(const String& word);
// True when the word is an assembly keyword of the colouring list.
bool IsAsmKeyword(const String& word);

}  // namespace editor
