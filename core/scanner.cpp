/*
 * Answers the expression scanner's questions about declared variables, keeps its operand and
 * parenthesis stacks and its token array in globals, and maps built-in calls, operators and
 * characters to codes and classes. Every variable query finds the entry's index once with
 * FindVariableIndex and reads the parallel g_var* arrays at that index. ResetExpressionScanner
 * must run before an expression is scanned, because the push and pop functions and the result
 * names all depend on the depths it sets. A push onto a full stack or token array reports
 * "Expression too complex" and drops the token.
 */
#include "core/scanner.h"

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace core {

// ---- Variable queries ------------------------------------------------------

int FindVariableIndex(const String& name) {
  // A linear scan of the first g_variableCount entries; the first exact match wins, so a later
  // entry with the same name is never reached.
  for (int i = 0; i < g_variableCount; ++i)
    if (g_varNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

bool IsVariableDeclared(const String& name) { return FindVariableIndex(name) >= 0; }

int LookupVariableType(const String& name) {
  int i = FindVariableIndex(name);
  // Type 0 for an undeclared name is also what LookupOperandType answers for text it cannot
  // classify.
  return i < 0 ? 0 : g_varTypes[static_cast<size_t>(i)];
}

int LookupVariableAddress(const String& name) {
  int i = FindVariableIndex(name);
  return i < 0 ? kUnknownVariableAddress : g_varAddresses[static_cast<size_t>(i)];
}

int LookupArraySize(const String& name) {
  int i = FindVariableIndex(name);
  // Only the first dimension's size is kept here; an undeclared name gives 0.
  return i < 0 ? 0 : g_varFirstDim[static_cast<size_t>(i)];
}

bool IsArrayVariable(const String& name) {
  int i = FindVariableIndex(name);
  return i >= 0 && g_varDimCount[static_cast<size_t>(i)] > 0;
}

bool IsTwoDimensionalArray(const String& name) {
  int i = FindVariableIndex(name);
  return i >= 0 && g_varDimCount[static_cast<size_t>(i)] == 2;
}

bool IsArrayAccess(const String& text) {
  size_t p = text.find(u'(');
  // The text before the first "(" must be a declared array: "A(3)" is an access when A has
  // dimensions, and "A" alone is not.
  return p != String::npos && IsArrayVariable(LeftText(text, static_cast<long>(p)));
}

String GetAsmOperand(const String& name) {
  String n = Trim(name);
  // Unlike the other queries, this one trims the name first; names with a fixed address give "$"
  // and FormatHex4's text of it, and others give the entry's label, or "" when undeclared.
  if (HasFixedAddress(n)) return u"$" + FormatHex4(LookupVariableAddress(n));
  int i = FindVariableIndex(n);
  return i < 0 ? String() : g_varAsmNames[static_cast<size_t>(i)];
}

static bool IsNumericLiteralChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u',' || c == u'.';
}

// The order of the tests matters: a declared name is classed by its entry before the array, quoted
// and numeric tests are tried.
int LookupOperandType(const String& text) {
  if (text.empty()) return 0;
  int i = FindVariableIndex(text);
  if (i >= 0) return g_varTypes[static_cast<size_t>(i)];
  if (IsArrayAccess(text)) return kArrayElementType;
  if (text.front() == u'"' && text.back() == u'"') return kQuotedLiteralType;
  // Signs, commas and points may stand anywhere, so "3-1" also counts as a numeric literal;
  // IsWrittenDecimal is the stricter test.
  for (char16_t c : text)
    if (!IsNumericLiteralChar(c)) return 0;
  return kNumericLiteralType;
}

// ---- Stacks ----------------------------------------------------------------

void ResetExpressionScanner() {
  for (size_t i = 0; i < g_operandStack.size(); ++i) {
    g_operandStack[i].clear();
    g_operandStackFlags[i] = 0;
  }
  // Both depths start at 1, so pushes begin at cell 1 and cell 0 stays empty; after one push the
  // depth is 2 and CurrentResultName gives "RISULT1".
  g_operandStackDepth = 1;
  g_parenStackDepth = 1;
  g_exprTokenCount = 0;
}

// Checked before every write, so a negative count or a full array never indexes the storage.
static bool HasRoom(int used, size_t capacity) {
  return used >= 0 && static_cast<size_t>(used) < capacity;
}

static void ReportExpressionTooComplex() {
  ReportErrorText(u"Expression too complex");
}

void PushOperand(const String& token) {
  // On overflow the depth is not changed, so later pops still match the pushes that succeeded.
  if (!HasRoom(g_operandStackDepth, g_operandStack.size())) return ReportExpressionTooComplex();
  g_operandStack[static_cast<size_t>(g_operandStackDepth++)] = token;
}

void PushNumberOperand(const String& number) {
  // A decimal comma becomes a point ("1,5" is pushed as "1.5"); an empty number pushes nothing.
  if (!number.empty()) PushOperand(ReplaceAll(number, u",", u"."));
}

String PopOperand() {
  // At depth 0 nothing is popped; a pop at depth 1 reads cell 0, which is empty after a reset.
  if (g_operandStackDepth < 1) return String();
  size_t cell = static_cast<size_t>(--g_operandStackDepth);
  if (cell >= g_operandStack.size()) return String();
  // The popped cell's flag is handed to g_poppedOperandFlag and cleared, so the next token pushed
  // into that cell starts with flag 0.
  g_poppedOperandFlag = g_operandStackFlags[cell];
  g_operandStackFlags[cell] = 0;
  return g_operandStack[cell];
}

void PushParenthesis(const String& token) {
  if (!HasRoom(g_parenStackDepth, g_parenStack.size())) return ReportExpressionTooComplex();
  g_parenStack[static_cast<size_t>(g_parenStackDepth++)] = token;
}

String PopParenthesis() {
  if (g_parenStackDepth < 1) return String();
  size_t cell = static_cast<size_t>(--g_parenStackDepth);
  return cell < g_parenStack.size() ? g_parenStack[cell] : String();
}

// Both names follow the current depth: at depth 3 they are "RISULT2" and "RISULT1".
String CurrentResultName() { return u"RISULT" + IntToText(g_operandStackDepth - 1); }
String PreviousResultName() { return u"RISULT" + IntToText(g_operandStackDepth - 2); }

// ---- Token array -------------------------------------------------------------

void AppendExprToken(const String& token) {
  if (!HasRoom(g_exprTokenCount, g_exprTokens.size())) return ReportExpressionTooComplex();
  g_exprTokens[static_cast<size_t>(g_exprTokenCount++)] = token;
}

void InsertExprToken(int index, const String& token) {
  // An index equal to the count appends; any other index out of range is ignored without an error.
  if (index < 0 || index > g_exprTokenCount) return;
  if (!HasRoom(g_exprTokenCount, g_exprTokens.size())) return ReportExpressionTooComplex();
  // Cells move from the end backwards so none is overwritten before it is copied: inserting X at 1
  // into A,B,C gives A,X,B,C.
  for (int i = g_exprTokenCount; i > index; --i)
    g_exprTokens[static_cast<size_t>(i)] = g_exprTokens[static_cast<size_t>(i - 1)];
  g_exprTokens[static_cast<size_t>(index)] = token;
  ++g_exprTokenCount;
}

void RemoveExprToken(int index) {
  if (index < 0 || index >= g_exprTokenCount) return;
  // Each later cell moves one place left; the old last cell keeps a copy, but the lower count
  // leaves it out.
  for (int i = index; i + 1 < g_exprTokenCount; ++i)
    g_exprTokens[static_cast<size_t>(i)] = g_exprTokens[static_cast<size_t>(i + 1)];
  --g_exprTokenCount;
}

// ---- Built-in calls and operators ----------------------------------------------

// Built-in names in the order of their codes, from kFirstBuiltinCode on.
static const std::array<String, 22> kCodedBuiltins = {
    u"SQR",    u"SIN", u"COS", u"ATN", u"TAN", u"INT", u"ABS", u"RND", u"VPEEK", u"STICK", u"STRIG",
    u"PEEK", u"GETCHAR", u"GETKEY", u"VAL", u"ASC", u"STR", u"CHR", u"HEX", u"INP", u"VDP", u"PAD",
};

// Each code is kFirstBuiltinCode plus the name's position in kCodedBuiltins ("SQR" is
// kFirstBuiltinCode, "PAD" kFirstBuiltinCode+21), so inserting a name into the table renumbers
// every later one.
char16_t BuiltinFunctionCode(const String& name) {
  String upper = ToUpper(name);
  for (size_t i = 0; i < kCodedBuiltins.size(); ++i)
    if (kCodedBuiltins[i] == upper) return static_cast<char16_t>(kFirstBuiltinCode + i);
  return 0;
}

String BuiltinFunctionNameOfCode(char16_t code) {
  // Codes below kFirstBuiltinCode are rejected before the subtraction, so the index cannot wrap
  // around.
  if (code < kFirstBuiltinCode) return String();
  size_t i = static_cast<size_t>(code - kFirstBuiltinCode);
  return i < kCodedBuiltins.size() ? kCodedBuiltins[i] : String();
}

String EncodeCallName(const String& name) {
  // The array test comes first, so a declared array named like a built-in is encoded as an array
  // access; a name that is neither gives the text "0".
  if (IsArrayVariable(name)) return String(1, kArrayElementCode) + name;
  char16_t code = BuiltinFunctionCode(name);
  return code ? String(1, code) : String(u"0");
}

bool IsBuiltinFunctionName(const String& name) {
  String upper = ToUpper(name);
  // This checks g_builtinFunctionNames, a list of its own, not kCodedBuiltins.
  for (const String& n : g_builtinFunctionNames)
    if (n == upper) return true;
  return false;
}

static int OperatorTokenIndex(const String& text) {
  // Only the first character is looked up, so longer text is classed by its first character; the
  // priority comes from g_operatorPriorities at the same index, and -1 means none.
  String first = LeftText(text, 1);
  for (size_t i = 0; i < g_operatorTokens.size(); ++i)
    if (g_operatorTokens[i] == first) return static_cast<int>(i);
  return -1;
}

int OperatorPriority(const String& text) {
  int i = OperatorTokenIndex(text);
  return i < 0 ? -1 : g_operatorPriorities[static_cast<size_t>(i)];
}

bool IsOperatorToken(const String& text) { return OperatorTokenIndex(text) >= 0; }

// The whole text must equal an entry, unlike IsOperatorToken.
bool IsInOperatorList(const String& text) {
  for (const String& op : g_operatorList)
    if (op == text) return true;
  return false;
}

// ---- Character and text classes ------------------------------------------------
// The classes compare their argument as text, as the scanner passes one character.

static bool InTextRange(const String& c, const char16_t* low, const char16_t* high) {
  // The comparison is lexicographic on whole strings, so "55" also lies between "0" and "9"; the
  // classes are meant for one character.
  return c >= String(low) && c <= String(high);
}

bool IsExprDigitChar(const String& c) { return InTextRange(c, u"0", u"9"); }

// The mark of a program's name that meets the compiler's own is part of it.
bool IsExprLetterChar(const String& c) {
  return InTextRange(c, u"A", u"Z") || InTextRange(c, u"a", u"z") || c == String(1, kUserNameMark);
}

bool IsExprNameChar(const String& c) {
  return IsExprDigitChar(c) || IsExprLetterChar(c) || c == u"$";
}

bool IsExprNumberChar(const String& c) { return IsExprDigitChar(c) || c == u"."; }

bool IsNumericText(const String& text) {
  for (char16_t c : text)
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u',')) return false;
  return true;
}

bool IsWrittenDecimal(const String& text) {
  // A leading sign is skipped: "-1,5" has 2 digits and 1 point and passes; "1.2.3" has 2 points
  // and "+" has no digit, so both fail.
  size_t first = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  size_t digits = 0, points = 0;
  for (size_t i = first; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') ++digits;
    else if (text[i] == u'.' || text[i] == u',') ++points;
    else return false;
  }
  return digits > 0 && points <= 1;
}

float ParseNumericLiteral(const String& text) {
  // Every "$" is removed, not only the first; "$FF" is parsed as hex FF, 255.
  if (!text.empty() && text.front() == u'$')
    return static_cast<float>(HexTextToInt(ReplaceAll(text, u"$", u"")));
  return ParseFloatText(text);
}

// Positions count from 1, and a start below 1 is raised to 1, while the end still comes from the
// start that was given: MidText("HELLO",0,3) gives "HE" and MidText("HELLO",4,10) gives "LO".
String MidText(const String& text, int start, int length) {
  long size = static_cast<long>(text.size());
  long first = start < 1 ? 1 : start;
  long last = static_cast<long>(start) + length - 1;
  if (last > size) last = size;
  if (first > last) return String();
  return text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

// p holds the 1-based position of the last "=" outside quotes: for "A=B=C", p is 4, so the parts
// are "A=B" and "C"; with no "=" the second part is empty.
std::array<String, 2> SplitAtLastAssign(const String& text) {
  bool quoted = false;
  long p = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') quoted = !quoted;
    else if (text[i] == u'=' && !quoted) p = static_cast<long>(i) + 1;
  }
  if (p == 0) return {text, String()};
  return {LeftText(text, p - 1), RightText(text, static_cast<long>(text.size()) - p)};
}

}  // namespace core
