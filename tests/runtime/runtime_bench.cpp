// Average and worst T-states of the runtime routines over random inputs.
// Two operand mixes: "typical" values of a program (magnitudes 2^-8 to 2^8)
// and random bit patterns over every exponent.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "tests/runtime/float_support.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace {

using namespace runtime_bench;

struct Figures {
  uint64_t total = 0, worst = 0, count = 0;
  void Add(uint64_t t) {
    total += t;
    worst = std::max(worst, t);
    ++count;
  }
};

float Typical(std::mt19937& random) {
  std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
  int exponent = static_cast<int>(random() % 17) - 8;
  float f = std::ldexp(mantissa(random), exponent);
  return (random() & 1) ? -f : f;
}

void Report(const char* name, const char* mix, const Figures& f) {
  std::printf("%-16s %-8s average %6llu  worst %6llu  (%llu calls)\n", name, mix,
              static_cast<unsigned long long>(f.count ? f.total / f.count : 0),
              static_cast<unsigned long long>(f.worst), static_cast<unsigned long long>(f.count));
}

}  // namespace

int main() {
  const auto& image = FullLibrary();
  if (!image.error.empty()) {
    std::fprintf(stderr, "%s\n", image.error.c_str());
    return 1;
  }
  Z80Machine machine;
  machine.Load(RuntimeImage::kOrigin, image.bytes);
  machine.AllowWrites(0xC678, 0xC7FF);
  const int kCalls = 20000;
  auto call = [&](const char* label, float a, float b) {
    machine.PokeLong(kLeft, Bits(a));
    machine.PokeLong(kRight, Bits(b));
    Registers in;
    in.hl = kLeft;
    in.de = kRight;
    in.bc = kResult;
    return machine.Call(image.Address(label), in).tstates;
  };
  struct Routine {
    const char* label;
    bool unary;
    bool positive;
  } routines[] = {{"f32add", false, false}, {"f32sub", false, false}, {"f32mul", false, false},
                  {"f32div", false, false}, {"f32sqrt", true, true},  {"func_cmp_hl_de", false, false}};
  for (const auto& r : routines) {
    std::mt19937 random(42);
    Figures typical, any;
    for (int i = 0; i < kCalls; ++i) {
      float a = Typical(random), b = Typical(random);
      if (r.positive) a = std::fabs(a);
      typical.Add(call(r.label, a, b));
      float c = FromBits(random()), d = FromBits(random());
      if (r.positive) c = std::fabs(c);
      any.Add(call(r.label, c, d));
    }
    Report(r.label, "typical", typical);
    Report(r.label, "any", any);
  }
  return 0;
}
