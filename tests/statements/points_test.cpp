/*
 * Tests that the point statements PSET, GETPOINT, PAINT and CIRCLE turn a tokenized line into the
 * expected Z80 assembly text, report the expected first error, and register their library file.
 * Each test passes a line that starts with the statement token to a compile function. It compares
 * the returned text with lines built by Join, then checks that core::g_compileErrorFlag stayed
 * clear. Libraries() is read after the compile calls, so the order of those calls decides the
 * order of the expected file list. Helpers Join, ErrorOf, Libraries and ExpectSurplusIgnored are
 * used as the GraphicsStatementTest fixture makes them available.
 */
#include "statements/points.h"

#include <gtest/gtest.h>

#include "expr/entry_points.h"
#include "graphics_fixture.h"

using namespace statements;

namespace {

class PointStatements : public GraphicsStatementTest {};

// The prefix expected for the point (10,20) in PSET and PAINT: each coordinate is loaded into HL,
// stored at its fixed address and pushed, x first, so the later pops give HL=y and DE=x.
const String kPoint = u"ld hl,10\r\nld (64695),hl\r\npush hl\r\nld hl,20\r\nld (64697),hl\r\npush hl\r\n";

TEST_F(PointStatements, Pset) {
  // Each tail puts the colour in A (read from ($f3e9) when none is written), pops y into HL and x
  // into DE, and sets B to the operator: 0 when none is given, 2 for OR.
  const struct {
    const char16_t* args;
    String tail;
  } cases[] = {
      {u"(10,20)", Join({u"ld a,($f3e9)", u"pop hl", u"pop de", u"ld b,0", u"call func_pset_new"})},
      {u"(10,20),5", Join({u"ld a,5", u"pop hl", u"pop de", u"ld b,0", u"call func_pset_new"})},
      {u"(10,20),5,or", Join({u"ld a,5", u"pop hl", u"pop de", u"ld b,2", u"call func_pset_new"})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompilePsetStatement(u"_*pset*_ " + String(c.args)), kPoint + c.tail);
  // The flag is checked once after all cases, so an error raised by any case fails the test.
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(PointStatements, PsetErrors) {
  // "(1),15" is no pair (1,15): the point must be written as one.
  for (const char16_t* args :
       {u"(10,20),,XOR", u"10,20", u"(10)", u"(1),15", u"(1),15,3", u"(1,2,3),4", u"5,(1,2)"})
    EXPECT_EQ(ErrorOf(CompilePsetStatement, u"_*pset*_ " + String(args)), u"Syntax Error")
        << platform::NarrowToBytes(args);
}

TEST_F(PointStatements, GetPointStoresByTheVariablesType) {
  // The point's x is pushed, y is left in HL, and x is popped into DE before the call; the result
  // comes back in HL and is stored by target type: a whole word for INT, the low byte through A
  // for BYTE, and the word at $FC9E for TIME.
  const String read = Join({u"ld hl,10", u"push hl", u"ld hl,20", u"pop de", u"Call func_point_new"});
  EXPECT_EQ(CompileGetPointStatement(u"_*getpoint*_  I ,10,20"), read + Join({u"ld (var_I),hl"}));
  EXPECT_EQ(CompileGetPointStatement(u"_*getpoint*_ A,10,20"), read + Join({u"ld a,l", u"ld (var_A),a"}));
  EXPECT_EQ(CompileGetPointStatement(u"_*getpoint*_ TIME,10,20"), read + Join({u"ld ($FC9E),hl"}));
  // A constant index resolves to its own element label, var_X_2, so no index code is emitted.
  EXPECT_EQ(CompileGetPointStatement(u"_*getpoint*_ X(2),10,20"),
            read + Join({u"ld a,l", u"ld (var_X_2),a"}));
  // For a FLOAT target the word goes to $C654 first, followed by the code the expression compiler
  // itself emits for F=VARINT6, so the test follows that compiler's output.
  String toFloat = expr::CompileAssignment(u"F=VARINT6");
  EXPECT_EQ(CompileGetPointStatement(u"_*getpoint*_ F,10,20"), read + Join({u"ld ($C654),hl"}) + toFloat);
  // An element whose index is known only at run time.
  String toElement = expr::CompileAssignment(u"X(I)=VARINT6");
  EXPECT_EQ(CompileGetPointStatement(u"_*getpoint*_ X(I),10,20"), read + Join({u"ld ($C654),hl"}) + toElement);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(PointStatements, GetPointErrors) {
  const struct {
    const char16_t* args;
    const char16_t* message;
  } cases[] = {{u"", u"Syntax Error"},          {u"I", u"Syntax Error"},
               {u"I,10", u"Syntax Error"},      {u"I,10,20,30", u"Syntax Error"},
               {u"NOPE,1,2", u"Variable not found"}, {u"NOPE(1),1,2", u"Variable not found"},
               {u"S,1,2", u"Type mismatch"}};
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(CompileGetPointStatement, u"_*getpoint*_ " + String(c.args)), c.message)
        << platform::NarrowToBytes(c.args);
}

TEST_F(PointStatements, Paint) {
  EXPECT_EQ(CompilePaintStatement(u"_*paint*_ (10,20),4,15"),
            kPoint + Join({u"ld a,4", u"push af", u"ld a,15", u"pop bc", u"pop hl", u"pop de",
                           u"call func_paint"}));
  // Exactly one file is listed, so a single PAINT registers only its own library.
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_paint.asm"});
  EXPECT_FALSE(core::g_compileErrorFlag);
  // Parentheses inside a coordinate stay in it.
  String code = CompilePaintStatement(u"_*paint*_ (X(1),(I+1)*2),4,4");
  // The code must start with the HL code for X(1), which shows the point was split at the comma
  // after X(1) and not at one inside the parentheses.
  EXPECT_EQ(code.find(expr::CompileExpressionToHL(u"X(1)")), 0u);
  EXPECT_NE(code.find(expr::CompileExpressionToHL(u"(I+1)*2")), String::npos);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(PointStatements, Circle) {
  EXPECT_EQ(CompileCircleStatement(u"_*circle*_ (128,96),50,15"),
            Join({u"ld hl,128", u"ld (64695),hl", u"push hl", u"ld hl,96", u"ld (64697),hl", u"ld hl,50",
                  u"ld a,15", u"pop de", u"call func_circle"}));
  EXPECT_EQ(Libraries(), std::vector<String>{u"func\\msx\\func_circle.asm"});
  // A colour whose code may change HL keeps the radius on the stack.
  String code = CompileCircleStatement(u"_*circle*_ (1,2),50,F");
  EXPECT_TRUE(core::EndsWith(code, Join({u"ld hl,50", u"push hl", u"ld hl,var_F", u"call f32toi16",
                                         u"ld a,l", u"pop hl", u"pop de", u"call func_circle"})));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Each case checks the reported message and that the same line yields no code; PAINT with only
// three values reports the parameter count instead of Syntax Error.
TEST_F(PointStatements, PaintAndCircleErrors) {
  const struct {
    String (*compile)(const String&);
    const char16_t* line;
    const char16_t* message;
  } cases[] = {
      {CompilePaintStatement, u"_*paint*_ (10,10),4", u"4 expected parameters"},
      {CompilePaintStatement, u"_*paint*_ 10,10,4,4", u"Syntax Error"},
      {CompilePaintStatement, u"_*paint*_ (10,10,4,4", u"Syntax Error"},
      {CompileCircleStatement, u"_*circle*_ (10,10),4", u"Syntax Error"},
      {CompileCircleStatement, u"_*circle*_ (10)", u"Syntax Error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.compile, c.line), c.message) << platform::NarrowToBytes(c.line);
    EXPECT_EQ(c.compile(c.line), u"");
  }
}

// Values after those the statement uses are ignored, with a warning.
TEST_F(PointStatements, SurplusValuesAreIgnored) {
  // Each entry gives a line with surplus values, the same line cut to the values used, and the
  // expected warning.
  ExpectSurplusIgnored({
      {CompilePsetStatement, u"_*pset*_ (10,20),5,OR,1", u"_*pset*_ (10,20),5,OR",
       u"Warning: Pset uses four values: ,1 is ignored"},
      {CompilePaintStatement, u"_*paint*_ (10,10),4,4,4", u"_*paint*_ (10,10),4,4",
       u"Warning: Paint uses four values: ,4 is ignored"},
      {CompileCircleStatement, u"_*circle*_ (10,10),4,4,4", u"_*circle*_ (10,10),4,4",
       u"Warning: Circle uses four values: ,4 is ignored"},
  });
}

// When the token is not first on the line no code is produced, yet each call still registers its
// library, in call order; PSET registers func_screen_new.asm.
TEST_F(PointStatements, OtherLinesGiveNothingButRegisterTheLibrary) {
  EXPECT_EQ(CompilePsetStatement(u"A=1 _*pset*_ (1,1)"), u"");
  EXPECT_EQ(CompilePaintStatement(u"A=1 _*paint*_ (1,1),1,1"), u"");
  EXPECT_EQ(CompileCircleStatement(u"A=1 _*circle*_ (1,1),1,1"), u"");
  EXPECT_EQ(Libraries(), (std::vector<String>{u"func\\msx\\func_screen_new.asm", u"func\\msx\\func_paint.asm",
                                              u"func\\msx\\func_circle.asm"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
