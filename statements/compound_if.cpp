#include "statements/compound_if.h"

#include <vector>

#include "core/console.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/normalise.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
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

bool IsDecimalLiteral(const String& side) {
  const String digits = core::StartsWith(side, u"-") ? side.substr(1) : side;
  return expr::ClassifyNumberText(digits) == 2;
}

SideClass Classify(const String& side) {
  SideClass c;
  const int trialType = TrialResultType(side);
  if (trialType == 0 || trialType == 5) c = {kStringClass, true};
  int index = core::FindVariableIndex(side);
  if (index >= 0) {
    int type = core::g_varTypes[index];
    c.code = type == 5 ? kStringClass : type;
    c.typed = type == 1 || type == 2 || type == 4 || type == 5;
  }
  if (core::IsArrayAccess(side)) {
    int t = LookupArrayElementType(side);
    if (t == 5) c = {kStringClass, true};
    else if (t == 1 || t == 2) c = {2, true};
    else if (t > 0) c = {t, true};
  }
  if (core::IsAllDigits(side)) c = {kNumberClass, true};
  if (StartsOrEndsWithQuote(side)) c = {kStringClass, true};
  if (IsDecimalLiteral(side)) c = {0, false};  // a float, not a string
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

Step BuildStep(const String& left, const String& op, const String& right, int k) {
  SideClass l = Classify(left);
  SideClass r = Classify(right);
  if (l.code < kNumberClass && r.code < kNumberClass && r.code != l.code) l.typed = false;
  if (l.code == 4 && r.code == kNumberClass) l.typed = false;
  if (l.code == kNumberClass && r.code == 4) l.typed = false;
  // Two written numbers have no cells to compare: they go through the floats.
  if (l.code == kNumberClass && r.code == kNumberClass) l.typed = false;
  Step step;
  String leftOperand = u"VARFLO3", rightOperand = u"VARFLO4";
  if (l.typed && r.typed) {
    TypedSide(l.code, left, u"VARSTR5", u"VARINT5", u"VARFLO3", step.leftPrep, leftOperand);
    TypedSide(r.code, right, u"VARSTR4", u"VARINT4", u"VARFLO4", step.rightPrep, rightOperand);
  } else {
    step.leftPrep = u"VARFLO3=" + left;
    step.rightPrep = u"VARFLO4=" + right;
  }
  step.comparison = u"VARBYT" + core::IntToText(k) + u"=" + leftOperand + op + rightOperand;
  return step;
}

}  // namespace

String CompileCompoundIfCondition(const String& condition, const String& label) {
  std::vector<String> items = Items(condition);
  std::vector<String> combination;
  std::vector<Step> steps;
  for (size_t j = 0; j < items.size(); ++j) {
    if (!IsComparator(items[j]) || combination.empty()) {
      combination.push_back(items[j]);
      continue;
    }
    if (static_cast<int>(steps.size()) == kMaxComparisons) {
      core::ReportErrorText(u"Too many comparisons");
      return u"";
    }
    int k = static_cast<int>(steps.size()) + 1;
    const String right = j + 1 < items.size() ? items[j + 1] : u"";
    steps.push_back(BuildStep(combination.back(), items[j], right, k));
    combination.back() = u"VARBYT" + core::IntToText(k);
    ++j;
  }
  if (steps.size() == 1) steps[0].comparison = core::ReplaceAll(steps[0].comparison, u"VARBYT1", u"VARBYT0");
  String out;
  for (const Step& step : steps) {
    if (!step.leftPrep.empty()) out += expr::CompileAssignment(step.leftPrep);
    if (!step.rightPrep.empty()) out += expr::CompileAssignment(step.rightPrep);
    out += CompileComparison(step.comparison);
  }
  if (steps.size() > 1) {
    String joined;
    for (const String& entry : combination) joined += entry;
    out += expr::CompileAssignment(u"VARBYT0=" + joined);
  }
  out += u"ld a,(" + core::GetAsmOperand(u"VARBYT0") + u")" + core::g_crlf;
  if (steps.size() <= 1) out += u"or a" + core::g_crlf;
  return out + u"jp z," + label + core::g_crlf + core::g_crlf;
}

}  // namespace statements
