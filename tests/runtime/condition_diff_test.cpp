// Differential test of IF conditions: random conditions over BYTE, INT,
// FLOAT and STRING variables, array elements with written and computed
// indexes, sums and ASC, joined by AND, OR, XOR and braces, run on the Z80
// as compiled and as the optimiser leaves them, against a host model. The
// values stay small enough that no operation wraps, so every form of the
// compiler must give the host's answer. Fixed seeds: a failure names the
// condition and the values.
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "asm/optimiser.h"
#include "statements/if_else.h"
#include "statements/statement_state.h"
#include "tests/comparison_truth.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

using comparison_truth::Holds;

constexpr uint16_t kFlagCell = 0x9FF0;  // set only inside the IF block, outside the scratch cells
constexpr int kElements = 4;            // elements 0..3 of each array are used

// The values of one run: the fixture's variables and the used elements.
struct Values {
  int a = 0, b = 0, c = 0;          // BYTE; C is an index
  int i = 0, j = 0, k = 0;          // INT; K is an index
  float x = 0, y = 0;               // FLOAT
  std::string s, t, u;              // U is never empty (ASC)
  // These mirror BA, IA, FA and SA. PokeValues writes them at strides of 1, 2, 4 and 16 bytes from
  // each array's base.
  int ba[kElements] = {}, ia[kElements] = {};
  float fa[kElements] = {};
  std::string sa[kElements];
};

// A side's text and its value under given values.
struct Numeric {
  std::string text;
  // Every numeric side evaluates to double on the host, so BYTE, INT, FLOAT and half literals
  // compare by value in one type.
  std::function<double(const Values&)> value;
};
struct Text {
  // The string side's spelling, such as SA(C) or "AB", paired with the host string it evaluates
  // to.
  std::string text;
  std::function<std::string(const Values&)> value;
};

// This builds condition text together with a host lambda for the same expression. All choices come
// from one mt19937, so one seed always yields the same conditions and values.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  // Returns 0..n-1, and n must be positive.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  // The ranges are kept small: BYTEs 0..6, INTs -6..6 and floats from a fixed set. The largest
  // BYTE sum, ASC of "C" (67) plus 9, stays far below 256.
  Values RandomValues() {
    static const float kFloats[] = {-2.5f, -1.0f, 0.0f, 0.5f, 1.0f, 2.5f};
    static const char* const kTexts[] = {"", "A", "AB", "B"};
    static const char* const kNonEmpty[] = {"A", "B", "C"};
    Values v;
    v.a = Pick(7);
    v.b = Pick(7);
    // C and K stay within 0..3 so they are always valid indexes into the element arrays.
    v.c = Pick(kElements);
    v.i = Pick(13) - 6;
    v.j = Pick(13) - 6;
    v.k = Pick(kElements);
    v.x = kFloats[Pick(6)];
    v.y = kFloats[Pick(6)];
    v.s = kTexts[Pick(4)];
    v.t = kTexts[Pick(4)];
    // U is drawn only from non-empty texts because ASC(U) and the host's v.u[0] read its first
    // character.
    v.u = kNonEmpty[Pick(3)];
    for (int e = 0; e < kElements; ++e) {
      v.ba[e] = Pick(7);
      v.ia[e] = Pick(13) - 6;
      v.fa[e] = kFloats[Pick(6)];
      v.sa[e] = kTexts[Pick(4)];
    }
    return v;
  }

  // The index of an element: written, or the BYTE C, or the INT K.
  std::pair<std::string, std::function<int(const Values&)>> Index() {
    // The three index forms test element reads at a constant offset and at offsets computed from a
    // BYTE or an INT.
    switch (Pick(3)) {
      case 0: {
        int n = Pick(kElements);
        return {std::to_string(n), [n](const Values&) { return n; }};
      }
      case 1: return {"C", [](const Values& v) { return v.c; }};
      default: return {"K", [](const Values& v) { return v.k; }};
    }
  }

  // kind: 0 BYTE-valued, 1 INT-valued, 2 FLOAT-valued, 3 a written number.
  Numeric Atom(int kind) {
    switch (kind) {
      case 0:
        switch (Pick(4)) {
          case 0: return {"A", [](const Values& v) { return v.a; }};
          case 1: return {"B", [](const Values& v) { return v.b; }};
          // The host reads the first byte as unsigned char, as an unsigned BYTE would hold it.
          case 2: return {"ASC(U)", [](const Values& v) { return static_cast<unsigned char>(v.u[0]); }};
          default: {
            // The index lambda is evaluated against the run's Values, so BA(C) reads whichever
            // element C holds in that run.
            auto [text, index] = Index();
            return {"BA(" + text + ")", [index](const Values& v) { return v.ba[index(v)]; }};
          }
        }
      case 1:
        switch (Pick(3)) {
          case 0: return {"I", [](const Values& v) { return v.i; }};
          case 1: return {"J", [](const Values& v) { return v.j; }};
          default: {
            auto [text, index] = Index();
            return {"IA(" + text + ")", [index](const Values& v) { return v.ia[index(v)]; }};
          }
        }
      case 2:
        switch (Pick(3)) {
          case 0: return {"X", [](const Values& v) { return v.x; }};
          case 1: return {"Y", [](const Values& v) { return v.y; }};
          default: {
            auto [text, index] = Index();
            return {"FA(" + text + ")", [index](const Values& v) { return v.fa[index(v)]; }};
          }
        }
      default:
        // One written number in three is a half, which makes the side FLOAT. Otherwise it is an
        // integer 0..9.
        if (Pick(3) == 0) {
          static const char* const kHalves[] = {"0.5", "1.5", "2.5"};
          const std::string text = kHalves[Pick(3)];
          const double value = std::stod(text);
          return {text, [value](const Values&) { return value; }};
        }
        {
          const int n = Pick(10);
          return {std::to_string(n), [n](const Values&) { return n; }};
        }
    }
  }

  // An operand, a sum, or (without BYTE operands, which would wrap below 0) a
  // difference or product.
  Numeric Side() {
    Numeric left = Atom(Pick(4));
    if (Pick(2) == 0) return left;
    const int rightKind = Pick(4);
    Numeric right = Atom(rightKind);
    // BYTE atoms (A, B, ASC(U) and BA elements) begin with A or B, and no other atom does, so the
    // first letter identifies a left BYTE. The right's kind is known directly.
    const bool hasByte = left.text[0] == 'A' || left.text[0] == 'B' || rightKind == 0;
    const int op = hasByte ? 0 : Pick(3);
    if (op == 0)
      return {left.text + "+" + right.text, [l = left.value, r = right.value](const Values& v) { return l(v) + r(v); }};
    if (op == 1)
      return {left.text + "-" + right.text, [l = left.value, r = right.value](const Values& v) { return l(v) - r(v); }};
    // A product reaches at most 81, when both operands are written 9s, so nothing wraps an INT.
    return {left.text + "*" + right.text, [l = left.value, r = right.value](const Values& v) { return l(v) * r(v); }};
  }

  Text StringAtom() {
    // Cases 4 and 5 both give an SA element, so one string atom in three is an element read.
    switch (Pick(6)) {
      case 0: return {"S", [](const Values& v) { return v.s; }};
      case 1: return {"T", [](const Values& v) { return v.t; }};
      case 2: return {"U", [](const Values& v) { return v.u; }};
      case 3: return {"\"AB\"", [](const Values&) { return std::string("AB"); }};
      default: {
        auto [text, index] = Index();
        return {"SA(" + text + ")", [index](const Values& v) { return v.sa[index(v)]; }};
      }
    }
  }

  Text StringSide() {
    Text left = StringAtom();
    // A quoted literal never stands on the left of a concatenation, and three string sides in four
    // are single atoms.
    if (Pick(4) != 0 || left.text[0] == '"') return left;
    Text right = StringAtom();
    // For example, S="A" and T="AB" give "AAB".
    return {left.text + "+" + right.text, [l = left.value, r = right.value](const Values& v) { return l(v) + r(v); }};
  }

  // One comparison, or a lone operand (true when not zero).
  std::pair<std::string, std::function<bool(const Values&)>> Comparison() {
    static const char* const kOps[] = {"=", "<>", "<", ">", "<=", ">="};
    // Counting happens before any choice, so lone operands also count toward the test's limit.
    ++comparisons_;
    const std::string op = kOps[Pick(6)];
    // One comparison in ten is a lone operand. BA(C) makes one of them an element read with a
    // computed index.
    if (Pick(10) == 0) {
      switch (Pick(4)) {
        case 0: return {"A", [](const Values& v) { return v.a != 0; }};
        case 1: return {"I", [](const Values& v) { return v.i != 0; }};
        case 2: return {"X", [](const Values& v) { return v.x != 0; }};
        default: return {"BA(C)", [](const Values& v) { return v.ba[v.c] != 0; }};
      }
    }
    // One in four of the rest compares strings, and strings are only compared with strings.
    if (Pick(4) == 0) {
      Text l = StringSide(), r = StringSide();
      return {l.text + " " + op + " " + r.text,
              [l = l.value, r = r.value, op](const Values& v) { return Holds(op, l(v).compare(r(v)), 0); }};
    }
    Numeric l = Side(), r = Side();
    return {l.text + " " + op + " " + r.text,
            [l = l.value, r = r.value, op](const Values& v) { return Holds(op, l(v), r(v)); }};
  }

  // The comparisons made since the count was last taken.
  int TakeComparisonCount() { return std::exchange(comparisons_, 0); }

  // Comparisons joined from the left, some of them grouped in braces.
  std::pair<std::string, std::function<bool(const Values&)>> Condition(int depth = 0) {
    // When braces replace the first term below, the comparison drawn here is discarded but still
    // counted.
    auto [text, truth] = Comparison();
    // Recursion stops at depth 2, so at most two levels of braces nest.
    if (depth < 2 && Pick(4) == 0) {
      auto inner = Condition(depth + 1);
      text = "{" + inner.first + "}";
      truth = inner.second;
    }
    // The top level joins up to three more terms, and inner levels join at most one.
    const int more = depth == 0 ? Pick(4) : Pick(2);
    for (int n = 0; n < more; ++n) {
      static const char* const kWords[] = {"AND", "OR", "XOR"};
      const int word = Pick(3);
      // Below depth 2, one right term in five is a whole inner condition.
      auto [rightText, rightTruth] = depth < 2 && Pick(5) == 0 ? Condition(depth + 1) : Comparison();
      // A right term containing a logic word is braced. The Z80 then evaluates it whole, as the
      // host lambda does, instead of joining its parts into the running left-to-right result.
      const bool grouped = rightText.find(" AND ") != std::string::npos ||
                           rightText.find(" OR ") != std::string::npos || rightText.find(" XOR ") != std::string::npos;
      if (grouped) rightText = "{" + rightText + "}";
      text += std::string(" ") + kWords[word] + " " + rightText;
      // Each new term combines with the truth of everything before it. XOR is != on the two bools.
      truth = [l = truth, r = rightTruth, word](const Values& v) {
        return word == 0 ? l(v) && r(v) : word == 1 ? l(v) || r(v) : l(v) != r(v);
      };
    }
    return {text, truth};
  }

 private:
  std::mt19937 rng_;
  // Counted by Comparison and read and reset by TakeComparisonCount.
  int comparisons_ = 0;
};

class ConditionDiffTest : public GeneratedCodeTest {
 protected:
  // Every variable and element is written, whether or not the condition reads it, so unread cells
  // also hold the run's values.
  void PokeValues(const Values& v) {
    M().Poke(AddressOf("A"), static_cast<uint8_t>(v.a));
    M().Poke(AddressOf("B"), static_cast<uint8_t>(v.b));
    M().Poke(AddressOf("C"), static_cast<uint8_t>(v.c));
    // A negative INT is stored as its 16-bit two's complement, so -6 becomes 65530.
    M().PokeWord(AddressOf("I"), static_cast<uint16_t>(v.i));
    M().PokeWord(AddressOf("J"), static_cast<uint16_t>(v.j));
    M().PokeWord(AddressOf("K"), static_cast<uint16_t>(v.k));
    PokeFloat(AddressOf("X"), v.x);
    PokeFloat(AddressOf("Y"), v.y);
    M().PokeText(AddressOf("S"), v.s);
    M().PokeText(AddressOf("T"), v.t);
    M().PokeText(AddressOf("U"), v.u);
    for (int e = 0; e < kElements; ++e) {
      // Each element's address is the array base plus the index times the element size.
      M().Poke(static_cast<uint16_t>(AddressOf("BA") + e), static_cast<uint8_t>(v.ba[e]));
      M().PokeWord(static_cast<uint16_t>(AddressOf("IA") + 2 * e), static_cast<uint16_t>(v.ia[e]));
      PokeFloat(static_cast<uint16_t>(AddressOf("FA") + 4 * e), v.fa[e]);
      M().PokeText(static_cast<uint16_t>(AddressOf("SA") + 16 * e), v.sa[e]);
    }
  }

  // Prints every value of one run so a failing condition can be traced by hand.
  static std::string Describe(const Values& v) {
    std::ostringstream out;
    out << "A=" << v.a << " B=" << v.b << " C=" << v.c << " I=" << v.i << " J=" << v.j << " K=" << v.k
        << " X=" << v.x << " Y=" << v.y << " S='" << v.s << "' T='" << v.t << "' U='" << v.u << "'";
    for (int e = 0; e < kElements; ++e)
      out << " [" << e << "] " << v.ba[e] << "," << v.ia[e] << "," << v.fa[e] << ",'" << v.sa[e] << "'";
    return out.str();
  }
};

TEST_F(ConditionDiffTest, RandomConditionsMatchTheHostBothWays) {
  // 300 conditions, each run with four value sets in two forms, give up to 2400 runs.
  constexpr int kPrograms = 300, kRunsPerProgram = 4;
  Generator gen(20261214);
  int mismatches = 0;
  // No new condition starts once ten mismatches have been reported.
  for (int program = 0; program < kPrograms && mismatches < 10; ++program) {
    // Resets the counter so only this condition's comparisons are counted.
    gen.TakeComparisonCount();
    auto [condition, truth] = gen.Condition();
    // A condition holds at most 7 comparisons.
    if (gen.TakeComparisonCount() > 7) {
      // A rejected condition does not use up one of the 300, and the generator has moved on, so
      // the next draw differs.
      --program;
      continue;
    }
    std::vector<Values> runs;
    // The values are drawn before compiling so the same four sets feed both forms.
    for (int r = 0; r < kRunsPerProgram; ++r) runs.push_back(gen.RandomValues());
    SetUp();
    statements::ResetStatementBuildState();
    String code = statements::CompileIfStatement(u"_*if*_ " + platform::WidenBytes(condition) + u" _*then*_");
    // The flag cell's address is written into the store in decimal through std::to_string.
    code += u"ld a,1\r\nld (" + platform::WidenBytes(std::to_string(kFlagCell)) + u"),a\r\n" +
            statements::CompileEndIfStatement(u"_*endif*_");
    // ASSERT ends the test here, since a rejected condition has no code to compare.
    ASSERT_FALSE(core::g_compileErrorFlag) << condition << "\n" << platform::NarrowToBytes(core::g_consoleText.text);
    for (bool optimised : {false, true}) {
      // The optimiser's output of the same code runs against the same values, and mismatches in
      // that form are marked "(optimised)".
      const String text = optimised ? assembler::OptimiseAssembly(code) : code;
      ASSERT_TRUE(Load(text)) << condition;
      for (const Values& v : runs) {
        // The flag is cleared before each run, so 1 means this run took the block.
        M().Poke(kFlagCell, 0);
        PokeValues(v);
        Run();
        const bool got = M().Peek(kFlagCell) == 1;
        // truth(v) is the host model's answer for the same condition text.
        if (got == truth(v)) continue;
        ++mismatches;
        ADD_FAILURE() << "IF " << condition << (optimised ? " (optimised)" : "") << " gave " << got << " with "
                      << Describe(v);
      }
    }
  }
}

}  // namespace
}  // namespace runtime_bench
