#include "asm/operands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "asm/symbols.h"
#include "core/conversions.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

constexpr char16_t kQuotedBlank = 2;
constexpr long long kLowest = INT32_MIN, kHighest = INT32_MAX;

int Wrap32(long long v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Characters that end a number or a name: blanks, the operators and what
// other assemblers use as operators, so that none hides inside a name.
bool EndsWord(char16_t c) {
  return c <= 32 || std::u16string_view(u"+-*/()'\"%<>=|^~&![]{}\\;:").find(c) != std::u16string_view::npos;
}

long long BinaryValue(std::u16string_view t) {
  uint64_t sum = 0;
  size_t n = t.size();
  for (size_t k = 0; k < n && k < 32; ++k)
    if (t[n - 1 - k] == u'1') sum += uint64_t{1} << k;
  return static_cast<long long>(sum);
}

// More significant digits than 32 bits hold.
bool TooWide(std::u16string_view digits, size_t maxDigits) {
  size_t start = 0;
  while (start < digits.size() && digits[start] == u'0') ++start;
  return digits.size() - start > maxDigits;
}

template <typename Test>
bool All(std::u16string_view t, Test test) {
  for (char16_t c : t)
    if (!test(c)) return false;
  return !t.empty();
}

bool IsAlphanumeric(char16_t c) { return IsDigit(c) || IsLetter(c); }

// ---------------------------------------------------------------------------
// The pieces of an operand.

enum class Piece {
  End,
  Number,    // value; source says how it sets g_asmValueSource
  Fraction,  // 2.5, taken as a divisor only
  Name,
  Here,  // "$", the statement's address
  Plus,
  Minus,
  Times,
  Divide,
  Open,
  Close,
  Refused,  // a number or operator not taken: the message says why
};

constexpr int kSourceUnchanged = -1;
constexpr int kMaxNesting = 100;

struct Token {
  Piece kind = Piece::End;
  long long value = 0;
  int source = kSourceUnchanged;
  std::u16string_view text;
  const char16_t* why = nullptr;  // Refused: the message, the text follows
};

struct Tokens {
  std::vector<Token> list;
  bool noOperand = false;  // a register or condition name
  bool shortName = false;  // a name of one or two letters
  bool tooWide = false;    // a number wider than 32 bits
  bool refused = false;    // a piece not taken (#FF, &C8): the evaluation names it
};

// A "\" inside "..." and what follows, as pasmo reads them: \n \r \t \a,
// \x41 (one or two hexadecimal digits), \101 (one to three octal digits)
// and any other sign as itself (\\, \"). The escape's length; its code, or
// kNoEscapeCode for one whose meaning other tools differ on (\b, \8, \x
// alone, \400).
constexpr char16_t kNoEscapeCode = 0xFFFF;

size_t ReadEscape(std::u16string_view t, size_t at, char16_t& code) {
  char16_t c = t[at + 1];
  code = kNoEscapeCode;
  switch (c) {
    case u'n': code = 10; return 2;
    case u'r': code = 13; return 2;
    case u't': code = 9; return 2;
    case u'a': code = 7; return 2;
    default: break;
  }
  size_t end = at + 2;
  if (c == u'x' || c == u'X') {
    while (end < t.size() && end < at + 4 && IsHexDigit(t[end])) ++end;
    if (end > at + 2) code = static_cast<char16_t>(core::HexTextToInt(String(t.substr(at + 2, end - at - 2))));
    return end - at;
  }
  if (c >= u'0' && c <= u'7') {
    unsigned value = c - u'0';
    for (; end < t.size() && end < at + 4 && t[end] >= u'0' && t[end] <= u'7'; ++end)
      value = value * 8 + (t[end] - u'0');
    if (value <= 255) code = static_cast<char16_t>(value);
    return end - at;
  }
  if (!IsAlphanumeric(c)) code = c == kQuotedBlank ? u' ' : c;
  return 2;
}

// A quoted text from the quote at `from` on: only the same quote closes it,
// a doubled ' inside '...' is one ('It''s') and "..." takes escapes
// ("say \"hi\"\n").
struct QuotedText {
  size_t end = std::u16string_view::npos;  // past the closing quote; npos when none closes
  String chars;
  std::u16string_view badEscape;  // the first escape not taken
};

QuotedText ReadQuoted(std::u16string_view t, size_t from) {
  QuotedText q;
  char16_t quote = t[from];
  for (size_t i = from + 1; i < t.size(); ++i) {
    char16_t c = t[i];
    if (quote == u'"' && c == u'\\') {
      if (i + 1 >= t.size()) break;
      char16_t code = 0;
      size_t length = ReadEscape(t, i, code);
      if (code == kNoEscapeCode && q.badEscape.empty()) q.badEscape = t.substr(i, length);
      q.chars.push_back(code);
      i += length - 1;
    } else if (c != quote) {
      q.chars.push_back(c == kQuotedBlank ? u' ' : c);
    } else if (quote == u'\'' && i + 1 < t.size() && t[i + 1] == quote) {
      q.chars.push_back(t[i++]);
    } else {
      q.end = i + 1;
      break;
    }
  }
  return q;
}

size_t WordEnd(std::u16string_view t, size_t from) {
  while (from < t.size() && !EndsWord(t[from])) ++from;
  return from;
}

Token Refuse(std::u16string_view text, const char16_t* why) {
  Token token;
  token.kind = Piece::Refused;
  token.text = text;
  token.why = why;
  return token;
}

Token Number(std::u16string_view text, long long value, int source) {
  Token token;
  token.kind = Piece::Number;
  token.text = text;
  token.value = value;
  token.source = source;
  return token;
}

// A word that starts with a digit: decimal, 0x1F, 0FFH (any letter before
// the H reads as the digit before it), 1010B (every digit but 1 reads as 0),
// or a fraction.
Token DigitWord(std::u16string_view word, Tokens& out) {
  char16_t first = word.front(), last = Upper(word.back());
  std::u16string_view body = word.substr(0, word.size() - 1);
  if (word.size() > 2 && first == u'0' && Upper(word[1]) == u'X' && All(word.substr(2), IsHexDigit)) {
    if (TooWide(word.substr(2), 8)) out.tooWide = true;
    return Number(word, core::HexTextToInt(String(word.substr(2))), 1);
  }
  if (last == u'H' && All(body, IsAlphanumeric)) {
    if (TooWide(body, 8)) out.tooWide = true;
    return Number(word, ParseHexDigitsWithSuffix(String(word)), kSourceUnchanged);
  }
  if ((first == u'0' || first == u'1') && last == u'B' && All(body, IsDigit)) {
    if (TooWide(body, 32)) out.tooWide = true;
    return Number(word, Wrap32(BinaryValue(body)), 1);
  }
  if (All(word, IsDigit)) {
    if (TooWide(word, 10)) out.tooWide = true;
    long long value = 0;
    for (char16_t c : word) value = std::min(value * 10 + (c - u'0'), kHighest + 1);
    if (value > kHighest) out.tooWide = true;
    return Number(word, value, 1);
  }
  size_t point = word.find(u'.');
  if (point != std::u16string_view::npos && All(word.substr(0, point), IsDigit) &&
      (point + 1 == word.size() || All(word.substr(point + 1), IsDigit))) {
    Token token;
    token.kind = Piece::Fraction;
    token.text = word;
    return token;
  }
  return Refuse(word, kNotANumber);
}

// "$" and hexadecimal digits ($12H reads as 12H).
Token HexWord(std::u16string_view word, Tokens& out) {
  std::u16string_view digits = word.substr(1);
  if (Upper(digits.back()) == u'H' && IsDigit(digits.front()) && All(digits, IsAlphanumeric)) {
    if (TooWide(digits.substr(0, digits.size() - 1), 8)) out.tooWide = true;
    return Number(word, ParseHexDigitsWithSuffix(String(digits)), 1);
  }
  if (!All(digits, IsHexDigit)) return Refuse(word, kNotANumber);
  if (TooWide(digits, 8)) out.tooWide = true;
  return Number(word, core::HexTextToInt(String(digits)), 1);
}

// "%" and binary digits (every digit but 1 reads as 0).
Token BinaryWord(std::u16string_view word, Tokens& out) {
  std::u16string_view digits = word.substr(1);
  if (!All(digits, IsDigit)) return Refuse(word, kNotANumber);
  if (TooWide(digits, 32)) out.tooWide = true;
  return Number(word, Wrap32(BinaryValue(digits)), 1);
}

// 'A', "A", 'AB', '''' (a quote), "\n": big-endian bytes, at most four.
Token Quoted(std::u16string_view whole, const String& inside, Tokens& out) {
  if (inside.size() > 4) out.tooWide = true;
  uint64_t value = 0;
  for (char16_t c : inside) value = value * 256 + c;
  return Number(whole, Wrap32(static_cast<long long>(value & 0xFFFFFFFFu)), kSourceUnchanged);
}

// Operators of other assemblers, named whole in the message.
size_t OperatorLength(std::u16string_view t, size_t at) {
  static constexpr std::u16string_view kPairs[] = {u"<<", u">>", u"<=", u">=", u"<>", u"==", u"!=", u"&&", u"||"};
  for (std::u16string_view pair : kPairs)
    if (t.substr(at, 2) == pair) return 2;
  return 1;
}

bool PreviousIsValue(const Tokens& out) {
  if (out.list.empty()) return false;
  Piece k = out.list.back().kind;
  return k == Piece::Number || k == Piece::Name || k == Piece::Here || k == Piece::Close || k == Piece::Fraction;
}

// What follows `from`, past blanks, begins a value or a "(".
bool StartsValue(std::u16string_view t, size_t from) {
  while (from < t.size() && t[from] <= 32) ++from;
  if (from >= t.size()) return false;
  char16_t c = t[from];
  return IsAlphanumeric(c) || c == u'_' || c == u'$' || c == u'%' || c == u'(' || IsQuote(c);
}

bool EqualsUpperWord(std::u16string_view word, std::u16string_view upper) {
  if (word.size() != upper.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Upper(word[i]) != upper[i]) return false;
  return true;
}

// The word operators of other assemblers, where they stand as operators:
// 7 MOD 3, HIGH TABLE. A name MOD or HIGH alone is a name.
bool IsWordOperator(std::u16string_view word, bool afterValue, bool beforeValue) {
  static constexpr std::u16string_view kBetween[] = {u"MOD", u"AND", u"XOR", u"SHL", u"SHR"};
  static constexpr std::u16string_view kBefore[] = {u"NOT", u"HIGH", u"LOW", u"NUL", u"DEFINED"};
  if (afterValue && beforeValue)
    for (std::u16string_view w : kBetween)
      if (EqualsUpperWord(word, w)) return true;
  if (!afterValue && beforeValue)
    for (std::u16string_view w : kBefore)
      if (EqualsUpperWord(word, w)) return true;
  return false;
}

bool HasQuote(std::u16string_view t) {
  for (char16_t c : t)
    if (IsQuote(c)) return true;
  return false;
}

Tokens Tokenize(std::u16string_view t) {
  Tokens out;
  size_t i = 0;
  auto add = [&](Token token, size_t end) {
    if (token.kind == Piece::Refused) out.refused = true;
    out.list.push_back(token);
    i = end;
  };
  while (i < t.size()) {
    char16_t c = t[i];
    if (c <= 32) {
      ++i;
      continue;
    }
    Token single;
    single.text = t.substr(i, 1);
    switch (c) {
      case u'+': single.kind = Piece::Plus; add(single, i + 1); continue;
      case u'-': single.kind = Piece::Minus; add(single, i + 1); continue;
      case u'*': single.kind = Piece::Times; add(single, i + 1); continue;
      case u'/': single.kind = Piece::Divide; add(single, i + 1); continue;
      case u'(': single.kind = Piece::Open; add(single, i + 1); continue;
      case u')': single.kind = Piece::Close; add(single, i + 1); continue;
      default: break;
    }
    if (IsQuote(c)) {
      QuotedText q = ReadQuoted(t, i);
      if (q.end == std::u16string_view::npos) add(Refuse(t.substr(i), kQuoteNotClosed), t.size());
      else if (!q.badEscape.empty()) add(Refuse(q.badEscape, kEscapeNotTaken), q.end);
      else add(Quoted(t.substr(i, q.end - i), q.chars, out), q.end);
      continue;
    }
    size_t end = WordEnd(t, i + 1);
    std::u16string_view word = t.substr(i, end - i);
    if (c == u'$') {
      if (word.size() > 1 && IsHexDigit(word[1])) {
        add(HexWord(word, out), end);
      } else {
        single.kind = Piece::Here;
        add(single, i + 1);
      }
    } else if (c == u'%' && !PreviousIsValue(out) && i + 1 < t.size() && IsDigit(t[i + 1])) {
      end = WordEnd(t, i + 1);
      add(BinaryWord(t.substr(i, end - i), out), end);
    } else if (IsDigit(c)) {
      add(DigitWord(word, out), end);
    } else if (IsLetter(c) || c == u'_') {
      // AF': a quote that closes nothing belongs to the name.
      if (end < t.size() && IsQuote(t[end]) && !HasQuote(t.substr(end + 1))) word = t.substr(i, ++end - i);
      if (word.size() < (c == u'_' ? 2u : 3u)) out.shortName = true;
      if (IsWordOperator(word, PreviousIsValue(out), StartsValue(t, end))) {
        add(Refuse(word, kNotTaken), end);
        continue;
      }
      single.kind = Piece::Name;
      single.text = word;
      add(single, end);
    } else {
      size_t length = OperatorLength(t, i);
      add(Refuse(t.substr(i, length), kNotTaken), i + length);
    }
  }
  // A lone name of one or two letters is a register or a condition (A, HL,
  // NZ); in a sum it is a name (X+1 after X EQU 5). Beside a piece not taken
  // it is what that piece prefixes (#FF, &C8), refused in words.
  int values = 0;
  for (const Token& token : out.list)
    if (token.kind == Piece::Number || token.kind == Piece::Name || token.kind == Piece::Here ||
        token.kind == Piece::Fraction)
      ++values;
  if (out.shortName && values < 2 && !out.refused) out.noOperand = true;
  return out;
}

// ---------------------------------------------------------------------------
// Evaluation: a leading sign applies to everything after it (-2+3 is -5),
// then * and / before + and -, left to right, in 32 bits.

class Evaluator {
 public:
  explicit Evaluator(const std::vector<Token>& tokens) : tokens_(tokens) {}

  long long Run() {
    long long v = Expression();
    ExpectEnd(Piece::End);
    if (!sourceTaken_) firstSource_ = g_asmValueSource;
    g_asmValueSource = firstSource_;
    return v;
  }

  bool Failed() const { return !problem_.empty(); }
  const String& Problem() const { return problem_; }
  bool Missing() const { return missing_; }
  bool Overflow() const { return overflow_; }

 private:
  // Each "(" and sign nests a call: a line of a thousand is refused, not
  // followed down the stack.
  struct Level {
    explicit Level(Evaluator& e) : evaluator(e) {
      if (++evaluator.depth_ > kMaxNesting) evaluator.Fail(kNestedTooDeeply);
    }
    ~Level() { --evaluator.depth_; }
    Evaluator& evaluator;
  };

  const Token& Next() const { return tokens_[std::min(at_, tokens_.size() - 1)]; }
  Piece Peek() const { return at_ < tokens_.size() ? tokens_[at_].kind : Piece::End; }
  const Token& Take() { return tokens_[at_++]; }

  void Fail(const String& what) {
    if (problem_.empty()) problem_ = what;
  }

  // The rest of the operand from the current piece, for messages.
  String Rest() const {
    if (at_ >= tokens_.size()) return u"the end";
    std::u16string_view from = tokens_[at_].text;
    const std::u16string_view& last = tokens_.back().text;
    return String(from.data(), static_cast<size_t>(last.data() + last.size() - from.data()));
  }

  long long Checked(long long v) {
    if (!missing_ && (v < kLowest || v > kHighest)) overflow_ = true;
    return Wrap32(v);
  }

  void SourceAfterFirstValue() {
    if (sourceTaken_) return;
    sourceTaken_ = true;
    firstSource_ = g_asmValueSource;
  }

  long long Expression() {
    Piece k = Peek();
    if (k == Piece::Plus || k == Piece::Minus) {
      Take();
      Level level(*this);
      if (Failed()) return 0;
      if (!sourceTaken_) g_asmValueSource = 1;
      long long v = Expression();
      return k == Piece::Minus ? Checked(-v) : v;
    }
    return Sum();
  }

  long long Sum() {
    bool signedTerm = false;
    long long v = Product(signedTerm);
    while (!Failed() && (Peek() == Piece::Plus || Peek() == Piece::Minus)) {
      if (signedTerm) {
        Fail(kSignAfterOperator);
        return 0;
      }
      bool minus = Take().kind == Piece::Minus;
      long long w = Product(signedTerm);
      v = Checked(minus ? v - w : v + w);
    }
    return v;
  }

  // A signed term ends its sum and its product: 1+-2*3 and 100/-3*2 are
  // refused as 1+-2+3 is.
  long long Product(bool& signedTerm) {
    signedTerm = false;
    long long v = Factor(signedTerm, nullptr);
    while (!Failed() && (Peek() == Piece::Times || Peek() == Piece::Divide)) {
      if (signedTerm) {
        Fail(kSignAfterOperator);
        return 0;
      }
      if (Take().kind == Piece::Times) {
        v = Checked(v * Factor(signedTerm, nullptr));
        continue;
      }
      float fraction = 0.0f;
      long long w = Factor(signedTerm, &fraction);
      v = Divide(v, w, fraction);
    }
    return v;
  }

  // A fraction divides as the single-precision numbers it and the dividend
  // are, and the quotient is cut toward zero (SIZE/2.5).
  long long Divide(long long v, long long w, float fraction) {
    if (fraction != 0.0f) {
      double q = std::trunc(static_cast<double>(static_cast<float>(v) / fraction));
      if (!missing_ && !(std::fabs(q) < 2147483648.0)) overflow_ = true;
      return Wrap32(static_cast<long long>(std::fmod(q, 4294967296.0)));
    }
    if (w != 0) return Checked(v / w);
    // A name that pass 1 does not know yet, or that pass 2 reported.
    if (!missing_) Fail(kDivisionByZero);
    return 0;
  }

  // Signs after an operator, then a value; `fraction` takes a divisor
  // written with a point.
  long long Factor(bool& signedTerm, float* fraction) {
    Piece k = Peek();
    if (k == Piece::Plus || k == Piece::Minus) {
      Take();
      Level level(*this);
      if (Failed()) return 0;
      signedTerm = true;
      long long v = Factor(signedTerm, fraction);
      if (fraction && *fraction != 0.0f && k == Piece::Minus) *fraction = -*fraction;
      return k == Piece::Minus ? Checked(-v) : v;
    }
    if (fraction && k == Piece::Fraction) {
      *fraction = core::ParseFloatText(String(Take().text));
      if (*fraction == 0.0f || !std::isfinite(*fraction)) {
        *fraction = 0.0f;
        Fail(kDivisionByZero);
      }
      return 0;
    }
    return Primary();
  }

  long long Primary() {
    if (Failed()) return 0;
    Piece k = Peek();
    switch (k) {
      case Piece::Number: {
        const Token& t = Take();
        if (t.source != kSourceUnchanged) g_asmValueSource = t.source;
        SourceAfterFirstValue();
        return t.value;
      }
      case Piece::Name: {
        String name(Take().text);
        if (FindSymbol(name) < 0) missing_ = true;
        long long v = LookupSymbol(name);
        SourceAfterFirstValue();
        return v;
      }
      case Piece::Here:
        Take();
        g_asmValueSource = 2;
        SourceAfterFirstValue();
        return g_asmLineAddress;
      case Piece::Open: {
        Take();
        Level level(*this);
        if (Failed()) return 0;
        long long v = Expression();
        ExpectEnd(Piece::Close);
        if (!Failed()) Take();
        return v;
      }
      case Piece::Fraction:
        Fail(kFractionDivisorOnly + ShownOperand(Take().text));
        return 0;
      case Piece::Refused: {
        const Token& t = Take();
        Fail(t.why + ShownOperand(t.text));
        return 0;
      }
      default:
        Fail(kValueMissing + ShownOperand(Rest()));
        return 0;
    }
  }

  // After an expression: the end of the operand, or ")" inside parentheses.
  void ExpectEnd(Piece end) {
    if (Failed()) return;
    Piece k = Peek();
    if (k == end) return;
    if (k == Piece::Close) return Fail(kParenthesisNotOpened);
    if (k == Piece::End) return Fail(kParenthesisNotClosed);
    if (k == Piece::Refused) return Fail(Next().why + ShownOperand(Next().text));
    Fail(kOperatorMissing + ShownOperand(Rest()));
  }

  const std::vector<Token>& tokens_;
  size_t at_ = 0;
  String problem_;
  bool missing_ = false, overflow_ = false, sourceTaken_ = false;
  int firstSource_ = 0;
  int depth_ = 0;
};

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

bool ReadQuotedString(std::u16string_view text, String& chars) {
  chars.clear();
  if (text.empty() || !IsQuote(text[0])) return false;
  QuotedText q = ReadQuoted(text, 0);
  if (q.end != text.size() || !q.badEscape.empty()) return false;
  chars = std::move(q.chars);
  return true;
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

void RecordOnce(const String& message) { RecordAssemblyErrorOnce(message, g_asmLineIndex); }

// A value that 32 bits do not hold would wrap to a small, wrong one.
Evaluation OutOfRange(const String& named) {
  String shown = ShownOperand(named);
  RecordOnce(shown + kValueOutOfRange + shown);
  return {0, true};
}

// Why an evaluation gives no value.
enum class NoValue { None, Empty, Register, Unresolved };

// `text` is the expression, `named` the operand that errors name.
Evaluation Evaluate(std::u16string_view text, const String& named, NoValue* why = nullptr) {
  NoValue ignored;
  NoValue& reason = why ? *why : ignored;
  reason = NoValue::None;
  if (text == u"+_" || text == u"-_") {
    int v = LookupAnonymousLabel(String(text));
    if (v == kUnresolvedValue) reason = NoValue::Unresolved;
    return {v, v != kUnresolvedValue};
  }
  Tokens tokens = Tokenize(text);
  if (tokens.list.empty()) {
    reason = NoValue::Empty;
    return {0, false};
  }
  if (tokens.noOperand) {
    reason = NoValue::Register;
    return {0, false};
  }
  if (tokens.tooWide) return OutOfRange(named);
  // A piece not taken is the fault to name, before any name is looked up
  // (hl*#FF: not "Label HL does not exist").
  if (tokens.refused) {
    for (const Token& token : tokens.list)
      if (token.kind == Piece::Refused) {
        RecordOnce(ShownOperand(named) + token.why + ShownOperand(token.text));
        break;
      }
    return {0, true};
  }
  Evaluator evaluator(tokens.list);
  long long v = evaluator.Run();
  if (evaluator.Failed()) {
    RecordOnce(ShownOperand(named) + evaluator.Problem());
    return {0, true};
  }
  if (evaluator.Overflow()) return OutOfRange(named);
  // As for a lone name: a name that pass 2 did not find, and reported. A
  // value of 1000000 that a found name gives is a value (SIZE*100000).
  bool unresolved = evaluator.Missing() && g_asmPassNumber == 2 && (v == kUnresolvedValue || v == -kUnresolvedValue);
  if (unresolved) reason = NoValue::Unresolved;
  return {static_cast<int>(v), !unresolved};
}

}  // namespace

Evaluation EvaluateOperand(const String& text) { return Evaluate(text, text); }

Evaluation EvaluateValue(const String& text, const String& statement) {
  NoValue why = NoValue::None;
  Evaluation e = Evaluate(text, text, &why);
  if (why == NoValue::Empty) RecordOnce(statement + kNoValue);
  else if (why == NoValue::Register) RecordOnce(ShownOperand(text) + kNotAValue + ShownOperand(text));
  return e;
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

// The "(" that opens the text closes at its end: (TABLE+2), ((2+3)), not
// (2)+(3). Quoted characters do not count.
bool Enclosed(const String& text) {
  if (text.size() < 2 || text.front() != u'(' || text.back() != u')') return false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsQuote(c)) {
      size_t end = ReadQuoted(text, i).end;
      if (end == String::npos) return false;
      i = end - 1;
      continue;
    }
    if (c == u'(') ++depth;
    if (c == u')' && --depth == 0) return i + 1 == text.size();
  }
  return false;
}

// (IX+d), (IY-d): the sign after the register applies to all of d, as
// (IX-2+3) is IX-5.
bool Indexed(const String& text, std::u16string_view prefix, int kind, OperandClass& out) {
  if (!StartsWithUpper(text, prefix) || !Enclosed(text)) return false;
  String displacement = ExtractDisplacement(text);
  if (displacement.empty() || (displacement[0] != u'+' && displacement[0] != u'-')) return false;
  Evaluation e = Evaluate(displacement, text);
  if (!e.valid) return false;
  out = Kinds(e.value, kind);
  return true;
}

}  // namespace

OperandClass ClassifyOperand(const String& text) {
  if (EqualsUpper(text, u"IXH")) return Kinds(0, 18);
  if (EqualsUpper(text, u"IXL")) return Kinds(0, 20);
  if (EqualsUpper(text, u"IYH")) return Kinds(0, 19);
  if (EqualsUpper(text, u"IYL")) return Kinds(0, 21);
  OperandClass indexed;
  if (Indexed(text, u"(IX", 56, indexed) || Indexed(text, u"(IY", 57, indexed)) return indexed;
  if (Enclosed(text)) {
    // (HL), (C), (NOWHERE): a register, or a name already reported.
    Evaluation e = Evaluate(std::u16string_view(text).substr(1, text.size() - 2), text);
    return e.valid ? Kinds(e.value, 53, 54) : Kinds(0, 0);
  }
  if (!text.empty() && text.front() == u'(' && !Tokenize(text).noOperand) {
    // A "(" that opens an operand means memory: (2+3)*4 is no value.
    RecordOnce(ShownOperand(text) + kParenthesisMeansMemory);
    return Kinds(0, 51, 52, 55);
  }
  Evaluation e = Evaluate(text, text);
  if (e.valid) return Kinds(e.value, 51, 52, 55);
  return Kinds(0, 0);
}

}  // namespace assembler
