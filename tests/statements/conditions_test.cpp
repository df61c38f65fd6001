/*
 * Unit tests for the string helpers used in condition compiling. They cover finding, replacing and
 * padding outside quoted literals, marking AND, OR and XOR only where they stand as separate
 * words, and checks on quotes and array types. They run on plain strings with no compiler state
 * set up.
 */
#include "statements/conditions.h"

#include <gtest/gtest.h>

#include "core/language_tables.h"

using namespace statements;

namespace {

TEST(Conditions, ContainsOutsideQuotes) {
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    bool found;
  };
  const Case cases[] = {
      {u"A+\"B\"", u"+", true},     {u"A=\"B+C\"", u"+", false}, {u"A<<=B", u"<=", false},
      {u"A<=B", u"<=", true},       {u"\"<\"<=B", u"<=", true},  {u"A<\"=\"", u"<=", false},
      {u"A=B", u"", false},         {u"", u"=", false},          {u"\"A\"+", u"+", true},
  };
  // A<<=B shows that an occurrence right after another < is not counted, and an empty pattern is
  // never found. The first character code identifies the case that failed.
  for (const Case& c : cases) EXPECT_EQ(ContainsOutsideQuotes(c.text, c.pattern), c.found) << (int)c.text[0];
}

TEST(Conditions, ReplaceOutsideQuotesLeavesLiterals) {
  EXPECT_EQ(ReplaceOutsideQuotes(u"A<=B<=C", u"<=", u"#"), u"A#B#C");
  EXPECT_EQ(ReplaceOutsideQuotes(u"A<=\"<=\"", u"<=", u"#"), u"A#\"<=\"");
  EXPECT_EQ(ReplaceOutsideQuotes(u"\"=\"=A", u"=", u"#"), u"\"=\"#A");
  EXPECT_EQ(ReplaceOutsideQuotes(u"A=\"=", u"=", u"#"), u"A#\"=");  // unclosed literal stays
}

TEST(Conditions, PadOutsideQuotes) {
  EXPECT_EQ(PadOutsideQuotes(u"A=1 "), u"A=1 ");
  // The marked equal sign and the quoted literal each get blanks on both sides, and the whole text
  // gets them at its ends.
  EXPECT_EQ(PadOutsideQuotes(u"A$" + core::g_markEqual + u"\"X\" "), u" A$" + core::g_markEqual + u" \"X\"  ");
  EXPECT_EQ(PadOutsideQuotes(u"\"A\"\"B\""), u"  \"A\"  \"B\"  ");
}

TEST(Conditions, MarkLogicalOperators) {
  EXPECT_EQ(MarkLogicalOperators(u"(A=1)OR(B=2) "), u"(A=1)" + core::g_markOr + u"(B=2) ");
  EXPECT_EQ(MarkLogicalOperators(u"A=1 and B=2 Xor C "), u"A=1" + core::g_markAnd + u"B=2" + core::g_markXor + u"C ");
  // ORB is one word, so no OR is marked. In the next line COLOR and BAND are not split either;
  // only blanks go before ( and {.
  EXPECT_EQ(MarkLogicalOperators(u"A=1 ORB=2"), u"A=1 ORB=2");
  EXPECT_EQ(MarkLogicalOperators(u"COLOR(1) BAND{"), u"COLOR (1) BAND {");
  // OR inside quotes stays literal text.
  EXPECT_EQ(MarkLogicalOperators(u"A$=\" OR \" "), u"A$=\" OR \" ");
}

TEST(Conditions, QuoteAndArrayHelpers) {
  EXPECT_TRUE(StartsOrEndsWithQuote(u"AB\""));
  EXPECT_TRUE(StartsOrEndsWithQuote(u"\"AB"));
  EXPECT_FALSE(StartsOrEndsWithQuote(u""));
  EXPECT_FALSE(StartsOrEndsWithQuote(u"A\"B"));
  // Both an index with no name and an undeclared name give 0.
  EXPECT_EQ(LookupArrayElementType(u"(1)"), 0);
  EXPECT_EQ(LookupArrayElementType(u"NOPE"), 0);
}

}  // namespace
