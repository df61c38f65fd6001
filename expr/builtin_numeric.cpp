// SQR SIN COS TAN ATN ABS through the float routines; INT; RND.
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/conversions.h"
#include "core/type_codes.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "expr/builtin_functions.h"

namespace expr::builtin {

using core::RequireLibraryFile;

static const String kLibF32ToU8 = u"func\\f32\\f32tou8.z80";
static const String kLibU8ToF32 = u"func\\f32\\u8tof32.z80";
static const String kLibF32Int = u"func\\f32\\f32int.z80";

// Leaves HL on a float holding the argument's value. A float argument is read
// in place unless the routine writes a float variable: then it is copied first,
// so that X=SIN(X) never has the routine write the float it reads.
static void FloatArgument(Step& s) {
  switch (s.argType) {
    case kByteType:
      if (s.destType == kByteType) {
        RequireLibraryFile(kLibI16ToF32);
        s.Emit({u"ld a,(" + s.arg + u")", u"ld l,a", u"ld h,0", u"ld bc," + kFloatArgCell,
                u"call i16tof32"});
      } else {
        RequireLibraryFile(kLibU8ToF32);
        s.Emit({u"ld a,(" + s.arg + u")", u"ld bc," + kFloatArgCell, u"call u8tof32"});
      }
      s.Emit({u"ld hl," + kFloatArgCell});
      break;
    case kIntType:
      RequireLibraryFile(kLibI16ToF32);
      s.Emit({u"ld hl,(" + s.arg + u")", u"ld bc," + kFloatArgCell, u"call i16tof32",
              u"ld hl," + kFloatArgCell});
      break;
    case kFloatType:
      if (s.destType == kFloatType)
        s.Emit({u"ld hl,(" + s.arg + u")", u"ld (" + kFloatArgCell + u"),hl",
                u"ld hl,(" + s.argHigh + u")", u"ld (" + kFloatArgCellHigh + u"),hl",
                u"ld hl," + kFloatArgCell});
      else
        s.Emit({u"ld hl," + s.arg});
      break;
    default:  // numeric literal
      s.Emit({u"ld hl," + s.Lo(), u"ld (" + kFloatArgCell + u"),hl", u"ld hl," + s.Hi(),
              u"ld (" + kFloatArgCellHigh + u"),hl", u"ld hl," + kFloatArgCell});
      break;
  }
}

void FloatFunction(Step& s, const String& call, const String& lib) {
  if (!s.NumericDest() || !s.NumericArg()) {
    RequireLibraryFile(lib);
    return;
  }
  FloatArgument(s);
  // A float argument read in place frees the argument cell for the result.
  const String& result =
      s.destType == kFloatType ? s.dest : (s.argType == kFloatType ? kFloatArgCell : kFloatResultCell);
  s.Emit({u"ld bc," + result, call});
  if (s.destType == kByteType) {
    RequireLibraryFile(kLibF32ToU8);
    s.Emit({u"ld hl," + result, u"call f32tou8", u"ld (" + s.dest + u"),a"});
  } else if (s.destType == kIntType) {
    RequireLibraryFile(kLibF32ToI16);
    s.Emit({u"ld hl," + result, u"call f32toi16", u"ld (" + s.dest + u"),hl"});
  }
  RequireLibraryFile(lib);
}

// Into a FLOAT the whole part of every value: a FLOAT through the library,
// a written number that no INT holds as the FLOAT of its whole part.
bool WholePartIntoFloat(Step& s) {
  if (s.destType != kFloatType) return false;
  if (s.argType == kFloatType) {
    RequireLibraryFile(kLibF32Int);
    s.Emit({u"ld hl," + s.arg, u"ld bc," + s.dest, u"call f32int"});
    return true;
  }
  if (s.argType != kNumber || WholePartFitsInt(s.literal)) return false;
  const uint32_t bits = std::bit_cast<uint32_t>(std::trunc(core::ParseFloatText(s.literal)));
  s.Emit({u"ld hl," + Decimal(bits & 0xFFFF), u"ld (" + s.dest + u"),hl",
          u"ld hl," + Decimal(bits >> 16), u"ld (" + s.destHigh + u"),hl"});
  return true;
}

void IntFunction(Step& s) {
  if (!s.NumericDest() || !s.NumericArg()) return;
  if (s.destType == kByteType && s.argType != kFloatType) {
    // One byte: the low byte of a variable, byte 0 of a literal.
    s.Emit({s.argType == kNumber ? u"ld a," + s.Byte0() : u"ld a,(" + s.arg + u")",
            u"ld (" + s.dest + u"),a"});
    return;
  }
  if (WholePartIntoFloat(s)) return;
  LoadHL(s);
  StoreHL(s);
}

void RndFunction(Step& s) {
  RequireLibraryFile(u"func\\msx\\func_random.asm");
  RequireLibraryFile(u"func\\f32\\f32rand.z80");
  core::g_rndUsed = true;
  // The generator gives a value in [0, 1): its integer part is 0.
  if (s.destType == kByteType) {
    s.Emit({u"xor a", u"ld (" + s.dest + u"),a"});
  } else if (s.destType == kIntType) {
    s.Emit({u"ld hl,0", u"ld (" + s.dest + u"),hl"});
  } else if (s.destType == kFloatType && s.NumericArg()) {
    LoadHL(s);
    s.Emit({u"ld bc," + s.dest, u"call func_rand"});
  }
}

}  // namespace expr::builtin
