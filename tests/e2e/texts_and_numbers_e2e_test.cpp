// Texts made from numbers and texts compared, on an emulated MSX: a text
// longer than a STRING's room is cut there and nothing is written past it;
// a written number below -32768 keeps its value, as do written numbers
// worked out together and INT's whole part; an If compares texts whole,
// past the string length; CHR takes a written number from -128 to 255 only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

// The rows the program printed after the cartridge's start-up lines.
std::string PrintedRows(const std::string& output) {
  const std::string shown = e2e::ScreenRows(output);
  const size_t start = shown.find("Init ROM");
  return start == std::string::npos ? shown : shown.substr(shown.find('\n', start) + 1);
}

std::string Join(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// With #LenStrings = 7 every STRING takes 8 bytes. Each case writes into
// S<k>, which a guard G<k> holding KEEP follows; the element case writes
// into SA(0), followed by SA(1).
TEST(TextsAndNumbersOnMsx, TextsAreCutToTheStringsRoom) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  struct Case {
    std::string expression, text;
  };
  const std::vector<Case> cases = {
      {"STR(F)", "-1.2345"},         // -1.234567E-20
      {"STR(G)", "0.33333"},         // 1/3
      {"STR(123456789)", "1.23456"}, // a written number goes through the float text
      {"STR(-1.5)", "-1.5"},
      {"\"\" + STR(F)", "-1.2345"},
      {"STR(N)", "-32768"},
      {"HEX(N)", "8000"},
      {"CHR(65)", "A"},
      {"\"ABCDEFGHIJ\"", "ABCDEFG"},
  };
  std::vector<std::string> lines = {"#LenStrings = 7"};
  for (size_t k = 0; k < cases.size(); ++k) {
    lines.push_back("Dim S" + std::to_string(k) + " As String");
    lines.push_back("Dim G" + std::to_string(k) + " As String");
  }
  lines.insert(lines.end(), {"Dim SA(2) As String", "Dim DONE As Byte", "Dim F As Float", "Dim G As Float",
                             "Dim N As Int", "Start:", "  F = -1.234567E-20: G = 1: G = G / 3: N = -32768",
                             "  SA(1) = \"KEEP\"", "  SA(0) = STR(F)"});
  for (size_t k = 0; k < cases.size(); ++k) {
    const std::string n = std::to_string(k);
    lines.push_back("  G" + n + " = \"KEEP\"");
    lines.push_back("  S" + n + " = " + cases[k].expression);
    lines.push_back("  Print S" + n);
  }
  lines.insert(lines.end(), {"  Print SA(0)", "  Print SA(1)", "  DONE = $5A", "Fin: Goto Fin"});
  e2e::ProgramFolder folder("texts_cut");
  folder.Write("demo.msxproj", e2e::Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  const size_t bytes = 16 * cases.size() + 16 + 1;  // the STRINGs, SA, DONE
  ASSERT_EQ(folder.Run("", "8 32768 " + std::to_string(bytes), output), 0) << output;
  const std::vector<int> memory = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(memory.size(), bytes) << output;
  ASSERT_EQ(memory.back(), 0x5A) << "the program did not end";
  // A STRING's 8 bytes: the text, its 0 byte, then whatever was there.
  auto text = [&](size_t at) {
    std::string t;
    for (size_t i = at; i < at + 8 && memory[i] != 0; ++i) t += static_cast<char>(memory[i]);
    return t;
  };
  std::vector<std::string> shown;
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("S = " + cases[k].expression);
    EXPECT_EQ(text(16 * k), cases[k].text);
    EXPECT_EQ(text(16 * k + 8), "KEEP") << "written past the STRING";
    shown.push_back(cases[k].text);
  }
  const size_t element = 16 * cases.size();
  EXPECT_EQ(text(element), "-1.2345");
  EXPECT_EQ(text(element + 8), "KEEP") << "written past the element";
  shown.insert(shown.end(), {"-1.2345", "KEEP"});
  EXPECT_EQ(PrintedRows(output).substr(0, Join(shown).size()), Join(shown)) << PrintedRows(output);
}

struct PrintCase {
  std::string statements, shown;  // a line of statements and the row it prints
};

// After the set-up line, the cases' lines run on an MSX print their rows,
// then END.
void ExpectPrinted(const std::string& name, const std::vector<PrintCase>& cases, const std::string& setUp = "") {
  std::vector<std::string> lines = {"Dim S As String", "Dim F As Float", "Dim G As Float", "Dim FA(2) As Float",
                                    "Dim N As Int",    "Dim A As Byte",  "Start:",         "  " + setUp};
  std::vector<std::string> shown;
  for (const PrintCase& c : cases) {
    lines.push_back("  " + c.statements);
    shown.push_back(c.shown);
  }
  lines.insert(lines.end(), {"  Print \"END\"", "Fin: Goto Fin"});
  e2e::ProgramFolder folder(name);
  folder.Write("demo.msxproj", e2e::Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "8", output), 0) << output;
  const std::string rows = PrintedRows(output);
  shown.push_back("END");
  EXPECT_EQ(rows.substr(0, Join(shown).size()), Join(shown)) << rows;
}

// A written whole number outside the INT range is a FLOAT where it comes
// first, with its sign; -32768 still fits an INT, and an address up to 65535
// stays one.
TEST(TextsAndNumbersOnMsx, NegativeWrittenNumbersKeepTheirValue) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<PrintCase> cases = {
      {"Print -40000", "-40000"},
      {"Print (-100000)", "-100000"},
      {"Print -32769", "-32769"},
      {"Print -32768", "-32768"},
      {"Print -40000 + 1", "-39999"},
      {"Print 5 - 40000", "-39995"},
      {"S = STR(-40000): Print S", "-40000"},
      {"F = (-40000) * G: Print F", "-80000"},
      {"F = -40000: Print F", "-40000"},
      {"N = -32768 + 1: Print N", "-32767"},
      {"Print 100000 + 1", "100001"},
      {"Print $C000 + 1", "-16383"},  // an address up to 65535 stays INT
  };
  ExpectPrinted("negative_numbers", cases, "G = 2");
}

// Written numbers worked out together, however many, show what a FLOAT
// variable holding their value shows once it leaves -32768..65535; inside
// it they stay INT. Each case prints its row, then its twin's.
TEST(TextsAndNumbersOnMsx, WrittenNumbersWorkedOutTogetherKeepTheirValue) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  struct Case {
    std::string statements, twin, shown;
  };
  const std::vector<Case> cases = {
      {"Print -32768 - 1", "F = -32768: F = F - 1: Print F", "-32769"},
      {"Print -32768 - 1 - 1", "F = -32770: Print F", "-32770"},
      {"Print 40000 * -3", "F = 40000: F = F * -3: Print F", "-120000"},
      {"Print (-23071) * 210", "F = -23071: F = F * 210: Print F", "-4844910"},
      {"Print -34027 * 69663", "F = -34027: G = 69663: F = F * G: Print F", "-2.370423E+09"},
      {"Print 3000000000 + 1", "F = 30000: G = 100000: F = F * G: Print F", "3E+09"},
      {"Print (-300) * (-300)", "F = -300: F = F * F: Print F", "90000"},
      {"N = 40000 * -3: Print N", "F = -120000: N = F: Print N", "11072"},
      {"Print -5 * 3 - 1", "N = -16: Print N", "-16"},
  };
  std::vector<PrintCase> rows;
  for (const Case& c : cases) rows.insert(rows.end(), {{c.statements, c.shown}, {c.twin, c.shown}});
  ExpectPrinted("folded_chains", rows);
  // A value past 32767 on the way is taken whole, however its numbers are
  // written (a program of its own: the screen holds 24 rows).
  const std::vector<PrintCase> onTheWay = {
      {"Print (-200)*(-300)/2", "30000"}, {"Print -200*-300/2", "30000"},
      {"Print (-200) * (-300) / 2", "30000"}, {"Print 200*300/2", "30000"},
      {"Print 0-200*(0-300)/2", "30000"}, {"Print (200*300)/2", "30000"},
  };
  ExpectPrinted("folded_on_the_way", onTheWay);
}

// INT into a FLOAT, or read by an operation in FLOAT, is the whole part of
// every value; into an INT or a BYTE it keeps the low bits. % works on whole
// numbers.
TEST(TextsAndNumbersOnMsx, WholePartsAndRemainders) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<PrintCase> cases = {
      {"F = 40000.5: G = INT(F): Print G", "40000"},
      {"G = INT(162889.9): Print G", "162889"},
      {"F = -40000.5: G = INT(F): Print G", "-40000"},
      {"F = -0.5: G = INT(F): Print G", "0"},
      {"F = 8388607.5: G = INT(F): Print G", "8388607"},
      {"F = 70000.9: FA(1) = INT(F): Print FA(1)", "70000"},
      {"F = 327.689: G = INT(F * 100 + 0.5) / 100: Print G", "327.69"},
      {"F = 40000.5: G = INT(F) + 1: Print G", "40001"},
      {"F = 40000.5: If INT(F) = 40000 Then Print \"YES\" Else Print \"NO\"", "YES"},
      {"F = 40000.5: N = INT(F): Print N", "-25536"},
      {"F = 40000.5: A = INT(F): Print A", "64"},
      {"Print INT(-3.7)", "-3"},
      {"Print 7.5 % 2", "1"},
      {"F = -7.5: N = F % 2: Print N", "-1"},
      {"N = 7: N = N % 0: Print N", "7"},
  };
  ExpectPrinted("whole_parts", cases);
}

struct Condition {
  std::string condition;
  bool holds;
};

// After `lines` (which declare RES(count) at `address` and set the
// variables), the If of case k sets RES(k) to 1 when it holds and 2 when
// not; the last element marks the end of the program.
void ExpectConditions(const std::string& name, std::vector<std::string> lines, const std::vector<Condition>& cases,
                      size_t count, int address) {
  ASSERT_LT(cases.size(), count - 1);
  for (size_t k = 0; k < cases.size(); ++k) {
    const std::string element = "RES(" + std::to_string(k) + ")";
    lines.push_back("  If " + cases[k].condition + " Then " + element + " = 1 Else " + element + " = 2");
  }
  lines.insert(lines.end(), {"  RES(" + std::to_string(count - 1) + ") = $5A", "Fin: Goto Fin"});
  e2e::ProgramFolder folder(name);
  folder.Write("demo.msxproj", e2e::Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "8 " + std::to_string(address) + " " + std::to_string(count), output), 0) << output;
  const std::vector<int> res = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(res.size(), count) << output;
  ASSERT_EQ(res[count - 1], 0x5A) << "the program did not end";
  for (size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(res[k], cases[k].holds ? 1 : 2) << "If " << cases[k].condition;
}

// At the default length of 15: S holds 15 characters, so S + "P" has 16;
// so does the element NA(1).
TEST(TextsAndNumbersOnMsx, IfComparesTextsWhole) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::vector<Condition> cases = {
      {"\"ABCDEFGHIJKLMNOP\" = \"ABCDEFGHIJKLMNOQ\"", false},
      {"\"ABCDEFGHIJKLMNOP\" <> \"ABCDEFGHIJKLMNOQ\"", true},
      {"\"ABCDEFGHIJKLMNOP\" < \"ABCDEFGHIJKLMNOQ\"", true},
      {"S + \"X\" = S + \"Y\"", false},
      {"S + \"X\" > S + \"Y\"", false},
      {"S + \"X\" = S + \"X\"", true},
      {"S <> S + \"P\"", true},
      {"S = S + \"P\"", false},
      {"S < S + \"P\"", true},
      {"S + \"P\" = T", false},
      {"T >= S + \"P\"", false},
      {"S = T", true},
      {"{S + \"X\" = S + \"Y\" Or S = T} And S <> S + \"P\"", true},
      {"S + \"X\" = S + \"Y\" Or S + \"P\" = T", false},
      {"NA(1) + \"X\" = NA(1) + \"Y\"", false},
      {"NA(1) + NA(2) = S + \"Q\"", true},
      {"NA(2) + NA(1) > \"Q\" + S", false},
      {"S + STR(F) = S + STR(F) + \"Z\"", false},
      {"NA(1) = S", true},
  };
  // RES at $8000, before the STRINGs.
  ExpectConditions("texts_compared",
                   {"Dim RES(21) As Byte", "Dim S As String", "Dim T As String", "Dim NA(3) As String",
                    "Dim F As Float", "Start:",
                    "  S = \"ABCDEFGHIJKLMNO\": T = S: NA(1) = S: NA(2) = \"Q\": F = -1.5"},
                   cases, 21, 32768);
}

// A side of an If is worked out into a text of at most 255 characters: a
// join or a written text longer than that is compared by its first 255.
TEST(TextsAndNumbersOnMsx, IfComparesTheFirst255Characters) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const std::string longText = "\"" + std::string(300, 'A') + "\"";
  const std::vector<Condition> cases = {
      {"S + \"X\" = S + \"Y\"", true},  // 256 characters each: both are S
      {"S <> S + \"P\"", false},
      {"T + \"X\" = T + \"Y\"", false},  // 255 characters each
      {"T + \"XY\" = T + \"XZ\"", true},
      {"S = " + longText, true},
      {"T < " + longText, true},
  };
  // S and T take 256 bytes each from $8000: RES is at $8200.
  ExpectConditions("texts_255",
                   {"#LenStrings = 255", "Dim S As String", "Dim T As String", "Dim RES(8) As Byte", "Start:",
                    "  S = \"" + std::string(255, 'A') + "\"", "  T = \"" + std::string(254, 'A') + "\""},
                   cases, 8, 33280);
}

// A written CHR argument where a byte goes: -128 to 255 builds and gives
// that byte, anything else is refused as the build starts.
TEST(TextsAndNumbersOnMsx, ChrTakesAWrittenByteOnly) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  for (const std::string argument : {"-200", "-129", "(-129)", "256", "300"}) {
    SCOPED_TRACE("CHR(" + argument + ")");
    e2e::ProgramFolder folder("chr_refused");
    folder.Write("demo.msxproj", e2e::Program({"Dim S As String", "Start:", "  S = CHR(" + argument + ")",
                                               "Fin: Goto Fin"}));
    std::string output;
    EXPECT_NE(folder.Build(output), 0) << output;
    std::string shown = argument;
    if (shown.front() == '(') shown = shown.substr(1, shown.size() - 2);
    EXPECT_NE(output.find("Value out of range: " + shown), std::string::npos) << output;
  }
  struct Case {
    std::string argument;
    int code;
  };
  const std::vector<Case> cases = {{"-128", 128}, {"-5", 251}, {"(-1)", 255}, {"0", 0}, {"65", 65}, {"255", 255}};
  std::vector<std::string> lines = {"Dim C(11) As Byte", "Dim S As String", "Start:"};
  for (size_t k = 0; k < cases.size(); ++k)
    lines.push_back("  S = CHR(" + cases[k].argument + "): C(" + std::to_string(k) + ") = ASC(S)");
  lines.insert(lines.end(), {"  C(10) = $5A", "Fin: Goto Fin"});
  e2e::ProgramFolder folder("chr_taken");
  folder.Write("demo.msxproj", e2e::Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "8 32768 11", output), 0) << output;
  const std::vector<int> codes = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(codes.size(), 11u) << output;
  ASSERT_EQ(codes[10], 0x5A) << "the program did not end";
  for (size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(codes[k], cases[k].code) << "CHR(" << cases[k].argument << ")";
}

}  // namespace
