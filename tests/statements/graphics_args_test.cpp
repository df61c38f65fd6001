/*
 * Tests how graphics statement arguments are split into coordinate parts, how logical operation
 * words map to codes, and that parenthesised operands compile like bare ones. Each case uses the
 * fixture's declared variables. It checks the returned text and the global compile error flag.
 * SetUp is called again before any case that must start from a fresh compiler state.
 */
#include "statements/graphics_args.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"
#include "platform/text.h"
#include "statements/points.h"
#include "statements/screen.h"
#include "statements/sprites.h"
#include "statements/vdp_memory.h"

using namespace statements;

namespace {

using Parts = std::vector<String>;

// Each CoordinateSplit lists argument indexes and three flags that the split function reads. kLine
// gives five parts from a line's two pairs and colour. kCopy gives eight parts from two pairs, a
// value and a third pair, and it drops the blanks inside its pairs, while kPset keeps " 2" as
// written.
const CoordinateSplit kLine = {{0, 1, 2}, true, false, false};
const CoordinateSplit kPset = {{0, 1}, false, false, false};
const CoordinateSplit kCopy = {{0, 1, 2, 4, 5}, true, true, true};

class CoordinateArguments : public GraphicsStatementTest {};

TEST_F(CoordinateArguments, SplitsPairsAndKeepsNestedParentheses) {
  struct Case {
    const char16_t* text;
    const CoordinateSplit* how;
    Parts parts;
  };
  // Parts come back as text. An omitted first pair gives two empty parts, and a separator other
  // than a minus between the pairs, such as @, still splits them.
  const Case cases[] = {
      {u"(10,20)-(100,(Y+1)/2),15", &kLine, {u"10", u"20", u"100", u"(Y+1)/2", u"15"}},
      {u",-(50,60),7", &kLine, {u"", u"", u"50", u"60", u"7"}},
      {u"(X-1,Y)-(2,3),4", &kLine, {u"X-1", u"Y", u"2", u"3", u"4"}},
      // A minus sign outside the pairs' window stays in its argument.
      {u"(0,0)-(9,9),C-1", &kLine, {u"0", u"0", u"9", u"9", u"C-1"}},
      {u"(0,0)@(9,9),7", &kLine, {u"0", u"0", u"9", u"9", u"7"}},
      {u"(1, 2)", &kPset, {u"1", u" 2"}},
      // An element's own comma separates nothing.
      {u"(A(1,2),5),3", &kPset, {u"A(1,2)", u"5", u"3"}},
      {u"(0,0)-(M(1,2),M(2,1)),M(0,1)", &kLine, {u"0", u"0", u"M(1,2)", u"M(2,1)", u"M(0,1)"}},
      {u"(X(1),Y),4", &kPset, {u"X(1)", u"Y", u"4"}},
      {u"( 0 , 0 )-( 15 , 15 ),0,(100,100),1", &kCopy,
       {u"0", u"0", u"15", u"15", u"0", u"100", u"100", u"1"}},
  };
  // The case's text is streamed with each failure so the failing input is named.
  for (const Case& c : cases) {
    auto parts = SplitCoordinateArguments(c.text, *c.how);
    ASSERT_TRUE(parts.has_value()) << platform::NarrowToBytes(c.text);
    EXPECT_EQ(*parts, c.parts) << platform::NarrowToBytes(c.text);
  }
  // The flag is not cleared between cases, so this one check catches a flag raised by any of them.
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(CoordinateArguments, FailuresAreSyntaxErrors) {
  // Only the third flag differs from kPset. It is what makes the unbalanced "(1,2,3" fail, as the
  // next check shows.
  const CoordinateSplit balanced = {{0, 1}, false, true, false};
  EXPECT_FALSE(SplitCoordinateArguments(u"(10)", kPset).has_value());
  EXPECT_EQ(FirstError(), u"Syntax Error");
  // SetUp restarts from a fresh compiler state with the declarations redone, so the next
  // FirstError belongs to the next call alone.
  SetUp();
  EXPECT_FALSE(SplitCoordinateArguments(u"(1,2,3", balanced).has_value());
  EXPECT_EQ(FirstError(), u"Syntax Error");
  // Without the balance test the text is split as converted.
  SetUp();
  EXPECT_EQ(SplitCoordinateArguments(u"(1,2,3", kPset), (Parts{u"1", u"2", u"3"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// An empty word, a word with an inner blank, and NOT all raise the error flag and give code "0".
// Surrounding blanks and letter case do not matter.
TEST_F(CoordinateArguments, LogicalOperationWords) {
  const struct {
    const char16_t* word;
    const char16_t* code;
    bool error;
  } cases[] = {{u"AND", u"1", false}, {u"or", u"2", false}, {u"xor", u"3", false},
               {u"", u"0", true},     {u" XOR ", u"3", false}, {u"X OR", u"0", true},
               {u"NOT", u"0", true}};
  for (const auto& c : cases) {
    // The state is renewed per case because an error case would otherwise leave the flag set for
    // the next one.
    SetUp();
    EXPECT_EQ(LogicalOperationToCode(c.word), c.code);
    EXPECT_EQ(core::g_compileErrorFlag, c.error) << platform::NarrowToBytes(c.word);
  }
}

}  // namespace

namespace {

class ParenthesisedOperands : public GraphicsStatementTest {};

// Any operand in parentheses means what it means without them, in every
// place of every statement.
TEST_F(ParenthesisedOperands, CompileAsWithoutThem) {
  // Each case compiles the bare form first to get the expected code, then compiles the
  // parenthesised form on a fresh state. Doubled parentheses, as in ((A)), must fall away too.
  const struct {
    String (*compile)(const String&);
    const char16_t* with;
    const char16_t* without;
  } cases[] = {
      {CompileScreenStatement, u"_*screen*_ (2)", u"_*screen*_ 2"},
      {CompileScreenStatement, u"_*screen*_ ((A)),(B)", u"_*screen*_ A,B"},
      {CompileLocateStatement, u"_*locate*_ (A),(B)", u"_*locate*_ A,B"},
      {CompilePokeStatement, u"_*poke*_ 49152,(A)", u"_*poke*_ 49152,A"},
      {CompilePokeStatement, u"_*poke*_ (I),(A+1)", u"_*poke*_ I,A+1"},
      {CompileCircleStatement, u"_*circle*_ (128,96),(A),7", u"_*circle*_ (128,96),A,7"},
      {CompileCircleStatement, u"_*circle*_ ((I),(J)),(A),(7)", u"_*circle*_ (I,J),A,7"},
      {CompilePsetStatement, u"_*pset*_ ((A),96),(B)", u"_*pset*_ (A,96),B"},
      {CompilePutSpriteStatement, u"_*putsprite*_ (1),(10,20),15,0", u"_*putsprite*_ 1,(10,20),15,0"},
      {CompilePutSpriteStatement, u"_*putsprite*_ (A),((I),J),(B)", u"_*putsprite*_ A,(I,J),B"},
  };
  for (const auto& c : cases) {
    SetUp();
    String expected = c.compile(c.without);
    // ASSERT stops the test if the reference form itself fails, since matching output that carries
    // an error would prove nothing.
    ASSERT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(c.without);
    SetUp();
    EXPECT_EQ(c.compile(c.with), expected) << platform::NarrowToBytes(c.with);
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(c.with);
  }
}

}  // namespace
