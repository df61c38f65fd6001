// Joining two strings into a STRING variable: two literals at compile time,
// otherwise at run time in the string work buffer, from which the whole cell
// of the destination is then copied.
#include "core/conversions.h"
#include "core/globals.h"
#include "core/scanner.h"
#include "expr/binary_cases.h"
#include "expr/codegen_helpers.h"
#include "expr/literals.h"

namespace expr {

namespace {

// Two cells of the longest strings do not fit the buffer: counts then need
// all of BC, and the right part is cut to the room left.
bool LongStrings() { return 2 * core::g_maxStringLength + 1 > StringBufferSize(); }

// BC = the bytes of the string at HL with its 0 (HL is left after it).
String CountLoop(const String& operand, const String& label) {
  return Lines({u"ld bc,0", u"ld hl," + operand, label + u":", u"ld a,(hl)", u"inc hl",
                LongStrings() ? u"inc bc" : u"inc c", u"or a", u"jr nz," + label});
}

// With DE on the 0 of the left part and BC the right part's count: BC is cut
// so that the copy ends within the span of one cell at the buffer's start.
String BoundRightCount() {
  if (!LongStrings()) return String();
  String keep = NewUniqueLabel();
  int end = core::g_stringBufferAddress + core::g_maxStringLength + 1;
  return Lines({u"ld hl," + AddressText(end), u"or a", u"sbc hl,de", u"sbc hl,bc", u"jr nc," + keep,
                u"add hl,bc", u"ld b,h", u"ld c,l", keep + u":"});
}

// The joined text may be longer than a cell.
String CopyBufferIntoDest(const BinaryStep& s) {
  return EndBufferedString() + Lines({u"ld de," + s.dest, u"ld hl," + StringBufferText(),
                                      u"ld bc," + StringCellSize(), u"ldir"});
}

String JoinLiterals(const BinaryStep& s) {
  String text = core::Unquote(s.left) + core::Unquote(s.right);
  long long count = static_cast<long long>(text.size()) + 1;
  if (count > core::g_maxStringLength) count = core::g_maxStringLength;
  String skip = NewUniqueLabel();
  String data = NewUniqueLabel();
  return Lines({u"jp " + skip, data + u":", DefbTextLine(text, u", "), skip + u":", u"ld hl," + data,
                u"ld de," + s.dest, u"ld bc," + Decimal(count), u"ldir", u"xor a", u"ld (de),a"});
}

String JoinVariableAndLiteral(const BinaryStep& s) {
  String loop = NewUniqueLabel();
  String skip = NewUniqueLabel();
  String data = NewUniqueLabel();
  String text = StringLiteralText(s.right);
  String code = CountLoop(s.leftOperand, loop);
  code += Lines({u"ld hl," + s.leftOperand, u"ld de," + StringBufferText(), u"ldir", u"jp " + skip,
                 data + u":", DefbTextLine(text, u", "), skip + u":", u"dec de"});
  String count = u"ld bc," + Decimal(static_cast<long long>(text.size()) + 1);
  if (LongStrings())
    code += Lines({count}) + BoundRightCount() + Lines({u"ld hl," + data});
  else
    code += Lines({u"ld hl," + data, count});
  return code + Lines({u"ldir"}) + CopyBufferIntoDest(s);
}

String JoinLiteralAndVariable(const BinaryStep& s) {
  String loop = NewUniqueLabel();
  String skip = NewUniqueLabel();
  String data = NewUniqueLabel();
  String text = StringLiteralText(s.left);
  String code = Lines({u"jp " + skip, data + u":", DefbTextLine(text, u", "), skip + u":",
                       u"ld de," + StringBufferText(), u"ld hl," + data,
                       u"ld bc," + Decimal(static_cast<long long>(text.size()) + 1), u"ldir"});
  code += CountLoop(s.rightOperand, loop);
  if (LongStrings())
    code += Lines({u"dec de"}) + BoundRightCount() + Lines({u"ld hl," + s.rightOperand});
  else
    code += Lines({u"ld hl," + s.rightOperand, u"dec de"});
  return code + Lines({u"ldir"}) + CopyBufferIntoDest(s);
}

String JoinVariables(const BinaryStep& s) {
  String firstLoop = NewUniqueLabel();
  String secondLoop = NewUniqueLabel();
  String code = CountLoop(s.leftOperand, firstLoop);
  code += Lines({u"ld hl," + s.leftOperand, u"ld de," + StringBufferText(), u"ldir"});
  code += CountLoop(s.rightOperand, secondLoop);
  code += Lines({u"dec de"}) + BoundRightCount();
  return code + Lines({u"ld hl," + s.rightOperand, u"ldir"}) + CopyBufferIntoDest(s);
}

}  // namespace

// Every arithmetic operator joins; the destination must be a STRING variable.
CaseEnd CompileStringJoin(const BinaryStep& s, String& code) {
  if (s.destType != kStringType) return CaseEnd::kNoMatch;
  bool leftQuoted = s.leftType == core::kQuotedLiteralType;
  bool rightQuoted = s.rightType == core::kQuotedLiteralType;
  if (leftQuoted && rightQuoted)
    code = JoinLiterals(s);
  else if (rightQuoted)
    code = JoinVariableAndLiteral(s);
  else if (leftQuoted)
    code = JoinLiteralAndVariable(s);
  else
    code = JoinVariables(s);
  return CaseEnd::kInline;
}

}  // namespace expr
