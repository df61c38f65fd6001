/*
 * Tests the text-to-number helpers that the compiler uses on written values. The cases cover quote
 * stripping, hex text in 32 bits, float parsing with its rounding and loose syntax, the exact test
 * for the text "1", and a clamped decimal prefix.
 */
#include "core/conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace core;

// Only one quote at the very start and one at the very end are removed; a quote after a blank or
// in the middle stays.
TEST(Conversions, Unquote) {
  EXPECT_EQ(Unquote(u"\"abc\""), u"abc");
  EXPECT_EQ(Unquote(u"\"abc"), u"abc");
  EXPECT_EQ(Unquote(u"abc\""), u"abc");
  EXPECT_EQ(Unquote(u"\""), u"");
  EXPECT_EQ(Unquote(u"\"\""), u"");
  EXPECT_EQ(Unquote(u""), u"");
  EXPECT_EQ(Unquote(u" \"a\""), u" \"a");
  EXPECT_EQ(Unquote(u"a\"b"), u"a\"b");
}

// Hex digits are read in either case and wrap in 32 bits, so nine digits lose the top one and
// FFFFFFFF reads as -1.
TEST(Conversions, HexTextToInt) {
  EXPECT_EQ(HexTextToInt(u"ff"), 255);
  EXPECT_EQ(HexTextToInt(u"FF"), 255);
  EXPECT_EQ(HexTextToInt(u"D800"), 55296);
  EXPECT_EQ(HexTextToInt(u"100000000"), 0);
  EXPECT_EQ(HexTextToInt(u"FFFFFFFF"), -1);
  EXPECT_EQ(HexTextToInt(u""), 0);
  // A stray character repeats the digit before it.
  EXPECT_EQ(HexTextToInt(u"1G"), 0x11);
  EXPECT_EQ(HexTextToInt(u"G1"), 0x01);
}

// Compares raw bits, so negative zero is told apart from zero and float rounding is checked
// exactly.
static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// A comma works as the decimal point, and with several points only the last one counts, so "1.2.3"
// reads as 12.3. Reading stops at the first letter, two minus signs give a positive value, and
// blanks around the number are skipped.
TEST(Conversions, ParseFloatTextValues) {
  struct Case {
    const char16_t* text;
    float value;
  } cases[] = {
      {u"3,5", 3.5f},     {u"  -2.25  ", -2.25f}, {u"1.2.3", 12.3f}, {u".", 0.0f},
      {u"1.", 1.0f},      {u".5", 0.5f},          {u"12abc", 12.0f}, {u"--5", 5.0f},
      {u"99999999999", 99999997952.0f},           {u"", 0.0f},       {u"-10", -10.0f},
      {u"2147483647", 2147483648.0f},             {u"3000000001", 3e9f}, {u"-3000000001", -3e9f},
      {u"4294967296x", 4294967296.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloatText(c.text), c.value);
  // A lone minus, with or without a point, gives negative zero. The bit check is needed because
  // EXPECT_EQ on floats treats it as equal to zero.
  EXPECT_EQ(Bits(ParseFloatText(u"-")), 0x80000000u);
  EXPECT_EQ(Bits(ParseFloatText(u"-.")), 0x80000000u);
}

TEST(Conversions, ParseFloatTextIsCorrectlyRounded) {
  struct Case {
    const char16_t* text;
    uint32_t bits;
  } cases[] = {
      {u"0.15", 0x3E19999Au},  {u"3.14159", 0x40490FD0u}, {u"0.1", 0x3DCCCCCDu},
      {u"65535.5", 0x477FFF80u}, {u"0.25", 0x3E800000u},  {u"1.75", 0x3FE00000u},
      {u"100.75", 0x42C98000u},  {u"16777217.0", 0x4B800000u},  // tie goes to even
  };
  for (const auto& c : cases) EXPECT_EQ(Bits(ParseFloatText(c.text)), c.bits);
}

// "%.9f" prints enough digits for each of these values to read back to the same float.
TEST(Conversions, ParseFloatTextRoundTripsItsOwnOutput) {
  // A float written with enough digits and read back keeps its bits.
  for (float f : {0.1f, 1.0f / 3.0f, 123.456f, 1e-7f, 3.4e38f}) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.9f", static_cast<double>(f));
    String t;
    for (char* p = buf; *p; ++p) t.push_back(static_cast<char16_t>(*p));
    EXPECT_EQ(ParseFloatText(t), f) << buf;
  }
}

// Only the exact text "1" counts: blanks, a leading zero or more digits refuse it.
TEST(Conversions, IsOneText) {
  EXPECT_TRUE(IsOneText(u"1"));
  for (const char16_t* t : {u"0", u"11", u"", u" 1", u"01"}) EXPECT_FALSE(IsOneText(t));
}

// Leading blanks and a sign are accepted, reading stops at the first non-digit, and the result is
// clamped to the int range.
TEST(Conversions, ReadDecimalPrefix) {
  EXPECT_EQ(ReadDecimalPrefix(u"  -42abc"), -42);
  EXPECT_EQ(ReadDecimalPrefix(u"+7"), 7);
  EXPECT_EQ(ReadDecimalPrefix(u"abc"), 0);
  EXPECT_EQ(ReadDecimalPrefix(u"99999999999"), 2147483647);
  EXPECT_EQ(ReadDecimalPrefix(u"-99999999999"), -2147483647 - 1);
}
