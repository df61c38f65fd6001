#include "asm/operands.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "asm/symbols.h"
#include "core/conversions.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

constexpr char16_t kQuotedBlank = 2;

int Wrap32(long long v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

int Decimal(std::u16string_view text) { return core::ReadDecimalPrefix(String(text.substr(0, 64))); }

Evaluation Result(long long value, bool valid) { return {Wrap32(value), valid}; }

// "$" alone, "$+n" and "$-n" stand for the address of the statement.
bool IsLocationCounter(const String& t) {
  return !t.empty() && t[0] == u'$' && (t.size() == 1 || t[1] == u'+' || t[1] == u'-');
}

Evaluation EvaluateLocationCounter(const String& t) {
  long long value = g_asmLineAddress;
  bool valid = true;
  if (t.size() > 1) {
    Evaluation term = EvaluateOperand(t.substr(2));
    value += t[1] == u'+' ? term.value : -static_cast<long long>(term.value);
    valid = term.valid;
  }
  g_asmValueSource = 2;
  return Result(value, valid);
}

long long BinaryValue(std::u16string_view t) {
  uint64_t sum = 0;
  size_t n = t.size();
  for (size_t k = 0; k < n && k < 32; ++k)
    if (t[n - 1 - k] == u'1') sum += uint64_t{1} << k;
  return static_cast<long long>(sum);
}

// The right side of "left op right": a decimal number as it stands, else any
// operand (a symbol, "$" hex, 0FFH...), which leaves the value source of the
// left side alone.
Evaluation EvaluateRightTerm(std::u16string_view right) {
  if (!right.empty() && IsDigit(right.front()) && Upper(right.back()) != u'H') return {Decimal(right), true};
  int source = g_asmValueSource;
  Evaluation e = EvaluateOperand(String(right));
  g_asmValueSource = source;
  return e;
}

// left op right, where op is + - * or /; a "/" by a decimal text divides as
// a float and truncates.
Evaluation Combine(long long left, bool leftValid, char16_t op, std::u16string_view right) {
  if (op == u'/' && !right.empty() && IsDigit(right.front())) {
    float divisor = core::ParseFloatText(String(right.substr(0, 255)));
    if (divisor == 0.0f || !std::isfinite(divisor)) return {0, false};
    double q = std::trunc(static_cast<double>(static_cast<float>(left) / divisor));
    if (!(std::fabs(q) < 2147483648.0)) return {0, false};
    return Result(static_cast<long long>(q), leftValid);
  }
  Evaluation r = EvaluateRightTerm(right);
  long long v = 0;
  switch (op) {
    case u'+': v = left + r.value; break;
    case u'-': v = left - r.value; break;
    case u'*': v = left * r.value; break;
    default:
      if (r.value == 0) return {0, false};
      v = left / r.value;
  }
  return Result(v, leftValid && r.valid);
}

// The first of + - / * in the text and its position (op 0 when none).
std::pair<char16_t, size_t> FindOperator(std::u16string_view t, size_t from) {
  for (char16_t candidate : {u'+', u'-', u'/', u'*'}) {
    size_t at = t.find(candidate, from);
    if (at != std::u16string_view::npos) return {candidate, at};
  }
  return {0, std::u16string_view::npos};
}

// The right side ends at a second copy of the operator: TABLE+2+3 is TABLE+2.
std::u16string_view RightSide(std::u16string_view t, char16_t op, size_t at) {
  std::u16string_view right = t.substr(at + 1);
  return right.substr(0, right.find(op));
}

// SYMBOL, or SYMBOL op TERM with one operator.
Evaluation EvaluateSymbolTerm(std::u16string_view t, int sign) {
  auto [op, at] = FindOperator(t, 0);
  if (op == 0) {
    long long v = LookupSymbol(String(t));
    return Result(v * sign, v != kUnresolvedValue);
  }
  // As for a lone symbol, only the marker value itself counts as unresolved.
  long long symbol = LookupSymbol(core::Trim(String(t.substr(0, at))));
  Evaluation e = Combine(symbol, true, op, RightSide(t, op, at));
  return Result(static_cast<long long>(e.value) * sign, e.valid && e.value != kUnresolvedValue);
}

// NUMBER, or NUMBER op TERM with one operator (10-LABEL, 2*3).
Evaluation EvaluateDecimalTerm(std::u16string_view t, int sign) {
  auto [op, at] = FindOperator(t, 1);
  if (op == 0 || at + 1 >= t.size()) return Result(static_cast<long long>(Decimal(t)) * sign, true);
  Evaluation e = Combine(Decimal(t.substr(0, at)), true, op, RightSide(t, op, at));
  return Result(static_cast<long long>(e.value) * sign, e.valid);
}

// The position of the first of + - / * from `from` on, outside quotes.
size_t FirstOperatorAt(std::u16string_view t, size_t from) {
  bool quoted = false;
  for (size_t k = 0; k < t.size(); ++k) {
    if (t[k] == u'\'' || t[k] == u'"') quoted = !quoted;
    if (!quoted && k >= from && FindOperator(t.substr(k, 1), 0).first != 0) return k;
  }
  return std::u16string_view::npos;
}

}  // namespace

long long EvaluateQuotedConstant(std::u16string_view text) {
  int quotes = 0;
  uint64_t value = 0;
  String tail;
  for (char16_t c : text) {
    if (c == u'\'' || c == u'"') {
      ++quotes;
      continue;
    }
    if (quotes == 1) value = value * 256 + (c == kQuotedBlank ? 32 : c);
    else if (quotes >= 2 && tail.size() < 63) tail.push_back(c);
  }
  if (quotes != 2) return kNoConstant;
  return static_cast<long long>(Wrap32(static_cast<long long>(value & 0xFFFFFFFFu))) +
         core::ReadDecimalPrefix(tail);
}

int ParseHexDigitsWithSuffix(const String& text) {
  if (text.empty()) return 0;
  return core::HexTextToInt(text.substr(0, text.size() - 1));
}

int ParseBinaryDigits(const String& text) { return Wrap32(BinaryValue(text)); }

String ExtractDisplacement(const String& text) {
  if (text.size() < 4) return String();
  return text.substr(3, text.size() - 4);
}

String DropFirstChar(const String& text) { return text.empty() ? text : text.substr(1); }

namespace {

// More significant digits than 32 bits hold.
bool TooWide(std::u16string_view digits, size_t maxDigits) {
  size_t start = 0;
  while (start < digits.size() && digits[start] == u'0') ++start;
  return digits.size() - start > maxDigits;
}

// A literal that does not fit 32 bits would wrap to a small, wrong value.
// The operand may be evaluated more than once per statement: list it once.
void RecordOnce(const String& message) {
  if (g_asmPassNumber == 2 && g_asmErrors.find(message) == String::npos) RecordAssemblyError(message, g_asmLineIndex);
  g_assemblySucceeded = false;
}

Evaluation OutOfRange(const String& text) {
  RecordOnce(text + kValueOutOfRange + text);
  return {0, true};
}

// "$" NUMBER, or "$" NUMBER op TERM with one operator ($E000+5, $0F+$10), as
// a decimal number takes one; a second operator is refused, not dropped.
Evaluation EvaluateHexTerm(const String& text, std::u16string_view t, int sign) {
  size_t at = FirstOperatorAt(t, 1);
  std::u16string_view digits = t.substr(0, at);
  if (TooWide(digits, 8)) return OutOfRange(text);
  long long left = core::HexTextToInt(String(digits));
  if (at == std::u16string_view::npos) return Result(left * sign, true);
  std::u16string_view right = t.substr(at + 1);
  if (right.empty()) return {0, false};
  // The right side may carry its own sign: $10*-1.
  if (FirstOperatorAt(right, 1) != std::u16string_view::npos) {
    RecordOnce(text + kOneOperatorAtMost);
    return {0, true};
  }
  Evaluation e = Combine(left, true, t[at], right);
  return Result(static_cast<long long>(e.value) * sign, e.valid);
}

}  // namespace

Evaluation EvaluateOperand(const String& text) {
  if (text == u"+_" || text == u"-_") {
    int v = LookupAnonymousLabel(text);
    return {v, v != kUnresolvedValue};
  }
  if (IsLocationCounter(text)) return EvaluateLocationCounter(text);

  std::u16string_view t = text;
  bool hex = false, binary = false;
  int sign = 1;
  auto strip = [&](char16_t c) {
    if (t.empty() || t[0] != c) return false;
    t.remove_prefix(1);
    g_asmValueSource = 1;
    return true;
  };
  hex = strip(u'$');
  binary = strip(u'%');
  strip(u'+');
  if (strip(u'-')) sign = -1;

  long long constant = EvaluateQuotedConstant(t);
  if (constant > kNoConstant) return Result(constant * sign, true);

  char16_t first = t.empty() ? 0 : Upper(t.front());
  char16_t last = t.empty() ? 0 : Upper(t.back());
  if (!hex) {
    if ((first == u'0' || first == u'1') && last == u'B') {
      t.remove_suffix(1);
      binary = true;
    } else if (!binary && IsDigit(first) && last != u'H') {
      g_asmValueSource = 1;
      return EvaluateDecimalTerm(t, sign);
    }
  }
  // "$12H" reads as 12H; "$10+0FFH" is a sum.
  bool hexSum = hex && FirstOperatorAt(t, 1) != std::u16string_view::npos;
  if (IsDigit(first) && last == u'H' && !hexSum) {
    if (TooWide(t.substr(0, t.size() - 1), 8)) return OutOfRange(text);
    return Result(static_cast<long long>(ParseHexDigitsWithSuffix(String(t))) * sign, true);
  }
  if (hex) {
    g_asmValueSource = 1;
    return EvaluateHexTerm(text, t, sign);
  }
  if (binary) {
    g_asmValueSource = 1;
    if (TooWide(t, 32)) return OutOfRange(text);
    return Result(BinaryValue(t) * sign, true);
  }
  if ((IsLetter(first) && t.size() >= 3) || (first == u'_' && t.size() >= 2)) return EvaluateSymbolTerm(t, sign);
  return {0, false};
}

namespace {

bool StartsWithUpper(const String& text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Upper(text[i]) != prefix[i]) return false;
  return true;
}

bool EqualsUpper(const String& text, std::u16string_view word) {
  return text.size() == word.size() && StartsWithUpper(text, word);
}

OperandClass Kinds(int value, int k1, int k2 = 0, int k3 = 0) {
  OperandClass c;
  c.value = value;
  c.kinds[0] = k1;
  c.kinds[1] = k2;
  c.kinds[2] = k3;
  c.kindCount = k3 ? 3 : k2 ? 2 : 1;
  return c;
}

}  // namespace

OperandClass ClassifyOperand(const String& text) {
  if (EqualsUpper(text, u"IXH")) return Kinds(0, 18);
  if (EqualsUpper(text, u"IXL")) return Kinds(0, 20);
  if (EqualsUpper(text, u"IYH")) return Kinds(0, 19);
  if (EqualsUpper(text, u"IYL")) return Kinds(0, 21);
  bool closed = !text.empty() && text.back() == u')';
  if (closed && StartsWithUpper(text, u"(IX")) {
    Evaluation e = EvaluateOperand(ExtractDisplacement(text));
    if (e.valid) return Kinds(e.value, 56);
  }
  if (closed && StartsWithUpper(text, u"(IY")) {
    Evaluation e = EvaluateOperand(ExtractDisplacement(text));
    if (e.valid) return Kinds(e.value, 57);
  }
  if (closed && text.front() == u'(') {
    String inner = text;
    for (char16_t& c : inner)
      if (c == u'(' || c == u')') c = u' ';
    Evaluation e = EvaluateOperand(core::Trim(inner));
    if (e.valid) return Kinds(e.value, 53, 54);
  }
  Evaluation e = EvaluateOperand(text);
  if (e.valid) return Kinds(e.value, 51, 52, 55);
  return Kinds(0, 0);
}

}  // namespace assembler
