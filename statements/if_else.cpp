/*
 * Compiles IF ... THEN heads, ELSE and ENDIF into Z80 code that jumps to a label when the
 * condition is false. An IF condition is first checked for notations from other languages, its
 * brace depth is bounded, and it is marked. A single comparison between a BYTE or INT variable and
 * a fitting number, or another variable of the same type, gets inline code here; anything else
 * goes to CompileCompoundIfCondition. g_ifCounter and the g_ifLabels stack are shared by the three
 * statements: each IF pushes its false label, ELSE defines it and puts the end label in its place,
 * and ENDIF defines every pending label and empties the stack.
 */
#include "statements/if_else.h"

#include <algorithm>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/normalise.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "statements/compound_if.h"
#include "statements/conditions.h"
#include "statements/statement_state.h"

namespace statements {

namespace {

// kOther covers every text that is neither a BYTE or INT variable nor all digits; FastCase turns
// down every pair that holds it.
enum Kind { kOther, kByteVar, kIntVar, kNumber };

struct Side {
  Kind kind = kOther;
  String label;
  String text;
};

Side Classify(const String& text) {
  Side side;
  side.text = text;
  for (int i = 0; i < core::g_variableCount; ++i) {
    if (core::g_varNames[i] != text) continue;
    if (core::g_varTypes[i] == 1) side.kind = kByteVar;
    if (core::g_varTypes[i] == 2) side.kind = kIntVar;
    side.label = core::GetAsmOperand(text);
    break;
  }
  // The digit test comes after the lookup, so it decides the kind of an all-digit text.
  if (core::IsAllDigits(text)) side.kind = kNumber;
  return side;
}

// The inline forms hold the number in one byte (BYTE) or as a signed word (INT).
bool NumberFits(const Side& number, Kind other) {
  // More than five characters can never fit, so such a text is not read. For example, "300" fails
  // against a BYTE because it is above 255 but passes against an INT, while "40000" has five
  // characters yet exceeds 32767.
  if (number.text.empty() || number.text.size() > 5) return false;
  long long v = core::ReadDecimalPrefix(number.text);
  return other == kByteVar ? v <= 255 : v <= 32767;
}

// Logic marks or any arithmetic operator outside quotes mean more than one plain comparison, which
// the fast path cannot compile.
bool NeedsGeneralPath(const String& condition) {
  for (const String* mark : {&core::g_markOr, &core::g_markAnd, &core::g_markXor})
    if (core::Contains(condition, *mark)) return true;
  for (const char16_t* op : {u"+", u"*", u"-", u"/", u"^", u"%", u"&", u"|", u"~"})
    if (ContainsOutsideQuotes(condition, op)) return true;
  return false;
}

String LinesThenJump(const std::vector<String>& lines, const String& jump) {
  String out;
  for (const String& line : lines) out += line + core::g_crlf;
  return out + jump + core::g_crlf + core::g_crlf;
}

enum Op { kLe, kGe, kNe, kLt, kGt, kEq };

// BYTE: "sub" borrows exactly when the first value is the smaller.
String ByteAndNumber(Op op, const String& var, const String& n, const String& label) {
  const String load = u"ld a,(" + var + u")";
  switch (op) {
    // Each form jumps to the label when the comparison is false. For kGe, A = var - n borrows,
    // setting carry, exactly when var < n, so "jp c" skips the THEN part; kLe computes n - var
    // instead, so carry means var > n.
    case kGe: return LinesThenJump({load, u"sub " + n}, u"jp c," + label);
    case kLe: return LinesThenJump({load, u"ld b,a", u"ld a," + n, u"sub b"}, u"jp c," + label);
    case kLt: return LinesThenJump({load, u"sub " + n}, u"jp nc," + label);
    case kGt: return LinesThenJump({load, u"ld b,a", u"ld a," + n, u"sub b"}, u"jp nc," + label);
    // cp sets Z on equality without keeping the difference, so kNe skips on Z and kEq skips on NZ.
    case kNe: return LinesThenJump({load, u"cp " + n}, u"jp z," + label);
    default: return LinesThenJump({load, u"cp " + n}, u"jp nz," + label);
  }
}

String NumberAndByte(Op op, const String& n, const String& var, const String& label) {
  switch (op) {
    // With the number on the left, kGe and kLt subtract the variable, read through (hl), from the
    // number. kLe and kGt can use var - n instead, because n <= var fails exactly when var - n
    // borrows.
    case kGe: return LinesThenJump({u"ld a," + n, u"ld hl," + var, u"sub (hl)"}, u"jp c," + label);
    case kLt: return LinesThenJump({u"ld a," + n, u"ld hl," + var, u"sub (hl)"}, u"jp nc," + label);
    case kLe: return LinesThenJump({u"ld a,(" + var + u")", u"sub " + n}, u"jp c," + label);
    case kGt: return LinesThenJump({u"ld a,(" + var + u")", u"sub " + n}, u"jp nc," + label);
    case kNe: return LinesThenJump({u"ld a,(" + var + u")", u"cp " + n}, u"jp z," + label);
    default: return LinesThenJump({u"ld a,(" + var + u")", u"cp " + n}, u"jp nz," + label);
  }
}

String ByteAndByte(Op op, const String& l, const String& r, const String& label) {
  switch (op) {
    // The operands are swapped for kLe and kGt so that carry always means the first value loaded
    // is the smaller.
    case kGe: return LinesThenJump({u"ld a,(" + l + u")", u"ld hl," + r, u"sub (hl)"}, u"jp c," + label);
    case kLe: return LinesThenJump({u"ld a,(" + r + u")", u"ld hl," + l, u"sub (hl)"}, u"jp c," + label);
    case kLt: return LinesThenJump({u"ld a,(" + l + u")", u"ld hl," + r, u"sub (hl)"}, u"jp nc," + label);
    case kGt: return LinesThenJump({u"ld a,(" + r + u")", u"ld hl," + l, u"sub (hl)"}, u"jp nc," + label);
    case kNe: return LinesThenJump({u"ld a,(" + l + u")", u"ld hl," + r, u"cp (hl)"}, u"jp z," + label);
    default: return LinesThenJump({u"ld a,(" + l + u")", u"ld hl," + r, u"cp (hl)"}, u"jp nz," + label);
  }
}

// INT: loads put LEFT in HL and RIGHT in DE for the ordering (func_hl_cp_de_1
// sets Z exactly when HL < DE); equality subtracts.
String IntCompare(Op op, const std::vector<String>& loads, const std::vector<String>& eqLoads,
                  const String& label) {
  // For equality the order of the loads does not matter, so callers may pass a different load list
  // for it.
  std::vector<String> lines = op == kEq || op == kNe ? eqLoads : loads;
  if (op == kEq || op == kNe) {
    // "or a" clears carry so that "sbc hl,de" is a plain subtraction, and Z is then set exactly
    // when the two values are equal.
    lines.insert(lines.end(), {u"or a", u"sbc hl,de"});
    return LinesThenJump(lines, (op == kEq ? u"jp nz," : u"jp z,") + label);
  }
  core::RequireLibraryFile(u"func\\int\\hl_cp_de.z80");
  // The swap makes HL the right side, so Z then means right < left. Traced: kGe skips on Z (left <
  // right), kLe skips on Z (right < left), kGt skips on NZ (left <= right) and kLt skips on NZ
  // (left >= right).
  if (op == kLe || op == kGt) lines.push_back(u"ex de,hl");
  lines.push_back(u"call func_hl_cp_de_1");
  return LinesThenJump(lines, (op == kGe || op == kLe ? u"jp z," : u"jp nz,") + label);
}

// "" when the pair is no fast-path case.
String FastCase(Op op, const Side& l, const Side& r, const String& label) {
  // A number too large for the other side's type yields "", and so does any pair not listed below
  // (two numbers, a BYTE with an INT, or anything of kind kOther). The condition then goes to the
  // general compiler.
  if (l.kind == kNumber && !NumberFits(l, r.kind)) return u"";
  if (r.kind == kNumber && !NumberFits(r, l.kind)) return u"";
  if (l.kind == kByteVar && r.kind == kNumber) return ByteAndNumber(op, l.label, r.text, label);
  if (l.kind == kNumber && r.kind == kByteVar) return NumberAndByte(op, l.text, r.label, label);
  if (l.kind == kByteVar && r.kind == kByteVar) return ByteAndByte(op, l.label, r.label, label);
  if (l.kind == kIntVar && r.kind == kNumber) {
    std::vector<String> loads = {u"ld hl,(" + l.label + u")", u"ld de," + r.text};
    return IntCompare(op, loads, loads, label);
  }
  if (l.kind == kIntVar && r.kind == kIntVar)
    return IntCompare(op, {u"ld hl,(" + l.label + u")", u"ld de,(" + r.label + u")"},
                      {u"ld hl,(" + r.label + u")", u"ld de,(" + l.label + u")"}, label);
  // For ordering, the number goes into HL and the variable into DE, so the left side stays in HL.
  if (l.kind == kNumber && r.kind == kIntVar)
    return IntCompare(op, {u"ld de,(" + r.label + u")", u"ld hl," + l.text},
                      {u"ld hl,(" + r.label + u")", u"ld de," + l.text}, label);
  return u"";
}

String FastPath(const String& condition, const String& label) {
  struct Marker {
    const String* mark;
    Op op;
  };
  const Marker markers[] = {{&core::g_markLessEqual, kLe}, {&core::g_markGreaterEqual, kGe},
                            {&core::g_markNotEqual, kNe},  {&core::g_markLess, kLt},
                            {&core::g_markGreater, kGt},   {&core::g_markEqual, kEq}};
  // Markers are tried in this order, and the first one whose case yields code wins; a marker that
  // gives "" lets the next one try.
  for (const Marker& m : markers) {
    if (!core::Contains(condition, *m.mark)) continue;
    std::vector<String> sides = core::SplitText(core::Trim(condition), *m.mark);
    // Padding to two sides means that a condition split into one piece gets an empty right side,
    // which classifies as kOther and yields no fast code.
    sides.resize(std::max<size_t>(sides.size(), 2));
    String code = FastCase(m.op, Classify(core::WithoutEnclosingParentheses(sides[0])),
                           Classify(core::WithoutEnclosingParentheses(sides[1])), label);
    if (!code.empty()) return code;
  }
  return u"";
}

// "< > holds a blank: ..." for a comparator of two characters written with
// blanks inside, outside texts; the empty text when there is none.
String SpacedComparatorMessage(const String& condition) {
  bool quoted = false;
  for (size_t at = 0; at + 1 < condition.size(); ++at) {
    const char16_t c = condition[at];
    if (c == u'"') quoted = !quoted;
    // Only a comparator character followed directly by a blank starts a check, and the next
    // non-blank character must complete one of the five listed comparators. Example: "A < > 1"
    // gives at 2, next 4 and op "<>", and the message ends "If A <> 1".
    if (quoted || (c != u'<' && c != u'>' && c != u'=') || condition[at + 1] != u' ') continue;
    const size_t next = condition.find_first_not_of(u' ', at + 1);
    if (next == String::npos) break;
    const String op{c, condition[next]};
    if (op != u"<>" && op != u"<=" && op != u">=" && op != u"=<" && op != u"=>") continue;
    return condition.substr(at, next + 1 - at) + u" holds a blank: it is written " + op + u" here: If " +
           core::Trim(condition.substr(0, at)) + u" " + op + u" " + core::Trim(condition.substr(next + 1));
  }
  return String();
}

// Parentheses belong to the values compared; comparisons group with braces.
bool HasComparisonInParentheses(const String& condition) {
  int depth = 0;
  bool quoted = false;
  for (char16_t c : condition) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    if (depth > 0 && (c == u'<' || c == u'>' || c == u'=')) return true;
  }
  return false;
}

// "A <> 1" for an operand "(A = 1)" of Not that holds one comparison; the
// empty text for any other operand.
String OppositeComparison(const String& operand) {
  if (operand.empty() || operand[0] != u'(') return String();
  const size_t close = core::ClosingParenthesis(operand, 0);
  // The operand must be one parenthesised group with only blanks after it.
  if (close == String::npos || !core::Trim(operand.substr(close + 1)).empty()) return String();
  const String inner = operand.substr(1, close - 1);
  const String upper = core::ToUpper(inner);
  if (core::Contains(upper, u" AND ") || core::Contains(upper, u" OR ") || core::Contains(inner, u"\"")) return String();
  const size_t at = inner.find_first_of(u"<>=");
  if (at == String::npos) return String();
  const size_t end = inner.find_first_not_of(u"<>=", at);
  const String op = inner.substr(at, end == String::npos ? String::npos : end - at);
  struct Pair {
    const char16_t *op, *opposite;
  };
  for (const Pair& p : {Pair{u"=", u"<>"}, Pair{u"<>", u"="}, Pair{u"<", u">="}, Pair{u">", u"<="},
                        Pair{u"<=", u">"}, Pair{u"=<", u">"}, Pair{u">=", u"<"}, Pair{u"=>", u"<"}}) {
    // Only a single run of comparator characters with a right side after it is accepted; a second
    // comparator later gives no opposite. For example, "(A <= B)" gives "A > B".
    if (op != p.op || end == String::npos || inner.find_first_of(u"<>=", end) != String::npos) continue;
    return core::Trim(inner.substr(0, at)) + u" " + p.opposite + u" " + core::Trim(inner.substr(end));
  }
  return String();
}

// Not is no word of a condition: the opposite comparison is written. The
// empty text when the condition holds no Not.
String NotMessage(const String& condition) {
  String upper = core::ToUpper(condition);
  bool inQuote = false;
  // The bound leaves room for the character after NOT, which must be a blank, "(" or "{", so a
  // word such as NOTE is passed by.
  for (size_t i = 0; i + 3 < upper.size(); ++i) {
    if (upper[i] == u'"') inQuote = !inQuote;
    if (inQuote || upper.compare(i, 3, u"NOT") != 0) continue;
    bool startsWord = i == 0 || !core::IsWordChar(upper[i - 1]);
    char16_t after = upper[i + 3];
    if (!startsWord || !(after == u' ' || after == u'(' || after == u'{')) continue;
    // The three characters are looked up as written, and a variable of that name is left alone.
    if (core::FindVariableIndex(condition.substr(i, 3)) >= 0) continue;
    String operand = core::Trim(condition.substr(i + 3));
    if (String opposite = OppositeComparison(operand); !opposite.empty())
      return u"there is no Not in a condition: write the opposite comparison, If " + opposite + u" for If Not " +
             core::Trim(operand);
    size_t end = 0;
    while (end < operand.size() && (core::IsWordChar(operand[end]) || operand[end] == u'_')) ++end;
    // Without a single comparison, the advice uses the leading name, or X when none follows. For
    // example, "Not Done" gives "If Done = 0 for If Not Done".
    String name = end > 0 ? operand.substr(0, end) : String(u"X");
    return u"there is no Not in a condition: write the opposite comparison, as in If " + name +
           u" = 0 for If Not " + name;
  }
  return String();
}

// Another language's way of writing a condition, and what is written here
// instead; the empty text when there is none.
String ConditionNotationMessage(const String& condition) {
  const String syntax = core::ErrorMessageText(1) + u": ";
  struct Notation {
    const char16_t* found;
    const char16_t* written;
  };
  for (const Notation& n : {Notation{u"==", u"="}, Notation{u"!=", u"<>"}, Notation{u"&&", u" And "},
                            Notation{u"||", u" Or "}}) {
    if (!ContainsOutsideQuotes(condition, n.found)) continue;
    // The replacement can leave double blanks, as "A && B" becomes "A  And  B", and these are
    // collapsed for the message.
    String fixed = core::Trim(ReplaceOutsideQuotes(condition, n.found, n.written));
    while (core::Contains(fixed, u"  ")) fixed = core::ReplaceAll(fixed, u"  ", u" ");
    return syntax + n.found + u" is written " + core::Trim(n.written) + u" here: If " + fixed;
  }
  if (String message = SpacedComparatorMessage(condition); !message.empty()) return syntax + message;
  // Not comes first: "Not (A = 1)" written with braces would still be refused.
  if (String message = NotMessage(condition); !message.empty()) return syntax + message;
  if (HasComparisonInParentheses(condition))
    return syntax + u"a comparison stands in parentheses: comparisons are grouped with braces, as in If {A > 1} Or "
                    u"{B > 2}";
  return String();
}

}  // namespace

int DeepestBraces(const String& condition) {
  int depth = 0, deepest = 0;
  bool inQuote = false;
  for (char16_t c : condition) {
    if (c == u'"') inQuote = !inQuote;
    if (inQuote) continue;
    if (c == u'{') deepest = std::max(deepest, ++depth);
    // A stray "}" at depth 0 is ignored rather than driving the depth negative.
    if (c == u'}' && depth > 0) --depth;
  }
  return deepest;
}

String MarkCondition(const String& condition) {
  String text = condition;
  // The two-character comparators go first, because replacing "=", "<" or ">" first would break up
  // "<=", "=<", ">=", "=>" and "<>".
  text = ReplaceOutsideQuotes(text, u"<=", core::g_markLessEqual);
  text = ReplaceOutsideQuotes(text, u"=<", core::g_markLessEqual);
  text = ReplaceOutsideQuotes(text, u">=", core::g_markGreaterEqual);
  text = ReplaceOutsideQuotes(text, u"=>", core::g_markGreaterEqual);
  text = ReplaceOutsideQuotes(text, u"<>", core::g_markNotEqual);
  text = ReplaceOutsideQuotes(text, u"=", core::g_markEqual);
  text = ReplaceOutsideQuotes(text, u"<", core::g_markLess);
  text = ReplaceOutsideQuotes(text, u">", core::g_markGreater);
  return MarkLogicalOperators(PadOutsideQuotes(text));
}

String CompileIfStatement(const String& line) {
  if (core::LeftText(line, 6) != u"_*if*_") return u"";
  String condition = core::Trim(core::RightText(line, static_cast<long>(line.size()) - 6));
  if (core::RightText(condition, 8) != u"_*then*_") return u"";
  condition = core::Trim(core::LeftText(condition, static_cast<long>(condition.size()) - 8)) + u" ";
  if (String message = ConditionNotationMessage(condition); !message.empty()) {
    core::ReportErrorText(message);
    return u"";
  }
  // The grouping is compiled recursively: its depth is bounded first.
  if (DeepestBraces(condition) > kMaxBraceDepth) {
    core::ReportErrorText(u"Condition too complex: braces { } nest " + core::IntToText(kMaxBraceDepth) +
                          u" levels deep at most");
    return u"";
  }
  condition = MarkCondition(condition);
  // An IF inside another one on the same line gets a label of its own, so
  // that an ELSE belongs to the innermost IF only.
  String label = core::g_condLabelPrefix + core::IntToText(g_ifCounter);
  // Example with counter 3: the first IF's label ends in 3, and a second IF on the line before any
  // ENDIF gets 3_1.
  if (!g_ifLabels.empty()) label += u"_" + core::IntToText(static_cast<long long>(g_ifLabels.size()));
  String code;
  if (!NeedsGeneralPath(condition)) code = FastPath(condition, label);
  if (code.empty()) code = CompileCompoundIfCondition(condition, label);
  // An IF that compiled to nothing pushes no label, so ELSE and ENDIF do not see it.
  if (!code.empty()) g_ifLabels.push_back(label);
  return code;
}

String CompileElseStatement(const String& line) {
  if (core::LeftText(line, 8) != u"_*else*_") return u"";
  // Each ELSE and each ENDIF takes a number. With counter 0 and one pending label 0, ELSE emits a
  // jump to label 1, defines label 0 and leaves label 1 on the stack; ENDIF then takes 1, defines
  // it and skips the stacked copy.
  const int n = g_ifCounter++;
  const String end = core::g_condLabelPrefix + core::IntToText(n + 1);
  String falseLabel = core::g_condLabelPrefix + core::IntToText(n);
  // With no pending IF, both labels come from the counter alone.
  if (!g_ifLabels.empty()) {
    falseLabel = g_ifLabels.back();
    g_ifLabels.back() = end;  // the line's ENDIF defines the end of the ELSE part
  }
  return u"jp " + end + core::g_crlf + falseLabel + u":" + core::g_crlf;
}

String CompileEndIfStatement(const String& line) {
  if (core::LeftText(line, 9) != u"_*endif*_") return u"";
  const int n = g_ifCounter++;
  // Label n is defined first; when it equals a pending label, the loop below skips that label so
  // it is not defined twice.
  String code = core::g_condLabelPrefix + core::IntToText(n) + u":" + core::g_crlf;
  // Labels of the IFs on the line that no ELSE has defined, innermost first.
  for (auto label = g_ifLabels.rbegin(); label != g_ifLabels.rend(); ++label)
    if (*label != core::g_condLabelPrefix + core::IntToText(n)) code += *label + u":" + core::g_crlf;
  // After clearing, the next IF gets no suffix.
  g_ifLabels.clear();
  return code;
}

}  // namespace statements
