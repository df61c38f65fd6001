// The code of every binary operation on BYTE, INT and FLOAT variables and
// numeric literals, run on the Z80 against the host's arithmetic:
// - "+", "-", "*" on integers only: the exact result, cut to the
//   destination's width (BYTEs unsigned, INTs signed 16-bit), whichever
//   side a whole literal stands on;
// - a FLOAT anywhere, a literal with a decimal point, two literals, "/", or
//   a whole literal first beyond -32768..65535:
//   the single-precision result, truncated toward zero into an integer
//   destination (the library's f32toi16) and cut to its width;
// - "&", "|", "~", "%": 16-bit integers (FLOATs truncated first), "%" the
//   remainder with the sign of the dividend and a zero divisor giving the
//   dividend back (the library's op_module).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/conversions.h"
#include "expr/binary_operation.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

// An operand: a variable of kind 'B', 'I', 'F' or a literal 'N'.
struct Operand {
  char kind;
  std::string text;
};

struct Input {
  int64_t i = 0;
  float f = 0;
};

const std::vector<int64_t> kBytes = {0, 1, 7, 100, 200, 255};
const std::vector<int64_t> kInts = {0, 1, -1, 7, 300, -1000, 32767, -32768};
const std::vector<float> kFloats = {0.0f, 1.5f, -2.25f, 7.0f, 100.75f, -3000.5f};
// 30273 makes products beyond the 24 bits of a FLOAT; 70000 is a whole
// number that no 16 bits hold.
const char* const kLiterals[] = {"1", "2", "4", "7", "300", "30273", "70000", "-5", "2.5", "0,5"};

std::vector<Input> InputsOf(char kind) {
  std::vector<Input> inputs;
  if (kind == 'B')
    for (int64_t v : kBytes) inputs.push_back({v, 0});
  if (kind == 'I')
    for (int64_t v : kInts) inputs.push_back({v, 0});
  if (kind == 'F')
    for (float v : kFloats) inputs.push_back({0, v});
  if (kind == 'N') inputs.push_back({});
  return inputs;
}

String Wide(const std::string& text) { return platform::WidenBytes(text); }

float ToFloat(const Operand& o, const Input& in) {
  if (o.kind == 'F') return in.f;
  if (o.kind == 'N') return core::ParseFloatText(Wide(o.text));
  return static_cast<float>(in.i);
}

// The library's f32toi16: truncated toward zero, cut to 16 bits.
int64_t TruncateTo16(float f) { return static_cast<int64_t>(std::trunc(f)) & 0xFFFF; }

int64_t ToInteger(const Operand& o, const Input& in) {
  if (o.kind == 'F') return static_cast<int16_t>(TruncateTo16(in.f));
  if (o.kind == 'N') return core::ReadDecimalPrefix(Wide(o.text));
  return in.i;
}

bool IsBoolean(const std::string& op) { return op == "&" || op == "|" || op == "~" || op == "%"; }

bool ThroughFloats(char dest, const Operand& l, const std::string& op, const Operand& r) {
  auto decimal = [](const Operand& o) {
    return o.kind == 'N' && o.text.find_first_of(".,") != std::string::npos;
  };
  // A whole literal first that no 16 bits hold is a FLOAT; second, only its
  // low 16 bits take part.
  auto wide = [](const Operand& o) {
    int64_t v = o.kind == 'N' ? core::ReadDecimalPrefix(Wide(o.text)) : 0;
    return v < -32768 || v > 65535;
  };
  return dest == 'F' || l.kind == 'F' || r.kind == 'F' || decimal(l) || decimal(r) ||
         (l.kind == 'N' && r.kind == 'N') || op == "/" || (wide(l) && !decimal(l));
}

// The expected destination: an integer cut to its width, or a float.
struct Expected {
  int64_t i = 0;
  float f = 0;
};

Expected Reference(char dest, const Operand& l, const std::string& op, const Operand& r, const Input& li,
                   const Input& ri) {
  Expected e;
  if (IsBoolean(op)) {
    int64_t a = static_cast<int16_t>(ToInteger(l, li) & 0xFFFF),
            b = static_cast<int16_t>(ToInteger(r, ri) & 0xFFFF);
    int64_t v = op == "&" ? (a & b) : op == "|" ? (a | b) : op == "~" ? (a ^ b) : (b == 0 ? a : a % b);
    e.i = v;
    e.f = static_cast<float>(static_cast<int16_t>(v & 0xFFFF));
  } else if (ThroughFloats(dest, l, op, r)) {
    float a = ToFloat(l, li), b = ToFloat(r, ri);
    e.f = op == "+" ? a + b : op == "-" ? a - b : op == "*" ? a * b : a / b;
    e.i = TruncateTo16(e.f);
  } else {
    int64_t a = ToInteger(l, li), b = ToInteger(r, ri);
    e.i = op == "+" ? a + b : op == "-" ? a - b : a * b;
  }
  e.i &= dest == 'B' ? 0xFF : 0xFFFF;
  return e;
}

class OperatorsExecTest : public GeneratedCodeTest {
 protected:
  void Poke(const Operand& o, const Input& in) {
    if (o.kind == 'N') return;
    uint16_t address = AddressOf(o.text);
    if (o.kind == 'B') M().Poke(address, static_cast<uint8_t>(in.i));
    if (o.kind == 'I') M().PokeWord(address, static_cast<uint16_t>(in.i));
    if (o.kind == 'F') PokeFloat(address, in.f);
  }

  void PokeGarbage(char dest, uint16_t address) {
    M().Poke(address, 0xA5);
    if (dest != 'B') M().Poke(address + 1, 0xA5);
    if (dest == 'F') M().PokeWord(address + 2, 0xA5A5);
  }

  // Compiles dest = left op right, then runs it for every pair of inputs.
  void Check(char dest, const Operand& l, const std::string& op, const Operand& r) {
    const std::string destName = dest == 'B' ? "A" : dest == 'I' ? "I" : "X";
    std::string step = destName + "=" + l.text + op + r.text;
    SetUp();
    String code = expr::CompileBinaryOperation(Wide(destName), Wide(l.text), Wide(op), Wide(r.text));
    ASSERT_FALSE(core::g_compileErrorFlag) << step;
    ASSERT_TRUE(Load(code)) << step;
    uint16_t address = AddressOf(destName);
    for (const Input& li : InputsOf(l.kind)) {
      for (const Input& ri : InputsOf(r.kind)) {
        if (op == "/" && ToFloat(r, ri) == 0) continue;  // the library's own business
        PokeGarbage(dest, address);
        Poke(l, li);
        Poke(r, ri);
        Run();
        Expected e = Reference(dest, l, op, r, li, ri);
        std::string values = step + " with " + std::to_string(li.i) + "/" + std::to_string(li.f) + " and " +
                             std::to_string(ri.i) + "/" + std::to_string(ri.f);
        if (dest == 'B') {
          ASSERT_EQ(M().Peek(address), e.i) << values;
        } else if (dest == 'I') {
          ASSERT_EQ(M().PeekWord(address), e.i) << values;
        } else {
          ASSERT_EQ(PeekFloat(address), e.f) << values;
        }
      }
    }
  }

  // Every left and right operand kind with this destination and operator.
  void CheckAllOperands(char dest, const std::string& op) {
    const Operand left[] = {{'B', "B"}, {'I', "J"}, {'F', "Y"}};
    const Operand right[] = {{'B', "C"}, {'I', "K"}, {'F', "Z"}};
    for (const Operand& l : left) {
      for (const Operand& r : right) Check(dest, l, op, r);
      for (const char* literal : kLiterals) {
        Check(dest, l, op, {'N', literal});
        Check(dest, {'N', literal}, op, l);
      }
    }
    Check(dest, {'N', "7"}, op, {'N', "2"});
    Check(dest, {'N', "2.5"}, op, {'N', "4"});
    Check(dest, {'N', "-5"}, op, {'N', "300"});
  }
};

class OperatorsExecByOperator : public OperatorsExecTest,
                                public ::testing::WithParamInterface<std::tuple<char, std::string>> {};

TEST_P(OperatorsExecByOperator, MatchesTheHost) {
  CheckAllOperands(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

std::string OperatorCaseName(const ::testing::TestParamInfo<std::tuple<char, std::string>>& info) {
  const std::string names[] = {"plus", "minus", "times", "divide", "and", "or", "xor", "modulo"};
  const std::string ops = "+-*/&|~%";
  return std::string(1, std::get<0>(info.param)) + "_" + names[ops.find(std::get<1>(info.param)[0])];
}

INSTANTIATE_TEST_SUITE_P(Operators, OperatorsExecByOperator,
                         ::testing::Combine(::testing::Values('B', 'I', 'F'),
                                            ::testing::Values("+", "-", "*", "/", "&", "|", "~", "%")),
                         OperatorCaseName);

// The destination is written only after both operands are read.
TEST_F(OperatorsExecTest, DestinationMayBeAnOperand) {
  for (const char* op : {"+", "-", "*", "/", "&", "%"}) {
    Check('I', {'I', "I"}, op, {'I', "K"});
    Check('B', {'B', "A"}, op, {'B', "C"});
    Check('F', {'F', "X"}, op, {'F', "Z"});
  }
}

}  // namespace
}  // namespace runtime_bench
