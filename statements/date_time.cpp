#include "statements/date_time.h"

#include "core/asm_lines.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/literal_bytes.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

struct Target {
  String label;
  bool word;  // an INT: the value is stored as a word
};

// What each part must be: the year a word, the other values a byte, stored
// into a BYTE or an INT.
struct Part {
  const char16_t* name;
  bool yearOnly;
};

// The targets of every part, looked up and checked in order; nothing after
// the first part that names no variable or one of the wrong type (reported
// there).
std::optional<std::vector<Target>> Targets(const String& line, const String& token, const String& statement,
                                           const std::vector<Part>& kinds, const String& countMessage) {
  FrameRules rules{.needsComma = true, .minParts = kinds.size(), .maxParts = kinds.size(), .countMessage = countMessage};
  auto parts = StatementArguments(line, token, rules);
  if (!parts) return std::nullopt;
  std::vector<Target> targets;
  for (size_t i = 0; i < parts->size(); ++i) {
    const String name = core::Trim((*parts)[i]);
    auto label = FindVariableLabel(name);
    if (!label) return std::nullopt;
    int index = core::FindVariableIndex(core::DeclaredElementName(name));
    int type = index < 0 ? 0 : core::g_varTypes[static_cast<size_t>(index)];
    bool fits = kinds[i].yearOnly ? type == core::kIntType : type == core::kByteType || type == core::kIntType;
    if (!fits) {
      core::ReportErrorText(statement + u": the " + kinds[i].name +
                            (kinds[i].yearOnly ? u" needs an INT variable (" : u" needs a BYTE or INT variable (") +
                            name + u")");
      return std::nullopt;
    }
    targets.push_back({*label, type == core::kIntType});
  }
  return targets;
}

// Stores A into the target; keeps B, C, D, E.
String StoreA(const Target& t) {
  if (t.word) return core::Lines({u"ld l,a", u"ld h,0", u"ld (" + t.label + u"),hl"});
  return core::Lines({u"ld (" + t.label + u"),a"});
}

// Without a disk system the hook at $F37D is a plain RET: the clock is not
// read and the targets keep their values.
String ClockCall(int function, const String& skip) {
  return SkipWithoutDiskSystem(skip) + core::Lines({u"ld c," + core::IntToText(function), u"call $f37d"});
}

}  // namespace

// MSX-DOS gives the year in HL, month D, day E and the day of the week in A.
String CompileGetDateStatement(const String& line) {
  auto t = Targets(line, u"_*getdate*_", u"GetDate",
                   {{u"year", true}, {u"month", false}, {u"day", false}, {u"weekday", false}},
                   u"4 expected parameters");
  if (!t) return String();
  const std::vector<Target>& v = *t;
  const String skip = core::NewUniqueLabel();
  return ClockCall(0x2a, skip) + core::Lines({u"ld (" + v[0].label + u"),hl"}) + StoreA(v[3]) +
         core::Lines({u"ld a,d"}) + StoreA(v[1]) + core::Lines({u"ld a,e"}) + StoreA(v[2]) + core::Lines({skip + u":"});
}

// MSX-DOS gives the hours in H, the minutes in L and the seconds in D.
String CompileGetTimeStatement(const String& line) {
  auto t = Targets(line, u"_*gettime*_", u"GetTime", {{u"hours", false}, {u"minutes", false}, {u"seconds", false}},
                   u"3 expected parameters");
  if (!t) return String();
  const std::vector<Target>& v = *t;
  const String skip = core::NewUniqueLabel();
  return ClockCall(0x2c, skip) + core::Lines({u"ld b,h", u"ld c,l", u"ld a,b"}) + StoreA(v[0]) +
         core::Lines({u"ld a,c"}) + StoreA(v[1]) + core::Lines({u"ld a,d"}) + StoreA(v[2]) + core::Lines({skip + u":"});
}

}  // namespace statements
