#include "statements/compound_if.h"

#include <vector>

#include "core/console.h"
#include "core/conversions.h"
#include "core/asm_lines.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/normalise.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "expr/entry_points.h"
#include "expr/step_types.h"
#include "statements/compare.h"
#include "statements/conditions.h"

namespace statements {

namespace {

constexpr int kMaxComparisons = 7;
constexpr int kNumberClass = 10, kStringClass = 11;

struct SideClass {
  int code = 0;
  bool typed = false;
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

// Operands and delimiters in order, blanks dropped, markers translated. A
// brace inside a text is part of the text.
std::vector<String> Items(const String& condition) {
  std::vector<String> tokens;
  String gathered;
  bool quoted = false;
  for (size_t i = 0; i < condition.size(); ++i) {
    String c(1, condition[i]);
    if (condition[i] == u'"') quoted = !quoted;
    if ((!quoted && IsMarker(c)) || i + 1 == condition.size()) {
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
    if (digits.empty() || digits.find_first_not_of(u"0123456789ABCDEFabcdef") != String::npos) return false;
    if (core::ReportIfHexPastLimit(body)) return false;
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

// NAME(index) alone: a side such as IA(0)+0.5 only starts with an element,
// and its type is that of its whole expression.
bool IsOneElement(const String& side) {
  return core::IsArrayAccess(side) && core::ClosingParenthesis(side, side.find(u'(')) + 1 == side.size();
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
  if (IsOneElement(side)) {
    int t = LookupArrayElementType(side);
    if (t == 5) c = {kStringClass, true};
    else if (t == 1 || t == 2) c = {2, true};
    else if (t > 0) c = {t, true};
  }
  if (core::IsAllDigits(side)) c = {kNumberClass, true};
  if (StartsOrEndsWithQuote(side)) c = {kStringClass, true};
  return c;
}

// A side is compared as written (a BYTE variable, a written number), as the
// variable itself when it already has the type compared, or through a scratch
// cell of that type that its expression is computed into.
struct Side {
  String text;
  int cellType = 0;  // 0: the text is the operand; else the type of the scratch cell
};

int CellTypeOf(int code) {
  switch (code) {
    case kStringClass: return core::kStringType;
    case 2: return core::kIntType;
    case 4: return core::kFloatType;
    default: return 0;
  }
}

// A declared plain variable of the compared type needs no copy.
Side MakeSide(const String& text, int cellType) {
  Side side{text, cellType};
  if (cellType == 0 || core::Contains(text, u"(")) return side;
  int index = core::FindVariableIndex(text);
  if (index >= 0 && core::g_varTypes[static_cast<size_t>(index)] == cellType) side.cellType = 0;
  return side;
}

struct Step {
  Side left, right;
  String op;
};

bool BuildStep(String left, const String& op, String right, Step& step) {
  // A side is classified by its text: (A) is read as A, ("X") as "X".
  left = core::WithoutEnclosingParentheses(left);
  right = core::WithoutEnclosingParentheses(right);
  if (left.empty() || right.empty()) {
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
  const bool typed = l.typed && r.typed;
  step.left = MakeSide(left, typed ? CellTypeOf(l.code) : core::kFloatType);
  step.right = MakeSide(right, typed ? CellTypeOf(r.code) : core::kFloatType);
  step.op = op;
  return true;
}

// The scratch cells a side may wait in, by type; the right side is computed
// into the 4 of its type. The left side's value must survive the right side's
// code, so it takes the first cell that code does not name.
std::vector<String> LeftCells(int cellType) {
  switch (cellType) {
    case core::kStringType: return {u"VARSTR5", u"VARSTR0", u"VARSTR1", u"VARSTR2", u"VARSTR3"};
    case core::kIntType: return {u"VARINT5", u"VARINT0", u"VARINT1", u"VARINT2", u"VARINT3", u"VARINT6"};
    default: return {u"VARFLO3", u"VARFLO0", u"VARFLO1", u"VARFLO2", u"VARFLO5", u"VARFLO6"};
  }
}

String RightCell(int cellType) {
  switch (cellType) {
    case core::kStringType: return u"VARSTR4";
    case core::kIntType: return u"VARINT4";
    default: return u"VARFLO4";
  }
}

// A written text longer than a side can hold is compared by its first 255
// characters: that is said, as it differs from the text written.
void WarnIfTextIsCut(const String& side) {
  const std::vector<String> pieces = core::SplitText(side, u"\"");
  for (size_t i = 1; i < pieces.size(); i += 2)
    if (pieces[i].size() > 255) {
      core::ReportWarning(u"a text of " + core::IntToText(static_cast<long long>(pieces[i].size())) +
                          u" characters in an If is compared by its first 255");
      return;
    }
}

// Texts are compared whole, up to 255 characters: two that differ only past
// the string length must not compare equal. An element alone keeps its code,
// as it cannot be longer than the string length; joined, it is read whole too.
String CompileSide(const String& cell, const Side& side) {
  if (side.cellType != core::kStringType) return expr::CompileAssignment(cell + u"=" + side.text);
  WarnIfTextIsCut(side.text);
  return CompileWholeTextIntoCell(cell, side.text);
}

// The code of one comparison; its truth byte ends in A and in VARBYT0.
String CompileStep(const Step& step) {
  String rightOperand = step.right.text, rightCode;
  if (step.right.cellType != 0) {
    rightOperand = RightCell(step.right.cellType);
    rightCode = CompileSide(rightOperand, step.right);
  }
  String leftOperand = step.left.text, leftCode;
  if (step.left.cellType != 0) {
    leftOperand = expr::FirstFreeScratchCell(LeftCells(step.left.cellType), rightCode);
    if (leftOperand.empty()) return String();
    leftCode = CompileSide(leftOperand, step.left);
  }
  if (core::g_compileErrorFlag) return String();
  return leftCode + rightCode + CompileComparison(u"VARBYT0=" + leftOperand + step.op + rightOperand);
}

// One entry of the combination: a comparison, a logic operator or a brace.
struct Term {
  String item;   // "|", "&", "~", "(", ")" or the operand text
  int step = -1; // the comparison's index once it has one
};

// Joins the truth bytes on the stack: each comparison's byte waits there, where
// no other code can take it, while the next one is computed. The logic words
// have one rank and join from the left; braces group.
class Combiner {
 public:
  Combiner(const std::vector<Term>& terms, const std::vector<Step>& steps) : terms_(terms), steps_(steps) {}

  // The code that leaves the condition's truth in A with Z set when false.
  bool Compile(String& out) {
    if (!Group() || next_ != terms_.size()) {
      core::ReportError(1);
      return false;
    }
    if (!flagsSet_) code_ += core::Lines({u"or a"});
    out = code_;
    return !core::g_compileErrorFlag;
  }

 private:
  bool IsLogic(const String& item) const { return item == u"|" || item == u"&" || item == u"~"; }

  bool Operand() {
    if (next_ >= terms_.size()) return false;
    const Term& term = terms_[next_++];
    if (term.item == u"(") return Group() && next_ < terms_.size() && terms_[next_++].item == u")";
    if (term.step < 0) return false;
    if (valueInA_) code_ += core::Lines({u"push af"});
    code_ += CompileStep(steps_[static_cast<size_t>(term.step)]);
    valueInA_ = true;
    flagsSet_ = false;
    return true;
  }

  bool Group() {
    if (!Operand()) return false;
    while (next_ < terms_.size() && IsLogic(terms_[next_].item)) {
      const String op = terms_[next_++].item;
      if (!Operand()) return false;
      const String logic = op == u"|" ? u"or b" : op == u"&" ? u"and b" : u"xor b";
      code_ += core::Lines({u"ld b,a", u"pop af", logic});
      flagsSet_ = true;
    }
    return true;
  }

  const std::vector<Term>& terms_;
  const std::vector<Step>& steps_;
  size_t next_ = 0;
  String code_;
  bool valueInA_ = false, flagsSet_ = false;
};

bool IsCombinationOperator(const String& item) {
  return item == u"&" || item == u"|" || item == u"~" || item == u"(" || item == u")";
}

}  // namespace

String CompileCompoundIfCondition(const String& condition, const String& label) {
  std::vector<String> items = Items(condition);
  std::vector<Term> terms;
  std::vector<Step> steps;
  auto addStep = [&](const String& left, const String& op, const String& right, Term& term) {
    if (static_cast<int>(steps.size()) == kMaxComparisons) {
      core::ReportErrorText(u"Too many comparisons: an If holds " + core::IntToText(kMaxComparisons) +
                            u" comparisons at most");
      return false;
    }
    Step step;
    if (!BuildStep(left, op, right, step)) return false;
    steps.push_back(step);
    term.step = static_cast<int>(steps.size()) - 1;
    return true;
  };
  for (size_t j = 0; j < items.size(); ++j) {
    if (!IsComparator(items[j]) || terms.empty()) {
      terms.push_back({items[j]});
      continue;
    }
    const String right = j + 1 < items.size() ? items[j + 1] : u"";
    if (!addStep(terms.back().item, items[j], right, terms.back())) return u"";
    ++j;
  }
  // A lone operand is true when it is not zero.
  for (Term& term : terms) {
    if (term.step >= 0 || IsCombinationOperator(term.item)) continue;
    if (!addStep(term.item, u"<>", u"0", term)) return u"";
  }
  if (steps.empty()) {
    core::ReportError(1);
    return u"";
  }
  String out;
  if (terms.size() == 1) {
    out = CompileStep(steps[0]);
    if (core::g_compileErrorFlag) return u"";
    out += core::Lines({u"ld a,(" + core::GetAsmOperand(u"VARBYT0") + u")", u"or a"});
  } else {
    Combiner combiner(terms, steps);
    if (!combiner.Compile(out)) return u"";
  }
  return out + u"jp z," + label + core::g_crlf + core::g_crlf;
}

}  // namespace statements
