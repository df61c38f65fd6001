/*
 * Checks the COLOR, SetPalette and SetPaletteFromLabel statements against exact assembler text.
 * COLOR=NEW emits a guarded call, and the four-value form pushes its values for func_setcolor. The
 * plain form stores each given value at its own system address before one call to $62. The palette
 * forms load an address into hl and then emit the shared Palette text, which sends 32 bytes. Lines
 * in error must give both a message and empty code.
 */
#include "statements/colors.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

class ColourStatements : public GraphicsStatementTest {};

// On an MSX1 (MSXVER 0) the palette code is skipped: its VDP has no palette.
String Palette(const String& skip) {
  return u"ld a,($002d)\r\nor a\r\njr z," + skip + u"\r\n"
         u"xor a           ; set p#pointer to zero.\r\ndi\r\nout ($99),a\r\nld a,144\r\nei\r\n"
         u"out ($99),a\r\nld bc,$209A     ; out 32x to port #9A\r\notir\r\n" + skip + u":\r\n";
}

TEST_F(ColourStatements, ColorForms) {
  const String entry = Join({u"ld a,1", u"push af", u"ld a,7", u"push af", u"ld a,2", u"push af", u"ld a,3",
                             u"ld b,a", u"pop hl", u"pop de", u"pop af", u"call func_setcolor"});
  const struct {
    const char16_t* args;
    String code;
  } cases[] = {
      {u"=NEW", Join({u"ld a,($002d)", u"or a", u"jr z,label_0", u"LD IX,$141", u"Call $15F", u"label_0:"})},
      {u"=new", Join({u"ld a,($002d)", u"or a", u"jr z,label_1", u"LD IX,$141", u"Call $15F", u"label_1:"})},
      {u"=(1,7,2,3)", entry},
      {u"=1,7,2,3", entry},
      {u"15", Join({u"ld a,15", u"ld ($F3E9),a", u"call $62"})},
      {u"15,4,4", Join({u"ld a,15", u"ld ($F3E9),a", u"ld a,4", u"ld ($F3EA),a", u"ld a,4", u"ld ($F3EB),a",
                        u"call $62"})},
      {u",,5", Join({u"ld a,5", u"ld ($F3EB),a", u"call $62"})},
      {u",,", Join({u"call $62"})},
  };
  // The label counter is not reset between cases, so =NEW gets label_0 and =new gets label_1. The
  // parenthesised and bare four-value forms give the same code, and empty positions store nothing.
  for (const auto& c : cases)
    EXPECT_EQ(CompileColorStatement(u"_*color*_ " + String(c.args)), c.code) << platform::NarrowToBytes(c.args);
  // func_setcolor is registered once, though two cases call it.
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_setcolor.asm"});
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ColourStatements, ColorErrors) {
  for (const char16_t* args : {u"=(1,7,2)", u"=(5)", u"", u"1,2,3,4", u"=(1,2,3,4,5)"}) {
    EXPECT_EQ(ErrorOf(CompileColorStatement, u"_*color*_ " + String(args)), u"Syntax Error")
        << platform::NarrowToBytes(args);
    EXPECT_EQ(CompileColorStatement(u"_*color*_ " + String(args)), u"");
  }
  // Text before the token means the line is not a COLOR statement, so nothing is emitted.
  EXPECT_EQ(CompileColorStatement(u"A=1 _*color*_ 1"), u"");
}

TEST_F(ColourStatements, Palettes) {
  core::CompileDimStatement(u"_*dim*_ PAL(32) _*as*_ BYTE");
  // An array name loads its own address, TIME loads a fixed system address and the from-label form
  // loads a LAB_ label. Each statement draws the next skip label.
  EXPECT_EQ(CompileSetPaletteStatement(u"_*setpalette*_ PAL"), Join({u"ld hl,var_PAL"}) + Palette(u"label_0"));
  EXPECT_EQ(CompileSetPaletteStatement(u"_*setpalette*_ TIME"), Join({u"ld hl,$FC9E"}) + Palette(u"label_1"));
  EXPECT_EQ(CompileSetPaletteFromLabelStatement(u"_*setpalettefromlabel*_ PAL"),
            Join({u"ld hl,LAB_PAL"}) + Palette(u"label_2"));
  EXPECT_FALSE(core::g_compileErrorFlag);
  // The palette code is emitted inline, so no library file is registered.
  EXPECT_EQ(core::g_libraryFileCount, 0);
  for (const char16_t* line : {u"_*setpalette*_ NOPE", u"_*setpalette*_", u"_*setpalettefromlabel*_"}) {
    // Both compilers run on each line and their messages are joined. The test passes only if one
    // of them reports Syntax Error and the other reports nothing.
    EXPECT_EQ(ErrorOf(CompileSetPaletteStatement, line) + ErrorOf(CompileSetPaletteFromLabelStatement, line),
              u"Syntax Error")
        << platform::NarrowToBytes(line);
  }
}

}  // namespace
