#include "statements/print.h"

#include <cctype>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/decompose.h"
#include "expr/codegen_helpers.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/conditions.h"

namespace statements {

namespace {

const String kToken = u"_*print*_";
const String kPrintLibrary = u"func\\msx\\func_print.asm";
const String kFloatToTextLibrary = u"func\\f32\\f32toa.z80";

using core::Lines;

String BufferOperand() { return u"$" + core::FormatHex4(core::g_stringBufferAddress); }

// Integer in HL -> decimal text in the buffer -> screen.
String PrintHL() {
  return Lines({u"ld de," + BufferOperand(), u"call i16tostr", u"ld hl," + BufferOperand(),
                u"call func_print_0"});
}

String PrintByteAt(const String& operand) {
  return Lines({u"ld a,(" + operand + u")", u"ld l,a", u"ld h,0"}) + PrintHL();
}

String PrintIntAt(const String& operand) { return Lines({u"ld hl,(" + operand + u")"}) + PrintHL(); }

String PrintFloatAt(const String& operand) {
  core::RequireLibraryFile(kFloatToTextLibrary);
  return Lines({u"ld hl," + operand, u"ld bc," + BufferOperand(), u"call f32toa",
                u"ld hl," + BufferOperand(), u"call func_print_0"});
}

String PrintTextAt(const String& operand) {
  return Lines({u"ld hl," + operand, u"call func_print_0"});
}

String PrintVariable(const String& item, int type) {
  String operand = core::GetAsmOperand(item);
  switch (type) {
    case 1: return PrintByteAt(operand);
    case 2: return PrintIntAt(operand);
    case 4: return PrintFloatAt(operand);
    case 5: return PrintTextAt(operand);
    default: return String();
  }
}

bool IsQuoted(const String& item) {
  return core::StartsWith(item, u"\"") || core::EndsWith(item, u"\"");
}

// The text stands whole in the code, behind a jump: no STRING cell cuts it.
String PrintLiteral(const String& text) {
  if (text.empty()) return String();
  String skip = expr::NewUniqueLabel();
  String data = expr::NewUniqueLabel();
  return Lines({u"jp " + skip, data + u":", expr::DefbTextLine(text, u", "), skip + u":"}) +
         PrintTextAt(data);
}

// The type of the item's last intermediate result, 0 for a plain operand.
// Only the decomposition runs: the code of a move into a STRING would answer
// every number with a type mismatch.
int ProbeItemType(const String& item) {
  bool quoted = core::Contains(item, u"\"");
  expr::DecomposeAssignment(u"VARSTR4=" + (quoted ? item : core::ReplaceAll(item, u" ", u"")));
  int type = core::g_exprResultType;
  // A plain operand is printed as written; an unknown bare name is reported
  // by the full compile in its own words.
  if (type == 0 && !IsQuoted(item) && core::LookupOperandType(item) == 0)
    expr::CompileAssignment(u"VARSTR4=" + item);
  return type;
}

// One quoted text and nothing else: "AB";I is two items, which one PRINT
// does not take (its text would be cut at the wrong quote).
bool IsOneQuotedText(const String& item) {
  return item.size() >= 2 && item.front() == u'"' && item.back() == u'"' &&
         item.find(u'"', 1) == item.size() - 1;
}

// "$FF": up to four hexadecimal digits.
bool IsWrittenHex(const String& item) {
  if (item.size() < 2 || item.size() > 5 || item[0] != u'$') return false;
  for (size_t i = 1; i < item.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(item[i] < 128 ? item[i] : 0))) return false;
  return true;
}

String PrintExpression(const String& item) {
  // A written hexadecimal number prints its value, as MSX-BASIC prints &HFF.
  if (IsWrittenHex(item)) {
    int value = core::HexTextToInt(item.substr(1));
    return PrintLiteral(core::IntToText(value < 0 ? value + 65536 : value));
  }
  // A wider one prints as its decimal number does.
  if (core::IsWholeHexNumber(item)) {
    if (core::ReportIfHexPastLimit(item)) return String();
    return PrintExpression(core::IntToText(core::HexTextToInt(item.substr(1))));
  }
  switch (ProbeItemType(item)) {
    case 0:  // a plain operand (a quoted text, a number) prints as written
      if (IsQuoted(item) && !IsOneQuotedText(item)) {
        core::ReportError(1);
        return String();
      }
      return PrintLiteral(IsQuoted(item) ? core::Unquote(item) : item);
    case 1:
      return expr::CompileAssignment(u"VARBYT7=" + item) + core::g_crlf +
             PrintByteAt(core::GetAsmOperand(u"VARBYT7"));
    case 2:
      return expr::CompileAssignment(u"VARINT5=" + item) + core::g_crlf +
             PrintIntAt(core::GetAsmOperand(u"VARINT5"));
    case 4: {
      String code = expr::CompileAssignment(u"VARFLO7=" + item) + core::g_crlf;
      return code + PrintFloatAt(core::GetAsmOperand(u"VARFLO7"));
    }
    case 5:
      // A joined text is shown whole, up to the 255 characters of the
      // scratch cell, whatever it joins: as an If compares it.
      return CompileWholeTextIntoCell(u"VARSTR4", item) + core::g_crlf +
             PrintTextAt(core::GetAsmOperand(u"VARSTR4"));
    default: return String();
  }
}

// A trailing ";" and then a trailing "," choose the separator.
int TakeSeparator(String& item) {
  int mode = 0;
  if (core::EndsWith(item, u";")) {
    mode = 1;
    item.pop_back();
  }
  if (core::EndsWith(item, u",")) {
    mode = 2;
    item.pop_back();
  }
  return mode;
}

}  // namespace

String EmitPrintSeparator(int mode) {
  if (mode == 0) return u"call func_crlf" + core::g_crlf;
  if (mode == 2) return u"call func_tab" + core::g_crlf;
  return String();
}

String CompilePrintStatement(const String& line) {
  if (core::LeftText(line, static_cast<long>(kToken.size())) != kToken) return String();
  core::RequireLibraryFile(kPrintLibrary);
  String item = core::Trim(core::RightText(line, static_cast<long>(line.size() - kToken.size())));
  int mode = TakeSeparator(item);
  // The item is classified by its text: (A) prints as A, ("HI") as "HI".
  const String written = item;
  item = core::WithoutEnclosingParentheses(item);
  // A leading "+" changes nothing, but a number with a sign prints its
  // value: +1.50 shows 1.5, as -1.50 shows -1.5.
  if (core::StartsWith(item, u"+")) {
    item = core::WithoutEnclosingSign(item);
    if (core::IsWrittenDecimal(item)) item = u"0+" + item;
  }
  // PRINT alone ends the line, as in MSX-BASIC.
  if (item.empty()) return EmitPrintSeparator(mode) + core::g_crlf;
  size_t semicolon = item.rfind(u';');
  // A ";" inside the parentheses, (A;), is no separator of the statement.
  bool list = semicolon != String::npos && (semicolon + 1 < item.size() || item != written) &&
              ContainsOutsideQuotes(item, u";");
  if (list || (IsQuoted(item) && !IsOneQuotedText(item) && ContainsOutsideQuotes(item, u","))) {
    core::ReportErrorText(u"Print takes one item: write Print \"X=\"; and Print X as two statements");
    return String();
  }
  int index = core::FindVariableIndex(item);
  String code = index >= 0 ? PrintVariable(item, core::g_varTypes[index]) : PrintExpression(item);
  return code + EmitPrintSeparator(mode) + core::g_crlf;
}

}  // namespace statements
