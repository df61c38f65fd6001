/*
 * Compiles one move step into Z80 assembly text. A leading "$" hexadecimal source is first
 * rewritten as decimal, and both sides are described by type and by the assembler operands of
 * their first and second word. An array-element source is loaded first, and the cell holding its
 * value takes its place. An element destination goes through MoveIntoElement. Any other
 * destination is checked by HasTemplate and then dispatched on its type to one Into* emitter.
 * Every rejected pair is reported with MoveMismatchMessage, and an empty result means an error was
 * reported.
 */
#include "expr/move_step.h"

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "expr/array_access.h"
#include "expr/codegen_helpers.h"
#include "expr/literals.h"
#include "expr/step_lines.h"

namespace expr {

namespace {

// The type is 0 for an operand that is not declared, and CompileMoveStep reports that case before
// any code is emitted.
struct Operand {
  String text;
  int type = 0;
  String low, high;  // the operands of the first and the second word
};

Operand Describe(const String& text) {
  return {text, core::LookupOperandType(text), core::GetAsmOperand(text), GetAsmOperandHighWord(text)};
}

// The text bytes sit inline in the code, so the leading jp is needed to keep the CPU from
// executing them. ldir then copies the text length plus one bytes to the destination, for example
// 3 bytes for a two-character text.
String QuotedIntoString(const Operand& d, const Operand& s) {
  String text = StringLiteralText(s.text);
  String skip = NewUniqueLabel();
  String data = NewUniqueLabel();
  String code;
  AppendLines(code,
              {u"jp " + skip, data + u":", DefbTextLine(text, u", "), skip + u":", u"ld hl," + data,
               u"ld de," + d.low, u"ld bc," + Decimal(static_cast<long long>(text.size()) + 1), u"ldir"});
  return code;
}

// A FLOAT is converted through f32toi16, which takes the source address in HL and returns the
// value in HL; only L is kept. Any other source loads its first byte, which for a little-endian
// INT is its low byte.
String IntoByte(const Operand& d, const Operand& s) {
  String code;
  if (s.type == core::kNumericLiteralType) {
    AppendLines(code, {u"ld a," + IntByteValue(s.text), u"ld (" + d.low + u"),a"});
  } else if (s.type == kFloatType) {
    core::RequireLibraryFile(u"func\\f32\\f32toi16.z80");
    AppendLines(code, {u"ld hl," + s.low, u"call f32toi16", u"ld a,l", u"ld (" + d.low + u"),a"});
  } else {
    AppendLines(code, {u"ld a,(" + s.low + u")", u"ld (" + d.low + u"),a"});
  }
  return code;
}

// A BYTE source is zero-extended with H=0, so a stored 200 stays 200 rather than becoming -56.
String IntoInt(const Operand& d, const Operand& s) {
  String code;
  if (s.type == core::kNumericLiteralType) {
    AppendLines(code, {u"ld hl," + IntWordValue(s.text), u"ld (" + d.low + u"),hl"});
  } else if (s.type == kFloatType) {
    core::RequireLibraryFile(u"func\\f32\\f32toi16.z80");
    AppendLines(code, {u"ld hl," + s.low, u"call f32toi16", u"ld (" + d.low + u"),hl"});
  } else if (s.type == kByteType) {
    AppendLines(code, {u"ld a,(" + s.low + u")", u"ld l,a", u"ld h,0", u"ld (" + d.low + u"),hl"});
  } else {
    AppendLines(code, {u"ld hl,(" + s.low + u")", u"ld (" + d.low + u"),hl"});
  }
  return code;
}

// A literal is split at compile time into two 16-bit words stored at the low and high addresses.
// An integer source is loaded into HL, and i16tof32 writes the FLOAT at the address given in BC.
String IntoFloat(const Operand& d, const Operand& s) {
  String code;
  if (s.type == core::kNumericLiteralType) {
    AppendLines(code, {u"ld hl," + FloatLowWord(s.text), u"ld (" + d.low + u"),hl",
                       u"ld hl," + FloatHighWord(s.text), u"ld (" + d.high + u"),hl"});
  } else if (s.type == kFloatType) {
    AppendLines(code, {u"ld hl,(" + s.low + u")", u"ld (" + d.low + u"),hl", u"ld hl,(" + s.high + u")",
                       u"ld (" + d.high + u"),hl"});
  } else {
    core::RequireLibraryFile(u"func\\f32\\i16tof32.z80");
    if (s.type == kByteType)
      AppendLines(code, {u"ld a,(" + s.low + u")", u"ld l,a", u"ld h,0"});
    else
      AppendLines(code, {u"ld hl,(" + s.low + u")"});
    AppendLines(code, {u"ld bc," + d.low, u"call i16tof32"});
  }
  return code;
}

// A FLOAT is converted into the shared string buffer and then copied into the destination. BYTE
// and INT sources go through i16tostr, with DE holding the destination.
String IntoString(const Operand& d, const Operand& s) {
  String code;
  if (s.type == core::kQuotedLiteralType) return QuotedIntoString(d, s);
  if (s.type == kStringType) {
    AppendLines(code, {u"ld hl," + s.low, u"ld de," + d.low});
    code += CopyStringCell();
  } else if (s.type == kFloatType) {
    core::RequireLibraryFile(u"func\\f32\\f32toa.z80");
    AppendLines(code, {u"ld hl," + s.low, u"ld bc," + StringBufferText(), u"call f32toa"});
    code += CopyBufferIntoString(d.low);
  } else {
    core::RequireLibraryFile(u"func\\msx\\func_print.asm");
    if (s.type == kByteType)
      AppendLines(code, {u"ld a,(" + s.low + u")", u"ld l,a", u"ld h,0"});
    else
      AppendLines(code, {u"ld hl,(" + s.low + u")"});
    AppendLines(code, {u"ld de," + d.low, u"call i16tostr"});
  }
  return code;
}

// A numeric destination accepts any numeric source or numeric literal. A STRING destination
// accepts numeric, STRING and quoted sources but not a numeric literal, so a quoted literal into
// INT and a written 12 into STRING are both refused.
bool HasTemplate(int destType, int sourceType) {
  bool number = IsNumericType(sourceType) || sourceType == core::kNumericLiteralType;
  if (IsNumericType(destType)) return number;
  return destType == kStringType &&
         (IsNumericType(sourceType) || sourceType == kStringType || sourceType == core::kQuotedLiteralType);
}

bool IsTextType(int type) { return type == core::kStringType || type == core::kQuotedLiteralType; }

// A text where a number goes, or a number where a text goes: which is which,
// and the function that turns one into the other.
String MoveMismatchMessage(const String& destination, int destType, const String& source, int sourceType) {
  const String mismatch = core::ErrorMessageText(6);
  // When both sides are texts, or both are numbers, the conversion hint below would not apply, so
  // only the plain message 6 is returned.
  if (IsTextType(destType) == IsTextType(sourceType)) return mismatch;
  const bool toText = IsTextType(destType);
  // Work-cell names mean nothing to the user, so such a source is called "the value", and its
  // example becomes N or S.
  const bool namedSource = !IsWorkCellName(source);
  // An element whose index was computed into a work cell is named by its array.
  const String array = CallNameText(destination);
  // A destination such as A(VARINT6), whose index is a work cell, is called "an element of A".
  const String named = array != destination && IsWorkCellName(CallArgumentText(destination))
                           ? u"an element of " + array
                           : destination;
  const String needed = IsWorkCellName(destination) ? String(toText ? u"a text is needed" : u"a number is needed")
                                                    : named + (toText ? u" is a text" : u" is a number");
  const String given = (namedSource ? source : String(u"the value")) + (toText ? u" is a number" : u" is a text");
  // For a STRING destination T and an INT source X, the message ends ": T is a text and X is a
  // number: STR(X) makes it a text".
  const String example = namedSource ? source : String(toText ? u"N" : u"S");
  return mismatch + u": " + needed + u" and " + given + u": " + (toText ? u"STR(" : u"VAL(") + example + u") makes it " +
         (toText ? u"a text" : u"a number");
}

// The default branch serves STRING destinations, the only non-numeric type that HasTemplate lets
// through.
String MoveBetweenVariables(const Operand& d, const Operand& s) {
  switch (d.type) {
    case kByteType:
      return IntoByte(d, s);
    case kIntType:
      return IntoInt(d, s);
    case kFloatType:
      return IntoFloat(d, s);
    default:
      return IntoString(d, s);
  }
}

// The element's address goes into HL, then the store writes the value there.
String MoveIntoElement(const String& dest, const Operand& s) {
  String name = CallNameText(dest);
  int elementType = core::LookupVariableType(name);
  // The element type is checked here rather than by HasTemplate, because the element store has its
  // own rules.
  if (!CanStoreIntoElement(elementType, s.type)) {
    core::ReportErrorText(MoveMismatchMessage(dest, elementType, s.text, s.type));
    return String();
  }
  bool ok = true;
  // The index value is loaded into HL; when ok comes back false, nothing is emitted.
  String code = EmitElementIndexLoad(dest, ok);
  if (!ok) return String();
  int address = core::LookupVariableAddress(name);
  // Declared arrays keep an offset from the variable area; BASE is absolute.
  if (address < core::kVariableAreaStart) address += core::kVariableAreaStart;
  // HL is scaled by the element size, for which a STRING array passes its declared length, and
  // then the array base address is added in DE.
  code += EmitElementIndexScale(elementType, core::DeclaredStringLength(name));
  AppendLines(code, {u"ld de," + AddressText(address), u"add hl,de"});
  return code + CompileArrayElementStore(s.text, elementType);
}

}  // namespace

String CompileMoveStep(const String& destination, const String& source) {
  String src = source;
  // For example, "$10" becomes "16". The mismatch message below still shows the source as it was
  // written.
  if (!src.empty() && src.front() == u'$') src = Decimal(core::HexTextToInt(src.substr(1)));
  Operand d = Describe(destination);
  Operand s = Describe(src);
  if (d.type == 0 || s.type == 0) {
    core::ReportNotDeclared(d.type == 0 ? destination : src);
    return String();
  }
  String code;
  if (s.type == core::kArrayElementType) {
    // load[0] is the code that reads the element, and load[1] names the cell that then holds its
    // value; an empty name is reported as error 6.
    std::array<String, 2> load = CompileArrayElementLoad(src);
    if (load[1].empty()) {
      core::ReportError(6);
      return String();
    }
    code = load[0];
    // The source is described again, so the templates below see the cell's type instead of the
    // element form.
    s = Describe(load[1]);
  }
  if (d.type == core::kArrayElementType) {
    String store = MoveIntoElement(destination, s);
    // Any element-load code for the source comes before the store.
    return store.empty() ? String() : code + store;
  }
  if (!HasTemplate(d.type, s.type)) {
    core::ReportErrorText(MoveMismatchMessage(destination, d.type, source, s.type));
    return String();
  }
  return code + MoveBetweenVariables(d, s);
}

}  // namespace expr
