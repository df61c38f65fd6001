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

}  // namespace
