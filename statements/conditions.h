#pragma once
// Quote-aware text work on IF conditions: comparators and logic words are
// replaced by one-character markers only outside string literals.
#include "platform/text.h"

namespace statements {

bool StartsOrEndsWithQuote(const String& text);
// Type of the declared name before the first "("; 0 without one.
int LookupArrayElementType(const String& text);
bool ContainsOutsideQuotes(const String& text, const String& pattern);
String ReplaceOutsideQuotes(const String& text, const String& find, const String& replacement);
// Each stretch outside literals trimmed and given one blank at each side.
String PadOutsideQuotes(const String& text);
// AND, OR, XOR written between blanks become their markers.
String MarkLogicalOperators(const String& condition);

// The code that gives a VARSTR work cell the text of an expression whole, up
// to the cell's 255 characters, where a STRING variable would cut it. A call
// or an element alone keeps the string length; joined with "+", it is read
// whole too.
String CompileWholeTextIntoCell(const String& cell, const String& text);

}  // namespace statements
