#include "statements/colors.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/literal_bytes.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kColorToken = u"_*color*_";
const String kSetPaletteToken = u"_*setpalette*_";
const String kSetPaletteFromLabelToken = u"_*setpalettefromlabel*_";
// FORCLR, BAKCLR, BDRCLR.
const int kColourCells[] = {0xF3E9, 0xF3EA, 0xF3EB};
constexpr size_t kPaletteEntryValues = 4;

// An MSX1 (MSXVER at $002D is 0) has no palette: its VDP would take the
// palette pointer's two bytes for a write of register 0. The line jumps over
// the code that follows it when the machine is an MSX1.
String SkipOnMsx1(const String& skip) { return Lines({u"ld a,($002d)", u"or a", u"jr z," + skip}); }

// HL holds the address of 32 palette bytes: pointer register 16 to 0, then
// every byte to the palette port; nothing on an MSX1.
String PaletteSequence() {
  String skip = core::NewUniqueLabel();
  return SkipOnMsx1(skip) + Lines({u"xor a           ; set p#pointer to zero.", u"di", u"out ($99),a",
                                   u"ld a,144", u"ei", u"out ($99),a", u"ld bc,$209A     ; out 32x to port #9A",
                                   u"otir", skip + u":"});
}

String PaletteEntry(String args) {
  core::RequireLibraryFile(u"func\\msx\\func_setcolor.asm");
  args = core::StripEnclosingChar(core::StripEnclosingChar(args, u"("), u")");
  if (!core::Contains(args, u",")) {
    core::ReportError(1);
    return String();
  }
  std::vector<String> parts = SplitAtCommas(args);
  if (!CheckPartCount(parts, kPaletteEntryValues, kPaletteEntryValues)) return String();
  return expr::CompileExpressionToA(parts[0]) + Lines({u"push af"}) +
         expr::CompileExpressionToA(parts[1]) + Lines({u"push af"}) +
         expr::CompileExpressionToA(parts[2]) + Lines({u"push af"}) +
         expr::CompileExpressionToA(parts[3]) +
         Lines({u"ld b,a", u"pop hl", u"pop de", u"pop af", u"call func_setcolor"});
}

String ScreenColours(const String& args) {
  if (args.empty()) {
    core::ReportError(1);
    return String();
  }
  std::vector<String> parts = SplitAtCommas(args);
  if (!CheckPartCount(parts, 1, std::size(kColourCells))) return String();
  String code;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (core::Trim(parts[i]).empty()) continue;
    code += expr::CompileExpressionToA(parts[i]) +
            Lines({u"ld ($" + core::FormatHex4(kColourCells[i]) + u"),a"});
  }
  return code + Lines({u"call $62"});
}

// The argument text, or "" after reporting that there is none.
String RequiredArgument(const String& line, const String& token) {
  String args = ArgumentText(line, token);
  if (args.empty()) core::ReportError(1);
  return args;
}

}  // namespace

String CompileColorStatement(const String& line) {
  if (!BeginsWithToken(line, kColorToken)) return String();
  String args = ArgumentText(line, kColorToken);
  if (!core::StartsWith(args, u"=")) return ScreenColours(args);
  args = core::ReplaceAll(args, u"=", u"");
  // The sub-ROM call (EXTROM at $015F) exists only on an MSX2 and later.
  if (core::ToUpper(args) == u"NEW") {
    String skip = core::NewUniqueLabel();
    return SkipOnMsx1(skip) + Lines({u"LD IX,$141", u"Call $15F", skip + u":"});
  }
  return PaletteEntry(args);
}

String CompileSetPaletteStatement(const String& line) {
  if (!BeginsWithToken(line, kSetPaletteToken)) return String();
  String name = RequiredArgument(line, kSetPaletteToken);
  if (name.empty() || ReportIfNameInParentheses(name, u"variable name")) return String();
  name = core::DeclaredElementName(name);
  if (!core::IsVariableDeclared(name)) {
    if (!core::ReportIfWrittenIndexOutside(name)) core::ReportError(1);
    return String();
  }
  return Lines({u"ld hl," + core::GetAsmOperand(name)}) + PaletteSequence();
}

String CompileSetPaletteFromLabelStatement(const String& line) {
  if (!BeginsWithToken(line, kSetPaletteFromLabelToken)) return String();
  String label = RequiredArgument(line, kSetPaletteFromLabelToken);
  if (label.empty() || ReportIfNameInParentheses(label, u"label")) return String();
  return Lines({u"ld hl,LAB_" + label}) + PaletteSequence();
}

}  // namespace statements
