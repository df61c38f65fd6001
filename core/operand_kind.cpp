/*
 * Sorts operand texts into a written number, an expression of written numbers, a declared
 * variable, an array element or some other expression. Texts made only of written numbers and
 * operators are evaluated at compile time under the program's INT and FLOAT rules. Tokens splits
 * such a text, and WrittenNumbers parses the tokens by precedence climbing, with
 * ApplyToWrittenValues doing each step. The Report functions write at most one error through
 * ReportErrorText and return true when they do; they check written array indexes against the sizes
 * in g_varFirstDim and g_varSecondDim, and check the form of $ numbers.
 */
#include "core/operand_kind.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"

namespace core {

namespace {

struct Token {
  enum class Kind { kNumber, kOperator, kOpen, kClose } kind;
  char16_t op = 0;
  WrittenValue value;
};

// Any control character counts as blank here, not only the space.
bool IsBlank(char16_t c) { return c <= u' '; }

// A "$" number, or digits with at most one point or comma; the end of the
// number is returned in end.
std::optional<WrittenValue> NumberAt(const String& text, size_t at, size_t& end) {
  end = at;
  if (text[at] == u'$') {
    while (end + 1 < text.size() && HexDigitValue(text[end + 1]) >= 0) ++end;
    if (end == at) return std::nullopt;
    ++end;
  } else {
    // The run takes every digit, point and comma; ValueOfWrittenNumber then decides whether that
    // run is a number.
    while (end < text.size() && ((text[end] >= u'0' && text[end] <= u'9') || text[end] == u'.' || text[end] == u','))
      ++end;
  }
  return ValueOfWrittenNumber(text.substr(at, end - at));
}

// Fails on the first character that is not a blank, parenthesis, operator or number start, so any
// name makes the text more than written numbers. A sign is kept as an operator token for the
// parser.
std::optional<std::vector<Token>> Tokens(const String& text) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == u'(' || c == u')') {
      tokens.push_back({c == u'(' ? Token::Kind::kOpen : Token::Kind::kClose, 0, {}});
      ++i;
    } else if (IsInOperatorList(String(1, c))) {
      tokens.push_back({Token::Kind::kOperator, c, {}});
      ++i;
    } else if (c == u'$' || (c >= u'0' && c <= u'9') || c == u'.' || c == u',') {
      size_t end = i;
      std::optional<WrittenValue> value = NumberAt(text, i, end);
      if (!value) return std::nullopt;
      tokens.push_back({Token::Kind::kNumber, 0, *value});
      i = end;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// The 16-bit whole number that the integer operators take: the whole part,
// then its low 16 bits, as a FLOAT moves into an INT.
int WholeWord(double value) {
  // Example: 70000 keeps 4464, 40000 reads as -25536, and -1 wraps to 65535, which reads back as
  // -1. Infinite or NaN values give 0.
  if (!std::isfinite(value)) return 0;
  double low = std::fmod(std::trunc(value), 65536.0);
  if (low < 0) low += 65536.0;
  return static_cast<int16_t>(static_cast<uint16_t>(low));
}

// A whole number that an INT holds as written: from -32768 to 65535.
bool IsIntValue(double value) { return value == std::trunc(value) && value >= -32768 && value <= 65535; }

const WrittenValue kZero{0, true};

// Precedence climbing over the tokens.
class WrittenNumbers {
 public:
  // Keeps a reference to the tokens, so they must outlive the parser.
  explicit WrittenNumbers(const std::vector<Token>& tokens) : t_(tokens) {}

  // Fails when any step failed or tokens remain. In "2 3" the parse stops after the 2, because no
  // operator follows it.
  bool Run(WrittenValue& value) {
    value = Group();
    return ok_ && at_ == t_.size();
  }

 private:
  const std::vector<Token>& t_;
  size_t at_ = 0;
  bool ok_ = true;

  bool AtSign() const {
    return at_ < t_.size() && t_[at_].kind == Token::Kind::kOperator && (t_[at_].op == u'-' || t_[at_].op == u'+');
  }

  // Returns zero so that the caller can keep going; ok_ then stops every later step and makes Run
  // fail.
  WrittenValue Fail() {
    ok_ = false;
    return kZero;
  }

  // The whole text or a group's inside: a sign at its start is taken from
  // 0, as a subtraction.
  WrittenValue Group() { return Continue(AtSign() ? kZero : Operand(), 0); }

  // A number, a group, or a sign with the operand it belongs to.
  WrittenValue Operand() {
    if (!ok_ || at_ >= t_.size()) return Fail();
    const Token& token = t_[at_++];
    if (token.kind == Token::Kind::kNumber) return token.value;
    if (token.kind == Token::Kind::kOpen) {
      WrittenValue inside = Group();
      // The group must be followed at once by its closing parenthesis: "(2" fails.
      if (at_ >= t_.size() || t_[at_].kind != Token::Kind::kClose) return Fail();
      ++at_;
      return inside;
    }
    // A sign after an operator or after another sign applies to the one operand that follows it:
    // 2*-3 is 2 times -3, and --3 is 0 - (-3) = 3.
    if (token.kind == Token::Kind::kOperator && (token.op == u'-' || token.op == u'+')) {
      WrittenValue operand = Operand();
      return token.op == u'-' ? ApplyToWrittenValues(kZero, u'-', operand) : operand;
    }
    return Fail();
  }

  WrittenValue Chain(int least) { return Continue(Operand(), least); }

  // Takes only operators of at least the given priority, and parses each right side one priority
  // higher, so equal operators group from the left: 8-3-2 is (8-3)-2 = 3.
  WrittenValue Continue(WrittenValue left, int least) {
    while (ok_ && at_ < t_.size() && t_[at_].kind == Token::Kind::kOperator) {
      const char16_t op = t_[at_].op;
      const int priority = OperatorPriority(String(1, op));
      if (priority < least) break;
      ++at_;
      left = ApplyToWrittenValues(left, op, Chain(priority + 1));
    }
    return left;
  }
};

// Whether the text is written numbers and operators, and their value.
bool EvaluateWrittenNumbers(const String& text, WrittenValue& value) {
  std::optional<std::vector<Token>> tokens = Tokens(text);
  // An empty or all-blank text gives no tokens and is not written numbers.
  return tokens && !tokens->empty() && WrittenNumbers(*tokens).Run(value);
}

bool IsElementText(const String& text) {
  const size_t open = text.find(u'(');
  // The ")" matching the first "(" must be the last character: A(1)+B(2) is not one element.
  return open != String::npos && IsArrayVariable(Trim(text.substr(0, open))) &&
         ClosingParenthesis(text, open) == text.size() - 1;
}

// An index of written numbers, with operators or not: the whole part of its
// value.
std::optional<long long> WrittenIndex(const String& written) {
  const String index = WithoutEnclosingParentheses(written);
  if (IsWholeHexNumber(index)) return HexTextToInt(index.substr(1));
  if (IsWrittenDecimal(index)) return ReadDecimalPrefix(index);
  std::optional<double> value = WrittenNumbersValue(index);
  // Values larger than 1e15 in size are refused, which keeps the cast to long long in range.
  if (!value || std::fabs(*value) > 1e15) return std::nullopt;
  return static_cast<long long>(std::trunc(*value));
}

// An array element whose every index is written numbers: the array's name
// and the whole part of each index.
struct WrittenElement {
  String array;
  std::vector<long long> indexes;
};

std::optional<WrittenElement> ReadElement(const String& text) {
  const String t = Trim(text);
  if (!IsElementText(t)) return std::nullopt;
  const size_t open = t.find(u'(');
  WrittenElement element{Trim(t.substr(0, open)), {}};
  // Indexes are split at commas that stand outside parentheses. If any index is not written
  // numbers, the text is not a written element.
  for (const String& part : SplitTopLevelCommas(t.substr(open + 1, t.size() - open - 2))) {
    std::optional<long long> index = WrittenIndex(part);
    if (!index) return std::nullopt;
    element.indexes.push_back(*index);
  }
  const bool twoAllowed = IsTwoDimensionalArray(element.array);
  // An element takes one index, or up to two for a two-dimensional array: A(1,2) of a
  // one-dimensional array is refused.
  if (element.indexes.empty() || element.indexes.size() > (twoAllowed ? 2u : 1u)) return std::nullopt;
  return element;
}

bool IsNameChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// The name written right before the "(" at open, blanks between them.
String NameBefore(const String& text, size_t open) {
  // Example: for "A (3)" the name is "A". A "(" with no name before it gives the empty text.
  size_t end = open;
  while (end > 0 && IsBlank(text[end - 1])) --end;
  size_t start = end;
  while (start > 0 && IsNameChar(text[start - 1])) --start;
  return text.substr(start, end - start);
}

// What written numbers, their operators and the commas between indexes are
// made of.
bool IsNumberTextChar(char16_t c) {
  // Letters that are hex digits pass here; ReadElement later refuses an index that is not a
  // number.
  return IsBlank(c) || HexDigitValue(c) >= 0 || c == u'$' || c == u'.' || c == u',' ||
         IsInOperatorList(String(1, c));
}

}  // namespace

// Checked in this order: one written number comes before an expression of numbers, so "5" is
// kWrittenNumber and "2+3" is kWrittenNumbers. A declared name without "(" is a variable. An array
// name whose closing parenthesis ends the text is an element. Anything else is an expression.
OperandKind KindOfOperand(const String& text) {
  const String t = WithoutEnclosingParentheses(text);
  WrittenValue value;
  if (t.empty()) return OperandKind::kNone;
  if (IsOneWrittenNumber(t)) return OperandKind::kWrittenNumber;
  if (EvaluateWrittenNumbers(t, value)) return OperandKind::kWrittenNumbers;
  if (t.find(u'(') == String::npos && IsVariableDeclared(t)) return OperandKind::kVariable;
  if (IsElementText(t)) return OperandKind::kElement;
  return OperandKind::kExpression;
}

bool IsOneWrittenNumber(const String& text) {
  const String t = WithoutEnclosingParentheses(text);
  return IsWrittenDecimal(t) || IsWholeHexNumber(t);
}

int StatementOperandType(const String& text) {
  const int type = LookupOperandType(text);
  // A text of the literal type that is more than one written number, such as "2+3", has type 0 for
  // a statement.
  return type == kNumericLiteralType && !IsOneWrittenNumber(text) ? 0 : type;
}

std::optional<WrittenValue> ValueOfWrittenNumber(const String& text) {
  if (IsWholeHexNumber(text)) {
    const double value = HexTextToInt(text.substr(1));
    return WrittenValue{value, IsIntValue(value)};
  }
  if (!IsWrittenDecimal(text)) return std::nullopt;
  const double value = ParseFloatText(text);
  // A decimal with a point or comma is never an INT, even "3.0"; a whole number from -32768 to
  // 65535 written without a point is an INT.
  return WrittenValue{value, text.find_first_of(u".,") == String::npos && IsIntValue(value)};
}

WrittenValue ApplyToWrittenValues(const WrittenValue& left, char16_t op, const WrittenValue& right) {
  const float a = static_cast<float>(left.value), b = static_cast<float>(right.value);
  const bool whole = left.isInt && right.isInt;
  // A result is an INT only when both operands are INTs, the operator keeps whole numbers, and the
  // result fits: 300*300 = 90000 is a FLOAT.
  auto single = [&](float v, bool canBeInt) { return WrittenValue{v, canBeInt && whole && IsIntValue(v)}; };
  const int l = WholeWord(left.value), r = WholeWord(right.value);
  switch (op) {
    case u'+': return single(a + b, true);
    case u'-': return single(a - b, true);
    case u'*': return single(a * b, true);
    // Division always gives a FLOAT: 6/3 gives 2, marked as not an INT.
    case u'/': return single(a / b, false);
    case u'^': return single(static_cast<float>(std::pow(a, b)), false);
    // The remainder works on 16-bit whole words; a divisor of 0 leaves the left value, so 7%0 is
    // 7.
    case u'%': return {static_cast<double>(r == 0 ? l : l % r), false};
    // Bitwise results read as signed 16-bit values: $FFFF | 0 gives -1.
    case u'&': return {static_cast<double>(static_cast<int16_t>(l & r)), true};
    case u'|': return {static_cast<double>(static_cast<int16_t>(l | r)), true};
    // Every other operator, "~" among them, is taken as exclusive or.
    default: return {static_cast<double>(static_cast<int16_t>(l ^ r)), true};
  }
}

std::optional<WrittenValue> WrittenNumbersResult(const String& text) {
  WrittenValue value;
  // An infinite result, such as 1/0, counts as no value.
  if (!EvaluateWrittenNumbers(text, value) || !std::isfinite(value.value)) return std::nullopt;
  return value;
}

std::optional<double> WrittenNumbersValue(const String& text) {
  const std::optional<WrittenValue> result = WrittenNumbersResult(text);
  if (!result) return std::nullopt;
  return result->value;
}

String PlainNumberText(const String& operand) {
  const String t = WithoutEnclosingParentheses(operand);
  // Example: "2+3" becomes "5", while "7" and texts that are not written numbers stay as given.
  if (t.empty() || IsOneWrittenNumber(t)) return operand;
  const std::optional<double> value = WrittenNumbersValue(t);
  return value ? WrittenValueText(*value) : operand;
}

String WrittenValueText(double value) {
  const float single = static_cast<float>(value);
  // Whole values smaller than 1e15 in size print without a point. Other values print in fixed
  // notation, with the shortest digits that read back as the same single: 2.5 prints as "2.5".
  if (single == std::trunc(single) && std::fabs(single) < 1e15f) return IntToText(static_cast<long long>(single));
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::fixed);
  return FromAscii(std::string(buffer, result.ptr));
}

String DeclaredElementName(const String& text) {
  std::optional<WrittenElement> element = ReadElement(text);
  if (!element) return text;
  String name = element->array + u"(";
  for (size_t i = 0; i < element->indexes.size(); ++i)
    name += (i > 0 ? u"," : u"") + IntToText(element->indexes[i]);
  name += u")";
  // Example: "A(1+1)" becomes "A(2)" when an element of that name is declared; otherwise the text
  // is kept.
  return IsVariableDeclared(name) ? name : text;
}

bool ReportIfWrittenIndexOutside(const String& text) {
  std::optional<WrittenElement> element = ReadElement(text);
  if (!element) return false;
  const size_t entry = static_cast<size_t>(FindVariableIndex(element->array));
  const long long columns = g_varFirstDim[entry], rows = g_varSecondDim[entry];
  const std::vector<long long>& i = element->indexes;
  // With columns 3 and rows 4, a single index covers 0 to 11 across the whole array. With two
  // indexes, the first is checked against rows and the second against columns, so A(3,2) is inside
  // and A(4,0) is outside.
  const bool inside = i.size() == 1 ? i[0] >= 0 && i[0] < columns * (rows > 0 ? rows : 1)
                                    : i[0] >= 0 && i[0] < rows && i[1] >= 0 && i[1] < columns;
  if (inside) return false;
  ReportErrorText(u"Index out of range (" + Trim(text) + u")");
  return true;
}

// One pass with the open parentheses on a stack, so that the work stays in
// proportion to the text however deep it nests: only parentheses that hold
// nothing but what written numbers are made of are read as indexes.
bool ReportIfExpressionIndexOutside(const String& expression) {
  // plain stays true only while the group holds nothing but number text and plain unnamed groups.
  struct Open {
    size_t at;
    String name;
    bool plain;
  };
  std::vector<Open> open;
  bool quoted = false;
  for (size_t i = 0; i < expression.size(); ++i) {
    const char16_t c = expression[i];
    if (c == u'"') quoted = !quoted;
    if (c == u'(' && !quoted) {
      open.push_back({i, NameBefore(expression, i), true});
    } else if (c == u')' && !quoted && !open.empty()) {
      const Open o = open.back();
      open.pop_back();
      // A named inner group (an element or a call), or an inner group holding other text, makes
      // the group around it no written index. So A(B(1)) is not checked, while A((1+2)) is checked
      // as A(3).
      if (!open.empty() && (!o.plain || !o.name.empty())) open.back().plain = false;
      if (!o.plain || o.name.empty() || !IsArrayVariable(o.name)) continue;
      // Stops at the first index reported outside, so one expression gives at most one error.
      if (ReportIfWrittenIndexOutside(o.name + expression.substr(o.at, i - o.at + 1))) return true;
    } else if (!open.empty() && !IsNumberTextChar(c)) {
      open.back().plain = false;
    }
  }
  return false;
}

bool ReportIfDollarWithoutDigits(const String& text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') quoted = !quoted;
    // A "$" right after a name character or after another "$" belongs to a name, and is skipped.
    if (quoted || text[i] != u'$' || (i > 0 && (IsNameChar(text[i - 1]) || text[i - 1] == u'$'))) continue;
    if (i + 1 < text.size() && HexDigitValue(text[i + 1]) >= 0) continue;
    // The "$" and what was meant as its number: a sign and the digits after it.
    size_t end = i + 1;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+')) ++end;
    while (end < text.size() && IsBlank(text[end])) ++end;
    while (end < text.size() && (IsNameChar(text[end]) || text[end] == u'.')) ++end;
    // Example: "$-10" is reported as "Not a number: $-10".
    ReportErrorText(u"Not a number: " + Trim(text.substr(i, end - i)) +
                    u" (a $ number has its hexadecimal digits right after the $; a sign goes before it, as in -$10)");
    return true;
  }
  return false;
}

bool ReportIfHexPastLimit(const String& hex) {
  if (!IsWholeHexNumber(hex)) return false;
  size_t first = 1;
  while (first + 1 < hex.size() && hex[first] == u'0') ++first;
  const String digits = hex.substr(first);
  // Leading zeros are dropped, keeping at least one digit. Up to eight digits with a first digit
  // below 8 still fit, so $7FFFFFFF passes and $80000000 is reported.
  if (digits.size() < 8 || (digits.size() == 8 && HexDigitValue(digits[0]) < 8)) return false;
  String value;
  // Fifteen hex digits (60 bits) always fit an unsigned long long, so the message gives the
  // decimal value; longer numbers are reported without it.
  if (digits.size() <= 15) {
    unsigned long long v = 0;
    for (char16_t c : digits) v = v * 16 + static_cast<unsigned>(HexDigitValue(c));
    value = u" is " + FromAscii(std::to_string(v)) + u",";
  }
  ReportErrorText(u"Number out of range: " + hex + value +
                  u" past $7FFFFFFF (2147483647), the largest $ number; write it in decimal");
  return true;
}

}  // namespace core
