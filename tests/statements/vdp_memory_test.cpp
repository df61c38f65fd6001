/*
 * Tests of the Locate, SetVdp, Poke and Vpoke compilers. They check golden assembly, library
 * order, which SetVdp register numbers are accepted and how unknown ones are handled at run time,
 * required and surplus value counts, and lines where the keyword is not first.
 */
#include "statements/vdp_memory.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

class VdpAndMemory : public GraphicsStatementTest {};

TEST_F(VdpAndMemory, Golden) {
  // Locate increments both coordinates before call $C6. Poke writes the address $C000 as decimal
  // 49152 and keeps it on the stack while F is converted. SetVdp's cp 8 / adc a,$ff leaves numbers
  // below 8 unchanged and lowers the rest by one: for 9, cp 8 sets no carry and 9+255 wraps to 8,
  // so C is 8.
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    String code;
  } cases[] = {
      {CompileLocateStatement, u"_*locate*_ 0,0",
       Join({u"ld a,0", u"push af", u"ld a,0", u"pop hl", u"ld l,a", u"inc l", u"inc h", u"call $C6"})},
      {CompileSetVdpStatement, u"_*setvdp*_ 9,2",
       Join({u"ld a,9", u"push af", u"ld a,2", u"ld b,a", u"pop af", u"cp 8", u"adc a,$ff", u"ld c,a",
             u"call $47"})},
      {CompilePokeStatement, u"_*poke*_ 49152,5", Join({u"ld hl,49152", u"ld a,5", u"ld (hl),a"})},
      {CompilePokeStatement, u"_*poke*_ 49152,F",
       Join({u"ld hl,49152", u"push hl", u"ld hl,var_F", u"call f32toi16", u"ld a,l", u"pop hl",
             u"ld (hl),a"})},
      {CompilePokeStatement, u"_*poke*_ 49152,A", Join({u"ld hl,49152", u"ld a,(var_A)", u"ld (hl),a"})},
      {CompilePokeStatement, u"_*poke*_ $C000,1", Join({u"ld hl,49152", u"ld a,1", u"ld (hl),a"})},
      {CompileVpokeStatement, u"_*vpoke*_ 6144,65", Join({u"ld hl,6144", u"ld a,65", u"call func_vpoke"})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.compile(c.line), c.code) << platform::NarrowToBytes(c.line);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(VdpAndMemory, VpokeLibrariesComeFirst) {
  // The statement's own library and the VRAM write routine come before the float conversion, even
  // though F is the first value.
  CompileVpokeStatement(u"_*vpoke*_ F,1");
  EXPECT_EQ(Libraries(), (std::vector<String>{u"func\\msx\\func_vpoke.asm", u"func\\msx\\func_prep_write_vram.asm",
                                              u"func\\f32\\f32toi16.z80"}));
}

// MSX-BASIC numbers for writing: 0-7, 9-24 (R#8-R#23), 33-47 (R#32-R#46).
TEST_F(VdpAndMemory, SetVdpRegisterNumbers) {
  // Constants are checked by value, so $18 (24) passes and $08 (8) fails. Variables and
  // expressions pass at compile time. 26 and 28 pass, while 25 and 29 fail.
  for (const char16_t* reg : {u"0", u"7", u"9", u"24", u"26", u"28", u"33", u"47", u"$18", u"A", u"A+1"})
    EXPECT_EQ(ErrorOf(CompileSetVdpStatement, u"_*setvdp*_ " + String(reg) + u",1"), u"")
        << platform::NarrowToBytes(reg);
  for (const char16_t* reg : {u"8", u"25", u"29", u"32", u"48", u"-1", u"$08", u"255"})
    EXPECT_EQ(ErrorOf(CompileSetVdpStatement, u"_*setvdp*_ " + String(reg) + u",1"), u"Bad operand")
        << platform::NarrowToBytes(reg);
}

// A register number known only at run time skips the write for 8.
TEST_F(VdpAndMemory, SetVdpSkipsTheStatusRegisterAtRunTime) {
  // With a run-time register number, cp 8 followed by jr z jumps past the write whenever the
  // number is 8.
  EXPECT_EQ(CompileSetVdpStatement(u"_*setvdp*_ A,2"),
            Join({u"ld a,(var_A)", u"push af", u"ld a,2", u"ld b,a", u"pop af", u"cp 8", u"jr z,label_0",
                  u"adc a,$ff", u"ld c,a", u"call $47", u"label_0:"}));
}

// SetVDP takes exactly two values; Locate, Poke and Vpoke at least two, and
// ignore the others with a warning.
TEST_F(VdpAndMemory, ValueCounts) {
  for (const char16_t* line : {u"_*locate*_ 5", u"_*setvdp*_ 1", u"_*setvdp*_ 1,2,3", u"_*poke*_ 49152",
                               u"_*vpoke*_ 1", u"_*poke*_", u"_*poke*_ M(1,2)"}) {
    // All four compilers run on each line, so one list covers every keyword. Only the matching
    // compiler should report, and the joined text must still be empty.
    auto compile = [](const String& l) {
      return CompileLocateStatement(l) + CompileSetVdpStatement(l) + CompilePokeStatement(l) +
             CompileVpokeStatement(l);
    };
    EXPECT_EQ(ErrorOf(compile, line), u"Syntax Error") << platform::NarrowToBytes(line);
    EXPECT_EQ(compile(line), u"");
  }
  // Each entry gives a line with one surplus value, the same line without it, and the warning that
  // names the ignored part.
  ExpectSurplusIgnored({
      {CompileLocateStatement, u"_*locate*_ 1,2,3", u"_*locate*_ 1,2", u"Warning: Locate uses two values: ,3 is ignored"},
      {CompilePokeStatement, u"_*poke*_ 1,2,3", u"_*poke*_ 1,2", u"Warning: Poke uses two values: ,3 is ignored"},
      {CompileVpokeStatement, u"_*vpoke*_ 1,2,3", u"_*vpoke*_ 1,2", u"Warning: Vpoke uses two values: ,3 is ignored"},
  });
}

// A keyword that is not first on its line yields no code, no library and no error.
TEST_F(VdpAndMemory, OtherLinesRegisterNothing) {
  EXPECT_EQ(CompileVpokeStatement(u"A=1 _*vpoke*_ 1,2"), u"");
  EXPECT_EQ(CompilePokeStatement(u"A=1 _*poke*_ 1,2"), u"");
  EXPECT_EQ(core::g_libraryFileCount, 0);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
