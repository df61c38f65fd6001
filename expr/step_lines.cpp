/*
 * Helpers for step lines of the form target=source. A source is split at its operator, joined
 * back, and kept in the global StepList, which is bounded by the size of its array and counted by
 * g_stepCount.
 */
#include "expr/step_lines.h"

#include "core/compiler_names.h"
#include "core/errors.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "expr/expr_state.h"

namespace expr {

bool IsArithmeticOperatorText(const String& text) {
  return text == u"+" || text == u"-" || text == u"*" || text == u"/";
}

// For example, "A-B" gives left "A", op "-", right "B" and a count of 1. "A-B-C" gives a count of
// 2 and right "B", and C is dropped.
StepSource ScanStepSource(const String& source, bool (*isOperator)(const String&),
                          MinusAfterParen minus) {
  StepSource s;
  bool quoted = false;
  for (size_t i = 0; i < source.size(); ++i) {
    char16_t c = source[i];
    if (c == u'"') quoted = !quoted;
    // With IsSign, the "-" of "(-3)" stays part of the operand rather than counting as an
    // operator.
    bool sign = minus == MinusAfterParen::IsSign && c == u'-' && i > 0 && source[i - 1] == u'(';
    if (!quoted && !sign && isOperator(String(1, c))) {
      s.op = String(1, c);
      ++s.operatorCount;
    } else if (s.operatorCount == 0) {
      s.left += c;
    } else if (s.operatorCount == 1) {
      s.right += c;
    }
  }
  return s;
}

String JoinStep(const String& target, const StepSource& s) {
  return target + u"=" + s.left + s.op + s.right;
}

void ClearStepList() {
  // Only the slots in use are cleared.
  for (int i = 0; i < g_stepCount && i < static_cast<int>(g_stepList.size()); ++i)
    g_stepList[static_cast<size_t>(i)].clear();
  g_stepCount = 0;
}

bool AppendStep(const String& step) {
  // The count is checked before the write, so a full list is never written past its end.
  if (g_stepCount >= static_cast<int>(g_stepList.size())) {
    ReportExpressionTooComplex();
    return false;
  }
  g_stepList[static_cast<size_t>(g_stepCount++)] = step;
  return true;
}

bool AppendStepLines(const String& text) {
  for (const String& piece : core::SplitText(text, core::g_crlf)) {
    String step = core::Trim(piece);
    // Pieces appended before a failure stay in the list.
    if (!step.empty() && !AppendStep(step)) return false;
  }
  return true;
}

String StepListText() {
  String text;
  for (int i = 0; i < g_stepCount; ++i) text += g_stepList[static_cast<size_t>(i)] + core::g_crlf;
  return text;
}

void ReportExpressionTooComplex() { core::ReportErrorText(u"Expression too complex"); }

bool IsWorkCellName(const String& operand) { return core::IsWorkCellName(operand) || core::IsResultName(operand); }

}  // namespace expr
