// "&", "|", "~" and "%": 16-bit integer routines (left operand in HL, right
// in DE, result in HL), FLOATs converted to integers around them, and 8-bit
// inline forms for the bitwise operators on bytes.
#include "core/library_files.h"
#include "expr/binary_cases.h"
#include "expr/codegen_helpers.h"
#include "expr/literals.h"

namespace expr {

namespace {

bool IsIntegerVariable(int type) { return type == kByteType || type == kIntType; }
bool IsBooleanOperand(int type) { return IsNumericType(type) || IsLiteral(type); }

// "and 15", "or 44", ...: the operator's instruction with an immediate.
String ImmediateInstruction(const BinaryStep& s, int value) {
  String mnemonic = s.boolInstruction.substr(0, s.boolInstruction.size() - 1);
  return mnemonic + Decimal(value);
}

// BYTE destination, BYTE op literal: only the literal's low byte matters.
String InlineWithLiteral(const BinaryStep& s) {
  return Lines({u"ld a,(" + s.leftOperand + u")", ImmediateInstruction(s, IntLiteralToBytes(s.right)[0]),
                u"ld (" + s.dest + u"),a"});
}

// BYTE destination, BYTE or INT operands: 8 bits through B.
String InlineThroughB(const BinaryStep& s) {
  return Lines({u"ld a,(" + s.leftOperand + u")", u"ld b,a", u"ld a,(" + s.rightOperand + u")",
                s.boolInstruction, u"ld (" + s.dest + u"),a"});
}

// INT or FLOAT destination, BYTE op literal. The BYTE's high byte is 0, so
// the result's high byte is the literal's for "|" and "~" and 0 for "&".
String InlineWithLiteralWidened(const BinaryStep& s) {
  auto b = IntLiteralToBytes(s.right);
  int high = s.op == u"&" ? 0 : b[1];
  String code = Lines(
      {u"ld a,(" + s.leftOperand + u")", ImmediateInstruction(s, b[0]), u"ld l,a", u"ld h," + Decimal(high)});
  if (s.destType == kIntType) return code + Lines({u"ld (" + s.dest + u"),hl"});
  core::RequireLibraryFile(u"func\\f32\\i16tof32.z80");
  return code + Lines({u"ld bc," + s.dest, u"call i16tof32"});
}

String OperandIntoHL(int type, const String& operand, const String& text) {
  if (IsLiteral(type)) return Lines({u"ld hl," + IntWordValue(text)});
  if (type == kFloatType) return Lines({u"ld hl," + operand, u"call f32toi16"});
  return LoadIntoHL(type, operand);
}

// The routine form: a FLOAT right operand is converted first and kept in DE
// (f32toi16 leaves DE alone), the left operand goes to HL.
String RoutineForm(const BinaryStep& s) {
  bool leftFloat = s.leftType == kFloatType, rightFloat = s.rightType == kFloatType;
  if (leftFloat || rightFloat) core::RequireLibraryFile(u"func\\f32\\f32toi16.z80");
  if (s.destType == kFloatType) core::RequireLibraryFile(u"func\\f32\\i16tof32.z80");
  bool allFloat = leftFloat && rightFloat && s.destType == kFloatType;
  String code;
  if (rightFloat)
    code = Lines({u"ld hl," + s.rightOperand, u"call f32toi16", u"push hl"}) +
           (allFloat ? String() : Lines({u"pop de"}));
  code += OperandIntoHL(s.leftType, s.leftOperand, s.left);
  if (allFloat) code += Lines({u"pop de"});
  if (IsLiteral(s.rightType))
    code += Lines({u"ld de," + IntWordValue(s.right)});
  else if (!rightFloat)
    code += LoadIntoDE(s.rightType, s.rightOperand);
  code += Lines({s.call});
  if (s.destType == kByteType) return code + StoreLowByte(s);
  if (s.destType == kIntType) return code + StoreHL(s);
  return code + Lines({u"ld bc," + s.dest, u"call i16tof32"});
}

}  // namespace

String CompileBooleanSection(const BinaryStep& s, bool& handled) {
  handled = IsNumericType(s.destType) && IsBooleanOperand(s.leftType) && IsBooleanOperand(s.rightType);
  if (!handled) return String();
  bool bitwise = s.op != u"%";
  bool byteLeft = s.leftType == kByteType, literalRight = IsLiteral(s.rightType);
  if (bitwise && s.destType == kByteType && byteLeft && literalRight) return InlineWithLiteral(s);
  if (bitwise && s.destType == kByteType && IsIntegerVariable(s.leftType) && IsIntegerVariable(s.rightType))
    return InlineThroughB(s);
  core::RequireLibraryFile(u"func\\int\\op_bool.z80");
  if (bitwise && byteLeft && literalRight) return InlineWithLiteralWidened(s);
  return RoutineForm(s);
}

}  // namespace expr
