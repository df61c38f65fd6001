#include "expr/step_types.h"

#include <vector>

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/codegen_helpers.h"
#include "expr/expr_state.h"
#include "expr/literals.h"
#include "expr/step_lines.h"

namespace expr {

namespace {


// Scratch variables 0..6 may hold temporaries (0..5 for strings): the 7s, the
// INT 6 and STRING 5 of element reads, and the index of an element target
// would otherwise be overwritten while still in use.
constexpr int kLastScratchTemporary = 6;
constexpr int kLastStringTemporary = 5;

String ScratchPrefix(int type) {
  switch (type) {
    case kByteType: return u"VARBYT";
    case kIntType: return u"VARINT";
    case kFloatType: return u"VARFLO";
    case kStringType: return u"VARSTR";
    default: return String();
  }
}

bool HasScratchVariable(const String& name, int type) {
  String number = name.substr(6);
  int limit = type == kStringType ? kLastStringTemporary : kLastScratchTemporary;
  return number.size() == 1 && number[0] >= u'0' && number[0] - u'0' <= limit;
}

// Each operation waiting for its right side holds a work cell of its type.
void ReportTooManyWaiting(int type) {
  const bool texts = type == kStringType;
  const int most = (texts ? kLastStringTemporary : kLastScratchTemporary) + 1;
  core::ReportErrorText(u"Expression too complex: at most " + core::IntToText(most) +
                        (texts ? u" text joins" : u" operations") + u" can wait for their right side");
}

bool IsIntegerOperand(const String& operand, int type) {
  return type == kByteType || type == kIntType || ClassifyNumberText(operand) == 1;
}

bool IsBooleanOperator(const String& op) { return op == u"|" || op == u"&" || op == u"~"; }

// Two written whole numbers are worked out while compiling. A result that
// no 16 bits hold, as the 0-40000 of -40000, is a FLOAT, as F = -40000
// stores it; one up to 65535 stays INT, where $C000 + 1 is an address.
bool OutsideIntRange(const String& l, const String& op, const String& r) {
  if (l.empty() || r.empty() || ClassifyNumberText(l) != 1 || ClassifyNumberText(r) != 1) return false;
  double a = core::ParseFloatText(l), b = core::ParseFloatText(r);
  double value = op == u"+" ? a + b : op == u"-" ? a - b : a * b;
  return value < -32768 || value > 65535;
}

// A whole written number that no 16 bits hold is a FLOAT where it comes
// first, beside a variable or a result: 7405342 * G + 0 multiplies in FLOAT
// as 7405342 * G does. Beside a written number the value decides.
bool WideNumberFirst(const String& l, const String& r) {
  return ClassifyNumberText(l) == 1 && ClassifyNumberText(r) != 1 && IsWideWholeNumber(l);
}

int BinaryResultType(const String& l, const String& op, const String& r) {
  int tl = core::LookupVariableType(l), tr = core::LookupVariableType(r);
  bool ql = IsQuotedString(l), qr = IsQuotedString(r);
  bool sl = ql || tl == kStringType, sr = qr || tr == kStringType;
  if (sl && sr) return kStringType;
  bool integers = IsIntegerOperand(l, tl) && IsIntegerOperand(r, tr);
  bool whole = op == u"+" || op == u"*" || op == u"-";
  if (integers && whole && !OutsideIntRange(l, op, r) && !WideNumberFirst(l, r)) return kIntType;
  if (IsBooleanOperator(op)) return tl == kByteType && tr == kByteType ? kByteType : kIntType;
  return kFloatType;
}


// INT of a FLOAT, or of a written number that no INT holds, into a
// temporary: an INT until an operation that computes in FLOAT reads it, as
// INT(F*100+0.5)/100 does, which then takes the whole part as a FLOAT.
struct WholePart {
  String name;  // the temporary, as the steps name it before typing
  int step;
};
std::vector<WholePart> s_wholeParts;

int ValueType(const String& target) {
  return core::LookupVariableType(core::IsArrayAccess(target) ? CallNameText(target) : target);
}

bool ComputesInFloat(const String& op, const String& other, bool otherFirst, bool last,
                     const String& assignmentTarget) {
  if (op == u"/" || op == u"^") return true;
  if (op != u"+" && op != u"-" && op != u"*") return false;
  if (last && ValueType(assignmentTarget) == kFloatType) return true;
  const String o = LookupTemporaryRename(other);
  if (otherFirst && ClassifyNumberText(o) == 1 && IsWideWholeNumber(o)) return true;
  return core::LookupVariableType(o) == kFloatType || ClassifyNumberText(o) == 2;
}

void RetypeWholePart(const WholePart& w) {
  String& step = g_stepList[static_cast<size_t>(w.step)];
  step = RetypeTemporary(w.name, kFloatType) + u"=" + core::SplitAtLastAssign(step)[1];
}

// A waiting INT temporary that this binary step reads is settled.
void SettleWholeParts(const StepSource& s, bool last, const String& assignmentTarget) {
  for (const WholePart& w : s_wholeParts) {
    if (w.name == s.left && ComputesInFloat(s.op, s.right, false, last, assignmentTarget)) RetypeWholePart(w);
    if (w.name == s.right && ComputesInFloat(s.op, s.left, true, last, assignmentTarget)) RetypeWholePart(w);
  }
}

bool TakesWholePartAsFloat(const String& source) {
  if (core::ToUpper(CallNameText(source)) != u"INT") return false;
  const String argument = LookupTemporaryRename(CallArgumentText(source));
  if (core::LookupVariableType(argument) == kFloatType) return true;
  return core::IsNumericText(argument) && !argument.empty() && !WholePartFitsInt(argument);
}

String TypeBinaryStep(String& target, const StepSource& s) {
  String l = LookupTemporaryRename(s.left), r = LookupTemporaryRename(s.right);
  target = RetypeTemporary(target, BinaryResultType(l, s.op, r));
  return l + s.op + r;
}

// A call, an element read, or an element declared on its own such as T(5).
String TypeCallStep(String& target, const String& source) {
  String name = CallNameText(source);
  String argument = LookupTemporaryRename(CallArgumentText(source));
  if (core::IsVariableDeclared(source))
    target = RetypeTemporary(target, core::LookupVariableType(source));
  else if (core::IsArrayVariable(name))
    target = RetypeTemporary(target, core::LookupVariableType(name));
  else if (core::IsBuiltinFunctionName(name))
    target = RetypeTemporary(target, BuiltinResultType(name));
  return core::Contains(source, u"(") ? name + u"(" + argument + u")" : source;
}

void TypeStep(int i, bool last, const String& assignmentTarget) {
  String& step = g_stepList[static_cast<size_t>(i)];
  auto parts = core::SplitAtLastAssign(step);
  String target = parts[0], source;
  StepSource s = ScanStepSource(parts[1], IsBinaryOperatorText);
  if (s.operatorCount == 1) SettleWholeParts(s, last, assignmentTarget);
  // Read or given a new value, a temporary waits no longer.
  std::erase_if(s_wholeParts, [&](const WholePart& w) {
    return w.name == parts[0] || w.name == s.left || w.name == s.right;
  });
  // Asked before the target is typed: INT(RISULT0) into RISULT0 renames both.
  if (!last && s.operatorCount == 0 && core::IsResultName(parts[0]) && TakesWholePartAsFloat(parts[1]))
    s_wholeParts.push_back({parts[0], i});
  if (s.operatorCount == 1) source = TypeBinaryStep(target, s);
  else if (s.operatorCount == 0) source = TypeCallStep(target, parts[1]);
  if (last) target = assignmentTarget;
  step = target + u"=" + source;
}

}  // namespace

int BuiltinResultType(const String& name) {
  String n = core::ToUpper(name);
  for (const char16_t* f : {u"ASC", u"VPEEK", u"STICK", u"STRIG", u"PEEK", u"GETCHAR", u"GETKEY",
                            u"INP", u"VDP", u"PAD"})
    if (n == f) return kByteType;
  if (n == u"INT") return kIntType;
  if (n == u"CHR" || n == u"STR" || n == u"HEX") return kStringType;
  return kFloatType;
}

int ClassifyNumberText(const String& text) {
  if (!core::IsNumericText(text)) return 0;
  return core::Contains(text, u".") || core::Contains(text, u",") ? 2 : 1;
}

bool IsQuotedString(const String& text) {
  return !text.empty() && text.front() == u'"' && text.back() == u'"';
}

String RecordTemporaryRename(const String& oldName, const String& prefix) {
  String newName = prefix + core::RightText(oldName, 1);
  for (int j = 0; j < g_renameCount; ++j)
    if (g_renameFrom[static_cast<size_t>(j)] == oldName) {
      g_renameTo[static_cast<size_t>(j)] = newName;
      return newName;
    }
  if (g_renameCount >= static_cast<int>(g_renameFrom.size())) {
    ReportExpressionTooComplex();
    return newName;
  }
  g_renameFrom[static_cast<size_t>(g_renameCount)] = oldName;
  g_renameTo[static_cast<size_t>(g_renameCount++)] = newName;
  return newName;
}

String LookupTemporaryRename(const String& name) {
  for (int j = 0; j < g_renameCount; ++j)
    if (g_renameFrom[static_cast<size_t>(j)] == name) return g_renameTo[static_cast<size_t>(j)];
  return name;
}

String RetypeTemporary(const String& name, int type) {
  String prefix = ScratchPrefix(type);
  if (!core::IsResultName(name) || prefix.empty()) return name;
  if (!HasScratchVariable(name, type)) ReportTooManyWaiting(type);
  core::g_exprResultType = type;
  return RecordTemporaryRename(name, prefix);
}

void InferStepTypes(const String& target) {
  g_renameCount = 0;
  s_wholeParts.clear();
  for (int i = 0; i < g_stepCount; ++i) TypeStep(i, i == g_stepCount - 1, target);
}

}  // namespace expr
