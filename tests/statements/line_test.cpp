/*
 * Tests the LINE statement. Each coordinate is loaded into hl, stored to a fixed address and
 * pushed, and the colour goes in a. The four values are popped into hl, de, iy and ix, b gets the
 * operation code, and a line, box or filled-box routine is called. The routine file is registered
 * even for a line that gives no code.
 */
#include "statements/line.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

class LineStatement : public GraphicsStatementTest {};

// The code for a start point of (0,0), which is what a LINE with no colour emits.
const char16_t* const kFullStart[] = {u"ld hl,0", u"ld (64695),hl", u"push hl", u"ld hl,0",
                                      u"ld (64697),hl", u"push hl"};

TEST_F(LineStatement, FullAndShortForms) {
  EXPECT_EQ(CompileLineStatement(u"_*line*_ (0,0)-(255,211),15"),
            Join({u"ld hl,0", u"ld (64695),hl", u"push hl", u"ld hl,0", u"ld (64697),hl", u"push hl",
                  u"ld hl,255", u"ld (64695),hl", u"push hl", u"ld hl,211", u"ld (64697),hl", u"push hl",
                  u"ld a,15", u"pop hl", u"pop de", u"pop iy", u"pop ix", u"ld b,0", u"call func_line_new"}));
  // With the start pair omitted, the last position is read back from the two addresses the
  // coordinates are stored to. XOR puts 3 in b.
  EXPECT_EQ(CompileLineStatement(u"_*line*_ -(10,10),3,bf,xor"),
            Join({u"ld hl,(64695)", u"push hl", u"ld hl,(64697)", u"push hl", u"ld hl,10", u"ld (64695),hl",
                  u"push hl", u"ld hl,10", u"ld (64697),hl", u"push hl", u"ld a,3", u"pop hl", u"pop de",
                  u"pop iy", u"pop ix", u"ld b,3", u"call func_line_new_bf"}));
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_screen_new.asm"});
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(LineStatement, BoxWordsAndOperations) {
  // B selects the box routine and BF the filled one. No word gives 0, AND gives 1, OR gives 2 and
  // XOR gives 3, in any letter case.
  const struct {
    const char16_t* args;
    const char16_t* tail;
  } cases[] = {{u"(0,0)-(9,9),7,B", u"ld b,0\r\ncall func_line_new_b\r\n"},
               {u"(0,0)-(9,9),7,b,and", u"ld b,1\r\ncall func_line_new_b\r\n"},
               {u"(0,0)-(9,9),7,BF,OR", u"ld b,2\r\ncall func_line_new_bf\r\n"},
               // Blanks around the words mean nothing.
               {u"(0,0)-(9,9),7, B", u"ld b,0\r\ncall func_line_new_b\r\n"},
               {u"(0,0)-(9,9),7, BF , Xor ", u"ld b,3\r\ncall func_line_new_bf\r\n"}};
  for (const auto& c : cases) {
    SetUp();
    String code = CompileLineStatement(u"_*line*_ " + String(c.args));
    EXPECT_TRUE(core::EndsWith(code, c.tail)) << platform::NarrowToBytes(code);
    EXPECT_FALSE(core::g_compileErrorFlag);
  }
}

TEST_F(LineStatement, Errors) {
  // A wrong box or operation word is reported; the line still compiles.
  for (const char16_t* args : {u"(0,0)-(9,9),7,,AND", u"(0,0)-(9,9),7,B F", u"(0,0)-(9,9),7,B,NOT"}) {
    SetUp();
    // A bad box or operation word still gives code, with a syntax error reported.
    EXPECT_NE(CompileLineStatement(u"_*line*_ " + String(args)), u"");
    EXPECT_EQ(FirstError(), u"Syntax Error") << platform::NarrowToBytes(args);
  }
  // Four parts: only the start point is emitted.
  SetUp();
  String start;
  // Rebuilds kFullStart with CRLF endings, as Join would.
  for (const char16_t* l : kFullStart) start += String(l) + u"\r\n";
  EXPECT_EQ(CompileLineStatement(u"_*line*_ (0,0)-(9,9)"), start);
  EXPECT_EQ(FirstError(), u"Syntax Error");
  // Nothing at all for malformed texts.
  for (const char16_t* args : {u"0,0,9,9,7", u"(0,0),(9,9),7"}) {
    SetUp();
    // Coordinates without parentheses, or pairs joined by a comma instead of a minus, are
    // malformed.
    EXPECT_EQ(CompileLineStatement(u"_*line*_ " + String(args)), u"");
    EXPECT_EQ(FirstError(), u"Syntax Error") << platform::NarrowToBytes(args);
  }
  // A part after the operation is ignored, with a warning.
  SetUp();
  // The warning names how many values the statement uses and quotes the surplus text with its
  // leading comma.
  EXPECT_EQ(CompileLineStatement(u"_*line*_ (0,0)-(9,9),7,B,OR,5"),
            CompileLineStatement(u"_*line*_ (0,0)-(9,9),7,B,OR"));
  EXPECT_EQ(FirstError(), u"Warning: Line uses seven values: ,5 is ignored");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(LineStatement, OtherLinesGiveNothingButRegisterTheLibrary) {
  // A line that does not start with LINE gives nothing, yet the routine file is already
  // registered.
  EXPECT_EQ(CompileLineStatement(u"A=1 _*line*_ (0,0)-(1,1),1"), u"");
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_screen_new.asm"});
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
