/*
 * Turns the token array into step lines of the form result=operand op operand, with a
 * shunting-yard over two global stacks. The operand stack holds value names and result
 * placeholders, and the parenthesis stack holds pending operators and "(". TranslateTokens resets
 * both stacks and feeds every token to them. Operators leave the parenthesis stack through
 * PushOperatorByPriority, CloseParenthesisGroup or the final flush, and each one becomes an
 * EmitOperatorStep. That step pops its operands, pushes a result placeholder and appends one line
 * to g_stepText.
 */
#include "expr/step_emit.h"

#include "asm/asm_state.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/expr_state.h"
#include "expr/literals.h"

namespace expr {

namespace {

using core::g_operandStackDepth;
using core::g_parenStackDepth;

// A depth of 1 is the empty stack, since PopOperandName treats a depth of 1 or less as nothing to
// pop.
void ResetStacks() {
  g_stepText.clear();
  for (size_t i = 0; i < core::g_operandStack.size(); ++i) {
    core::g_operandStack[i].clear();
    core::g_operandStackFlags[i] = 0;
  }
  for (String& slot : core::g_parenStack) slot.clear();
  g_operandStackDepth = 1;
  g_parenStackDepth = 1;
}

bool IsNumberToken(const String& t) {
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (t.empty()) return false;
  if (digit(t[0])) return true;
  // For example, "-5" and "$1" count as numbers, while "-X" and "$" alone do not.
  return (t[0] == u'-' || t[0] == u'$') && t.size() > 1 && digit(t[1]);
}

// The argument of GETKEY, in any letter case.
bool IsKeyName(const String& t) {
  const String upper = core::ToUpper(t);
  for (const String& name : assembler::g_keyNames)
    if (!name.empty() && name == upper) return true;
  return false;
}

bool IsQuotedToken(const String& t) {
  return t.size() >= 2 && t.front() == u'"' && t.back() == u'"';
}

// A token that stands for a value; false for anything else.
bool PushValueToken(const String& t) {
  // A name declared as an array is not a value by itself, so it falls through to the operator
  // tests in TranslateToken.
  if (IsNumberToken(t)) {
    core::PushNumberOperand(t);
  } else if ((core::IsVariableDeclared(t) && !core::IsArrayVariable(t)) || IsKeyName(t) ||
             IsQuotedToken(t)) {
    core::PushOperand(t);
  } else {
    return false;
  }
  return true;
}

void TranslateToken(const String& t, bool& firstOperator) {
  if (PushValueToken(t)) return;
  if (t == u"(") {
    core::PushParenthesis(t);
  } else if (core::IsOperatorToken(t)) {
    // Only the first operator of the expression goes onto the parenthesis stack without a priority
    // comparison; every later one goes through PushOperatorByPriority.
    if (firstOperator) core::PushParenthesis(t);
    else PushOperatorByPriority(t);
    firstOperator = false;
  } else if (t == u")") {
    CloseParenthesisGroup();
  } else {
    // After this report, translation goes on with the next token.
    core::ReportNotDeclared(t);  // a name that is no variable, array, function or key
  }
}

// Emits what is left on the parenthesis stack; an unclosed "(" is dropped.
bool EmitPendingOperators() {
  for (;;) {
    String entry = core::PopParenthesis();
    if (entry.empty()) return true;
    if (entry != u"(") EmitOperatorStep(entry);
    if (core::g_compileErrorFlag) return false;
  }
}

// A result takes the slot, and so the name, of the lowest operand consumed.
void PushResult() {
  // The flag marks the slot that the placeholder is about to occupy, so a later pop of that slot
  // yields a result name instead of the empty text.
  int slot = g_operandStackDepth;
  if (slot >= 0 && slot < static_cast<int>(core::g_operandStackFlags.size()))
    core::g_operandStackFlags[static_cast<size_t>(slot)] = 1;
  core::PushOperand(String());
}

// Pops one operand and gives its name in a step; a missing one is reported.
String PopOperandName() {
  if (g_operandStackDepth <= 1) core::ReportError(1);
  String text = core::PopOperand();
  // When nothing is left to pop, error 1 is reported but the pop still happens.
  return core::g_poppedOperandFlag ? core::CurrentResultName() : text;
}

String UnaryStepLine(const String& name, const String& argument) {
  // Binary steps read CurrentResultName before PushResult, while this unary path reads
  // PreviousResultName after it. Each call order must stay paired with the name it reads.
  PushResult();
  return core::PreviousResultName() + u"=" + name + u"(" + argument + u")";
}

}  // namespace

bool TranslateTokens() {
  ResetStacks();
  bool firstOperator = true;
  for (int k = 0; k < core::g_exprTokenCount; ++k)
    TranslateToken(core::g_exprTokens[static_cast<size_t>(k)], firstOperator);
  return EmitPendingOperators();
}

void PushOperatorByPriority(const String& op) {
  for (;;) {
    if (g_parenStackDepth < 1) {
      core::ReportError(1);
      return;
    }
    const String& top = core::g_parenStack[static_cast<size_t>(g_parenStackDepth - 1)];
    // Strict less-than means an operator of equal priority is emitted first, which makes operators
    // left-associative: A-B-C becomes (A-B)-C.
    if (core::OperatorPriority(top) < core::OperatorPriority(op)) {
      core::PushParenthesis(op);
      return;
    }
    EmitOperatorStep(core::PopParenthesis());
  }
}

void CloseParenthesisGroup() {
  for (;;) {
    if (g_parenStackDepth < 1) {
      core::ReportError(1);
      return;
    }
    String top = core::PopParenthesis();
    if (top == u"(") return;
    EmitOperatorStep(top);
  }
}

// The first pop gives the right operand, b. The first character of op selects an array read (the
// name follows that code), a built-in function, or a binary operator.
void EmitOperatorStep(const String& op) {
  String b = PopOperandName();
  if (op.empty()) {
    core::ReportError(1);
    return;
  }
  String line;
  String function = core::BuiltinFunctionNameOfCode(op[0]);
  if (op[0] == core::kArrayElementCode) {
    line = UnaryStepLine(op.substr(1), b);
  } else if (!function.empty()) {
    line = UnaryStepLine(function, b);
  } else {
    String a = PopOperandName();
    // An op rejected by IsBinaryOperatorText leaves the line empty, yet a result is still pushed
    // and a bare CR LF is appended.
    if (IsBinaryOperatorText(op)) line = core::CurrentResultName() + u"=" + a + op + b;
    PushResult();
  }
  g_stepText += line + core::g_crlf;
}

}  // namespace expr
