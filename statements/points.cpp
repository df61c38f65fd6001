#include "statements/points.h"

#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/type_codes.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/graphics_args.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

const String kPsetToken = u"_*pset*_";
const String kGetPointToken = u"_*getpoint*_";
const String kPaintToken = u"_*paint*_";
const String kCircleToken = u"_*circle*_";
const String kScreenLibrary = u"func\\msx\\func_screen_new.asm";
const String kPaintLibrary = u"func\\msx\\func_paint.asm";
const String kCircleLibrary = u"func\\msx\\func_circle.asm";

// One pair at the start, its parentheses opened; anything nested stays.
const CoordinateSplit kPointFirst = {{0, 1}, false, false, false};
const CoordinateSplit kPointFirstBalanced = {{0, 1}, false, true, false};

// The parts of a statement that starts with a point "(x,y)": nothing when
// the line is another statement or after a reported error. The library file
// is registered for every line, as the dispatcher's other lines expect.
std::optional<std::vector<String>> PointArguments(const String& line, const String& token,
                                                  const String& library, const CoordinateSplit& how) {
  core::RequireLibraryFile(library);
  if (!BeginsWithToken(line, token)) return std::nullopt;
  String args = ArgumentText(line, token);
  if (!core::Contains(args, u"(") || !core::Contains(args, u")")) {
    core::ReportError(1);
    return std::nullopt;
  }
  if (!CheckPairAt(args, 0)) return std::nullopt;
  return SplitCoordinateArguments(args, how);
}

// The colour (16 bits in HL from the routine) stored as the target's type:
// a variable of the table directly, a float or an element whose index is
// known only at run time through an assignment from a scratch word.
String StorePointColour(const String& name, int type, bool inTable) {
  String operand = core::GetAsmOperand(name);
  if (inTable && type == core::kByteType) return Lines({u"ld a,l", u"ld (" + operand + u"),a"});
  if (inTable && type == core::kIntType) return Lines({u"ld (" + operand + u"),hl"});
  const String scratch = u"VARINT6";
  return Lines({u"ld (" + core::GetAsmOperand(scratch) + u"),hl"}) +
         expr::CompileAssignment(name + u"=" + scratch);
}

// The type of a GETPOINT target: a variable or element of the table, or an
// element of a declared array; 0 when there is none.
int TargetType(const String& name, bool& inTable) {
  int index = core::FindVariableIndex(name);
  inTable = index >= 0;
  if (inTable) return core::g_varTypes[static_cast<size_t>(index)];
  if (!core::IsArrayAccess(name)) return 0;
  return core::LookupVariableType(name.substr(0, name.find(u'(')));
}

}  // namespace

String CompilePsetStatement(const String& line) {
  auto parts = PointArguments(line, kPsetToken, kScreenLibrary, kPointFirst);
  if (!parts) return String();
  IgnoreSurplusParts(*parts, 4, u"Pset");
  const std::vector<String>& p = *parts;
  String operation = p.size() >= 4 ? LogicalOperationToCode(p[3]) : u"0";
  String code = PushGraphicsPoint(p[0], p[1], true);
  code += p.size() >= 3 ? expr::CompileExpressionToA(p[2]) : Lines({u"ld a,($f3e9)"});
  return code + Lines({u"pop hl", u"pop de", u"ld b," + operation, u"call func_pset_new"});
}

String CompileGetPointStatement(const String& line) {
  core::RequireLibraryFile(kScreenLibrary);
  if (!BeginsWithToken(line, kGetPointToken)) return String();
  String args = ArgumentText(line, kGetPointToken);
  if (args.empty() || !core::Contains(args, u",")) {
    core::ReportError(1);
    return String();
  }
  std::vector<String> parts = SplitAtCommas(args);
  if (!CheckPartCount(parts, 3, 3)) return String();
  // An element of written indexes is its entry however they are written.
  String name = core::DeclaredElementName(core::Trim(parts[0]));
  bool inTable = false;
  int type = TargetType(name, inTable);
  if (type == 0 && core::IsDeclaredNameInParentheses(name)) {
    core::ReportNotDeclared(name);  // says that a target is named without parentheses
    return String();
  }
  if (type == 0) {
    core::ReportErrorText(u"Variable not found");
    return String();
  }
  if (type == core::kStringType) {
    core::ReportError(6);
    return String();
  }
  String code = expr::CompileExpressionToHL(parts[1]) + Lines({u"push hl"}) +
                expr::CompileExpressionToHL(parts[2]) + Lines({u"pop de", u"Call func_point_new"});
  return code + StorePointColour(name, type, inTable);
}

String CompilePaintStatement(const String& line) {
  auto parts = PointArguments(line, kPaintToken, kPaintLibrary, kPointFirstBalanced);
  if (!parts) return String();
  if (parts->size() < 4) {
    core::ReportErrorText(u"4 expected parameters");
    return String();
  }
  IgnoreSurplusParts(*parts, 4, u"Paint");
  const std::vector<String>& p = *parts;
  return PushGraphicsPoint(p[0], p[1], true) + expr::CompileExpressionToA(p[2]) + Lines({u"push af"}) +
         expr::CompileExpressionToA(p[3]) +
         Lines({u"pop bc", u"pop hl", u"pop de", u"call func_paint"});
}

String CompileCircleStatement(const String& line) {
  auto parts = PointArguments(line, kCircleToken, kCircleLibrary, kPointFirstBalanced);
  if (!parts || !CheckPartCount(*parts, 4, parts->size())) return String();
  IgnoreSurplusParts(*parts, 4, u"Circle");
  const std::vector<String>& p = *parts;
  // The routine draws radii 0 to 16383 and nothing for any other value.
  String radius = core::WithoutEnclosingParentheses(core::PlainNumberText(p[2]));
  bool negative = core::StartsWith(radius, u"-");
  std::optional<long long> written = LiteralNumber(negative ? radius.substr(1) : radius);
  if (written && (negative ? *written > 0 : *written > 16383))
    core::ReportWarning(u"Circle radius " + radius + u" is outside 0 to 16383: nothing is drawn");
  // The radius stays in HL while the colour is computed.
  return PushGraphicsPoint(p[0], p[1], false) + expr::CompileExpressionToHL(p[2]) +
         ValueToAKeeping(p[3]) + Lines({u"pop de", u"call func_circle"});
}

}  // namespace statements
