// Arithmetic through the floating-point library: every operand that is not a
// FLOAT variable is staged as a float in a work cell, the operator's routine
// gets the left operand in HL, the right one in DE and the result cell in BC,
// and an integer destination converts the result back.
#include "core/library_files.h"
#include "expr/binary_cases.h"
#include "expr/codegen_helpers.h"

namespace expr {

namespace {

bool IsIntegerVariable(int type) { return type == kByteType || type == kIntType; }

}  // namespace

String StageLiteral(const String& literal, int offset) {
  String code;
  AppendLines(code, {u"ld hl," + FloatLowWord(literal), u"ld (" + FloatCell(offset) + u"),hl",
                     u"ld hl," + FloatHighWord(literal), u"ld (" + FloatCell(offset + 2) + u"),hl"});
  return code;
}

String StageVariable(int type, const String& operand, int offset) {
  String code = LoadIntoHL(type, operand);
  AppendLines(code, {u"ld bc," + FloatCell(offset), u"call i16tof32"});
  return code;
}

String CallFloatRoutine(const String& hl, const String& de, const String& bc, const String& call) {
  String code;
  AppendLines(code, {u"ld hl," + hl, u"ld de," + de, u"ld bc," + bc, call});
  return code;
}

String StoreFromFloatCell(const BinaryStep& s, int offset) {
  String code;
  AppendLines(code, {u"ld hl," + FloatCell(offset), u"call f32toi16"});
  return code + (s.destType == kByteType ? StoreLowByte(s) : StoreHL(s));
}

// Literals are staged first (T0, then T4), then integer variables: the left
// one in the first free of T0/T4, the right one in T4 (T8 when a FLOAT left
// operand goes straight into a FLOAT destination).
CaseEnd CompileFloatPath(const BinaryStep& s, String& code) {
  bool integerDest = s.destType != kFloatType;
  bool leftVar = IsIntegerVariable(s.leftType), rightVar = IsIntegerVariable(s.rightType);
  bool leftLit = IsLiteral(s.leftType), rightLit = IsLiteral(s.rightType);
  if (integerDest) core::RequireLibraryFile(u"func\\f32\\f32toi16.z80");
  if (leftVar || rightVar) core::RequireLibraryFile(u"func\\f32\\i16tof32.z80");
  String hl = s.leftOperand, de = s.rightOperand;
  if (leftLit) {
    code += StageLiteral(s.left, 0);
    hl = FloatCell(0);
  }
  if (rightLit) {
    int cell = leftLit ? 4 : 0;
    code += StageLiteral(s.right, cell);
    de = FloatCell(cell);
  }
  if (leftVar) {
    int cell = rightLit ? 4 : 0;
    code += StageVariable(s.leftType, s.leftOperand, cell);
    hl = FloatCell(cell);
  }
  if (rightVar) {
    int cell = s.destType == kFloatType && s.leftType == kFloatType ? 8 : 4;
    code += StageVariable(s.rightType, s.rightOperand, cell);
    de = FloatCell(cell);
  }
  int result = leftVar || rightVar || (leftLit && rightLit) ? 8 : 4;
  code += CallFloatRoutine(hl, de, integerDest ? FloatCell(result) : s.dest, s.call);
  if (integerDest) code += StoreFromFloatCell(s, result);
  return CaseEnd::kFloatPath;
}

}  // namespace expr
