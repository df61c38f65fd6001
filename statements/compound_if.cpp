#include "statements/compound_if.h"

#include <vector>

#include "core/console.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/normalise.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "expr/entry_points.h"
#include "expr/step_types.h"
#include "statements/compare.h"
#include "statements/conditions.h"

namespace statements {

namespace {

constexpr int kMaxComparisons = 7;  // VARBYT1 .. VARBYT7
constexpr int kNumberClass = 10, kStringClass = 11;

struct SideClass {
  int code = 0;
  bool typed = false;
};

struct Step {
  String leftPrep, rightPrep, comparison;
};

bool IsMarker(const String& c) {
  for (const String* m : {&core::g_markLess, &core::g_markGreater, &core::g_markEqual, &core::g_markLessEqual,
                          &core::g_markGreaterEqual, &core::g_markNotEqual, &core::g_markOr, &core::g_markAnd,
                          &core::g_markXor})
    if (c == *m) return true;
  return c == u"{" || c == u"}";
}

String Translate(const String& token) {
  struct Pair {
    const String* from;
    const char16_t* to;
  };
  const Pair pairs[] = {{&core::g_markLessEqual, u"<="}, {&core::g_markGreaterEqual, u">="},
                        {&core::g_markNotEqual, u"<>"},  {&core::g_markGreater, u">"},
                        {&core::g_markLess, u"<"},       {&core::g_markEqual, u"="},
                        {&core::g_markOr, u"|"},         {&core::g_markAnd, u"&"},
                        {&core::g_markXor, u"~"}};
  for (const Pair& p : pairs)
    if (token == *p.from) return p.to;
  if (token == u"{") return u"(";
  if (token == u"}") return u")";
  return token;
}

// Operands and delimiters in order, blanks dropped, markers translated.
std::vector<String> Items(const String& condition) {
  std::vector<String> tokens;
  String gathered;
  for (size_t i = 0; i < condition.size(); ++i) {
    String c(1, condition[i]);
    if (IsMarker(c) || i + 1 == condition.size()) {
      tokens.push_back(gathered);
      tokens.push_back(c);
      gathered.clear();
    } else {
      gathered += c;
    }
  }
  std::vector<String> items;
  for (const String& token : tokens)
    if (!core::Trim(token).empty()) items.push_back(Translate(core::Trim(token)));
  return items;
}

bool IsComparator(const String& item) {
  for (const char16_t* op : {u"<=", u">=", u"<>", u"=", u"<", u">"})
    if (item == op) return true;
  return false;
}

// The type of the side's expression. Errors of this trial stay unreported: a
// number into a STRING temporary is a type mismatch, yet F>1 is sound; a
// faulty side is reported when its own code is compiled.
int TrialResultType(const String& side) {
  const bool errorBefore = core::g_compileErrorFlag;
  const core::ConsoleText console = core::g_consoleText;
  expr::CompileAssignment(u"VARSTR4=" + side);
  core::g_compileErrorFlag = errorBefore;
  core::g_consoleText = console;
  return core::g_exprResultType;
}

// A written number: digits with at most one sign, a decimal point or comma,
// or "$" and hexadecimal digits. Hexadecimal becomes decimal text.
bool ReadNumberLiteral(const String& side, String& decimal) {
  String body = side;
  String sign;
  if (!body.empty() && (body[0] == u'-' || body[0] == u'+')) {
    if (body[0] == u'-') sign = u"-";
    body = core::Trim(body.substr(1));
  }
  if (core::StartsWith(body, u"$")) {
    String digits = body.substr(1);
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of(u"0123456789ABCDEFabcdef") != String::npos)
      return false;
    decimal = sign + core::IntToText(core::HexTextToInt(digits));
    return true;
  }
  int kind = expr::ClassifyNumberText(body);
  if (kind == 0 || body.find_first_of(u"0123456789") == String::npos) return false;
  decimal = sign + body;
  return true;
}

// Written numbers are compared by value: a plain whole number that the other
// side's type can hold keeps the integer code, any other goes through floats.
bool FitsType(const String& decimal, int typeCode) {
  if (!core::IsAllDigits(decimal) || decimal.size() > 5) return false;
  long long v = core::ReadDecimalPrefix(decimal);
  if (typeCode == core::kByteType) return v <= 255;
  if (typeCode == core::kIntType) return v <= 32767;
  return true;
}

bool IsStringSide(const String& side, int trialType) {
  if (StartsOrEndsWithQuote(side) || trialType == 5) return true;
  int index = core::FindVariableIndex(side);
  if (index >= 0) return core::g_varTypes[index] == 5;
  return core::IsArrayAccess(side) && LookupArrayElementType(side) == 5;
}

SideClass Classify(const String& side, int trialType) {
  SideClass c;
  if (trialType == 0 || trialType == 5) c = {kStringClass, true};
  int index = core::FindVariableIndex(side);
  if (index >= 0) {
    int type = core::g_varTypes[index];
    c.code = type == core::kStringType ? kStringClass : type;
    c.typed = type == core::kByteType || type == core::kIntType || type == core::kFloatType || type == core::kStringType;
  }
  if (core::IsArrayAccess(side)) {
    int t = LookupArrayElementType(side);
    if (t == 5) c = {kStringClass, true};
    else if (t == 1 || t == 2) c = {2, true};
    else if (t > 0) c = {t, true};
  }
  if (core::IsAllDigits(side)) c = {kNumberClass, true};
  if (StartsOrEndsWithQuote(side)) c = {kStringClass, true};
  return c;
}

// The preparation and operand of one side in the typed form.
void TypedSide(int code, const String& text, const String& strTemp, const String& intTemp, const String& floTemp,
               String& prep, String& operand) {
  const String* temp = code == kStringClass ? &strTemp : code == 2 ? &intTemp : code == 4 ? &floTemp : nullptr;
  if (temp == nullptr) {
    operand = text;
    return;
  }
  prep = *temp + u"=" + text;
  operand = *temp;
}

bool BuildStep(String left, const String& op, String right, int k, Step& step) {
  if (core::Trim(left).empty() || core::Trim(right).empty()) {
    core::ReportError(1);
    return false;
  }
  String leftNumber, rightNumber;
  const bool leftIsNumber = ReadNumberLiteral(left, leftNumber);
  const bool rightIsNumber = ReadNumberLiteral(right, rightNumber);
  if (leftIsNumber) left = leftNumber;
  if (rightIsNumber) right = rightNumber;
  // One trial compile per side: it is a whole expression compile.
  const int leftTrial = TrialResultType(left), rightTrial = TrialResultType(right);
  const bool leftString = !leftIsNumber && IsStringSide(left, leftTrial);
  const bool rightString = !rightIsNumber && IsStringSide(right, rightTrial);
  if (leftString != rightString) {
    core::ReportError(6);
    return false;
  }
  SideClass l = Classify(left, leftTrial);
  SideClass r = Classify(right, rightTrial);
  if (leftIsNumber) l = {FitsType(left, r.code) ? kNumberClass : 0, FitsType(left, r.code)};
  if (rightIsNumber) r = {FitsType(right, l.code) ? kNumberClass : 0, FitsType(right, l.code)};
  if (l.code < kNumberClass && r.code < kNumberClass && r.code != l.code) l.typed = false;
  if (l.code == 4 && r.code == kNumberClass) l.typed = false;
  if (l.code == kNumberClass && r.code == 4) l.typed = false;
  // Two written numbers have no cells to compare: they go through the floats.
  if (l.code == kNumberClass && r.code == kNumberClass) l.typed = false;
  String leftOperand = u"VARFLO3", rightOperand = u"VARFLO4";
  if (l.typed && r.typed) {
    TypedSide(l.code, left, u"VARSTR5", u"VARINT5", u"VARFLO3", step.leftPrep, leftOperand);
    TypedSide(r.code, right, u"VARSTR4", u"VARINT4", u"VARFLO4", step.rightPrep, rightOperand);
  } else {
    step.leftPrep = u"VARFLO3=" + left;
    step.rightPrep = u"VARFLO4=" + right;
  }
  step.comparison = u"VARBYT" + core::IntToText(k) + u"=" + leftOperand + op + rightOperand;
  return true;
}

bool IsCombinationOperator(const String& item) {
  return item == u"&" || item == u"|" || item == u"~" || item == u"(" || item == u")";
}

}  // namespace

String CompileCompoundIfCondition(const String& condition, const String& label) {
  std::vector<String> items = Items(condition);
  std::vector<String> combination;
  std::vector<bool> compared;  // the combination's entry is a comparison's result
  std::vector<Step> steps;
  auto addStep = [&](const String& left, const String& op, const String& right) {
    if (static_cast<int>(steps.size()) == kMaxComparisons) {
      core::ReportErrorText(u"Too many comparisons");
      return false;
    }
    int k = static_cast<int>(steps.size()) + 1;
    Step step;
    if (!BuildStep(left, op, right, k, step)) return false;
    steps.push_back(step);
    return true;
  };
  for (size_t j = 0; j < items.size(); ++j) {
    if (!IsComparator(items[j]) || combination.empty()) {
      combination.push_back(items[j]);
      compared.push_back(false);
      continue;
    }
    const String right = j + 1 < items.size() ? items[j + 1] : u"";
    if (!addStep(combination.back(), items[j], right)) return u"";
    combination.back() = u"VARBYT" + core::IntToText(static_cast<long long>(steps.size()));
    compared.back() = true;
    ++j;
  }
  // A lone operand is true when it is not zero.
  for (size_t i = 0; i < combination.size(); ++i) {
    if (compared[i] || IsCombinationOperator(combination[i])) continue;
    if (!addStep(combination[i], u"<>", u"0")) return u"";
    combination[i] = u"VARBYT" + core::IntToText(static_cast<long long>(steps.size()));
  }
  if (steps.empty()) {
    core::ReportError(1);
    return u"";
  }
  const bool single = combination.size() == 1;
  if (single) steps[0].comparison = core::ReplaceAll(steps[0].comparison, u"VARBYT1", u"VARBYT0");
  String out;
  for (const Step& step : steps) {
    if (!step.leftPrep.empty()) out += expr::CompileAssignment(step.leftPrep);
    if (!step.rightPrep.empty()) out += expr::CompileAssignment(step.rightPrep);
    out += CompileComparison(step.comparison);
  }
  if (!single) {
    String joined;
    for (const String& entry : combination) joined += entry;
    out += expr::CompileAssignment(u"VARBYT0=" + joined);
  }
  out += u"ld a,(" + core::GetAsmOperand(u"VARBYT0") + u")" + core::g_crlf;
  // A join of several results leaves the flags of its last logic operation.
  if (steps.size() == 1) out += u"or a" + core::g_crlf;
  return out + u"jp z," + label + core::g_crlf + core::g_crlf;
}

}  // namespace statements
