#include "statements/jumps.h"

#include "core/compiler_names.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "statements/statement_text.h"

namespace statements {

namespace {

// Numbered programs get the target with "LAB" already in front of it.
String TargetLabel(const String& target) {
  return core::g_labelMode == 0 ? target : u"LAB_" + target;
}

// A missing target would name no program line. In a numbered program the
// front end has already put "LAB" in front of whatever followed the keyword.
// A target that is no name ("", a quoted text) names none either.
bool IsMissingTarget(const String& target) {
  return target.empty() || (core::g_labelMode == 0 && target == u"LAB") || !core::IsLabelText(target);
}

String CompileJump(const String& line, const String& token, const String& instruction) {
  if (!BeginsWithToken(line, token)) return String();
  String target = ArgumentText(line, token);
  // A numbered program's target already has "LAB" in front of it.
  const bool numbered = core::g_labelMode == 0 && core::StartsWith(target, u"LAB");
  if (ReportIfNameInParentheses(numbered ? target.substr(3) : target, u"label")) return String();
  if (IsMissingTarget(target)) {
    core::ReportError(1);
    return String();
  }
  return instruction + u" " + TargetLabel(target) + core::g_crlf;
}

}  // namespace

String CompileGotoStatement(const String& line) { return CompileJump(line, u"_*goto*_", u"jp"); }

String CompileGosubStatement(const String& line) {
  return CompileJump(line, u"_*gosub*_", u"call");
}

String CompileReturnStatement(const String& line) {
  if (!BeginsWithToken(line, u"_*return*_")) return String();
  IgnoreArgument(line, u"_*return*_", u"Return");
  return u"ret" + core::g_crlf;
}

}  // namespace statements
