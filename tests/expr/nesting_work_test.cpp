// Deeply nested parentheses cost work in proportion to the length of the
// expression: the characters the parenthesis scans visit are counted, so
// the bound holds however fast the machine is.
#include <string>
#include <utility>
#include <vector>

#include "core/scanner.h"
#include "core/text_helpers.h"
#include "decomp_fixture.h"
#include "expr/decompose.h"
#include "expr/entry_points.h"

namespace {

class NestingWork : public DecompTest {};

String Nested(int depth, const String& inside, const String& after = String()) {
  return String(static_cast<size_t>(depth), u'(') + inside + String(static_cast<size_t>(depth), u')') + after;
}

TEST_F(NestingWork, EnclosingPairsComeOffInOnePass) {
  for (int depth : {1, 99, 1000, 20000, 80000}) {
    for (const String& inside : {String(u"A+B"), String(u" ( A+B ) ")}) {
      String text = Nested(depth, inside);
      long long before = core::g_parenthesisScanSteps;
      EXPECT_EQ(core::WithoutEnclosingParentheses(text), u"A+B") << depth;
      EXPECT_LE(core::g_parenthesisScanSteps - before, 2 * static_cast<long long>(text.size())) << depth;
    }
  }
  // Pairs that do not enclose all of it, and empty ones, stay.
  EXPECT_EQ(core::WithoutEnclosingParentheses(u"((A)+(B))"), u"(A)+(B)");
  EXPECT_EQ(core::WithoutEnclosingParentheses(u"(A)*(B)"), u"(A)*(B)");
  EXPECT_EQ(core::WithoutEnclosingParentheses(u"(( ))"), u"( )");
  EXPECT_EQ(core::WithoutEnclosingParentheses(u"(\"(\")"), u"\"(\"");
  EXPECT_EQ(core::WithoutEnclosingParentheses(u"(A))"), u"(A))");
}

// Signs "+" between the pairs come off in the same pass, however they
// alternate with them.
TEST_F(NestingWork, EnclosingSignsComeOffInOnePass) {
  for (int depth : {1, 99, 20000, 80000}) {
    String text;
    for (int i = 0; i < depth; ++i) text += u"+ (";
    text += u"A+B" + String(static_cast<size_t>(depth), u')');
    long long before = core::g_parenthesisScanSteps;
    EXPECT_EQ(core::WithoutEnclosingSign(text), u"A+B") << depth;
    EXPECT_LE(core::g_parenthesisScanSteps - before, 2 * static_cast<long long>(text.size())) << depth;
  }
  const struct {
    const char16_t *text, *without;
  } cases[] = {{u"+5", u"5"},       {u"(+5)", u"5"},     {u"+(5)", u"5"},     {u" + + 5 ", u"5"},
               {u"+5+A", u"5+A"},   {u"-5", u"-5"},      {u"+", u"+"},        {u"(+)", u"+"},
               {u"+(5)+(6)", u"(5)+(6)"}, {u"5+", u"5+"}, {u"\"+\"", u"\"+\""}};
  for (const auto& c : cases) EXPECT_EQ(core::WithoutEnclosingSign(c.text), c.without) << platform::NarrowToBytes(c.text);
  EXPECT_EQ(core::WithoutEnclosingParentheses(u"(+5)"), u"+5");
}

// A whole assignment, compiled or refused, scans in proportion to its length.
TEST_F(NestingWork, AssignmentsOfAnyDepthScanInLinearWork) {
  struct Case {
    int depth;
    const char16_t* after;  // what follows the nest; empty: the nest is the whole side
    bool refused;
  };
  const Case cases[] = {{98, u"+1", false}, {99, u"+1", false}, {100, u"+1", true}, {20000, u"+1", true},
                        {80000, u"+1", true}, {80000, u"", false}};
  for (const Case& c : cases) {
    DecompTest::SetUp();  // a fresh build for each case
    String text = u"X=" + Nested(c.depth, u"A+B", c.after);
    long long before = core::g_parenthesisScanSteps;
    expr::DecomposeAssignment(text);
    EXPECT_EQ(core::g_compileErrorFlag, c.refused) << c.depth;
    if (c.refused) {
      EXPECT_EQ(FirstError(),
                u"Expression too complex: an expression holds 99 pairs of parentheses at most, those of calls and "
                u"elements too")
          << c.depth;
    }
    EXPECT_LE(core::g_parenthesisScanSteps - before, 4 * static_cast<long long>(text.size())) << c.depth;
  }
}

// An expression holds 99 pairs of parentheses whatever they enclose, and
// 101 numbers, names and texts; the name of a call or element is no operand.
TEST_F(NestingWork, NinetyNinePairsAndOneHundredAndOneOperandsInEveryForm) {
  const String kPairs =
      u"Expression too complex: an expression holds 99 pairs of parentheses at most, those of calls and elements too";
  const String kOperands = u"Expression too complex: an expression holds 101 numbers, names and texts at most";
  auto operands = [](const String& each, int count) {
    String text = each;
    for (int i = 1; i < count; ++i) text += u"+" + each;
    return text;
  };
  const struct {
    const char16_t *target, *open, *inside, *close, *after;
  } nests[] = {
      {u"X", u"(", u"A+B", u")", u"+1"},      {u"X", u"ABS(", u"A-B", u")", u"+1"},
      {u"F", u"SQR(", u"F", u")", u"*2"},     {u"X", u"T(", u"1", u")", u""},
      {u"X", u"M(", u"0", u",1)", u""},       {u"X", u"ABS(T(", u"1", u"))", u""},
      {u"S", u"(", u"S+\"A\"", u")", u"+\"B\""},
  };
  for (const auto& n : nests) {
    for (int depth : {99, 100}) {
      DecompTest::SetUp();
      const int pairs = core::Contains(n.open, u"(T(") ? depth / 2 : depth;
      String text = String(n.target) + u"=";
      for (int i = 0; i < pairs; ++i) text += n.open;
      text += n.inside;
      for (int i = 0; i < pairs; ++i) text += n.close;
      text += n.after;
      if (core::Contains(n.open, u"(T(") && depth % 2) text += u"+(1)";
      SCOPED_TRACE(platform::NarrowToBytes(text.substr(0, 40)));
      EXPECT_EQ(expr::CompileAssignment(text).empty(), depth != 99);
      EXPECT_EQ(FirstError(), depth == 99 ? String() : kPairs);
    }
  }
  for (const auto& [text, error] : std::vector<std::pair<String, String>>{
           {u"X=" + operands(u"A", 101), String()},
           {u"X=" + operands(u"A", 102), kOperands},
           {u"S=" + operands(u"\"A\"", 102), kOperands},
           {u"X=" + operands(u"ABS(T(A))", 49) + u"+1", String()},
           {u"X=" + operands(u"-A", 101), String()}}) {
    DecompTest::SetUp();
    EXPECT_EQ(expr::CompileAssignment(text).empty(), !error.empty());
    EXPECT_EQ(FirstError(), error);
  }
}

}  // namespace
