/*
 * Compiles the statements that move a block between a file and memory or video memory. Each entry
 * point describes its statement in a DataFileStatement and hands it to CompileDataFile. That
 * function fills a parameter block at fixed addresses from $c800 up and loads HL with the address
 * of the file name. It then calls func_adjustfilename and the statement's own routine.
 */
#include "statements/data_files.h"

#include <initializer_list>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "expr/codegen_helpers.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

// Describes one statement: its token, the routine it calls, and the library files that must be
// included for it.
struct DataFileStatement {
  const char16_t* token;
  bool save;  // a fourth operand, the length
  const char16_t* routine;
  std::initializer_list<const char16_t*> libraryFiles;
};

String CompileDataFile(const String& line, const DataFileStatement& s) {
  // Saves take four operands and loads take three, and each statement must have exactly that many.
  size_t count = s.save ? 4 : 3;
  auto parts = StatementArguments(line, s.token, {.needsComma = true, .minParts = count, .maxParts = count, .countMessage = {}});
  if (!parts) return String();
  const std::vector<String>& p = *parts;
  // Each value is stored as soon as it is computed: no operand's code has
  // to keep a register.
  String out = core::Lines({u"ld hl,0", u"ld ($ca04),hl"});
  out += expr::CompileExpressionToHL(p[2]) + Line(u"ld ($ca00),hl");
  if (s.save) out += expr::CompileExpressionToHL(p[3]) + Line(u"ld ($ca02),hl");
  // With HL=$c800, DE=$c801, BC=63 and a zero at $c800, ldir copies that zero forward. This clears
  // the 64 bytes $c800-$c83F before the first operand is stored in $c800.
  out += core::Lines({u"ld hl,$c800", u"ld de,$c801", u"ld bc,63", u"xor a", u"ld ($c800),a", u"ldir"});
  out += expr::CompileExpressionToA(p[0]) + Line(u"ld ($c800),a");
  String name = CompileFileNameOperand(p[1]);
  // An empty name means an error was already reported, and the library files are then not
  // required.
  if (name.empty()) return String();
  for (const char16_t* file : s.libraryFiles) core::RequireLibraryFile(file);
  // The name code leaves the address of the text in HL for func_adjustfilename.
  return out + name + core::Lines({u"call func_adjustfilename", String(u"call ") + s.routine});
}

}  // namespace

String CompileFileNameOperand(const String& operand) {
  // ("A.DAT") and (S) name the file that "A.DAT" and S name.
  const String part = WithoutOuterParentheses(operand);
  if (core::StartsWith(part, u"\"") && core::EndsWith(part, u"\"")) {
    String name = core::Unquote(part);
    String skip = expr::NewUniqueLabel();
    String data = expr::NewUniqueLabel();
    // The jump keeps the inline name bytes from being run. "A.DAT" becomes jp skip, then the data
    // label with its defb line, then the skip label, then ld hl with the data label.
    return core::Lines({u"jp " + skip, data + u":", expr::DefbTextLine(name, u", "), skip + u":", u"ld hl," + data});
  }
  // An array element has an entry of its own, with its own label.
  int index = core::FindVariableIndex(core::DeclaredElementName(part));
  // An unknown name is reported as an index outside the array when it has one, and otherwise as
  // not declared.
  if (index < 0) {
    if (!core::ReportIfWrittenIndexOutside(part)) core::ReportNotDeclared(part);
    return String();
  }
  // Only a string variable can name a file; any other type gives error 6.
  if (core::g_varTypes[static_cast<size_t>(index)] != core::kStringType) {
    core::ReportError(6);
    return String();
  }
  // HL is loaded with the variable's assembler label.
  return Line(u"ld hl," + core::g_varAsmNames[static_cast<size_t>(index)]);
}

String CompileLoadDataStatement(const String& line) {
  return CompileDataFile(line, {u"_*loaddata*_", false, u"func_loaddata",
                                {u"func\\msx\\func_adjustfilename.asm", u"func\\msx\\func_loaddata.asm"}});
}

String CompileSaveDataStatement(const String& line) {
  return CompileDataFile(line, {u"_*savedata*_", true, u"func_savedata",
                                {u"func\\msx\\func_adjustfilename.asm", u"func\\msx\\func_savedata.asm"}});
}

// The VRAM forms also require the routine that prepares video memory for writing or reading.
String CompileLoadDataToVramStatement(const String& line) {
  return CompileDataFile(line, {u"_*loaddatatovram*_", false, u"func_loaddatatovram",
                                {u"func\\msx\\func_adjustfilename.asm", u"func\\msx\\func_loaddatatovram.asm",
                                 u"func\\msx\\func_prep_write_vram.asm"}});
}

String CompileSaveDataFromVramStatement(const String& line) {
  return CompileDataFile(line, {u"_*savedatafromvram*_", true, u"func_savedatafromvram",
                                {u"func\\msx\\func_adjustfilename.asm", u"func\\msx\\func_savedatafromvram.asm",
                                 u"func\\msx\\func_prep_read_vram.asm"}});
}

}  // namespace statements
