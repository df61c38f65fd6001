/*
 * Checks COPY compiling, which takes two source points, a source page, a target point, a target
 * page and an optional operation word. Expected builds the fixed code for points (0,0), (15,15)
 * and (100,100) with pages 0 and 1. The cases therefore differ only in the operation number loaded
 * into b before func_copy_new.
 */
#include "statements/copy.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

class CopyStatement : public GraphicsStatementTest {};

String Expected(const char16_t* operation) {
  String code;
  for (const char16_t* line :
       {u"ld hl,0", u"ld (64695),hl", u"push hl", u"ld hl,0", u"ld (64697),hl", u"push hl", u"ld hl,15",
        u"ld (64695),hl", u"push hl", u"ld hl,15", u"ld (64697),hl", u"push hl", u"ld a,0",
        u"ld ($FC18),A", u"ld hl,100", u"ld (64695),hl", u"push hl", u"ld hl,100", u"ld (64697),hl",
        u"push hl", u"ld a,1", u"ld ($FC19),A", u"pop hl", u"pop de", u"pop iy", u"pop ix", u"pop hl",
        u"pop de"})
    code += String(line) + u"\r\n";
  return code + u"ld b," + operation + u"\r\ncall func_copy_new\r\n";
}

TEST_F(CopyStatement, PagesPointsAndOperation) {
  const struct {
    const char16_t* args;
    const char16_t* operation;
  } cases[] = {{u"(0,0)-(15,15),0 _*to*_ (100,100),1", u"0"},
               {u"(0,0)-(15,15),0 _*to*_ (100,100),1,xor", u"3"},
               {u"(0,0)-(15,15),0,(100,100),1", u"0"},
               {u"( 0 , 0 )-( 1 5 , 15 ) , 0 _*to*_ ( 100 , 100 ) , 1", u"0"}};
  // XOR selects operation 3 and no word selects 0. A comma may stand for _*to*_, and blanks are
  // dropped even inside a number, so 1 5 reads as 15.
  for (const auto& c : cases)
    EXPECT_EQ(CompileCopyStatement(u"_*copy*_ " + String(c.args)), Expected(c.operation))
        << platform::NarrowToBytes(c.args);
  // Several copies register func_screen_new only once.
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_screen_new.asm"});
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(CopyStatement, Errors) {
  const struct {
    const char16_t* args;
    const char16_t* message;
  } cases[] = {{u"(0,0)-(15,15),0 _*to*_ (100,100)", u"At least 8 expected parameters"},
               {u"(0,0)-(15,15,0 _*to*_ (100,100),1", u"Syntax Error"},
               {u"0,0,15,15,0,100,100,1", u"Syntax Error"},
               {u"(0,0)-(15,15),0 _*to*_ (100,100),1,XOR,5", u"Syntax Error"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(CompileCopyStatement, u"_*copy*_ " + String(c.args)), c.message)
        << platform::NarrowToBytes(c.args);
    // Every error case also leaves the compiled text empty.
    EXPECT_EQ(CompileCopyStatement(u"_*copy*_ " + String(c.args)), u"");
  }
  // A wrong operation word is reported, and the copy compiles without one.
  EXPECT_EQ(ErrorOf(CompileCopyStatement, u"_*copy*_ (0,0)-(15,15),0 _*to*_ (100,100),1,NAND"),
            u"Syntax Error");
  EXPECT_EQ(CompileCopyStatement(u"_*copy*_ (0,0)-(15,15),0 _*to*_ (100,100),1,NAND"), Expected(u"0"));
}

TEST_F(CopyStatement, OtherLinesGiveNothingButRegisterTheLibrary) {
  // A line that does not start with the token gives no code, yet the library is still registered.
  EXPECT_EQ(CompileCopyStatement(u"A=1 _*copy*_ (0,0)-(1,1),0,(1,1),1"), u"");
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_screen_new.asm"});
}

}  // namespace
