/*
 * Turns one binary step into assembly text. CompileBinaryOperation looks up each operand's type
 * and assembly name and copies the operator's row into the BinaryStep. It then hands the step to
 * the boolean section or the arithmetic section, where ArithmeticCase picks one family of cases by
 * the three types. Every failure reports an error and returns empty text.
 */
#include "expr/binary_operation.h"

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/library_files.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/binary_cases.h"
#include "expr/codegen_helpers.h"

namespace expr {

namespace {

// The fields are copied unchanged into the BinaryStep, and boolean alone chooses BooleanSection
// over ArithmeticSection.
struct OperatorRow {
  const char16_t* op;
  const char16_t* lib;
  const char16_t* call;
  const char16_t* boolInstruction;
  bool boolean;
};

const OperatorRow kBinaryOperatorTable[] = {
    {u"*", u"func\\f32\\f32mul.z80", u"call f32mul", u"", false},
    {u"/", u"func\\f32\\f32div.z80", u"call f32div", u"", false},
    {u"+", u"func\\f32\\f32add.z80", u"call f32add", u"", false},
    {u"-", u"func\\f32\\f32sub.z80", u"call f32sub", u"", false},
    {u"^", u"func\\f32\\f32pow.z80", u"call f32pow", u"", false},
    {u"%", u"", u"call op_module", u"", true},
    {u"&", u"", u"call bool_and", u"and b", true},
    {u"|", u"", u"call bool_or", u"or b", true},
    {u"~", u"", u"call bool_xor", u"xor b", true},
};

// The first row whose op matches wins; on false the step's row fields stay empty and the caller
// reports error 1.
bool FillOperatorRow(BinaryStep& s) {
  for (const OperatorRow& row : kBinaryOperatorTable) {
    if (s.op != row.op) continue;
    s.lib = row.lib;
    s.call = row.call;
    s.boolInstruction = row.boolInstruction;
    s.boolean = row.boolean;
    return true;
  }
  return false;
}

bool IsStringOperand(int type) { return type == kStringType || type == core::kQuotedLiteralType; }
bool IsNumberOperand(int type) { return IsNumericType(type) || IsLiteral(type); }

// Exactly one family answers each triple of types; none answers the rest.
CaseEnd ArithmeticCase(const BinaryStep& s, String& code) {
  // Two text operands go to the join family even with a numeric destination; it answers kNoMatch
  // there, and error 6 follows.
  if (IsStringOperand(s.leftType) && IsStringOperand(s.rightType)) return CompileStringJoin(s, code);
  if (!IsNumericType(s.destType) || !IsNumberOperand(s.leftType) || !IsNumberOperand(s.rightType))
    return CaseEnd::kNoMatch;
  bool anyFloat = s.destType == kFloatType || s.leftType == kFloatType || s.rightType == kFloatType;
  // Two literals take the float path even into an INT, so 3 + 4 stages both as floats.
  if (anyFloat || (IsLiteral(s.leftType) && IsLiteral(s.rightType))) return CompileFloatPath(s, code);
  // Any numeric destination other than INT goes to the BYTE family.
  return s.destType == kIntType ? CompileIntCase(s, code) : CompileByteCase(s, code);
}

// A work cell's name means nothing to the user: the operand is then named
// by its side.
bool IsCompilersName(const String& operand) { return core::IsWorkCellName(operand) || core::IsResultName(operand); }

// A text joined with a number: which operand is the number, and how it
// becomes a text.
String JoinMismatchMessage(const BinaryStep& s) {
  bool leftNumber = IsNumberOperand(s.leftType);
  const String& number = leftNumber ? s.left : s.right;
  String named = IsCompilersName(number) ? String(leftNumber ? u"the left operand" : u"the right operand")
                                        : number;
  // For STRING = "A" + 5 the hint reads STR(5); a work cell's name would mean nothing to the user,
  // so it becomes STR(N).
  String example = IsCompilersName(number) ? String(u"STR(N)") : u"STR(" + number + u")";
  return core::ErrorMessageText(6) + u": + joins two texts, and " + named +
         u" is a number: " + example + u" makes it a text";
}

String ArithmeticSection(const BinaryStep& s) {
  String code;
  CaseEnd end = ArithmeticCase(s, code);
  if (end == CaseEnd::kNoMatch) {
    bool mixed = (IsStringOperand(s.leftType) && IsNumberOperand(s.rightType)) ||
                 (IsNumberOperand(s.leftType) && IsStringOperand(s.rightType));
    // Only a "+" into a STRING with one text and one number gets the explanatory message; every
    // other mismatch is plain error 6.
    if (mixed && s.op == u"+" && s.destType == kStringType)
      core::ReportErrorText(JoinMismatchMessage(s));
    else
      core::ReportError(6);
    return String();
  }
  // Inline code calls no operator routine; the float path does, so the row's file (f32add for "+")
  // is required only here.
  if (end == CaseEnd::kFloatPath) core::RequireLibraryFile(s.lib);
  return code;
}

String BooleanSection(const BinaryStep& s) {
  bool handled = false;
  String code = CompileBooleanSection(s, handled);
  if (!handled) core::ReportError(6);
  return code;
}

}  // namespace

bool IsLiteral(int type) { return type == core::kNumericLiteralType; }

// A BYTE is read through A, so only its own byte is touched, and H is cleared to widen it; any
// other type reads the whole word.
String LoadIntoHL(int type, const String& operand) {
  String code;
  if (type == kByteType)
    AppendLines(code, {u"ld a,(" + operand + u")", u"ld l,a", u"ld h,0"});
  else
    AppendLines(code, {u"ld hl,(" + operand + u")"});
  return code;
}

String LoadIntoDE(int type, const String& operand) {
  String code;
  if (type == kByteType)
    AppendLines(code, {u"ld a,(" + operand + u")", u"ld e,a", u"ld d,0"});
  else
    AppendLines(code, {u"ld de,(" + operand + u")"});
  return code;
}

String WordImmediate(const String& literal) {
  long long value = core::ReadDecimalPrefix(literal);
  // Values from -32768 through 65535 fit a 16-bit immediate as written, so "-1" stays "-1"; 70000
  // goes through IntWordValue instead.
  return value >= -32768 && value <= 65535 ? literal : IntWordValue(literal);
}

String StoreHL(const BinaryStep& s) {
  String code;
  AppendLines(code, {u"ld (" + s.dest + u"),hl"});
  return code;
}

String StoreLowByte(const BinaryStep& s) {
  String code;
  AppendLines(code, {u"ld a,l", u"ld (" + s.dest + u"),a"});
  return code;
}

String CompileBinaryOperation(const String& destination, const String& left, const String& op,
                              const String& right) {
  BinaryStep s;
  s.op = op;
  s.left = left;
  s.right = right;
  s.destType = core::LookupOperandType(destination);
  s.dest = core::GetAsmOperand(destination);
  s.leftType = core::LookupOperandType(left);
  s.leftOperand = core::GetAsmOperand(left);
  s.rightType = core::LookupOperandType(right);
  s.rightOperand = core::GetAsmOperand(right);
  // The first undeclared name, checked in the order destination, left, right, is the one reported.
  if (s.destType == 0 || s.leftType == 0 || s.rightType == 0) {
    core::ReportNotDeclared(s.destType == 0 ? destination : s.leftType == 0 ? left : right);
    return String();
  }
  if (!FillOperatorRow(s)) {
    core::ReportError(1);
    return String();
  }
  // Only the row's boolean flag chooses the section, so "%" goes to BooleanSection whatever its
  // operand types.
  return s.boolean ? BooleanSection(s) : ArithmeticSection(s);
}

}  // namespace expr
