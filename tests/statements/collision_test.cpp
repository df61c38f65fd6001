/*
 * Checks how the GetCollision statement turns nine operands into one called subroutine: a result,
 * then two boxes given as position and size. The subroutine runs four bound tests, each of which
 * returns early when it fails. The fixture declares BYTE and INT variables before every test.
 * Operands that are all BYTE or non-negative numbers give a test that loads 8-bit values and sums
 * them in 16 bits. An INT operand or a negative written number gives a test that flips sign bits,
 * so that unsigned carries compare signed values. Results are checked as exact assembler text, and
 * errors by their first message.
 */
#include "statements/collision.h"

#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace statements;

namespace {

// BYTE HIT, X1, Y1, X2, Y2; INT R, P, Q.
class Collision : public GraphicsStatementTest {
 protected:
  // Loops inside the tests call this again, so each case compiles from fresh state and its labels
  // start again at label_0.
  void SetUp() override {
    GraphicsStatementTest::SetUp();
    core::CompileDimStatement(u"_*dim*_ HIT, X1, Y1, X2, Y2 _*as*_ BYTE");
    core::CompileDimStatement(u"_*dim*_ R, P, Q _*as*_ INT");
    ASSERT_FALSE(core::g_compileErrorFlag);
  }
};

TEST_F(Collision, ByteForm) {
  // Trace: the subroutine sets b to 0, and each failed test returns on carry with b still 0. Only
  // when all four tests pass does dec b turn b into 255, which ld a,b then stores in HIT.
  String code = CompileGetCollisionStatement(u"_*getcollision*_ HIT, X1,Y1,8,8,X2,Y2,16,16");
  String head = Join({u"call label_0", u"ld a,b", u"ld (var_HIT),a", u"jr label_1", u"label_0:", u"ld b,0"});
  // x1 + w1 >= x2, summed in 16 bits.
  String first = Join({u"ld a,(var_X1)", u"ld l,a", u"ld h,0", u"ld a,8", u"ld e,a", u"ld d,h", u"add hl,de",
                       u"ld a,(var_X2)", u"ld e,a", u"sbc hl,de", u"ret c"});
  ASSERT_TRUE(core::StartsWith(code, head + first)) << platform::NarrowToBytes(code);
  EXPECT_TRUE(core::EndsWith(code, Join({u"ret c", u"dec b", u"ret", u"label_1:"})));
  // 6 head lines, then four tests of 11 lines each, then dec b, ret and label_1: 6 + 44 + 3 = 53.
  EXPECT_EQ(core::SplitLines(code).size(), 6u + 4u * 11u + 3u);
  // The byte form is emitted inline and registers no library routine.
  EXPECT_EQ(core::g_libraryFileCount, 0);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Collision, IntFormComparesSigned) {
  // P and Q are INT, so the INT form is taken. Its result is built in a: xor a gives 0, dec a
  // gives 255 when every test passes, and that value is widened through hl and stored as a word in
  // R.
  String code = CompileGetCollisionStatement(u"_*getcollision*_ R,P,Q,8,8,$10,20,1.5,007");
  String head = Join({u"call label_0", u"ld l,a", u"ld h,0", u"ld (var_R),hl", u"jr label_1", u"label_0:",
                      u"xor a"});
  // x1 + w1 >= x2 with both sides' sign bits flipped.
  String first = Join({u"ld hl,$10", u"ld de,$8000", u"add hl,de", u"ld b,h", u"ld c,l", u"ld hl,(var_P)",
                       u"ld de,8", u"add hl,de", u"ld de,$8000", u"add hl,de", u"or a", u"sbc hl,bc",
                       u"ret c"});
  // Adding $8000 flips the sign bit, so signed order becomes unsigned order for sbc. For example,
  // -1 ($FFFF) becomes $7FFF and 0 becomes $8000, so -1 still comes out smaller.
  ASSERT_TRUE(core::StartsWith(code, head + first)) << platform::NarrowToBytes(code);
  // The written 1.5 is cut to 1, and 007 is read as 7.
  EXPECT_TRUE(core::Contains(code, u"ld de,1\r\n"));
  EXPECT_TRUE(core::Contains(code, u"ld de,7\r\n"));
  EXPECT_TRUE(core::EndsWith(code, Join({u"ret c", u"dec a", u"ret", u"label_1:"})));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// An element with a constant index, a named system variable and another element resolve to the
// same addresses as anywhere else: X(1) becomes var_X_1, TIME becomes $FC9E and BASE(2) becomes
// var_BASE_2.
TEST_F(Collision, OperandsResolveLikeEveryOperand) {
  String code = CompileGetCollisionStatement(u"_*getcollision*_ X(1),TIME,BASE(2),1,1,2,2,1,1");
  EXPECT_TRUE(core::Contains(code, u"ld (var_X_1),a\r\n")) << platform::NarrowToBytes(code);
  EXPECT_TRUE(core::Contains(code, u"ld hl,($FC9E)\r\n"));
  EXPECT_TRUE(core::Contains(code, u"ld hl,(var_BASE_2)\r\n"));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A written result is the address that receives it.
TEST_F(Collision, AWrittenResultIsAnAddress) {
  // Decimal 49152 and hex $C000 name the same address, and each pass must store the result there
  // directly.
  for (const char16_t* r : {u"49152", u"$C000"}) {
    SetUp();
    String code = CompileGetCollisionStatement(u"_*getcollision*_ " + String(r) + u",X1,Y1,8,8,X2,Y2,16,16");
    EXPECT_TRUE(core::StartsWith(code, Join({u"call label_0", u"ld a,b"}) + u"ld (" + r + u"),a\r\n"))
        << platform::NarrowToBytes(code);
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
  }
  // Operands in parentheses are the operands themselves.
  SetUp();
  String plain = CompileGetCollisionStatement(u"_*getcollision*_ 49152,X1,Y1,8,8,X2,Y2,16,16");
  SetUp();
  // Single and doubled parentheses are removed, so the output must match the plain line exactly.
  // The SetUp before each compile keeps the label numbers equal.
  EXPECT_EQ(CompileGetCollisionStatement(u"_*getcollision*_ (49152),(X1),((Y1)),(8),8,X2,Y2,16,16"), plain);
  // The INT form takes written numbers up to 65535.
  CompileGetCollisionStatement(u"_*getcollision*_ HIT,P,Q,300,8,1,1,65535,1");
  // HIT is BYTE while P and Q are INT. Only the compared operands choose the form, so the INT test
  // takes 300 and 65535 without error.
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Blanks after the commas mean nothing, around numbers as around names.
TEST_F(Collision, BlanksAroundNumbersMeanNothing) {
  for (const char16_t* args : {u"HIT, X1, Y1, 16, 16, 110, 90, 8, 8", u"R, P, Q, 16, 16, $6E , 90, 8, 8 "}) {
    SetUp();
    String spaced = CompileGetCollisionStatement(u"_*getcollision*_ " + String(args));
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
    SetUp();
    // Every blank is removed here, so the spaced and unspaced lines must compile to identical
    // code, including the trailing blank in the second case.
    String plain = CompileGetCollisionStatement(u"_*getcollision*_ " + core::ReplaceAll(args, u" ", u""));
    EXPECT_EQ(spaced, plain) << platform::NarrowToBytes(args);
  }
}

// A negative written number is a position like any other in the INT test;
// written numbers alone, one of them negative, take the INT test too.
TEST_F(Collision, NegativeNumbersTakeTheIntTest) {
  const struct {
    const char16_t* args;
    const char16_t* firstTest;  // the lines of x1 + w1 >= x2
  } cases[] = {
      {u"HIT,-8,-8,10,10,P,Q,8,8", u"ld hl,(var_P)|ld de,$8000|add hl,de|ld b,h|ld c,l|ld hl,-8|ld de,10|"},
      {u"R,P,Q,8,8,-16,-1,8,8", u"ld hl,-16|ld de,$8000|add hl,de|ld b,h|ld c,l|ld hl,(var_P)|ld de,8|"},
      {u"HIT,-8,-8,10,10,0,0,8,8", u"ld hl,0|ld de,$8000|add hl,de|ld b,h|ld c,l|ld hl,-8|ld de,10|"},
      {u"HIT,(-32768),0,1,1,0,0,1,1", u"ld hl,0|ld de,$8000|add hl,de|ld b,h|ld c,l|ld hl,-32768|ld de,1|"},
  };
  for (const auto& c : cases) {
    SetUp();
    String code = CompileGetCollisionStatement(u"_*getcollision*_ " + String(c.args));
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
    String lines = core::ReplaceAll(c.firstTest, u"|", u"\r\n");
    // A label_0 followed by xor a marks the INT form, since the byte form starts with ld b,0. In
    // the first case the BYTE result HIT still gets the INT form because P, Q and -8 decide it.
    // The last case shows -32768, the bottom of the range, accepted inside parentheses.
    EXPECT_TRUE(core::Contains(code, u"label_0:\r\nxor a\r\n" + lines)) << platform::NarrowToBytes(code);
  }
}

// Each statement draws two labels and the counter is not reset between them, so the second
// statement uses label_2 and label_3.
TEST_F(Collision, TwoStatementsUseFourLabels) {
  CompileGetCollisionStatement(u"_*getcollision*_ HIT,1,1,1,1,1,1,1,1");
  String code = CompileGetCollisionStatement(u"_*getcollision*_ HIT,1,1,1,1,1,1,1,1");
  EXPECT_TRUE(core::StartsWith(code, u"call label_2\r\n"));
  EXPECT_TRUE(core::EndsWith(code, u"label_3:\r\n"));
}

// Covered here: operand count, result type, number ranges, computed indexes, undeclared names,
// mixed operand types and expressions. A negative number is out of range as the result address, in
// a BYTE test, or below -32768.
TEST_F(Collision, Errors) {
  const struct {
    const char16_t* args;
    const char16_t* message;
  } cases[] = {
      {u"", u"Syntax Error"},
      {u"HIT", u"Syntax Error"},
      {u"HIT,1,1,1,1,1,1,1", u"9 parameters expected"},
      {u"HIT,1,1,1,1,1,1,1,1,1", u"9 parameters expected"},
      {u"F,1,1,1,1,1,1,1,1", u"Type mismatch: GetCollision takes BYTE or INT variables: F is FLOAT"},
      {u"S,1,1,1,1,1,1,1,1", u"Type mismatch: GetCollision takes BYTE or INT variables: S is STRING"},
      {u"70000,1,1,1,1,1,1,1,1", u"Value out of range: 70000"},
      {u"HIT,X1,Y1,300,8,X2,Y2,16,16", u"Value out of range: 300"},
      {u"HIT,1,1,1,1,1,1,1,$100", u"Value out of range: $100"},
      {u"R,P,Q,8,8,1,1,1,70000", u"Value out of range: 70000"},
      {u"HIT,X(I),1,1,1,1,1,1,1", u"GetCollision takes no computed index: X(I)"},
      {u"X(A),1,1,1,1,1,1,1,1", u"GetCollision takes no computed index: X(A)"},
      {u"NOPE,1,1,1,1,1,1,1,1", u"Variable not declared: NOPE"},
      // The two operands whose types differ are named.
      {u"HIT,X1,1,1,1,P,1,1,1", u"GetCollision uses one type: X1 is BYTE, P is INT"},
      {u"HIT,P,1,1,1,1,X1,1,1", u"GetCollision uses one type: P is INT, X1 is BYTE"},
      {u"HIT,F,1,1,1,1,1,1,1", u"Type mismatch: GetCollision takes BYTE or INT variables: F is FLOAT"},
      {u"HIT,1,1 2,1,1,1,1,1,1",
       u"GetCollision takes a variable or a number, not the expression 1 2: compute it into a variable first"},
      {u"HIT,-8-1,1,1,1,1,1,1,1",
       u"GetCollision takes a variable or a number, not the expression -8-1: compute it into a variable first"},
      {u"HIT,- 8,1,1,1,1,1,1,1",
       u"GetCollision takes a variable or a number, not the expression - 8: compute it into a variable first"},
      // A "$" number that goes on is an expression too, never a number's range.
      {u"HIT,$10+X1,1,1,1,1,1,1,1",
       u"GetCollision takes a variable or a number, not the expression $10+X1: compute it into a variable first"},
      {u"HIT,$,1,1,1,1,1,1,1",
       u"GetCollision takes a variable or a number, not the expression $: compute it into a variable first"},
      // A negative number fits an INT test only, never a result address.
      {u"HIT,X1,Y1,-8,8,X2,Y2,16,16", u"Value out of range: -8"},
      {u"R,P,Q,-32769,8,1,1,1,1", u"Value out of range: -32769"},
      {u"-5,P,Q,1,1,1,1,1,1", u"Value out of range: -5"},
      {u"HIT,X1+1,1,1,1,1,1,1,1",
       u"GetCollision takes a variable or a number, not the expression X1+1: compute it into a variable first"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(CompileGetCollisionStatement, u"_*getcollision*_ " + String(c.args)), c.message)
        << platform::NarrowToBytes(c.args);
    // Every refusal happens before any label is drawn, so the counter stays 0 in all cases.
    EXPECT_EQ(core::g_labelCounter, 0);
  }
}

}  // namespace
