/*
 * Compiles COPY into code that pushes the corner and target points and stores the two page values
 * at $FC18 and $FC19. It then pops the points into registers and calls func_copy_new with the
 * logical operation in B.
 */
#include "statements/copy.h"

#include "core/errors.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kToken = u"_*copy*_";
const String kLibrary = u"func\\msx\\func_screen_new.asm";
constexpr size_t kLeastParts = 8;
constexpr size_t kMostParts = 9;

}  // namespace

String CompileCopyStatement(const String& line) {
  core::RequireLibraryFile(kLibrary);
  if (!BeginsWithToken(line, kToken)) return String();
  String args = ArgumentText(line, kToken);
  if (!core::Contains(args, u"(") || !core::Contains(args, u")")) {
    core::ReportError(1);
    return String();
  }
  // TO becomes a comma, so the target point and its page join the same split list.
  args = core::ReplaceAll(args, u"_*to*_", u",");
  // Counts 0-2 hold the source corners, 3 the source page, 4-5 the target.
  auto parts = SplitCoordinateArguments(args, {{0, 1, 2, 4, 5}, true, true, true});
  if (!parts) return String();
  const std::vector<String>& p = *parts;
  // Fewer than eight parts get their own message before the general count check runs.
  if (p.size() < kLeastParts) {
    core::ReportErrorText(u"At least 8 expected parameters");
    return String();
  }
  if (!CheckPartCount(p, kLeastParts, kMostParts)) return String();
  // Eight parts, as in COPY (0,0)-(15,15),1 TO (32,32),0, leave the operation at 0; a ninth part
  // is turned into code by LogicalOperationToCode.
  String operation = p.size() > 8 ? LogicalOperationToCode(p[8]) : u"0";
  String code = PushGraphicsPoint(p[0], p[1]) + PushGraphicsPoint(p[2], p[3]);
  code += expr::CompileExpressionToA(p[4]) + Lines({u"ld ($FC18),A"});
  code += PushGraphicsPoint(p[5], p[6]);
  code += expr::CompileExpressionToA(p[7]) + Lines({u"ld ($FC19),A"});
  return code + Lines({u"pop hl", u"pop de", u"pop iy", u"pop ix", u"pop hl", u"pop de",
                       u"ld b," + operation, u"call func_copy_new"});
}

}  // namespace statements
