/*
 * Compiles the screen-control statements into assembly text. Each compiler returns nothing unless
 * its token starts the line, names the library routine it calls, and compiles its operands into A
 * or HL in a fixed order. SCREEN and SETPAGE share one path for one or two byte values. SETSCROLL
 * stacks its first three values and pops them into the registers the scroll routine takes.
 */
#include "statements/screen.h"

#include "core/errors.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kScreenToken = u"_*screen*_";
const String kSetPageToken = u"_*setpage*_";
const String kSetScrollToken = u"_*setscroll*_";
const String kClsToken = u"_*cls*_";
constexpr size_t kScrollValues = 4;

// SCREEN and SETPAGE: one or two 8-bit values, each used before the next is
// computed.
String CompileTwoValues(const String& line, const String& token, const String& statement,
                        const String& library, const String& first, const String& second) {
  if (!BeginsWithToken(line, token)) return String();
  core::RequireLibraryFile(library);
  std::vector<String> parts = SplitAtCommas(ArgumentText(line, token));
  // With a single value the second operation is not emitted at all: "SCREEN 2" gives the code for
  // 2 in A, then call func_screen_r1.
  if (parts.size() == 1) return expr::CompileExpressionToA(parts[0]) + Lines({first});
  // Three or more values: the surplus is dropped with a warning before both values compile.
  IgnoreSurplusParts(parts, 2, statement);
  // Both values pass through A, so the first must be used by its call or store before the second
  // is computed.
  return expr::CompileExpressionToA(parts[0]) + Lines({first}) +
         expr::CompileExpressionToA(parts[1]) + Lines({second});
}

}  // namespace

String CompileScreenStatement(const String& line) {
  return CompileTwoValues(line, kScreenToken, u"Screen", u"func\\msx\\func_screen_new.asm",
                          u"call func_screen_r1", u"call func_screen_r2");
}

String CompileSetPageStatement(const String& line) {
  // SETPAGE stores its second value straight to the byte at $FAF6 instead of calling a routine.
  return CompileTwoValues(line, kSetPageToken, u"SetPage", u"func\\msx\\func_setpage.asm",
                          u"call func_setpage", u"ld ($faf6),a");
}

String CompileSetScrollStatement(const String& line) {
  core::RequireLibraryFile(u"func\\msx\\func_scroll_new.asm");
  if (!BeginsWithToken(line, kSetScrollToken)) return String();
  String args = ArgumentText(line, kSetScrollToken);
  if (args.empty()) {
    core::ReportError(1);
    return String();
  }
  std::vector<String> parts = SplitAtCommas(args);
  IgnoreSurplusParts(parts, kScrollValues, u"SetScroll");
  // Padding with empty strings lets the loop below fill defaults: "SETSCROLL 10" becomes 10,
  // 65535, 255, 255.
  parts.resize(kScrollValues);
  // A value left out reaches the routine as "all ones": 65535 or 255.
  for (size_t i = 0; i < kScrollValues; ++i) {
    parts[i] = core::Trim(parts[i]);
    // The first two values go through HL as words and the last two through A as bytes, hence the
    // two defaults.
    if (parts[i].empty()) parts[i] = i < 2 ? u"65535" : u"255";
  }
  // The pops reverse the pushes: BC takes the pushed AF (B = third value), HL the second value, DE
  // the first, and A holds the fourth.
  return expr::CompileExpressionToHL(parts[0]) + Lines({u"push hl"}) +
         expr::CompileExpressionToHL(parts[1]) + Lines({u"push hl"}) +
         expr::CompileExpressionToA(parts[2]) + Lines({u"push af"}) +
         expr::CompileExpressionToA(parts[3]) +
         Lines({u"pop bc", u"pop hl", u"pop de", u"call func_scroll_new"});
}

String CompileClsStatement(const String& line) {
  core::RequireLibraryFile(u"func\\msx\\func_cls.asm");
  if (!BeginsWithToken(line, kClsToken)) return String();
  IgnoreArgument(line, kClsToken, u"Cls");
  return Lines({u"call func_cls"});
}

}  // namespace statements
