// The elementary functions (sin, cos, tan, atan, pow) against the host's
// double-precision libm rounded to float, and the random generator against
// a host model of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {
namespace {

// Bit patterns let results be compared exactly, with -0.0 kept apart from 0.0.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float FromBits(uint32_t b) { return std::bit_cast<float>(b); }

// The full library holds every file of func/f32 and func/msx.
const RuntimeImage& ElementaryImage() { return FullLibrary(); }

// Distance in units in the last place between two finite floats of the
// same sign region (the ordered integer representation).
int64_t UlpDistance(float a, float b) {
  // The key maps the sign-magnitude pattern onto ordered integers: a negative float becomes its
  // negated magnitude, so 0.0 and -0.0 both give 0, and the smallest positive and negative
  // denormals lie 2 apart.
  auto key = [](float f) {
    int64_t bits = Bits(f);
    return bits & 0x80000000 ? -(bits & 0x7FFFFFFF) : bits;
  };
  return std::llabs(key(a) - key(b));
}

std::string Describe(float f) {
  char text[64];
  // Nine significant digits identify any float, and the hex pattern shows the exact bits.
  std::snprintf(text, sizeof text, "%.9g (%08X)", static_cast<double>(f), Bits(f));
  return text;
}

// Three four-byte cells: argument, second argument and result. SetUp opens 0xC678 to 0xC68F for
// writes, which covers all three.
constexpr uint16_t kLeft = 0xC678, kRight = 0xC67C, kResult = 0xC680;

class ElementaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ElementaryImage().error.empty()) << ElementaryImage().error;
    // Each test gets a fresh machine, so no state or seed carries over between tests.
    machine_ = std::make_unique<Z80Machine>();
    machine_->Load(RuntimeImage::kOrigin, ElementaryImage().bytes);
    machine_->AllowWrites(0xC678, 0xC68F);
  }

  uint16_t Label(const std::string& name) const { return ElementaryImage().Address(name); }

  CallResult Run(const std::string& label, const Registers& in) {
    // A routine still running after 3,000,000 T-states counts as not returned.
    CallResult result = machine_->Call(Label(label), in, 3000000);
    EXPECT_TRUE(result.returned) << label << " did not return";
    EXPECT_TRUE(machine_->BadWrites().empty()) << label << " wrote outside its cells";
    // Kept for Tally, which averages the T-states of each call and keeps the largest.
    tstates_ = result.tstates;
    return result;
  }

  float Unary(const std::string& label, float x, uint16_t result = kResult) {
    // The sentinel makes a routine that never writes its result fail, instead of showing the
    // previous call's value. It is skipped when the result cell is the argument, which it would
    // overwrite.
    if (result != kLeft) machine_->PokeLong(result, 0xDEADBEEF);
    machine_->PokeLong(kLeft, Bits(x));
    Registers in;
    // HL points at the argument and BC at the result cell; Binary adds DE for the second argument.
    in.hl = kLeft;
    in.bc = result;
    Run(label, in);
    return FromBits(machine_->PeekLong(result));
  }

  float Binary(const std::string& label, float a, float b, uint16_t result = kResult) {
    machine_->PokeLong(kLeft, Bits(a));
    machine_->PokeLong(kRight, Bits(b));
    if (result != kLeft && result != kRight) machine_->PokeLong(result, 0xDEADBEEF);
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    in.bc = result;
    Run(label, in);
    return FromBits(machine_->PeekLong(result));
  }

  Z80Machine& M() { return *machine_; }
  uint64_t tstates_ = 0;

 private:
  std::unique_ptr<Z80Machine> machine_;
};

// Worst error of one function over a set of arguments, with T-states.
struct Tally {
  int64_t worstUlp = 0;
  float worstArg = 0;
  uint64_t totalT = 0, worstT = 0, count = 0, inexact = 0;
  void Add(float x, int64_t ulp, uint64_t t) {
    // Any ulp above 0 means the result is not the correctly rounded host value; on ties the first
    // argument with the worst error is kept.
    if (ulp > 0) ++inexact;
    if (ulp > worstUlp) {
      worstUlp = ulp;
      worstArg = x;
    }
    totalT += t;
    worstT = std::max(worstT, t);
    ++count;
  }
  void Print(const char* name) const {
    // The average is integer division and is 0 when nothing was added.
    std::printf("%-6s max %lld ulp (at %s), %llu not correctly rounded, T-states avg %llu, worst %llu over %llu arguments\n",
                name, static_cast<long long>(worstUlp), Describe(worstArg).c_str(),
                static_cast<unsigned long long>(inexact),
                static_cast<unsigned long long>(count ? totalT / count : 0),
                static_cast<unsigned long long>(worstT), static_cast<unsigned long long>(count));
  }
};

// Arguments of the trigonometric tests: random values up to 100, values
// near multiples of pi/2 (the hardest reductions), small ones.
std::vector<float> TrigArguments() {
  std::vector<float> out;
  // Fixed seeds make the arguments the same on every run, so a failure repeats.
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> wide(-100.0f, 100.0f), narrow(-7.0f, 7.0f);
  for (int i = 0; i < 6000; ++i) out.push_back(wide(random));
  for (int i = 0; i < 4000; ++i) out.push_back(narrow(random));
  // For each nonzero k from -64 to 64, the float nearest k pi/2 and three neighbours on either
  // side, reached by stepping its bit pattern.
  for (int k = -64; k <= 64; ++k) {
    if (k == 0) continue;
    float near = static_cast<float>(k * M_PI / 2);
    for (int step = -3; step <= 3; ++step) out.push_back(FromBits(Bits(near) + step));
  }
  out.push_back(9.42477798f);  // 3 pi, the closest float below 100
  // Magnitudes from 2^-12 up to below 2^7, with a random 23-bit fraction and alternating signs.
  for (int e = -12; e <= 6; ++e) {
    for (int i = 0; i < 40; ++i) {
      float m = 1.0f + static_cast<float>(random() % 8388608) / 8388608.0f;
      out.push_back(std::ldexp(m, e) * (i % 2 ? -1.0f : 1.0f));
    }
  }
  return out;
}

struct TrigCase {
  const char* label;
  double (*host)(double);
};

// Indexed by the test parameter: 0 sin, 1 cos, 2 tan. The host functions work in double and are
// rounded to float for comparison.
const TrigCase kTrig[] = {{"f32sin", std::sin}, {"f32cos", std::cos}, {"f32tan", std::tan}};

class TrigTest : public ElementaryTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrigTest, WithinOneUnitUpTo100) {
  const TrigCase& f = kTrig[GetParam()];
  Tally tally;
  for (float x : TrigArguments()) {
    float got = Unary(f.label, x);
    float want = static_cast<float>(f.host(x));
    int64_t ulp = UlpDistance(got, want);
    tally.Add(x, ulp, tstates_);
    ASSERT_LE(ulp, 1) << f.label << "(" << Describe(x) << ") = " << Describe(got) << ", want "
                      << Describe(want);
  }
  tally.Print(f.label);
}

TEST_P(TrigTest, LargeArgumentsStayClose) {
  // The reduction covers every float; far out it keeps 2^-38 of g.
  const TrigCase& f = kTrig[GetParam()];
  std::mt19937 random(7);
  Tally tally;
  for (int i = 0; i < 1500; ++i) {
    // Sign and mantissa are random and the exponent field runs from 134 to 253, so |x| runs from
    // 2^7 up to below 2^127; 2 ulp are allowed.
    uint32_t bits = (random() & 0x807FFFFF) | ((134 + random() % 120) << 23);
    float x = FromBits(bits);
    float got = Unary(f.label, x);
    float want = static_cast<float>(f.host(x));
    int64_t ulp = UlpDistance(got, want);
    tally.Add(x, ulp, tstates_);
    ASSERT_LE(ulp, 2) << f.label << "(" << Describe(x) << ") = " << Describe(got) << ", want "
                      << Describe(want);
  }
  tally.Print(f.label);
}

TEST_P(TrigTest, SpecialArguments) {
  const TrigCase& f = kTrig[GetParam()];
  const bool isCos = GetParam() == 1;
  const float inf = std::numeric_limits<float>::infinity();
  // Infinities and NaN give NaN.
  EXPECT_TRUE(std::isnan(Unary(f.label, inf)));
  EXPECT_TRUE(std::isnan(Unary(f.label, -inf)));
  EXPECT_TRUE(std::isnan(Unary(f.label, std::numeric_limits<float>::quiet_NaN())));
  // For zeros and tiny arguments, sin and tan return x bit for bit, keeping -0.0, and cos returns
  // exactly 1.
  for (float x : {0.0f, -0.0f, 1e-30f, -1e-30f, 2e-45f, -2e-45f, 0.000244f, -0.000244f}) {
    float got = Unary(f.label, x);
    float want = isCos ? 1.0f : x;
    EXPECT_EQ(Bits(got), Bits(want)) << f.label << "(" << Describe(x) << ") = " << Describe(got);
  }
}

TEST_P(TrigTest, ResultOverTheArgument) {
  const TrigCase& f = kTrig[GetParam()];
  for (float x : {0.5f, -2.0f, 33.3f}) {
    // The result is written over the argument, so the routine must be done reading it; the answer
    // must equal the rounded host value bit for bit.
    float got = Unary(f.label, x, kLeft);
    EXPECT_EQ(Bits(got), Bits(static_cast<float>(f.host(x)))) << Describe(x);
  }
}

// Three instances, named after the routine labels.
INSTANTIATE_TEST_SUITE_P(Elementary, TrigTest, ::testing::Range(0, 3),
                         [](const auto& info) { return std::string(kTrig[info.param].label); });

TEST_F(ElementaryTest, AtanWithinOneUnit) {
  std::mt19937 random(99);
  std::vector<float> args;
  for (int i = 0; i < 6000; ++i) {
    // Exponent field 110 to 149: |x| from 2^-17 up to below 2^23.
    uint32_t bits = (random() & 0x807FFFFF) | ((110 + random() % 40) << 23);
    args.push_back(FromBits(bits));
  }
  for (int i = 0; i < 2000; ++i) {
    // Random bit patterns cover zeros, denormals, huge values and infinities; only NaN is left
    // out.
    float x = FromBits(random());
    if (!std::isnan(x)) args.push_back(x);
  }
  // Each edge is tried with both signs; pairs like 1.0, 0.99999994 and 1.0000001 are one ulp
  // apart.
  for (float edge : {0.267578125f, 0.26757812f, 0.2679492f, 1.0f, 0.99999994f, 1.0000001f, 3.71875f,
                     3.7187498f, 3.7320508f, 1.7320508f, 0.57735026f, 1e30f, 3e38f, 1e-3f}) {
    args.push_back(edge);
    args.push_back(-edge);
  }
  Tally tally;
  for (float x : args) {
    float got = Unary("f32atan", x);
    float want = static_cast<float>(std::atan(static_cast<double>(x)));
    int64_t ulp = UlpDistance(got, want);
    tally.Add(x, ulp, tstates_);
    ASSERT_LE(ulp, 1) << "atan(" << Describe(x) << ") = " << Describe(got) << ", want " << Describe(want);
  }
  tally.Print("f32atan");
}

TEST_F(ElementaryTest, AtanSpecialArguments) {
  const float inf = std::numeric_limits<float>::infinity();
  const float halfPi = static_cast<float>(M_PI / 2);
  // Infinities give plus or minus pi/2 rounded to float, bit for bit.
  EXPECT_EQ(Bits(Unary("f32atan", inf)), Bits(halfPi));
  EXPECT_EQ(Bits(Unary("f32atan", -inf)), Bits(-halfPi));
  EXPECT_TRUE(std::isnan(Unary("f32atan", std::numeric_limits<float>::quiet_NaN())));
  // Zeros, denormals and small values return themselves exactly.
  for (float x : {0.0f, -0.0f, 2e-45f, -1e-20f, 0.000244f}) {
    EXPECT_EQ(Bits(Unary("f32atan", x)), Bits(x)) << Describe(x);
  }
  // Written over the argument, atan(1) is pi/4 rounded to float.
  EXPECT_EQ(Bits(Unary("f32atan", 1.0f, kLeft)), Bits(static_cast<float>(M_PI / 4)));
}

// The error is relative to the double result, so the bound is the same at every magnitude.
double RelativeError(float got, double want) { return std::fabs((got - want) / want); }

TEST_F(ElementaryTest, PowRelativeErrorOnPositiveBases) {
  std::mt19937 random(31);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double worst = 0;
  float worstX = 0, worstY = 0;
  Tally tally;
  for (int i = 0; i < 6000; ++i) {
    float x, y;
    switch (i % 3) {
      case 0:  // any positive base, an exponent that keeps the result in range
        // Case 0 takes any normal positive float below 2^127 (exponent field 1 to 253). |y| is at
        // most 120 / max(1, |log2 x|), so |y log2 x| stays within 120 and the result lies between
        // 2^-120 and 2^120.
        x = FromBits((random() & 0x7FFFFF) | ((1 + random() % 253) << 23));
        y = static_cast<float>((unit(random) * 2 - 1) * 120 / std::max(1.0, std::fabs(std::log2(static_cast<double>(x)))));
        break;
      case 1:  // typical program values
        x = static_cast<float>(unit(random) * 100);
        y = static_cast<float>(unit(random) * 16 - 8);
        break;
      default:  // bases near 1, large exponents
        // Bases within 0.005 of 1 and |y| up to 5000, where an error in log x is multiplied by y.
        x = static_cast<float>(1 + (unit(random) - 0.5) * 0.01);
        y = static_cast<float>((unit(random) * 2 - 1) * 5000);
        break;
    }
    double want = std::pow(static_cast<double>(x), static_cast<double>(y));
    // Results that would be zero, infinite or outside the normal float range are skipped, so only
    // normal results are judged.
    if (want == 0 || !std::isfinite(want) || std::fabs(want) < 1.2e-38 || std::fabs(want) > 3.4e38) continue;
    float got = Binary("f32pow", x, y);
    double err = RelativeError(got, want);
    // Tally records only x, so the worst pair is kept apart for the printout.
    tally.Add(x, UlpDistance(got, static_cast<float>(want)), tstates_);
    if (err > worst) {
      worst = err;
      worstX = x;
      worstY = y;
    }
    ASSERT_LT(err, 1e-6) << "pow(" << Describe(x) << ", " << Describe(y) << ") = " << Describe(got)
                         << ", want " << want;
  }
  std::printf("f32pow max relative error %.3g at pow(%s, %s)\n", worst, Describe(worstX).c_str(),
              Describe(worstY).c_str());
  tally.Print("f32pow");
}

TEST_F(ElementaryTest, PowExactResultsComeOutExactly) {
  // Integer bases from -12 to 12 and exponents from -6 to 12; 0 to a negative power is skipped.
  for (int base = -12; base <= 12; ++base) {
    for (int e = -6; e <= 12; ++e) {
      double want = std::pow(static_cast<double>(base), e);
      if (base == 0 && e < 0) continue;
      float x = static_cast<float>(base), y = static_cast<float>(e);
      float got = Binary("f32pow", x, y);
      float rounded = static_cast<float>(want);
      // Integers below 2^24 are exact in a float and must come out exact, e.g. 12^6 = 2985984.
      // Others, like 3^-2 or 12^12 = 8916100448256, may be 1 ulp off.
      if (std::fabs(want) < 16777216 && want == std::trunc(want)) {
        EXPECT_EQ(Bits(got), Bits(rounded)) << base << "^" << e << " = " << Describe(got);
      } else {
        EXPECT_LE(UlpDistance(got, rounded), 1) << base << "^" << e << " = " << Describe(got);
      }
    }
  }
  EXPECT_EQ(Binary("f32pow", 2.0f, 0.5f), static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(Binary("f32pow", 10.0f, 7.0f), 1e7f);
  // 2^127 is the largest power of two and 2^-149 the smallest denormal; both are exact.
  EXPECT_EQ(Binary("f32pow", 2.0f, 127.0f), 1.7014118e38f);
  EXPECT_EQ(Binary("f32pow", 2.0f, -149.0f), 1.4e-45f);
}

TEST_F(ElementaryTest, PowSpecialValues) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y;
  };
  const Case cases[] = {
      {0, 0},      {-0.0f, 0},   {nan, 0},     {5, -0.0f},   {1, nan},      {1, inf},     {-1, inf},
      {-1, -inf},  {nan, 2},     {2, nan},     {-2, 0.5f},   {-8, 1.0f / 3}, {-2, 3},     {-2, 2},
      {-2, -3},    {0, 3},       {-0.0f, 3},   {-0.0f, 2},   {0, -3},       {-0.0f, -3},  {-0.0f, -2},
      {-0.0f, 0.5f}, {0, -0.5f}, {inf, 2},     {inf, -2},    {-inf, 3},     {-inf, 2},    {-inf, -3},
      {-inf, 0.5f}, {0.5f, inf}, {0.5f, -inf}, {2, inf},     {2, -inf},     {-0.5f, inf}, {-2, -inf},
      {2, 1000},   {2, -1000},   {-2, 1001},   {3e38f, 2},   {1e-30f, 3},   {10, 40},     {10, -50},
      {1.0000001f, 1e30f}, {0.9999999f, 1e30f}, {2e-45f, 0.5f}, {1e-45f, -1}, {2, 1e-30f},
  };
  for (const Case& c : cases) {
    float got = Binary("f32pow", c.x, c.y);
    float want = std::pow(c.x, c.y);
    // A result is accepted if both are NaN, if the bits are the same (which settles signed zeros
    // and infinities), or if a finite nonzero want is within 1 ulp.
    EXPECT_TRUE((std::isnan(got) && std::isnan(want)) || Bits(got) == Bits(want) ||
                (std::isfinite(want) && want != 0 && UlpDistance(got, want) <= 1))
        << "pow(" << Describe(c.x) << ", " << Describe(c.y) << ") = " << Describe(got) << ", want "
        << Describe(want);
  }
}

TEST_F(ElementaryTest, PowResultOverAnOperand) {
  // The result goes over each operand in turn, so both must be read before it is written.
  for (uint16_t result : {kLeft, kRight}) {
    EXPECT_EQ(Binary("f32pow", 3.0f, 4.0f, result), 81.0f);
    EXPECT_EQ(Binary("f32pow", -2.0f, 5.0f, result), -32.0f);
  }
}

// Host model of the generator: xorshift 8, 9, 23.
uint32_t NextState(uint32_t x) {
  // A zero state would stay zero under xorshift, so it is replaced by 0xA5 first.
  if (x == 0) x = 0xA5;
  x ^= x << 8;
  x ^= x >> 9;
  x ^= x << 23;
  return x;
}

constexpr uint16_t kSeed = 0xC7B0;

TEST_F(ElementaryTest, GeneratorFollowsTheXorshiftModel) {
  // as the start-up code seeds it
  M().PokeLong(kSeed, 0);
  // Clears all four bytes, then sets the first two to 0x3A20; seed1 must be this same cell.
  M().PokeWord(kSeed, 0x3A20);
  EXPECT_EQ(Label("seed1"), kSeed);
  Run("f32rand", Registers{});
  uint32_t state = NextState(0x3A20);
  EXPECT_EQ(M().PeekLong(kSeed), state);
  double sum = 0;
  for (int i = 0; i < 3000; ++i) {
    Registers in;
    // Arguments 1 to 300, all positive, each advance the state one step.
    in.hl = static_cast<uint16_t>(1 + i % 300);
    in.bc = kResult;
    Run("func_rand", in);
    state = NextState(state);
    ASSERT_EQ(M().PeekLong(kSeed), state);
    float got = FromBits(M().PeekLong(kResult));
    // The value is the state's top 24 bits over 2^24, exact in a float; e.g. state 0xFFFFFF00
    // gives 16777215/16777216, below 1.
    ASSERT_EQ(got, static_cast<float>(state >> 8) / 16777216.0f);
    ASSERT_TRUE(got >= 0.0f && got < 1.0f);
    sum += got;
  }
  // 3000 values uniform on [0, 1) should average close to 0.5.
  EXPECT_NEAR(sum / 3000, 0.5, 0.03);
}

TEST_F(ElementaryTest, RandomArgumentRules) {
  // n goes in HL as a signed 16-bit value.
  auto rnd = [&](int16_t n) {
    Registers in;
    in.hl = static_cast<uint16_t>(n);
    in.bc = kResult;
    Run("func_rand", in);
    return M().PeekLong(kResult);
  };
  M().PokeLong(kSeed, 0);  // a zero state still moves
  uint32_t first = rnd(1);
  EXPECT_NE(M().PeekLong(kSeed), 0u);
  EXPECT_EQ(rnd(0), first);  // 0 repeats the last number
  uint32_t a = rnd(-7), a2 = rnd(1);
  uint32_t b = rnd(-7), b2 = rnd(1);
  EXPECT_EQ(a, b);  // the same negative argument restarts the same sequence
  EXPECT_EQ(a2, b2);
  // A different negative argument starts a different sequence.
  EXPECT_NE(rnd(-8), a);
  // a state of all ones in the top bits still gives a number below 1
  M().PokeLong(kSeed, 0xFFFFFF00);
  EXPECT_LT(FromBits(rnd(0)), 1.0f);
}

}  // namespace
}  // namespace runtime_bench
