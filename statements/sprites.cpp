/*
 * Compiles PUTSPRITE and the sprite-table statements into calls of library routines named
 * func_<name>. Most table statements go through TableValues for the comma and count tests and the
 * library registration, then load their values into registers. A register that must survive is
 * filled first, and ValueToAKeeping computes the later bytes. PUTSPRITE pushes its plane, point
 * and colour, chooses a flag byte in B from its number of parts, then pops everything into the
 * routine's registers.
 */
#include "statements/sprites.h"

#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kPutSpriteToken = u"_*putsprite*_";

// For "setcolorsprite" these give func\msx\func_setcolorsprite.asm, call func_setcolorsprite and
// the token _*setcolorsprite*_.
String LibraryOf(const String& name) { return u"func\\msx\\func_" + name + u".asm"; }
String CallOf(const String& name) { return u"call func_" + name; }
String TokenOf(const String& name) { return u"_*" + name + u"*_"; }

// The values of a table statement taking exactly `count` of them; nothing
// after a reported error. The library file is registered once they pass.
std::optional<std::vector<String>> TableValues(const String& line, const String& name,
                                               size_t count) {
  String args = ArgumentText(line, TokenOf(name));
  // A single value has no comma and fails here as a Syntax Error, before the count test.
  if (args.empty() || !core::Contains(args, u",")) {
    core::ReportError(1);
    return std::nullopt;
  }
  std::vector<String> parts = SplitAtCommas(args);
  // The count must match exactly: three values for SETCOLORSPRITE report "2 parameters expected".
  if (parts.size() != count) {
    core::ReportErrorText(core::IntToText(static_cast<long long>(count)) + u" parameters expected");
    return std::nullopt;
  }
  core::RequireLibraryFile(LibraryOf(name));
  return parts;
}

// A = a, HL = b, D = c; HL and D survive the code of the later values.
String PatternOrColourTable(const String& line, const String& name) {
  if (!BeginsWithToken(line, TokenOf(name))) return String();
  auto p = TableValues(line, name, 3);
  if (!p) return String();
  // b goes into HL first, c is computed and moved into D, and a is computed last, so it is left in
  // A for the call.
  return expr::CompileExpressionToHL((*p)[1]) + ValueToAKeeping((*p)[2]) + Lines({u"ld d,a"}) +
         ValueToAKeeping((*p)[0], true) + Lines({CallOf(name)});
}

// Indexed by the part count minus 3: 3 parts give $80, 4 give $c0, 5 give $e0.
const char16_t* const kPutSpriteFlags[] = {u"ld b,$80", u"ld b,$c0", u"ld b,$e0"};

}  // namespace

String CompilePutSpriteStatement(const String& line) {
  if (!BeginsWithToken(line, kPutSpriteToken)) return String();
  core::RequireLibraryFile(u"func\\msx\\func_putsprite.asm");
  String args = ArgumentText(line, kPutSpriteToken);
  // The point's parentheses are required; without both the statement is a Syntax Error.
  if (!core::Contains(args, u"(") || !core::Contains(args, u")")) {
    core::ReportError(1);
    return String();
  }
  // The pair follows the plane: its parentheses stand at comma counts 1 and 2.
  if (!CheckPairAt(args, 1)) return String();
  auto parts = SplitCoordinateArguments(args, {{1, 2}, false, true, false, false});
  // Plane, x and y are required; colour and pattern are optional, for 3 to 5 parts.
  if (!parts || !CheckPartCount(*parts, 3, 5)) return String();
  const std::vector<String>& p = *parts;
  // The plane is pushed first, so the final pop af returns it in A; IY and IX are popped from the
  // point's pushes.
  String code = expr::CompileExpressionToA(p[0]) + Lines({u"push af"}) + PushGraphicsPoint(p[1], p[2]);
  // Without a colour the pushed A only keeps the pops balanced.
  if (p.size() >= 4) code += expr::CompileExpressionToA(p[3]);
  // This AF is popped into DE, so D carries the colour.
  code += Lines({u"push af"});
  // H is set after every push, and neither the flag load nor the pops touch it, so the pattern
  // reaches the call in H.
  if (p.size() == 5) code += expr::CompileExpressionToA(p[4]) + Lines({u"ld h,a"});
  return code + Lines({kPutSpriteFlags[p.size() - 3], u"pop de", u"pop iy", u"pop ix", u"pop af",
                       u"call func_put_sprite"});
}

String CompileSetSpriteAddressStatement(const String& line) {
  const String name = u"setspriteaddress";
  if (!BeginsWithToken(line, TokenOf(name))) return String();
  // Any text after the token is a Syntax Error here, not a warning as IgnoreArgument gives.
  if (!ArgumentText(line, TokenOf(name)).empty()) {
    core::ReportError(1);
    return String();
  }
  core::RequireLibraryFile(LibraryOf(name));
  return Lines({CallOf(name)});
}

String CompileSetColorSpriteStatement(const String& line) {
  const String name = u"setcolorsprite";
  if (!BeginsWithToken(line, TokenOf(name))) return String();
  auto p = TableValues(line, name, 2);
  if (!p) return String();
  // The colour is a byte that the routine takes from HL.
  return expr::CompileByteExpressionToHL((*p)[1]) + ValueToAKeeping((*p)[0]) + Lines({CallOf(name)});
}

String CompileSetAttrSpritesStatement(const String& line) {
  const String name = u"setattrsprites";
  if (!BeginsWithToken(line, TokenOf(name))) return String();
  auto p = TableValues(line, name, 3);
  if (!p) return String();
  const std::vector<String>& v = *p;
  // Single loads leave IX alone; other code (the float routines) may not.
  if (IsSingleLoadOperand(v[1]) && IsSingleLoadOperand(v[2]))
    return expr::CompileExpressionToHL(v[0]) + Lines({u"push hl", u"pop ix"}) +
           expr::CompileExpressionToA(v[2]) + Lines({u"push af"}) + expr::CompileExpressionToHL(v[1]) +
           Lines({u"pop bc", CallOf(name)});
  // Here the first value stays on the stack while the later values compile, and is popped into IX
  // only just before the call.
  return expr::CompileExpressionToHL(v[0]) + Lines({u"push hl"}) + expr::CompileExpressionToA(v[2]) +
         Lines({u"push af"}) + expr::CompileExpressionToHL(v[1]) +
         Lines({u"pop bc", u"pop ix", CallOf(name)});
}

String CompileDrawPatternSpritesStatement(const String& line) {
  return PatternOrColourTable(line, u"drawpatternsprites");
}

String CompileDrawColorSpritesStatement(const String& line) {
  return PatternOrColourTable(line, u"drawcolorsprites");
}

String CompileDrawAttrSpritesStatement(const String& line) {
  const String name = u"drawattrsprites";
  if (!BeginsWithToken(line, TokenOf(name))) return String();
  String args = ArgumentText(line, TokenOf(name));
  if (ReportIfNameInParentheses(args, u"variable name")) return String();
  // The name is reduced to its declared element name; an empty or undeclared name reports an
  // out-of-range index if one applies, else a Syntax Error.
  args = core::DeclaredElementName(args);
  if (args.empty() || !core::IsVariableDeclared(args)) {
    if (!core::ReportIfWrittenIndexOutside(args)) core::ReportError(1);
    return String();
  }
  core::RequireLibraryFile(LibraryOf(name));
  return expr::CompileExpressionToHL(args) + Lines({CallOf(name)});
}

}  // namespace statements
