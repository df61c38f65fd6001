#pragma once
// What a statement's operand is, told by its text: statements ask here
// rather than look at the characters themselves, so that a spelling read
// right in one statement is read right in all.
#include <optional>

#include "platform/text.h"

namespace core {

enum class OperandKind {
  kNone,            // no text
  kWrittenNumber,   // one number as written: 5, -2.5, +3, .5, 1,5 or $FF
  kWrittenNumbers,  // written numbers joined by operators: 1+2+3, -1+6, 2*(3+$10)
  kVariable,        // a declared name
  kElement,         // a declared array's name and its indexes in parentheses
  kExpression,      // anything else: names with operators, calls, texts
};

// Blanks around the text and parentheses around all of it mean nothing:
// "(5)" is one written number.
OperandKind KindOfOperand(const String& text);
bool IsOneWrittenNumber(const String& text);

// LookupOperandType of the text, except that digits, signs and points that
// are not one written number ("1+2+3", "-1+6") are an expression (0): such
// a text is computed by the language's rules, never handed to the
// assembler as the text of one number.
int StatementOperandType(const String& text);

// The value of written numbers joined by operators, by the language's
// rules: a sign at the start or after "(" is taken from 0 (-1+6 is 5), one
// after an operator signs its operand alone (2*-3&255 is 2*((-3)&255));
// "+", "-", "*", "/" and "^" compute in single precision,
// "%", "&", "|" and "~" on 16-bit whole numbers (N % 0 is N). Nothing when
// the text is no such expression or its value is not finite.
std::optional<double> WrittenNumbersValue(const String& text);
// The shortest decimal text that reads back as the single-precision value,
// without an exponent: 2, -0.5, 0.3.
String WrittenValueText(double value);

// Reports "Number out of range" naming a "$" number past $7FFFFFFF, its
// value and the limit: such a number would wrap round to a negative value
// or lose its high digits. False for any other text.
bool ReportIfHexPastLimit(const String& hex);

// The entry that the table holds for an element whose every index is written
// numbers, however the indexes are written: "N( 1 )", "N (01)", "N($1)" and
// "N(2-1)" are "N(1)", "M(1, 1)" is "M(1,1)". An index of operators has the
// value the program computes for it. The text itself when it is no such
// element or names no entry.
String DeclaredElementName(const String& text);
// Reports "Index out of range (<text>)" when the text is an element whose
// indexes are written numbers (with operators, too: A(1+1)) outside its
// array: one index past its dimension, or a single index past the element
// count.
bool ReportIfWrittenIndexOutside(const String& text);
// The same for every element of a declared array written with written
// indexes inside an expression (texts in double quotes are passed over).
bool ReportIfExpressionIndexOutside(const String& expression);

}  // namespace core
