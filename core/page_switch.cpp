#include "core/page_switch.h"

#include <vector>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/operand_kind.h"
#include "core/text_helpers.h"

namespace core {

// Disk: the page is a mapper segment selected through port $FD; a call
// saves the current segment on the stack and restores it on return.
static String PageSwitchDiskText() {
  return Lines({u"ld b,a           ;subroutine called by CALLPAGE", u"in a,($fd)", u"push af",
                   u"ld a,b", u"out ($fd),a", u"ld de," + HexOperand(g_ramPageSwitchCode + 12),
                   u"push de", u"jp (hl)", u"pop af", u"out ($fd),a", u"ret", u"",
                   u"out ($fd),a      ;subroutine called by JUMPPAGE", u"jp (hl)"});
}

// ROM: two 8 KB banks of the mapper ($5000, $7000). The bank registers
// cannot be read back, so $CCFF remembers the page byte mapped last; the
// caller's page byte comes in C and is kept on the stack during the call.
static String PageSwitchRomText() {
  return Lines({u"ld b,a           ;subroutine called by CALLPAGE",
                   u"ld a,c",
                   u"push af",
                   u"ld a,b",
                   u"ld ($ccff),a",
                   u"ld ($5000),a",
                   u"inc a",
                   u"ld ($7000),a",
                   u"ld de," + HexOperand(g_ramPageSwitchCode + 19),
                   u"push de",
                   u"jp (hl)",
                   u"pop af",
                   u"ld ($ccff),a",
                   u"ld ($5000),a",
                   u"inc a",
                   u"ld ($7000),a",
                   u"ret",
                   u"",
                   u"ld ($ccff),a",
                   u"ld ($5000),a     ;subroutine called by JUMPPAGE",
                   u"inc a",
                   u"ld ($7000),a",
                   u"jp (hl)",
                   u""});
}

String FillPageSwitchCode(const String& text) {
  String code;
  if (g_extraPageCount > 0) {
    code = Lines({u"JumpPageCode:", u""});
    if (g_target == 0) code += PageSwitchRomText();
    if (g_target == 1) code += PageSwitchDiskText();
  }
  return ReplaceAll(text, u"@PAGESHEADER@", code);
}

String PageByteText(int page) {
  if (g_target == 0) return IntToText(2LL * page);
  if (g_target == 1) return IntToText(static_cast<long long>(page) + 2);
  return String();
}

namespace {

struct PageTarget {
  String pageText;
  String labelText;
  int page = 0;
};

// Reads "page,label" after the statement's token. Reports and gives false on
// a missing comma, a page that is not one written number, a label in
// parentheses, and when the page switching code would not exist or the page
// is not one of the program's pages.
bool ParsePageTarget(const String& line, const String& token, const String& statement,
                     PageTarget& target) {
  String rest = Trim(RightText(line, static_cast<long>(line.size() - token.size())));
  if (!Contains(rest, u",")) {
    ReportError(1);
    return false;
  }
  std::vector<String> items = SplitText(rest, u",");
  if (items.size() > 2)
    ReportWarning(statement + u" uses two values: " + rest.substr(rest.find(u',', rest.find(u',') + 1)) +
                  u" is ignored");
  target.pageText = Trim(items[0]);
  target.labelText = Trim(items[1]);
  if (ReportIfNameInParentheses(target.labelText, u"label")) return false;
  // The page is fixed when the program is built: one written number,
  // decimal or "$" hexadecimal, in parentheses or not. A variable or a sum
  // cannot choose it.
  String written = WithoutEnclosingParentheses(target.pageText);
  if (!IsOneWrittenNumber(written)) {
    ReportErrorText(statement + u" needs a written page number: " + target.pageText);
    return false;
  }
  bool hex = StartsWith(written, u"$");
  bool negative = StartsWith(written, u"-");
  String digits = hex || negative || StartsWith(written, u"+") ? written.substr(1) : written;
  // A written fraction is cut off, with a word: 1.0 is page 1.
  const size_t point = digits.find_first_of(u".,");
  if (point != String::npos) digits = digits.substr(0, point);
  // The page is its value: leading zeros count for nothing.
  size_t first = digits.find_first_not_of(u'0');
  String value = first == String::npos ? String(u"0") : digits.substr(first);
  if (value.size() > (hex ? 7u : 9u)) {
    ReportErrorText(u"Page " + target.pageText + u" is not imported by #Imports");
    return false;
  }
  target.page = (hex ? HexTextToInt(value) : ReadDecimalPrefix(value)) * (negative ? -1 : 1);
  target.pageText = IntToText(target.page);
  if (g_extraPageCount <= 0) {
    ReportErrorText(statement + u" needs a page imported by #Imports before it");
    return false;
  }
  if (target.page < 0 || target.page > g_extraPageCount) {
    ReportErrorText(u"Page " + IntToText(target.page) + u" is not imported by #Imports");
    return false;
  }
  if (point != String::npos)
    ReportWarning(statement + u" takes a whole page number: " + written + u" is page " + target.pageText);
  return true;
}

String FixupLine(const PageTarget& target) {
  return u"ld hl,$0000   ;REPLACE " + target.pageText + u"@" + target.labelText;
}

}  // namespace

String CompileJumpPageStatement(const String& line) {
  const String token = u"_*jumppage*_";
  if (LeftText(line, static_cast<long>(token.size())) != token) return String();
  PageTarget target;
  if (!ParsePageTarget(line, token, u"JumpPage", target)) return String();
  String out = Lines({u"ld a," + PageByteText(target.page), FixupLine(target)});
  if (g_target == 0)
    out += Lines({u"jp " + HexOperand(g_ramPageSwitchCode + kPageJumpEntryRom)});
  if (g_target == 1)
    out += Lines({u"jp " + HexOperand(g_ramPageSwitchCode + kPageJumpEntryDisk)});
  return out;
}

String CompileCallPageStatement(const String& line) {
  const String token = u"_*callpage*_";
  if (LeftText(line, static_cast<long>(token.size())) != token) return String();
  PageTarget target;
  if (!ParsePageTarget(line, token, u"CallPage", target)) return String();
  String out;
  // ROM: the page to map again when the call returns.
  if (g_target == 0) out += Lines({u"ld c," + PageByteText(g_currentPage)});
  return out + Lines({u"ld a," + PageByteText(target.page), FixupLine(target),
                         u"call " + HexOperand(g_ramPageSwitchCode)});
}

}  // namespace core
