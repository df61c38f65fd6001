/*
 * Turns the argument text of graphics statements into parts and into small pieces of Z80 code.
 * SplitCoordinateArguments first marks the parentheses of coordinate pairs and any separating dash
 * in one pass. A second pass drops or converts those marks, and the result is split at commas.
 * CheckPairAt checks one pair on its own, and PushGraphicsPoint and ValueToAKeeping emit operand
 * code that stores, pushes or preserves registers so that later operands can be compiled after it.
 */
#include "statements/graphics_args.h"

#include <algorithm>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/type_codes.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"

namespace statements {

std::optional<std::vector<String>> SplitCoordinateArguments(const String& text,
                                                            const CoordinateSplit& how) {
  // Example with window {0,1,2} and dash on: "(1,2)-(3,4),15" is marked "{1,2}@{3,4},15", then
  // becomes "1,2,3,4,15" and splits into five parts. The comma inside each pair is counted, so the
  // second pair opens at count 1 and closes at count 2.
  int depth = 0, commas = 0;
  bool inPair = false;  // the parentheses open at depth 1 are a pair's
  String marked;
  for (char16_t c : text) {
    // A comma inside an operand's own parentheses, as in an element M(1,2),
    // separates nothing.
    if (c == u',' && (depth == 0 || (depth == 1 && inPair))) ++commas;
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    bool inWindow = std::find(how.window.begin(), how.window.end(), commas) != how.window.end();
    // inPair is fixed when a parenthesis opens at depth 1, so the commas inside it count only when
    // that opening fell in the window.
    if (c == u'(' && depth == 1) inPair = inWindow;
    if (inWindow && c == u'(' && depth == 1) {
      marked.push_back(u'{');
    } else if (inWindow && c == u')' && depth == 0) {
      marked.push_back(u'}');
    } else if (inWindow && how.dash && c == u'-' && depth == 0) {
      // Outside the window a "-" is a minus sign of a colour or a page.
      marked.push_back(u'@');
    } else {
      marked.push_back(c);
    }
  }
  // depth is the balance left after the whole text.
  if (how.balance && depth != 0) {
    core::ReportError(1);
    return std::nullopt;
  }
  String out;
  for (char16_t c : marked) {
    if (c == u'{' || c == u'}') continue;
    if (c == u'@' && how.atSplits) c = u',';
    if (c == u' ' && how.blanks) continue;
    out.push_back(c);
  }
  out = core::Trim(out);
  if (!core::Contains(out, u",")) {
    core::ReportError(1);
    return std::nullopt;
  }
  return SplitAtCommas(out);
}

bool CheckPairAt(const String& text, int commasBefore) {
  int depth = 0, commas = 0, inner = 0;
  bool started = false;
  for (char16_t c : text) {
    if (!started) {
      if (depth == 0 && c == u',') ++commas;
      if (c == u'(') ++depth;
      if (c == u')') --depth;
      // Before the pair, top-level commas are counted, and blanks, the commas themselves and
      // everything before the wanted argument are skipped; the first other character must open
      // depth 1.
      if (commas < commasBefore || c == u',' || c == u' ' || depth < 0) continue;
      if (c != u'(' || depth != 1) break;
      started = true;
      continue;
    }
    if (c == u'(') ++depth;
    // inner counts only commas directly inside the pair, since a nested call's commas sit at depth
    // 2. With "(1),15" the pair closes with inner 0, so the loop breaks into the error.
    if (c == u')' && --depth == 0) {
      if (inner == 1) return true;
      break;
    }
    if (c == u',' && depth == 1) ++inner;
  }
  core::ReportError(1);
  return false;
}

// Blanks around the word mean nothing: ", Xor" is ",Xor".
String LogicalOperationToCode(const String& word) {
  String upper = core::ToUpper(core::Trim(word));
  if (upper == u"AND") return u"1";
  if (upper == u"OR") return u"2";
  if (upper == u"XOR") return u"3";
  core::ReportError(1);
  return u"0";
}

std::vector<String> SplitAtCommas(const String& text) { return SplitOperands(text); }

bool CheckPartCount(const std::vector<String>& parts, size_t least, size_t most) {
  if (parts.size() >= least && parts.size() <= most) return true;
  core::ReportError(1);
  return false;
}

String PushGraphicsPoint(const String& x, const String& y, bool pushY) {
  String code = expr::CompileExpressionToHL(x) + Lines({u"ld (64695),hl", u"push hl"}) +
                expr::CompileExpressionToHL(y) + Lines({u"ld (64697),hl"});
  return pushY ? code + Lines({u"push hl"}) : code;
}

String ValueToAKeeping(const String& operand, bool keepDE) {
  String code = expr::CompileExpressionToA(operand);
  if (!core::g_exprClobbersHL) return code;
  // The pushes enclose the whole operand code, so HL (and DE) come back as they were before it.
  if (keepDE) return Lines({u"push hl", u"push de"}) + code + Lines({u"pop de", u"pop hl"});
  return Lines({u"push hl"}) + code + Lines({u"pop hl"});
}

bool IsSingleLoadOperand(const String& operand) {
  // The text is judged without enclosing parentheses around it.
  String e = core::WithoutEnclosingParentheses(core::PlainNumberText(operand));
  if (core::IsWholeHexNumber(e)) return true;
  int type = core::StatementOperandType(e);
  return type == core::kByteType || type == core::kIntType || type == core::kNumericLiteralType;
}

}  // namespace statements
