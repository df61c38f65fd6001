// VAL and ASC (text to number), CHR, HEX and STR (number to text).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/type_codes.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "expr/builtin_functions.h"

namespace expr::builtin {

using core::RequireLibraryFile;

// VAL and ASC read a text: a number there is a type mismatch.
static bool RejectNumberArgument(const Step& s) {
  if (!s.NumericArg()) return false;
  core::ReportError(6);
  return true;
}

// CHR, HEX and STR write a text: only a STRING can hold it.
static bool RejectNonStringDestination(const Step& s) {
  if (s.destType == kStringType) return false;
  core::ReportError(6);
  return true;
}

static void ValOfStringVariable(Step& s) {
  if (s.destType == kFloatType) {
    RequireLibraryFile(u"func\\f32\\atof32.z80");
    s.Emit({u"ld hl," + s.arg, u"ld bc," + s.dest, u"call atof32"});
    return;
  }
  RequireLibraryFile(u"func\\int\\atoi16.z80");
  s.Emit({u"ld de," + s.arg, u"call atoi16"});
  StoreHL(s);
}

// The FLOAT that atof32 reads from the text: leading blanks, a sign, digits
// with a point, an exponent; a subnormal result is 0 there.
static float FloatAtStart(const String& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) number.push_back(static_cast<char>(text[i++]));
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') digits = true;
    else if (text[i] == u'.' && !point) point = true;
    else break;
    number.push_back(static_cast<char>(text[i]));
  }
  if (!digits) return 0.0f;
  size_t e = i + 1;
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    std::string exponent = "e";
    if (e < text.size() && (text[e] == u'-' || text[e] == u'+')) exponent.push_back(static_cast<char>(text[e++]));
    size_t first = e;
    while (e < text.size() && text[e] >= u'0' && text[e] <= u'9') exponent.push_back(static_cast<char>(text[e++]));
    if (e > first) number += exponent;
  }
  float value = std::strtof(number.c_str(), nullptr);
  return std::fpclassify(value) == FP_SUBNORMAL ? std::copysign(0.0f, value) : value;
}

// Converted while compiling, to what the run-time conversion of a STRING
// variable gives: a BYTE takes the low byte of the whole number at the
// start, a FLOAT reads an exponent too ("2.5E2" is 250).
static void ValOfQuotedLiteral(Step& s) {
  s.literal = core::Unquote(s.literal);
  switch (s.destType) {
    case kByteType: s.Emit({u"ld a," + s.Byte0(), u"ld (" + s.dest + u"),a"}); break;
    case kIntType: s.Emit({u"ld hl," + s.N(), u"ld (" + s.dest + u"),hl"}); break;
    default: {
      uint32_t bits = std::bit_cast<uint32_t>(FloatAtStart(s.literal));
      s.Emit({u"ld hl," + core::IntToText(bits & 0xFFFF), u"ld (" + s.dest + u"),hl",
              u"ld hl," + core::IntToText(bits >> 16), u"ld (" + s.destHigh + u"),hl"});
      break;
    }
  }
}

void ValFunction(Step& s) {
  if (RejectNumberArgument(s) || !s.NumericDest()) return;
  if (s.argType == kStringType) ValOfStringVariable(s);
  else if (s.argType == kQuoted) ValOfQuotedLiteral(s);
}

void AscFunction(Step& s) {
  if (RejectNumberArgument(s) || !s.NumericDest()) return;
  if (s.argType == kStringType) {
    s.Emit({u"ld a,(" + s.arg + u")"});
    StoreA(s);
  } else if (s.argType == kQuoted) {
    // The code of the first character; an empty text has none and gives 0,
    // as the end byte of an empty STRING variable does.
    String text = core::Unquote(s.literal);
    String c = core::IntToText(text.empty() ? 0 : static_cast<int>(text[0]));
    if (s.destType == kByteType) {
      s.Emit({u"ld a," + c});
      StoreA(s);
    } else {
      s.Emit({u"ld l," + c, u"ld h,0"});
      StoreHL(s);
    }
  }
}

void ChrFunction(Step& s) {
  if (RejectNonStringDestination(s) || !s.NumericArg()) return;
  LoadA(s);
  s.Emit({u"ld hl," + s.dest, u"ld (hl),a", u"xor a", u"inc hl", u"ld (hl),a"});
}

void HexFunction(Step& s) {
  RequireLibraryFile(u"func\\int\\int_to_hex.z80");
  if (RejectNonStringDestination(s) || !s.NumericArg()) return;
  LoadHL(s);
  s.Emit({u"ld de," + s.dest, u"call IntNum2Hex2", u"xor a", u"ld (de),a"});
}

// The longest text f32toa writes ("-1.234567E-20"); i16tostr's "-32768",
// HEX's four digits and CHR's one character fit the shortest STRING.
constexpr int kLongestFloatText = 13;

// Integers through i16tostr; floats, and every literal, through f32toa. With
// a string length shorter than a float's text, the text goes through the
// buffer and is cut there: a work cell is later copied cell-long into a
// STRING or an element, which would then have no end byte.
void StrFunction(Step& s) {
  if (RejectNonStringDestination(s) || !s.NumericArg()) return;
  if (s.argType == kByteType || s.argType == kIntType) {
    RequireLibraryFile(u"func\\msx\\func_print.asm");
    LoadHL(s);
    s.Emit({u"ld de," + s.dest, u"call i16tostr"});
    return;
  }
  RequireLibraryFile(u"func\\f32\\f32toa.z80");
  if (s.argType == kFloatType)
    s.Emit({u"ld hl," + s.arg});
  else
    s.Emit({u"ld hl," + s.Lo(), u"ld (" + kFloatArgCell + u"),hl", u"ld hl," + s.Hi(),
            u"ld (" + kFloatArgCellHigh + u"),hl", u"ld hl," + kFloatArgCell});
  if (core::g_maxStringLength >= kLongestFloatText) {
    s.Emit({u"ld bc," + s.dest, u"call f32toa"});
    return;
  }
  s.Emit({u"ld bc," + StringBufferText(), u"call f32toa"});
  s.code += CopyBufferIntoString(s.dest);
}

}  // namespace expr::builtin
