#pragma once
// Inside the operator code generator: the step as the frame prepared it, and
// the families of cases that compile it. Not for use outside expr/binary_*.
#include "platform/text.h"

namespace expr {

struct BinaryStep {
  String op;
  String left, right;  // the operand texts as in the step; literals are read here
  int destType = 0, leftType = 0, rightType = 0;
  String dest, leftOperand, rightOperand;  // assembly operands
  String lib, call, boolInstruction;       // the operator's row
  bool boolean = false;
};

// How a case ended: it did not apply, returned inline code, or left a float
// path whose operator file the arithmetic tail still requires.
enum class CaseEnd { kNoMatch, kInline, kFloatPath };

// Two string operands (variables or quoted literals) joined into a STRING.
CaseEnd CompileStringJoin(const BinaryStep& s, String& code);
// The operands as floats in the work cells, the operator's routine, and the
// result converted to the destination's type. Literals are staged before
// variables.
CaseEnd CompileFloatPath(const BinaryStep& s, String& code);
// INT destination, BYTE/INT variables and at most one integer literal.
CaseEnd CompileIntCase(const BinaryStep& s, String& code);
// BYTE destination, BYTE/INT variables and at most one integer literal.
CaseEnd CompileByteCase(const BinaryStep& s, String& code);
// "&", "|", "~" and "%". Empty when no form applies.
String CompileBooleanSection(const BinaryStep& s, bool& handled);

// ---- Building blocks of the families ---------------------------------------------
bool IsLiteral(int type);
// A BYTE widened with a zero high byte, or an INT, into HL or into DE.
String LoadIntoHL(int type, const String& operand);
String LoadIntoDE(int type, const String& operand);
// A literal copied into a 16-bit immediate as written, or as its value modulo
// 65536 when the assembler would refuse the written value.
String WordImmediate(const String& literal);
// "ld (" + dest + "),hl" or "ld a,l" / "ld (" + dest + "),a".
String StoreHL(const BinaryStep& s);
String StoreLowByte(const BinaryStep& s);
// Float steps: staging into the cell at g_floatScratchAddress + offset, the
// call of the operator's routine, and the store-back of an integer result.
String StageLiteral(const String& literal, int offset);
String StageVariable(int type, const String& operand, int offset);
String CallFloatRoutine(const String& hl, const String& de, const String& bc, const String& call);
String StoreFromFloatCell(const BinaryStep& s, int offset);

}  // namespace expr
