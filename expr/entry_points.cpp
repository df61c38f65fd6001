#include "expr/entry_points.h"

#include <optional>
#include <vector>

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/binary_operation.h"
#include "expr/builtin_functions.h"
#include "expr/codegen_helpers.h"
#include "expr/decompose.h"
#include "expr/expr_state.h"
#include "expr/literals.h"
#include "expr/move_step.h"
#include "expr/step_lines.h"

namespace expr {

namespace {

const String kFloatToIntLibrary = u"func\\f32\\f32toi16.z80";

// Blanks outside double quotes mean nothing to an expression; those inside
// belong to a string literal.
String RemoveBlanksOutsideQuotes(const String& text) {
  String out;
  bool quoted = false;
  for (char16_t c : text) {
    if (c == u'"') quoted = !quoted;
    if (c != u' ' || quoted) out += c;
  }
  return out;
}

// Where a computed value for an element of the array waits before the move.
String ElementValueScratch(const String& element) {
  switch (core::LookupVariableType(CallNameText(element))) {
    case kByteType: return u"VARBYT7";
    case kIntType: return u"VARINT5";
    case kFloatType: return u"VARFLO7";
    case kStringType: return u"VARSTR4";
    default: return String();
  }
}

// A computed value goes straight to a variable, or through the scratch of the
// element type into an element.
template <typename Compute>
String IntoDestination(const String& dest, Compute compute) {
  if (!core::IsArrayAccess(dest)) return compute(dest);
  String scratch = ElementValueScratch(dest);
  if (scratch.empty()) return String();
  String code = compute(scratch);
  return code.empty() ? code : code + CompileMoveStep(dest, scratch);
}

bool IsScratchName(const String& name) { return core::IsWorkCellName(name); }

// What the program wrote for the argument of a call: the steps compute an
// argument such as K+1 or AB(1) into a scratch cell nobody wrote, so a
// message names the first computed argument of such a call instead.
String WrittenArgument(const String& written, const String& name, const String& argument) {
  if (!IsScratchName(argument)) return argument;
  const String upper = core::ToUpper(written), call = name + u"(";
  for (size_t at = upper.find(call); at != String::npos; at = upper.find(call, at + 1)) {
    const size_t open = at + name.size(), close = core::ClosingParenthesis(written, open);
    if (close == String::npos) break;
    const String inner = core::WithoutEnclosingParentheses(written.substr(open + 1, close - open - 1));
    if (!core::IsNumericText(inner) && inner.find_first_of(u"+-*/^%&|~(") != String::npos) return inner;
  }
  return argument;
}

String CompileOperandStep(const String& dest, const String& source, const String& left, const String& written) {
  String name = CallNameText(left);
  // An array named as a function (Pad) is read as the array.
  if (core::IsVariableDeclared(left) || core::IsArrayVariable(name) || !core::IsBuiltinFunctionName(name))
    return CompileMoveStep(dest, source);
  String argument = CallArgumentText(left);
  String code = IntoDestination(dest, [&](const String& d) { return CompileBuiltinFunction(d, argument, name); });
  // GETKEY reads a key the program names: a variable or a text names none.
  if (code.empty() && !core::g_compileErrorFlag && name == u"GETKEY" && core::LookupOperandType(dest) != kStringType)
    core::ReportErrorText(u"GETKEY takes a key name such as KEYA or a written number, not " +
                          WrittenArgument(written, name, argument));
  return code;
}

String CompileStep(const String& step, const String& written) {
  auto parts = core::SplitAtLastAssign(step);
  const String& dest = parts[0];
  StepSource s = ScanStepSource(parts[1], IsBinaryOperatorText, MinusAfterParen::IsSign);
  if (s.operatorCount == 0) return CompileOperandStep(dest, parts[1], s.left, written);
  if (s.operatorCount == 1)
    return IntoDestination(
        dest, [&](const String& d) { return CompileBinaryOperation(d, s.left, s.op, s.right); });
  core::ReportError(1);
  return String();
}

// Only a whole "$" number is a literal; "$E000+K" is compiled as the sum it is.
String DecimalOfHex(const String& e) {
  if (!core::IsWholeHexNumber(e)) return e;
  return core::IntToText(core::HexTextToInt(e.substr(1)));
}

// A statement's operand as the steps take it: written numbers with
// operators as the plain number they equal (9+1 is 10), a whole "$" number
// in decimal, an element of written indexes as its entry (N( 1 ) is N(1)).
String OperandText(const String& expression) {
  const String plain = core::PlainNumberText(expression);
  return core::DeclaredElementName(DecimalOfHex(core::WithoutEnclosingParentheses(plain)));
}

String Line(const String& text) { return text + core::g_crlf; }

// A written number for a register: its whole part, as an assignment would
// store it. Too large for the register it is the statement's fault, reported
// here rather than by the assembler; a "," inside means a second value where
// the statement takes one.
std::optional<String> RegisterLiteral(const String& literal, int least, int most) {
  if (core::Contains(literal, u",")) {
    core::ReportError(1);
    return std::nullopt;
  }
  if (!WrittenNumberFits(literal, least, most)) return std::nullopt;
  return core::Contains(literal, u".") ? core::IntToText(core::ReadDecimalPrefix(literal)) : literal;
}

// The code of each step of the assignment, in order.
std::vector<String> CompileSteps(const String& text) {
  DecomposeAssignment(text);
  std::vector<String> pieces;
  if (core::g_compileErrorFlag) return pieces;
  for (int i = 0; i < g_stepCount; ++i) {
    String piece = CompileStep(g_stepList[static_cast<size_t>(i)], text);
    // A step whose operand types no generator handles would silently vanish.
    if (piece.empty() && !core::g_compileErrorFlag) core::ReportError(6);
    pieces.push_back(piece);
  }
  return pieces;
}

String Joined(const std::vector<String>& pieces) {
  String code;
  for (const String& piece : pieces) code += piece;
  return code;
}

}  // namespace

String CompileAssignment(const String& text) {
  if (core::ReportIfDollarWithoutDigits(text)) return String();
  core::WrittenExpression written(core::SplitAtLastAssign(text)[1]);
  String s = RemoveBlanksOutsideQuotes(text);
  std::vector<String> pieces = CompileSteps(s);
  if (core::g_compileErrorFlag) return String();
  // A value that a statement left in a scratch cell for an element target
  // must outlive the code of the element's index, which may use that cell
  // (an element read, a temporary): then it moves first to a cell that code
  // leaves alone.
  auto parts = core::SplitAtLastAssign(s);
  const String& target = parts[0];
  const String& source = parts[1];
  if (pieces.size() < 2 || !core::IsArrayAccess(target) || !IsScratchName(source)) return Joined(pieces);
  String indexCode;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) indexCode += pieces[i];
  if (!CodeNamesScratchCell(indexCode, source)) return Joined(pieces);
  const String prefix = source.substr(0, 6);
  std::vector<String> cells;
  for (int k = 0; k < (prefix == u"VARSTR" ? 6 : 8); ++k)
    if (String cell = prefix + core::IntToText(k); cell != source) cells.push_back(cell);
  const String cell = FirstFreeScratchCell(cells, indexCode);
  if (cell.empty()) return String();
  String code = Joined(CompileSteps(cell + u"=" + source));
  code += Joined(CompileSteps(target + u"=" + cell));
  return core::g_compileErrorFlag ? String() : code;
}

String CompileExpressionToA(const String& expression) {
  core::g_exprClobbersHL = false;
  String e = OperandText(expression);
  if (e.empty()) {
    core::ReportError(1);
    return String();
  }
  String operand = core::GetAsmOperand(e);
  switch (core::StatementOperandType(e)) {
    case core::kNumericLiteralType: {
      std::optional<String> n = RegisterLiteral(e, -128, 255);
      return n ? Line(u"ld a," + *n) : String();
    }
    case kByteType:
    case kIntType: return Line(u"ld a,(" + operand + u")");
    case kFloatType:
      core::RequireLibraryFile(kFloatToIntLibrary);
      core::g_exprClobbersHL = true;
      return Line(u"ld hl," + operand) + Line(u"call f32toi16") + Line(u"ld a,l");
    default:
      core::g_exprClobbersHL = true;
      return CompileAssignment(u"VARBYT5=" + e);
  }
}

String CompileExpressionToHL(const String& expression) {
  String e = OperandText(expression);
  if (e.empty()) {
    core::ReportError(1);
    return String();
  }
  String operand = core::GetAsmOperand(e);
  switch (core::StatementOperandType(e)) {
    case core::kNumericLiteralType: {
      std::optional<String> n = RegisterLiteral(e, -32768, 65535);
      return n ? Line(u"ld hl," + *n) : String();
    }
    case kByteType: return Line(u"ld a,(" + operand + u")") + Line(u"ld l,a") + Line(u"ld h,0");
    case kIntType: return Line(u"ld hl,(" + operand + u")");
    case kFloatType:
      core::RequireLibraryFile(kFloatToIntLibrary);
      return Line(u"ld hl," + operand) + Line(u"call f32toi16");
    default: return CompileAssignment(u"VARINT4=" + e);
  }
}

String CompileByteExpressionToHL(const String& expression) {
  const String e = OperandText(expression);
  if (!e.empty() && core::StatementOperandType(e) == core::kNumericLiteralType && !RegisterLiteral(e, -128, 255))
    return String();
  return CompileExpressionToHL(expression);
}

bool CodeNamesScratchCell(const String& code, const String& cell) {
  const String operand = core::GetAsmOperand(cell);
  if (!operand.empty() && core::Contains(code, operand)) return true;
  const int type = core::LookupVariableType(cell);
  const int size = type == kIntType ? 2 : type == kFloatType ? 4 : 1;
  const int address = core::LookupVariableAddress(cell);
  for (int i = 0; i < size; ++i)
    if (core::Contains(code, u"$" + core::FormatHex4(address + i))) return true;
  return false;
}

String FirstFreeScratchCell(const std::vector<String>& cells, const String& code) {
  for (const String& cell : cells)
    if (!CodeNamesScratchCell(code, cell)) return cell;
  ReportExpressionTooComplex();
  return String();
}

}  // namespace expr
