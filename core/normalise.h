#pragma once
// Line normalisation: one statement per line, keywords replaced by
// "_*keyword*_" tokens, labels and line numbers turned into label lines,
// comments removed, THEN ending its line and ELSE on a line of its own.
#include "platform/text.h"

namespace core {

bool IsWordChar(int c);
bool IsAlphanumericChar(int c);
bool IsAllDigits(const String& text);
bool IsLabelName(const String& text);
// The text with its last word replaced by its keyword token, if it is a keyword.
String TokeniseLastWord(const String& text);

// Both fill g_sourceLineMap from index 0; a page longer than the map is a
// compile error and its further lines are dropped.
String NormaliseLabelSource(const String& text);
String NormaliseNumberedSource(const String& text);

}  // namespace core
