/*
 * Suggests how to rewrite an expression that uses MSX-BASIC's MOD, \, AND, OR and XOR with this
 * language's operators, for a syntax error message. Tokens cuts the text into tokens, and CutRun
 * splits letter runs such as "3MOD7". Parser builds a tree in MSX-BASIC's grouping, held as a
 * vector of nodes that point to each other by index. Writer prints that tree again: subtrees with
 * no rewritten operator are copied from the expression by their offsets, and the rest get
 * parentheses by this language's priorities. OtherBasicOperatorMessage chains the three steps and
 * gives empty text as soon as one of them fails.
 */
#include "core/operator_hints.h"

#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/scanner.h"
#include "core/text_helpers.h"

namespace core {

namespace {

// One MSX-BASIC operator, the text that replaces it, and a note on how the two differ.
struct OtherOperator {
  const char16_t* word;     // as MSX-BASIC writes it
  const char16_t* written;  // as this language writes it
  // Appended to the message after the rewrite; empty for MOD.
  const char16_t* note;
};

// XOR before OR: a run of letters is searched in this order.
const OtherOperator kOperators[] = {
    {u"XOR", u"~", u" (~ works on the bits; Xor joins the comparisons of an If)"},
    {u"AND", u"&", u" (& works on the bits; And joins the comparisons of an If)"},
    {u"OR", u"|", u" (| works on the bits; Or joins the comparisons of an If)"},
    {u"MOD", u"%", u""},
    {u"\\", u"/", u" (/ divides as a FLOAT; INT keeps the whole part)"},
};

// Exact match: callers pass a table word or a one-character operator, so "+", "*" and "^" give
// null.
const OtherOperator* OtherOperatorOf(const String& word) {
  for (const OtherOperator& o : kOperators)
    if (word == o.word) return &o;
  return nullptr;
}

// ---- Tokens ------------------------------------------------------------------

enum class Kind { Operand, Operator, Open, Close, Comma };

struct Token {
  Kind kind;
  String text;        // a word operator in upper case
  size_t begin, end;  // in the expression
};

bool IsRunChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'.' || c == u'$';
}

// True when the text holds at least one digit and only digits and points, with a "$" allowed only
// first. A-F count as digits only after that "$": "$FF" is true, while "$", "." and "FF" are
// false.
bool IsNumber(const String& t) {
  bool digit = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    bool hex = t[0] == u'$' && i > 0 && ((c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'));
    if ((c >= u'0' && c <= u'9') || hex) digit = true;
    else if (c != u'.' && !(c == u'$' && i == 0)) return false;
  }
  return digit;
}

bool IsOperandText(const String& t) {
  // A run that reads whole as a number, a declared name or a function stays one operand, so a name
  // such as "ORDER" is not split at "OR".
  return IsNumber(t) || IsVariableDeclared(t) || IsArrayVariable(t) || IsBuiltinFunctionName(t);
}

// A run of letters and digits as operands and word operators ("3MOD7",
// "XOR2", "MOD" alone); nothing when it cannot be read so.
std::optional<std::vector<Token>> CutRun(const String& run, size_t at) {
  // An empty rest lets an operator end the run: "3MOD" and "MOD" alone are read.
  if (run.empty()) return std::vector<Token>();
  if (IsOperandText(run)) return std::vector<Token>{{Kind::Operand, run, at, at + run.size()}};
  const String upper = ToUpper(run);
  for (size_t p = 0; p < run.size(); ++p) {
    // Any text before the operator word must itself be an operand. At p = 0 there is none.
    if (p > 0 && !IsOperandText(run.substr(0, p))) continue;
    for (const OtherOperator& o : kOperators) {
      const String word = o.word;
      // The upper-cased copy lets "mod" and "Xor" match.
      if (upper.compare(p, word.size(), word) != 0) continue;
      std::optional<std::vector<Token>> rest = CutRun(run.substr(p + word.size()), at + p + word.size());
      // If the rest cannot be read, the next word at this position is tried, then the next
      // position. For "3MOD7", p = 1 gives 3, MOD, 7.
      if (!rest) continue;
      std::vector<Token> out;
      if (p > 0) out.push_back({Kind::Operand, run.substr(0, p), at, at + p});
      out.push_back({Kind::Operator, word, at + p, at + p + word.size()});
      out.insert(out.end(), rest->begin(), rest->end());
      return out;
    }
  }
  return std::nullopt;
}

// This language's own %, &, |, ~ and comparisons make the text no
// MSX-BASIC expression to rewrite.
std::optional<std::vector<Token>> Tokens(const String& e) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < e.size(); ++i) {
    const char16_t c = e[i];
    // Blanks and control characters only separate tokens; they never end a run.
    if (c <= u' ') continue;
    if (c == u'"') {
      const size_t close = e.find(u'"', i + 1);
      // A text with no closing quote makes the expression unreadable.
      if (close == String::npos) return std::nullopt;
      tokens.push_back({Kind::Operand, e.substr(i, close + 1 - i), i, close + 1});
      i = close;
    } else if (c == u'(' || c == u')' || c == u',') {
      tokens.push_back({c == u'(' ? Kind::Open : c == u')' ? Kind::Close : Kind::Comma, String(1, c), i, i + 1});
    } else if (String(u"+-*/^\\").find(c) != String::npos) {
      tokens.push_back({Kind::Operator, String(1, c), i, i + 1});
    } else if (IsRunChar(c)) {
      size_t end = i;
      while (end < e.size() && IsRunChar(e[end])) ++end;
      const String run = e.substr(i, end - i);
      std::optional<std::vector<Token>> cut = CutRun(run, i);
      // A run that cannot be cut is kept as one operand, so an undeclared name still parses.
      if (!cut) cut = std::vector<Token>{{Kind::Operand, run, i, end}};  // a name, declared or not
      tokens.insert(tokens.end(), cut->begin(), cut->end());
      // Points at the run's last character because the loop's ++i moves past it.
      i = end - 1;
    } else {
      // Any other character, such as %, &, |, ~, < or =, means the text is already no MSX-BASIC
      // expression.
      return std::nullopt;
    }
  }
  return tokens;
}

// ---- Tree in MSX-BASIC's grouping ------------------------------------------------

enum class NodeKind { Written, Group, Call, Sign, Binary };

struct Node {
  NodeKind kind = NodeKind::Written;
  String op;                   // of a sign or a binary operation
  // Indexes into the parser's node vector.
  std::vector<int> parts;      // operands, the group's inside or the call's arguments
  size_t begin = 0, end = 0;   // in the expression
  size_t nameEnd = 0;          // of a call
  // Set by Join for a table operator and passed up to every enclosing node by Add.
  bool translated = false;     // holds an operator to rewrite
};

// Lowest first; the sign and "^" bind tighter than all of them.
const std::vector<std::vector<String>> kLevels = {{u"XOR"}, {u"OR"}, {u"AND"}, {u"+", u"-"},
                                                  {u"MOD"}, {u"\\"}, {u"*", u"/"}};

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  std::optional<int> Whole() {
    // -1 from any level means failure. The root must also consume every token, so "A MOD 3)"
    // fails.
    int root = Level(0);
    if (root < 0 || pos_ != tokens_.size()) return std::nullopt;
    return root;
  }
  const std::vector<Node>& Nodes() const { return nodes_; }

 private:
  bool At(Kind kind, const String& text = String()) const {
    // An empty text matches any token of that kind.
    return pos_ < tokens_.size() && tokens_[pos_].kind == kind && (text.empty() || tokens_[pos_].text == text);
  }

  int Add(Node node) {
    for (int part : node.parts) node.translated = node.translated || nodes_[static_cast<size_t>(part)].translated;
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
  }

  int Join(const String& op, int left, int right) {
    Node node;
    node.kind = NodeKind::Binary;
    node.op = op;
    node.parts = {left, right};
    node.begin = nodes_[static_cast<size_t>(left)].begin;
    node.end = nodes_[static_cast<size_t>(right)].end;
    node.translated = OtherOperatorOf(op) != nullptr;
    return Add(node);
  }

  int Level(size_t level) {
    // Below the tightest listed level come sign, ^ and primaries.
    if (level == kLevels.size()) return Signed(false);
    int left = Level(level + 1);
    for (;;) {
      // The loop joins from the left: A-B-C is (A-B)-C.
      if (left < 0 || !At(Kind::Operator)) return left;
      const String op = tokens_[pos_].text;
      bool here = false;
      for (const String& o : kLevels[level]) here = here || o == op;
      if (!here) return left;
      ++pos_;
      int right = Level(level + 1);
      if (right < 0) return -1;
      left = Join(op, left, right);
    }
  }

  // A sign binds tighter than * and looser than ^, except after ^ itself.
  int Signed(bool afterPower) {
    // Signs nest, so "--3" is a sign over a sign. "-2^2" reads as -(2^2) because the operand after
    // a first sign goes through Power.
    if (At(Kind::Operator, u"-") || At(Kind::Operator, u"+")) {
      Node node;
      node.kind = NodeKind::Sign;
      node.op = tokens_[pos_].text;
      node.begin = tokens_[pos_++].begin;
      int inner = Signed(afterPower);
      if (inner < 0) return -1;
      node.parts = {inner};
      node.end = nodes_[static_cast<size_t>(inner)].end;
      return Add(node);
    }
    // After ^ a sign takes only a primary, so in 2^-3^2 the loop in Power joins (2^-3)^2.
    return afterPower ? Primary() : Power();
  }

  int Power() {
    int left = Primary();
    while (left >= 0 && At(Kind::Operator, u"^")) {
      ++pos_;
      int right = Signed(true);
      if (right < 0) return -1;
      left = Join(u"^", left, right);
    }
    return left;
  }

  int Primary() {
    Node node;
    if (At(Kind::Open)) {
      node.kind = NodeKind::Group;
      node.begin = tokens_[pos_++].begin;
      int inner = Level(0);
      if (inner < 0 || !At(Kind::Close)) return -1;
      node.parts = {inner};
      node.end = tokens_[pos_++].end;
      return Add(node);
    }
    // A missing operand, such as an empty "F()" or a trailing operator, fails here.
    if (!At(Kind::Operand)) return -1;
    const Token& operand = tokens_[pos_++];
    node.begin = operand.begin;
    node.end = operand.end;
    // A quoted text followed by "(" is not a call; the "(" is left for the callers.
    if (!At(Kind::Open) || operand.text[0] == u'"') return Add(node);
    node.kind = NodeKind::Call;
    node.nameEnd = operand.end;
    ++pos_;
    for (;;) {
      int argument = Level(0);
      if (argument < 0) return -1;
      node.parts.push_back(argument);
      if (At(Kind::Close)) break;
      if (!At(Kind::Comma)) return -1;
      ++pos_;
    }
    // The loop ends only when the current token is the ")", so that token gives the call's end.
    node.end = tokens_[pos_++].end;
    return Add(node);
  }

  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  std::vector<Node> nodes_;
};

// ---- Written with this language's operators --------------------------------------

constexpr int kAtom = 9;

class Writer {
 public:
  Writer(const std::vector<Node>& nodes, const String& expression) : nodes_(nodes), e_(expression) {}

  String Text(int n) const {
    const Node& d = nodes_[static_cast<size_t>(n)];
    // Untranslated nodes keep the user's own spelling and blanks, trimmed at the ends.
    if (!d.translated) return Trim(e_.substr(d.begin, d.end - d.begin));
    switch (d.kind) {
      case NodeKind::Group: return u"(" + Text(d.parts[0]) + u")";
      case NodeKind::Call: {
        String out = Trim(e_.substr(d.begin, d.nameEnd - d.begin)) + u"(";
        for (size_t i = 0; i < d.parts.size(); ++i) out += (i ? u", " : u"") + Text(d.parts[i]);
        return out + u")";
      }
      // kAtom as parent wraps any binary operand: -(A % 3), but -X and -F(1) stay bare.
      case NodeKind::Sign: return d.op + Wrapped(d.parts[0], kAtom, false);
      case NodeKind::Binary: break;
      case NodeKind::Written: return String();
    }
    const int own = Priority(d);
    if (d.op == u"\\") return u"INT(" + Wrapped(d.parts[0], 3, false) + u" / " + Wrapped(d.parts[1], 3, true) + u")";
    const OtherOperator* other = OtherOperatorOf(d.op);
    const String op = other ? String(other->written) : d.op;
    // For B*3 MOD 7, the MOD node has priority 5 and its left part B*3 has 3, so the result is
    // (B*3) % 7. The right part 7 is an atom and stays bare.
    return Wrapped(d.parts[0], own, false) + u" " + op + u" " + Wrapped(d.parts[1], own, true);
  }

 private:
  // This language's priorities: %, &, |, ~ first, then ^, * and /, + and -.
  static int Priority(const Node& d) {
    // A sign under any binary operation therefore gets parentheses: -A MOD 3 is written (-A) % 3.
    if (d.kind == NodeKind::Sign) return 0;
    // Groups, calls, written operands and INT(...) never need parentheses.
    if (d.kind != NodeKind::Binary || d.op == u"\\") return kAtom;
    if (OtherOperatorOf(d.op)) return 5;
    if (d.op == u"^") return 4;
    return d.op == u"*" || d.op == u"/" ? 3 : 2;
  }

  // Operations of one priority work from left to right.
  String Wrapped(int n, int parent, bool right) const {
    const int own = Priority(nodes_[static_cast<size_t>(n)]);
    // A right operand of equal priority is wrapped, so A-(B-C) keeps its grouping.
    return own < parent || (right && own == parent) ? u"(" + Text(n) + u")" : Text(n);
  }

  const std::vector<Node>& nodes_;
  const String& e_;
};

// The first operator to rewrite that the reported token holds.
const OtherOperator* NamedOperator(const std::vector<Token>& tokens, const String& token) {
  // Tokens are searched in the expression's order, and the token is upper-cased to match the
  // words. The first operator whose word the reported token contains is named: the token "3MOD7"
  // names MOD.
  const String upper = ToUpper(token);
  for (const Token& t : tokens) {
    const OtherOperator* other = t.kind == Kind::Operator ? OtherOperatorOf(t.text) : nullptr;
    if (other && upper.find(other->word) != String::npos) return other;
  }
  return nullptr;
}

}  // namespace

String OtherBasicOperatorMessage(const String& expression, const String& token) {
  std::optional<std::vector<Token>> tokens = Tokens(expression);
  // Each failed step, whether tokens, a named operator or the parse, gives empty text, meaning no
  // hint.
  if (!tokens) return String();
  const OtherOperator* named = NamedOperator(*tokens, token);
  if (!named) return String();
  Parser parser(*tokens);
  std::optional<int> root = parser.Whole();
  if (!root) return String();
  return ErrorMessageText(1) + u": " + named->word + u" is no operator of an expression: write " +
         Writer(parser.Nodes(), expression).Text(*root) + named->note;
}

}  // namespace core
