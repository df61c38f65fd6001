#include "expr/step_simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/codegen_helpers.h"
#include "expr/expr_state.h"
#include "expr/literals.h"
#include "expr/step_lines.h"

namespace expr {

namespace {

String& Step(int i) { return g_stepList[static_cast<size_t>(i)]; }

// A literal of the steps ("12", "2.5") and its type, as every written
// number has it.
core::WrittenValue LiteralValue(const String& text) {
  if (std::optional<core::WrittenValue> value = core::ValueOfWrittenNumber(text)) return *value;
  return {core::ParseFloatText(text), false};
}

core::WrittenValue Fold(const core::WrittenValue& left, char16_t op, const core::WrittenValue& right) {
  const core::WrittenValue value = core::ApplyToWrittenValues(left, op, right);
  return {static_cast<float>(value.value), value.isInt};
}

// Every temporary whose value is known but not substituted: the folds below
// zero (the 0-200 of -200) or too large for a plain text, and the steps
// worked out from them. A byte argument is checked against them.
std::vector<std::pair<String, core::WrittenValue>> s_heldValues;

// The INT folds from 32768 to 65535 that stand for a plain literal: a call
// that reads its argument's sign takes such a value as the INT it is.
std::vector<String> s_wideInts;

// Only a plain unsigned literal is substituted later: a sign, an exponent or
// "inf" would put a second operator or a non-number into the step.
void RecordFold(const String& target, const StepSource& s) {
  const core::WrittenValue value = Fold(LiteralValue(s.left), s.op[0], LiteralValue(s.right));
  String text = FoldedValueText(static_cast<float>(value.value));
  std::erase(s_wideInts, target);
  if (core::IsNumericText(text)) SetConstantAlias(target, text);
  else RemoveConstantAlias(target);
  if (core::IsNumericText(text) && value.isInt && value.value > 32767) s_wideInts.push_back(target);
  if (!core::IsNumericText(text) && std::isfinite(value.value)) s_heldValues.emplace_back(target, value);
}

void ForgetFolds(const String& target) {
  std::erase_if(s_heldValues, [&](const auto& held) { return core::Contains(target, held.first); });
}

std::optional<core::WrittenValue> HeldValue(const String& name) {
  for (const auto& [held, value] : s_heldValues)
    if (held == name) return value;
  return std::nullopt;
}

std::optional<core::WrittenValue> KnownValue(const String& operand) {
  if (!operand.empty() && core::IsNumericText(operand)) return LiteralValue(operand);
  return HeldValue(operand);
}

// A step on a held temporary and a written number or another held temporary,
// as the -32768 - 1 of 0-32768 then RISULT0-1: the value it computes.
std::optional<core::WrittenValue> ChainValue(const StepSource& s) {
  if (s.operatorCount != 1 || (!HeldValue(s.left) && !HeldValue(s.right))) return std::nullopt;
  std::optional<core::WrittenValue> left = KnownValue(s.left), right = KnownValue(s.right);
  if (!left || !right) return std::nullopt;
  const core::WrittenValue value = Fold(*left, s.op[0], *right);
  if (!std::isfinite(value.value)) return std::nullopt;
  return value;
}

// The digits of a value that no INT holds, without an exponent.
String MagnitudeText(float magnitude) {
  if (magnitude != std::trunc(magnitude)) return FoldedValueText(magnitude);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
  return core::FromAscii(buffer);
}

// Inside -32768..65535 the step keeps its code; outside, it becomes the
// written numbers 0-v or 0+v, which give the FLOAT value as its twin
// written out does.
void HoldChainValue(int i, const String& target, const core::WrittenValue& held) {
  s_heldValues.emplace_back(target, held);
  const float value = static_cast<float>(held.value);
  if (value >= -32768 && value <= 65535) return;
  Step(i) = target + (value < 0 ? u"=0-" : u"=0+") + MagnitudeText(std::fabs(value));
}

// A chain's value past 32767 divided by a written number: an INT step would
// divide it wrapped below zero, so the division folds from the exact value,
// as 200*300/2 does; (-200)*(-300)/2 is 30000 as -200*-300/2 is.
void DivideWholeChainValue(int i, const String& target, StepSource& s) {
  if (s.operatorCount != 1 || s.op[0] != u'/' || !core::IsNumericText(s.right)) return;
  const std::optional<core::WrittenValue> known = HeldValue(s.left);
  if (!known) return;
  const float held = static_cast<float>(known->value);
  if (held <= 32767 || held > 65535 || held != std::trunc(held)) return;
  s.left = FoldedValueText(held);
  Step(i) = JoinStep(target, s);
}

// The functions whose argument a byte holds.
bool TakesByteArgument(const String& name) {
  for (const char16_t* f : {u"CHR", u"STICK", u"STRIG", u"PAD", u"INP"})
    if (name == f) return true;
  return false;
}

// CHR(-200) and STICK(-129) are refused as CHR(300) is: a written byte lies
// in -128 to 255, and so does one worked out from written numbers, as
// STICK(-128-1), whatever the chain of steps that computes it.
void CheckByteArgument(const String& source) {
  if (!TakesByteArgument(CallNameText(source))) return;
  const String argument = CallArgumentText(source);
  const std::optional<core::WrittenValue> known = HeldValue(argument);
  if (!known) return;
  const float held = static_cast<float>(known->value);
  if (std::trunc(held) < -128 || std::trunc(held) > 255)
    core::ReportErrorText(u"Value out of range: " + FoldedValueText(held));
}

// Whole operands that are aliased temporaries become their values.
void SubstituteOperands(int i, const String& target, StepSource& s) {
  for (size_t j = 0; j < g_aliasNames.size(); ++j) {
    const String& name = g_aliasNames[j];
    if (name.empty()) continue;
    if (name == s.left) {
      s.left = g_aliasValues[j];
      Step(i) = JoinStep(target, s);
    }
    if (name == s.right) {
      s.right = g_aliasValues[j];
      Step(i) = JoinStep(target, s);
    }
  }
}

bool IsBitwiseOperatorText(const String& text) { return text == u"&" || text == u"|" || text == u"~"; }

bool IsNameCharAt(const String& text, size_t i) {
  return i < text.size() && (text[i] == u'_' || core::IsExprNameChar(String(1, text[i])));
}

// Every occurrence of the name as a whole word: RISULT1 is no part of
// RISULT12, nor of the name of an array.
String ReplaceWord(const String& text, const String& name, const String& value) {
  String out;
  size_t from = 0;
  for (size_t at = text.find(name); at != String::npos; at = text.find(name, at + 1)) {
    if ((at > 0 && IsNameCharAt(text, at - 1)) || IsNameCharAt(text, at + name.size())) continue;
    out += text.substr(from, at - from) + value;
    from = at + name.size();
  }
  return out + text.substr(from);
}

// The functions whose value follows the sign of their argument.
bool ReadsArgumentSign(const String& name) {
  for (const char16_t* f : {u"STR", u"ABS", u"SQR", u"SIN", u"COS", u"TAN", u"ATN", u"INT", u"RND"})
    if (name == f) return true;
  return false;
}

// An INT from 32768 to 65535 worked out from written numbers is the INT it
// is where the call reads the sign (STR(200*300) is "-5536", as Print
// 200*300 and STR(N*M) show): the call reads its temporary, which holds
// that INT. An address or a byte takes the same bits either way and keeps
// the literal.
bool KeepsTemporary(const String& source, const String& name) {
  return std::find(s_wideInts.begin(), s_wideInts.end(), name) != s_wideInts.end() &&
         ReadsArgumentSign(CallNameText(source));
}

// In a call or element read every occurrence is replaced, and the alias ends.
void SubstituteInSource(int i, const String& target, String& source) {
  for (size_t j = 0; j < g_aliasNames.size(); ++j) {
    const String name = g_aliasNames[j];
    if (name.empty() || !core::Contains(source, name) || KeepsTemporary(source, name)) continue;
    const String replaced = ReplaceWord(source, name, g_aliasValues[j]);
    if (replaced == source) continue;
    source = replaced;
    Step(i) = target + u"=" + source;
    RemoveConstantAlias(name);
  }
}

void FreeWhere(bool (*match)(const String& name, const String& text), const String& text) {
  for (String& name : g_aliasNames)
    if (!name.empty() && match(name, text)) name.clear();
}

// A step that is not folded ends the aliases of its operands and of its target.
void Invalidate(const String& target, const StepSource& s) {
  auto equal = [](const String& name, const String& text) { return name == text; };
  auto inside = [](const String& name, const String& text) { return core::Contains(text, name); };
  FreeWhere(equal, s.left);
  FreeWhere(equal, s.right);
  FreeWhere(inside, target);
}

}  // namespace

String FoldedValueText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  String text = core::FromAscii(buffer);
  if (!core::Contains(text, u".") && !core::Contains(text, u"e")) text += u".0";
  if (core::EndsWith(text, u".0")) text.resize(text.size() - 2);
  return text;
}

void SetConstantAlias(const String& name, const String& value) {
  for (size_t j = 0; j < g_aliasNames.size(); ++j)
    if (g_aliasNames[j] == name) {
      g_aliasValues[j] = value;
      return;
    }
  for (size_t j = 0; j < g_aliasNames.size(); ++j)
    if (g_aliasNames[j].empty()) {
      g_aliasNames[j] = name;
      g_aliasValues[j] = value;
      return;
    }
}

void RemoveConstantAlias(const String& name) {
  for (String& slot : g_aliasNames)
    if (slot == name) slot.clear();
}

void ClearConstantAliases() {
  s_heldValues.clear();
  s_wideInts.clear();
  for (String& name : g_aliasNames) name.clear();
  for (String& value : g_aliasValues) value.clear();
}

void SimplifyStep(int i) {
  auto parts = core::SplitAtLastAssign(Step(i));
  const String& target = parts[0];
  StepSource s = ScanStepSource(parts[1], IsArithmeticOperatorText);
  // "&", "|" and "~" between written numbers fold as the others do.
  if (s.operatorCount == 0) {
    StepSource bitwise = ScanStepSource(parts[1], IsBitwiseOperatorText);
    if (bitwise.operatorCount == 1) s = bitwise;
  }
  if (s.operatorCount > 0) SubstituteOperands(i, target, s);
  else SubstituteInSource(i, target, parts[1]);
  DivideWholeChainValue(i, target, s);
  if (s.operatorCount == 0) {
    s.left = parts[1];
    CheckByteArgument(parts[1]);
  }
  const std::optional<core::WrittenValue> chain = ChainValue(s);
  ForgetFolds(target);
  if (chain) HoldChainValue(i, target, *chain);
  bool numeric = core::IsNumericText(s.left) && core::IsNumericText(s.right);
  if (numeric && s.operatorCount > 0) RecordFold(target, s);
  if (!numeric) Invalidate(target, s);
}

}  // namespace expr
