/*
 * Checks how FOR and NEXT statements compile into Z80 assembly for BYTE, INT and FLOAT counters.
 * FOR emits the start assignment and a label fornext_k, then pushes the loop onto a stack that
 * takes four slots per loop. NEXT pops the innermost loop and emits the increment, an exit on
 * overflow for BYTE and INT, and a compare that jumps back to the label. FOR and NEXT share
 * g_forStackTop, g_forCounter and the error flag, so each case resets them through
 * InitStatementGlobals or SetUp before it compiles.
 */
#include "statements/for_next.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/compiler_state.h"
#include "core/dim.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/statement_state.h"

using namespace statements;

namespace {

// BYTE B, C; INT I, K, N; FLOAT X.
class ForNext : public CompilerStateTest {
 protected:
  // The base state is reset first, then the FOR stack and label counter, then the declarations
  // every test relies on; Errors calls this again for each case.
  void SetUp() override {
    CompilerStateTest::SetUp();
    InitStatementGlobals();
    for (const char16_t* line : {u"_*dim*_ B, C _*as*_ BYTE", u"_*dim*_ I, K, N _*as*_ INT",
                                 u"_*dim*_ X _*as*_ FLOAT"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
  }
  // Every line, the last one included, ends with CR LF, as the compiled text does.
  static String Lines(std::initializer_list<String> lines) {
    String text;
    for (const String& line : lines) text += line + u"\r\n";
    return text;
  }
  // Jumps back to l while HL ≥ DE as signed 16-bit values. When both have the same sign, the
  // unsigned sbc gives the answer directly. When the signs differ, the pair is swapped at _2, so
  // that a negative HL, now in DE, makes the subtraction borrow and exits, and a negative DE, now
  // in HL, does not borrow and loops.
  static String SignedTest(const String& l) {
    return Lines({u"bit 7,h", u"jr z," + l + u"_1", u"bit 7,d", u"jr z," + l + u"_2", u"jr " + l + u"_3",
                  l + u"_2:", u"ex de,hl", l + u"_3:", u"or a", u"sbc hl,de", u"jp nc," + l,
                  u"jr " + l + u"_4", l + u"_1:", u"bit 7,d", u"jr z," + l + u"_3", u"jr " + l + u"_2",
                  l + u"_4:"});
  }
  // NEXT of a fresh loop opened by the FOR line.
  static String NextOf(const String& forLine, const String& nextLine = u"_*next*_") {
    CompileForStatement(forLine);
    return CompileNextStatement(nextLine);
  }
};

TEST_F(ForNext, IntLoopWorkedExample) {
  // FOR emits only the start assignment and the label; the test is left to NEXT.
  EXPECT_EQ(CompileForStatement(u"_*for*_ I=1 _*to*_ 10"),
            expr::CompileAssignment(u"I=1") + u"fornext_0:\r\n");
  // One open loop takes four stack slots.
  EXPECT_EQ(g_forStackTop, 4);
  // or a clears carry so that adc adds only the step, and adc sets P/V on signed overflow, which
  // jp pe turns into an exit past the test. Going upward, the end goes in HL and the counter in
  // DE, so the loop repeats while 10 ≥ I.
  EXPECT_EQ(CompileNextStatement(u"_*next*_"),
            Lines({u"ld hl,(var_I)", u"ld de,+1", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4", u"ld hl,10",
                   u"ld de,(var_I)"}) +
                SignedTest(u"fornext_0"));
  // NEXT pops the loop, which empties the stack.
  EXPECT_EQ(g_forStackTop, 0);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ForNext, NamedAndUnnamedNextCompileTheSame) {
  String unnamed = NextOf(u"_*for*_ I=1 _*to*_ 10");
  // Resetting the counter lets the second loop take fornext_0 again so the texts can match; the
  // stack is already empty after the first NEXT.
  g_forCounter = 0;
  EXPECT_EQ(NextOf(u"_*for*_ I=1 _*to*_ 10", u"_*next*_ I"), unnamed);
}

TEST_F(ForNext, IncrementAndTestByTypeAndDirection) {
  struct Case {
    const char16_t* forLine;
    String expected;  // for the loop label fornext_0
  };
  // BYTE loops exit on the carry from adding the step. Going up, a carry means the counter wrapped
  // past 255. Going down, the step is added as a byte, so no carry means the counter fell below 0.
  // The test loops while end − counter (up) or counter − end (down) does not borrow. An INT loop
  // zero-extends a BYTE end, into L/H when it goes up and into E/D when it goes down.
  const Case cases[] = {
      {u"_*for*_ B=1 _*to*_ 200 _*step*_ 2",
       Lines({u"ld a,(var_B)", u"ld b,+2", u"add a,b", u"ld (var_B),a", u"jp c,fornext_0_4", u"ld a,(var_B)", u"ld b,a",
              u"ld a,200", u"sub b", u"jp nc,fornext_0", u"fornext_0_4:"})},
      {u"_*for*_ B=9 _*to*_ 0 _*step*_ -2",
       Lines({u"ld a,(var_B)", u"ld b,-2", u"add a,b", u"ld (var_B),a", u"jp nc,fornext_0_4", u"ld b,0", u"ld a,(var_B)",
              u"sub b", u"jp nc,fornext_0", u"fornext_0_4:"})},
      {u"_*for*_ B=1 _*to*_ $10",
       Lines({u"ld a,(var_B)", u"ld b,+1", u"add a,b", u"ld (var_B),a", u"jp c,fornext_0_4", u"ld a,(var_B)", u"ld b,a",
              u"ld a,16", u"sub b", u"jp nc,fornext_0", u"fornext_0_4:"})},
      {u"_*for*_ B=1 _*to*_ C",
       Lines({u"ld a,(var_B)", u"ld b,+1", u"add a,b", u"ld (var_B),a", u"jp c,fornext_0_4", u"ld a,(var_B)", u"ld b,a",
              u"ld a,(var_C)", u"sub b", u"jp nc,fornext_0", u"fornext_0_4:"})},
      {u"_*for*_ B=9 _*to*_ C _*step*_ -1",
       Lines({u"ld a,(var_B)", u"ld b,-1", u"add a,b", u"ld (var_B),a", u"jp nc,fornext_0_4", u"ld a,(var_C)", u"ld b,a",
              u"ld a,(var_B)", u"sub b", u"jp nc,fornext_0", u"fornext_0_4:"})},
      {u"_*for*_ I=10 _*to*_ -5 _*step*_ -3",
       Lines({u"ld hl,(var_I)", u"ld de,-3", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4", u"ld de,-5",
              u"ld hl,(var_I)"}) + SignedTest(u"fornext_0")},
      {u"_*for*_ I=1 _*to*_ N",
       Lines({u"ld hl,(var_I)", u"ld de,+1", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4", u"ld hl,(var_N)",
              u"ld de,(var_I)"}) + SignedTest(u"fornext_0")},
      {u"_*for*_ I=9 _*to*_ N _*step*_ -1",
       Lines({u"ld hl,(var_I)", u"ld de,-1", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4", u"ld de,(var_N)",
              u"ld hl,(var_I)"}) + SignedTest(u"fornext_0")},
      {u"_*for*_ I=1 _*to*_ C",
       Lines({u"ld hl,(var_I)", u"ld de,+1", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4", u"ld a,(var_C)", u"ld l,a",
              u"ld h,0", u"ld de,(var_I)"}) + SignedTest(u"fornext_0")},
      {u"_*for*_ I=9 _*to*_ C _*step*_ -1",
       Lines({u"ld hl,(var_I)", u"ld de,-1", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4", u"ld a,(var_C)", u"ld e,a",
              u"ld d,0", u"ld hl,(var_I)"}) + SignedTest(u"fornext_0")},
  };
  for (const Case& c : cases) {
    // Each case starts from label fornext_0 and an empty stack.
    InitStatementGlobals();
    EXPECT_EQ(NextOf(c.forLine), c.expected) << platform::NarrowToBytes(c.forLine);
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ForNext, FloatLoopWorkedExample) {
  String next = NextOf(u"_*for*_ X=0 _*to*_ 1 _*step*_ 0.25");
  // The step is added by a float assignment and the counter is copied to VARFLO7. The end 1 is
  // written as the two 16-bit halves of its 32-bit float form, low 0 and high 16256, at $C66C. The
  // float compare is then called with HL=$C674 and DE=$C66C. No overflow exit is emitted.
  String expected = expr::CompileAssignment(u"X=X+0.25") + expr::CompileAssignment(u"VARFLO7=X") +
                    Lines({u"ld hl,0", u"ld ($C66C),hl", u"ld hl,16256", u"ld ($C66E),hl", u"ld hl,$C674",
                           u"ld de,$C66C", u"call func_cmp_hl_de", u"jp nc,fornext_0"});
  EXPECT_EQ(next, expected);
  // The compare routine's library must be among those in use.
  const auto first = core::g_libraryFiles.begin(), last = first + core::g_libraryFileCount;
  EXPECT_NE(std::find(first, last, u"func\\f32\\f32compare1.z80"), last);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A step of written numbers and operators steps by its value, as the one
// written number would; an end of them is computed, as the same end with
// blanks is; an element is compared as its entry however its index is
// written.
TEST_F(ForNext, StepsEndsAndElementsByWhatTheySay) {
  core::CompileDimStatement(u"_*dim*_ E(3) _*as*_ INT");
  core::CompileDimStatement(u"_*dim*_ M(2,2) _*as*_ INT");
  const struct {
    const char16_t *written, *plain;
  } cases[] = {
      {u"_*for*_ I=1 _*to*_ 9 _*step*_ 1+1", u"_*for*_ I=1 _*to*_ 9 _*step*_ 2"},
      {u"_*for*_ I=9 _*to*_ 1 _*step*_ -3+1", u"_*for*_ I=9 _*to*_ 1 _*step*_ -2"},
      {u"_*for*_ I=1 _*to*_ 9 _*step*_ +2-1", u"_*for*_ I=1 _*to*_ 9 _*step*_ 1"},
      {u"_*for*_ I=1 _*to*_ 9 _*step*_ 3-1", u"_*for*_ I=1 _*to*_ 9 _*step*_ 2"},
      {u"_*for*_ I=1 _*to*_ 9 _*step*_ (0-2)", u"_*for*_ I=1 _*to*_ 9 _*step*_ -2"},
      {u"_*for*_ I=1 _*to*_ 9 _*step*_ 2*(1+1)", u"_*for*_ I=1 _*to*_ 9 _*step*_ 4"},
      {u"_*for*_ B=1 _*to*_ 9 _*step*_ 5-1-1", u"_*for*_ B=1 _*to*_ 9 _*step*_ 3"},
      {u"_*for*_ X=0 _*to*_ 1 _*step*_ 0.25+0.25", u"_*for*_ X=0 _*to*_ 1 _*step*_ 0.5"},
      {u"_*for*_ X=0 _*to*_ 1 _*step*_ 1/4", u"_*for*_ X=0 _*to*_ 1 _*step*_ 0.25"},
      {u"_*for*_ I=1 _*to*_ 1+2+3", u"_*for*_ I=1 _*to*_ 1 + 2 + 3"},
      {u"_*for*_ I=1 _*to*_ -1+7", u"_*for*_ I=1 _*to*_ -1 + 7"},
      {u"_*for*_ B=0 _*to*_ 10-2-3", u"_*for*_ B=0 _*to*_ 10 - 2 - 3"},
      {u"_*for*_ B=0 _*to*_ E( 1 )", u"_*for*_ B=0 _*to*_ E(1)"},
      {u"_*for*_ B=0 _*to*_ E (1)", u"_*for*_ B=0 _*to*_ E(1)"},
      {u"_*for*_ B=0 _*to*_ E(01)", u"_*for*_ B=0 _*to*_ E(1)"},
      {u"_*for*_ B=0 _*to*_ E($1)", u"_*for*_ B=0 _*to*_ E(1)"},
      {u"_*for*_ B=0 _*to*_ (E(1))", u"_*for*_ B=0 _*to*_ E(1)"},
      {u"_*for*_ I=0 _*to*_ M(1, 1)", u"_*for*_ I=0 _*to*_ M(1,1)"},
      {u"_*for*_ I=0 _*to*_ M($1,01)", u"_*for*_ I=0 _*to*_ M(1,1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.written));
    InitStatementGlobals();
    // The plain form is compiled first and must be free of errors, so a mismatch points at the
    // written form.
    const String plain = NextOf(c.plain);
    ASSERT_FALSE(core::g_compileErrorFlag);
    InitStatementGlobals();
    EXPECT_EQ(NextOf(c.written), plain);
    EXPECT_FALSE(core::g_compileErrorFlag);
  }
}

// An end that is an expression: the INT increment, then the FLOAT test.
TEST_F(ForNext, IntLoopWithExpressionEndDownwards) {
  String next = NextOf(u"_*for*_ I=9 _*to*_ N-1 _*step*_ -1");
  // After the INT increment and its overflow exit, the expression end makes the test a float
  // compare, with counter and end converted through VARFLO7 and VARFLO5. Going downward, $C674
  // goes in DE and $C66C in HL, the reverse of the upward float loop.
  String expected = Lines({u"ld hl,(var_I)", u"ld de,-1", u"or a", u"adc hl,de", u"ld (var_I),hl", u"jp pe,fornext_0_4"}) +
                    expr::CompileAssignment(u"VARFLO7=I") + expr::CompileAssignment(u"VARFLO5=N-1") +
                    Lines({u"ld de,$C674", u"ld hl,$C66C", u"call func_cmp_hl_de", u"jp nc,fornext_0",
                           u"fornext_0_4:"});
  EXPECT_EQ(next, expected);
}

TEST_F(ForNext, NestedLoopsCloseInnermostFirst) {
  // The inner loop takes the next label number, fornext_1.
  EXPECT_TRUE(core::EndsWith(CompileForStatement(u"_*for*_ I=1 _*to*_ 3"), u"fornext_0:\r\n"));
  EXPECT_TRUE(core::EndsWith(CompileForStatement(u"_*for*_ K=1 _*to*_ 3"), u"fornext_1:\r\n"));
  // NEXT K closes the inner loop first; the unnamed NEXT then closes the outer one.
  EXPECT_TRUE(core::Contains(CompileNextStatement(u"_*next*_ K"), u"jp nc,fornext_1\r\n"));
  EXPECT_TRUE(core::Contains(CompileNextStatement(u"_*next*_"), u"jp nc,fornext_0\r\n"));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ForNext, Errors) {
  struct Case {
    std::initializer_list<const char16_t*> lines;  // the last one fails
    const char16_t* message;
  };
  // Range is checked after a zero fraction is dropped, so 300.0 fails as out of range and not as a
  // fraction. A NEXT naming a loop other than the innermost, or naming one when none is open,
  // gives differently worded "Variable not corresponding" errors.
  const Case cases[] = {
      {{u"_*for*_ I"}, u"Syntax Error"},
      {{u"_*for*_ I=1"}, u"Syntax Error"},
      {{u"_*for*_ Q=1 _*to*_ 3"}, u"Variable not declared: Q"},
      {{u"_*for*_ I=1 _*to*_ Q"}, u"Variable not declared: Q"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ N"}, u"Step must be a number"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ $10"}, u"Step must be a number written in decimal, not $10"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 0"}, u"Step must not be zero"},
      // Written numbers and operators are worked out; digits and signs that
      // are no such text are named, a name is refused, and so is a sum that
      // comes to zero or to a fraction in a whole-number loop.
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 2-"}, u"Step must be a number, not the expression 2-"},
      {{u"_*for*_ X=1 _*to*_ 3 _*step*_ 0.5.5"}, u"Step must be a number, not the expression 0.5.5"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ N+1"}, u"Step must be a number"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 1+N"}, u"Step must be a number"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 1-1"}, u"Step must not be zero"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 1+$1"}, u"Step must be a number written in decimal, not 1+$1"},
      {{u"_*for*_ B=1 _*to*_ 3 _*step*_ 0.25+0.25"}, u"Step must be a whole number"},
      {{u"_*for*_ B=1 _*to*_ 3 _*step*_ 200+100"}, u"Step out of range"},
      {{u"_*for*_ I=1 _*to*_ 3", u"_*for*_ K=1 _*to*_ 3", u"_*next*_ I"}, u"Variable not corresponding"},
      {{u"_*next*_ I"}, u"Variable not corresponding: Next I without For"},
      {{u"_*next*_"}, u"Next without For"},
      {{u"_*for*_ B=1 _*to*_ 3 _*step*_ 0.5"}, u"Step must be a whole number"},
      {{u"_*for*_ I=1 _*to*_ 3.5"}, u"End value must be a whole number"},
      {{u"_*for*_ B=1 _*to*_ 300"}, u"End value out of range"},
      {{u"_*for*_ B=1 _*to*_ -1"}, u"End value out of range"},
      {{u"_*for*_ I=1 _*to*_ 40000"}, u"End value out of range"},
      {{u"_*for*_ B=1 _*to*_ 3 _*step*_ 256"}, u"Step out of range"},
      // A zero fraction makes a whole number; any other stays refused.
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 2.5"}, u"Step must be a whole number"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 2.05"}, u"Step must be a whole number"},
      {{u"_*for*_ I=1 _*to*_ 6.50"}, u"End value must be a whole number"},
      {{u"_*for*_ B=1 _*to*_ 300.0"}, u"End value out of range"},
      {{u"_*for*_ I=1 _*to*_ 3 _*step*_ 40000.0"}, u"Step out of range"},
  };
  for (const Case& c : cases) {
    // SetUp gives each case fresh declarations, stack and error flag. Only the last line's output
    // is checked, against the first error recorded.
    SetUp();
    String last;
    for (const char16_t* line : c.lines)
      last = core::StartsWith(line, u"_*for*_") ? CompileForStatement(line) : CompileNextStatement(line);
    EXPECT_EQ(last, u"");
    EXPECT_EQ(FirstError(), c.message) << platform::NarrowToBytes(*(c.lines.end() - 1));
  }
}

TEST_F(ForNext, AWrittenPlusOnTheStepIsNotDoubled) {
  // A written +2 is kept as it is, while -200 is emitted as 256 − 200 = 56, which adds the same
  // value modulo 256.
  EXPECT_TRUE(core::Contains(NextOf(u"_*for*_ B=1 _*to*_ 3 _*step*_ +2"), u"ld b,+2\r\n"));
  InitStatementGlobals();
  EXPECT_TRUE(core::Contains(NextOf(u"_*for*_ B=255 _*to*_ 0 _*step*_ -200"), u"ld b,56\r\n"));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A group around a whole value means the value: a step "(2)" is the
// written number 2, an end "(10)" the number 10.
TEST_F(ForNext, ValuesInParenthesesCompileAsWithout) {
  const struct {
    const char16_t* with;
    const char16_t* without;
  } cases[] = {
      {u"_*for*_ B=(1) _*to*_ (10) _*step*_ (2)", u"_*for*_ B=1 _*to*_ 10 _*step*_ 2"},
      {u"_*for*_ I=(N) _*to*_ ((K)) _*step*_ (-3)", u"_*for*_ I=N _*to*_ K _*step*_ -3"},
      {u"_*for*_ X=(1) _*to*_ (2) _*step*_ (0.5)", u"_*for*_ X=1 _*to*_ 2 _*step*_ 0.5"},
  };
  for (const auto& c : cases) {
    InitStatementGlobals();
    // FOR and NEXT are compared separately, so a failure shows which statement differs.
    String first = CompileForStatement(c.without), next = CompileNextStatement(u"_*next*_");
    InitStatementGlobals();
    EXPECT_EQ(CompileForStatement(c.with), first) << platform::NarrowToBytes(c.with);
    EXPECT_EQ(CompileNextStatement(u"_*next*_"), next) << platform::NarrowToBytes(c.with);
  }
  EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
}

TEST_F(ForNext, AFailedForPushesNothingAndTakesNoLabel) {
  // The step N is refused before anything is pushed or any label number is taken.
  CompileForStatement(u"_*for*_ I=1 _*to*_ 3 _*step*_ N");
  EXPECT_EQ(g_forStackTop, 0);
  EXPECT_EQ(g_forCounter, 0);
}

TEST_F(ForNext, TheTwentySixthOpenLoopIsRefused) {
  // 25 open loops fill the stack: 25 × 4 = 100 slots.
  for (int i = 0; i < 25; ++i) EXPECT_NE(CompileForStatement(u"_*for*_ I=1 _*to*_ 3"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
  EXPECT_EQ(CompileForStatement(u"_*for*_ I=1 _*to*_ 3"), u"");
  EXPECT_EQ(FirstError(), u"Too many nested FOR loops: 25 For loops may be open at once, one inside the other");
  // The refused loop leaves the stack where it was.
  EXPECT_EQ(g_forStackTop, 100);
}

TEST_F(ForNext, LinesThatDoNotBeginWithTheTokenGiveNothing) {
  // A line whose first word is not the token yields no output and raises no error.
  EXPECT_EQ(CompileForStatement(u"A=1 _*for*_ I=1 _*to*_ 3"), u"");
  EXPECT_EQ(CompileNextStatement(u"A=1 _*next*_"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
