/*
 * Tests of the helpers shared by statement compilers. StatementArguments splits the rest of a line
 * after its keyword according to FrameRules. FindVariableLabel looks a name up among declared
 * variables, PageByte maps a page number through the current target, and QuotedFileName extracts a
 * quoted name. Failures are read back with FirstError.
 */
#include "statements/system_frame.h"

#include <gtest/gtest.h>

#include "core/compiler_state.h"
#include "core/dim.h"

using namespace statements;

namespace {

class SystemFrame : public CompilerStateTest {};

TEST_F(SystemFrame, ArgumentsByRules) {
  // As the cases show, default rules give the trimmed rest of the line as one value, and
  // twoExactly needs exactly two values. pairAtLeast needs at least one comma, and fourExactly
  // reports its own message on a wrong count.
  const FrameRules whole{};
  const FrameRules twoExactly{true, true, 2, 2, u""};
  const FrameRules pairAtLeast{false, true, 0, 0, u""};
  const FrameRules fourExactly{true, true, 4, 4, u"4 expected parameters"};
  struct Case {
    const char16_t* line;
    const FrameRules* rules;
    std::optional<std::vector<String>> expected;
    const char16_t* error;
  };
  using V = std::vector<String>;
  // Split values keep their inner blanks, as in " \"a\"". A keyword that is not first on the line
  // gives nullopt with no error. An empty value between commas is kept.
  const Case cases[] = {
      {u"_*x*_ a , b ", &whole, V{u"a , b"}, u""},
      {u"_*x*_a", &whole, V{u"a"}, u""},
      {u"y _*x*_ a", &whole, std::nullopt, u""},
      {u"_*x*_", &whole, std::nullopt, u"Syntax Error"},
      {u"_*x*_   ", &twoExactly, std::nullopt, u"Syntax Error"},
      {u"_*x*_ 1,\"a\"", &twoExactly, V{u"1", u"\"a\""}, u""},
      {u"_*x*_ 1, \"a\"", &twoExactly, V{u"1", u" \"a\""}, u""},
      // Commas inside quotes or parentheses separate nothing.
      {u"_*x*_ 1,\"a,b\"", &twoExactly, V{u"1", u"\"a,b\""}, u""},
      {u"_*x*_ M(1,2),b", &twoExactly, V{u"M(1,2)", u"b"}, u""},
      {u"_*x*_ M(1,2)", &pairAtLeast, std::nullopt, u"Syntax Error"},
      {u"_*x*_ 1", &twoExactly, std::nullopt, u"Syntax Error"},
      {u"_*x*_", &pairAtLeast, std::nullopt, u"Syntax Error"},
      {u"_*x*_ a,,b", &pairAtLeast, V{u"a", u"", u"b"}, u""},
      {u"_*x*_ a,b,c", &fourExactly, std::nullopt, u"4 expected parameters"},
  };
  for (const Case& c : cases) {
    // SetUp runs for each case so that FirstError reports only that case's error.
    SetUp();
    EXPECT_EQ(StatementArguments(c.line, u"_*x*_", *c.rules), c.expected) << "line ";
    EXPECT_EQ(FirstError(), c.error);
  }
}

// A name matches only exactly, after its blanks are trimmed and with the same letter case: "p"
// does not find P and gives a Syntax Error.
TEST_F(SystemFrame, VariableLabelsByExactName) {
  core::CompileDimStatement(u"_*dim*_ P _*as*_ INT");
  core::CompileDimStatement(u"_*dim*_ Pa _*as*_ BYTE");
  EXPECT_EQ(FindVariableLabel(u" P "), u"var_P");
  EXPECT_EQ(FindVariableLabel(u"Pa"), u"var_Pa");
  EXPECT_FALSE(core::g_compileErrorFlag);
  EXPECT_EQ(FindVariableLabel(u"p"), std::nullopt);
  EXPECT_EQ(FirstError(), u"Syntax Error");
}

TEST_F(SystemFrame, PageByteByTarget) {
  // g_target is global, so it is saved here and restored at the end for the tests that follow. For
  // page 3, target 0 gives 6, target 1 gives 5, and target 2 has no byte.
  const int saved = core::g_target;
  core::g_target = 0;
  EXPECT_EQ(PageByte(3), 6);
  core::g_target = 1;
  EXPECT_EQ(PageByte(3), 5);
  core::g_target = 2;
  EXPECT_EQ(PageByte(3), std::nullopt);
  core::g_target = saved;
}

TEST_F(SystemFrame, QuotedNamesMustBeEnclosed) {
  // Blanks around the quotes, as after a comma, are no part of the name.
  for (const char16_t* part : {u"\"tune\"", u" \"tune\"", u"\"tune\" ", u" ( \"tune\" ) "})
    EXPECT_EQ(QuotedFileName(part), u"tune");
  EXPECT_FALSE(core::g_compileErrorFlag);
  // These are rejected: an unclosed quote, an unopened quote, a name with no quotes, and an empty
  // part.
  for (const char16_t* part : {u"\"tune", u"tune\"", u" tune ", u""}) {
    SetUp();
    EXPECT_EQ(QuotedFileName(part), std::nullopt);
    EXPECT_EQ(FirstError(), u"Syntax Error");
  }
}

}  // namespace
