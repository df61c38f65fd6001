#include "statements/date_time.h"

#include "core/asm_lines.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

// The labels of every part, looked up in order; nothing after the first
// part that names no variable (reported there).
std::optional<std::vector<String>> Labels(const String& line, const String& token, size_t count,
                                          const String& countMessage) {
  FrameRules rules{.needsComma = true, .minParts = count, .maxParts = count, .countMessage = countMessage};
  auto parts = StatementArguments(line, token, rules);
  if (!parts) return std::nullopt;
  std::vector<String> labels;
  for (const String& part : *parts) {
    auto label = FindVariableLabel(part);
    if (!label) return std::nullopt;
    labels.push_back(*label);
  }
  return labels;
}

}  // namespace

// The day of the week is stored first, while it is still in A.
String CompileGetDateStatement(const String& line) {
  auto l = Labels(line, u"_*getdate*_", 4, u"4 expected parameters");
  if (!l) return String();
  const std::vector<String>& v = *l;
  return core::Lines({u"ld c,$2a", u"call $f37d", u"ld (" + v[3] + u"),a", u"ld (" + v[0] + u"),hl", u"ld a,d",
                      u"ld (" + v[1] + u"),a", u"ld a,e", u"ld (" + v[2] + u"),a"});
}

String CompileGetTimeStatement(const String& line) {
  auto l = Labels(line, u"_*gettime*_", 3, u"3 expected parameters");
  if (!l) return String();
  const std::vector<String>& v = *l;
  return core::Lines({u"ld c,$2c", u"call $f37d", u"ld a,h", u"ld (" + v[0] + u"),a", u"ld a,l",
                      u"ld (" + v[1] + u"),a", u"ld a,d", u"ld (" + v[2] + u"),a"});
}

}  // namespace statements
