#include "statements/disk_sectors.h"

#include "core/asm_lines.h"
#include "core/globals.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

// The BDOS absolute sector calls count drives from 0 = A, as the statements do.
String CompileSectorStatement(const String& line, const String& token, const String& function) {
  auto parts = StatementArguments(line, token,
                                  {.needsComma = true, .minParts = 3, .maxParts = 3, .countMessage = {}});
  if (!parts) return String();
  const std::vector<String>& p = *parts;
  String out = expr::CompileExpressionToHL(p[1]);
  out += core::Lines({u"ld c,$1a", u"ld d,h", u"ld e,l", u"call $f37d"});
  out += expr::CompileExpressionToHL(p[2]);
  out += core::Lines({u"ld d,h", u"ld e,l"});
  String drive = expr::CompileExpressionToA(p[0]);
  // The sector waits in DE while a longer drive expression runs.
  if (core::g_exprClobbersHL) drive = Line(u"push de") + drive + Line(u"pop de");
  // Without a disk system nothing is read or written.
  const String skip = expr::NewUniqueLabel();
  const String body = out + drive + core::Lines({u"ld l,a", u"ld c," + function, u"ld h,1", u"call $f37d"});
  return SkipWithoutDiskSystem(skip, body) + body + Line(skip + u":");
}

}  // namespace

String CompileReadSectorStatement(const String& line) {
  return CompileSectorStatement(line, u"_*readsector*_", u"$2f");
}

String CompileWriteSectorStatement(const String& line) {
  return CompileSectorStatement(line, u"_*writesector*_", u"$30");
}

}  // namespace statements
