#include "statements/statement_text.h"

#include "core/errors.h"
#include "core/text_helpers.h"

namespace statements {

bool BeginsWithToken(const String& line, const String& token) {
  return core::LeftText(line, static_cast<long>(token.size())) == token;
}

String ArgumentText(const String& line, const String& token) {
  if (line.size() <= token.size()) return String();
  return core::Trim(core::RightText(line, static_cast<long>(line.size() - token.size())));
}

bool ReportSurplusArgument(const String& line, const String& token) {
  if (!BeginsWithToken(line, token) || ArgumentText(line, token).empty()) return false;
  core::ReportError(1);
  return true;
}

}  // namespace statements
