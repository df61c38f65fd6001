#include "statements/collision.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/conversions.h"
#include "core/dim.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/type_codes.h"
#include "core/text_helpers.h"
#include "expr/literals.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kToken = u"_*getcollision*_";
constexpr size_t kOperandCount = 9;

struct Operand {
  bool variable = false;
  String text;  // the assembly operand of a variable, or the number
};

// Each test computes P + Q - R and fails when it borrows: x1+w1 >= x2,
// x2+w2 >= x1, y1+h1 >= y2 and y2+h2 >= y1 (operand indexes from x1 = 1).
constexpr std::array<std::array<int, 3>, 4> kEdgeTests = {
    {{1, 3, 5}, {5, 7, 1}, {2, 4, 6}, {6, 8, 2}}};

String Load(const String& reg, const Operand& o) {
  return o.variable ? u"ld " + reg + u",(" + o.text + u")" : u"ld " + reg + u"," + o.text;
}

// The decimal integer part of a number; a "$" number stays as written.
String LiteralText(const String& text) {
  if (core::StartsWith(text, u"$")) return text;
  return core::IntToText(core::ReadDecimalPrefix(core::LeftText(text, 63)));
}

long long LiteralValue(const String& text) {
  if (core::StartsWith(text, u"$")) return static_cast<uint32_t>(core::HexTextToInt(text.substr(1)));
  return core::ReadDecimalPrefix(text);
}

// "EX" of "EX(I)".
String CallName(const String& element) { return core::Trim(element.substr(0, element.find(u'('))); }

// Signed 16-bit values compared unsigned once their sign bits are flipped;
// A stays 0 ("or a" only clears the carry of the additions).
String IntTest(const Operand& p, const Operand& q, const Operand& r) {
  return Lines({Load(u"hl", r), u"ld de,$8000", u"add hl,de", u"ld b,h", u"ld c,l", Load(u"hl", p),
                Load(u"de", q), u"add hl,de", u"ld de,$8000", u"add hl,de", u"or a",
                u"sbc hl,bc", u"ret c"});
}

// Bytes summed in 16 bits, so that a sum past 255 still passes.
String ByteTest(const Operand& p, const Operand& q, const Operand& r) {
  return Lines({Load(u"a", p), u"ld l,a", u"ld h,0", Load(u"a", q), u"ld e,a", u"ld d,h",
                u"add hl,de", Load(u"a", r), u"ld e,a", u"sbc hl,de", u"ret c"});
}

String StoreResult(const Operand& result, int type) {
  if (type == core::kIntType) return Lines({u"ld l,a", u"ld h,0", u"ld (" + result.text + u"),hl"});
  return Lines({u"ld (" + result.text + u"),a"});
}

// Digits (an empty operand is 0) or one written number: a whole "$" number
// ("$10+K" is an expression) or a decimal one with its sign.
bool IsWrittenNumber(const String& text) { return core::IsNumericText(text) || core::IsOneWrittenNumber(text); }

// A message shows the start of a long operand.
String ShortText(const String& text) { return text.size() <= 40 ? text : text.substr(0, 40) + u"..."; }

}  // namespace

String CompileGetCollisionStatement(const String& line) {
  if (!BeginsWithToken(line, kToken)) return String();
  String args = ArgumentText(line, kToken);
  if (args.empty() || !core::Contains(args, u",")) {
    core::ReportError(1);
    return String();
  }
  std::vector<String> parts = SplitAtCommas(args);
  if (parts.size() != kOperandCount) {
    core::ReportErrorText(u"9 parameters expected");
    return String();
  }
  std::array<Operand, kOperandCount> ops;
  int resultType = 0, commonType = 0;
  String commonName;  // the operand that set the common type
  for (size_t i = 0; i < kOperandCount; ++i) {
    // An element with written indexes is its entry however they are written.
    String name = core::DeclaredElementName(core::WithoutEnclosingParentheses(parts[i]));
    int index = core::FindVariableIndex(name);
    if (index >= 0) {
      int type = core::g_varTypes[static_cast<size_t>(index)];
      if (i == 0) {
        resultType = type;
      } else if (commonType == 0) {
        commonType = type;
        commonName = name;
      }
      if (type != core::kByteType && type != core::kIntType) {
        core::ReportErrorText(core::ErrorMessageText(6) + u": GetCollision takes BYTE or INT variables: " + name +
                              u" is " + core::TypeNameOfCode(type));
        return String();
      }
      if (i > 0 && type != commonType) {
        core::ReportErrorText(u"GetCollision uses one type: " + commonName + u" is " +
                              core::TypeNameOfCode(commonType) + u", " + name + u" is " + core::TypeNameOfCode(type));
        return String();
      }
      ops[i] = {true, core::GetAsmOperand(name)};
      continue;
    }
    // The inline test reads each operand with one load: an element whose
    // index is known only at run time has no such operand.
    if (core::IsArrayAccess(name) && core::IsArrayVariable(CallName(name))) {
      if (core::ReportIfWrittenIndexOutside(name)) return String();
      core::ReportErrorText(u"GetCollision takes no computed index: " + name);
      return String();
    }
    // Blanks around a number mean nothing, as around a name.
    if (!IsWrittenNumber(name)) {
      // A name gets the usual message; anything else is an expression,
      // which the one-load test cannot take.
      String message = core::NotDeclaredMessage(name);
      if (message != core::ErrorMessageText(4))
        core::ReportErrorText(message);
      else
        core::ReportErrorText(u"GetCollision takes a variable or a number, not the expression " +
                              ShortText(name) + u": compute it into a variable first");
      return String();
    }
    // A written result is the address that receives it.
    ops[i] = {false, LiteralText(name)};
  }
  // Written numbers alone, one of them negative, are compared as INT values.
  for (size_t i = 1; i < kOperandCount && commonType == 0; ++i)
    if (LiteralValue(ops[i].text) < 0) commonType = core::kIntType;
  // A written extent or position must fit the width the test computes in;
  // only an INT test takes a negative one.
  const long long most = commonType == core::kIntType ? 65535 : 255;
  const long long least = commonType == core::kIntType ? -32768 : 0;
  for (size_t i = 0; i < kOperandCount; ++i) {
    if (ops[i].variable) continue;
    long long value = LiteralValue(ops[i].text);
    if (value <= (i == 0 ? 65535 : most) && value >= (i == 0 ? 0 : least)) continue;
    core::ReportErrorText(u"Value out of range: " + core::WithoutEnclosingParentheses(parts[i]));
    return String();
  }
  String test = expr::NewUniqueLabel();
  String end = expr::NewUniqueLabel();
  bool wide = commonType == core::kIntType;
  String code = Lines({u"call " + test});
  if (!wide) code += Lines({u"ld a,b"});
  code += StoreResult(ops[0], resultType) + Lines({u"jr " + end, test + u":", wide ? u"xor a" : u"ld b,0"});
  for (const auto& t : kEdgeTests) {
    const Operand &p = ops[static_cast<size_t>(t[0])], &q = ops[static_cast<size_t>(t[1])],
                  &r = ops[static_cast<size_t>(t[2])];
    code += wide ? IntTest(p, q, r) : ByteTest(p, q, r);
  }
  return code + Lines({wide ? u"dec a" : u"dec b", u"ret", end + u":"});
}

}  // namespace statements
