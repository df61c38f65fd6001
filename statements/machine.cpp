#include "statements/machine.h"

#include <optional>
#include <vector>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/interrupt_routines.h"
#include "core/operand_kind.h"
#include "core/normalise.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

// Both operands are separated by a comma; a missing comma also covers an
// empty argument text. Values after the second are ignored.
const FrameRules kPairRules{false, true, 0, 0, u""};
const FrameRules kPairAfterTextRules{true, true, 0, 0, u""};

std::optional<std::vector<String>> TwoArguments(const String& line, const String& token, const FrameRules& rules,
                                                const String& statement) {
  std::optional<std::vector<String>> parts = StatementArguments(line, token, rules);
  if (parts) IgnoreSurplusParts(*parts, 2, statement);
  return parts;
}

}  // namespace

String CompileStartInterruptStatement(const String& line) {
  std::optional<std::vector<String>> parts = TwoArguments(line, u"_*startinterrupt*_", kPairRules, u"StartInterrupt");
  if (!parts) return String();
  const String page = core::Trim((*parts)[0]), label = core::Trim((*parts)[1]);
  if (ReportIfNameInParentheses(label, u"label")) return String();
  std::optional<int> pageNumber = WrittenNumber(page, u"StartInterrupt");
  if (!pageNumber) return String();
  if (*pageNumber < 0 || *pageNumber > core::kMaxImportedPages) {
    core::ReportErrorText(u"StartInterrupt: page " + page + u" does not exist (pages are 0 to " +
                          core::IntToText(core::kMaxImportedPages) + u")");
    return String();
  }
  // The interrupt calls the routine's wrapper, which keeps the fixed RAM of
  // the interrupted code as it was (core/interrupt_routines.h).
  core::InterruptWrapperPlace place = core::RegisterInterruptRoutine(*pageNumber, label);
  std::optional<int> pageByte = PageByte(place.page);
  // Calls stay off while page and address change: an interrupt between the
  // stores would call the old routine in the new routine's page.
  return core::Lines({u"ld hl,$cb7f", u"res 0,(hl)",
                      u"ld a," + (pageByte ? core::IntToText(*pageByte) : String()), u"ld ($CCFE),a",
                      u"ld hl,$0000   ;REPLACE " + core::IntToText(place.page) + u"@" + place.fixupLabel,
                      u"ld ($CB81),hl",
                      u"ld a,$c3", u"ld ($CB80),a", u"ld hl,$cb7f", u"set 0,(hl)"});
}

String CompileStopInterruptStatement(const String& line) {
  IgnoreArgument(line, u"_*stopinterrupt*_", u"StopInterrupt");
  return core::Lines({u"ld hl,$cb7f", u"res 0,(hl)"});
}

namespace {

// The sound chip has registers 0 to 15 and reads the low four bits of the
// number; 14 and 15 are its joystick ports.
void WarnOfNonSoundRegister(const String& operand) {
  std::optional<long long> n = LiteralNumber(core::WithoutEnclosingParentheses(core::PlainNumberText(operand)));
  if (!n || *n < 14 || *n > 255) return;
  String number = core::IntToText(*n);
  if (*n < 16)
    core::ReportWarning(u"Sound register " + number + u" is a joystick port of the sound chip, not a sound register (0 to 13)");
  else
    core::ReportWarning(u"Sound register " + number + u" is register " + core::IntToText(*n & 15) +
                        u": the sound chip has registers 0 to 15 and reads the low four bits");
}

}  // namespace

// Register 7 (the mixer) always gets bit 6 clear and bit 7 set: the I/O
// port directions of the sound chip stay as the machine needs them.
String CompileSoundStatement(const String& line) {
  std::optional<std::vector<String>> parts = TwoArguments(line, u"_*sound*_", kPairRules, u"Sound");
  if (!parts) return String();
  WarnOfNonSoundRegister((*parts)[0]);
  String out = expr::CompileExpressionToA((*parts)[0]) + Line(u"push af");
  out += expr::CompileExpressionToA((*parts)[1]);
  return out + core::Lines({u"ld e,a", u"pop af", u"cp 7", u"jr nz,$+6", u"res 6,e", u"set 7,e",
                            u"call $93"});
}

String CompileSetVarsPageStatement(const String& line) {
  std::optional<std::vector<String>> parts = StatementArguments(line, u"_*setvarspage*_", FrameRules{});
  if (!parts) return String();
  return expr::CompileExpressionToA((*parts)[0]) + Line(u"out ($fe),a");
}

String CompileAsmLineStatement(const String& line) {
  std::optional<std::vector<String>> parts =
      StatementArguments(line, u"_*asmline*_", FrameRules{false, false, 0, 0, u""});
  if (!parts) return String();
  const String& text = (*parts)[0];
  // A line without its quotes may have lost words and colons to the front
  // end: it is not guessed at, but never dropped without a word either.
  if (core::LeftText(text, 1) != u"\"" || core::RightText(text, 1) != u"\"") {
    core::ReportWarning(u"AsmLine takes its line of assembly in double quotes, as in AsmLine \"ld a,7\"" +
                        (text.empty() ? String() : u": " + text + u" is ignored"));
    return String();
  }
  return core::UnmarkedText(core::Unquote(text));
}

String CompileGetAddressVarStatement(const String& line) {
  std::optional<std::vector<String>> parts =
      TwoArguments(line, u"_*getaddressvar*_", kPairAfterTextRules, u"GetAddressVar");
  if (!parts) return String();
  std::optional<String> target = FindVariableLabel((*parts)[0]);
  if (!target || ReportIfNameInParentheses((*parts)[1], u"variable name")) return String();
  std::optional<String> variable = FindVariableLabel((*parts)[1]);
  if (!variable) return String();
  return core::Lines({u"ld hl," + *variable, u"ld (" + *target + u"),hl"});
}

String CompileGetAddressLineStatement(const String& line) {
  std::optional<std::vector<String>> parts =
      TwoArguments(line, u"_*getaddressline*_", kPairAfterTextRules, u"GetAddressLine");
  if (!parts) return String();
  std::optional<String> target = FindVariableLabel((*parts)[0]);
  if (!target || ReportIfNameInParentheses((*parts)[1], u"label")) return String();
  const String written = core::Trim((*parts)[1]);
  const String label = core::g_labelMode == 0 ? core::LineNumberLabel(written) : u"LAB_" + written;
  return core::Lines({u"ld hl," + label, u"ld (" + *target + u"),hl"});
}

}  // namespace statements
