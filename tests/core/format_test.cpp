/*
 * Checks FormatHex4, which prints the low 16 bits of a value as four upper-case hex digits
 * (0x12345 gives 2345, -1 gives FFFF), and FormatDateTime's layout: day, month name, year of any
 * width, two blanks, time.
 */
#include "core/format.h"

#include <gtest/gtest.h>

using namespace core;

TEST(Format, Hex4TakesTheLow16Bits) {
  EXPECT_EQ(FormatHex4(16384), u"4000");
  EXPECT_EQ(FormatHex4(0xC678), u"C678");
  EXPECT_EQ(FormatHex4(10), u"000A");
  EXPECT_EQ(FormatHex4(0x12345), u"2345");
  EXPECT_EQ(FormatHex4(-1), u"FFFF");
  EXPECT_EQ(FormatHex4(0), u"0000");
  EXPECT_EQ(FormatHex4(65536), u"0000");
}

TEST(Format, DateTime) {
  EXPECT_EQ(FormatDateTime({2024, 3, 5, 14, 7, 9}), u"05 Mar 2024  14:07:09");
  EXPECT_EQ(FormatDateTime({2025, 1, 1, 0, 0, 1}), u"01 Jan 2025  00:00:01");
  EXPECT_EQ(FormatDateTime({987, 12, 31, 23, 59, 59}), u"31 Dec 987  23:59:59");
  EXPECT_EQ(FormatDateTime({12345, 6, 15, 12, 0, 0}), u"15 Jun 12345  12:00:00");
}
