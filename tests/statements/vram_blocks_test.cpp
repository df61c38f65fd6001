/*
 * Tests of the VRAM block statements: two copies, DrawBlock, DrawXBlock and DrawText. Golden cases
 * pin down how each value reaches its register or fixed address. DrawText is also checked with
 * quoted texts and with two-index array elements whose commas must not split values. Library
 * order, value counts, surplus warnings and lines where the keyword is not first are checked too.
 */
#include "statements/vram_blocks.h"

#include <gtest/gtest.h>

#include "expr/entry_points.h"
#include "graphics_fixture.h"

using namespace statements;

namespace {

class VramBlocks : public GraphicsStatementTest {};

// The copies push the third and second values, then evaluate the first into HL before popping DE
// and BC. CopyRamToVram puts its first value in DE instead, so HL gets 49152. DrawBlock stores
// values three and four at fixed addresses, and DrawXBlock stores all four of its trailing values.
// DrawText stores four words two bytes apart from $ca10 and passes the string's address in HL.
TEST_F(VramBlocks, Golden) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    String code;
  } cases[] = {
      {CompileCopyVramToRamStatement, u"_*copyvramtoram*_ 0,49152,256",
       Join({u"ld hl,256", u"push hl", u"ld hl,49152", u"push hl", u"ld hl,0", u"pop de", u"pop bc",
             u"call func_copyvramtoram"})},
      {CompileCopyRamToVramStatement, u"_*copyramtovram*_ 0,$C000,256",
       Join({u"ld hl,256", u"push hl", u"ld hl,0", u"push hl", u"ld hl,49152", u"pop de", u"pop bc",
             u"call func_copyramtovram"})},
      {CompileDrawBlockStatement, u"_*drawblock*_ 100,2,10,20",
       Join({u"ld hl,10", u"ld (64695),hl", u"ld hl,20", u"ld (64697),hl", u"ld hl,100", u"ld d,h",
             u"ld e,l", u"push de", u"ld hl,2", u"pop de", u"call func_drawblock"})},
      {CompileDrawXBlockStatement, u"_*drawxblock*_ 1,2,3,4,5,6",
       Join({u"ld a,5", u"ld (64691),a", u"ld hl,6", u"ld (64693),hl", u"ld a,3", u"ld (64695),a",
             u"ld hl,4", u"ld (64697),hl", u"ld hl,1", u"ld d,h", u"ld e,l", u"push de", u"ld hl,2",
             u"pop de", u"call func_drawblock_2"})},
      {CompileDrawTextStatement, u"_*drawtext*_ 10,20,15,0,S",
       Join({u"ld hl,10", u"ld ($ca10),hl", u"ld hl,20", u"ld ($ca12),hl", u"ld hl,15", u"ld ($ca14),hl",
             u"ld hl,0", u"ld ($ca16),hl", u"ld hl,var_S", u"call func_drawtext_0"})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.compile(c.line), c.code) << platform::NarrowToBytes(c.line);
  EXPECT_FALSE(core::g_compileErrorFlag);
  // TIME, a system name, is passed as the fixed address $FC9E rather than as a variable label.
  EXPECT_TRUE(core::EndsWith(CompileDrawTextStatement(u"_*drawtext*_ 1,2,3,4,TIME"),
                             Join({u"ld hl,$FC9E", u"call func_drawtext_0"})));
}

// A quoted text is kept in the code, jumped over; its commas separate nothing.
TEST_F(VramBlocks, DrawTextOfAQuotedText) {
  // With the counter at 0, label_0 is the jump past the data and label_1 marks the text, which
  // keeps its comma.
  core::g_labelCounter = 0;
  String code = CompileDrawTextStatement(u"_*drawtext*_ 10,20,15,0,\"HI, YOU\"");
  EXPECT_EQ(code, Join({u"jp label_0", u"label_1:", u"defb 'HI, YOU', 0", u"label_0:", u"ld hl,10",
                        u"ld ($ca10),hl", u"ld hl,20", u"ld ($ca12),hl", u"ld hl,15", u"ld ($ca14),hl",
                        u"ld hl,0", u"ld ($ca16),hl", u"ld hl,label_1", u"call func_drawtext_0"}));
  core::g_labelCounter = 0;
  // Parentheses around the quoted text change nothing, so the counter is reset again to get
  // identical labels.
  EXPECT_EQ(CompileDrawTextStatement(u"_*drawtext*_ 10,20,15,0,(\"HI, YOU\")"), code);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A two-index element is one operand wherever it stands: its comma splits
// nothing, so the line keeps its five values and the element is computed
// where the number stood.
TEST_F(VramBlocks, DrawTextTakesATwoIndexElementInEveryPlace) {
  const char16_t* const lines[] = {u"M(1,2),20,15,0,S", u"10,M(1,2),15,0,S", u"10,20,M(1,2),0,S",
                                   u"10,20,15,M(1,2),S"};
  const char16_t* const plain[] = {u"ld hl,10", u"ld hl,20", u"ld hl,15", u"ld hl,0"};
  for (size_t place = 0; place < 4; ++place) {
    // SetUp gives each place a fresh compiler state, so the array is declared again and the
    // expected code is rebuilt.
    SetUp();
    core::CompileDimStatement(u"_*dim*_ M(3,3) _*as*_ BYTE");
    // The element's own code for HL, which replaces the number's load in the expected text.
    String element = expr::CompileExpressionToHL(u"M(1,2)");
    String expected = CompileDrawTextStatement(u"_*drawtext*_ 10,20,15,0,S");
    size_t at = 0;
    // Each find + 1 steps past one earlier "ld hl,". For place 2 this skips the loads of 10 and 20
    // before searching for "ld hl,15".
    for (size_t k = 0; k < place; ++k) at = expected.find(u"ld hl,", at) + 1;
    at = expected.find(plain[place], at);
    // The + 2 also removes the line's CR LF, so the element's code stands in for the whole load
    // line.
    expected.replace(at, String(plain[place]).size() + 2, element);
    String line = String(u"_*drawtext*_ ") + lines[place];
    EXPECT_EQ(CompileDrawTextStatement(line), expected) << platform::NarrowToBytes(line);
    EXPECT_EQ(FirstError(), u"") << platform::NarrowToBytes(line);
  }
  SetUp();
  core::CompileDimStatement(u"_*dim*_ M(3,3) _*as*_ BYTE");
  core::g_labelCounter = 0;
  // Two elements and a quoted text together still pass the text as label_1.
  EXPECT_TRUE(core::EndsWith(CompileDrawTextStatement(u"_*drawtext*_ M(1,2),M(2,1),15,0,\"HI\""),
                             Join({u"ld hl,label_1", u"call func_drawtext_0"})));
  EXPECT_EQ(FirstError(), u"");
}

// The order differs by statement. The copies and block draws list the float conversion first,
// wherever F stands. DrawText lists its own libraries first. SetUp per case keeps the lists from
// accumulating.
TEST_F(VramBlocks, LibraryOrder) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    std::vector<String> files;
  } cases[] = {
      {CompileCopyVramToRamStatement, u"_*copyvramtoram*_ F,1,2",
       {u"func\\f32\\f32toi16.z80", u"func\\msx\\func_prep_read_vram.asm", u"func\\msx\\func_copyvramtoram.asm"}},
      {CompileCopyRamToVramStatement, u"_*copyramtovram*_ 0,1,F",
       {u"func\\f32\\f32toi16.z80", u"func\\msx\\func_prep_write_vram.asm", u"func\\msx\\func_copyramtovram.asm"}},
      {CompileDrawBlockStatement, u"_*drawblock*_ 1,2,F,4",
       {u"func\\f32\\f32toi16.z80", u"func\\msx\\func_drawblock.asm", u"func\\msx\\func_prep_write_vram.asm"}},
      {CompileDrawXBlockStatement, u"_*drawxblock*_ 1,2,3,4,F,6",
       {u"func\\f32\\f32toi16.z80", u"func\\msx\\func_drawblock_2.asm", u"func\\msx\\func_prep_write_vram.asm"}},
      {CompileDrawTextStatement, u"_*drawtext*_ F,2,3,4,S",
       {u"func\\msx\\func_drawtext.asm", u"func\\msx\\func_graphics.asm", u"func\\f32\\f32toi16.z80"}},
  };
  for (const auto& c : cases) {
    SetUp();
    c.compile(c.line);
    EXPECT_EQ(Libraries(), c.files) << platform::NarrowToBytes(c.line);
  }
}

// The copies need exactly three values, so a fourth is an error rather than a warning. DrawText's
// last value must be a string variable or a quoted text, and the error names it. No failing case
// may register a library.
TEST_F(VramBlocks, CountsAndNames) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    const char16_t* message;
  } cases[] = {
      {CompileCopyVramToRamStatement, u"_*copyvramtoram*_ 0,49152", u"Syntax Error"},
      {CompileCopyVramToRamStatement, u"_*copyvramtoram*_ 0,1,2,3", u"Syntax Error"},
      {CompileCopyRamToVramStatement, u"_*copyramtovram*_", u"Syntax Error"},
      {CompileDrawBlockStatement, u"_*drawblock*_ 1,2,3", u"Syntax Error"},
      {CompileDrawXBlockStatement, u"_*drawxblock*_ 1,2,3,4,5", u"Syntax Error"},
      {CompileDrawXBlockStatement, u"_*drawxblock*_ 1", u"Syntax Error"},
      {CompileDrawTextStatement, u"_*drawtext*_ 1,2,3,4", u"Syntax Error"},
      {CompileDrawTextStatement, u"_*drawtext*_ 1,2,3,4,NOPE",
       u"DrawText needs a STRING variable or a quoted text: NOPE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.compile, c.line), c.message) << platform::NarrowToBytes(c.line);
    EXPECT_EQ(c.compile(c.line), u"");
    EXPECT_EQ(core::g_libraryFileCount, 0) << platform::NarrowToBytes(c.line);
  }
}

// Values after those the statement uses are ignored, with a warning.
TEST_F(VramBlocks, SurplusValuesAreIgnored) {
  // Each entry gives the line with surplus values, the same line without them, and the warning
  // quoting the ignored part with its comma.
  ExpectSurplusIgnored({
      {CompileDrawBlockStatement, u"_*drawblock*_ 1,2,3,4,5", u"_*drawblock*_ 1,2,3,4",
       u"Warning: DrawBlock uses four values: ,5 is ignored"},
      {CompileDrawXBlockStatement, u"_*drawxblock*_ 1,2,3,4,5,6,X(1)", u"_*drawxblock*_ 1,2,3,4,5,6",
       u"Warning: DrawXBlock uses six values: ,X(1) is ignored"},
      {CompileDrawTextStatement, u"_*drawtext*_ 1,2,3,4,S,5", u"_*drawtext*_ 1,2,3,4,S",
       u"Warning: DrawText uses five values: ,5 is ignored"},
  });
}

// A keyword that is not first on its line yields no code and registers no library.
TEST_F(VramBlocks, OtherLinesRegisterNothing) {
  EXPECT_EQ(CompileDrawBlockStatement(u"A=1 _*drawblock*_ 1,2,3,4"), u"");
  EXPECT_EQ(core::g_libraryFileCount, 0);
}

}  // namespace
