// Braces group comparisons 99 levels deep; a deeper condition is refused in
// one pass, before the grouping is compiled recursively.
#include <gtest/gtest.h>

#include <string>

#include "core/compiler_state.h"
#include "core/dim.h"
#include "statements/if_else.h"
#include "statements/statement_state.h"

namespace {

class ConditionDepth : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    core::CompileDimStatement(u"_*dim*_ A _*as*_ BYTE");
    // The if counter is global, and resetting it keeps each compile's labels numbered from zero.
    statements::g_ifCounter = 0;
  }
};

String Braces(int depth, const String& inside) {
  return String(static_cast<size_t>(depth), u'{') + inside + String(static_cast<size_t>(depth), u'}');
}

TEST_F(ConditionDepth, BracesAreCountedOutsideQuotes) {
  struct Case {
    String condition;
    int deepest;
  };
  const Case cases[] = {{u"A = 1 ", 0},
                        {u"{A = 1} _*or*_ {A = 2} ", 1},
                        {u"{{A = 1} _*or*_ {{{A = 2}}}} ", 4},
                        {u"{A = 1} _*and*_ S = \"{{{\" ", 1},
                        {u"}}{A = 1 ", 1},
                        {Braces(19100, u"A = 1") + u" ", 19100}};
  // Braces inside the quoted "{{{" are not counted. The closing braces before any opening one
  // leave the depth at 1, and 19100 levels are counted without recursion.
  for (const Case& c : cases) EXPECT_EQ(statements::DeepestBraces(c.condition), c.deepest);
}

TEST_F(ConditionDepth, NestingBeyondTheLimitIsRefusedWithoutRecursion) {
  // 99 levels is the deepest nesting that is still compiled.
  for (int depth : {1, 99}) {
    SetUp();
    String code = statements::CompileIfStatement(u"_*if*_ " + Braces(depth, u"A = 1") + u" _*then*_");
    EXPECT_FALSE(core::g_compileErrorFlag) << depth << "\n" << platform::NarrowToBytes(core::g_consoleText.text);
    EXPECT_FALSE(code.empty()) << depth;
  }
  // From 100 levels on, the condition is refused with no code. At 200000 levels the refusal must
  // still come from one scan, before any brace is compiled.
  for (int depth : {100, 19100, 200000}) {
    SetUp();
    String code = statements::CompileIfStatement(u"_*if*_ " + Braces(depth, u"A = 1") + u" _*then*_");
    EXPECT_TRUE(code.empty()) << depth;
    EXPECT_EQ(FirstError(), u"Condition too complex: braces { } nest 99 levels deep at most") << depth;
  }
}

}  // namespace
