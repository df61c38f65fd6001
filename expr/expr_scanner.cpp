#include "expr/expr_scanner.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "expr/expr_state.h"
#include "expr/step_lines.h"
#include "expr/step_types.h"

namespace expr {

namespace {

using core::g_exprTokenCount;

// Two-dimensional array names waiting for their ",".
constexpr size_t kPendingTwoDimCapacity = 100;
// What an expression may hold, in the words of the reference: the token
// array has room for every expression within both.
constexpr int kMostOperands = 101;
constexpr int kMostParenthesisPairs = 99;

const String& Token(int k) { return core::g_exprTokens[static_cast<size_t>(k)]; }

bool TokensFull() { return g_exprTokenCount >= static_cast<int>(core::g_exprTokens.size()); }

bool AppendToken(const String& token) {
  if (TokensFull()) {
    ReportExpressionTooComplex();
    return false;
  }
  core::AppendExprToken(token);
  return true;
}

bool InsertToken(int index, const String& token) {
  if (index > g_exprTokenCount) return true;  // past the end: nothing to insert before
  if (TokensFull()) {
    ReportExpressionTooComplex();
    return false;
  }
  core::InsertExprToken(index, token);
  return true;
}

bool StartsWithDigit(const String& t) { return !t.empty() && t[0] >= u'0' && t[0] <= u'9'; }

bool IsSeparatorChar(char16_t c) {
  return c == u'(' || c == u')' || c == u',' || core::IsInOperatorList(String(1, c));
}

// The character scan: a run of letters, digits and "." is one token, "_"
// goes on a name, "$" starts a hexadecimal token or continues a name, quotes
// enclose a string, separators stand alone, anything else ends the current
// token.
class CharacterScan {
 public:
  explicit CharacterScan(bool loneHex) : loneHex_(loneHex) {}

  bool Run(const String& text) {
    for (char16_t c : text)
      if (!Feed(c)) return false;
    return true;
  }

 private:
  enum class Mode { None, Number, Name, Quoted, Hex };
  Mode mode_ = Mode::None;
  const bool loneHex_;
  String token_;
  bool failed_ = false;

  bool InWordMode() const {
    return mode_ == Mode::None || mode_ == Mode::Number || mode_ == Mode::Name;
  }

  bool Emit() {
    bool ok = AppendToken(token_);
    token_.clear();
    mode_ = Mode::None;
    return ok;
  }

  // "$1F" becomes "31"; a name such as "A$" stays as it is. "$3MOD7" is no
  // number: its letters would be read as digits.
  bool DecodeHex() {
    if (token_.empty() || token_[0] != u'$') return true;
    if (token_.size() > 1 && !core::IsWholeHexNumber(token_)) {
      core::ReportNotDeclared(token_);
      return false;
    }
    // Past $7FFFFFFF it would wrap round or lose digits; alone it is stored
    // by its low bits, as it always was.
    if (!loneHex_ && core::ReportIfHexPastLimit(token_)) return false;
    token_ = core::IntToText(core::HexTextToInt(token_.substr(1)));
    return true;
  }

  // False when the closed string finds the token array full.
  bool QuoteRule(char16_t c) {
    if (c != u'"') return true;
    if (mode_ == Mode::Quoted) {
      token_ += c;
      return Emit();
    }
    if (mode_ == Mode::None) mode_ = Mode::Quoted;
    return true;
  }

  // True when c ends the current token and must be examined again; false
  // also when the token is refused (failed_).
  bool ModeRule(char16_t c, const String& ch) {
    switch (mode_) {
      case Mode::Number: return !core::IsExprNumberChar(ch);
      case Mode::Name: return true;
      case Mode::Quoted: token_ += c; return false;
      case Mode::Hex:
        if (core::IsExprDigitChar(ch) || core::IsExprLetterChar(ch) || c == u'$') {
          token_ += c;
          return false;
        }
        failed_ = !DecodeHex();
        return !failed_;
      case Mode::None: return false;
    }
    return false;
  }

  bool Feed(char16_t c) {
    const String ch(1, c);
    for (;;) {
      if (!QuoteRule(c)) return false;
      if (c == u'$' && mode_ != Mode::Quoted) mode_ = Mode::Hex;
      bool letter = false;
      if (core::IsExprNumberChar(ch) && InWordMode()) {
        token_ += c;
        mode_ = Mode::Number;
      } else if ((core::IsExprLetterChar(ch) && InWordMode()) || (c == u'_' && mode_ == Mode::Name)) {
        // "_" goes on a name (A_1), as Dim takes it.
        mode_ = Mode::Name;
        token_ += c;
        letter = true;
      }
      if (!letter && ModeRule(c, ch)) {
        if (!Emit()) return false;
        continue;  // examine c again in mode none
      }
      if (failed_) return false;
      if (mode_ != Mode::Quoted && IsSeparatorChar(c)) {
        token_.clear();
        mode_ = Mode::None;
        return AppendToken(ch);
      }
      return true;
    }
  }
};

// &HFF, &O17 and &B101 of other BASICs scan as "&" and a name; a name that
// is nothing else is such a number.
bool RefuseAmpersandNumbers() {
  for (int k = 0; k + 1 < g_exprTokenCount; ++k) {
    const String& t = Token(k + 1);
    if (Token(k) != u"&" || t.empty() || !core::Contains(u"HhOoBb", t.substr(0, 1))) continue;
    if (core::IsVariableDeclared(t) || core::IsBuiltinFunctionName(t) || core::IsArrayVariable(t)) continue;
    core::ReportNotDeclared(u"&" + t);
    return false;
  }
  return true;
}

// ".5" becomes "0.5".
void AddLeadingZeros() {
  for (int k = 0; k < g_exprTokenCount; ++k) {
    String& t = core::g_exprTokens[static_cast<size_t>(k)];
    if (!t.empty() && t[0] == u'.') t = u"0" + t;
  }
}

// The token after the "(" at open that closes it; the count when it never does.
int AfterClosingParenthesis(int open) {
  int depth = 0;
  for (int k = open; k < g_exprTokenCount; ++k) {
    if (Token(k) == u"(") ++depth;
    else if (Token(k) == u")" && --depth == 0) return k + 1;
  }
  return g_exprTokenCount;
}

// The token after the operand that starts at k: a number or name, a call or
// element with its parentheses, a group, or a sign with its operand.
int AfterOperand(int k) {
  if (k >= g_exprTokenCount) return k;
  if (Token(k) == u"-") return AfterOperand(k + 1);
  if (Token(k) == u"(") return AfterClosingParenthesis(k);
  if (k + 1 < g_exprTokenCount && Token(k + 1) == u"(") return AfterClosingParenthesis(k + 1);
  return k + 1;
}

// A sign after an operator or "," (as in 2 * -3) belongs to its operand
// alone, whatever binds tighter after it: 2 * -3 & 255 becomes
// 2 * ( 0 - 3 ) & 255, and 1 - -2 ^ 2 is 1 - 4.
bool SignOfOperand(int k) {
  int end = AfterOperand(k + 1);
  if (end > g_exprTokenCount) end = g_exprTokenCount;
  return InsertToken(end, u")") && InsertToken(k, u"(") && InsertToken(k + 1, u"0");
}

// Where a "+" or "-" can only be a sign: at the start, after "(", "," or an
// operator.
bool StandsForSign(int k) {
  if (k == 0) return true;
  const String& before = Token(k - 1);
  return before == u"(" || before == u"," || core::IsInOperatorList(before);
}

// A leading "+" changes nothing: +5 is 5, 2*(+1) is 2*(1), CHR(+65) is
// CHR(65). A "-" it leaves at the start is then taken from 0.
bool DropPlusSigns() {
  for (int k = 0; k < g_exprTokenCount; ++k) {
    if (Token(k) != u"+" || !StandsForSign(k)) continue;
    core::RemoveExprToken(k);
    if (k == 0 && g_exprTokenCount > 0 && Token(0) == u"-" && !InsertToken(0, u"0")) return false;
    --k;
  }
  return true;
}

// A "-" after "(" gets a "0" operand; after a number, a variable or ")" it is
// binary already; after an operator or "," it is the sign of its operand;
// anywhere else it has no left operand.
bool MakeUnaryMinusBinary() {
  for (int k = 1; k < g_exprTokenCount; ++k) {
    if (Token(k) != u"-") continue;
    const String& before = Token(k - 1);
    if (StartsWithDigit(before) || core::IsVariableDeclared(before) || before == u")") continue;
    if (before == u"(") {
      if (!InsertToken(k, u"0")) return false;
      continue;
    }
    if ((core::IsInOperatorList(before) || before == u",") && k + 1 < g_exprTokenCount) {
      if (!SignOfOperand(k)) return false;
      continue;
    }
    if (core::IsBuiltinFunctionName(before)) core::ReportError(4);
    else core::ReportNotDeclared(before);
    return false;
  }
  return true;
}

// The name before the "(" whose list holds the "," at k; empty when none.
String NameOfList(int k) {
  int depth = 0;
  for (int i = k - 1; i > 0; --i) {
    if (Token(i) == u")") ++depth;
    else if (Token(i) == u"(" && depth-- == 0) return Token(i - 1);
  }
  return String();
}

// NAME ( I , J ) becomes NAME ( ( I ) * N + J ), N the first-dimension size.
bool ReplaceIndexComma(int k, std::vector<String>& pending) {
  if (pending.empty()) {
    // MID$(S,2,1) of another BASIC: the function is what is missing.
    const String name = NameOfList(k);
    const bool unknown = !name.empty() && core::IsExprLetterChar(name.substr(0, 1)) &&
                         !core::IsVariableDeclared(name) && !core::IsBuiltinFunctionName(name);
    if (unknown) core::ReportNotDeclared(name);
    else core::ReportError(1);
    return false;
  }
  String size = core::IntToText(core::LookupArraySize(pending.back()));
  pending.pop_back();
  core::RemoveExprToken(k);
  return InsertToken(k, u")") && InsertToken(k + 1, u"*") && InsertToken(k + 2, size) &&
         InsertToken(k + 3, u"+");
}

// NAME ( I ) of a two-dimensional array names its elements row by row and
// stays as it is; true when the parentheses after k hold a "," of their own,
// with that "," and the closing ")" at comma and close.
bool HasTwoIndexes(int k, int& comma, int& close) {
  if (k + 1 >= g_exprTokenCount || Token(k + 1) != u"(") return false;
  int depth = 0;
  comma = -1;
  for (int i = k + 1; i < g_exprTokenCount; ++i) {
    const String& t = Token(i);
    if (t == u"(") {
      ++depth;
    } else if (t == u")" && --depth == 0) {
      close = i;
      return comma >= 0;
    } else if (t == u"," && depth == 1 && comma < 0) {
      comma = i;
    }
  }
  close = g_exprTokenCount;
  return comma >= 0;
}

// A built-in's name opens a call; a declared variable of that name written
// without parentheses (Val, Pad) is the variable.
bool IsCallAt(int k) {
  const String& t = Token(k);
  if (core::IsArrayVariable(t)) return true;
  if (!core::IsBuiltinFunctionName(t)) return false;
  return (k + 1 < g_exprTokenCount && Token(k + 1) == u"(") || !core::IsVariableDeclared(t);
}

// Whether the index in the tokens [from, to) may come out with a fraction:
// a "/" or "^", a written fraction, a FLOAT variable, element or function.
// What a call or an element of another type holds inside its parentheses is
// made whole by it.
bool MayHoldFraction(int from, int to) {
  for (int k = from; k < to; ++k) {
    const String& t = Token(k);
    if (t == u"/" || t == u"^" || (StartsWithDigit(t) && core::Contains(t, u"."))) return true;
    if (IsCallAt(k)) {
      const bool fraction = core::IsArrayVariable(t) ? core::LookupVariableType(t) == core::kFloatType
                                                         : BuiltinResultType(t) == core::kFloatType;
      if (fraction) return true;
      if (k + 1 < to && Token(k + 1) == u"(") k = AfterClosingParenthesis(k + 1) - 1;
    } else if (core::IsVariableDeclared(t) && core::LookupVariableType(t) == core::kFloatType) {
      return true;
    }
  }
  return false;
}

bool IsWrittenNumbers(int from, int to) {
  for (int k = from; k < to; ++k) {
    const String& t = Token(k);
    if (!StartsWithDigit(t) && t != u"(" && t != u")" && !core::IsInOperatorList(t)) return false;
  }
  return from < to;
}

// The whole part of written numbers that make an index, as a text; empty
// when they give no index.
String WrittenWholeIndex(int from, int to) {
  if (!IsWrittenNumbers(from, to)) return String();
  String text;
  for (int k = from; k < to; ++k) text += Token(k) + u" ";
  const std::optional<double> value = core::WrittenNumbersValue(text);
  if (!value || std::trunc(*value) < 0 || std::trunc(*value) > 65535) return String();
  return core::IntToText(static_cast<long long>(std::trunc(*value)));
}

// An index that may hold a fraction is cut to its whole number before the
// element's number is worked out from it, as a one-index element is: with
// X = 13, M(X/8,0) is M(1,0), not the 1.625th row. Written numbers become
// their whole part; anything else is read through INT.
bool CutIndex(int from, int to) {
  if (!MayHoldFraction(from, to)) return true;
  const String whole = WrittenWholeIndex(from, to);
  if (!whole.empty()) {
    for (int k = from; k < to; ++k) core::RemoveExprToken(from);
    return InsertToken(from, whole);
  }
  return InsertToken(to, u")") && InsertToken(from, u"(") && InsertToken(from, u"INT");
}

bool LineariseTwoDimIndexes() {
  std::vector<String> pending;
  for (int k = 0; k < g_exprTokenCount; ++k) {
    const String t = Token(k);
    int comma = 0, close = 0;
    if (core::IsTwoDimensionalArray(t) && HasTwoIndexes(k, comma, close)) {
      if (pending.size() >= kPendingTwoDimCapacity) {
        ReportExpressionTooComplex();
        return false;
      }
      // The second index first: cutting it moves nothing before it.
      if (!CutIndex(comma + 1, close) || !CutIndex(k + 2, comma)) return false;
      if (!InsertToken(k + 2, u"(")) return false;
      pending.push_back(t);
    } else if (t == u"," && !ReplaceIndexComma(k, pending)) {
      return false;
    }
  }
  return true;
}

bool OpenCall(const String& name) {
  if (g_callNameCount >= static_cast<int>(g_callNames.size())) {
    ReportExpressionTooComplex();
    return false;
  }
  g_callNames[static_cast<size_t>(g_callNameCount)] = name;
  g_callNesting[static_cast<size_t>(g_callNameCount)] = 1;
  ++g_callNameCount;
  return true;
}

// A ")" of the innermost open call: once its own "(" closes, its code goes
// right after the ")".
bool CloseCallParenthesis(int k) {
  size_t level = static_cast<size_t>(g_callNameCount - 1);
  if (--g_callNesting[level] != 1) return true;
  --g_callNameCount;
  return InsertToken(k + 1, core::EncodeCallName(g_callNames[level]));
}

// SQR ( X ) becomes ( X ) SQR-code; T ( I ) becomes ( I ) T-marker.
bool EncodeCalls() {
  g_callNameCount = 1;
  for (int k = 0; k < g_exprTokenCount; ++k) {
    const String& t = Token(k);
    bool open = g_callNameCount > 1;
    if (IsCallAt(k)) {
      if (!OpenCall(t)) return false;
    } else if (t == u"(" && open) {
      ++g_callNesting[static_cast<size_t>(g_callNameCount - 1)];
    } else if (t == u")" && open && !CloseCallParenthesis(k)) {
      return false;
    }
  }
  for (int k = g_exprTokenCount - 1; k >= 0; --k)
    if (IsCallAt(k)) core::RemoveExprToken(k);
  return true;
}

}  // namespace

namespace {

bool IsOperandChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'.' || c == u'$';
}

// Counted before anything is scanned, so that a long expression costs no
// more than its length: its pairs of parentheses, and its numbers, names and
// texts (the name of a call or an element aside).
bool FitsTheLimits(const String& e) {
  int pairs = 0, operands = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == u'"') {
      ++operands;
      i = e.find(u'"', i + 1);
      if (i == String::npos) break;
    } else if (e[i] == u'\\') {
      // No character of an expression: the scan would drop it and join
      // what stands around it.
      core::ReportBackslashOperator();
      return false;
    } else if (e[i] == u'(') {
      ++pairs;
    } else if (IsOperandChar(e[i])) {
      size_t end = i;
      while (end < e.size() && IsOperandChar(e[end])) ++end;
      size_t next = end;
      while (next < e.size() && e[next] == u' ') ++next;
      if (next >= e.size() || e[next] != u'(') ++operands;
      i = end - 1;
    }
  }
  const String tooComplex = u"Expression too complex: an expression holds ";
  if (pairs > kMostParenthesisPairs) {
    core::ReportErrorText(tooComplex + core::IntToText(kMostParenthesisPairs) +
                          u" pairs of parentheses at most, those of calls and elements too");
    return false;
  }
  if (operands > kMostOperands) {
    core::ReportErrorText(tooComplex + core::IntToText(kMostOperands) +
                          u" numbers, names and texts at most");
    return false;
  }
  return true;
}

}  // namespace

bool ScanExpression(const String& expression) {
  if (!FitsTheLimits(expression)) return false;
  String text = expression + u" ";
  if (text[0] == u'-') text = u"0" + text;
  const bool loneHex = core::IsWholeHexNumber(core::WithoutEnclosingParentheses(expression));
  if (!CharacterScan(loneHex).Run(text)) return false;
  if (!RefuseAmpersandNumbers()) return false;
  AddLeadingZeros();
  return DropPlusSigns() && MakeUnaryMinusBinary() && LineariseTwoDimIndexes() && EncodeCalls();
}

}  // namespace expr
