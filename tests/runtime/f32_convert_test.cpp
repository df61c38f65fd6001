// Integer-float conversions, comparisons and ABS against the host.
#include <cmath>
#include <cstdint>

#include "tests/runtime/float_support.h"

namespace runtime_bench {
namespace {

class ConvertTest : public FloatTest {
 protected:
  // The integer goes in HL and the result cell's address in BC. The 0xDEADBEEF fill makes a
  // routine that writes nothing fail instead of passing on a previous result.
  float FromInt(uint16_t value) {
    M().PokeLong(kResult, 0xDEADBEEF);
    Registers in;
    in.hl = value;
    in.bc = kResult;
    Run("i16tof32", in);
    return FromBits(M().PeekLong(kResult));
  }
  float FromByte(uint8_t value) {
    M().PokeLong(kResult, 0xDEADBEEF);
    Registers in;
    // The byte goes in A, the high byte of AF.
    in.af = value << 8;
    in.bc = kResult;
    Run("u8tof32", in);
    return FromBits(M().PeekLong(kResult));
  }
  // DE and BC get marker values so the caller can check they survive. The result comes back in
  // registers, not memory.
  CallResult ToInt(const char* label, float value) {
    M().PokeLong(kLeft, Bits(value));
    Registers in;
    in.hl = kLeft;
    in.de = 0x1234;
    in.bc = 0x5678;
    return Run(label, in);
  }
  // Both operands are written to their cells, and the answer comes back in the flags of the
  // returned registers.
  CallResult Compare(const char* label, float a, float b) {
    M().PokeLong(kLeft, Bits(a));
    M().PokeLong(kRight, Bits(b));
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    return Run(label, in);
  }
};

// Truncated toward zero, low 16 bits; NaN and infinities 0.
uint16_t HostToInt(float f) {
  // The 9.2e18 bound keeps the int64 cast below in range. Nothing is lost, since every float of
  // 2^39 or more is a multiple of 2^16 and has 0 in its low 16 bits.
  if (!std::isfinite(f) || std::fabs(f) >= 9.2e18f) return 0;  // low 16 bits are 0 from 2^39 on
  // Truncating through double and int64 before narrowing gives the low 16 bits. For example,
  // 70000.9 becomes 70000, which is 4464; -1.5 becomes -1, which is 0xFFFF.
  return static_cast<uint16_t>(static_cast<int64_t>(std::trunc(static_cast<double>(f))));
}

// Edge values, 3000 random floats, 3000 sevenths and fixed values around the 8-, 16- and 32-bit
// bounds.
std::vector<float> IntegerishFloats() {
  std::vector<float> values = EdgeFloats();
  for (float f : RandomFloats(3000, 99)) values.push_back(f);
  std::mt19937 random(3);
  for (int i = 0; i < 3000; ++i) {
    // The numerator runs from -100000 to 100000, so the values lie within about ±14286 and most
    // have a fraction.
    values.push_back(static_cast<float>(static_cast<int32_t>(random() % 200001) - 100000) / 7.0f);
  }
  for (float f : {0.999999f, 1.0f, 1.5f, -1.5f, 32767.99f, 32768.0f, -32768.0f, -32769.0f, 65535.0f,
                  65536.0f, 70000.9f, -0.5f, 2147483648.0f, 4294967296.0f, 1099511627776.0f}) {
    values.push_back(f);
  }
  return values;
}

TEST_F(ConvertTest, EveryIntegerToFloat) {
  for (uint32_t v = 0; v < 65536; ++v) {
    // Values 0x8000 to 0xFFFF are read as negative, for example 0xFFFF as -1.0. Every int16 is
    // exact in a float, so the bits must match.
    float want = static_cast<float>(static_cast<int16_t>(v));
    ASSERT_EQ(Bits(FromInt(static_cast<uint16_t>(v))), Bits(want)) << static_cast<int16_t>(v);
  }
}

TEST_F(ConvertTest, EveryByteToFloat) {
  for (int v = 0; v < 256; ++v) {
    ASSERT_EQ(Bits(FromByte(static_cast<uint8_t>(v))), Bits(static_cast<float>(v))) << v;
  }
}

TEST_F(ConvertTest, FloatToIntegerAndByte) {
  for (float f : IntegerishFloats()) {
    auto r = ToInt("f32toi16", f);
    // f32toi16 returns its result in HL.
    ASSERT_EQ(r.regs.hl, HostToInt(f)) << Describe(f);
    ASSERT_EQ(r.regs.de, 0x1234) << "DE kept";
    ASSERT_EQ(r.regs.bc, 0x5678) << "BC kept";
    auto b = ToInt("f32tou8", f);
    // f32tou8 returns the low byte in A, for example 300.0 gives 44.
    ASSERT_EQ(b.regs.A(), HostToInt(f) & 0xFF) << Describe(f);
    ASSERT_EQ(b.regs.de, 0x1234) << "DE kept";
  }
}

// The whole part toward zero, as a float; below 1 in size it is +0, and a
// NaN keeps its bits.
float HostWholePart(float f) {
  if (std::isnan(f)) return f;
  float whole = std::trunc(f);
  // Truncation keeps the sign of zero: -0.5 gives -0.0. Zero is turned into +0 here, so the
  // routine must return +0 for every value below 1 in size.
  return whole == 0 ? 0.0f : whole;
}

TEST_F(ConvertTest, WholePartOfEveryFloat) {
  std::vector<float> values = IntegerishFloats();
  // Values near 2^23 and 2^24, where the last fraction bits vanish, and halves on both sides.
  for (float f : {0.5f, -0.5f, -0.0f, 40000.5f, -40000.5f, 162889.9f, 8388607.5f, -8388607.5f, 8388608.0f,
                  16777215.0f, 3e9f, 1.9999999f, -1.0000001f, 255.99998f, 65536.5f})
    values.push_back(f);
  for (float f : values) {
    const uint32_t want = Bits(HostWholePart(f));
    ASSERT_EQ(Bits(Unary("f32int", f)), want) << Describe(f);
    M().PokeLong(kLeft, Bits(f));
    Registers in;
    in.hl = kLeft;
    // HL and BC name the same cell, so the result is written over its own operand.
    in.bc = kLeft;
    Run("f32int", in);
    ASSERT_EQ(M().PeekLong(kLeft), want) << "in place: " << Describe(f);
  }
}

TEST_F(ConvertTest, Comparisons) {
  std::vector<float> values = EdgeFloats();
  for (float f : RandomFloats(150, 8)) values.push_back(f);
  for (float a : values) {
    for (float b : values) {
      // Carry must equal a > b. A NaN operand therefore needs a clear carry, and HL and DE must
      // come back unchanged.
      auto greater = Compare("func_cmp_hl_de", a, b);
      ASSERT_EQ(greater.regs.Carry(), a > b) << Describe(a) << " > " << Describe(b);
      ASSERT_EQ(greater.regs.hl, kLeft);
      ASSERT_EQ(greater.regs.de, kRight);
      auto equal = Compare("func_egual_hl_de", a, b);
      // The zero flag must equal a == b, so +0 and -0 count as equal and NaN never equals
      // anything.
      ASSERT_EQ(equal.regs.Zero(), a == b) << Describe(a) << " = " << Describe(b);
    }
  }
}

TEST_F(ConvertTest, Abs) {
  for (float f : IntegerishFloats()) {
    float got = Unary("f32abs", f);
    // SameFloat accepts any NaN for a NaN input, since fabs keeps it a NaN.
    ASSERT_TRUE(SameFloat(got, std::fabs(f))) << Describe(f);
  }
}

}  // namespace
}  // namespace runtime_bench

namespace runtime_bench {
namespace {

class SqrtTest : public FloatTest {};

TEST_F(SqrtTest, CorrectlyRounded) {
  std::vector<float> values = EdgeFloats();
  // Random values are made nonnegative. The negative edge values stay, and for those the host's
  // sqrt gives a NaN that the routine must match as a NaN.
  for (float f : RandomFloats(40000, 21)) values.push_back(std::fabs(f));
  // The integers 0 to 1999 include the perfect squares, whose roots are exact.
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<float>(i));
  for (float f : values) {
    float got = Unary("f32sqrt", f);
    float want = std::sqrt(f);
    ASSERT_TRUE(SameFloat(got, want)) << Describe(f) << " -> " << Describe(got) << ", want " << Describe(want);
  }
}

// Squares of random floats and their neighbours: remainders of zero and of
// one unit either way, where the digit steps' restore paths decide.
TEST_F(SqrtTest, NearSquares) {
  for (float r : RandomFloats(6000, 33)) {
    // The product is rounded, so it is near a square, not always exactly one. Products that
    // overflow to infinity or underflow to zero are skipped.
    float square = std::fabs(r) * std::fabs(r);
    if (!std::isfinite(square) || square == 0) continue;
    for (float f : {std::nextafter(square, 0.0f), square, std::nextafter(square, INFINITY)}) {
      float got = Unary("f32sqrt", f);
      float want = std::sqrt(f);
      ASSERT_TRUE(SameFloat(got, want)) << Describe(f) << " -> " << Describe(got) << ", want " << Describe(want);
    }
  }
}

}  // namespace
}  // namespace runtime_bench
