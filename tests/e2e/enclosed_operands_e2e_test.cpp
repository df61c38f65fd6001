// Operands in parentheses on an emulated MSX2: conditions whose sides stand
// in one or two pairs of parentheses decide as written plainly, for every
// comparator and three settings of the values (less, equal, greater); Print
// shows the operand's value, Dim stores its value at its address (a FLOAT
// written in hexadecimal and a text holding "=" whole too), and SetVDP
// writes the register it names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "e2e/program_support.h"
#include "tests/comparison_truth.h"

namespace {

using Value = std::variant<double, std::string>;

// A side of a comparison: its text and its value in each of the three runs.
struct Side {
  // The source text of the side, written as is into the program's conditions and, for variables,
  // into its assignments.
  std::string text;
  // One value per run: index 0 sets the left sides of the pairs below their right sides, 1 equal
  // to them and 2 above them (A is 3, 7, 9 against C's 7), so each comparator meets all three
  // outcomes.
  Value values[3];
};

const Side kA{"A", {3.0, 7.0, 9.0}}, kC{"C", {7.0, 7.0, 7.0}}, kSeven{"7", {7.0, 7.0, 7.0}};
const Side kN{"N", {-5.0, 300.0, 1000.0}}, kM{"M", {300.0, 300.0, 300.0}}, k300{"300", {300.0, 300.0, 300.0}};
const Side kF{"F", {-1.5, 2.25, 3.5}}, kG{"G", {2.25, 2.25, 2.25}}, kTwoQ{"2.25", {2.25, 2.25, 2.25}};
const Side kS{"S", {std::string("AB"), std::string("AC"), std::string("AD")}};
const Side kT{"T", {std::string("AC"), std::string("AC"), std::string("AC")}};
const Side kAcText{"\"AC\"", {std::string("AC"), std::string("AC"), std::string("AC")}};
const Side kElement{"AB(1)", {2.0, 5.0, 8.0}}, kD{"D", {5.0, 5.0, 5.0}};
const Side kE{"E", {4.0, 5.0, 6.0}}, kP{"P", {5.0, 5.0, 5.0}};
// Z is used alone as a condition: false, true, false over the three runs.
const Side kZ{"Z", {0.0, 1.0, 0.0}};

// Each pair is a left and a right side of one comparison; sides with a literal text such as "7",
// "300" or "\"AC\"" are never assigned, only compared.
const std::pair<const Side*, const Side*> kPairs[] = {
    {&kA, &kC},       {&kA, &kSeven}, {&kSeven, &kA}, {&kN, &kM}, {&kN, &k300}, {&kF, &kG},
    {&kF, &kTwoQ},    {&kS, &kT},     {&kS, &kAcText}, {&kElement, &kD}, {&kE, &kP},
};

struct Condition {
  std::string text;
  // Decides from the run's values in C++ what the MSX program should find for this condition.
  std::function<bool(int run)> truth;
};

std::vector<Condition> Conditions() {
  std::vector<Condition> conditions;
  // Eleven pairs times six comparators times two spellings give 132 conditions, and six compound
  // ones follow, 138 in all.
  for (const auto& [left, right] : kPairs) {
    for (const std::string op : {"=", "<>", "<", ">", "<=", ">="}) {
      // The pointers and the comparator are captured by value, so the lambda remains valid after
      // this loop moves on.
      auto truth = [left, right, op](int run) { return comparison_truth::Holds(op, left->values[run], right->values[run]); };
      // One pair on the left and a space before the plain right side, as in "(A) = C".
      conditions.push_back({"(" + left->text + ") " + op + " " + right->text, truth});
      // Two pairs on the left, one on the right and no spaces, as in "((A))=(C)".
      conditions.push_back({"((" + left->text + "))" + op + "(" + right->text + ")", truth});
    }
  }
  // std::get throws if a side holds a string, so v is only used with numeric sides and text only
  // with string sides.
  auto v = [](const Side& s, int run) { return std::get<double>(s.values[run]); };
  auto text = [](const Side& s, int run) { return std::get<std::string>(s.values[run]); };
  conditions.push_back({"(Z)", [=](int run) { return v(kZ, run) != 0; }});
  conditions.push_back({"((Z)) Or (Z)", [=](int run) { return v(kZ, run) != 0; }});
  conditions.push_back({"(A) = C And (N) > M", [=](int run) { return v(kA, run) == 7 && v(kN, run) > 300; }});
  conditions.push_back({"(A) = (C) Or ((F)) > G", [=](int run) { return v(kA, run) == 7 || v(kF, run) > 2.25; }});
  conditions.push_back({"{(A) < C Or (S) = T} And (Z) = 0",
                        [=](int run) { return (v(kA, run) < 7 || text(kS, run) == "AC") && v(kZ, run) == 0; }});
  conditions.push_back({"{(N) >= (300)} And {(S) <> (\"AD\")}",
                        [=](int run) { return v(kN, run) >= 300 && text(kS, run) != "AD"; }});
  return conditions;
}

// The values of one run, as assignments.
std::string Settings(int run) {
  auto number = [run](const Side& s) {
    double d = std::get<double>(s.values[run]);
    std::string t = std::to_string(d);
    // std::to_string prints six decimals: 2.25 becomes "2.250000", cut to "2.25"; 7.0 becomes
    // "7.000000", then "7.", then "7".
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return s.text + " = " + t;
  };
  auto text = [run](const Side& s) { return s.text + " = \"" + std::get<std::string>(s.values[run]) + "\""; };
  // Statements are joined by ":" on three CRLF lines, so a run's settings take three program
  // lines.
  return "  " + number(kA) + ": " + number(kC) + ": " + number(kN) + ": " + number(kM) + "\r\n  " + number(kF) +
         ": " + number(kG) + ": " + text(kS) + ": " + text(kT) + "\r\n  " + number(kElement) + ": " + number(kD) +
         ": " + number(kE) + ": " + number(kP) + ": " + number(kZ) + "\r\n";
}

TEST(EnclosedOperandsOnMsx, ConditionsDecideAsWrittenPlainly) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<Condition> conditions = Conditions();
  // RES is declared first, so it lies at $8000; each condition writes 1
  // (true) or 2 (false) at RES(I) and I counts on over the three runs.
  std::string source =
      "Dim RES(500) As Byte\r\nDim I As Int\r\nDim A As Byte\r\nDim C As Byte\r\nDim N As Int\r\nDim M As Int\r\n"
      "Dim F As Float\r\nDim G As Float\r\nDim S As String\r\nDim T As String\r\nDim AB(3) As Byte\r\n"
      "Dim D As Byte\r\nDim E As Byte\r\nDim P As Int\r\nDim Z As Byte\r\nStart:\r\n  I = 0\r\n";
  // Each run assigns its values and then calls Tests, which evaluates every condition once more.
  for (int run = 0; run < 3; ++run) source += Settings(run) + "  Gosub Tests\r\n";
  // The $5A marker at RES(499) is written only after all three runs return; Yes and No store 1 or
  // 2 at RES(I) and advance I, which is never reset between runs.
  source += "  RES(499) = $5A\r\nFin: Goto Fin\r\nYes: RES(I) = 1: I = I + 1: Return\r\n"
            "No: RES(I) = 2: I = I + 1: Return\r\nTests:\r\n";
  for (const Condition& c : conditions) source += "  If " + c.text + " Then Gosub Yes Else Gosub No\r\n";
  source += "  Return\r\n";
  // Keeps the 3 × 138 = 414 results below RES(499), so no result can overwrite the end marker.
  ASSERT_LE(3 * conditions.size(), 499u);

  e2e::ProgramFolder folder("enclosed_conditions");
  folder.Write("demo.msxproj", source);
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  // Runs for 10 seconds on the MSX2 and dumps 500 bytes from $8000, where RES begins.
  ASSERT_EQ(folder.Run("--machine C-BIOS_MSX2", "10 32768 500", output), 0) << output;
  const std::vector<int> res = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(res.size(), 500u) << output;
  ASSERT_EQ(res[499], 0x5A) << "the program did not end";
  for (int run = 0; run < 3; ++run) {
    for (size_t k = 0; k < conditions.size(); ++k) {
      const int got = res[static_cast<size_t>(run) * conditions.size() + k];
      EXPECT_EQ(got, conditions[k].truth(run) ? 1 : 2) << "If " << conditions[k].text << " (run " << run << ")";
    }
  }
}

TEST(EnclosedOperandsOnMsx, PrintDimAndSetVdpTakeTheValue) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("enclosed_statements");
  folder.Write("demo.msxproj", e2e::Program({
                                   "Dim A As Byte",
                                   "Dim N As Int",
                                   "Dim F As Float",
                                   "Dim S As String",
                                   "Dim X1 As Byte = (5)",
                                   "Dim X2 As Int = (300)",
                                   "Dim X3 As Byte = ($7)",
                                   "Dim X4 As Byte = ((9))",
                                   "Dim X5 As Int = (-5)",
                                   "Dim X6 As Float = (-2.5)",
                                   "Dim X7 As String = (\"AB\")",
                                   "Dim X8 As Byte At ($E000)",
                                   "Dim X9 As Float = $10",
                                   "Dim T1 As String = \"A=B\"",
                                   "Start:",
                                   "  A = 7: N = 300: F = 1.5: S = \"HI\"",
                                   "  X8 = 42",
                                   "  Print (A)",
                                   "  Print ((N))",
                                   "  Print (S)",
                                   "  Print (\"HO\")",
                                   "  Print (5)",
                                   "  Print ($10)",
                                   "  Print (F)",
                                   "  Print X1",
                                   "  Print X2",
                                   "  Print X3",
                                   "  Print X4",
                                   "  Print X5",
                                   "  Print X6",
                                   "  Print X7",
                                   "  Print X9",
                                   "  Print T1",
                                   "  SetVDP (20),100",
                                   "Fin: Goto Fin",
                               }));
  // The runner calls extra_dump; this prints openMSX's VDP register 19 as a "vdp19:" line.
  folder.Write("vdp.tcl", "proc extra_dump {f} { puts $f \"vdp19: [vdpreg 19]\" }\n");
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  // Dumps one byte from 57344 ($E000), where Dim X8 At ($E000) put X8.
  ASSERT_EQ(folder.Run("--machine C-BIOS_MSX2 --tcl '" + folder.File("vdp.tcl") + "'", "8 57344 1", output), 0)
      << output;
  const std::string shown = e2e::ScreenRows(output);
  // The leading newline makes "7" match a whole row rather than the end of a longer one; ($10) and
  // X9 = $10 both print as 16.
  EXPECT_NE(shown.find("\n7\n300\nHI\nHO\n5\n16\n1.5\n5\n300\n7\n9\n-5\n-2.5\nAB\n16\nA=B\n"), std::string::npos) << shown;
  EXPECT_EQ(e2e::OutputValues(output, "peek", 16), std::vector<int>{42}) << "X8 lies at $E000";
  // The value written by SetVDP (20),100 is expected in register 19 as openMSX reports it.
  EXPECT_EQ(e2e::OutputValues(output, "vdp19"), std::vector<int>{100}) << output;
}

}  // namespace
