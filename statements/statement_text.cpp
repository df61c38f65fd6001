/*
 * Text helpers that the statement compilers share: the token prefix test, the trimmed rest of the
 * line, a warning for text a statement ignores, the operand split at top-level commas, and the
 * drop of surplus operands with a warning.
 */
#include "statements/statement_text.h"

#include <iterator>

#include "core/errors.h"
#include "core/text_helpers.h"

namespace statements {

bool BeginsWithToken(const String& line, const String& token) {
  return core::LeftText(line, static_cast<long>(token.size())) == token;
}

String ArgumentText(const String& line, const String& token) {
  // A line no longer than its token has no argument; this also keeps the size subtraction below
  // from wrapping.
  if (line.size() <= token.size()) return String();
  return core::Trim(core::RightText(line, static_cast<long>(line.size() - token.size())));
}

void IgnoreArgument(const String& line, const String& token, const String& statement) {
  if (!BeginsWithToken(line, token)) return;
  String argument = ArgumentText(line, token);
  if (!argument.empty()) core::ReportWarning(statement + u" takes no value: " + argument + u" is ignored");
}

std::vector<String> SplitOperands(const String& text) {
  std::vector<String> parts(1);
  int depth = 0;
  bool quoted = false;
  for (char16_t c : text) {
    // The quote character itself stays in the part, so a quoted operand keeps its quotes.
    if (c == u'"') quoted = !quoted;
    if (!quoted && c == u'(') ++depth;
    // The depth > 0 test keeps a stray ")" from driving depth negative, which would stop every
    // later comma from splitting.
    if (!quoted && c == u')' && depth > 0) --depth;
    if (!quoted && depth == 0 && c == u',') {
      // The comma is not kept: "A,,B" gives "A", "" and "B", and an empty text gives one empty
      // part.
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(c);
  }
  return parts;
}

namespace {

String CountWord(size_t n) {
  static const char16_t* const kWords[] = {u"no", u"one", u"two", u"three", u"four",
                                           u"five", u"six", u"seven", u"eight", u"nine"};
  // Counts up to nine become words, others digits: 2 gives "two values", 12 gives "12 values".
  return n < std::size(kWords) ? String(kWords[n]) : core::IntToText(static_cast<long long>(n));
}

}  // namespace

void IgnoreSurplusParts(std::vector<String>& parts, size_t used, const String& statement) {
  if (parts.size() <= used) return;
  String ignored;
  // Each ignored part keeps its leading comma: parts 1, 2 and 3 with used 2 give ",3", and Trim
  // leaves that comma in the warning.
  for (size_t i = used; i < parts.size(); ++i) ignored += u"," + parts[i];
  parts.resize(used);
  core::ReportWarning(statement + u" uses " + CountWord(used) + (used == 1 ? u" value: " : u" values: ") +
                      core::Trim(ignored) + u" is ignored");
}

}  // namespace statements
