#pragma once
// Compile errors: the first one of a build is printed, with its source line.
#include "platform/text.h"

namespace core {

// "Syntax Error", "Variable already exists", ... ; "Error" for unknown codes.
String ErrorMessageText(int code);
int ReportError(int code);
int ReportErrorText(const String& message);
// The place the next error names: a line of the page (file -1), or a line of
// an included project file and the page line that includes it.
void SetSourcePlace(int line, int file = -1, int fileLine = 0);
// A warning: the build goes on. Printed like an error, after "Warning: ",
// with the source line (and the page when it is not the main page); nothing
// once an error has been reported.
void ReportWarning(const String& message);
// "Variable not declared: NAME", with what this language writes instead
// when the text is another BASIC's notation (&HFF, 1.5!, A$, MOD, LEN).
String NotDeclaredMessage(const String& operand);
// "\" in an expression, MSX-BASIC's division of whole numbers: what to
// write instead, for the expression being compiled.
int ReportBackslashOperator();
// The expression being compiled as it was written, for the messages about
// its words while it is compiled; the outermost one holds.
class WrittenExpression {
 public:
  explicit WrittenExpression(const String& text);
  ~WrittenExpression();
  WrittenExpression(const WrittenExpression&) = delete;
  WrittenExpression& operator=(const WrittenExpression&) = delete;

 private:
  bool outermost_;
};
// A declared variable written in parentheses, as a target or a variable a
// statement names never is; NotDeclaredMessage then says so.
bool IsDeclaredNameInParentheses(const String& operand);
int ReportNotDeclared(const String& operand);
// A label or a variable is named, never computed: one written in
// parentheses is reported ("A label is written without parentheses: (L)")
// before it can reach the assembler as part of a name. `what` is "label" or
// "variable name".
bool ReportIfNameInParentheses(const String& operand, const String& what);
// The message as the user may see it: no internal tokens or marker characters.
String CleanMessage(const String& message);
// Control bytes shown escaped, for messages (platform/text.h).
using platform::OneLineBytes;
using platform::VisibleText;

}  // namespace core
