#include "statements/for_next.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/statement_state.h"
#include "statements/statement_text.h"

namespace statements {

namespace {

const String kForToken = u"_*for*_";
const String kNextToken = u"_*next*_";
const String kCompareLibrary = u"func\\f32\\f32compare1.z80";
constexpr int kEntriesPerLoop = 4;

using core::Lines;

// What NEXT needs of one loop, as FOR left it on the stack.
struct Loop {
  String variable, step, label, end;
  bool down = false;
};

// ---- FOR ----------------------------------------------------------------------

std::vector<String> ForPieces(const String& argument) {
  String text = core::ReplaceAll(argument, u"_*to*_", u"=");
  text = core::ReplaceAll(text, u"_*step*_", u"=");
  return core::SplitText(text, u"=");
}

// A step is one written number, or written numbers and operators worked out
// now ("1+1" is 2); zero would never end the loop. The number as NEXT
// writes it, or nothing after a reported error.
std::optional<String> StepNumber(const String& written) {
  if (core::Contains(written, u"$")) {
    core::ReportErrorText(u"Step must be a number written in decimal, not " + written);
    return std::nullopt;
  }
  String step = written;
  const core::OperandKind kind = core::KindOfOperand(written);
  const std::optional<double> value = core::WrittenNumbersValue(written);
  if (kind == core::OperandKind::kWrittenNumbers && value) {
    step = core::WrittenValueText(*value);
  } else if (kind != core::OperandKind::kWrittenNumber) {
    // Digits and signs that are no number, such as 2- or 0.5.5, are named.
    core::ReportErrorText(core::LookupOperandType(written) == core::kNumericLiteralType
                              ? u"Step must be a number, not the expression " + written
                              : String(u"Step must be a number"));
    return std::nullopt;
  }
  if (core::ParseFloatText(step) == 0.0f) {
    core::ReportErrorText(u"Step must not be zero");
    return std::nullopt;
  }
  return step;
}

// In a BYTE or INT loop a written number with a zero fraction is the whole
// number it is worth, as 4/2 is: Step 2.0 is Step 2, To 6,0 is To 6.
String AsWholeNumber(int type, const String& written) {
  if (type != core::kByteType && type != core::kIntType) return written;
  if (!core::IsOneWrittenNumber(written) || core::Contains(written, u"$")) return written;
  if (!core::Contains(written, u".") && !core::Contains(written, u",")) return written;
  const std::optional<double> value = core::WrittenNumbersValue(written);
  if (!value || *value != std::trunc(*value)) return written;
  return core::WrittenValueText(*value);
}

// An end of written numbers and operators is the plain number it equals
// (9+1 is 10), unless that number has a fraction and the loop counts in
// whole numbers: such an end (To 211/6) is compared as the program computes
// it, as it always was.
String PlainEnd(int type, const String& end) {
  const String plain = core::PlainNumberText(end);
  const bool whole = type == core::kByteType || type == core::kIntType;
  if (whole && (core::Contains(plain, u".") || core::Contains(plain, u","))) return end;
  return plain;
}

// BYTE and INT loops count in whole numbers within their type; a written end
// outside the type could never be reached.
bool CheckWholeLoopValues(int type, const String& step, const String& end) {
  if (type != core::kByteType && type != core::kIntType) return true;
  if (core::Contains(step, u".") || core::Contains(step, u",")) {
    core::ReportErrorText(u"Step must be a whole number");
    return false;
  }
  long long s = core::ReadDecimalPrefix(step);
  if (type == core::kByteType ? (s < -255 || s > 255) : (s < -32768 || s > 32767)) {
    core::ReportErrorText(u"Step out of range");
    return false;
  }
  if (core::StatementOperandType(end) != core::kNumericLiteralType) return true;
  if (core::Contains(end, u".") || core::Contains(end, u",")) {
    core::ReportErrorText(u"End value must be a whole number");
    return false;
  }
  long long e = core::ReadDecimalPrefix(end);
  if (type == core::kByteType ? (e < 0 || e > 255) : (e < -32768 || e > 32767)) {
    core::ReportErrorText(u"End value out of range");
    return false;
  }
  return true;
}

bool CheckRoomForLoop() {
  if (g_forStackTop + kEntriesPerLoop <= kForStackCapacity) return true;
  core::ReportErrorText(u"Too many nested FOR loops: " + core::IntToText(kForStackCapacity / kEntriesPerLoop) +
                        u" For loops may be open at once, one inside the other");
  return false;
}

// ---- NEXT: increment ------------------------------------------------------------

// The loop ends, through "<label>_4", when the next value leaves the type's
// range: the carry of a BYTE sum (its absence for a negative step) or the
// signed overflow of an INT sum.
String ExitLabel(const Loop& loop) { return loop.label + u"_4"; }

String ByteStepOperand(const String& step) {
  long long s = core::ReadDecimalPrefix(step);
  return s < -128 ? core::IntToText(256 + s) : step;
}

String Increment(const Loop& loop, int type, const String& var) {
  if (type == core::kByteType)
    return Lines({u"ld a,(" + var + u")", u"ld b," + ByteStepOperand(loop.step), u"add a,b",
                  u"ld (" + var + u"),a", (loop.down ? u"jp nc," : u"jp c,") + ExitLabel(loop)});
  if (type == core::kIntType)
    return Lines({u"ld hl,(" + var + u")", u"ld de," + loop.step, u"or a", u"adc hl,de",
                  u"ld (" + var + u"),hl", u"jp pe," + ExitLabel(loop)});
  return expr::CompileAssignment(loop.variable + u"=" + loop.variable + loop.step);
}

// ---- NEXT: end tests ---------------------------------------------------------------

String ByteTest(const Loop& loop, int endType, const String& var) {
  String code;
  if (endType == core::kNumericLiteralType) {
    code = loop.down ? Lines({u"ld b," + loop.end, u"ld a,(" + var + u")"})
                     : Lines({u"ld a,(" + var + u")", u"ld b,a", u"ld a," + loop.end});
  } else {
    String endVar = core::GetAsmOperand(loop.end);
    code = loop.down ? Lines({u"ld a,(" + endVar + u")", u"ld b,a", u"ld a,(" + var + u")"})
                     : Lines({u"ld a,(" + var + u")", u"ld b,a", u"ld a,(" + endVar + u")"});
  }
  return code + Lines({u"sub b", u"jp nc," + loop.label});
}

// Up: HL = end, DE = variable; down: HL = variable, DE = end.
String IntTestOperands(const Loop& loop, int endType, const String& var) {
  if (endType == core::kNumericLiteralType)
    return loop.down ? Lines({u"ld de," + loop.end, u"ld hl,(" + var + u")"})
                     : Lines({u"ld hl," + loop.end, u"ld de,(" + var + u")"});
  String endVar = core::GetAsmOperand(loop.end);
  if (endType == 2)
    return loop.down ? Lines({u"ld de,(" + endVar + u")", u"ld hl,(" + var + u")"})
                     : Lines({u"ld hl,(" + endVar + u")", u"ld de,(" + var + u")"});
  return loop.down ? Lines({u"ld a,(" + endVar + u")", u"ld e,a", u"ld d,0", u"ld hl,(" + var + u")"})
                   : Lines({u"ld a,(" + endVar + u")", u"ld l,a", u"ld h,0", u"ld de,(" + var + u")"});
}

// Goes on while HL >= DE as signed numbers: with different signs the operands
// are exchanged, so that the unsigned subtraction gives the signed answer.
String SignedContinueTest(const String& label) {
  return Lines({u"bit 7,h", u"jr z," + label + u"_1", u"bit 7,d", u"jr z," + label + u"_2",
                u"jr " + label + u"_3", label + u"_2:", u"ex de,hl", label + u"_3:", u"or a",
                u"sbc hl,de", u"jp nc," + label, u"jr " + label + u"_4", label + u"_1:", u"bit 7,d",
                u"jr z," + label + u"_3", u"jr " + label + u"_2", label + u"_4:"});
}

String FloatEndIntoVarflo5(const String& end) {
  if (core::StatementOperandType(end) != core::kNumericLiteralType)
    return expr::CompileAssignment(u"VARFLO5=" + end);
  std::array<int, 4> b = expr::FloatLiteralToBytes(end);
  return Lines({u"ld hl," + core::IntToText(b[0] + 256 * b[1]),
                u"ld (" + core::GetAsmOperand(u"VARFLO5") + u"),hl",
                u"ld hl," + core::IntToText(b[2] + 256 * b[3]),
                u"ld (" + expr::GetAsmOperandHighWord(u"VARFLO5") + u"),hl"});
}

String FloatTest(const Loop& loop) {
  String code = expr::CompileAssignment(u"VARFLO7=" + loop.variable);
  code += FloatEndIntoVarflo5(loop.end);
  core::RequireLibraryFile(kCompareLibrary);
  String value = core::GetAsmOperand(u"VARFLO7"), end = core::GetAsmOperand(u"VARFLO5");
  code += loop.down ? Lines({u"ld de," + value, u"ld hl," + end})
                    : Lines({u"ld hl," + value, u"ld de," + end});
  return code + Lines({u"call func_cmp_hl_de", u"jp nc," + loop.label});
}

bool IsInlineEnd(int endType) {
  return endType == core::kNumericLiteralType || endType == 1 || endType == 2;
}

String EndTest(const Loop& loop, int type, const String& var) {
  int endType = core::StatementOperandType(loop.end);
  if (type == core::kIntType && IsInlineEnd(endType))
    return IntTestOperands(loop, endType, var) + SignedContinueTest(loop.label);
  String test = type == core::kByteType && IsInlineEnd(endType) ? ByteTest(loop, endType, var) : FloatTest(loop);
  return type == core::kByteType || type == core::kIntType ? test + ExitLabel(loop) + u":" + core::g_crlf : test;
}

String WithHexEnd(const String& end) {
  if (!core::IsWholeHexNumber(end)) return end;
  return core::IntToText(core::HexTextToInt(end.substr(1)));
}

// Takes the step, label and end of the innermost loop; a positive step gets
// its "+", a "$" end becomes decimal.
Loop PopLoopRest(const String& variable) {
  Loop loop;
  loop.variable = variable;
  loop.step = PopForStack();
  float v = core::ParseFloatText(loop.step);
  if (v > 0) loop.step = u"+" + loop.step;
  loop.down = v < 0;
  loop.label = PopForStack();
  loop.end = WithHexEnd(PopForStack());
  return loop;
}

}  // namespace

void PushForStack(const String& entry) {
  if (g_forStackTop >= static_cast<int>(g_forStack.size())) g_forStack.resize(g_forStackTop + 1);
  g_forStack[g_forStackTop++] = entry;
}

String PopForStack() {
  if (g_forStackTop <= 0) return String();
  return g_forStack[--g_forStackTop];
}

String CompileForStatement(const String& line) {
  if (!BeginsWithToken(line, kForToken)) return String();
  std::vector<String> pieces = ForPieces(ArgumentText(line, kForToken));
  if (pieces.size() < 3) {
    core::ReportError(1);
    return String();
  }
  // A group around the whole end or step means the value itself: "(10)" is
  // the written number 10. An element is its entry however its indexes are
  // written, so that N( 1 ) is counted and compared as N(1) is.
  String variable = core::DeclaredElementName(core::Trim(pieces[0])), start = core::Trim(pieces[1]),
         end = core::DeclaredElementName(core::WithoutEnclosingSign(pieces[2]));
  if (core::FindVariableIndex(variable) < 0) {
    if (!core::ReportIfWrittenIndexOutside(variable)) core::ReportNotDeclared(variable);
    return String();
  }
  const int type = core::LookupOperandType(variable);
  end = AsWholeNumber(type, PlainEnd(type, end));
  // Reports the errors of the start and end values before the step is checked.
  expr::CompileAssignment(variable + u"=" + start);
  expr::CompileAssignment(variable + u"=" + end);
  if (core::g_compileErrorFlag) return String();
  String written = pieces.size() > 3 ? core::WithoutEnclosingParentheses(pieces[3]) : String(u"1");
  if (core::StartsWith(written, u"+")) written = core::Trim(written.substr(1));  // NEXT writes the sign
  std::optional<String> number = StepNumber(written);
  if (!number || !CheckRoomForLoop()) return String();
  const String step = AsWholeNumber(type, *number);
  if (!CheckWholeLoopValues(type, step, WithHexEnd(end))) return String();
  String code = expr::CompileAssignment(variable + u"=" + start);
  String label = core::g_forLabelPrefix + core::IntToText(g_forCounter++);
  for (const String& entry : {end, label, step, variable}) PushForStack(entry);
  return code + label + u":" + core::g_crlf;
}

namespace {

// Next J,I of MSX-BASIC closes two loops; here each loop has its own Next.
bool ReportIfSeveralNextVariables(const String& argument) {
  const std::vector<String> names = core::SplitTopLevelCommas(argument);
  if (names.size() < 2) return false;
  String statements;
  for (size_t i = 0; i < names.size(); ++i)
    statements += (i == 0 ? u"" : i + 1 == names.size() ? u" and " : u", ") + (u"Next " + core::Trim(names[i]));
  core::ReportErrorText(u"Next takes one variable: write " + statements + u" as " +
                        (names.size() == 2 ? String(u"two") : core::IntToText(static_cast<long long>(names.size()))) +
                        u" statements");
  return true;
}

}  // namespace

String CompileNextStatement(const String& line) {
  if (!BeginsWithToken(line, kNextToken)) return String();
  String argument = ArgumentText(line, kNextToken);
  if (ReportIfSeveralNextVariables(argument)) return String();
  bool loopOpen = g_forStackTop > 0;
  String variable = PopForStack();
  if (argument.empty() && !loopOpen) {
    core::ReportErrorText(u"Next without For");
    return String();
  }
  argument = argument.empty() ? variable : core::DeclaredElementName(argument);
  if (argument != variable) {
    core::ReportErrorText(loopOpen ? String(u"Variable not corresponding")
                                   : u"Variable not corresponding: Next " + argument + u" without For");
    return String();
  }
  Loop loop = PopLoopRest(variable);
  int type = core::LookupOperandType(variable);
  String var = core::GetAsmOperand(variable);
  return Increment(loop, type, var) + EndTest(loop, type, var);
}

}  // namespace statements
