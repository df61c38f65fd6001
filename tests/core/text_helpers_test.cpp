/*
 * Checks text helper edge cases: cuts beyond the length, repeated trailing characters including
 * NUL, removing only the final part's last extension, comma splits outside parentheses with an
 * item limit, and line splits at any line ending.
 */
#include "core/text_helpers.h"

#include <gtest/gtest.h>

using namespace core;

TEST(TextHelpers, LeftAndRightCutOrKeepTheText) {
  EXPECT_EQ(LeftText(u"", 3), u"");
  EXPECT_EQ(RightText(u"", 3), u"");
  EXPECT_EQ(LeftText(u"ABC", 5), u"ABC");
  EXPECT_EQ(RightText(u"ABC", 5), u"ABC");
  EXPECT_EQ(LeftText(u"ABC", 2), u"AB");
  EXPECT_EQ(RightText(u"ABC", 2), u"BC");
  EXPECT_EQ(LeftText(u"ABC", 0), u"");
  EXPECT_EQ(RightText(u"ABC", 0), u"");
}

TEST(TextHelpers, StripTrailingChar) {
  EXPECT_EQ(StripTrailingChar(u"1,2,,", u","), u"1,2");
  EXPECT_EQ(StripTrailingChar(u",,,", u","), u"");
  EXPECT_EQ(StripTrailingChar(u"abc", u","), u"abc");
  EXPECT_EQ(StripTrailingChar(String(u"ab\0\0", 4), String(1, u'\0')), u"ab");
}

TEST(TextHelpers, StripExtension) {
  EXPECT_EQ(StripExtension(u"demo.msxproj"), u"demo");
  EXPECT_EQ(StripExtension(u"file.tar.gz"), u"file.tar");
  EXPECT_EQ(StripExtension(u"demo.old/file"), u"demo.old/file");
  EXPECT_EQ(StripExtension(u"demo.old\\file"), u"demo.old\\file");
  EXPECT_EQ(StripExtension(u"noext"), u"noext");
}

// Commas inside parentheses stay in the item. An unclosed parenthesis drops the tail, and a closer
// with no opener yields no items.
TEST(TextHelpers, SplitTopLevelCommas) {
  struct Case {
    String text;
    std::vector<String> items;
  } cases[] = {
      {u"A,B(1,2),C", {u"A", u"B(1,2)", u"C"}},
      {u"", {u""}},
      {u"A,", {u"A", u""}},
      {u"A , B", {u"A ", u" B"}},
      {u"X,F(1,2", {u"X"}},
      {u"A),B", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTopLevelCommas(c.text), c.items);
}

// 300 items are cut to kSplitCapacity.
TEST(TextHelpers, SplitTopLevelCommasKeepsAtMostItsCapacity) {
  String many;
  for (int i = 0; i < 300; ++i) many += u"x,";
  EXPECT_EQ(SplitTopLevelCommas(many).size(), static_cast<size_t>(kSplitCapacity));
}

// A trailing ending adds no empty line. In c\n\r\nd the LF ends c and the CR LF ends one empty
// line.
TEST(TextHelpers, SplitLinesAtCrLfLfAndCrAlike) {
  EXPECT_EQ(SplitLines(u"a\r\nb\r\n"), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(SplitLines(u"a\r\n\r\nb"), (std::vector<String>{u"a", u"", u"b"}));
  EXPECT_EQ(SplitLines(u"a\nb\n"), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(SplitLines(u"a\rb\r"), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(SplitLines(u"a\n\nb\r\rc\n\r\nd"), (std::vector<String>{u"a", u"", u"b", u"", u"c", u"", u"d"}));
  EXPECT_TRUE(SplitLines(u"").empty());
}
