/*
 * Builds the operand sets for the float routine tests: a fixed edge set in both signs, seeded
 * random single values, seeded random pairs in four rotating shapes, and Describe for failure
 * messages. Every generator seeds its own std::mt19937, so the same count and seed give the same
 * sequence each run and a failure repeats.
 */
#include "tests/runtime/float_support.h"

#include <cstdio>
#include <limits>

namespace runtime_bench {

std::vector<float> EdgeFloats() {
  std::vector<float> base = {
      0.0f, 1.0f, 2.0f, 0.5f, 3.0f, 10.0f, 0.1f, 1.0f / 3.0f, 1.5f, 100.0f, 65535.0f, 65536.0f,
      32767.0f, 32768.0f, 16777215.0f, 16777216.0f, 8388608.5f,
      std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
      std::numeric_limits<float>::denorm_min(), FromBits(0x007FFFFF), FromBits(0x00400000),
      std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
      std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), std::nextafter(2.0f, 0.0f),
      FromBits(0x7F7FFFFE), FromBits(0x00800001), FromBits(0x3F800001), FromBits(0x4B7FFFFF),
      1e-30f, 1e30f, 1e-38f, 1e38f, 2e-45f, 5.9604645e-08f /* 2^-24 */, 1.1920929e-07f /* 2^-23 */,
  };
  std::vector<float> out;
  // Each base value is kept along with its negation, which adds -0, a negative NaN and the
  // negative limits.
  for (float f : base) {
    out.push_back(f);
    out.push_back(-f);
  }
  return out;
}

std::vector<float> RandomFloats(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<float> out;
  while (out.size() < count) {
    uint32_t bits = random();
    // One value in four (indices 0, 4, 8 and so on) gets a biased exponent of 119 to 135, so its
    // size lies between 2^-8 and 2^8. The others keep raw bits, which include subnormals,
    // infinities and NaNs.
    if ((out.size() & 3) == 0) {
      // exponents near 127 (values 2^-8 .. 2^8) for typical program values
      bits = (bits & 0x807FFFFF) | ((119 + random() % 17) << 23);
    }
    out.push_back(FromBits(bits));
  }
  return out;
}

std::vector<std::pair<float, float>> RandomPairs(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::pair<float, float>> out;
  while (out.size() < count) {
    uint32_t a = random(), b = random();
    // The shape rotates with the index, so the count decides how many pairs of each shape there
    // are.
    switch (out.size() % 4) {
      case 0:  // any bits
        break;
      case 1: {  // exponents within 30 of each other
        uint32_t ea = (a >> 23) & 0xFF;
        int eb = static_cast<int>(ea) + static_cast<int>(random() % 61) - 30;
        // The clamp to 254 keeps b finite whatever a's exponent is; a itself may still be an
        // infinity or a NaN.
        eb = std::max(0, std::min(254, eb));
        b = (b & 0x807FFFFF) | (static_cast<uint32_t>(eb) << 23);
        break;
      }
      case 2: {  // equal exponents, few mantissa bits apart: cancellation
        // b shares a's sign, exponent and top 15 mantissa bits, and only its low 8 bits differ.
        b = (a & 0xFFFFFF00) | (b & 0xFF);
        break;
      }
      default: {  // short mantissas: exact results and ties
        // a keeps 7 mantissa bits and b keeps 4, so many results are exact or fall exactly halfway
        // between two floats.
        a &= 0xFFFF0000;
        b &= 0xFFF80000;
        break;
      }
    }
    out.push_back({FromBits(a), FromBits(b)});
  }
  return out;
}

std::string Describe(float f) {
  char text[64];
  // Nine significant digits tell any two floats apart, and the hex form shows the exact bits.
  std::snprintf(text, sizeof text, "%.9g (%08X)", static_cast<double>(f), Bits(f));
  return text;
}

}  // namespace runtime_bench
