#pragma once
// Small text operations shared by the compiler, the assembler and the editor.
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace core {

String LeftText(const String& s, long n);
String RightText(const String& s, long n);
// s without the run of copies of ch's first character at its end.
String StripTrailingChar(const String& s, const String& ch);
// Path without its last extension, unless a separator follows the last ".".
String StripExtension(const String& path);
// Items separated by commas outside parentheses; at most kSplitCapacity items.
constexpr int kSplitCapacity = 201;
std::vector<String> SplitTopLevelCommas(const String& text);

// Characters with codes up to 32 removed at both ends.
String Trim(const String& s);
// Splits at CR LF, a lone LF and a lone CR alike (files saved on any system);
// a text without them is one line. A trailing line end ends the last line
// (no empty line after it).
std::vector<String> SplitLines(const String& text);
// Splits at every occurrence of sep (an empty text gives one empty part).
std::vector<String> SplitText(const String& text, const String& sep);
String ReplaceAll(const String& text, const String& from, const String& to);
String ToUpper(const String& s);
String ToLower(const String& s);
bool Contains(const String& text, const String& part);
bool StartsWith(const String& text, const String& prefix);
bool EndsWith(const String& text, const String& suffix);
// Decimal text of an integer.
String IntToText(long long v);
// "a", "a and b", "a, b and c"; past `named` items the rest are counted:
// "a, b, ..., j and 5 more".
String ListedText(const std::vector<String>& items, size_t named = 10);
// ASCII text to String (for literals built at run time).
String FromAscii(const std::string& s);
// text without one leading and then one trailing ch (each only when present);
// a ch of more than one character removes nothing.
String StripEnclosingChar(const String& text, const String& ch);

// The expression without the parentheses that enclose all of it, however
// many pairs: "((B))" is "B", "(B)*(C)" and "()" stay as they are. Blanks
// around it go.
String WithoutEnclosingParentheses(const String& expression);
// The same, and without a leading "+", which changes nothing: "+5", "(+5)"
// and "+(5)" are "5", "+5+A" is "5+A"; a lone "+" stays.
String WithoutEnclosingSign(const String& expression);
// The index of the ")" that closes the "(" at open, outside double quotes;
// npos when it is never closed.
size_t ClosingParenthesis(const String& text, size_t open);
// Characters visited by the two functions above since the program started:
// the work that a deeply nested expression costs.
extern long long g_parenthesisScanSteps;

// The text of a source or option file, one character per byte, without a
// UTF-8 byte-order mark. False for UTF-16 text (a byte-order mark, or a NUL
// among the first two bytes), which cannot be read so.
bool SourceTextOfBytes(std::string_view bytes, String& text);
// The message for a file that SourceTextOfBytes refused.
String Utf16Message(const String& path);

}  // namespace core
