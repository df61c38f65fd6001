#include "statements/system_frame.h"

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace statements {

std::optional<std::vector<String>> StatementArguments(const String& line, const String& token,
                                                      const FrameRules& rules) {
  if (!BeginsWithToken(line, token)) return std::nullopt;
  String arguments = ArgumentText(line, token);
  if (arguments.empty() && rules.emptyIsError) {
    core::ReportError(1);
    return std::nullopt;
  }
  if (!rules.needsComma && rules.minParts == 0 && rules.maxParts == 0)
    return std::vector<String>{arguments};
  if (rules.needsComma && !core::Contains(arguments, u",")) {
    core::ReportError(1);
    return std::nullopt;
  }
  std::vector<String> parts = core::SplitText(arguments, u",");
  if ((rules.minParts && parts.size() < rules.minParts) ||
      (rules.maxParts && parts.size() > rules.maxParts)) {
    if (rules.countMessage.empty())
      core::ReportError(1);
    else
      core::ReportErrorText(rules.countMessage);
    return std::nullopt;
  }
  return parts;
}

std::optional<String> FindVariableLabel(const String& operand) {
  String name = core::Trim(operand);
  for (int i = 0; i < core::g_variableCount; ++i) {
    if (core::g_varNames[static_cast<size_t>(i)] == name)
      return core::g_varAsmNames[static_cast<size_t>(i)];
  }
  core::ReportError(1);
  return std::nullopt;
}

std::optional<int> PageByte(int page) {
  if (core::g_target == 0) return 2 * page;
  if (core::g_target == 1) return page + 2;
  return std::nullopt;
}

std::optional<String> QuotedFileName(const String& part) {
  if (core::LeftText(part, 1) != u"\"" || core::RightText(part, 1) != u"\"") {
    core::ReportError(1);
    return std::nullopt;
  }
  return core::Unquote(part);
}

String Line(const String& text) { return text + core::g_crlf; }

}  // namespace statements
