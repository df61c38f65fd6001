#include "statements/directory.h"

#include <optional>
#include <vector>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/dim.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "core/variables.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

constexpr int kNameLength = 11;  // 8 + 3, as the directory stores it

// Bytes the variable named by the operand owns: a whole array from its
// name, one element from an element's name. A STRING keeps the room of the
// length in force at its Dim.
long long VariableBytes(const String& operand) {
  const String name = core::DeclaredElementName(core::Trim(operand));
  int i = core::FindVariableIndex(name);
  if (i < 0) return 0;
  size_t k = static_cast<size_t>(i);
  int type = core::g_varTypes[k];
  long long size = type == core::kStringType ? core::DeclaredStringLength(name) + 1 : core::TypeSizeOfCode(type);
  if (core::g_varDimCount[k] == 1) size *= core::g_varFirstDim[k];
  if (core::g_varDimCount[k] == 2) size *= static_cast<long long>(core::g_varFirstDim[k]) * core::g_varSecondDim[k];
  return size;
}

bool ReportIfTooSmall(const String& operand, long long needed) {
  if (VariableBytes(operand) >= needed) return false;
  core::ReportErrorText(u"Variable too small for the file names (" + core::Trim(operand) + u" needs " +
                        core::IntToText(needed) + u" bytes)");
  return true;
}

// The parts after the frame, and the labels of parts 1 and 2, looked up in
// that order.
struct DirectoryOperands {
  std::vector<String> parts;
  String names, second;
};

// maxParts 0: parts after the third are ignored, named by `statement`.
std::optional<DirectoryOperands> Operands(const String& line, const String& token, size_t maxParts,
                                          const String& statement = String()) {
  auto parts = StatementArguments(line, token,
                                  {.needsComma = true, .minParts = 3, .maxParts = maxParts, .countMessage = {}});
  if (!parts) return std::nullopt;
  IgnoreSurplusParts(*parts, 3, statement);
  auto names = FindVariableLabel((*parts)[1]);
  if (!names) return std::nullopt;
  auto second = FindVariableLabel((*parts)[2]);
  if (!second) return std::nullopt;
  return DirectoryOperands{*parts, *names, *second};
}

}  // namespace

// The list is filled only as far as the variable reaches; entries beyond
// are still counted. The drive information call counts drives from 1 = A.
String CompileGetFilesStatement(const String& line) {
  auto o = Operands(line, u"_*getfiles*_", 3);
  if (!o) return String();
  const std::vector<String>& p = o->parts;
  const String* names = &o->names;
  const String* count = &o->second;
  if (ReportIfTooSmall(p[1], kNameLength)) return String();
  long long listEnd = VariableBytes(p[1]) / kNameLength * kNameLength;

  // A drive that takes more than one load is computed once, before the
  // disk check: two copies of its code put the jumps round the loop out of
  // a relative jump's reach.
  String drive = expr::CompileExpressionToA(p[0]), before;
  if (core::g_exprClobbersHL) {
    const String cell = core::GetAsmOperand(u"VARBYT7");
    before = drive + Line(u"ld (" + cell + u"),a");
    drive = Line(u"ld a,(" + cell + u")");
  }
  String out = core::Lines({u"ld c,$1a", u"ld de,$c800", u"call $f37d"});
  out += drive;
  out += core::Lines({u"inc a", u"ld e,a", u"ld c,$1b", u"call $f37d", u"ld l,(ix+17)", u"ld h,(ix+18)",
                      u"ld ($ca00),hl", u"ld l,(ix+12)", u"ld h,(ix+13)", u"ld ($ca02),hl", u"ld hl," + *names,
                      u"ld ($ca04),hl"});
  String sectorLoop = expr::NewUniqueLabel();
  String entryLoop = expr::NewUniqueLabel();
  String counted = expr::NewUniqueLabel();
  String copied = expr::NewUniqueLabel();
  out += Line(sectorLoop + u":");
  out += drive;
  out += core::Lines({u"ld l,a", u"ld c,$2f", u"ld de,($ca00)", u"ld h,1", u"call $f37d", u"ld hl,$c800",
                      u"ld b,16"});
  // Counted from the entry itself, so entries past the list's end count too.
  out += core::Lines({entryLoop + u":", u"push bc", u"push hl", u"ld a,(hl)", u"or a", u"jr z," + counted,
                      u"ld a,(" + *count + u")", u"inc a", u"ld (" + *count + u"),a", counted + u":"});
  out += core::Lines({u"ld de,($ca04)", u"ld hl," + *names + u"+" + core::IntToText(listEnd), u"or a",
                      u"sbc hl,de", u"jr z," + copied, u"pop hl", u"push hl", u"ld bc,11", u"ldir",
                      u"ld ($ca04),de", copied + u":"});
  out += core::Lines({u"pop hl", u"ld de,32", u"add hl,de", u"pop bc", u"djnz " + entryLoop, u"ld hl,($ca00)",
                      u"inc hl", u"ld ($ca00),hl", u"ld de,($ca02)", u"or a", u"sbc hl,de",
                      u"jr c," + sectorLoop});
  // Without a disk system the list and the count stay as they are.
  const String skip = expr::NewUniqueLabel();
  return before + SkipWithoutDiskSystem(skip) + out + Line(skip + u":");
}

// The target must hold the 11 characters and the 0 byte.
String CompileGetFileNameStatement(const String& line) {
  auto o = Operands(line, u"_*getfilename*_", 0, u"GetFileName");
  if (!o) return String();
  const std::vector<String>& p = o->parts;
  const String* names = &o->names;
  const String* target = &o->second;
  if (ReportIfTooSmall(p[2], kNameLength + 1)) return String();
  // HL = 11 x index: 8 x index + 3 x index.
  return expr::CompileExpressionToA(p[0]) +
         core::Lines({u"ld l,a", u"ld h,0", u"ld d,h", u"ld e,l", u"add hl,hl", u"add hl,hl", u"add hl,hl",
                      u"add hl,de", u"add hl,de", u"add hl,de", u"ld de," + *names, u"add hl,de",
                      u"ld de," + *target, u"ld bc,11", u"ldir", u"xor a", u"ld (de),a"});
}

}  // namespace statements
