// Our assembler against pasmo on the same texts: every instruction of the
// opcode table, and a program in the syntax both accept.
#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "asm_support.h"
#include "isa_support.h"
#include "platform/files.h"

using namespace assembler;

namespace {

struct AllInstructions {
  std::string source;        // one instruction of every table entry
  std::string expected;      // the standard encoding of each
  std::vector<int> entries;
};

AllInstructions MakeAllInstructions() {
  AllInstructions all;
  all.source = " ORG 4000H\n";
  for (int e = 0; e < kOpcodeEntryCount; e++) {
    if (GetOpcodeEntry(e).mnemonic == 0) continue;
    all.source += " " + isa_test::MakeSample(e, e).text + "\n";
    all.expected += isa_test::MakeSample(isa_test::CanonicalEntry(e), e).bytes;
    all.entries.push_back(e);
  }
  return all;
}

// The first instruction whose bytes differ, for a readable failure.
std::string FirstDifference(const AllInstructions& all, const std::string& got) {
  size_t at = 0;
  for (int e : all.entries) {
    std::string want = isa_test::MakeSample(isa_test::CanonicalEntry(e), e).bytes;
    std::string have = got.substr(std::min(at, got.size()), want.size());
    if (have != want)
      return isa_test::MakeSample(e, e).text + ": " + isa_test::HexBytes(have) + " instead of " +
             isa_test::HexBytes(want);
    at += want.size();
  }
  return "lengths differ";
}

class AgainstPasmo : public ::testing::Test {
 protected:
  void SetUp() override { asm_test::ResetAssembler(); }
};

TEST_F(AgainstPasmo, EveryInstructionOfTheTableGivesItsStandardBytes) {
  AllInstructions all = MakeAllInstructions();
  ASSERT_GT(all.entries.size(), 800u);
  asm_test::Assembly ours = asm_test::Assemble(all.source);
  EXPECT_TRUE(ours.errors.empty()) << ours.errors.front();
  EXPECT_TRUE(ours.bytes == all.expected) << FirstDifference(all, ours.bytes);
}

TEST_F(AgainstPasmo, EveryInstructionOfTheTableAssemblesAsPasmoDoes) {
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  AllInstructions all = MakeAllInstructions();
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(all.source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  asm_test::Assembly ours = asm_test::Assemble(all.source);
  EXPECT_TRUE(ours.errors.empty());
  EXPECT_EQ(ours.bytes.size(), pasmo.bytes.size());
  EXPECT_TRUE(ours.bytes == pasmo.bytes) << FirstDifference(all, ours.bytes);
}

TEST_F(AgainstPasmo, ProgramInTheCommonSubset) {
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  std::string source = platform::LoadFileBytes(isa_test::ProjectPath("tests/asm/fixtures/common_subset.asm")).value_or("");
  ASSERT_FALSE(source.empty());
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  asm_test::Assembly ours = asm_test::Assemble(source);
  EXPECT_TRUE(ours.errors.empty()) << ours.errors.front();
  EXPECT_EQ(asm_test::Hex(ours.bytes), asm_test::Hex(pasmo.bytes));
}

// A "$" number that starts an expression is the number it is, as a decimal
// one is: once it took everything after the "$" as its digits.
TEST_F(AgainstPasmo, HexadecimalNumbersInExpressions) {
  const struct {
    const char* line;
    const char* bytes;
  } cases[] = {
      {" ld hl,$1+1", "21 02 00"},        {" ld ($E000+5),a", "32 05 E0"},    {" ld a,$0F+$10", "3E 1F"},
      {" ld hl,NEAR", "21 02 E0"},        {" ld a,$20-$01", "3E 1F"},         {" ld hl,$100*2", "21 00 02"},
      {" ld hl,$100/2", "21 80 00"},      {" ld a,$10+10", "3E 1A"},          {" ld hl,$E000+0FFH", "21 FF E0"},
      {" ld hl,$4000+COUNT", "21 10 40"}, {" ld hl,$1B+1", "21 1C 00"},       {" ld hl,$10-$11", "21 FF FF"},
      {" jp $4000+3", "C3 03 40"},        {" ld a,($C000+COUNT)", "3A 10 C0"}, {" ld hl,$C040", "21 40 C0"},
      {" ld a,$0F", "3E 0F"},             {" ld hl,COUNT+$10", "21 20 00"},   {" ld b,$1F/2", "06 0F"},
  };
  const std::string equates = "NEAR equ $E000+2\nCOUNT equ $10\n";
  std::string source = " ORG 4000H\n" + equates, expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    asm_test::Assembly one = asm_test::Assemble(equates + c.line + "\n");
    EXPECT_TRUE(one.errors.empty()) << one.errors.front();
    EXPECT_EQ(asm_test::Hex(one.bytes), c.bytes);
    source += std::string(c.line) + "\n";
    expected += std::string(expected.empty() ? "" : " ") + c.bytes;
  }
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  EXPECT_EQ(asm_test::Hex(pasmo.bytes), expected);
}

// Forms the hexadecimal sum does not take are refused in words, never read
// as another value.
TEST_F(AgainstPasmo, HexadecimalSumsNotTakenAreRefused) {
  const struct {
    const char* line;
    const char* error;  // "" for the operand error of the instruction
  } cases[] = {
      {" ld hl,$E000+5+1", "$E000+5+1 ---> A number written with \"$\" takes one operator here"},
      {" ld hl,$10*2-1", "$10*2-1 ---> A number written with \"$\" takes one operator here"},
      {" ld hl,$E000+", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    asm_test::Assembly ours = asm_test::Assemble(std::string(c.line) + "\n");
    ASSERT_FALSE(ours.errors.empty());
    EXPECT_FALSE(ours.succeeded);
    EXPECT_NE(ours.errors.front().find(c.error), std::string::npos) << ours.errors.front();
  }
}

}  // namespace
