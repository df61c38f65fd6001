/*
 * Checks how LoadEffect and PlayEffect statements compile into Z80 assembly. LoadEffect includes a
 * named .eff.asm file with its START_DATA_EFFECT label renamed for the effect number, then fills
 * that effect's five-byte record. PlayEffect finds the record by number and copies it only when it
 * is loaded. Tests call SetUp again and rewrite the sound files between cases, because compiling
 * changes shared compiler globals.
 */
#include "statements/effects.h"

#include <gtest/gtest.h>

#include "core/asm_lines.h"
#include "core/dim.h"
#include "core/source_marks.h"
#include "tests/statements/sound_files.h"

using namespace statements;

namespace {

String Lines(std::initializer_list<String> lines) { return core::Lines(lines); }

class Effects : public SoundFilesTest {};

// The file defines the one label the loader requires; a file without it is refused as a bad effect
// file.
const char kBoom[] = "START_DATA_EFFECT:\r\n  DB 2,100,15,0,255";

// The worked example: effect 3 in page 0 of a cartridge, then in page 2 of a disk.
TEST_F(Effects, LoadEffectOfTheWorkedExample) {
  Write("boom.eff.asm", kBoom);
  // The record of effect n lies 5·n bytes past that of effect 0: 53011 + 3×5 = 53026, 53009 + 15 =
  // 53024 and 53008 + 15 = 53023.
  const String tail = Lines({u"EFFECT_3_END:", u"ld hl,START_DATA_EFFECT_3", u"ld (53026),hl",
                             u"ld hl,*myplayeridl*", u"ld (53024),hl"});
  // The leading jump skips the included data, so execution falls through to the record setup at
  // EFFECT_3_END.
  EXPECT_EQ(CompileLoadEffectStatement(u"_*loadeffect*_ 3,\"boom\""),
            Lines({u"JP EFFECT_3_END"}) +
                core::MarkIncludedText(PathOf("boom.eff.asm"), u"START_DATA_EFFECT_3:\r\n  DB 2,100,15,0,255") + tail +
                Lines({u"ld a,0", u"ld (53023),a"}));
  // On target 1 in page 2 the output ends the same way, except that the record's first byte gets 4
  // instead of 0.
  core::g_target = 1;
  core::g_currentPage = 2;
  statements::g_pageEffectLines.clear();  // a page of its own
  EXPECT_TRUE(core::EndsWith(CompileLoadEffectStatement(u"_*loadeffect*_  3,\"boom\""),
                             tail + Lines({u"ld a,4", u"ld (53023),a"})));
  EXPECT_EQ(FirstError(), u"");
  // The player library is listed once after both loads.
  EXPECT_EQ(core::g_libraryFileCount, 1);
  EXPECT_EQ(core::g_libraryFiles[0], u"func/msx/myplayer.asm");
  // With empty file text, only the jump, label and record setup are produced, here for effect 0 at
  // the base addresses.
  EXPECT_EQ(LoadEffectLines(0, 0, u""), Lines({u"JP EFFECT_0_END", u"EFFECT_0_END:", u"ld hl,START_DATA_EFFECT_0",
                                               u"ld (53011),hl", u"ld hl,*myplayeridl*", u"ld (53009),hl",
                                               u"ld a,0", u"ld (53008),a"}));
}

TEST_F(Effects, LoadEffectErrors) {
  struct Case {
    const char16_t* line;
    String error;
  };
  const Case cases[] = {
      {u"x _*loadeffect*_ 3,\"boom\"", u""},
      {u"_*loadeffect*_", u"Syntax Error"},
      {u"_*loadeffect*_ 3", u"Syntax Error"},
      {u"_*loadeffect*_ 3, \"gone\"", u"File not found (" + PathOf("gone.eff.asm") + u")"},
      // A comma inside the quotes is part of the name.
      {u"_*loadeffect*_ 3,\"bo,om\"", u"File not found (" + PathOf("bo,om.eff.asm") + u")"},
      {u"_*loadeffect*_ 48,\"boom\"", u"Effect number out of range (0 to 47)"},
      {u"_*loadeffect*_ 3,\"gone\"", u"File not found (" + PathOf("gone.eff.asm") + u")"},
      {u"_*loadeffect*_ 3,\"empty\"",
       u"Bad effect file: START_DATA_EFFECT is not defined (" + PathOf("empty.eff.asm") + u")"},
  };
  // Each case starts from fresh state, so an earlier failure's error and files cannot leak into
  // it.
  for (const Case& c : cases) {
    SetUp();
    Write("boom.eff.asm", kBoom);
    Write("empty.eff.asm", "");
    // A failing line yields no text, and so does a line that does not begin with the token, which
    // also gives no error.
    EXPECT_EQ(CompileLoadEffectStatement(c.line), u"") << platform::NarrowToBytes(c.line);
    EXPECT_EQ(FirstError(), c.error) << platform::NarrowToBytes(c.line);
    // The library count stays at one whether or not the line fails.
    EXPECT_EQ(core::g_libraryFileCount, 1);
  }
  // The effect's record is chosen while compiling: a variable cannot name it.
  SetUp();
  Write("boom.eff.asm", kBoom);
  // The number picks fixed record addresses while compiling, so it must be written out.
  EXPECT_EQ(CompileLoadEffectStatement(u"_*loadeffect*_ V,\"boom\""), u"");
  EXPECT_EQ(FirstError(), u"LoadEffect needs a written number: V");
  SetUp();
  Write("boom.eff.asm", kBoom);
  // $0A is read as hexadecimal, which is effect 10.
  EXPECT_TRUE(core::StartsWith(CompileLoadEffectStatement(u"_*loadeffect*_ $0A,\"boom\""),
                               Lines({u"JP EFFECT_10_END"})));
}

TEST_F(Effects, PlayEffectCopiesALoadedRecordInRange) {
  core::CompileDimStatement(u"_*dim*_ N _*as*_ BYTE");
  // Multiplies a by 5 (b keeps n, a is doubled twice, then b is added), so for n = 47 HL becomes
  // $cf10 + 235, that effect's record. A zero byte at offset 2 skips to label_0; otherwise the
  // five bytes are copied to $cf00, with bit 2 of 52095 cleared around the copy and $fc08 zeroed.
  const String tail =
      Lines({u"ld b,a", u"add a,a", u"add a,a", u"add a,b", u"ld e,a", u"ld d,0", u"ld hl,$cf10", u"add hl,de",
             u"push hl", u"inc hl", u"inc hl", u"ld a,(hl)", u"pop hl", u"or a", u"jr z,label_0", u"ex de,hl",
             u"ld hl,52095", u"res 2,(hl)", u"ex de,hl", u"ld de,$cf00", u"ld bc,5", u"ldir", u"xor a",
             u"ld ($fc08),a", u"ld hl,52095", u"set 2,(hl)", u"label_0:"});
  // A written number is range-checked while compiling, so no cp is emitted.
  EXPECT_EQ(CompilePlayEffectStatement(u"_*playeffect*_ 47"), Lines({u"ld a,47"}) + tail);
  // The label counter is reset so that the second statement reuses label_0.
  core::g_labelCounter = 0;
  // A variable is checked at run time: values of 48 or more jump to label_0 and play nothing.
  EXPECT_EQ(CompilePlayEffectStatement(u"_*playeffect*_ N"),
            Lines({u"ld a,(var_N)", u"cp 48", u"jr nc,label_0"}) + tail);
  EXPECT_FALSE(core::g_compileErrorFlag);
  struct Case {
    const char16_t* line;
    const char16_t* error;
  };
  const Case cases[] = {{u"_*playeffect*_", u"Syntax Error"},
                        {u"_*playeffect*_ 60", u"Effect number out of range (0 to 47)"},
                        {u"y _*playeffect*_ 1", u""}};
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(CompilePlayEffectStatement(c.line), u"");
    EXPECT_EQ(FirstError(), c.error);
  }
}

}  // namespace
