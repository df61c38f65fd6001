#pragma once
// Services of the expression scanner: variable queries by name, operand
// classification, the operand and parenthesis stacks, the token array, the
// codes of built-in calls and array accesses, and character classes.
// None reports an error except when a stack or the token array is full.
#include <array>

#include "core/type_codes.h"
#include "platform/text.h"

namespace core {

// Address answered for a name that is not declared.
constexpr int kUnknownVariableAddress = 50000;

// ---- Variable queries (exact, case-sensitive names; first entry wins) ------
int FindVariableIndex(const String& name);  // -1 when none
bool IsVariableDeclared(const String& name);
int LookupVariableType(const String& name);
int LookupVariableAddress(const String& name);
int LookupArraySize(const String& name);
bool IsArrayVariable(const String& name);
bool IsTwoDimensionalArray(const String& name);
bool IsArrayAccess(const String& text);
// "$" + address for TIME and the scratch variables, else the entry's label.
String GetAsmOperand(const String& name);
int LookupOperandType(const String& text);

// ---- Operand and parenthesis stacks ----------------------------------------
// Empties the operand cells and their flags, sets both depths to 1 and the
// token count to 0: the state at the start of an expression.
void ResetExpressionScanner();
void PushOperand(const String& token);
void PushNumberOperand(const String& number);
String PopOperand();
void PushParenthesis(const String& token);
String PopParenthesis();
String CurrentResultName();
String PreviousResultName();

// ---- Token array ------------------------------------------------------------
void AppendExprToken(const String& token);
void InsertExprToken(int index, const String& token);
void RemoveExprToken(int index);

// ---- Built-in calls and operators -------------------------------------------
// The one-character code of a built-in function (name in any case), 0 when none.
char16_t BuiltinFunctionCode(const String& name);
// The upper-case name a built-in code stands for, "" when none.
String BuiltinFunctionNameOfCode(char16_t code);
String EncodeCallName(const String& name);
bool IsBuiltinFunctionName(const String& name);
int OperatorPriority(const String& text);
bool IsOperatorToken(const String& text);
bool IsInOperatorList(const String& text);

// ---- Character and text classes -----------------------------------------------
bool IsExprNameChar(const String& c);
bool IsExprDigitChar(const String& c);
bool IsExprLetterChar(const String& c);
bool IsExprNumberChar(const String& c);
bool IsNumericText(const String& text);
// One number as written: a sign, digits and at most one decimal point or
// comma ("-2", "0.5", ".5"); a sum such as "-3+1" or "2-" is none.
bool IsWrittenDecimal(const String& text);
float ParseNumericLiteral(const String& text);
// Characters start .. start+length-1, counted from 1, cut to the text.
String MidText(const String& text, int start, int length);
// The parts before and after the last "=" outside double quotes.
std::array<String, 2> SplitAtLastAssign(const String& text);

}  // namespace core
