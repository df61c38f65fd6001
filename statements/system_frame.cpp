/*
 * Implements the shared steps of the sound, storage and system statement compilers: the argument
 * split checked against FrameRules, the variable label lookup in the global name tables, the disk
 * system test, the page byte for each target, quoted file names, literal numbers, and
 * record-number range checks. A check is made at compile time when the number is written, else
 * emitted as a test. Errors are reported through core and signalled by an empty optional.
 */
#include "statements/system_frame.h"

#include <algorithm>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/asm_lines.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"

namespace statements {

std::optional<std::vector<String>> StatementArguments(const String& line, const String& token,
                                                      const FrameRules& rules) {
  if (!BeginsWithToken(line, token)) return std::nullopt;
  String arguments = ArgumentText(line, token);
  if (arguments.empty() && rules.emptyIsError) {
    core::ReportError(1);
    return std::nullopt;
  }
  // Without comma or count rules the text is not split, so "A,B" stays one part.
  if (!rules.needsComma && rules.minParts == 0 && rules.maxParts == 0)
    return std::vector<String>{arguments};
  std::vector<String> parts = SplitOperands(arguments);
  // Only top-level parts count: a comma inside parentheses or quotes does not meet needsComma.
  if (rules.needsComma && parts.size() < 2) {
    core::ReportError(1);
    return std::nullopt;
  }
  // Zero disables a bound: with minParts 2 and maxParts 3, "1,2,3,4" gets the count message.
  if ((rules.minParts && parts.size() < rules.minParts) ||
      (rules.maxParts && parts.size() > rules.maxParts)) {
    if (rules.countMessage.empty())
      core::ReportError(1);
    else
      core::ReportErrorText(rules.countMessage);
    return std::nullopt;
  }
  return parts;
}

std::optional<String> FindVariableLabel(const String& operand) {
  String name = core::DeclaredElementName(core::Trim(operand));
  // A linear search over the parallel name arrays; the first equal entry wins.
  for (int i = 0; i < core::g_variableCount; ++i) {
    if (core::g_varNames[static_cast<size_t>(i)] == name)
      return core::g_varAsmNames[static_cast<size_t>(i)];
  }
  // An out-of-range index report takes precedence, and no second message follows.
  if (core::ReportIfWrittenIndexOutside(name)) return std::nullopt;
  // A declared name in parentheses gets the message that targets are named.
  if (core::IsDeclaredNameInParentheses(name))
    core::ReportNotDeclared(name);
  else
    core::ReportError(1);
  return std::nullopt;
}

String SkipWithoutDiskSystem(const String& skip) {
  // The byte at $F37D is compared with $C3, the Z80 JP opcode; any other byte takes the jump to
  // skip.
  return core::Lines({u"ld a,($f37d)", u"cp $c3", u"jr nz," + skip});
}

String SkipWithoutDiskSystem(const String& skip, const String& over) {
  return core::Lines({u"ld a,($f37d)", u"cp $c3", core::JumpOver(u"nz", skip, over)});
}

std::optional<int> PageByte(int page) {
  // Page 3 gives 6 for target 0 and 5 for target 1.
  if (core::g_target == 0) return 2 * page;
  if (core::g_target == 1) return page + 2;
  return std::nullopt;
}

// A blank after the comma belongs to no operand: , "A.DAT" names A.DAT.
String WithoutOuterParentheses(const String& part) {
  const String text = core::Trim(part);
  // Parentheses are removed only when the trimmed text starts with "(".
  return core::StartsWith(text, u"(") ? core::WithoutEnclosingParentheses(text) : text;
}

std::optional<String> QuotedFileName(const String& operand) {
  const String part = WithoutOuterParentheses(operand);
  // Both ends must be quotes after stripping: ( "A.DAT" ) gives A.DAT, while A.DAT without quotes
  // is a Syntax Error.
  if (core::LeftText(part, 1) != u"\"" || core::RightText(part, 1) != u"\"") {
    core::ReportError(1);
    return std::nullopt;
  }
  return core::Unquote(part);
}

// Long literals stay above every bound instead of overflowing.
constexpr long long kHugeLiteral = 1LL << 40;

std::optional<long long> LiteralNumber(const String& operand) {
  String text = core::Trim(operand);
  // A "$" prefix selects hex digits of either case; any sign, blank or other character inside the
  // text makes it no literal.
  bool hex = core::LeftText(text, 1) == u"$";
  String digits = hex ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  for (char16_t c : digits) {
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return std::nullopt;
    // The clamp holds value at or below 2^40 before each step, so value * 16 + 15 never comes near
    // overflow.
    value = std::min(value * (hex ? 16 : 10) + d, kHugeLiteral);
  }
  return value;
}

std::optional<int> WrittenNumber(const String& operand, const String& statement) {
  String text = core::WithoutEnclosingSign(operand);  // +2 is 2
  bool negative = core::StartsWith(text, u"-");
  std::optional<long long> value = LiteralNumber(negative ? text.substr(1) : text);
  if (!value) {
    core::ReportErrorText(statement + u" needs a written number: " + core::Trim(operand));
    return std::nullopt;
  }
  // The magnitude is capped at 2^20 (1048576) so it fits an int: "-$10" gives -16.
  int magnitude = static_cast<int>(std::min(*value, kHugeLiteral >> 20));
  return negative ? -magnitude : magnitude;
}

std::optional<String> RecordNumberToA(const String& number, int count, const String& rangeMessage,
                                      const String& skip) {
  // A written number is checked here: with count 41, "41" is reported and "40" compiles with no
  // test.
  std::optional<long long> literal = LiteralNumber(core::WithoutEnclosingParentheses(core::PlainNumberText(number)));
  if (literal && *literal >= count) {
    core::ReportErrorText(rangeMessage);
    return std::nullopt;
  }
  String out = expr::CompileExpressionToA(number);
  // cp leaves carry clear when A >= count, so jr nc skips: with count 48, A = 48 jumps to skip.
  if (!literal) out += core::Lines({u"cp " + core::IntToText(count), u"jr nc," + skip});
  return out;
}

String Line(const String& text) { return core::Lines({text}); }

}  // namespace statements
