/*
 * Compiles one comparison TARGET=LEFT op RIGHT into Z80 code. Cut splits the text at the
 * assignment sign and the operator, and CompileComparison classes each side as a variable type or
 * as a digit-only number. CompareBlock then picks the code for that pair of classes: byte code
 * inline, INT and float ordering through library routines, and texts by a character loop. Most
 * blocks leave a carry or zero flag, which FlagTail turns into 0 or 255 in TARGET according to the
 * condition SkipFor picks.
 */
#include "statements/compare.h"

#include <vector>

#include "core/type_codes.h"
#include "core/asm_lines.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/normalise.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/literals.h"
#include "statements/conditions.h"

namespace statements {

namespace {

enum Op { kNone = 0, kEq = 1, kLt = 2, kGt = 3, kLe = 4, kGe = 5, kNe = 6 };
// This class marks digit-only operands and is kept apart from the type codes that OperandClass
// otherwise returns.
constexpr int kNumber = 10;
using core::kByteType;
using core::kIntType;
using core::kStringType;

// A one-character mark put in place of the assignment sign and the operator, so that one split
// yields target, left and right.
const String kSplitMark(1, static_cast<char16_t>(0x4E84));

struct Comparison {
  int op = kNone;
  String target, left, right;  // assembly operands
  String leftText, rightText;  // as written
  int leftClass = 0, rightClass = 0;
};

using core::Lines;

// A name missing from the variable table gives 0, which CompareBlock sends to the float code.
// Digits win over a variable match.
int OperandClass(const String& text) {
  int found = 0;
  for (int i = 0; i < core::g_variableCount; ++i) {
    if (core::g_varNames[i] == text) {
      found = core::g_varTypes[i];
      break;
    }
  }
  return core::IsAllDigits(text) ? kNumber : found;
}

// The first "=" is the assignment sign; the operators found later overwrite
// the code of the earlier ones.
Comparison Cut(const String& text) {
  Comparison c;
  String work = text;
  size_t assign = work.find(u'=');
  if (assign != String::npos) work.replace(assign, 1, kSplitMark);
  struct OpText {
    const char16_t* text;
    int code;
  };
  // Two-character operators come first so that ">=" is not read as ">" and "=". For example,
  // "T=A>=B" gives target T, left A, right B and kGe, and the later "<", ">" and "=" are no longer
  // found.
  for (OpText op : {OpText{u">=", kGe}, {u"<=", kLe}, {u"<>", kNe}, {u"<", kLt}, {u">", kGt}, {u"=", kEq}}) {
    if (!ContainsOutsideQuotes(work, op.text)) continue;
    work = ReplaceOutsideQuotes(work, op.text, kSplitMark);
    c.op = op.code;
  }
  std::vector<String> parts = core::SplitText(work, kSplitMark);
  // Missing parts become empty, so a text without an operator still yields three parts.
  parts.resize(std::max<size_t>(parts.size(), 3));
  c.leftText = parts[1];
  c.rightText = parts[2];
  c.target = core::GetAsmOperand(parts[0]);
  return c;
}

// A = 0, then 255 unless the skip is taken.
String FlagTail(const String& skip, const String& target) {
  // ld a,0 keeps the compare's flags intact. The jr to $+3 lands past the one-byte dec a, on the
  // store.
  return Lines({u"ld a,0", u"jr " + skip + u",$+3", u"dec a", u"ld (" + target + u"),a"});
}

// Returns the condition under which the comparison is false. Each block orders its subtraction so
// that kLt and kGt are true on a borrow, and kLe and kGe are true on no borrow. For example, L<R
// computes L-R and L>R computes R-L.
String SkipFor(int op) {
  switch (op) {
    case kEq: return u"nz";
    case kNe: return u"z";
    case kLt: case kGt: return u"nc";
    default: return u"c";
  }
}

String ByteWithByte(const Comparison& c) {
  const String& l = c.left;
  const String& r = c.right;
  switch (c.op) {
    // Here l and r are addresses: HL points at one byte and A holds the other. kGt and kLe
    // subtract left from right.
    case kEq: case kNe: return Lines({u"ld a,(" + l + u")", u"ld hl," + r, u"cp (hl)"});
    case kLt: case kGe: return Lines({u"ld a,(" + l + u")", u"ld hl," + r, u"sub (hl)"});
    default: return Lines({u"ld a,(" + r + u")", u"ld hl," + l, u"sub (hl)"});
  }
}

String ByteWithNumber(const Comparison& c) {
  const String load = u"ld a,(" + c.left + u")";
  const String& n = c.rightText;
  switch (c.op) {
    case kEq: case kNe: return Lines({load, u"cp " + n});
    case kLt: case kGe: return Lines({load, u"sub " + n});
    // This computes n-L for kGt and kLe, so a borrow means L>n.
    default: return Lines({load, u"ld b,a", u"ld a," + n, u"sub b"});
  }
}

String NumberWithByte(const Comparison& c) {
  const String& n = c.leftText;
  switch (c.op) {
    case kEq: case kNe: return Lines({u"ld a,(" + c.right + u")", u"cp " + n});
    case kLt: case kGe: return Lines({u"ld a," + n, u"ld hl," + c.right, u"sub (hl)"});
    // This computes R-n, so a borrow means R<n, that is, the written left number is greater.
    default: return Lines({u"ld a,(" + c.right + u")", u"sub " + n});
  }
}

// HL = LEFT and DE = RIGHT for the ordering, as the loads of each block give.
String IntBlock(const Comparison& c, int leftClass, int rightClass) {
  String hlLoad, deLoad, loads;
  if (leftClass == kIntType && rightClass == kIntType) {
    // sbc hl,de gives zero only when both words are equal. or a clears the carry first.
    if (c.op == kEq || c.op == kNe)
      return Lines({u"ld hl,(" + c.right + u")", u"ld de,(" + c.left + u")", u"or a", u"sbc hl,de"}) +
             FlagTail(SkipFor(c.op), c.target);
    loads = Lines({u"ld hl,(" + c.left + u")", u"ld de,(" + c.right + u")"});
  } else if (leftClass == kIntType) {
    loads = Lines({u"ld hl,(" + c.left + u")", u"ld de," + c.rightText});
  } else {
    if (c.op == kEq || c.op == kNe) loads = Lines({u"ld hl,(" + c.right + u")", u"ld de," + c.leftText});
    else loads = Lines({u"ld de,(" + c.right + u")", u"ld hl," + c.leftText});
  }
  if (c.op == kEq || c.op == kNe) return loads + Lines({u"or a", u"sbc hl,de"}) + FlagTail(SkipFor(c.op), c.target);
  core::RequireLibraryFile(u"func\\int\\hl_cp_de.z80");
  String out = loads;
  // The swap makes HL the right side, so kGt and kLe reuse the question asked for kLt and kGe with
  // the sides exchanged.
  if (c.op == kGt || c.op == kLe) out += Lines({u"ex de,hl"});
  out += Lines({u"call func_hl_cp_de_2"});
  // kLt stores the inverse of kGe's byte, and kGt the inverse of kLe's, because each pair shares
  // its loads and call. These results skip FlagTail.
  if (c.op == kLt || c.op == kGt) out += Lines({u"xor 255"});
  return out + Lines({u"ld (" + c.target + u"),a"});
}

String FloatBlock(const Comparison& c) {
  core::RequireLibraryFile(u"func\\f32\\f32compare1.z80");
  const String& l = c.left;
  const String& r = c.right;
  String compare;
  switch (c.op) {
    case kEq: case kNe: compare = Lines({u"ld hl," + l, u"ld de," + r, u"call func_egual_hl_de"}); break;
    // kLt and kGe load the sides the opposite way round from the other operators.
    case kLt: case kGe: compare = Lines({u"ld de," + l, u"ld hl," + r, u"call func_cmp_hl_de"}); break;
    default: compare = Lines({u"ld hl," + l, u"ld de," + r, u"call func_cmp_hl_de"}); break;
  }
  return compare + FlagTail(SkipFor(c.op), c.target);
}

// The walk over two 0-ended texts; <same> and <false> are made as needed.
String StringBlock(const Comparison& c) {
  const String end = expr::NewUniqueLabel();
  const String loop = expr::NewUniqueLabel();
  const String tgt = u"ld (" + c.target + u"),a";
  // This step is reached only after equal characters. or b is zero only when both are the 0 end
  // mark, so equal texts leave the loop; otherwise both pointers advance.
  const String step = Lines({u"ld a,(de)", u"ld b,(hl)", u"inc hl", u"inc de", u"or b", u"jr nz," + loop});
  // A mismatch jumps to the end holding the false byte (0 for =, 255 for <>), because ld does not
  // change the flags.
  if (c.op == kEq || c.op == kNe) {
    bool eq = c.op == kEq;
    return Lines({u"ld hl," + c.left, u"ld de," + c.right, loop + u":", u"ld a,(de)", u"cp (hl)",
                  eq ? u"ld a,0" : u"ld a,255", u"jr nz," + end}) +
           step + Lines({eq ? u"ld a,255" : u"ld a,0", end + u":", tgt});
  }
  // HL holds the left text for kLt and kLe, so cp (hl) computes right minus left for them and left
  // minus right for the others.
  const bool leftInHl = c.op == kLt || c.op == kLe;
  const String loads = leftInHl ? Lines({u"ld hl," + c.left, u"ld de," + c.right})
                                : Lines({u"ld de," + c.left, u"ld hl," + c.right});
  const String same = expr::NewUniqueLabel();
  const String head = loads + Lines({loop + u":", u"ld a,(de)", u"cp (hl)", u"jr z," + same});
  if (c.op == kLt || c.op == kGt) {
    const String no = expr::NewUniqueLabel();
    // At the first differing character a borrow means false. Otherwise A becomes 255 and jr nc
    // always jumps, since the carry is still clear. Equal texts reach no, because equal is neither
    // less nor greater.
    return head + Lines({u"jr c," + no, u"ld a,255", u"jr nc," + end, same + u":"}) + step +
           Lines({no + u":", u"ld a,0", end + u":", tgt});
  }
  // A borrow gives 0, any other difference gives 255, and equal texts also end with 255.
  return head + Lines({u"ld a,0", u"jr c," + end, u"ld a,255", u"jr nc," + end, same + u":"}) + step +
         Lines({u"ld a,255", end + u":", tgt});
}

String CompareBlock(const Comparison& c) {
  const int l = c.leftClass, r = c.rightClass;
  // The pairs are checked in order. Any pair not listed, such as a float variable or an undeclared
  // name, goes to FloatBlock.
  if (l == kStringType && r == kStringType) return StringBlock(c);
  if (l == kByteType && r == kNumber) return ByteWithNumber(c) + FlagTail(SkipFor(c.op), c.target);
  if (l == kNumber && r == kByteType) return NumberWithByte(c) + FlagTail(SkipFor(c.op), c.target);
  if (l == kByteType && r == kByteType) return ByteWithByte(c) + FlagTail(SkipFor(c.op), c.target);
  if ((l == kIntType && (r == kNumber || r == kIntType)) || (l == kNumber && r == kIntType)) return IntBlock(c, l, r);
  return FloatBlock(c);
}

}  // namespace

String CompileComparison(const String& text) {
  Comparison c = Cut(text);
  // Without an operator the error is reported, and only a store of A into the target is returned.
  if (c.op == kNone) {
    core::ReportError(0);
    return Lines({u"ld (" + c.target + u"),a"});
  }
  // Classes come from the written text, while GetAsmOperand supplies the operands the code uses.
  c.leftClass = OperandClass(c.leftText);
  c.rightClass = OperandClass(c.rightText);
  c.left = core::GetAsmOperand(c.leftText);
  c.right = core::GetAsmOperand(c.rightText);
  return CompareBlock(c);
}

}  // namespace statements
