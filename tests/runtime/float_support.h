// Float helpers of the runtime tests: operand sets and calls of the float
// routines through the machine.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/runtime/bench_fixture.h"

namespace runtime_bench {

inline uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
inline float FromBits(uint32_t b) { return std::bit_cast<float>(b); }

// Zeros, subnormals, limits, infinities, NaN, powers of two and values one
// unit around them.
std::vector<float> EdgeFloats();
// Random bit patterns over every exponent, and random values of nearby
// exponents (cancellation and rounding ties are frequent among those).
std::vector<float> RandomFloats(size_t count, uint32_t seed);
std::vector<std::pair<float, float>> RandomPairs(size_t count, uint32_t seed);

// Cells used by the float calls.
constexpr uint16_t kLeft = 0xC678, kRight = 0xC67C, kResult = 0xC680;

class FloatTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    M().AllowWrites(0xC678, 0xC68F);
  }
  // (BC) = (HL) op (DE) with three distinct cells.
  float Binary(const std::string& label, float a, float b) {
    M().PokeLong(kLeft, Bits(a));
    M().PokeLong(kRight, Bits(b));
    M().PokeLong(kResult, 0xDEADBEEF);
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    in.bc = kResult;
    lastTstates_ = Run(label, in).tstates;
    return FromBits(M().PeekLong(kResult));
  }
  // The same with the result written over one of the operands.
  float BinaryInPlace(const std::string& label, float a, float b, bool overLeft) {
    M().PokeLong(kLeft, Bits(a));
    M().PokeLong(kRight, Bits(b));
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    in.bc = overLeft ? kLeft : kRight;
    Run(label, in);
    return FromBits(M().PeekLong(overLeft ? kLeft : kRight));
  }
  // (BC) = f((HL)).
  float Unary(const std::string& label, float a) {
    M().PokeLong(kLeft, Bits(a));
    M().PokeLong(kResult, 0xDEADBEEF);
    Registers in;
    in.hl = kLeft;
    in.bc = kResult;
    lastTstates_ = Run(label, in).tstates;
    return FromBits(M().PeekLong(kResult));
  }
  uint64_t lastTstates_ = 0;
};

// True when the two floats are the same bits, or both NaN.
inline bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
}

std::string Describe(float f);

}  // namespace runtime_bench
