#pragma once
// Reading step lines back: the operator scan of a step's source, the
// arithmetic-operator test, and the StepList's bounded append.
#include "platform/text.h"

namespace expr {

// The whole text is one of + - * /.
bool IsArithmeticOperatorText(const String& text);

// A step source split at its operator. Characters after a second operator are
// dropped; op is the last operator read.
struct StepSource {
  String left, op, right;
  int operatorCount = 0;
};

enum class MinusAfterParen { IsOperator, IsSign };

// Reads the source left to right; characters inside double quotes are never
// operators. isOperator judges one character given as a one-character text.
StepSource ScanStepSource(const String& source, bool (*isOperator)(const String&),
                          MinusAfterParen minus = MinusAfterParen::IsOperator);

// target + "=" + left + op + right.
String JoinStep(const String& target, const StepSource& s);

// Empties the StepList.
void ClearStepList();
// Appends one step; reports "Expression too complex" and returns false when
// the list is full.
bool AppendStep(const String& step);
// Appends every non-empty trimmed CR LF piece of text; false once full.
bool AppendStepLines(const String& text);
// Every step followed by CR LF.
String StepListText();

// The compile error for an expression that outgrows a fixed table.
void ReportExpressionTooComplex();
// A name of the compiler's own work cells (RISULT1, VARINT4, ...): a
// message names the operand otherwise.
bool IsWorkCellName(const String& operand);

}  // namespace expr
