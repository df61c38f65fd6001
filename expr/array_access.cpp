/*
 * Generates Z80 assembly text that reads and writes elements of declared arrays. A load puts the
 * index in HL, scales it by the element size, adds the array's base address and copies the element
 * into a scratch variable of its type. A store expects the element address already in HL and
 * writes the source there, converted to the element's type. FLOAT conversions call library
 * routines whose files are registered with RequireLibraryFile. Failures show as empty results.
 */
#include "expr/array_access.h"

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/scanner.h"
#include "core/variables.h"
#include "expr/codegen_helpers.h"
#include "expr/literals.h"

namespace expr {

namespace {

const char16_t* const kF32ToI16File = u"func\\f32\\f32toi16.z80";
const char16_t* const kI16ToF32File = u"func\\f32\\i16tof32.z80";

// The second dimension counts as 1 when it is zero or less, so A(10,3) gives 30 and A(10) gives
// 10. An unknown name gives 0, which puts every literal index out of range.
int ElementCount(const String& name) {
  int i = core::FindVariableIndex(name);
  if (i < 0) return 0;
  int second = core::g_varSecondDim[static_cast<size_t>(i)];
  return core::g_varFirstDim[static_cast<size_t>(i)] * (second > 0 ? second : 1);
}

// A literal index is known now, so it is checked against the array's size.
String LiteralIndexLoad(const String& element, const String& index, bool& ok) {
  // Valid indexes run from 0 to count minus 1: for a 10-element array, 10 is reported with the
  // element's text.
  long long value = core::ReadDecimalPrefix(index);
  if (value < 0 || value >= ElementCount(CallNameText(element))) {
    core::ReportErrorText(u"Index out of range (" + element + u")");
    ok = false;
    return String();
  }
  String code;
  AppendLines(code, {u"ld hl," + Decimal(value)});
  return code;
}

// HL holds the element's address. Each ldi copies (HL) to (DE) and advances both, so INT moves two
// bytes and FLOAT four.
String CopyElementInto(int elementType, const String& scratch) {
  String code;
  switch (elementType) {
    case kByteType:
      AppendLines(code, {u"ld a,(hl)", u"ld (" + scratch + u"),a"});
      break;
    case kIntType:
      AppendLines(code, {u"ld de," + scratch, u"ldi", u"ldi"});
      break;
    case kFloatType:
      AppendLines(code, {u"ld de," + scratch, u"ldi", u"ldi", u"ldi", u"ldi"});
      break;
    default:
      AppendLines(code, {u"ld de," + scratch});
      code += CopyStringCell();
      break;
  }
  return code;
}

// The element address is in HL; every form leaves the element written.
String StoreIntoByte(int sourceType, const String& src, const String& s) {
  String code;
  if (sourceType == core::kNumericLiteralType) {
    AppendLines(code, {u"ld a," + IntByteValue(src), u"ld (hl),a"});
  } else if (sourceType == kFloatType) {
    // ex de,hl keeps the element address in DE while HL carries the FLOAT's address into f32toi16;
    // only L of the integer result is stored.
    core::RequireLibraryFile(kF32ToI16File);
    AppendLines(code, {u"ex de,hl", u"ld hl," + s, u"call f32toi16", u"ld a,l", u"ld (de),a"});
  } else {
    // An INT source gives its first byte, the low one on the little-endian Z80.
    AppendLines(code, {u"ld a,(" + s + u")", u"ld (hl),a"});
  }
  return code;
}

String StoreIntoInt(int sourceType, const String& src, const String& s) {
  String code;
  if (sourceType == core::kNumericLiteralType) {
    // The literal's bytes are written low byte first, as an INT is laid out.
    auto b = IntLiteralToBytes(src);
    AppendLines(code,
                {u"ld a," + Decimal(b[0]), u"ld (hl),a", u"inc hl", u"ld a," + Decimal(b[1]), u"ld (hl),a"});
  } else if (sourceType == kFloatType) {
    core::RequireLibraryFile(kF32ToI16File);
    AppendLines(code, {u"ex de,hl", u"ld hl," + s, u"call f32toi16", u"ld a,l", u"ld (de),a", u"inc de",
                       u"ld a,h", u"ld (de),a"});
  } else if (sourceType == kByteType) {
    AppendLines(code, {u"ld a,(" + s + u")", u"ld (hl),a", u"inc hl", u"xor a", u"ld (hl),a"});
  } else {
    AppendLines(code, {u"ex de,hl", u"ld hl," + s, u"ldi", u"ldi"});
  }
  return code;
}

String StoreIntoFloat(int sourceType, const String& src, const String& s) {
  String code;
  String cell = FloatCell(0);
  if (sourceType == core::kNumericLiteralType) {
    auto b = FloatLiteralToBytes(src);
    for (int i = 0; i < 4; ++i) {
      if (i > 0) AppendLines(code, {u"inc hl"});
      AppendLines(code, {u"ld a," + Decimal(b[static_cast<size_t>(i)]), u"ld (hl),a"});
    }
  } else if (sourceType == kFloatType) {
    AppendLines(code, {u"ex de,hl", u"ld hl," + s, u"ldi", u"ldi", u"ldi", u"ldi"});
  } else {
    // The element address is pushed because HL must carry the integer to i16tof32, which writes
    // the FLOAT at BC (float cell 0). It is popped into DE so the four bytes can be copied from
    // that cell.
    core::RequireLibraryFile(kI16ToF32File);
    AppendLines(code, {u"push hl"});
    if (sourceType == kByteType)
      AppendLines(code, {u"ld a,(" + s + u")", u"ld l,a", u"ld h,0"});
    else
      AppendLines(code, {u"ld hl,(" + s + u")"});
    AppendLines(code, {u"ld bc," + cell, u"call i16tof32", u"pop de", u"ld hl," + cell, u"ldi", u"ldi",
                       u"ldi", u"ldi"});
  }
  return code;
}

String StoreIntoString(int sourceType, const String& src, const String& s) {
  String code;
  if (sourceType == kStringType) {
    AppendLines(code, {u"ex de,hl", u"ld hl," + s});
    return code + CopyStringCell();
  }
  // The literal is emitted as data inside the code and jumped over. ldir then copies its text
  // length plus one bytes from the data label to the element.
  String text = StringLiteralText(src);
  String skip = NewUniqueLabel();
  String data = NewUniqueLabel();
  AppendLines(
      code, {u"ex de,hl", u"jp " + skip, data + u":", DefbTextLine(text, u","), skip + u":", u"ld hl," + data,
             u"ld bc," + Decimal(static_cast<long long>(text.size()) + 1), u"ldir"});
  return code;
}

}  // namespace

String ElementScratchName(int type) {
  switch (type) {
    case kByteType:
      return u"VARBYT6";
    case kIntType:
      return u"VARINT6";
    case kFloatType:
      return u"VARFLO6";
    case kStringType:
      return u"VARSTR5";
    default:
      return String();
  }
}

// Adds HL to itself once per doubling: twice the index for INT, four times for FLOAT. A STRING
// element takes its length plus one byte, so length 255 makes 256, done by moving L into H and
// clearing L.
String EmitElementIndexScale(int type, int stringLength) {
  int doublings = 0;
  if (type == kIntType) doublings = 1;
  if (type == kFloatType) doublings = 2;
  if (type == kStringType) {
    int length = stringLength < 0 ? core::g_maxStringLength : stringLength;
    if (length == 255) return u"ld h,l" + core::g_crlf + u"ld l,0" + core::g_crlf;
    // Counts the factors of two in the element size and keeps them only when they make up the
    // whole size: length 15 gives size 16 and four add hl,hl.
    for (int size = length + 1; size > 1 && size % 2 == 0; size /= 2) ++doublings;
    if ((1 << doublings) != length + 1) doublings = 0;
  }
  String code;
  for (int i = 0; i < doublings; ++i) AppendLines(code, {u"add hl,hl"});
  return code;
}

String EmitElementIndexLoad(const String& element, bool& ok) {
  ok = true;
  String index = CallArgumentText(element);
  String idx = core::GetAsmOperand(index);
  String code;
  switch (core::LookupVariableType(index)) {
    case kByteType:
      AppendLines(code, {u"ld a,(" + idx + u")", u"ld l,a", u"ld h,0"});
      return code;
    case kIntType:
      AppendLines(code, {u"ld hl,(" + idx + u")"});
      return code;
    case kFloatType:
      core::RequireLibraryFile(kF32ToI16File);
      AppendLines(code, {u"ld hl," + idx, u"call f32toi16"});
      return code;
    default:
      break;
  }
  // The index is not a variable. A numeric literal is checked against the bounds; otherwise a type
  // of 0 reports error 4 and any other type reports error 6.
  int indexType = core::LookupOperandType(index);
  if (indexType == core::kNumericLiteralType) return LiteralIndexLoad(element, index, ok);
  core::ReportError(indexType == 0 ? 4 : 6);
  ok = false;
  return String();
}

std::array<String, 2> CompileArrayElementLoad(const String& src) {
  String name = CallNameText(src);
  int elementType = core::LookupVariableType(name);
  String scratchName = ElementScratchName(elementType);
  if (scratchName.empty()) return {};
  bool ok = true;
  String code = EmitElementIndexLoad(src, ok);
  // The order is: index into HL, scale, add the array base through DE, then copy from the
  // resulting address. A type without a scratch variable, or a failed index load, gives the empty
  // pair.
  if (!ok) return {};
  code += EmitElementIndexScale(elementType, core::DeclaredStringLength(name));
  AppendLines(code, {u"ld de," + core::GetAsmOperand(name), u"add hl,de"});
  code += CopyElementInto(elementType, AddressText(core::LookupVariableAddress(scratchName)));
  return {code, scratchName};
}

// Numeric elements take any numeric variable or numeric literal. STRING elements take only STRING
// variables and quoted literals.
bool CanStoreIntoElement(int elementType, int sourceType) {
  if (IsNumericType(elementType)) return IsNumericType(sourceType) || sourceType == core::kNumericLiteralType;
  return elementType == kStringType && (sourceType == kStringType || sourceType == core::kQuotedLiteralType);
}

String CompileArrayElementStore(const String& src, int elementType) {
  int sourceType = core::LookupOperandType(src);
  if (!CanStoreIntoElement(elementType, sourceType)) return String();
  String s = core::GetAsmOperand(src);
  switch (elementType) {
    case kByteType:
      return StoreIntoByte(sourceType, src, s);
    case kIntType:
      return StoreIntoInt(sourceType, src, s);
    case kFloatType:
      return StoreIntoFloat(sourceType, src, s);
    // Only STRING elements reach this branch, since CanStoreIntoElement accepted no other
    // non-numeric type.
    default:
      return StoreIntoString(sourceType, src, s);
  }
}

}  // namespace expr
