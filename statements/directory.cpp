#include "statements/directory.h"

#include <optional>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

constexpr int kNameLength = 11;  // 8 + 3, as the directory stores it

// Bytes the variable named by the operand owns: a whole array from its
// name, one element from an element's name.
long long VariableBytes(const String& operand) {
  int i = core::FindVariableIndex(core::Trim(operand));
  if (i < 0) return 0;
  size_t k = static_cast<size_t>(i);
  long long size = core::g_varTypes[k] == 1 ? 1 : core::g_varTypes[k] == 2 ? 2
                   : core::g_varTypes[k] == 5 ? core::g_maxStringLength + 1 : 4;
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

std::optional<DirectoryOperands> Operands(const String& line, const String& token, size_t maxParts) {
  auto parts = StatementArguments(line, token,
                                  {.needsComma = true, .minParts = 3, .maxParts = maxParts, .countMessage = {}});
  if (!parts) return std::nullopt;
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

  String out = Line(u"ld c,$1a") + Line(u"ld de,$c800") + Line(u"call $f37d");
  out += expr::CompileExpressionToA(p[0]);
  out += Line(u"inc a") + Line(u"ld e,a") + Line(u"ld c,$1b") + Line(u"call $f37d") + Line(u"ld l,(ix+17)") +
         Line(u"ld h,(ix+18)") + Line(u"ld ($ca00),hl") + Line(u"ld l,(ix+12)") + Line(u"ld h,(ix+13)") +
         Line(u"ld ($ca02),hl") + Line(u"ld hl," + *names) + Line(u"ld ($ca04),hl");
  String sectorLoop = expr::NewUniqueLabel();
  String entryLoop = expr::NewUniqueLabel();
  String counted = expr::NewUniqueLabel();
  String copied = expr::NewUniqueLabel();
  out += Line(sectorLoop + u":");
  out += expr::CompileExpressionToA(p[0]);
  out += Line(u"ld l,a") + Line(u"ld c,$2f") + Line(u"ld de,($ca00)") + Line(u"ld h,1") + Line(u"call $f37d") +
         Line(u"ld hl,$c800") + Line(u"ld b,16");
  out += Line(entryLoop + u":") + Line(u"push bc") + Line(u"push hl") + Line(u"ld a,(hl)") + Line(u"or a") +
         Line(u"jr z," + counted) + Line(u"ld a,(" + *count + u")") + Line(u"inc a") +
         Line(u"ld (" + *count + u"),a") + Line(counted + u":");
  out += Line(u"ld de,($ca04)") + Line(u"ld hl," + *names + u"+" + core::IntToText(listEnd)) + Line(u"or a") +
         Line(u"sbc hl,de") + Line(u"jr z," + copied) + Line(u"pop hl") + Line(u"push hl") + Line(u"ld bc,11") +
         Line(u"ldir") + Line(u"ld ($ca04),de") + Line(copied + u":");
  out += Line(u"pop hl") + Line(u"ld de,32") + Line(u"add hl,de") + Line(u"pop bc") + Line(u"djnz " + entryLoop) +
         Line(u"ld hl,($ca00)") + Line(u"inc hl") + Line(u"ld ($ca00),hl") + Line(u"ld de,($ca02)") +
         Line(u"or a") + Line(u"sbc hl,de") + Line(u"jr c," + sectorLoop);
  return out;
}

// The target must hold the 11 characters and the 0 byte.
String CompileGetFileNameStatement(const String& line) {
  auto o = Operands(line, u"_*getfilename*_", 0);
  if (!o) return String();
  const std::vector<String>& p = o->parts;
  const String* names = &o->names;
  const String* target = &o->second;
  if (ReportIfTooSmall(p[2], kNameLength + 1)) return String();
  String out = expr::CompileExpressionToA(p[0]);
  out += Line(u"ld l,a") + Line(u"ld h,0") + Line(u"ld d,h") + Line(u"ld e,l");
  for (int i = 0; i < 3; ++i) out += Line(u"add hl,hl");
  for (int i = 0; i < 3; ++i) out += Line(u"add hl,de");
  return out + Line(u"ld de," + *names) + Line(u"add hl,de") + Line(u"ld de," + *target) + Line(u"ld bc,11") +
         Line(u"ldir") + Line(u"xor a") + Line(u"ld (de),a");
}

}  // namespace statements
