// The float operators against the host's IEEE single arithmetic, bit for
// bit (NaN only as NaN).
#include <functional>

#include "tests/runtime/float_support.h"

namespace runtime_bench {
namespace {

// Pairs a routine label with the host expression its results must match; the label also names the
// test instance.
struct Operator {
  const char* label;
  std::function<float(float, float)> host;
};

// The test parameter indexes this array, so each entry becomes one instance of every test below.
const Operator kOperators[] = {
    {"f32add", [](float a, float b) { return a + b; }},
    {"f32sub", [](float a, float b) { return a - b; }},
    {"f32mul", [](float a, float b) { return a * b; }},
    {"f32div", [](float a, float b) { return a / b; }},
};

class ArithTest : public FloatTest, public ::testing::WithParamInterface<int> {
 protected:
  // Runs the routine with three distinct cells and compares it with the host; SameFloat accepts
  // any NaN for any NaN, and every other result must match bit for bit.
  void Check(float a, float b) {
    const Operator& op = kOperators[GetParam()];
    float got = Binary(op.label, a, b);
    float want = op.host(a, b);
    ASSERT_TRUE(SameFloat(got, want)) << op.label << "(" << Describe(a) << ", " << Describe(b)
                                      << ") = " << Describe(got) << ", want " << Describe(want);
  }
};

TEST_P(ArithTest, EdgeOperands) {
  auto edges = EdgeFloats();
  for (float a : edges) {
    for (float b : edges) Check(a, b);
  }
}

TEST_P(ArithTest, RandomOperands) {
  // The seed depends on the parameter, so each operator gets its own operand pairs.
  for (auto [a, b] : RandomPairs(40000, 77 + GetParam())) Check(a, b);
}

TEST_P(ArithTest, ResultOverAnOperand) {
  const Operator& op = kOperators[GetParam()];
  // Writing the result over the left cell, then over the right, still has to give the host's
  // result.
  for (auto [a, b] : RandomPairs(200, 5)) {
    float want = op.host(a, b);
    EXPECT_TRUE(SameFloat(BinaryInPlace(op.label, a, b, true), want)) << Describe(a) << Describe(b);
    EXPECT_TRUE(SameFloat(BinaryInPlace(op.label, a, b, false), want)) << Describe(a) << Describe(b);
  }
}

// Instance names come from the labels, such as Float/ArithTest.EdgeOperands/f32add.
INSTANTIATE_TEST_SUITE_P(Float, ArithTest, ::testing::Range(0, static_cast<int>(std::size(kOperators))),
                         [](const auto& info) { return std::string(kOperators[info.param].label); });

}  // namespace
}  // namespace runtime_bench
