#include "statements/vram_blocks.h"

#include <optional>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/codegen_helpers.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kVramToRamToken = u"_*copyvramtoram*_";
const String kRamToVramToken = u"_*copyramtovram*_";
const String kDrawBlockToken = u"_*drawblock*_";
const String kDrawXBlockToken = u"_*drawxblock*_";
const String kDrawTextToken = u"_*drawtext*_";
const String kPrepReadLibrary = u"func\\msx\\func_prep_read_vram.asm";
const String kPrepWriteLibrary = u"func\\msx\\func_prep_write_vram.asm";

// `count` comma-separated values, or nothing after a syntax error. With a
// statement name, values after them are ignored (with a warning); without
// one they are a syntax error.
std::optional<std::vector<String>> Values(const String& line, const String& token, size_t count,
                                          const String& surplusIgnoredBy = String()) {
  String args = ArgumentText(line, token);
  std::vector<String> parts = SplitAtCommas(args);
  if (args.empty() || parts.size() < 2) {
    core::ReportError(1);
    return std::nullopt;
  }
  if (!CheckPartCount(parts, count, surplusIgnoredBy.empty() ? count : parts.size())) return std::nullopt;
  IgnoreSurplusParts(parts, count, surplusIgnoredBy);
  return parts;
}

String HL(const String& operand) { return expr::CompileExpressionToHL(operand); }

// HL = first, DE = second, BC = size, each pushed before the next is computed.
String BlockCopy(const String& first, const String& second, const String& size) {
  return HL(size) + Lines({u"push hl"}) + HL(second) + Lines({u"push hl"}) + HL(first) +
         Lines({u"pop de", u"pop bc"});
}

// DE = a, HL = b.
String SourceAndSize(const String& a, const String& b) {
  return HL(a) + Lines({u"ld d,h", u"ld e,l", u"push de"}) + HL(b) + Lines({u"pop de"});
}

void RequireLibraries(const String& first, const String& second) {
  core::RequireLibraryFile(first);
  core::RequireLibraryFile(second);
}

// CopyVramToRam vram,ram,size and CopyRamToVram ram,vram,size: HL = the
// VRAM address, DE = the RAM address, BC = the size.
String BlockCopyStatement(const String& line, const String& token, bool ramFirst, const String& prep,
                          const String& routine) {
  if (!BeginsWithToken(line, token)) return String();
  auto p = Values(line, token, 3);
  if (!p) return String();
  String code = ramFirst ? BlockCopy((*p)[1], (*p)[0], (*p)[2]) : BlockCopy((*p)[0], (*p)[1], (*p)[2]);
  RequireLibraries(prep, u"func\\msx\\" + routine + u".asm");
  return code + Lines({u"call " + routine});
}

}  // namespace

String CompileCopyVramToRamStatement(const String& line) {
  return BlockCopyStatement(line, kVramToRamToken, false, kPrepReadLibrary, u"func_copyvramtoram");
}

String CompileCopyRamToVramStatement(const String& line) {
  return BlockCopyStatement(line, kRamToVramToken, true, kPrepWriteLibrary, u"func_copyramtovram");
}

String CompileDrawBlockStatement(const String& line) {
  if (!BeginsWithToken(line, kDrawBlockToken)) return String();
  auto p = Values(line, kDrawBlockToken, 4, u"DrawBlock");
  if (!p) return String();
  String code = HL((*p)[2]) + Lines({u"ld (64695),hl"}) + HL((*p)[3]) + Lines({u"ld (64697),hl"}) +
                SourceAndSize((*p)[0], (*p)[1]);
  RequireLibraries(u"func\\msx\\func_drawblock.asm", kPrepWriteLibrary);
  return code + Lines({u"call func_drawblock"});
}

String CompileDrawXBlockStatement(const String& line) {
  if (!BeginsWithToken(line, kDrawXBlockToken)) return String();
  auto p = Values(line, kDrawXBlockToken, 6, u"DrawXBlock");
  if (!p) return String();
  String code = expr::CompileExpressionToA((*p)[4]) + Lines({u"ld (64691),a"}) + HL((*p)[5]) +
                Lines({u"ld (64693),hl"}) + expr::CompileExpressionToA((*p)[2]) +
                Lines({u"ld (64695),a"}) + HL((*p)[3]) + Lines({u"ld (64697),hl"}) +
                SourceAndSize((*p)[0], (*p)[1]);
  RequireLibraries(u"func\\msx\\func_drawblock_2.asm", kPrepWriteLibrary);
  return code + Lines({u"call func_drawblock_2"});
}

namespace {

// The text of DrawText: a quoted text, kept in the code and jumped over, or
// a variable (a STRING, whose bytes end with its 0); nothing after a
// reported error.
std::optional<String> DrawTextSource(const String& operand, String& code) {
  String text = core::DeclaredElementName(core::WithoutEnclosingParentheses(operand));
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
    String skip = expr::NewUniqueLabel(), data = expr::NewUniqueLabel();
    code += Lines({u"jp " + skip, data + u":", expr::DefbTextLine(core::Unquote(text), u", "), skip + u":"});
    return data;
  }
  if (core::GetAsmOperand(text).empty()) {
    if (core::ReportIfWrittenIndexOutside(text)) return std::nullopt;
    core::ReportErrorText(u"DrawText needs a STRING variable or a quoted text: " + text);
    return std::nullopt;
  }
  return core::GetAsmOperand(text);
}

}  // namespace

String CompileDrawTextStatement(const String& line) {
  if (!BeginsWithToken(line, kDrawTextToken)) return String();
  String args = ArgumentText(line, kDrawTextToken);
  // A comma inside the quoted text or an element M(1,2) separates nothing.
  std::vector<String> p = SplitAtCommas(args);
  if (args.empty() || !CheckPartCount(p, 5, p.size())) {
    if (!core::g_compileErrorFlag) core::ReportError(1);
    return String();
  }
  IgnoreSurplusParts(p, 5, u"DrawText");
  String code;
  std::optional<String> text = DrawTextSource(p[4], code);
  if (!text) return String();
  RequireLibraries(u"func\\msx\\func_drawtext.asm", u"func\\msx\\func_graphics.asm");
  const char16_t* const cells[] = {u"$ca10", u"$ca12", u"$ca14", u"$ca16"};
  // The colour and the operation are bytes.
  for (size_t i = 0; i < 4; ++i)
    code += (i < 2 ? HL(p[i]) : expr::CompileByteExpressionToHL(p[i])) + Lines({u"ld (" + String(cells[i]) + u"),hl"});
  return code + Lines({u"ld hl," + *text, u"call func_drawtext_0"});
}

}  // namespace statements
