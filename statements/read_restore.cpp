#include "statements/read_restore.h"

#include <vector>

#include "core/asm_lines.h"
#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/literal_bytes.h"
#include "core/normalise.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "expr/literals.h"
#include "statements/data.h"
#include "statements/statement_text.h"

namespace statements {

const String kDataPointerCell = u"($f6c8)";

namespace {

using core::Lines;

String ScratchAddress(const String& name) { return core::HexOperand(core::LookupVariableAddress(name)); }

// The argument's targets; nothing when it is empty or holds more targets than
// the splitter keeps (they would be dropped silently).
std::vector<String> Targets(const String& argument) {
  if (argument.empty()) {
    core::ReportError(1);
    return {};
  }
  std::vector<String> targets = core::SplitTopLevelCommas(argument);
  if (static_cast<int>(targets.size()) == core::kSplitCapacity) {
    String joined;
    for (const String& t : targets) joined += (joined.empty() ? u"" : u",") + t;
    if (joined != argument) {
      core::ReportErrorText(u"Too many targets: the limit is " + core::IntToText(core::kSplitCapacity));
      return {};
    }
  }
  return targets;
}

String Assign(const String& target, const String& scratch) {
  return expr::CompileAssignment(target + u"=" + scratch) + core::g_crlf;
}

template <typename Copy>
String CompileRead(const String& line, const String& token, Copy copy) {
  if (!BeginsWithToken(line, token)) return String();
  String out;
  for (const String& target : Targets(ArgumentText(line, token))) out += copy(target);
  return out;
}

String ReadByteInto(const String& target) {
  return Lines({u"ld hl," + kDataPointerCell, u"ld a,(hl)", u"inc hl", u"ld " + kDataPointerCell + u",hl",
                u"ld (" + ScratchAddress(u"VARBYT7") + u"),a"}) +
         Assign(target, u"VARBYT7");
}

String ReadIntInto(const String& target) {
  return Lines({u"ld hl," + kDataPointerCell, u"ld e,(hl)", u"inc hl", u"ld d,(hl)", u"inc hl",
                u"ld " + kDataPointerCell + u",hl", u"ld (" + ScratchAddress(u"VARINT5") + u"),de"}) +
         Assign(target, u"VARINT5");
}

String ReadFloatInto(const String& target) {
  return Lines({u"ld hl," + kDataPointerCell, u"ld e,(hl)", u"inc hl", u"ld d,(hl)", u"inc hl",
                u"ld (" + core::GetAsmOperand(u"VARFLO7") + u"),de", u"ld e,(hl)", u"inc hl", u"ld d,(hl)",
                u"inc hl", u"ld (" + expr::GetAsmOperandHighWord(u"VARFLO7") + u"),de",
                u"ld " + kDataPointerCell + u",hl"}) +
         Assign(target, u"VARFLO7");
}

// Copies at most the string length (never more than 255 characters, the
// scratch buffer's room before its 0 byte) and skips the rest of a longer
// text, so the pointer always ends just after the text's 0 byte.
String ReadStringInto(const String& target) {
  String copy = core::NewUniqueLabel();
  String skip = core::NewUniqueLabel();
  String end = core::NewUniqueLabel();
  int room = core::g_maxStringLength < 255 ? core::g_maxStringLength : 255;
  return Lines({u"ld de," + ScratchAddress(u"VARSTR5"), u"ld hl," + kDataPointerCell,
                u"ld b," + core::IntToText(room), copy + u":", u"ld a,(hl)", u"inc hl", u"or a",
                u"jr z," + end, u"ld (de),a", u"inc de", u"djnz " + copy, skip + u":", u"ld a,(hl)", u"inc hl",
                u"or a", u"jr nz," + skip, end + u":", u"ld (de),a", u"ld " + kDataPointerCell + u",hl"}) +
         Assign(core::Unquote(target), u"VARSTR5");
}

}  // namespace

String CompileReadByteStatement(const String& line) { return CompileRead(line, u"_*readb*_", ReadByteInto); }

String CompileReadIntStatement(const String& line) { return CompileRead(line, u"_*readi*_", ReadIntInto); }

String CompileReadFloatStatement(const String& line) {
  return CompileRead(line, u"_*readf*_", ReadFloatInto);
}

String CompileReadStringStatement(const String& line) {
  return CompileRead(line, u"_*reads*_", ReadStringInto);
}

// Without an argument the reading goes back to the page's first DATA table,
// where the start-up code points it.
String CompileRestoreStatement(const String& line) {
  const String token = u"_*restore*_";
  if (!BeginsWithToken(line, token)) return String();
  String argument = ArgumentText(line, token);
  if (ReportIfNameInParentheses(argument, u"label")) return String();
  // A line number or a label name; anything else (a quoted text) names no
  // program line.
  if (!core::IsLabelText(argument)) {
    core::ReportError(1);
    return String();
  }
  String label = argument.empty()          ? kFirstDataTableLabel
                  : core::g_labelMode == 0 ? core::LineNumberLabel(argument)
                                           : u"LAB_" + argument;
  return Lines({u"ld hl," + label, u"ld " + kDataPointerCell + u",hl"});
}

}  // namespace statements
