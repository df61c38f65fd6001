/*
 * Tests SCREEN, SETPAGE, SETSCROLL and CLS. It checks the A-register loads and calls each one
 * emits, the defaults filled in for omitted SETSCROLL values, the order in which library files are
 * registered, the errors, and ignored surplus values. Compile functions are passed through small
 * tables and called through their pointers, so one loop checks several statements.
 */
#include "statements/screen.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

class ScreenStatements : public GraphicsStatementTest {};

TEST_F(ScreenStatements, ScreenAndSetPage) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    String code;
  } cases[] = {
      {CompileScreenStatement, u"_*screen*_ 5", Join({u"ld a,5", u"call func_screen_r1"})},
      {CompileScreenStatement, u"_*screen*_ 5,2",
       Join({u"ld a,5", u"call func_screen_r1", u"ld a,2", u"call func_screen_r2"})},
      {CompileScreenStatement, u"_*screen*_ $0A", Join({u"ld a,10", u"call func_screen_r1"})},
      {CompileSetPageStatement, u"_*setpage*_ 1", Join({u"ld a,1", u"call func_setpage"})},
      {CompileSetPageStatement, u"_*setpage*_ 1,0",
       Join({u"ld a,1", u"call func_setpage", u"ld a,0", u"ld ($faf6),a"})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.compile(c.line), c.code) << platform::NarrowToBytes(c.line);
  // Though SCREEN is compiled three times, each file appears once, in first-use order.
  EXPECT_EQ(Libraries(), (std::vector<String>{u"func\\msx\\func_screen_new.asm", u"func\\msx\\func_setpage.asm"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// The library file stands before the files the operands need.
TEST_F(ScreenStatements, LibraryBeforeTheOperandsFiles) {
  CompileScreenStatement(u"_*screen*_ F");
  // The FLOAT operand F brings its own conversion file, f32toi16.z80, and it is listed after the
  // screen file.
  EXPECT_EQ(Libraries(), (std::vector<String>{u"func\\msx\\func_screen_new.asm", u"func\\f32\\f32toi16.z80"}));
}

TEST_F(ScreenStatements, SetScrollDefaults) {
  const String pops = Join({u"pop bc", u"pop hl", u"pop de", u"call func_scroll_new"});
  const struct {
    const char16_t* args;
    String code;
  } cases[] = {
      {u"10", Join({u"ld hl,10", u"push hl", u"ld hl,65535", u"push hl", u"ld a,255", u"push af",
                    u"ld a,255"}) + pops},
      {u",20,,1", Join({u"ld hl,65535", u"push hl", u"ld hl,20", u"push hl", u"ld a,255", u"push af",
                        u"ld a,1"}) + pops},
      {u"1, 2 ,  ,4", Join({u"ld hl,1", u"push hl", u"ld hl,2", u"push hl", u"ld a,255", u"push af",
                            u"ld a,4"}) + pops},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompileSetScrollStatement(u"_*setscroll*_ " + String(c.args)), c.code);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ScreenStatements, Cls) {
  EXPECT_EQ(CompileClsStatement(u"_*cls*_"), Join({u"call func_cls"}));
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_cls.asm"});
}

TEST_F(ScreenStatements, ErrorsAndSurplusValues) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
  } cases[] = {{CompileSetScrollStatement, u"_*setscroll*_"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.compile, c.line), u"Syntax Error") << platform::NarrowToBytes(c.line);
    EXPECT_EQ(c.compile(c.line), u"");
  }
  // Values after those a statement uses are ignored, with a warning.
  ExpectSurplusIgnored({
      {CompileScreenStatement, u"_*screen*_ 5,2,1", u"_*screen*_ 5,2", u"Warning: Screen uses two values: ,1 is ignored"},
      {CompileSetPageStatement, u"_*setpage*_ 1,0,0", u"_*setpage*_ 1,0",
       u"Warning: SetPage uses two values: ,0 is ignored"},
      {CompileSetScrollStatement, u"_*setscroll*_ 1,2,3,4,5", u"_*setscroll*_ 1,2,3,4",
       u"Warning: SetScroll uses four values: ,5 is ignored"},
      {CompileClsStatement, u"_*cls*_ 3", u"_*cls*_", u"Warning: Cls takes no value: 3 is ignored"},
  });
  // An empty SCREEN reaches the expression compiler, which reports it.
  EXPECT_EQ(ErrorOf(CompileScreenStatement, u"_*screen*_"), u"Syntax Error");
  // Although an error is reported, the empty SCREEN still emits its call.
  EXPECT_EQ(CompileScreenStatement(u"_*screen*_"), Join({u"call func_screen_r1"}));
}

TEST_F(ScreenStatements, OtherLines) {
  EXPECT_EQ(CompileScreenStatement(u"A=1 _*screen*_ 1"), u"");
  EXPECT_EQ(CompileSetPageStatement(u"A=1 _*setpage*_ 1"), u"");
  // SCREEN and SETPAGE register nothing when not first on the line, but SETSCROLL and CLS register
  // their files anyway.
  EXPECT_EQ(core::g_libraryFileCount, 0);
  EXPECT_EQ(CompileSetScrollStatement(u"A=1 _*setscroll*_ 1"), u"");
  EXPECT_EQ(CompileClsStatement(u"A=1 _*cls*_"), u"");
  EXPECT_EQ(Libraries(), (std::vector<String>{u"func\\msx\\func_scroll_new.asm", u"func\\msx\\func_cls.asm"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
