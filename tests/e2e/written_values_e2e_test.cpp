// What a Dim value, a Dim .. At address or an AsmLine says is what the
// program gets on the machine: a text keeps its commas, a hexadecimal number
// its leading zeros, a value wider than 16 bits its low bits (with a
// warning), and an AsmLine without quotes stores nothing and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

// Builds the lines as a cartridge, runs it and returns LEN bytes at ADDR; the
// build's messages in messages.
std::vector<int> RunAndPeek(const std::string& name, const std::vector<std::string>& lines, int addr, int len,
                            std::string& messages) {
  e2e::ProgramFolder folder(name);
  folder.Write("demo.msxproj", Program(lines));
  if (folder.Build(messages) != 0) {
    ADD_FAILURE() << messages;
    return {};
  }
  std::string output;
  EXPECT_EQ(folder.Run("", "6 " + std::to_string(addr) + " " + std::to_string(len), output), 0) << output;
  std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
  EXPECT_EQ(peek.size(), static_cast<size_t>(len)) << output;
  return peek;
}

struct ValueCase {
  const char* declaration;  // after "Dim Vn As "
  std::vector<int> bytes;   // the first bytes of the variable
  int size;                 // the bytes it takes
  const char* warning;      // part of the build's warning, or ""
};

// Declared one after the other from $8000, each stored as its line is run.
TEST(WrittenValuesOnMsx, DimValuesStoreWhatWasWritten) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const ValueCase cases[] = {
      {"String = \"(A,B)\"", {'(', 'A', ',', 'B', ')', 0}, 16, ""},
      {"String = (\"C,D\")", {'C', ',', 'D', 0}, 16, ""},
      {"Float = (1,5)", {0x00, 0x00, 0xC0, 0x3F}, 4, ""},
      {"Float = 1,5", {0x00, 0x00, 0xC0, 0x3F}, 4, ""},
      {"Byte = $000FF", {0xFF}, 1, ""},
      {"Int = $00A", {0x0A, 0x00}, 2, ""},
      {"Int = ($0001234)", {0x34, 0x12}, 2, ""},
      {"Int = 100000", {0xA0, 0x86}, 2, "V7 does not fit in 16 bits: 100000 is stored as 34464"},
      {"Int = $10000", {0x00, 0x00}, 2, "V8 does not fit in 16 bits: $10000 is stored as 0"},
      {"Int = $12345", {0x45, 0x23}, 2, "V9 does not fit in 16 bits: $12345 is stored as 9029"},
      {"Byte = 70000", {0x70}, 1, "V10 does not fit in 16 bits: 70000 is stored as 112"},
      {"Byte = $5A", {0x5A}, 1, ""},  // the last line ran
  };
  std::vector<std::string> lines;
  int size = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    lines.push_back("Dim V" + std::to_string(i) + " As " + cases[i].declaration);
    size += cases[i].size;
  }
  lines.insert(lines.end(), {"Start:", "Done: Goto Done"});
  std::string messages;
  const std::vector<int> peek = RunAndPeek("dimvalues", lines, 0x8000, size, messages);
  ASSERT_EQ(peek.size(), static_cast<size_t>(size));
  int at = 0;
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.declaration);
    EXPECT_EQ(std::vector<int>(peek.begin() + at, peek.begin() + at + static_cast<int>(c.bytes.size())), c.bytes);
    if (*c.warning) {
      EXPECT_NE(messages.find(std::string("Warning: The initial value of ") + c.warning), std::string::npos)
          << messages;
    }
    at += c.size;
  }
  size_t warnings = 0;
  for (size_t w = messages.find("Warning"); w != std::string::npos; w = messages.find("Warning", w + 1)) ++warnings;
  EXPECT_EQ(warnings, 4u) << messages;
}

// Each variable placed At an address gets the value its name is given.
TEST(WrittenValuesOnMsx, DimAtPlacesAVariableWhereWritten) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const struct {
    const char* declaration;  // after "Dim Pn As "
    int offset;               // from $E010
    std::vector<int> bytes;   // stored by "Pn = value"
    const char* value;
  } cases[] = {
      {"Byte At $E010", 0, {0x05}, "5"},
      {"Byte At 57361", 1, {0x06}, "6"},
      {"Byte At ($E012)", 2, {0x07}, "7"},
      {"Int At ((57364))", 4, {0x34, 0x12}, "$1234"},
      {"Byte At $0E016", 6, {0x09}, "9"},
  };
  std::vector<std::string> lines;
  for (size_t i = 0; i < std::size(cases); ++i)
    lines.push_back("Dim P" + std::to_string(i) + " As " + cases[i].declaration);
  lines.push_back("Start:");
  for (size_t i = 0; i < std::size(cases); ++i) lines.push_back("  P" + std::to_string(i) + " = " + cases[i].value);
  lines.push_back("Done: Goto Done");
  std::string messages;
  const std::vector<int> peek = RunAndPeek("dimat", lines, 0xE010, 8, messages);
  ASSERT_EQ(peek.size(), 8u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declaration);
    EXPECT_EQ(std::vector<int>(peek.begin() + c.offset, peek.begin() + c.offset + static_cast<int>(c.bytes.size())),
              c.bytes);
  }
  EXPECT_EQ(messages.find("Warning"), std::string::npos) << messages;
}

// With A holding 7, each line stores it at its own address, or stores
// nothing and is named in a warning.
TEST(WrittenValuesOnMsx, AsmLineTakesQuotedLinesAndNamesTheOthers) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const struct {
    const char* statement;
    bool stores;
    const char* warning;  // the build's warning, or ""
  } cases[] = {
      {"AsmLine \"ld ($E020),a\"", true, ""},
      {"AsmLine ld ($E021),a", false, "ld ($E021),a is ignored"},
      {"AsmLine (\"ld ($E022),a\")", false, "(\"ld ($E022),a\") is ignored"},
      {"AsmLine \"ld ($E023),a   ; a comment\"", true, ""},
  };
  std::vector<std::string> lines = {"Start:"};
  for (size_t i = 0; i < std::size(cases); ++i) lines.push_back("  Poke $E02" + std::to_string(i) + ",0");
  lines.push_back("  AsmLine \"ld a,7\"");
  for (const auto& c : cases) lines.push_back(std::string("  ") + c.statement);
  lines.push_back("Done: Goto Done");
  std::string messages;
  const std::vector<int> peek = RunAndPeek("asmline", lines, 0xE020, static_cast<int>(std::size(cases)), messages);
  ASSERT_EQ(peek.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].statement);
    EXPECT_EQ(peek[i], cases[i].stores ? 7 : 0);
    if (*cases[i].warning) {
      EXPECT_NE(messages.find(std::string("Warning: AsmLine takes its line of assembly in double quotes, as in "
                                          "AsmLine \"ld a,7\": ") + cases[i].warning),
                std::string::npos)
          << messages;
    }
  }
}

}  // namespace
