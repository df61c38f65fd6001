#include "expr/decompose.h"

#include "core/errors.h"
#include "core/compiler_names.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/expr_scanner.h"
#include "expr/expr_state.h"
#include "expr/literals.h"
#include "expr/step_emit.h"
#include "expr/step_lines.h"
#include "expr/step_simplify.h"
#include "expr/step_types.h"

namespace expr {

namespace {

// The element index scratch of an element target.
const String kIndexScratch = u"VARINT7";

String& LastStep() { return g_stepList[static_cast<size_t>(g_stepCount - 1)]; }

// The last step gives its value to target instead.
void RetargetLastStep(const String& target) {
  if (g_stepCount > 0) LastStep() = target + u"=" + core::SplitAtLastAssign(LastStep())[1];
}

// A lone operand holds no parenthesis outside quotes: calls, element reads
// and groups all make steps.
bool HasParenthesisOutsideQuotes(const String& text) {
  bool quoted = false;
  for (char16_t c : text) {
    if (c == u'"') quoted = !quoted;
    else if (!quoted && (c == u'(' || c == u')')) return true;
  }
  return false;
}

// Only the tokens of the last expression hold anything.
void ResetScannerState() {
  const size_t used = std::min(static_cast<size_t>(std::max(core::g_exprTokenCount, 0)), core::g_exprTokens.size());
  for (size_t i = 0; i < used; ++i) core::g_exprTokens[i].clear();
  core::ResetExpressionScanner();
}

// The steps that compute the index of NAME(index) into VARINT7.
String IndexSteps(const String& name, const String& index) {
  ParseExpressionIntoSteps(kIndexScratch + u"=" + name + u"(" + index + u")");
  if (g_stepCount > 1) {
    --g_stepCount;  // the element read itself
    RetargetLastStep(kIndexScratch);
  } else if (g_stepCount == 1) {
    String source = core::SplitAtLastAssign(LastStep())[1];
    if (core::IsArrayAccess(source)) LastStep() = kIndexScratch + u"=" + CallArgumentText(source);
  }
  return StepListText();
}

String ElementTargetSteps(const String& target, const String& expression) {
  String name = CallNameText(target);
  String collected = IndexSteps(name, CallArgumentText(target));
  String element = name + u"(" + kIndexScratch + u")";
  ParseExpressionIntoSteps(element + u"=" + expression);
  RetargetLastStep(element);
  return collected + StepListText();
}

bool IsComparisonChar(char16_t c) { return c == u'<' || c == u'>' || c == u'='; }

// S > 5 outside an If names no value (the scan would drop the ">" and read
// two operands): refused with the comparison named, blanks around its
// operator. The target is what stands before the first "=".
bool ReportIfComparisonAsValue(const String& text) {
  bool quoted = false;
  size_t assign = String::npos, comparison = String::npos;
  for (size_t i = 0; i < text.size() && comparison == String::npos; ++i) {
    if (text[i] == u'"') quoted = !quoted;
    if (quoted || !IsComparisonChar(text[i])) continue;
    if (assign == String::npos && text[i] == u'=') assign = i;
    else comparison = i;
  }
  if (assign == String::npos || comparison == String::npos) return false;
  size_t end = comparison;
  while (end < text.size() && IsComparisonChar(text[end])) ++end;
  const String target = core::Trim(text.substr(0, assign));
  const String left = core::Trim(text.substr(assign + 1, comparison - assign - 1));
  const String shown = left + u" " + text.substr(comparison, end - comparison) + u" " + core::Trim(text.substr(end));
  String hint;
  const String inside = core::WithoutEnclosingParentheses(shown);
  if (!core::IsWorkCellName(target) && inside.find(u'(') == String::npos)
    hint = u" (write If " + inside + u" Then " + target + u" = -1 Else " + target + u" = 0)";
  core::ReportErrorText(u"A comparison is no value outside If: " + shown + hint);
  return true;
}

}  // namespace

void ParseExpressionIntoSteps(const String& text) {
  g_stepText.clear();
  auto parts = core::SplitAtLastAssign(text);
  // A group around the whole side, and a leading "+", mean what the side
  // alone means: (+5) and +(5) are 5.
  String target = core::Trim(parts[0]), expression = core::WithoutEnclosingSign(parts[1]);
  ResetScannerState();
  if (!ScanExpression(expression) || !TranslateTokens()) return;
  ClearConstantAliases();
  ClearStepList();
  if (!AppendStepLines(g_stepText)) return;
  for (int i = 0; i < g_stepCount; ++i) SimplifyStep(i);
  core::g_exprResultType = 0;
  if (g_stepCount == 0) {
    if (HasParenthesisOutsideQuotes(expression)) core::ReportError(1);
    AppendStep(target + u"=" + expression);
    return;
  }
  InferStepTypes(target);
  RetargetLastStep(target);
}

void DecomposeAssignment(const String& text) {
  // A written index is known now: outside its array it is refused, whether
  // the element is read or written.
  if (core::ReportIfExpressionIndexOutside(text) || ReportIfComparisonAsValue(text)) return;
  auto parts = core::SplitAtLastAssign(text);
  core::WrittenExpression written(parts[1]);
  String target = core::Trim(parts[0]), expression = core::Trim(parts[1]);
  String collected;
  if (core::IsVariableDeclared(target) || core::IsNumericText(target)) {
    ParseExpressionIntoSteps(text);
    if (core::g_compileErrorFlag) return;
    collected = StepListText();
  } else if (core::IsArrayAccess(target)) {
    collected = ElementTargetSteps(target, expression);
  } else {
    core::ReportNotDeclared(target);
  }
  ClearStepList();
  AppendStepLines(collected);
}

}  // namespace expr
