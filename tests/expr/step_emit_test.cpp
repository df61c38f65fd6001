/*
 * Checks the step lines that the expression translator writes into expr::g_stepText. Each binary
 * operation or call becomes one RISULTn= line, where n is the depth of the temporary holding a
 * pending left operand. Each test resets the scanner, scans, translates and splits the text into
 * lines. The malformed-input tests also check the compile error flag and the first console error.
 */
#include "expr/step_emit.h"

#include "core/scanner.h"
#include "core/text_helpers.h"
#include "decomp_fixture.h"
#include "expr/expr_scanner.h"

namespace {

class StepEmission : public DecompTest {
 protected:
  // The raw step lines of an expression, before folding and typing.
  static std::vector<String> Lines(const String& expression) {
    // Scanner state is reset before each expression, and the scan must succeed before
    // TranslateTokens works on what it found.
    core::ResetExpressionScanner();
    EXPECT_TRUE(expr::ScanExpression(expression));
    expr::TranslateTokens();
    std::vector<String> lines;
    // Empty pieces are dropped, so a trailing CRLF or a blank line adds no entry, and an
    // expression with no step gives an empty vector.
    for (const String& l : core::SplitText(expr::g_stepText, u"\r\n"))
      if (!l.empty()) lines.push_back(l);
    return lines;
  }
};

TEST_F(StepEmission, PrioritiesParenthesesAndCalls) {
  struct Case {
    const char16_t* expression;
    std::vector<String> lines;
  };
  // In A+B*C the higher-priority B*C goes first into RISULT1, then A+RISULT1 into RISULT0. Equal
  // priorities, as in A-B-C and 2^3^2, fold left into RISULT0. A lone operand emits nothing.
  const Case cases[] = {
      {u"A+B*C", {u"RISULT1=B*C", u"RISULT0=A+RISULT1"}},
      {u"A-B-C", {u"RISULT0=A-B", u"RISULT0=RISULT0-C"}},
      {u"2^3^2", {u"RISULT0=2^3", u"RISULT0=RISULT0^2"}},
      {u"A+B&C", {u"RISULT1=B&C", u"RISULT0=A+RISULT1"}},
      {u"A*B^C%I", {u"RISULT2=C%I", u"RISULT1=B^RISULT2", u"RISULT0=A*RISULT1"}},
      {u"(A+B)*C", {u"RISULT0=A+B", u"RISULT0=RISULT0*C"}},
      {u"SQR(A)*2", {u"RISULT0=SQR(A)", u"RISULT0=RISULT0*2"}},
      {u"2*SQR(A)", {u"RISULT1=SQR(A)", u"RISULT0=2*RISULT1"}},
      {u"SQR(SIN(A))", {u"RISULT0=SIN(A)", u"RISULT0=SQR(RISULT0)"}},
      {u"T(I)+1", {u"RISULT0=T(I)", u"RISULT0=RISULT0+1"}},
      {u"S+U+V", {u"RISULT0=S+U", u"RISULT0=RISULT0+V"}},
      {u"GETKEY(KEYA)", {u"RISULT0=GETKEY(KEYA)"}},
      {u"(A+B", {u"RISULT0=A+B"}},
      {u"A", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.expression), c.lines) << platform::NarrowToBytes(c.expression);
  }
  // Checked once after all cases, so no case sets the error flag, not even the unclosed "(A+B".
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(StepEmission, VariableNamedLikeAKeyIsPushedOnce) {
  // KEYA is also usable as a key argument, as in GETKEY(KEYA); once declared as a BYTE variable it
  // must appear as one operand only.
  core::CompileDimStatement(u"_*dim*_ KEYA _*as*_ BYTE");
  EXPECT_EQ(Lines(u"1+KEYA"), std::vector<String>{u"RISULT0=1+KEYA"});
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(StepEmission, MalformedGroupsAndMissingOperandsAreSyntaxErrors) {
  // The flag and the console are cleared per expression, so FirstError reports this expression's
  // own error.
  for (const char16_t* expression : {u"A+B)", u"A+", u"*A", u"SQR()", u"T()", u"()+A", u"A)+(B"}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    Lines(expression);
    EXPECT_EQ(FirstError(), u"Syntax Error") << platform::NarrowToBytes(expression);
  }
}

TEST_F(StepEmission, UnknownNameIsReported) {
  Lines(u"A+NOPE");
  EXPECT_EQ(FirstError(), u"Variable not declared: NOPE");
}

TEST_F(StepEmission, UnmatchedCloseStillEmitsThePendingSteps) {
  EXPECT_EQ(Lines(u"A+B)"), std::vector<String>{u"RISULT0=A+B"});
  EXPECT_TRUE(core::g_compileErrorFlag);
}

// More groups than an expression may hold are refused by the scan, before
// the parenthesis stack could fill; as many as it may hold are translated.
TEST_F(StepEmission, DeepNestingNeverOverflowsTheParenthesisStack) {
  core::ResetExpressionScanner();
  // 110 opening parentheses exceed the 99 pairs allowed, so the scan returns false and nothing is
  // translated.
  EXPECT_FALSE(expr::ScanExpression(String(110, u'(') + u"A"));
  EXPECT_EQ(FirstError(),
            u"Expression too complex: an expression holds 99 pairs of parentheses at most, those of calls and elements "
            u"too");
  EXPECT_LE(core::g_parenStackDepth, core::kParenStackCapacity);
  // Calls the fixture's SetUp again, so the error just reported does not carry into the next
  // expression.
  SetUp();
  // 99 groups is exactly the limit, so the expression is translated.
  EXPECT_EQ(Lines(String(99, u'(') + u"A+B"), std::vector<String>{u"RISULT0=A+B"});  // unclosed groups are dropped
  EXPECT_LE(core::g_parenStackDepth, core::kParenStackCapacity);
}

}  // namespace
