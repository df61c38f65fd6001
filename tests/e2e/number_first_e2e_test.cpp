// A written number standing first in an operation, run on an emulated MSX
// beside its twins: the operands swapped, and variables holding the numbers.
// A product of a whole written number and a BYTE or INT keeps the low 16
// bits of the exact product on either side (a last operation into a FLOAT
// computes in FLOAT); a whole written number that no 16 bits hold is a FLOAT
// where it comes first, whether or not its operation is the last.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

struct Row {
  const char* setup;               // lines run before each spelling, "|" between them
  std::vector<const char*> forms;  // each leaves its value in "@"
  char type;                       // of "@": 'B' BYTE, 'I' INT, 'F' FLOAT
  double value;                    // worked out by hand
};

// Inputs: S, A, B, G, K INT; X BYTE; H FLOAT.
const Row kRows[] = {
    // The random-number step of the classic listings.
    {"S = 12345",
     {"S = 25173 * S + 13849|@ = S", "S = S * 25173 + 13849|@ = S", "K = 25173|S = K * S + 13849|@ = S",
      "S = 25173*S+13849|@ = S"},
     'I', 2822},
    {"S = 12345", {"@ = 25173 * S + 13849", "@ = S * 25173 + 13849", "K = 25173|@ = K * S + 13849"}, 'B', 6},
    {"A = 28654", {"@ = 30273 * A", "@ = A * 30273", "K = 30273|@ = K * A", "@ = (30273) * A"}, 'I', 8046},
    {"A = 28654",
     {"If 30273 * A + 0 = 8046 Then @ = 1 Else @ = 2", "If A * 30273 + 0 = 8046 Then @ = 1 Else @ = 2",
      "K = 30273|If K * A + 0 = 8046 Then @ = 1 Else @ = 2"},
     'I', 1},
    {"A = -32751", {"@ = 65534 * A", "@ = A * 65534", "K = 65534|@ = K * A"}, 'I', -34},
    {"X = 200", {"@ = 300 * X", "@ = X * 300", "K = 300|@ = K * X"}, 'I', -5536},
    {"A = 20000", {"@ = 2 * A + 1", "@ = A * 2 + 1", "K = 2|@ = K * A + 1"}, 'I', -25535},
    // Into a FLOAT: the product first keeps 16 bits, the product last does not.
    {"A = 28654", {"@ = 30273 * A + 0", "@ = A * 30273 + 0", "K = 30273|@ = K * A + 0"}, 'F', 8046},
    {"A = 28654", {"@ = 30273 * A", "@ = A * 30273", "K = 30273|@ = K * A"}, 'F', 867442560},
    // A whole written number beyond -32768..65535, first: a FLOAT.
    {"G = 7",
     {"@ = 7405342 * G + 0", "@ = 7405342 * G", "H = 7405342|@ = H * G + 0", "X = 7|@ = 7405342 * X + 0"},
     'F', 51837392},
    {"B = 20000", {"@ = -300000 * B", "@ = -(300000 * B)", "H = 300000|@ = -H * B", "@ = 0 - 300000 * B"}, 'F',
     -6e9},
    {"A = -5", {"@ = 65536 + A + 0", "@ = 65536 + A", "H = 65536|@ = H + A + 0"}, 'F', 65531},
    {"A = -5", {"@ = 4608 * 65537 + A - 4", "@ = 301994496 + A - 4", "H = 4608|@ = H * 65537 + A - 4"}, 'F',
     301994496},
    {"G = 7",
     {"@ = 7405342 * G", "@ = 7405342 * G + 0", "X = 7|@ = 7405342 * X", "H = 7405342|@ = H * G"}, 'I', -1584},
    {"X = 7", {"@ = 7405342 * X", "G = 7|@ = 7405342 * G", "G = 7|@ = 7405342 * G + 0"}, 'B', 208},
    // Written second, only its low 16 bits take part.
    {"G = 7", {"@ = G * 7405342", "@ = G * 7405342 + 0", "K = 7405342|@ = G * K"}, 'I', -1582},
};

int SizeOf(char type) { return type == 'B' ? 1 : type == 'I' ? 2 : 4; }

// The bytes a value of the type holds, low byte first.
std::vector<int> BytesOf(char type, double value) {
  uint32_t bits = 0;
  if (type == 'F') {
    const float f = static_cast<float>(value);
    std::memcpy(&bits, &f, 4);
  } else {
    bits = static_cast<uint32_t>(static_cast<int32_t>(value));
  }
  std::vector<int> bytes;
  for (int i = 0; i < SizeOf(type); ++i) bytes.push_back(static_cast<int>((bits >> (8 * i)) & 0xFF));
  return bytes;
}

std::string Lines(const std::string& text, const std::string& slot) {
  std::string out = "  ";
  for (char c : text) {
    if (c == '|') out += "\r\n  ";
    else if (c == '@') out += slot;
    else out += c;
  }
  return out;
}

TEST(WrittenNumberFirstOnMsx, ValuesAreThoseOfTheTwins) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  // One slot per spelling, declared first so that they lie from $8000 in
  // order, and an end mark the program writes last.
  std::vector<std::string> declarations, body;
  int size = 0, slot = 0;
  for (const Row& row : kRows)
    for (const char* form : row.forms) {
      const std::string name = "R" + std::to_string(slot++);
      declarations.push_back("Dim " + name + std::string(" As ") +
                             (row.type == 'B' ? "Byte" : row.type == 'I' ? "Int" : "Float"));
      body.push_back(Lines(row.setup, name));
      body.push_back(Lines(form, name));
      size += SizeOf(row.type);
    }
  std::vector<std::string> lines = declarations;
  lines.insert(lines.end(), {"Dim E As Byte", "Dim S, A, B, G, K As Int", "Dim X As Byte", "Dim H As Float",
                             "Start:"});
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), {"  E = 90", "Done: Goto Done"});

  e2e::ProgramFolder folder("number_first");
  folder.Write("demo.msxproj", Program(lines));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  ASSERT_EQ(folder.Run("", "8 32768 " + std::to_string(size + 1), output), 0) << output;
  const std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(peek.size(), static_cast<size_t>(size + 1)) << output;
  EXPECT_EQ(peek[static_cast<size_t>(size)], 90) << "the program did not reach its end\n" << output;
  int at = 0;
  for (const Row& row : kRows)
    for (const char* form : row.forms) {
      const std::vector<int> expected = BytesOf(row.type, row.value);
      const std::vector<int> got(peek.begin() + at, peek.begin() + at + SizeOf(row.type));
      EXPECT_EQ(got, expected) << row.setup << " | " << form;
      at += SizeOf(row.type);
    }
}

}  // namespace
