// Float to text against the host's correctly rounded decimal conversion,
// with the library's layout rules.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/runtime/float_support.h"

namespace runtime_bench {
namespace {

// 7 significant digits, ties to even (the host's printf rounds the exact
// binary value), trailing zeros dropped; plain form for exponents -5 to 6
// unless longer than 13 characters.
std::string HostText(float f) {
  // The NaN and infinity texts are fixed strings, and zero of either sign is "0".
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f < 0 ? "-Inf" : "Inf";
  if (f == 0) return "0";
  char buffer[64];
  // A double holds the float exactly, so %.6e rounds the exact binary value to 7 digits. The
  // output has the form d.dddddde±XX: digit 0, a point, six digits, then the exponent from index 9
  // on.
  std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(f)));
  std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 6);
  // atoi reads the exponent's sign too.
  int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string sign = f < 0 ? "-" : "";
  int n = static_cast<int>(digits.size());
  // Plain form covers exponents -5 to 6. For example, 12345678 has exponent 7 and goes to the E
  // form, "1.234568E+07".
  if (exponent >= -5 && exponent <= 6) {
    if (exponent >= 0) {
      std::string text = sign;
      // The digits are padded with zeros up to the units digit, and the point goes after
      // exponent+1 digits. For example, "1" with exponent 2 gives "100", and "3141593" with
      // exponent 0 gives "3.141593".
      for (int i = 0; i < std::max(n, exponent + 1); ++i) {
        if (i == exponent + 1) text += ".";
        text += i < n ? digits[i] : '0';
      }
      return text;
    }
    // With a negative exponent, 1.234568e-5 gives "0.00001234568", which is 13 characters and
    // stays plain. With a minus sign it is 14 characters and falls through to "-1.234568E-05".
    std::string text = sign + "0." + std::string(-exponent - 1, '0') + digits;
    if (text.size() <= 13) return text;
  }
  std::string text = sign + digits.substr(0, 1);
  if (n > 1) text += "." + digits.substr(1);
  char tail[16];
  // The exponent is signed and has at least two digits, as in "E-07" or "E+38".
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

class TextTest : public FloatTest {
 protected:
  std::string ToText(float f) {
    // This buffer lies above the cells FloatTest opens for writing, so it is opened here.
    const uint16_t buffer = 0xC690;
    M().AllowWrites(buffer, buffer + 255);
    // The '#' fill makes any character the routine leaves unwritten show up in the text read back.
    for (int i = 0; i < 20; ++i) M().Poke(buffer + i, '#');
    M().PokeLong(kLeft, Bits(f));
    Registers in;
    in.hl = kLeft;
    in.bc = buffer;
    lastTstates_ = Run("f32toa", in).tstates;
    return M().PeekText(buffer, 40);
  }
};

TEST_F(TextTest, WorkedExamples) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{1.0f, "1"},          {-1.0f, "-1"},         {0.5f, "0.5"},          {12.0f, "12"},
               {0.1f, "0.1"},        {3.14159265f, "3.141593"}, {1234567.0f, "1234567"}, {9999999.0f, "9999999"},
               {1e7f, "1E+07"},      {12345678.0f, "1.234568E+07"}, {1e-5f, "0.00001"},   {1.5e10f, "1.5E+10"},
               {1e-7f, "1E-07"},     {-0.0001234f, "-0.0001234"},   {0.0f, "0"},         {-0.0f, "0"},
               {100.0f, "100"},      {1234567.5f, "1234568"},       {1234566.5f, "1234566"},
               {FromBits(1), "1.401298E-45"}, {3.4028235e38f, "3.402823E+38"},
               {-1.2345678e-5f, "-1.234568E-05"}, {1.2345678e-5f, "0.00001234568"}};
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.text) << Describe(c.value);
}

TEST_F(TextTest, MatchesHostAndFitsThirteenCharacters) {
  std::vector<float> values = EdgeFloats();
  for (float f : RandomFloats(6000, 31)) values.push_back(f);
  std::mt19937 random(5);
  // Hundredths within ±10000, mostly in the plain-form range and with many trailing zeros to drop.
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<float>(static_cast<int>(random() % 2000001) - 1000000) / 100.0f);
  for (float f : values) {
    std::string got = ToText(f);
    ASSERT_EQ(got, HostText(f)) << Describe(f);
    // The text must also fit in 13 characters.
    ASSERT_LE(got.size(), 13u) << Describe(f);
  }
}

}  // namespace
}  // namespace runtime_bench

namespace runtime_bench {
namespace {

class ParseTest : public FloatTest {
 protected:
  float Parse(const std::string& text) {
    const uint16_t buffer = 0xC690;
    M().PokeText(buffer, text);
    M().PokeLong(kResult, 0xDEADBEEF);
    Registers in;
    in.hl = buffer;
    in.bc = kResult;
    // The text's address goes in HL and the result cell's in BC. The cell starts as 0xDEADBEEF, so
    // a missing write fails.
    lastTstates_ = Run("atof32", in).tstates;
    return FromBits(M().PeekLong(kResult));
  }
};

TEST_F(ParseTest, Forms) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"0", 0.0f},       {"1", 1.0f},         {"-1", -1.0f},      {"+2.5", 2.5f},
               {"  3.25", 3.25f}, {".5", 0.5f},        {"5.", 5.0f},       {"1E3", 1000.0f},
               {"1e-3", 0.001f},  {"-2.5E+2", -250.0f}, {"12abc", 12.0f},  {"abc", 0.0f},
               {"", 0.0f},        {"0.1", 0.1f},       {"3.14159", 3.14159f}, {"1E40", INFINITY},
               {"1E-50", 0.0f},   {"-0", -0.0f},       {"0.000001", 1e-6f}, {"1.2.3", 1.2f},
               {"1E", 1.0f},      {"123456789", 123456789.0f}, {"1234567890123", 1234567890123.0f},
               {"3.4028235E38", 3.4028235e38f}, {"3.5E38", INFINITY}, {"1.401298E-45", 1.401298e-45f},
               {"7E-46", 0.0f},   {"7.1E-46", 1.401298e-45f}, {"0.0000000000000000000001", 1e-22f},
               {"1E-256", 0.0f},  {"1E-255", 0.0f},   {"1E+999999", INFINITY}, {"1E-999999", 0.0f}};
  for (const auto& c : cases) {
    float got = Parse(c.text);
    EXPECT_TRUE(SameFloat(got, c.value)) << "\"" << c.text << "\" -> " << Describe(got) << ", want " << Describe(c.value);
  }
}

TEST_F(ParseTest, NineDigitsCorrectlyRounded) {
  std::mt19937 random(17);
  for (int i = 0; i < 4000; ++i) {
    // The nine digits are split at the thousands, for example 123456789 gives "123456.789". The
    // fraction is not zero-padded, so the text can carry fewer digits.
    uint32_t digits = random() % 1000000000u;
    // The exponent runs from -50 to 39, covering underflow, subnormals and overflow.
    int exponent = static_cast<int>(random() % 90) - 50;
    char text[40];
    std::snprintf(text, sizeof text, "%s%u.%uE%d", (i & 1) ? "-" : "", digits / 1000u, digits % 1000u,
                  exponent);
    // the text as the host reads it, correctly rounded
    float want = std::strtof(text, nullptr);
    float got = Parse(text);
    ASSERT_TRUE(SameFloat(got, want)) << text << " -> " << Describe(got) << ", want " << Describe(want);
  }
}

TEST_F(ParseTest, ReadsBackTheTextOfEveryFloat) {
  // f32toa's 7 digits read back to the nearest float of that decimal value.
  for (float f : RandomFloats(1500, 4)) {
    if (!std::isfinite(f)) continue;
    char text[40];
    // This is the same 7-digit significand that f32toa produces, in %.6e layout.
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(f));
    float want = std::strtof(text, nullptr);
    ASSERT_TRUE(SameFloat(Parse(text), want)) << text;
  }
}

}  // namespace
}  // namespace runtime_bench
