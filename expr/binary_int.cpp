// INT destinations from BYTE and INT variables and integer literals: inline
// 16-bit code for "*", "+" and "-" (and "/" of two BYTEs), the float path for
// the rest.
#include "core/library_files.h"
#include "expr/binary_cases.h"
#include "expr/codegen_helpers.h"

namespace expr {

namespace {

const char16_t* const kTimesFile = u"func\\int\\de_times_bc.z80";

// Both operands variables. The left operand ends in HL (or DE for "*"), the
// right one in DE (or BC); a BYTE is widened with a zero high byte.
bool IntFromVariables(const BinaryStep& s, String& code) {
  const String& l = s.leftOperand;
  const String& r = s.rightOperand;
  bool leftByte = s.leftType == kByteType, rightByte = s.rightType == kByteType;
  if (s.op == u"*") {
    core::RequireLibraryFile(kTimesFile);
    if (leftByte && rightByte)
      code = Lines(
          {u"ld a,(" + l + u")", u"ld e,a", u"ld a,(" + r + u")", u"ld c,a", u"xor a", u"ld d,a", u"ld b,a"});
    else if (rightByte)
      code = LoadIntoDE(kByteType, r) + Lines({u"ld bc,(" + l + u")"});
    else
      code = LoadIntoDE(s.leftType, l) + Lines({u"ld bc,(" + r + u")"});
    code += Lines({u"call DE_Times_BC"});
  } else if (s.op == u"+") {
    if (leftByte && rightByte) {
      core::RequireLibraryFile(u"func\\byte\\add_hl_a.z80");
      code = LoadIntoHL(kByteType, l) + Lines({u"ld a,(" + r + u")", u"call add_hl_a"});
    } else if (rightByte) {
      code = LoadIntoHL(kByteType, r) + Lines({u"ld de,(" + l + u")", u"add hl,de"});
    } else {
      code = Lines({u"ld hl,(" + l + u")"}) + (leftByte ? Lines({u"ld h,0"}) : String()) +
             Lines({u"ld de,(" + r + u")", u"add hl,de"});
    }
  } else if (s.op == u"-") {
    if (leftByte && rightByte)
      // The borrow of the 8-bit difference is its sign: it fills the high byte.
      code = Lines({u"ld a,(" + r + u")", u"ld b,a", u"ld a,(" + l + u")", u"sub b", u"ld l,a", u"sbc a,a",
                    u"ld h,a"});
    else if (rightByte)
      code = LoadIntoHL(kByteType, r) + Lines({u"ld de,(" + l + u")", u"ex de,hl", u"or a", u"sbc hl,de"});
    else
      code = Lines({u"ld hl,(" + l + u")"}) + (leftByte ? Lines({u"ld h,0"}) : String()) +
             Lines({u"ld de,(" + r + u")", u"or a", u"sbc hl,de"});
  } else if (s.op == u"/" && leftByte && rightByte) {
    core::RequireLibraryFile(u"func\\byte\\c_div_d.z80");
    code = Lines({u"ld a,(" + l + u")", u"ld c,a", u"ld a,(" + r + u")", u"ld d,a", u"call C_Div_D",
                  u"ld l,c", u"ld h,0"});
  } else {
    return false;
  }
  code += StoreHL(s);
  return true;
}

// A BYTE left operand beside an INT is read as a word whose high byte is
// then cleared; INT op BYTE converts its right operand first.
String StageIntegerPair(const BinaryStep& s, bool& swapped) {
  swapped = s.leftType == kIntType && s.rightType == kByteType;
  const String& first = swapped ? s.rightOperand : s.leftOperand;
  const String& second = swapped ? s.leftOperand : s.rightOperand;
  String code;
  if (s.leftType != s.rightType)
    code = Lines({u"ld hl,(" + first + u")", u"ld h,0"});
  else
    code = LoadIntoHL(s.leftType, first);
  code += Lines({u"ld bc," + FloatCell(0), u"call i16tof32"});
  code += s.leftType == s.rightType ? LoadIntoHL(s.rightType, second) : Lines({u"ld hl,(" + second + u")"});
  return code + Lines({u"ld bc," + FloatCell(4), u"call i16tof32"});
}

CaseEnd IntVariablesFloatPath(const BinaryStep& s, String& code) {
  core::RequireLibraryFile(u"func\\f32\\f32toi16.z80");
  core::RequireLibraryFile(u"func\\f32\\i16tof32.z80");
  bool swapped = false;
  code = StageIntegerPair(s, swapped);
  String leftCell = FloatCell(swapped ? 4 : 0), rightCell = FloatCell(swapped ? 0 : 4);
  code += CallFloatRoutine(leftCell, rightCell, FloatCell(8), s.call);
  code += StoreFromFloatCell(s, 8);
  return CaseEnd::kFloatPath;
}

// One variable and one integer literal. The literal is copied into the
// instruction; a product is the same INT product on either side of the
// variable, and a literal first that no 16 bits hold is a FLOAT.
bool IntWithLiteral(const BinaryStep& s, String& code) {
  bool literalLeft = IsLiteral(s.leftType);
  const String& text = literalLeft ? s.left : s.right;
  if (HasDecimalSeparator(text) || (literalLeft && IsWideWholeNumber(text))) return false;
  String literal = WordImmediate(text);
  int varType = literalLeft ? s.rightType : s.leftType;
  const String& var = literalLeft ? s.rightOperand : s.leftOperand;
  if (literalLeft && varType == kIntType && s.op == u"+") {
    code = Lines({u"ld hl," + literal}) + LoadIntoDE(kIntType, var) + Lines({u"add hl,de"});
  } else if (literalLeft && varType == kIntType && s.op != u"*") {
    return false;
  } else if (s.op == u"+" && text == u"1") {
    code = LoadIntoHL(varType, var) + Lines({u"inc hl"});
  } else if (s.op == u"+") {
    code = Lines({u"ld de," + literal}) + LoadIntoHL(varType, var) + Lines({u"add hl,de"});
  } else if (s.op == u"-" && !literalLeft) {
    code = Lines({u"ld de," + literal}) + LoadIntoHL(varType, var) + Lines({u"or a", u"sbc hl,de"});
  } else if (s.op == u"-") {
    code = Lines({u"ld hl," + literal}) + LoadIntoDE(varType, var) + Lines({u"or a", u"sbc hl,de"});
  } else if (s.op == u"*" && (text == u"2" || text == u"4")) {
    code =
        LoadIntoHL(varType, var) + Lines({u"add hl,hl"}) + (text == u"4" ? Lines({u"add hl,hl"}) : String());
  } else if (s.op == u"*") {
    core::RequireLibraryFile(kTimesFile);
    code = Lines({u"ld bc," + literal}) + LoadIntoDE(varType, var) + Lines({u"call DE_Times_BC"});
  } else {
    return false;
  }
  code += StoreHL(s);
  return true;
}

}  // namespace

CaseEnd CompileIntCase(const BinaryStep& s, String& code) {
  if (IsLiteral(s.leftType) || IsLiteral(s.rightType)) {
    if (IntWithLiteral(s, code)) return CaseEnd::kInline;
    code.clear();
    return CompileFloatPath(s, code);
  }
  if (IntFromVariables(s, code)) return CaseEnd::kInline;
  code.clear();
  return IntVariablesFloatPath(s, code);
}

}  // namespace expr
