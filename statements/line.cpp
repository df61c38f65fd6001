/*
 * Compiles the LINE statement from "(x1,y1)-(x2,y2),colour[,B|BF[,operation]]" or from the short
 * form starting at "-". It pushes both points and loads the colour into A. It then pops the four
 * coordinates into HL, DE, IY and IX, puts the operation code in B and calls the line, box or
 * filled-box routine.
 */
#include "statements/line.h"

#include "core/errors.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/graphics_args.h"

namespace statements {

namespace {

const String kToken = u"_*line*_";
const String kLibrary = u"func\\msx\\func_screen_new.asm";

// Colour, box word and operation at most.
constexpr size_t kMostParts = 7;

const char16_t* const kCallOfBoxKind[] = {u"call func_line_new", u"call func_line_new_b",
                                          u"call func_line_new_bf"};

int BoxKind(const std::vector<String>& parts) {
  if (parts.size() <= 5) return 0;
  // An empty word, as in ",15,,XOR", is a syntax error too.
  String word = core::ToUpper(core::Trim(parts[5]));  // ", BF" is ",BF"
  if (word == u"B") return 1;
  if (word == u"BF") return 2;
  core::ReportError(1);
  return 0;
}

}  // namespace

String CompileLineStatement(const String& line) {
  core::RequireLibraryFile(kLibrary);
  if (!BeginsWithToken(line, kToken)) return String();
  String args = ArgumentText(line, kToken);
  if (!core::Contains(args, u"(") || !core::Contains(args, u")") || !core::Contains(args, u"-")) {
    core::ReportError(1);
    return String();
  }
  bool shortForm = core::StartsWith(args, u"-");
  // "-(3,4),15" becomes ",-(3,4),15", which splits into "", "", "3", "4", "15", so the positions
  // match the long form. The start point is read from 64695 and 64697 before the second point
  // overwrites them.
  if (shortForm) args = u"," + args;
  auto parts = SplitCoordinateArguments(args, {{0, 1, 2}, true, false, false});
  if (!parts) return String();
  IgnoreSurplusParts(*parts, kMostParts, u"Line");
  int box = BoxKind(*parts);
  String operation = parts->size() > 6 ? LogicalOperationToCode((*parts)[6]) : u"0";

  String code = shortForm ? Lines({u"ld hl,(64695)", u"push hl", u"ld hl,(64697)", u"push hl"})
                          : PushGraphicsPoint((*parts)[0], (*parts)[1]);
  if (parts->size() < 5) {
    core::ReportError(1);
    return code;
  }
  code += PushGraphicsPoint((*parts)[2], (*parts)[3]);
  code += expr::CompileExpressionToA((*parts)[4]);
  // The pops reverse the pushes, so HL gets y2, DE gets x2, IY gets y1 and IX gets x1.
  return code + Lines({u"pop hl", u"pop de", u"pop iy", u"pop ix", u"ld b," + operation,
                       kCallOfBoxKind[box]});
}

}  // namespace statements
