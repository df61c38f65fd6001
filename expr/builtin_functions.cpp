/*
 * Compiles one DEST=NAME(argument) step into Z80 assembly text. CompileBuiltinFunction builds a
 * Step through Prologue, which looks up each operand's type code and assembly operand and, for
 * GETKEY, turns a key name into its code. A type code of 0 stops the step with a report. Dispatch
 * then looks the name up among the float routines, which all run through FloatFunction, and then
 * in the block table. The chosen block appends to Step::code through Emit and the shared load and
 * store shapes, which add the library files of the conversion routines they call.
 */
#include "expr/builtin_functions.h"

#include <algorithm>
#include <array>

#include "asm/asm_state.h"
#include "core/type_codes.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/literals.h"

namespace expr {
namespace builtin {

// Three scratch cells written as "$" and four hex digits: the argument float at
// g_floatScratchAddress with its high word two bytes on, and the result float four bytes on.
const String kFloatArgCell = u"$" + core::FormatHex4(core::g_floatScratchAddress);
const String kFloatArgCellHigh = u"$" + core::FormatHex4(core::g_floatScratchAddress + 2);
const String kFloatResultCell = u"$" + core::FormatHex4(core::g_floatScratchAddress + 4);
const String kLibF32ToI16 = u"func\\f32\\f32toi16.z80";
const String kLibI16ToF32 = u"func\\f32\\i16tof32.z80";

// Each line is appended in the given order, followed by g_crlf.
void Step::Emit(std::initializer_list<String> lines) {
  for (const String& line : lines) code += line + core::g_crlf;
}

// Bytes 0 and 1 are taken as low and high. For example, bytes 0x34 and 0x12 give 0x12*256+0x34 =
// 4660.
String Step::N() const {
  std::array<int, 4> b = IntLiteralToBytes(literal);
  return core::IntToText(b[1] * 256 + b[0]);
}

String Step::Byte0() const { return core::IntToText(IntLiteralToBytes(literal)[0]); }

// Bytes 0 and 1 of the float bytes form the low word and bytes 2 and 3 the high word, as Hi below
// reads them.
String Step::Lo() const {
  std::array<int, 4> b = FloatLiteralToBytes(literal);
  return core::IntToText(b[1] * 256 + b[0]);
}

String Step::Hi() const {
  std::array<int, 4> b = FloatLiteralToBytes(literal);
  return core::IntToText(b[3] * 256 + b[2]);
}

// A BYTE is zero-extended through A. "ld hl,arg" without parentheses gives f32toi16 the float's
// address, not its contents. Any other type code emits nothing.
void LoadHL(Step& s) {
  switch (s.argType) {
    case kByteType: s.Emit({u"ld a,(" + s.arg + u")", u"ld l,a", u"ld h,0"}); break;
    case kIntType: s.Emit({u"ld hl,(" + s.arg + u")"}); break;
    case kFloatType:
      core::RequireLibraryFile(kLibF32ToI16);
      s.Emit({u"ld hl," + s.arg, u"call f32toi16"});
      break;
    case kNumber: s.Emit({u"ld hl," + s.N()}); break;
    default: break;
  }
}

// BYTE and INT both read the single byte at the operand's address, so an INT gives only its low
// byte.
void LoadA(Step& s) {
  switch (s.argType) {
    case kByteType:
    case kIntType: s.Emit({u"ld a,(" + s.arg + u")"}); break;
    case kFloatType:
      core::RequireLibraryFile(kLibF32ToI16);
      s.Emit({u"ld hl," + s.arg, u"call f32toi16", u"ld a,l"});
      break;
    case kNumber:
      // A byte argument written larger is refused here, not by the assembler.
      if (!WrittenNumberFits(s.literal, -128, 255)) break;
      s.Emit({u"ld a," + s.N()});
      break;
    default: break;
  }
}

// A non-BYTE destination gets A zero-extended into HL, so it receives 0..255 and StoreHL finishes
// the store. highFirst changes only the order of the two loads, not the value.
void StoreA(Step& s, bool highFirst) {
  if (s.destType == kByteType) {
    s.Emit({u"ld (" + s.dest + u"),a"});
    return;
  }
  if (highFirst) s.Emit({u"ld h,0", u"ld l,a"});
  else s.Emit({u"ld l,a", u"ld h,0"});
  StoreHL(s);
}

// A BYTE destination keeps L, the low byte. For a FLOAT, i16tof32 gets the destination's address
// in BC. Other type codes emit nothing.
void StoreHL(Step& s) {
  switch (s.destType) {
    case kByteType: s.Emit({u"ld a,l", u"ld (" + s.dest + u"),a"}); break;
    case kIntType: s.Emit({u"ld (" + s.dest + u"),hl"}); break;
    case kFloatType:
      core::RequireLibraryFile(kLibI16ToF32);
      s.Emit({u"ld bc," + s.dest, u"call i16tof32"});
      break;
    default: break;
  }
}

// Emits nothing. It only adds the files, the destination's before the argument's.
void RequireDestThenArgConversions(const Step& s) {
  if (s.destType == kFloatType) core::RequireLibraryFile(kLibI16ToF32);
  if (s.argType == kFloatType) core::RequireLibraryFile(kLibF32ToI16);
}

}  // namespace builtin

using namespace builtin;

namespace {

// A GETKEY argument that names a key becomes the key's code, as a literal.
// Empty table entries are no names: an empty argument stays undeclared.
void ReplaceKeyName(Step& s) {
  // Only indices present in both tables are tried, and the first name equal to the upper-cased
  // literal wins, so key names match in any case.
  size_t count = std::min(assembler::g_keyNames.size(), assembler::g_keyCodes.size());
  const String upper = core::ToUpper(s.literal);
  for (size_t i = 0; i < count; ++i) {
    const String& key = assembler::g_keyNames[i];
    if (key.empty() || key != upper) continue;
    s.literal = assembler::g_keyCodes[i];
    s.argType = kNumber;
    return;
  }
}

// literal keeps the untouched argument text, which N, Byte0, Lo and Hi read when the argument is a
// written number.
Step Prologue(const String& destination, const String& argument, const String& name) {
  Step s;
  s.destType = core::LookupOperandType(destination);
  s.dest = core::GetAsmOperand(destination);
  s.destHigh = GetAsmOperandHighWord(destination);
  s.argType = core::LookupOperandType(argument);
  s.arg = core::GetAsmOperand(argument);
  s.argHigh = GetAsmOperandHighWord(argument);
  s.literal = argument;
  if (name == u"GETKEY") ReplaceKeyName(s);
  return s;
}

// The emitted call line and the library file that defines it, for one float routine.
struct FloatCall {
  const char16_t* name;
  const char16_t* call;
  const char16_t* lib;
};

constexpr std::array<FloatCall, 6> kFloatCalls = {{
    {u"TAN", u"call f32tan", u"func\\f32\\f32tan.z80"},
    {u"ATN", u"call f32atan", u"func\\f32\\f32atan.z80"},
    {u"SQR", u"call f32sqrt", u"func\\f32\\f32sqrt.z80"},
    {u"COS", u"call f32cos", u"func\\f32\\f32cos.z80"},
    {u"SIN", u"call f32sin", u"func\\f32\\f32sin.z80"},
    {u"ABS", u"call f32abs", u"func\\f32\\f32abs.z80"},
}};

struct Block {
  const char16_t* name;
  void (*run)(Step&);
};

// STICK, STRIG and PAD share one block and differ only in the BIOS address they call.
constexpr std::array<Block, 16> kBlocks = {{
    {u"INT", IntFunction},
    {u"RND", RndFunction},
    {u"VPEEK", VpeekFunction},
    {u"VDP", VdpFunction},
    {u"PEEK", PeekFunction},
    {u"STICK", [](Step& s) { JoystickFunction(s, u"call $D5"); }},
    {u"STRIG", [](Step& s) { JoystickFunction(s, u"call $D8"); }},
    {u"PAD", [](Step& s) { JoystickFunction(s, u"call $DB"); }},
    {u"GETCHAR", GetcharFunction},
    {u"GETKEY", GetkeyFunction},
    {u"VAL", ValFunction},
    {u"ASC", AscFunction},
    {u"CHR", ChrFunction},
    {u"HEX", HexFunction},
    {u"STR", StrFunction},
    {u"INP", InpFunction},
}};

// Runs the block of the name; false when no function has that name.
bool Dispatch(Step& s, const String& name) {
  // The float table is searched before the block table, and in each the first equal name wins.
  for (const FloatCall& f : kFloatCalls) {
    if (name != f.name) continue;
    FloatFunction(s, f.call, f.lib);
    return true;
  }
  for (const Block& b : kBlocks) {
    if (name != b.name) continue;
    b.run(s);
    return true;
  }
  return false;
}

}  // namespace

String CompileBuiltinFunction(const String& destination, const String& argument,
                              const String& name) {
  Step s = Prologue(destination, argument, name);
  // When both operands are undeclared, only the destination is reported.
  if (s.destType == 0 || s.argType == 0) {
    core::ReportNotDeclared(s.destType == 0 ? destination : argument);
    return String();
  }
  // Only the decomposer calls this, with a name of the built-in table; any
  // other name is a call the program cannot make.
  if (!Dispatch(s, name)) {
    core::ReportError(1);
    return String();
  }
  // This can be empty with no error reported, when the block emitted nothing for its pair of
  // types.
  return s.code;
}

}  // namespace expr
