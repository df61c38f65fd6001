// Names and texts mean what is written, on an emulated MSX: a variable or a
// label named as one of the compiler's own work cells or results (VARINT5,
// RISULT1, VARSTR4), beginning as one (VARINTS, VARSTRING), holding "_" or
// named as a function (Val) is the program's own; a variable whose label an element or a FLOAT's upper word
// has too (A_1 beside A(3), F_b beside F, BASE_3) keeps its memory; and a
// text holds every character but the double quote: backslash, apostrophe,
// braces, tab, characters 2 and 254, in assignments, Print, If, DataS and
// Dim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

// Each case declares the variables whose bytes it checks (nothing else),
// runs its statements, may put lines after the end of the program (labels,
// DATA) and may print rows.
struct Case {
  std::vector<std::string> declarations, statements, after;
  std::vector<int> bytes;  // -1: any byte
  std::vector<std::string> shown;
};

// A STRING of #LenStrings = 7: its text, the end byte, then any bytes.
std::vector<int> Text(const std::string& text) {
  std::vector<int> bytes(8, -1);
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<unsigned char>(text[i]);
  bytes[text.size()] = 0;
  return bytes;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kGame = "A:\\GAME";

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Names the compiler's own begin as.
      {{"Dim VARINTS As Int"}, {"VARINTS = 1234"}, {}, {0xD2, 0x04}, {}},
      {{"Dim VARBYTE As Byte"}, {"VARBYTE = 7", "If VARBYTE = 7 Then VARBYTE = 8 Else VARBYTE = 9"}, {}, {8}, {}},
      {{"Dim VARSTRING As String"}, {"VARSTRING = \"AB\" + \"CD\"", "Print VARSTRING"}, {}, Text("ABCD"), {"ABCD"}},
      {{"Dim VARINTZ(2) As Int"}, {"VARINTZ(1) = 300", "VARINTZ(0) = VARINTZ(1) + 1"}, {}, {0x2D, 1, 0x2C, 1}, {}},
      {{"Dim RISULTAT As Int"}, {"RISULTAT = 6", "RISULTAT = RISULTAT * 2 + RISULTAT"}, {}, {18, 0}, {}},
      // The compiler's own names.
      {{"Dim K, RISULT1, Q As Int"},
       {"K = 10: RISULT1 = 1000", "Q = K*2 + K*3 + RISULT1"},
       {},
       {10, 0, 0xE8, 0x03, 0x1A, 0x04},
       {}},
      {{"Dim RISULT0, RISULT2 As Byte"}, {"RISULT0 = 3: RISULT2 = 4", "RISULT2 = RISULT0 * 2 + RISULT2 * 3 + RISULT0"},
       {}, {3, 21}, {}},
      {{"Dim VARINT5 As Int"}, {"VARINT5 = 5", "VARINT5 = VARINT5 * 100 + 10", "Print VARINT5"}, {}, {0xFE, 0x01},
       {"510"}},
      {{"Dim VARSTR4 As String"}, {"VARSTR4 = \"XY\"", "VARSTR4 = VARSTR4 + \"Z\"", "Print VARSTR4"}, {},
       Text("XYZ"), {"XYZ"}},
      {{"Dim VARBIF0 As Byte"}, {"VARBIF0 = 200"}, {}, {200}, {}},
      {{"Dim VARFLO7 As Float"}, {"VARFLO7 = 2.5", "VARFLO7 = VARFLO7 * 2"}, {}, {0, 0, 0xA0, 0x40}, {}},
      {{"Dim VARBYT7(3) As Byte"}, {"VARBYT7(2) = 9", "VARBYT7(1) = VARBYT7(2) + 1"}, {}, {0, 10, 9}, {}},
      {{"Dim VARINT7, VARINT6 As Int"},
       {"For VARINT7 = 1 To 3", "VARINT6 = VARINT6 + VARINT7", "Next VARINT7"},
       {},
       {4, 0, 6, 0},
       {}},
      // Names of functions.
      {{"Dim Val, Pad(2) As Int"}, {"Val = 5: Pad(1) = Val * 2 + 1", "Val = Val + VAL(\"20\") + Pad(1)"}, {},
       {36, 0, 0, 0, 11, 0}, {}},
      {{"Dim VARSTR5 As Byte"}, {"Gosub VARINT0"}, {"VARINT0:", "  VARSTR5 = 33", "  Return"}, {33}, {}},
      // Labels that an element or an upper word has too.
      {{"Dim A(3) As Byte", "Dim A_1, A2 As Byte"}, {"A_1 = 5: A(1) = 6", "A2 = A_1 * 2 + A(1)"}, {},
       {0, 6, 0, 5, 16}, {}},
      {{"Dim B_1 As Byte", "Dim B(2) As Byte"}, {"B_1 = 7: B(1) = 8"}, {}, {7, 0, 8}, {}},
      {{"Dim F As Float", "Dim F_b As Byte"}, {"F = 1.5: F_b = 10"}, {}, {0, 0, 0xC0, 0x3F, 10}, {}},
      {{"Dim BASE_3 As Int"}, {"BASE_3 = 9"}, {}, {9, 0}, {}},
      // Texts.
      {{"Dim S1 As String"}, {"S1 = \"" + kGame + "\"", "Print \"" + kGame + "\""}, {}, Text(kGame), {kGame}},
      {{"Dim R1 As Byte"}, {"If S1 = \"" + kGame + "\" Then R1 = 1 Else R1 = 2"}, {}, {1}, {}},
      {{"Dim S2 As String"}, {"Restore GAMES", "ReadS S2"}, {"GAMES:", "  DataS \"" + kGame + "\",\"IT'S\""},
       Text(kGame), {}},
      {{"Dim S3 As String = \"" + kGame + "\""}, {}, {}, Text(kGame), {}},
      {{"Dim S4 As String = \"IT'S\""}, {}, {}, Text("IT'S"), {}},
      {{"Dim S5 As String"}, {"S5 = \"IT'S\" + \"'\""}, {}, Text("IT'S'"), {}},
      {{"Dim S6 As String"}, {"S6 = \"A\xFE" "B\"", "Print S6"}, {}, Text("A\xFE" "B"), {"A.B"}},
      {{"Dim S7 As String"}, {"S7 = \"A\tB\x02" "C\""}, {}, Text("A\tB\x02" "C"), {}},
      {{"Dim S8 As String", "Dim R2, R3 As Byte"},
       {"S8 = \"{1}\"", "If S8 = \"{1}\" Then R2 = 1 Else R2 = 2",
        "If {S8 = \"}\"} Or {S8 = \"{1}\" And S8 <> \"{\"} Then R3 = 1 Else R3 = 2"},
       {},
       Join(Text("{1}"), {1, 1}),
       {}},
      {{"Dim S9 As String"}, {"Restore TABS", "ReadS S9"}, {"TABS:", "  DataS \"\\\t\x02\xFE'\""},
       Text("\\\t\x02\xFE'"), {}},
  };
  return cases;
}

TEST(NamesAndTextsOnMsx, NamesAndTextsMeanWhatIsWritten) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::vector<std::string> lines = {"#LenStrings = 7"}, after;
  std::vector<int> bytes;
  std::vector<std::string> shown;
  for (const Case& c : Cases()) {
    lines.insert(lines.end(), c.declarations.begin(), c.declarations.end());
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
  }
  lines.insert(lines.end(), {"Dim DONE As Byte", "Start:"});
  for (const Case& c : Cases()) {
    for (const std::string& s : c.statements) lines.push_back("  " + s);
    after.insert(after.end(), c.after.begin(), c.after.end());
    shown.insert(shown.end(), c.shown.begin(), c.shown.end());
  }
  lines.insert(lines.end(), {"  DONE = $5A", "Fin: Goto Fin"});
  lines.insert(lines.end(), after.begin(), after.end());
  e2e::ProgramFolder folder("names_texts");
  folder.Write("demo.msxproj", e2e::Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "8 32768 " + std::to_string(bytes.size() + 1), output), 0) << output;
  const std::vector<int> memory = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(memory.size(), bytes.size() + 1) << output;
  ASSERT_EQ(memory.back(), 0x5A) << "the program did not end";
  size_t at = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.declarations.front());
    for (size_t i = 0; i < c.bytes.size(); ++i, ++at) {
      if (c.bytes[i] < 0) continue;
      EXPECT_EQ(memory[at], c.bytes[i]) << "byte " << i;
    }
  }
  const std::string rows = e2e::ScreenRows(output);
  std::string printed;
  for (const std::string& row : shown) printed += row + "\n";
  const size_t start = rows.find(shown.front());
  ASSERT_NE(start, std::string::npos) << rows;
  EXPECT_EQ(rows.substr(start, printed.size()), printed) << rows;
}

}  // namespace
