#pragma once
// Word lookups of the editor's syntax colouring.
#include "platform/text.h"

namespace editor {

// The spelling of a BASIC word in the colouring list (compared without regard
// to case), or the empty text when the word is not in the list.
String BasicKeywordSpelling(const String& word);
// True when the word is an assembly keyword of the colouring list.
bool IsAsmKeyword(const String& word);

}  // namespace editor
