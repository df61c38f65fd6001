#include "statements/date_time.h"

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
  return Line(u"ld c,$2a") + Line(u"call $f37d") + Line(u"ld (" + v[3] + u"),a") +
         Line(u"ld (" + v[0] + u"),hl") + Line(u"ld a,d") + Line(u"ld (" + v[1] + u"),a") + Line(u"ld a,e") +
         Line(u"ld (" + v[2] + u"),a");
}

String CompileGetTimeStatement(const String& line) {
  auto l = Labels(line, u"_*gettime*_", 3, u"3 expected parameters");
  if (!l) return String();
  const std::vector<String>& v = *l;
  return Line(u"ld c,$2c") + Line(u"call $f37d") + Line(u"ld a,h") + Line(u"ld (" + v[0] + u"),a") +
         Line(u"ld a,l") + Line(u"ld (" + v[1] + u"),a") + Line(u"ld a,d") + Line(u"ld (" + v[2] + u"),a");
}

}  // namespace statements
