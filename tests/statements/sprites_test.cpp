/*
 * Tests of the sprite statement compilers. Each case passes a tagged source line to a
 * Compile...Statement function and checks the assembly text it returns, the library files it
 * registers, and the error flag or the first error message. Join, Libraries and ErrorOf come from
 * the graphics fixture, which each test reuses unchanged. PutSprite is checked by how many values
 * follow the point. The table statements are checked for golden output, for values held in
 * registers across conversion code, and for wrong value counts.
 */
#include "statements/sprites.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

class SpriteStatements : public GraphicsStatementTest {};

// Shared start of every PutSprite case: the plane value 1 is loaded into A and pushed, then X and
// Y are each stored to their fixed address and pushed.
const String kPlaneAndPoint = u"ld a,1\r\npush af\r\nld hl,10\r\nld (64695),hl\r\npush hl\r\nld hl,20\r\n"
                              u"ld (64697),hl\r\npush hl\r\n";

TEST_F(SpriteStatements, PutSpriteByPartCount) {
  // The pops take the pushed values back in reverse order, into DE, IY, IX and AF, just before the
  // call.
  const String pops = u"pop de\r\npop iy\r\npop ix\r\npop af\r\ncall func_put_sprite\r\n";
  // With two values AF is pushed again unchanged. A third value goes through A, and a fourth goes
  // into H. B grows by one high bit for each extra value: $80 for two, $c0 for three, $e0 for
  // four.
  const struct {
    const char16_t* args;
    String code;
  } cases[] = {
      {u"1,(10,20)", kPlaneAndPoint + Join({u"push af", u"ld b,$80"}) + pops},
      {u"1,(10,20),15", kPlaneAndPoint + Join({u"ld a,15", u"push af", u"ld b,$c0"}) + pops},
      {u"1,(10,20),15,2", kPlaneAndPoint + Join({u"ld a,15", u"push af", u"ld a,2", u"ld h,a", u"ld b,$e0"}) + pops},
  };
  // All three cases compile into one fixture state, so the single-entry library list below shows
  // func_putsprite is registered only once.
  for (const auto& c : cases) EXPECT_EQ(CompilePutSpriteStatement(u"_*putsprite*_ " + String(c.args)), c.code);
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_putsprite.asm"});
  EXPECT_FALSE(core::g_compileErrorFlag);
  // A parenthesis before the first comma belongs to the plane's expression.
  String code = CompilePutSpriteStatement(u"_*putsprite*_ (A+1),(10,20)");
  // Only the end of the code is compared, so the plane expression's own code may take any form.
  EXPECT_TRUE(core::EndsWith(code, Join({u"ld hl,10", u"ld (64695),hl", u"push hl", u"ld hl,20", u"ld (64697),hl",
                                         u"push hl", u"push af", u"ld b,$80"}) + pops));
  EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text + code);
}

TEST_F(SpriteStatements, PutSpriteErrors) {
  // Cases: a point without parentheses, an extra closing parenthesis, a one-coordinate point, five
  // values, a one-coordinate point followed by more values, and a parenthesised pair as the plane.
  for (const char16_t* args : {u"0,10,20", u"0,(10,20)),3", u"0,(10)", u"0,(1,2),3,4,5", u"0,(10),20,3",
                               u"(0,1),2,3"}) {
    EXPECT_EQ(ErrorOf(CompilePutSpriteStatement, u"_*putsprite*_ " + String(args)), u"Syntax Error")
        << platform::NarrowToBytes(args);
    // Checked inside the loop: PutSprite has registered its library even when the line fails,
    // unlike the table statements in TableErrors.
    EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_putsprite.asm"});
  }
}

// In SetAttrSprites the first value reaches IX through push and pop, and the third is pushed as
// AF. The byte variable A then goes into HL with H cleared, and pop bc brings the third value
// back.
TEST_F(SpriteStatements, TableStatements) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    String code;
  } cases[] = {
      {CompileSetSpriteAddressStatement, u"_*setspriteaddress*_", Join({u"call func_setspriteaddress"})},
      {CompileSetColorSpriteStatement, u"_*setcolorsprite*_ 1, 2",
       Join({u"ld hl,2", u"ld a,1", u"call func_setcolorsprite"})},
      {CompileSetAttrSpritesStatement, u"_*setattrsprites*_ 1,A,3",
       Join({u"ld hl,1", u"push hl", u"pop ix", u"ld a,3", u"push af", u"ld a,(var_A)", u"ld l,a", u"ld h,0",
             u"pop bc", u"call func_setattrsprites"})},
      {CompileDrawPatternSpritesStatement, u"_*drawpatternsprites*_ 1,2,3",
       Join({u"ld hl,2", u"ld a,3", u"ld d,a", u"ld a,1", u"call func_drawpatternsprites"})},
      {CompileDrawColorSpritesStatement, u"_*drawcolorsprites*_ 1,I,3",
       Join({u"ld hl,(var_I)", u"ld a,3", u"ld d,a", u"ld a,1", u"call func_drawcolorsprites"})},
      {CompileDrawAttrSpritesStatement, u"_*drawattrsprites*_ I",
       Join({u"ld hl,(var_I)", u"call func_drawattrsprites"})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.compile(c.line), c.code) << platform::NarrowToBytes(c.line);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Values held in HL, D or IX survive code that may change them.
TEST_F(SpriteStatements, HeldValuesSurviveLaterOperands) {
  // Code that converts the float variable F to a 16-bit integer, leaving the low byte in A. It
  // overwrites HL, so a value already in HL must be pushed before it and popped after it.
  const String f = u"ld hl,var_F\r\ncall f32toi16\r\nld a,l\r\n";
  EXPECT_EQ(CompileSetColorSpriteStatement(u"_*setcolorsprite*_ F,2"),
            Join({u"ld hl,2", u"push hl"}) + f + Join({u"pop hl", u"call func_setcolorsprite"}));
  // D holds the first value here, so DE is pushed beside HL around the second conversion.
  EXPECT_EQ(CompileDrawPatternSpritesStatement(u"_*drawpatternsprites*_ F,2,F"),
            Join({u"ld hl,2", u"push hl"}) + f + Join({u"pop hl", u"ld d,a", u"push hl", u"push de"}) + f +
                Join({u"pop de", u"pop hl", u"call func_drawpatternsprites"}));
  // The first value stays on the stack through the conversion and comes back into IX just before
  // the call.
  EXPECT_EQ(CompileSetAttrSpritesStatement(u"_*setattrsprites*_ 1,2,F"),
            Join({u"ld hl,1", u"push hl"}) + f + Join({u"push af", u"ld hl,2", u"pop bc", u"pop ix",
                                                       u"call func_setattrsprites"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Each failing line must return no code and register no library. The message depends on the count:
// one value for SetColorSprite is a plain Syntax Error, while three give the count message.
TEST_F(SpriteStatements, TableErrors) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    const char16_t* message;
  } cases[] = {
      {CompileSetSpriteAddressStatement, u"_*setspriteaddress*_ 1", u"Syntax Error"},
      {CompileDrawAttrSpritesStatement, u"_*drawattrsprites*_ 5", u"Syntax Error"},
      {CompileDrawAttrSpritesStatement, u"_*drawattrsprites*_ NOPE", u"Syntax Error"},
      {CompileSetColorSpriteStatement, u"_*setcolorsprite*_ 1", u"Syntax Error"},
      {CompileSetColorSpriteStatement, u"_*setcolorsprite*_ 1,2,3", u"2 parameters expected"},
      {CompileDrawPatternSpritesStatement, u"_*drawpatternsprites*_ 1,2", u"3 parameters expected"},
      {CompileDrawColorSpritesStatement, u"_*drawcolorsprites*_ 1,2,3,4", u"3 parameters expected"},
      {CompileSetAttrSpritesStatement, u"_*setattrsprites*_", u"Syntax Error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.compile, c.line), c.message) << platform::NarrowToBytes(c.line);
    // The line is compiled a second time, after ErrorOf, to check the text it returns.
    EXPECT_EQ(c.compile(c.line), u"");
    EXPECT_EQ(core::g_libraryFileCount, 0);
  }
  // The keyword is not at the start of the line, so the statement compiles to nothing and loads no
  // library.
  EXPECT_EQ(CompilePutSpriteStatement(u"A=1 _*putsprite*_ 1,(1,1)"), u"");
  EXPECT_EQ(core::g_libraryFileCount, 0);
}

}  // namespace
