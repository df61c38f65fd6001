/*
 * Tests compiling IF, ELSE and END IF heads and single comparisons into assembly text. A
 * comparison of a byte or int operand with a constant or variable takes a short fast path that
 * ends in one conditional jump to a cond_ label. Other conditions go through CompileComparison,
 * which stores a truth byte that is then reloaded and tested. The globals g_ifCounter and
 * g_ifLabels number and nest the open IFs, so the tests set or clear them before each sequence and
 * check how ELSE and END IF use them up.
 */
#include "statements/if_else.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/compiler_state.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "statements/compare.h"
#include "statements/statement_state.h"

using namespace statements;

namespace {

// BYTE A, B; INT I, J; FLOAT F; STRING S, T.
class IfElse : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    for (const char16_t* line : {u"_*dim*_ A, B _*as*_ BYTE", u"_*dim*_ I, J _*as*_ INT", u"_*dim*_ F _*as*_ FLOAT",
                                 u"_*dim*_ S, T _*as*_ STRING"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
    // g_ifCounter supplies the N of cond_N, so with it at zero the first IF in each test jumps to
    // cond_0.
    g_ifCounter = 0;
    g_ifLabels.clear();  // an IF another test left open is not this test's
  }

  static std::vector<String> Libraries() {
    return {core::g_libraryFiles.begin(), core::g_libraryFiles.begin() + core::g_libraryFileCount};
  }
};

// Appends CRLF after every line, the last included. A trailing u"" entry therefore adds the empty
// line that the IF head's code ends with.
String Join(std::initializer_list<const char16_t*> lines) {
  String out;
  for (const char16_t* line : lines) out += String(line) + u"\r\n";
  return out;
}

// The IF head of a source line of its own.
String If(const String& condition) {
  // Clearing the label stack makes each call a first-level IF, so its target is cond_N and never a
  // suffixed cond_N_M.
  g_ifLabels.clear();
  return CompileIfStatement(u"_*if*_ " + condition + u" _*then*_");
}

TEST_F(IfElse, FastPathTables) {
  struct Case {
    const char16_t* condition;
    String expected;
  };
  // Operands are ordered so that one flag test skips the body when the condition is false. For
  // "A>B", B is loaded and A is subtracted, and jp nc skips when B-A does not borrow. Byte
  // operands use cp or sub. Int equality uses or a and sbc hl,de, and int order calls
  // func_hl_cp_de_1. The spellings =< and => compile as <= and >=.
  const Case cases[] = {
      {u"A=5", Join({u"ld a,(var_A)", u"cp 5", u"jp nz,cond_0", u""})},
      {u"5>A", Join({u"ld a,(var_A)", u"sub 5", u"jp nc,cond_0", u""})},
      {u"A=<5", Join({u"ld a,(var_A)", u"ld b,a", u"ld a,5", u"sub b", u"jp c,cond_0", u""})},
      {u"A<=5", Join({u"ld a,(var_A)", u"ld b,a", u"ld a,5", u"sub b", u"jp c,cond_0", u""})},
      {u"A=>5", Join({u"ld a,(var_A)", u"sub 5", u"jp c,cond_0", u""})},
      {u"A<>B", Join({u"ld a,(var_A)", u"ld hl,var_B", u"cp (hl)", u"jp z,cond_0", u""})},
      {u"A>B", Join({u"ld a,(var_B)", u"ld hl,var_A", u"sub (hl)", u"jp nc,cond_0", u""})},
      {u"5>=A", Join({u"ld a,5", u"ld hl,var_A", u"sub (hl)", u"jp c,cond_0", u""})},
      {u"I<=100", Join({u"ld hl,(var_I)", u"ld de,100", u"ex de,hl", u"call func_hl_cp_de_1", u"jp z,cond_0", u""})},
      {u"I=7", Join({u"ld hl,(var_I)", u"ld de,7", u"or a", u"sbc hl,de", u"jp nz,cond_0", u""})},
      {u"I<J", Join({u"ld hl,(var_I)", u"ld de,(var_J)", u"call func_hl_cp_de_1", u"jp nz,cond_0", u""})},
      {u"I=J", Join({u"ld hl,(var_J)", u"ld de,(var_I)", u"or a", u"sbc hl,de", u"jp nz,cond_0", u""})},
      {u"3>I", Join({u"ld de,(var_I)", u"ld hl,3", u"ex de,hl", u"call func_hl_cp_de_1", u"jp nz,cond_0", u""})},
      {u"3<>I", Join({u"ld hl,(var_I)", u"ld de,3", u"or a", u"sbc hl,de", u"jp z,cond_0", u""})},
  };
  // The condition is streamed with each failure.
  for (const Case& c : cases) EXPECT_EQ(If(c.condition), c.expected) << platform::NarrowToBytes(c.condition);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// TIME, the scratch variables and array elements have no "var_" label of
// their own name: they resolve like every other operand.
TEST_F(IfElse, FastPathOperandsOfTheSystemArea) {
  // TIME and VARBYT1 resolve to fixed addresses, and an array element with a written index
  // resolves to a per-element label. Each then compiles like a named variable.
  EXPECT_EQ(If(u"TIME=7"), Join({u"ld hl,($FC9E)", u"ld de,7", u"or a", u"sbc hl,de", u"jp nz,cond_0", u""}));
  EXPECT_EQ(If(u"VARBYT1=2"), Join({u"ld a,($C641)", u"cp 2", u"jp nz,cond_0", u""}));
  EXPECT_EQ(If(u"BASE(2)=7"),
            Join({u"ld hl,(var_BASE_2)", u"ld de,7", u"or a", u"sbc hl,de", u"jp nz,cond_0", u""}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Equality compiles inline and registers nothing. The first ordering comparison adds the compare
// routine's file, and later orderings do not add it again.
TEST_F(IfElse, IntOrderingRegistersItsRoutineOnce) {
  If(u"I=1");
  EXPECT_TRUE(Libraries().empty());
  If(u"I>1");
  If(u"1<I");
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\int\\hl_cp_de.z80"});
}

// A line without THEN, or one not starting with IF, gives empty text. It takes no label and
// registers no library.
TEST_F(IfElse, NotAnIfHead) {
  EXPECT_EQ(CompileIfStatement(u"_*if*_ A=1"), u"");
  EXPECT_EQ(CompileIfStatement(u"X _*if*_ A=1 _*then*_"), u"");
  EXPECT_TRUE(Libraries().empty());
  EXPECT_EQ(core::g_labelCounter, 0);
}

TEST_F(IfElse, GeneralPathSingleComparison) {
  // A float operand leaves the fast path. func_cmp_hl_de computes the truth byte, which is stored,
  // reloaded and tested with or a before the jump.
  String code = If(u"F>1");
  EXPECT_NE(code.find(u"call func_cmp_hl_de"), String::npos);
  EXPECT_TRUE(core::EndsWith(code, Join({u"ld ($C640),a", u"ld a,($C640)", u"or a", u"jp z,cond_0", u""})));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A truth byte waits on the stack while the next comparison is computed; the
// last logic operation leaves the flags the jump tests.
TEST_F(IfElse, GeneralPathCombinesOnTheStackWithoutOrA) {
  String code = If(u"A>1 AND B<2");
  // Each comparison is compiled as an assignment to VARBYT0, so the expected text reuses
  // CompileComparison. The second truth byte goes to b, the first comes back from the stack, and
  // and b sets the zero flag without an or a.
  String expected = CompileComparison(u"VARBYT0=A>1") + Join({u"push af"}) + CompileComparison(u"VARBYT0=B<2") +
                    Join({u"ld b,a", u"pop af", u"and b", u"jp z,cond_0", u""});
  EXPECT_EQ(code, expected);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(IfElse, ArithmeticAndSignsLeaveTheFastPath) {
  // Arithmetic, a negative or hex constant, mixed or string operands, and constants beyond the
  // operand's range all take the general path. That path is recognised by the reload of the truth
  // byte.
  for (const char16_t* condition : {u"A+1>B", u"A=-1", u"A=I", u"S=T", u"A=$FF", u"A=256", u"I=32768"}) {
    String code = If(condition);
    EXPECT_NE(code.find(u"ld a,($C640)"), String::npos) << platform::NarrowToBytes(condition);
  }
}

TEST_F(IfElse, TooManyComparisonsIsReported) {
  // Seven comparisons are accepted. An eighth makes the head compile to empty text with the error
  // flag set.
  If(u"A=1 OR A=2 OR A=3 OR A=4 OR A=5 OR A=6 OR A=7");
  EXPECT_FALSE(core::g_compileErrorFlag);
  EXPECT_EQ(If(u"A=1 OR A=2 OR A=3 OR A=4 OR A=5 OR A=6 OR A=7 OR A=8"), u"");
  EXPECT_TRUE(core::g_compileErrorFlag);
}

TEST_F(IfElse, ElseAndEndIfPairLabels) {
  // With the counter at 4, ELSE jumps past its block to a new cond_5 and places the IF's cond_4.
  // The next ELSE chains the same way, and END IF places the last label, leaving the counter at 7.
  // Lines that do not start with the keyword give nothing and leave the counter alone.
  g_ifCounter = 4;
  EXPECT_EQ(CompileElseStatement(u"_*else*_"), Join({u"jp cond_5", u"cond_4:"}));
  EXPECT_EQ(CompileElseStatement(u"_*else*_ X=1"), Join({u"jp cond_6", u"cond_5:"}));
  EXPECT_EQ(CompileEndIfStatement(u"_*endif*_"), Join({u"cond_6:"}));
  EXPECT_EQ(g_ifCounter, 7);
  EXPECT_EQ(CompileElseStatement(u"X _*else*_"), u"");
  EXPECT_EQ(CompileEndIfStatement(u"X _*endif*_"), u"");
  EXPECT_EQ(g_ifCounter, 7);
}

TEST_F(IfElse, IfsOfOneLineEndTogetherAndAnElseBelongsToTheInnermost) {
  g_ifCounter = 2;
  // A second IF on the same line gets the suffixed label cond_2_1. One END IF places both labels,
  // outer first, and empties the stack.
  EXPECT_NE(If(u"A=1").find(u"jp nz,cond_2"), String::npos);
  EXPECT_NE(CompileIfStatement(u"_*if*_ B=1 _*then*_").find(u"jp nz,cond_2_1"), String::npos);
  EXPECT_EQ(CompileEndIfStatement(u"_*endif*_"), Join({u"cond_2:", u"cond_2_1:"}));
  EXPECT_TRUE(g_ifLabels.empty());

  g_ifCounter = 2;
  // An ELSE after the nested IF closes the inner one: it jumps to a fresh cond_3 and places
  // cond_2_1. END IF then places cond_3 and the outer cond_2.
  If(u"A=1");
  CompileIfStatement(u"_*if*_ B=1 _*then*_");
  EXPECT_EQ(CompileElseStatement(u"_*else*_"), Join({u"jp cond_3", u"cond_2_1:"}));
  EXPECT_EQ(CompileEndIfStatement(u"_*endif*_"), Join({u"cond_3:", u"cond_2:"}));
  EXPECT_EQ(g_ifCounter, 4);
}

TEST_F(IfElse, MalformedConditionsAreReported) {
  struct Case {
    const char16_t* condition;
    const char* message;
  };
  // A string compared with a number, a string alone and a quoted text against a byte are type
  // mismatches. A missing right operand is a syntax error. Each case must give empty text and a
  // console message that contains the listed words.
  const Case cases[] = {{u"S=1", "Type mismatch"}, {u"1<S", "Type mismatch"}, {u"A=\"+\"", "Type mismatch"},
                        {u"A=", "Syntax Error"}, {u"S", "Type mismatch"}};
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(If(c.condition), u"") << platform::NarrowToBytes(c.condition);
    EXPECT_NE(platform::NarrowToBytes(core::g_consoleText.text).find(c.message), std::string::npos)
        << platform::NarrowToBytes(c.condition) << ": " << platform::NarrowToBytes(core::g_consoleText.text);
  }
}

TEST_F(IfElse, ComparisonCutAndBlocks) {
  // Outside an IF, a comparison stores 255 for true and 0 for false in the named scratch byte. a
  // starts at 0, and jr skips the dec a when the flags say false. For A>=B, a borrow from A-B
  // means false.
  EXPECT_EQ(CompileComparison(u"VARBYT0=A>=B"),
            Join({u"ld a,(var_A)", u"ld hl,var_B", u"sub (hl)", u"ld a,0", u"jr c,$+3", u"dec a", u"ld ($C640),a"}));
  // "<" then ">" both replaced: the code is that of ">", C ignored.
  EXPECT_EQ(CompileComparison(u"VARBYT0=A<B>C"),
            Join({u"ld a,(var_B)", u"ld hl,var_A", u"sub (hl)", u"ld a,0", u"jr nc,$+3", u"dec a", u"ld ($C640),a"}));
  EXPECT_EQ(CompileComparison(u"VARBYT1=I<5"),
            Join({u"ld hl,(var_I)", u"ld de,5", u"call func_hl_cp_de_2", u"xor 255", u"ld ($C641),a"}));
  EXPECT_EQ(CompileComparison(u"VARBYT1=5<=I"),
            Join({u"ld de,(var_I)", u"ld hl,5", u"ex de,hl", u"call func_hl_cp_de_2", u"ld ($C641),a"}));
  EXPECT_EQ(CompileComparison(u"VARBYT0=A<"),
            Join({u"ld a,(var_A)", u"sub ", u"ld a,0", u"jr nc,$+3", u"dec a", u"ld ($C640),a"}));
  // No numbered label is taken, since byte comparisons skip with relative jumps and int
  // comparisons call a routine.
  EXPECT_EQ(core::g_labelCounter, 0);
}

TEST_F(IfElse, StringComparisonTakesLabelsInOrder) {
  // String comparisons take labels from g_labelCounter in order. From 7, S<T uses four labels, the
  // first being label_8, and leaves 11. S=T then takes two labels and S>=T takes three.
  core::g_labelCounter = 7;
  String code = CompileComparison(u"VARBYT0=S<T");
  EXPECT_EQ(core::g_labelCounter, 11);
  EXPECT_TRUE(core::StartsWith(code, Join({u"ld hl,var_S", u"ld de,var_T", u"label_8:", u"ld a,(de)", u"cp (hl)",
                                           u"jr z,label_9", u"jr c,label_10"})));
  CompileComparison(u"VARBYT0=S=T");
  EXPECT_EQ(core::g_labelCounter, 13);
  CompileComparison(u"VARBYT0=S>=T");
  EXPECT_EQ(core::g_labelCounter, 16);
}

TEST_F(IfElse, ComparisonWithoutOperatorIsReported) {
  // Without an operator, only the store of a is emitted and the error flag is raised.
  EXPECT_EQ(CompileComparison(u"VARBYT0=A"), Join({u"ld ($C640),a"}));
  EXPECT_TRUE(core::g_compileErrorFlag);
}

}  // namespace
