/*
 * LoadEffect embeds an effect file's assembler text in the current page and fills that effect's
 * record with the page byte, the player address and the data address. PlayEffect compiles an
 * effect number into A and copies the matching record to the current effect record.
 * g_pageEffectLines keeps, for each effect loaded in the page, the source line of its LoadEffect,
 * so a second LoadEffect of that number in the same page is refused. Each LoadEffect also requires
 * the player library.
 */
#include "statements/effects.h"

#include <optional>
#include <vector>

#include "core/asm_lines.h"
#include "core/conversions.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/source_marks.h"
#include "core/literal_bytes.h"
#include "core/text_helpers.h"
#include "statements/music.h"
#include "statements/statement_state.h"
#include "statements/system_frame.h"

namespace statements {

namespace {

const String kLoadEffectToken = u"_*loadeffect*_";
const String kPlayEffectToken = u"_*playeffect*_";
const String kPlayerLibrary = u"func/msx/myplayer.asm";
const String kDataLabel = u"START_DATA_EFFECT:";

String Decimal(long long v) { return core::IntToText(v); }

String EffectNumberRangeText() {
  return u"Effect number out of range (0 to " + Decimal(kEffectRecordCount - 1) + u")";
}

}  // namespace

// Effect n's record starts at d = kEffectRecordBase + kEffectRecordSize × n. Byte d gets the page
// byte, the word at d+1 the player's address and the word at d+3 the effect's data address. The
// leading jump carries execution over the embedded effect text to EFFECT_n_END.
String LoadEffectLines(int effect, int pageByte, const String& text, const String& path) {
  const String n = Decimal(effect);
  const int d = kEffectRecordBase + kEffectRecordSize * effect;
  String out = Line(u"JP EFFECT_" + n + u"_END");
  if (!text.empty()) {
    // Giving the data label the effect number keeps two effects in one page from defining the same
    // label.
    String renamed = core::ReplaceAll(text, kDataLabel, u"START_DATA_EFFECT_" + n + u":");
    out += path.empty() ? Line(renamed) : core::MarkIncludedText(path, renamed);
  }
  out += core::Lines({u"EFFECT_" + n + u"_END:", u"ld hl,START_DATA_EFFECT_" + n,
                      u"ld (" + Decimal(d + 3) + u"),hl", u"ld hl,*myplayeridl*",
                      u"ld (" + Decimal(d + 1) + u"),hl", u"ld a," + Decimal(pageByte),
                      u"ld (" + Decimal(d) + u"),a"});
  return out;
}

String CompileLoadEffectStatement(const String& line) {
  core::RequireLibraryFile(kPlayerLibrary);
  std::optional<std::vector<String>> parts =
      StatementArguments(line, kLoadEffectToken, FrameRules{true, true, 2, 2, u""});
  if (!parts) return String();
  std::optional<int> number = WrittenNumber((*parts)[0], u"LoadEffect");
  if (!number) return String();
  const int effect = *number;
  std::optional<String> name = QuotedFileName((*parts)[1]);
  if (!name) return String();
  if (effect < 0 || effect >= kEffectRecordCount) {
    core::ReportErrorText(EffectNumberRangeText());
    return String();
  }
  // The earlier line is looked up before the current one is recorded, so the error can name where
  // the effect was first loaded.
  if (auto first = g_pageEffectLines.find(effect); first != g_pageEffectLines.end()) {
    core::ReportErrorText(u"Effect " + Decimal(effect) + u" is loaded twice in this page (LoadEffect on line " +
                          Decimal(first->second) + u" too)");
    return String();
  }
  g_pageEffectLines[effect] = core::g_currentSourceLine;
  core::ProjectFile file = core::LoadProjectFile(*name + u".eff.asm");
  if (file.status != core::ProjectFileStatus::Loaded) return String();
  String text = platform::WidenBytes(file.bytes);
  // Without its data label the record would point nowhere.
  if (!core::Contains(text, kDataLabel)) {
    core::ReportErrorText(u"Bad effect file: START_DATA_EFFECT is not defined (" +
                          platform::VisibleText(file.path, false) + u")");
    return String();
  }
  WarnIfNoPlayer(u"LoadEffect", true);
  // With no page byte for the current page, 0 is stored as the record's page byte.
  return LoadEffectLines(effect, PageByte(core::g_currentPage).value_or(0), text, file.path);
}

// Record n is copied to the current effect record and the effect player
// starts it from its first frame ($FC08 = 0). A number beyond the records,
// or an effect whose LoadEffect has not run yet (its record is still 0),
// leaves everything as it was.
String CompilePlayEffectStatement(const String& line) {
  std::optional<std::vector<String>> parts = StatementArguments(line, kPlayEffectToken, FrameRules{});
  if (!parts) return String();
  WarnIfNoPlayer(u"PlayEffect", true);
  const String skip = core::NewUniqueLabel();
  // A number that is only known at run time and lies outside the records jumps to skip, leaving
  // everything as it was.
  std::optional<String> code = RecordNumberToA((*parts)[0], kEffectRecordCount, EffectNumberRangeText(), skip);
  if (!code) return String();
  const String flags = Decimal(core::g_ramInterruptFlags);
  String out = *code;
  // DE = 5 × A (A + A, doubled, plus A): effect 3 gives offset 15, so HL = $CF1F. The byte two
  // past that address must be nonzero, otherwise the jump goes to skip. Bit 2 of the interrupt
  // flags is cleared while the five bytes are copied to $CF00, then set again.
  out += core::Lines({u"ld b,a", u"add a,a", u"add a,a", u"add a,b", u"ld e,a", u"ld d,0",
                      u"ld hl,$cf10", u"add hl,de", u"push hl", u"inc hl", u"inc hl", u"ld a,(hl)",
                      u"pop hl", u"or a", u"jr z," + skip, u"ex de,hl", u"ld hl," + flags,
                      u"res 2,(hl)", u"ex de,hl", u"ld de,$cf00", u"ld bc,5", u"ldir", u"xor a",
                      u"ld ($fc08),a", u"ld hl," + flags, u"set 2,(hl)", skip + u":"});
  return out;
}

}  // namespace statements
