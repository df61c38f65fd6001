// The optimiser may only remove what no later instruction observes: random
// programs of assignments (string joins, element reads and writes with
// computed indexes, numbers of every type) and IF blocks run on the Z80 as
// compiled and as the optimiser leaves them, and must leave the same
// variables. Fixed seed; no host model is needed.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "asm/optimiser.h"
#include "expr/entry_points.h"
#include "statements/if_else.h"
#include "statements/statement_state.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

// Builds random program text from one Mersenne Twister stream, so the same seed always gives the
// same sequence of picks, programs and start values.
class ProgramGenerator {
 public:
  explicit ProgramGenerator(uint32_t seed) : rng_(seed) {}

  // Returns 0..n-1; for example Pick(3) yields 0, 1 or 2.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  std::string Index() {
    // Every index stays within 0..3: C holds 0..2, so C+1 is at most 3, and BA's elements hold
    // 0..2.
    static const char* const kIndexes[] = {"0", "1", "2", "3", "C", "K", "BA(C)", "C+1"};
    return kIndexes[Pick(8)];
  }

  std::string StringAtom() {
    switch (Pick(5)) {
      case 0: return "S";
      case 1: return "T";
      case 2: return "U";
      case 3: return "\"AB\"";
      default: return "SA(" + Index() + ")";
    }
  }

  std::string StringExpression() {
    std::string text = StringAtom();
    // Pick(3) adds zero to two further atoms, so a join has one to three parts.
    for (int n = Pick(3); n > 0; --n) text += "+" + StringAtom();
    return text;
  }

  std::string NumberAtom() {
    switch (Pick(8)) {
      case 0: return "A";
      case 1: return "I";
      case 2: return "X";
      case 3: return "BA(" + Index() + ")";
      case 4: return "IA(" + Index() + ")";
      case 5: return "FA(" + Index() + ")";
      case 6: return "ASC(U)";
      // A small literal from 0 to 4.
      default: return std::to_string(Pick(5));
    }
  }

  std::string NumberExpression() {
    static const char* const kOps[] = {"+", "-", "*"};
    std::string text = NumberAtom();
    // One to three atoms, each operator picked on its own.
    for (int n = Pick(3); n > 0; --n) text += std::string(kOps[Pick(3)]) + NumberAtom();
    return text;
  }

  // One statement's code; indexes stay within 0..3 since C and K hold 0..2
  // and BA holds 0..2.
  String Statement() {
    static const char* const kStringTargets[] = {"S", "T", "SA(0)", "SA(C)", "SA(K)"};
    static const char* const kNumberTargets[] = {"I", "J", "X", "Y", "IA(C)", "FA(K)", "IA(BA(C))"};
    static const char* const kOps[] = {"=", "<>", "<", ">"};
    std::string text;
    // Cases 0 and 1 both give string assignments, so about half the statements are string
    // assignments, a quarter numeric ones and a quarter IF blocks.
    switch (Pick(4)) {
      case 0:
      case 1: text = std::string(kStringTargets[Pick(5)]) + "=" + StringExpression(); break;
      case 2: text = std::string(kNumberTargets[Pick(7)]) + "=" + NumberExpression(); break;
      default: {
        const bool strings = Pick(2) == 0;
        std::string condition = strings ? StringExpression() + kOps[Pick(4)] + StringExpression()
                                        : NumberExpression() + kOps[Pick(4)] + NumberExpression();
        // The block's body increments J, so whether the condition held ends up in J's bytes, which
        // the comparison sees.
        String code = statements::CompileIfStatement(u"_*if*_ " + platform::WidenBytes(condition) + u" _*then*_");
        code += expr::CompileAssignment(u"J=J+1");
        return code + statements::CompileEndIfStatement(u"_*endif*_");
      }
    }
    return expr::CompileAssignment(platform::WidenBytes(text));
  }

 private:
  std::mt19937 rng_;
};

class OptimiserDiffTest : public GeneratedCodeTest {
 protected:
  // RunFrom copies the 512 bytes from 0x8000 up to 0x81FF and compares them between runs.
  static constexpr uint16_t kVariables = 0x8000, kVariablesEnd = 0x8200;

  void PokeStart(ProgramGenerator& gen) {
    static const char* const kTexts[] = {"", "A", "AB", "B"};
    // Start values are kept small. For X, Pick(9)=1 gives (1-4)/2 = -1.5, so X is always a
    // multiple of 0.5 within -2..2.
    M().Poke(AddressOf("A"), static_cast<uint8_t>(gen.Pick(5)));
    M().Poke(AddressOf("C"), static_cast<uint8_t>(gen.Pick(3)));
    M().PokeWord(AddressOf("I"), static_cast<uint16_t>(gen.Pick(9) - 4));
    M().PokeWord(AddressOf("K"), static_cast<uint16_t>(gen.Pick(3)));
    PokeFloat(AddressOf("X"), static_cast<float>(gen.Pick(9) - 4) / 2);
    M().PokeText(AddressOf("S"), kTexts[gen.Pick(4)]);
    M().PokeText(AddressOf("T"), kTexts[gen.Pick(4)]);
    // U is never an assignment target, so it keeps "A" and ASC(U) always has a character to read.
    M().PokeText(AddressOf("U"), "A");
    for (int e = 0; e < 4; ++e) {
      // Each array is filled by element: BA takes 1 byte, IA 2, FA 4 and SA 16 for each of its 4
      // elements.
      M().Poke(static_cast<uint16_t>(AddressOf("BA") + e), static_cast<uint8_t>(gen.Pick(3)));
      M().PokeWord(static_cast<uint16_t>(AddressOf("IA") + 2 * e), static_cast<uint16_t>(gen.Pick(9) - 4));
      PokeFloat(static_cast<uint16_t>(AddressOf("FA") + 4 * e), static_cast<float>(gen.Pick(9) - 4) / 2);
      M().PokeText(static_cast<uint16_t>(AddressOf("SA") + 16 * e), kTexts[gen.Pick(4)]);
    }
  }

  std::vector<uint8_t> RunFrom(const String& code, uint32_t seed) {
    // EXPECT rather than ASSERT, because this method returns a value.
    EXPECT_TRUE(Load(code));
    // A fresh generator from the same seed gives the plain run and the optimised run identical
    // start values.
    ProgramGenerator values(seed);
    PokeStart(values);
    Run();
    std::vector<uint8_t> memory;
    for (uint16_t a = kVariables; a < kVariablesEnd; ++a) memory.push_back(M().Peek(a));
    return memory;
  }
};

TEST_F(OptimiserDiffTest, RandomProgramsLeaveTheSameVariables) {
  constexpr int kPrograms = 200;
  ProgramGenerator gen(28);
  int optimisedPrograms = 0;
  for (int program = 0; program < kPrograms; ++program) {
    // Each program starts from a reset machine and statement state, so nothing from the previous
    // program leaks into its code.
    SetUp();
    statements::ResetStatementBuildState();
    String code;
    // Two to five statements per program.
    for (int n = 2 + gen.Pick(4); n > 0; --n) code += gen.Statement();
    ASSERT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text) << "\n"
                                           << platform::NarrowToBytes(code);
    const String optimised = assembler::OptimiseAssembly(code);
    // Counts the programs where the optimiser marked at least one change.
    if (core::Contains(optimised, u"<--- optimized code")) ++optimisedPrograms;
    // The program index seeds the start values, so a failure can be reproduced from the reported
    // program number.
    const uint32_t seed = static_cast<uint32_t>(program);
    const std::vector<uint8_t> plain = RunFrom(code, seed);
    ASSERT_EQ(RunFrom(optimised, seed), plain) << "program " << program << ":\n" << platform::NarrowToBytes(optimised);
  }
  // The rules must have had something to do for the comparison to mean much.
  EXPECT_GT(optimisedPrograms, kPrograms / 2);
}

}  // namespace
}  // namespace runtime_bench
