// Comparisons and IF heads run on the Z80 against the host's answer for every
// comparator over tables of values: BYTE unsigned, INT signed, FLOAT, and
// strings compared byte by byte.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "asm/optimiser.h"
#include "statements/compare.h"
#include "statements/if_else.h"
#include "statements/statement_state.h"
#include "tests/comparison_truth.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

// Code turns a plain comparison into an assignment to this cell, so the compiler leaves the
// comparison's 0 or 255 result here for RunTruth to read.
constexpr uint16_t kTruthCell = 0xC640;  // VARBYT0
// Set only inside the IF block; outside the scratch cells, which element reads
// and temporaries write.
constexpr uint16_t kFlagCell = 0x9FF0;

// These are the six comparators every test loops over. Holds gives the host's answer for the same
// spelling.
const char* const kOps[] = {"=", "<>", "<", ">", "<=", ">="};

using comparison_truth::Holds;

// Each case calls SetUp for a fresh machine and compiler and compiles one condition with Prepare.
// It then calls RunTruth once per set of operand values against the same loaded code.
class CompareExecTest : public GeneratedCodeTest {
 protected:
  // The comparison's code, or the IF head with a block that sets the flag cell.
  String Code(const std::string& condition, bool asIf) {
    // The statement compilers take wide text, so the byte string is widened first.
    const String text = platform::WidenBytes(condition);
    // Without asIf, the condition is the right side of an assignment to the truth cell.
    if (!asIf) return statements::CompileComparison(u"VARBYT0=" + text);
    // Cleared before each IF head so every compile starts from the same statement build state,
    // whatever earlier cases compiled.
    statements::ResetStatementBuildState();
    String code = statements::CompileIfStatement(u"_*if*_ " + text + u" _*then*_");
    // The block body stores 1 at $9FF0, the same address as kFlagCell. A 1 there after Run means
    // the branch was taken.
    code += u"ld a,1\r\nld ($9FF0),a\r\n";
    // The ENDIF gives a false condition's jump a target after the store.
    return code + statements::CompileEndIfStatement(u"_*endif*_");
  }

  // When compilation sets the error flag, this records a failure with the compiler's console text
  // and returns false. Otherwise it returns whether the code loaded.
  bool Prepare(const std::string& condition, bool asIf) {
    const String code = Code(condition, asIf);
    EXPECT_FALSE(core::g_compileErrorFlag) << condition << platform::NarrowToBytes(core::g_consoleText.text);
    return !core::g_compileErrorFlag && Load(code);
  }

  // Runs once with the operands set by poke; true when the code said "true".
  bool RunTruth(bool asIf, const std::function<void()>& poke) {
    // 0x5A is neither 0 nor 255, so a comparison that never writes its result fails the check
    // below instead of passing on a stale byte.
    M().Poke(kTruthCell, 0x5A);
    // Clearing the flag first means a 1 can only come from this run's IF block.
    M().Poke(kFlagCell, 0);
    poke();
    Run();
    // For an IF head the truth byte is not checked, only whether the block stored 1.
    if (asIf) return M().Peek(kFlagCell) == 1;
    uint8_t truth = M().Peek(kTruthCell);
    // A result must be exactly 0 or 255. Any other byte fails here even though the return below
    // would read it as false.
    EXPECT_TRUE(truth == 0 || truth == 255) << "truth byte " << int(truth);
    return truth == 255;
  }
};

// The values straddle 127/128, so signed code would put 128 and 200 below 1. For example, A=200,
// B=5 with ">" must be true.
TEST_F(CompareExecTest, BytesAreUnsigned) {
  const int values[] = {0, 1, 5, 127, 128, 200, 255};
  // Each comparator runs both as a value stored to the truth cell and as an IF head.
  for (bool asIf : {false, true}) {
    for (const char* op : kOps) {
      // A fresh SetUp is needed before each Prepare because different code is loaded.
      SetUp();
      ASSERT_TRUE(Prepare(std::string("A") + op + "B", asIf));
      for (int a : values)
        for (int b : values)
          EXPECT_EQ(RunTruth(asIf, [&] { M().Poke(AddressOf("A"), a); M().Poke(AddressOf("B"), b); }),
                    Holds(op, a, b)) << a << op << b << (asIf ? " IF" : "");
      // Literals of 128 and 255 check that written numbers above 127 also compare unsigned.
      for (int n : {0, 5, 128, 255}) {
        for (bool numberFirst : {false, true}) {
          SetUp();
          // With numberFirst the literal stands on the left, as in "5<A", and the expected answer
          // swaps its operands to match.
          const std::string text = numberFirst ? std::to_string(n) + op + "A" : std::string("A") + op + std::to_string(n);
          ASSERT_TRUE(Prepare(text, asIf));
          for (int a : values) {
            bool expected = numberFirst ? Holds(op, n, a) : Holds(op, a, n);
            EXPECT_EQ(RunTruth(asIf, [&] { M().Poke(AddressOf("A"), a); }), expected) << text << " A=" << a;
          }
        }
      }
    }
  }
}

// INTs are 16-bit signed words, so -1 must sort below 0 and -32768 below 32767. For example, I=-1,
// J=1 with "<" is true.
TEST_F(CompareExecTest, IntsAreSigned) {
  const int values[] = {-32768, -300, -1, 0, 1, 5, 300, 32767};
  for (bool asIf : {false, true}) {
    for (const char* op : kOps) {
      SetUp();
      ASSERT_TRUE(Prepare(std::string("I") + op + "J", asIf));
      for (int i : values)
        for (int j : values)
          EXPECT_EQ(RunTruth(asIf, [&] { M().PokeWord(AddressOf("I"), i); M().PokeWord(AddressOf("J"), j); }),
                    Holds(op, i, j)) << i << op << j << (asIf ? " IF" : "");
      // These written numbers are all non-negative. Negative literals appear in
      // CompoundConditions.
      for (int n : {0, 5, 300, 32767}) {
        for (bool numberFirst : {false, true}) {
          SetUp();
          const std::string text = numberFirst ? std::to_string(n) + op + "I" : std::string("I") + op + std::to_string(n);
          ASSERT_TRUE(Prepare(text, asIf));
          for (int i : values) {
            bool expected = numberFirst ? Holds(op, n, i) : Holds(op, i, n);
            EXPECT_EQ(RunTruth(asIf, [&] { M().PokeWord(AddressOf("I"), i); }), expected) << text << " I=" << i;
          }
        }
      }
    }
  }
}

// Floats are poked with PokeFloat and cover both signs, zero, fractions and large magnitudes.
// Written float numbers are the next test's concern.
TEST_F(CompareExecTest, Floats) {
  const float values[] = {-1e10f, -2.5f, -1.0f, 0.0f, 0.5f, 1.0f, 3.25f, 1e10f};
  for (bool asIf : {false, true}) {
    for (const char* op : kOps) {
      SetUp();
      ASSERT_TRUE(Prepare(std::string("X") + op + "Y", asIf));
      for (float x : values)
        for (float y : values)
          EXPECT_EQ(RunTruth(asIf, [&] { PokeFloat(AddressOf("X"), x); PokeFloat(AddressOf("Y"), y); }),
                    Holds(op, x, y)) << x << op << y << (asIf ? " IF" : "");
    }
  }
}

// These run only as IF heads. Each case pairs its text with a host lambda giving the truth for one
// X.
TEST_F(CompareExecTest, FloatWithWrittenNumbers) {
  struct Case {
    const char* condition;
    std::function<bool(float)> expected;
  };
  // The cases put fractional and negative literals on either side, an integer literal against a
  // float, and a lone X meaning not zero.
  const Case cases[] = {
      {"X>1.5", [](float x) { return x > 1.5f; }},
      {"X<=-2.5", [](float x) { return x <= -2.5f; }},
      {"X=3", [](float x) { return x == 3.0f; }},
      {"0.5<X", [](float x) { return 0.5f < x; }},
      {"1.5<X", [](float x) { return 1.5f < x; }},
      {"X>-0.5", [](float x) { return x > -0.5f; }},
      {"X", [](float x) { return x != 0.0f; }},
  };
  // The values sit on and around the literals. X=1.5 makes both "X>1.5" and "1.5<X" false, while
  // 1.75 makes both true.
  const float values[] = {-3.0f, -2.5f, 0.0f, 0.5f, 1.5f, 1.75f, 3.0f};
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(Prepare(c.condition, true));
    for (float x : values)
      EXPECT_EQ(RunTruth(true, [&] { PokeFloat(AddressOf("X"), x); }), c.expected(x)) << c.condition << " X=" << x;
  }
}

TEST_F(CompareExecTest, StringsByteByByte) {
  // The values include the empty string, strings that are prefixes of others, strings differing
  // only in the last byte, and one byte with the high bit set, which unsigned order puts after
  // "B".
  const std::string values[] = {"", "A", "AB", "ABC", "ABD", "B", "\xC8"};
  for (bool asIf : {false, true}) {
    for (const char* op : kOps) {
      SetUp();
      ASSERT_TRUE(Prepare(std::string("S") + op + "T", asIf));
      for (const std::string& s : values)
        for (const std::string& t : values) {
          // Unsigned byte order, a prefix first: as std::string compares.
          bool expected = Holds(op, s.compare(t), 0);
          EXPECT_EQ(RunTruth(asIf, [&] { M().PokeText(AddressOf("S"), s); M().PokeText(AddressOf("T"), t); }),
                    expected) << "'" << s << "'" << op << "'" << t << "'" << (asIf ? " IF" : "");
        }
    }
  }
}

TEST_F(CompareExecTest, CompoundConditions) {
  struct Case {
    const char* condition;
    std::function<bool(int, int, int)> expected;  // A, B, I
  };
  // Out-of-range literals decide by value, so "A<300" and "I<40000" hold for every value. "$"
  // marks hex, so "-$7" is -7.
  const Case cases[] = {
      {"A>1 AND B<2", [](int a, int b, int) { return a > 1 && b < 2; }},
      {"A=0 OR B=0", [](int a, int b, int) { return a == 0 || b == 0; }},
      {"A=1 XOR B=1", [](int a, int b, int) { return (a == 1) != (b == 1); }},
      {"{A>1 OR B>2} AND I<0", [](int a, int b, int i) { return (a > 1 || b > 2) && i < 0; }},
      {"A=I", [](int a, int, int i) { return a == i; }},
      {"A+1>B", [](int a, int b, int) { return ((a + 1) & 255) > b; }},
      {"1<2", [](int, int, int) { return true; }},
      {"2<=1", [](int, int, int) { return false; }},
      {"I>-5", [](int, int, int i) { return i > -5; }},
      {"I<>-1 AND I<=-1", [](int, int, int i) { return i != -1 && i <= -1; }},
      // A lone operand means "not zero"; written numbers compare by value.
      {"A>1 AND B", [](int a, int b, int) { return a > 1 && b != 0; }},
      {"A", [](int a, int, int) { return a != 0; }},
      {"I", [](int, int, int i) { return i != 0; }},
      {"B OR I<-1", [](int, int b, int i) { return b != 0 || i < -1; }},
      {"A<$2", [](int a, int, int) { return a < 2; }},
      {"A<$FF", [](int, int, int) { return true; }},
      {"I<-1", [](int, int, int i) { return i < -1; }},
      {"-7>=I", [](int, int, int i) { return -7 >= i; }},
      {"A<300", [](int, int, int) { return true; }},
      {"I<40000", [](int, int, int) { return true; }},
      {"I>-$7", [](int, int, int i) { return i > -7; }},
  };
  // The small values land on both sides of each comparison. -7 and -1 sit on the boundaries of
  // "-7>=I", "I<-1" and "I<>-1".
  const int values[] = {0, 1, 3};
  const int ints[] = {-7, -1, 0, 3};
  for (const Case& c : cases) {
    SetUp();
    // Each case is compiled once, and all 36 combinations of A, B and I (3×3×4) run against that
    // code.
    ASSERT_TRUE(Prepare(c.condition, true));
    for (int a : values)
      for (int b : values)
        for (int i : ints)
          EXPECT_EQ(RunTruth(true, [&] {
                      // Every run pokes all three variables, even those the condition does not
                      // read.
                      M().Poke(AddressOf("A"), a);
                      M().Poke(AddressOf("B"), b);
                      M().PokeWord(AddressOf("I"), i);
                    }),
                    c.expected(a, b, i))
              << c.condition << " A=" << a << " B=" << b << " I=" << i;
  }
}

// Each case runs with its code as compiled and as the optimiser leaves it:
// a result waiting to be combined, a left side waiting for the right one and
// a side's type must all survive whatever the other sides compile to.
TEST_F(CompareExecTest, SidesAndResultsKeepTheirValues) {
  struct Case {
    const char* condition;
    std::function<void(Z80Machine&)> poke;
    bool expected;
  };
  // "none" pokes nothing, and the expected answers assume variables start at zero and strings
  // empty. For example, "IA(0)+300>299" is 300>299, which is true.
  auto none = [](Z80Machine&) {};
  // With everything zero, "A=0 OR A=1 AND B=1" joins as (true OR false) AND false, which is false.
  // "IA(0)+0.5=0" compares 0.5 with 0, which is also false.
  const Case cases[] = {
      {"I=5 AND 1+BA(2)<9", [&](Z80Machine& m) { m.PokeWord(AddressOf("I"), 5); }, true},
      {"I=4 OR 1+ASC(S)<9", [&](Z80Machine& m) { m.PokeText(AddressOf("S"), "A"); }, false},
      {"I=4 OR PEEK(49152)+1<9", none, true},
      {"A=0 OR {A=1 AND A=2}", none, true},
      {"{A=1 AND A=2} OR A=0", none, true},
      {"A=0 AND {A=1 OR {A=0 AND B=0}}", none, true},
      {"A=1 OR {A=0 AND {B=1 OR B=0}} AND C=0", none, true},
      // The logic words have one rank and join from the left.
      {"A=0 OR A=1 AND B=1", none, false},
      {"A=1 AND B=1 OR A=0", none, true},
      {"A=0 XOR A=0 OR B=1", none, false},
      {"S=SA(A)", [&](Z80Machine& m) { m.PokeText(AddressOf("S"), "X"); }, false},
      {"SA(A)=S", [&](Z80Machine& m) { m.PokeText(AddressOf("S"), "X"); }, false},
      {"S+T=SA(A)+T", [&](Z80Machine& m) { m.PokeText(AddressOf("S"), "X"); }, false},
      {"S=SA(A)", none, true},
      {"IA(0)+0.5=0", none, false},
      {"0=IA(0)+0.5", none, false},
      {"BA(0)+0.5>0", none, true},
      {"IA(0)+300>299", none, true},
      {"BA(1)+BA(2)*3=I-IA(1)", none, true},
      {"I+IA(A)=IA(B)+1", [&](Z80Machine& m) { m.PokeWord(AddressOf("I"), 1); }, true},
      {"X+FA(A)=FA(B)+1", none, false},
  };
  // Every case runs twice: first on the code as compiled, then on the optimiser's output for the
  // same text.
  for (const Case& c : cases)
    for (bool optimised : {false, true}) {
      SetUp();
      // Code is called directly instead of Prepare so the text can pass through the optimiser
      // before loading.
      String code = Code(c.condition, true);
      ASSERT_FALSE(core::g_compileErrorFlag) << c.condition << platform::NarrowToBytes(core::g_consoleText.text);
      if (optimised) code = assembler::OptimiseAssembly(code);
      ASSERT_TRUE(Load(code));
      // The message includes the loaded assembly so a mismatch can be traced to the instructions.
      EXPECT_EQ(RunTruth(true, [&] { c.poke(M()); }), c.expected)
          << c.condition << (optimised ? " optimised" : "") << "\n" << platform::NarrowToBytes(code);
    }
}

// IF A THEN IF B THEN (flag 1) ELSE (flag 2): the ELSE belongs to the inner IF.
TEST_F(CompareExecTest, ElseBelongsToTheInnermostIfOfTheLine) {
  // Only one ENDIF follows the two IF heads. A=0 must still leave the flag 0, so the outer IF's
  // false jump lands past the ELSE block too.
  statements::ResetStatementBuildState();
  String code = statements::CompileIfStatement(u"_*if*_ A _*then*_");
  code += statements::CompileIfStatement(u"_*if*_ B _*then*_");
  code += u"ld a,1\r\nld ($9FF0),a\r\n" + statements::CompileElseStatement(u"_*else*_");
  code += u"ld a,2\r\nld ($9FF0),a\r\n" + statements::CompileEndIfStatement(u"_*endif*_");
  // This compiles once with no SetUp between runs, and the four A, B pairs share the loaded code.
  ASSERT_FALSE(core::g_compileErrorFlag);
  ASSERT_TRUE(Load(code));
  for (int a : {0, 1})
    for (int b : {0, 1}) {
      // The flag is cleared each run, so 0 means neither block ran.
      M().Poke(kFlagCell, 0);
      M().Poke(AddressOf("A"), a);
      M().Poke(AddressOf("B"), b);
      Run();
      // The expected flags are: A=0 gives 0, A=1 with B=1 gives 1, and A=1 with B=0 gives 2.
      EXPECT_EQ(M().Peek(kFlagCell), a ? (b ? 1 : 2) : 0) << "A=" << a << " B=" << b;
    }
}

}  // namespace
}  // namespace runtime_bench
