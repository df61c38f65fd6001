// BYTE destinations from BYTE and INT variables and integer literals: 8-bit
// code where only BYTEs take part, 16-bit code or a byte routine otherwise,
// the float path for the rest. The destination gets the low byte.
#include "core/conversions.h"
#include "core/library_files.h"
#include "expr/binary_cases.h"
#include "expr/codegen_helpers.h"
#include "expr/literals.h"

namespace expr {

namespace {

String StoreA(const BinaryStep& s) { return Lines({u"ld (" + s.dest + u"),a"}); }

bool ByteFromBytes(const BinaryStep& s, String& code) {
  const String& l = s.leftOperand;
  const String& r = s.rightOperand;
  if (s.op == u"*") {
    core::RequireLibraryFile(u"func\\byte\\c_time_d.z80");
    code = Lines({u"ld a,(" + l + u")", u"ld c,a", u"ld a,(" + r + u")", u"ld d,a", u"call C_Time_D"});
  } else if (s.op == u"+") {
    code = Lines({u"ld a,(" + l + u")", u"ld b,a", u"ld a,(" + r + u")", u"add a,b"});
  } else if (s.op == u"-") {
    code = Lines({u"ld a,(" + r + u")", u"ld b,a", u"ld a,(" + l + u")", u"sub b"});
  } else if (s.op == u"/") {
    core::RequireLibraryFile(u"func\\byte\\c_div_d.z80");
    code =
        Lines({u"ld a,(" + l + u")", u"ld c,a", u"ld a,(" + r + u")", u"ld d,a", u"call C_Div_D", u"ld a,c"});
  } else {
    return false;
  }
  code += StoreA(s);
  return true;
}

// One BYTE and one INT: the BYTE goes to A for the byte routines. "/" takes
// the float path: an INT divisor may not fit a byte, and an INT dividend is
// signed, which the unsigned byte division cannot take.
bool ByteFromMixed(const BinaryStep& s, String& code) {
  bool byteLeft = s.leftType == kByteType;
  const String& b = byteLeft ? s.leftOperand : s.rightOperand;
  const String& i = byteLeft ? s.rightOperand : s.leftOperand;
  if (s.op == u"*") {
    core::RequireLibraryFile(u"func\\byte\\de_times_a.z80");
    code = Lines({u"ld a,(" + b + u")", u"ld de,(" + i + u")", u"call DE_Times_A"});
  } else if (s.op == u"+") {
    core::RequireLibraryFile(u"func\\byte\\add_hl_a.z80");
    code = Lines({u"ld a,(" + b + u")", u"ld hl,(" + i + u")", u"call add_hl_a"});
  } else if (s.op == u"-" && byteLeft) {
    code = Lines({u"ld de,(" + i + u")"}) + LoadIntoHL(kByteType, b) + Lines({u"or a", u"sbc hl,de"});
  } else if (s.op == u"-") {
    code = Lines({u"ld hl,(" + i + u")"}) + LoadIntoDE(kByteType, b) + Lines({u"or a", u"sbc hl,de"});
  } else {
    return false;
  }
  code += StoreLowByte(s);
  return true;
}

bool ByteFromInts(const BinaryStep& s, String& code) {
  const String& l = s.leftOperand;
  const String& r = s.rightOperand;
  if (s.op == u"*") {
    core::RequireLibraryFile(u"func\\int\\de_times_bc.z80");
    code = Lines({u"ld de,(" + l + u")", u"ld bc,(" + r + u")", u"call DE_Times_BC"});
  } else if (s.op == u"+") {
    code = Lines({u"ld hl,(" + l + u")", u"ld de,(" + r + u")", u"add hl,de"});
  } else if (s.op == u"-") {
    code = Lines({u"ld hl,(" + l + u")", u"ld de,(" + r + u")", u"or a", u"sbc hl,de"});
  } else {
    return false;
  }
  code += StoreLowByte(s);
  return true;
}

// BYTE op literal works on the literal's value in A. A value above 255 in an
// 8-bit immediate is written as its low byte, which is what it stands for
// there; a division by such a value takes the float path.
bool ByteWithValue(const BinaryStep& s, String& code) {
  if (HasDecimalSeparator(s.right)) return false;
  auto b = IntLiteralToBytes(s.right);
  int value = b[0] + 256 * b[1];
  String load = Lines({u"ld a,(" + s.leftOperand + u")"});
  if (s.op == u"*" && (value == 2 || value == 4)) {
    code = load + Lines({u"add a,a"}) + (value == 4 ? Lines({u"add a,a"}) : String());
  } else if (s.op == u"*") {
    core::RequireLibraryFile(u"func\\byte\\de_times_a.z80");
    code = load + Lines({u"ld de," + Decimal(value), u"call DE_Times_A", u"ld a,l"});
  } else if ((s.op == u"+" || s.op == u"-") && (value == 1 || value == 2)) {
    String step = s.op == u"+" ? u"inc a" : u"dec a";
    code = load + Lines({step}) + (value == 2 ? Lines({step}) : String());
  } else if (s.op == u"+") {
    core::RequireLibraryFile(u"func\\byte\\add_hl_a.z80");
    code = load + Lines({u"ld hl," + Decimal(value), u"call add_hl_a", u"ld a,l"});
  } else if (s.op == u"-") {
    code = Lines({u"ld b," + Decimal(b[0])}) + load + Lines({u"sub b"});
  } else if (s.op == u"/" && value <= 255) {
    core::RequireLibraryFile(u"func\\byte\\div_hl_d.z80");
    code = load +
           Lines({u"ld l,a", u"ld h,0", u"ld a," + Decimal(value), u"ld d,a", u"call Div_HL_D", u"ld a,l"});
  } else {
    return false;
  }
  code += StoreA(s);
  return true;
}

// INT op literal, literal op BYTE and literal op INT compute in HL like the
// INT cases, with the literal's text copied, and store L. A literal first
// that no 16 bits hold is a FLOAT.
bool ByteWithLiteralText(const BinaryStep& s, String& code) {
  bool literalLeft = IsLiteral(s.leftType);
  const String& text = literalLeft ? s.left : s.right;
  if (HasDecimalSeparator(text) || (literalLeft && IsWideWholeNumber(text))) return false;
  String literal = WordImmediate(text);
  int varType = literalLeft ? s.rightType : s.leftType;
  const String& var = literalLeft ? s.rightOperand : s.leftOperand;
  String load = Lines({u"ld a,(" + var + u")"});
  if (s.op == u"+" && text == u"1") {
    code = load + Lines({u"inc a"}) + StoreA(s);
  } else if (s.op == u"+") {
    code = Lines({u"ld de," + literal}) + LoadIntoHL(varType, var) + Lines({u"add hl,de"}) + StoreLowByte(s);
  } else if (s.op == u"-" && !literalLeft) {
    code = Lines({u"ld de," + literal}) + LoadIntoHL(varType, var) + Lines({u"or a", u"sbc hl,de"}) +
           StoreLowByte(s);
  } else if (s.op == u"-") {
    code = Lines({u"ld hl," + literal}) + LoadIntoDE(varType, var) + Lines({u"or a", u"sbc hl,de"}) +
           StoreLowByte(s);
  } else if (s.op == u"*" && (text == u"2" || text == u"4") && varType == kByteType) {
    code = load + Lines({u"add a,a"}) + (text == u"4" ? Lines({u"add a,a"}) : String()) + StoreA(s);
  } else if (s.op == u"*" && (text == u"2" || text == u"4")) {
    code = LoadIntoHL(varType, var) + Lines({u"add hl,hl"}) +
           (text == u"4" ? Lines({u"add hl,hl"}) : String()) + StoreLowByte(s);
  } else if (s.op == u"*") {
    core::RequireLibraryFile(u"func\\int\\de_times_bc.z80");
    code = Lines({u"ld bc," + literal}) + LoadIntoDE(varType, var) + Lines({u"call DE_Times_BC"}) +
           StoreLowByte(s);
  } else {
    return false;
  }
  return true;
}

// BYTE op literal stages the BYTE into T0 and the literal into T4; the other
// literal cases stage the literal first, like the generic float path.
CaseEnd ByteWithValueFloatPath(const BinaryStep& s, String& code) {
  core::RequireLibraryFile(u"func\\f32\\f32toi16.z80");
  core::RequireLibraryFile(u"func\\f32\\i16tof32.z80");
  code = StageVariable(kByteType, s.leftOperand, 0) + StageLiteral(s.right, 4);
  code += CallFloatRoutine(FloatCell(0), FloatCell(4), FloatCell(8), s.call);
  code += StoreFromFloatCell(s, 8);
  return CaseEnd::kFloatPath;
}

bool ByteInline(const BinaryStep& s, String& code) {
  bool leftLiteral = IsLiteral(s.leftType), rightLiteral = IsLiteral(s.rightType);
  if (s.leftType == kByteType && rightLiteral) return ByteWithValue(s, code);
  if (leftLiteral || rightLiteral) return ByteWithLiteralText(s, code);
  if (s.leftType == kByteType && s.rightType == kByteType) return ByteFromBytes(s, code);
  if (s.leftType == kIntType && s.rightType == kIntType) return ByteFromInts(s, code);
  return ByteFromMixed(s, code);
}

}  // namespace

CaseEnd CompileByteCase(const BinaryStep& s, String& code) {
  if (ByteInline(s, code)) return CaseEnd::kInline;
  code.clear();
  if (s.leftType == kByteType && IsLiteral(s.rightType)) return ByteWithValueFloatPath(s, code);
  return CompileFloatPath(s, code);
}

}  // namespace expr
