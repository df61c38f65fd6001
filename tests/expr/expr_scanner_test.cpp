#include "expr/expr_scanner.h"

#include "core/language_tables.h"
#include "core/scanner.h"
#include "decomp_fixture.h"

namespace {

// The tokens joined by blanks; a built-in code shows as "#" + its name and an
// element read as "@" + the array name.
String Tokens() {
  String out;
  for (int k = 0; k < core::g_exprTokenCount; ++k) {
    const String& t = core::g_exprTokens[static_cast<size_t>(k)];
    String shown = t;
    if (!t.empty() && t[0] == core::kArrayElementCode) shown = u"@" + t.substr(1);
    else if (!t.empty() && !core::BuiltinFunctionNameOfCode(t[0]).empty())
      shown = u"#" + core::BuiltinFunctionNameOfCode(t[0]);
    out += (k ? u" " : u"") + shown;
  }
  return out;
}

bool Scan(const String& expression) {
  core::ResetExpressionScanner();
  return expr::ScanExpression(expression);
}

class ExprScanner : public DecompTest {};

TEST_F(ExprScanner, TokensOfWellFormedExpressions) {
  struct Case {
    const char16_t* expression;
    const char16_t* tokens;
  };
  const Case cases[] = {
      {u"A+B*C", u"A + B * C"},
      {u"99-1", u"99 - 1"},
      {u"9.5-1", u"9.5 - 1"},
      {u"-A*2", u"0 - A * 2"},
      {u"(-5)", u"( 0 - 5 )"},
      {u"$FF+1", u"255 + 1"},
      {u"$", u"0"},
      {u"A$+NAME$", u"A$ + NAME$"},
      {u"\"A+B,C\"", u"\"A+B,C\""},
      {u"\"A B\"+S", u"\"A B\" + S"},
      {u".5*A", u"0.5 * A"},
      {u"1X", u"1X"},
      {u"MY_VAR", u"MY_VAR"},  // a name Dim takes
      {u"A<>B", u"A B"},
      {u"sqr(X)", u"( X ) #SQR"},
      {u"SQR(X+1)*2", u"( X + 1 ) #SQR * 2"},
      {u"T(I)", u"( I ) @T"},
      {u"SQR(T(I))", u"( ( I ) @T ) #SQR"},
      {u"M(I,J)", u"( ( I ) * 4 + J ) @M"},
      {u"M(T(1),2)+1", u"( ( ( 1 ) @T ) * 4 + 2 ) @M + 1"},
      // One index names the elements row by row.
      {u"M(I+0)", u"( I + 0 ) @M"},
      {u"M(4)*2", u"( 4 ) @M * 2"},
      {u"M(M(1))", u"( ( 1 ) @M ) @M"},
      {u"M(M(1),2)", u"( ( ( 1 ) @M ) * 4 + 2 ) @M"},
      // A sign after an operator signs its operand alone, whatever binds
      // tighter after it.
      {u"2*-3", u"2 * ( 0 - 3 )"},
      {u"A+-3*B", u"A + ( 0 - 3 ) * B"},
      {u"3--A", u"3 - ( 0 - A )"},
      {u"2*--3", u"2 * ( 0 - ( 0 - 3 ) )"},
      {u"A*-SQR(X)^2/B", u"A * ( 0 - ( X ) #SQR ) ^ 2 / B"},
      {u"A*-(B+1)", u"A * ( 0 - ( B + 1 ) )"},
      {u"A*-T(I)", u"A * ( 0 - ( I ) @T )"},
      {u"2*-3&255", u"2 * ( 0 - 3 ) & 255"},
      {u"1--2^2", u"1 - ( 0 - 2 ) ^ 2"},
      {u"5+-17|11400", u"5 + ( 0 - 17 ) | 11400"},
      {u"M(I,-J*2)", u"( ( I ) * 4 + ( 0 - J ) * 2 ) @M"},
      // A leading "+" is no token.
      {u"+5", u"5"},
      {u"+-5", u"0 - 5"},
      {u"2*(+1)", u"2 * ( 1 )"},
      {u"-(+5)", u"0 - ( 5 )"},
      {u"2*+3&255", u"2 * 3 & 255"},
      {u"SQR(+A)", u"( A ) #SQR"},
      {u"A+B", u"A + B"},
      // An index that may hold a fraction is cut to its whole number first;
      // written numbers become their whole part.
      {u"M(X/8,0)", u"( ( ( X / 8 ) #INT ) * 4 + 0 ) @M"},
      {u"M(I,F)", u"( ( I ) * 4 + ( F ) #INT ) @M"},
      {u"M(F,F)", u"( ( ( F ) #INT ) * 4 + ( F ) #INT ) @M"},
      {u"M(3/2,0)", u"( ( 1 ) * 4 + 0 ) @M"},
      {u"M(1,2.5)", u"( ( 1 ) * 4 + 2 ) @M"},
      {u"M(R(1),0)", u"( ( ( ( 1 ) @R ) #INT ) * 4 + 0 ) @M"},
      {u"M(SQR(A),0)", u"( ( ( ( A ) #SQR ) #INT ) * 4 + 0 ) @M"},
      // Whole already: a whole variable, element or call, whatever its
      // parentheses hold, and "%".
      {u"M(T(X/2),INT(F))", u"( ( ( X / 2 ) @T ) * 4 + ( F ) #INT ) @M"},
      {u"M(I%3,P)", u"( ( I % 3 ) * 4 + P ) @M"},
      {u"\"open", u""},
      {u"T+1", u"+ 1"},  // an array name without "(" gets no code
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Scan(c.expression)) << platform::NarrowToBytes(c.expression);
    EXPECT_EQ(Tokens(), c.tokens) << platform::NarrowToBytes(c.expression);
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ExprScanner, MinusWithoutLeftOperandIsAnUndeclaredVariable) {
  struct Case {
    const char16_t* expression;
    const char16_t* message;
  };
  for (const Case& c : {Case{u"Z-3", u"Variable not declared: Z"}, Case{u"SQR-1", u"Variable not declared"},
                        Case{u"\"A\"-1", u"Variable not declared"}}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_FALSE(Scan(c.expression)) << platform::NarrowToBytes(c.expression);
    EXPECT_EQ(FirstError(), c.message);
  }
}

TEST_F(ExprScanner, CommaOutsideTwoDimensionalIndexIsASyntaxError) {
  for (const char16_t* expression : {u"SQR(2,3)", u"T(1,2)", u"A,B"}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_FALSE(Scan(expression)) << platform::NarrowToBytes(expression);
    EXPECT_EQ(FirstError(), u"Syntax Error");
  }
}

TEST_F(ExprScanner, TooManyTokensAreReportedNotWritten) {
  String expression = u"A";
  for (int i = 0; i < 150; ++i) expression += u"+A";
  EXPECT_FALSE(Scan(expression));
  EXPECT_EQ(FirstError(), u"Expression too complex: an expression holds 101 numbers, names and texts at most");
  EXPECT_LE(core::g_exprTokenCount, core::kExprTokenCapacity);
}

}  // namespace
