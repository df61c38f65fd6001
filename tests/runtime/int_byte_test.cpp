// Integer and byte helpers against C++ on every byte input and random words.
#include <cstdint>
#include <random>
#include <string>

#include "tests/runtime/bench_fixture.h"

namespace runtime_bench {
namespace {

class IntByteTest : public RuntimeTest {};

// Fifteen fixed words around the byte and sign boundaries, then 300 words from an mt19937 seeded
// with 1234, so every run tests the same 315 words.
std::vector<uint16_t> SampleWords() {
  std::vector<uint16_t> words = {0, 1, 2, 3, 7, 10, 255, 256, 1000, 32767, 32768, 32769, 65535, 65534, 0x1234};
  std::mt19937 random(1234);
  for (int i = 0; i < 300; ++i) words.push_back(static_cast<uint16_t>(random()));
  return words;
}

// C holds one factor and D, the high byte of DE, the other. Only the low 8 bits of the product
// come back in A, e.g. 16*17 = 272 gives 16.
TEST_F(IntByteTest, ByteTimesByteEveryPair) {
  for (int c = 0; c < 256; ++c) {
    for (int d = 0; d < 256; ++d) {
      Registers in;
      in.bc = c;
      in.de = d << 8;
      auto r = Run("C_Time_D", in);
      ASSERT_EQ(r.regs.A(), (c * d) & 0xFF) << c << "*" << d;
    }
  }
}

TEST_F(IntByteTest, ByteDivideEveryPair) {
  for (int c = 0; c < 256; ++c) {
    for (int d = 0; d < 256; ++d) {
      Registers in;
      in.bc = c;
      in.de = d << 8;
      auto r = Run("C_Div_D", in);
      // A zero divisor is expected to give quotient 255 and to leave the dividend as the
      // remainder. Otherwise, e.g. 200/7 gives 28 in C and 4 in A.
      int quotient = d == 0 ? 255 : c / d;
      int remainder = d == 0 ? c : c % d;
      ASSERT_EQ(r.regs.bc & 0xFF, quotient) << c << "/" << d;
      ASSERT_EQ(r.regs.A(), remainder) << c << "%" << d;
    }
  }
}

TEST_F(IntByteTest, WordDivideByByte) {
  for (uint16_t hl : SampleWords()) {
    for (int d = 0; d < 256; ++d) {
      Registers in;
      in.hl = hl;
      in.de = d << 8;
      auto r = Run("Div_HL_D", in);
      // HL/D. Dividing by zero gives $FFFF with the low byte of HL in A. Otherwise, e.g. 1000/7
      // gives 142 in HL and 6 in A.
      ASSERT_EQ(r.regs.hl, d == 0 ? 0xFFFF : hl / d) << hl << "/" << d;
      ASSERT_EQ(r.regs.A(), d == 0 ? (hl & 0xFF) : hl % d) << hl << "%" << d;
    }
  }
}

TEST_F(IntByteTest, WordTimesByteAndWordPlusByte) {
  for (uint16_t w : SampleWords()) {
    for (int a = 0; a < 256; ++a) {
      Registers in;
      in.de = w;
      // A sits in the high byte of AF. The products and sums wrap to 16 bits, e.g. 65535*2 gives
      // 65534. HL is loaded only for the second call, so both runs share one register set.
      in.af = a << 8;
      ASSERT_EQ(Run("DE_Times_A", in).regs.hl, static_cast<uint16_t>(w * a)) << w << "*" << a;
      in.hl = w;
      ASSERT_EQ(Run("add_hl_a", in).regs.hl, static_cast<uint16_t>(w + a)) << w << "+" << a;
    }
  }
}

TEST_F(IntByteTest, WordTimesWord) {
  auto words = SampleWords();
  for (uint16_t a : words) {
    for (uint16_t b : words) {
      Registers in;
      in.de = a;
      in.bc = b;
      ASSERT_EQ(Run("DE_Times_BC", in).regs.hl, static_cast<uint16_t>(a * b)) << a << "*" << b;
    }
  }
}

TEST_F(IntByteTest, SignedCompares) {
  auto words = SampleWords();
  for (uint16_t a : words) {
    for (uint16_t b : words) {
      Registers in;
      in.hl = a;
      in.de = b;
      // The words compare as int16, so $8000 counts as -32768 and is less than 1. The first
      // routine reports "less" through the zero flag, the second as A = 0 (else 255). Both must
      // leave HL and DE as they were.
      bool less = static_cast<int16_t>(a) < static_cast<int16_t>(b);
      auto r1 = Run("func_hl_cp_de_1", in);
      ASSERT_EQ(r1.regs.Zero(), less) << int16_t(a) << "<" << int16_t(b);
      ASSERT_EQ(r1.regs.hl, a);
      ASSERT_EQ(r1.regs.de, b);
      auto r2 = Run("func_hl_cp_de_2", in);
      ASSERT_EQ(r2.regs.A(), less ? 0 : 255);
      ASSERT_EQ(r2.regs.hl, a);
      ASSERT_EQ(r2.regs.de, b);
    }
  }
}

TEST_F(IntByteTest, BitwiseAndModulo) {
  auto words = SampleWords();
  for (uint16_t a : words) {
    for (uint16_t b : words) {
      Registers in;
      in.hl = a;
      in.de = b;
      ASSERT_EQ(Run("bool_and", in).regs.hl, a & b);
      ASSERT_EQ(Run("bool_or", in).regs.hl, a | b);
      ASSERT_EQ(Run("bool_xor", in).regs.hl, a ^ b);
      int16_t sa = static_cast<int16_t>(a), sb = static_cast<int16_t>(b);
      // A divisor of 0 leaves the dividend and -1 gives 0. Otherwise the expectation is C++'s
      // truncating remainder, whose sign follows the dividend: -7 % 3 = -1, stored as 65535.
      int expected = sb == 0 ? sa : (sb == -1 ? 0 : sa % sb);
      ASSERT_EQ(Run("op_module", in).regs.hl, static_cast<uint16_t>(expected)) << sa << "%" << sb;
    }
  }
}

TEST_F(IntByteTest, HexText) {
  const uint16_t buffer = 0xC690;
  M().AllowWrites(buffer, buffer + 16);
  for (uint32_t v : {0u, 1u, 9u, 10u, 15u, 16u, 255u, 256u, 0x1000u, 0xABCDu, 0xFFFFu, 0x0F0Fu}) {
    // The digits are written over 'x' bytes, so the byte after them shows whether the routine
    // wrote one byte too many.
    for (int i = 0; i < 8; ++i) M().Poke(buffer + i, 'x');
    Registers in;
    in.hl = static_cast<uint16_t>(v);
    in.de = buffer;
    auto r = Run("IntNum2Hex2", in);
    char expected[8];
    // The expected text is uppercase hex without leading zeros, e.g. $0F0F gives "F0F", and DE
    // must then point 3 bytes past the buffer.
    std::snprintf(expected, sizeof expected, "%X", v);
    std::string text(expected);
    EXPECT_EQ(r.regs.de, buffer + text.size()) << v;
    std::string written;
    for (size_t i = 0; i < text.size(); ++i) written.push_back(static_cast<char>(M().Peek(buffer + i)));
    EXPECT_EQ(written, text);
    EXPECT_EQ(M().Peek(buffer + text.size()), 'x') << "no byte past the digits";
  }
}

TEST_F(IntByteTest, TextToInteger) {
  struct Case {
    const char* text;
    uint16_t value;
  } cases[] = {{"0", 0},        {"12", 12},     {"  42", 42},    {"-5", 65531},  {"+7x", 7},
               {"32767", 32767}, {"-32768", 32768}, {"65535", 65535}, {"65536", 0},  {"abc", 0},
               {"", 0},          {"-", 0},       {"12.7", 12},    {" - 3", 0},     {"99999", 34463}};
  const uint16_t text = 0xC690;
  for (const auto& c : cases) {
    M().PokeText(text, c.text);
    Registers in;
    in.de = text;
    EXPECT_EQ(Run("atoi16", in).regs.hl, c.value) << "\"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace runtime_bench
