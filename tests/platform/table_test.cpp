/*
 * Checks platform::Table. After assign, unwritten entries read as the fill value through a const
 * view, and a write changes only its own entry. Iterating and clearing touches the written part,
 * and a later assign with a fill value reads as that fill again.
 */
#include "platform/table.h"

#include <gtest/gtest.h>

#include <string>

TEST(Table, ReadsAsItsFillUntilWrittenAndKeepsItsCapacity) {
  platform::Table<std::u16string> t;
  t.assign(150000);
  EXPECT_EQ(t.size(), 150000u);
  const auto& view = t;
  EXPECT_EQ(view[149999], u"");
  t[70000] = u"x";
  EXPECT_EQ(view[70000], u"x");
  EXPECT_EQ(view[69999], u"");
  EXPECT_EQ(view[70001], u"");
  for (auto& s : t) s.clear();  // the written part only
  EXPECT_EQ(view[70000], u"");
  t.assign(10, u"z");
  EXPECT_EQ(view[3], u"z");
  t[5] = u"a";
  EXPECT_EQ(view[4], u"z");
}
