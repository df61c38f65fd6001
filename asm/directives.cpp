/*
 * Handles the ORG, DEFS, DEFB/DEFM and DEFW directives in both assembler passes, each of them
 * moving g_asmPc. AssembleDirective first names the statement through BeginImageStatement, so any
 * range or image error raised while it runs, DEFB and DEFW included, quotes this directive. ORG
 * and DEFS values go through EvaluateLayoutValue, which defers an error in pass 1 when a symbol is
 * still missing, because these values decide where all later code lands.
 */
#include "asm/directives.h"

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/encoder.h"
#include "asm/operands.h"
#include "asm/source_loader.h"
#include "asm/symbols.h"
#include "core/conversions.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

constexpr int kAddressLimit = 0x10000;

bool AllDigits(const String& s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// An ORG or DEFS value must be known in pass 1, or the two passes would lay
// the code out differently.
Evaluation EvaluateLayoutValue(const String& text, const String& operands) {
  // Cleared first so that a name left missing by an earlier statement is not reported against this
  // one.
  g_asmMissingSymbol.clear();
  Evaluation e = EvaluateValue(operands, text);
  if (g_asmPassNumber == 1 && !g_asmMissingSymbol.empty())
    DeferAssemblyError(g_asmMissingSymbol + kLabelNotYetDefined, g_asmLineIndex);
  return e;
}

void ReportLayout(const String& text, const char16_t* message) {
  RecordAssemblyError(text + message, g_asmLineIndex);
}

// "org 3x4000": page 3, address hexadecimal 4000.
void OrgPage(const String& text, const String& operands) {
  // The operands arrive without spaces: for "3x4000" the pieces are "3" and "4000", giving page 3
  // and address 0x4000.
  std::vector<String> pieces = core::SplitText(operands, u"x");
  int page = core::ReadDecimalPrefix(pieces[0].substr(0, 64));
  int address = core::HexTextToInt(pieces[1]);
  if (page < 0 || page >= kPageCount) return ReportLayout(text, kPageNotExist);
  if (address < 0 || address >= kAddressLimit) return ReportLayout(text, kOutsideImage);
  core::g_currentPage = page;
  g_asmPc = address;
}

void Org(const String& text, const String& operands) {
  String compact = core::ReplaceAll(operands, u" ", u"");
  size_t x = compact.find(u'x');
  // Digits followed by x select the page form, so "0x4000" takes the page form too, with page 0
  // and address 4000 hex.
  if (x != String::npos && AllDigits(compact.substr(0, x))) return OrgPage(text, compact);
  Evaluation e = EvaluateLayoutValue(text, operands);
  // An invalid value leaves g_asmPc where it was, and the error comes from the evaluation.
  if (!e.valid) return;
  if (e.value < 0 || e.value >= kAddressLimit) return ReportLayout(text, kOutsideImage);
  g_asmPc = e.value;
}

// The first "," outside quotes, npos for none.
size_t CommaOutsideQuotes(const String& operands) {
  char16_t open = 0;
  for (size_t i = 0; i < operands.size(); ++i) {
    open = QuoteAfter(operands, i, open);
    // open holds the quote character that QuoteAfter reports as open at i; a comma seen while it
    // is nonzero lies inside quotes and is passed over.
    if (operands[i] == u',' && !open) return i;
  }
  return String::npos;
}

void Defs(const String& text, const String& operands) {
  // The size alone: a fill value would be bytes that are never written.
  size_t comma = CommaOutsideQuotes(operands);
  if (comma != String::npos)
    return RecordAssemblyError(text + kDefsFillNotTaken + ShownOperand(operands.substr(comma + 1)), g_asmLineIndex);
  Evaluation e = EvaluateLayoutValue(text, operands);
  if (!e.valid) return;
  // The sum is taken as long long: with g_asmPc at 0xFFF0, a size of 0x20 gives 0x10010, which is
  // above the limit, while an end of exactly 0x10000 is accepted.
  long long end = static_cast<long long>(g_asmPc) + e.value;
  // A negative size would move the code back over itself.
  if (e.value < 0 || end > kAddressLimit)
    return RecordAssemblyError(text + kValueOutOfRange + core::IntToText(e.value), g_asmLineIndex);
  g_asmPc = static_cast<int>(end);
}

}  // namespace

bool IsDirective(const String& m) {
  return m == u"ORG" || m == u"DEFB" || m == u".DB" || m == u"DB" || m == u"DEFM" || m == u"DEFW" ||
         m == u".DW" || m == u"DW" || m == u"DEFS";
}

void AssembleDirective(const String& m, const String& operands) {
  String text = FormatInstruction(m, ShownOperand(operands), String());
  BeginImageStatement(text);
  if (m == u"ORG") Org(text, operands);
  else if (m == u"DEFS") Defs(text, operands);
  else if (m == u"DEFW" || m == u".DW" || m == u"DW") AssembleDefw(operands);
  else AssembleDefb(operands);  // DEFB, .DB, DB and DEFM
}

}  // namespace assembler
