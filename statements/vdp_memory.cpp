#include "statements/vdp_memory.h"

#include <optional>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/library_files.h"
#include "core/normalise.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/type_codes.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kLocateToken = u"_*locate*_";
const String kSetVdpToken = u"_*setvdp*_";
const String kVpokeToken = u"_*vpoke*_";
const String kPokeToken = u"_*poke*_";

// The two parts of "a,b", or nothing after a reported syntax error. With a
// statement name, parts after the second are ignored (with a warning);
// without one they are a syntax error.
std::optional<std::vector<String>> TwoValues(const String& line, const String& token,
                                             const String& surplusIgnoredBy = String()) {
  std::vector<String> parts = SplitAtCommas(ArgumentText(line, token));
  if (!CheckPartCount(parts, 2, surplusIgnoredBy.empty() ? 2 : parts.size())) return std::nullopt;
  IgnoreSurplusParts(parts, 2, surplusIgnoredBy);
  return parts;
}

// The value of a register number written as a number, or nothing for a
// variable or an expression (known only when the program runs).
std::optional<long> WrittenNumber(const String& operand) {
  String t = core::WithoutEnclosingParentheses(core::PlainNumberText(operand));
  if (core::IsWholeHexNumber(t)) return core::HexTextToInt(t.substr(1));
  if (!t.empty() && core::IsAllDigits(t)) return core::ReadDecimalPrefix(t);
  if (core::StatementOperandType(t) == core::kNumericLiteralType) return -1;  // signed or a fraction
  return std::nullopt;
}

// MSX-BASIC's numbering for writing: 0-7 are R#0-R#7, 8 is the status
// register S#0 (read only), 9-24 are R#8-R#23, 26-28 the scroll registers
// R#25-R#27 of the MSX2+ and 33-47 the command registers R#32-R#46.
bool IsWritableRegisterNumber(long n) {
  return (n >= 0 && n <= 7) || (n >= 9 && n <= 24) || (n >= 26 && n <= 28) || (n >= 33 && n <= 47);
}

// The address stays in HL while the value is computed.
String AddressAndValue(const std::vector<String>& parts, const String& store) {
  return expr::CompileExpressionToHL(parts[0]) + ValueToAKeeping(parts[1]) + Lines({store});
}

}  // namespace

String CompileLocateStatement(const String& line) {
  if (!BeginsWithToken(line, kLocateToken)) return String();
  auto parts = TwoValues(line, kLocateToken, u"Locate");
  if (!parts) return String();
  // POSIT counts from 1, the statement from 0.
  return expr::CompileExpressionToA((*parts)[0]) + Lines({u"push af"}) +
         expr::CompileExpressionToA((*parts)[1]) +
         Lines({u"pop hl", u"ld l,a", u"inc l", u"inc h", u"call $C6"});
}

String CompileSetVdpStatement(const String& line) {
  if (!BeginsWithToken(line, kSetVdpToken)) return String();
  auto parts = TwoValues(line, kSetVdpToken);
  if (!parts) return String();
  // A written register number may carry a sign: +7 is register 7.
  (*parts)[0] = core::WithoutEnclosingSign((*parts)[0]);
  std::optional<long> reg = WrittenNumber((*parts)[0]);
  if (reg && !IsWritableRegisterNumber(*reg)) {
    core::ReportError(5);
    return String();
  }
  // From 9 on, the number is one above the register's.
  String code = expr::CompileExpressionToA((*parts)[0]) + Lines({u"push af"}) +
                expr::CompileExpressionToA((*parts)[1]) + Lines({u"ld b,a", u"pop af", u"cp 8"});
  if (reg) return code + Lines({u"adc a,$ff", u"ld c,a", u"call $47"});
  // A number known only at run time: 8, the status register, writes nothing.
  String skip = expr::NewUniqueLabel();
  return code + Lines({u"jr z," + skip, u"adc a,$ff", u"ld c,a", u"call $47", skip + u":"});
}

String CompileVpokeStatement(const String& line) {
  if (!BeginsWithToken(line, kVpokeToken)) return String();
  core::RequireLibraryFile(u"func\\msx\\func_vpoke.asm");
  core::RequireLibraryFile(u"func\\msx\\func_prep_write_vram.asm");
  auto parts = TwoValues(line, kVpokeToken, u"Vpoke");
  if (!parts) return String();
  return AddressAndValue(*parts, u"call func_vpoke");
}

String CompilePokeStatement(const String& line) {
  if (!BeginsWithToken(line, kPokeToken)) return String();
  auto parts = TwoValues(line, kPokeToken, u"Poke");
  if (!parts) return String();
  return AddressAndValue(*parts, u"ld (hl),a");
}

}  // namespace statements
