/*
 * Checks the variable and equate tables that initialisation fills, and how appends, equates and
 * full tables behave. The 60 rows are TIME, BASE, BASE(0) to BASE(19), six VARSTR cells and eight
 * each of VARBYT, VARINT, VARFLO and VARBIF. The 21 equates are BASE and its elements.
 */
#include "core/variables.h"

#include "compiler_state.h"
#include "core/scanner.h"

using namespace core;

using VariableTableTest = CompilerStateTest;

// Addresses step by cell size: VARSTR 0x100, INT 2, FLOAT 4 (0xC658 to 0xC674 over seven steps)
// and BIF 1. BASE(19) is 0xF3B3 + 38 = 0xF3D9. Row 22, the first work cell, has no asm name.
TEST_F(VariableTableTest, FixedEntriesAfterInit) {
  EXPECT_EQ(g_variableCount, 60);
  EXPECT_EQ(g_equateCount, 21);
  struct Case {
    const char16_t* name;
    int index, type, address;
  } cases[] = {
      {u"TIME", 0, 2, 0xFC9E},    {u"BASE", 1, 2, 0xF3B3},    {u"BASE(0)", 2, 2, 0xF3B3},
      {u"BASE(19)", 21, 2, 0xF3D9}, {u"VARSTR0", 22, 5, 0xC040}, {u"VARSTR5", 27, 5, 0xC540},
      {u"VARBYT0", 28, 1, 0xC640}, {u"VARINT0", 36, 2, 0xC648}, {u"VARINT7", 43, 2, 0xC656},
      {u"VARFLO0", 44, 4, 0xC658}, {u"VARFLO7", 51, 4, 0xC674}, {u"VARBIF0", 52, 1, 0xC790},
      {u"VARBIF7", 59, 1, 0xC797},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.name));
    EXPECT_EQ(FindVariableIndex(c.name), c.index);
    EXPECT_EQ(LookupVariableType(c.name), c.type);
    EXPECT_EQ(LookupVariableAddress(c.name), c.address);
  }
  EXPECT_EQ(g_varAsmNames[0], u"var_TIME");
  EXPECT_EQ(g_varAsmNames[21], u"var_BASE_19");
  EXPECT_EQ(g_varAsmNames[22], u"");
}

// Each equate value is its BASE address less 0x8000, so 0xF3D9 becomes 0x73D9.
TEST_F(VariableTableTest, BaseIsAnArrayOfTwentyInts) {
  EXPECT_TRUE(IsArrayVariable(u"BASE"));
  EXPECT_FALSE(IsTwoDimensionalArray(u"BASE"));
  EXPECT_EQ(LookupArraySize(u"BASE"), 20);
  EXPECT_EQ(g_varDimCount[2], 1);
  EXPECT_EQ(g_equateNames[0], u"var_BASE");
  EXPECT_EQ(g_equateValues[0], 0x73B3);
  EXPECT_EQ(g_equateNames[20], u"var_BASE_19");
  EXPECT_EQ(g_equateValues[20], 0x73D9);
}

// InitVariableTable restores the fixed rows even from zeroed counts, and SCORE is gone.
TEST_F(VariableTableTest, ANewBuildForgetsThePreviousOne) {
  AppendVariable(u"SCORE", u"var_SCORE", 2, 0);
  AddEquate(u"var_SCORE", 0);
  g_variableCount = g_equateCount = 0;
  InitVariableTable();
  EXPECT_EQ(g_variableCount, 60);
  EXPECT_EQ(g_equateCount, 21);
  EXPECT_FALSE(IsVariableDeclared(u"SCORE"));
}

// Lowering the count makes G reuse F's row, so the append must clear the high label and both
// dimension columns F set.
TEST_F(VariableTableTest, AppendClearsColumnsLeftFromAnEarlierBuild) {
  int i = AppendVariable(u"F", u"var_F", 4, 8);
  SetVariableHighLabel(i, u"var_F_b");
  SetVariableDims(i, 2, 3, 4);
  g_variableCount = i;
  AppendVariable(u"G", u"var_G", 1, 0);
  EXPECT_EQ(g_varHighAsmNames[static_cast<size_t>(i)], u"");
  EXPECT_EQ(g_varDimCount[static_cast<size_t>(i)], 0);
  EXPECT_EQ(g_varSecondDim[static_cast<size_t>(i)], 0);
}

// AddEquate does not check for duplicates.
TEST_F(VariableTableTest, EquatesKeepDuplicatesInOrder) {
  AddEquate(u"var_X", 1);
  AddEquate(u"var_X", 2);
  EXPECT_EQ(g_equateCount, 23);
  EXPECT_EQ(g_equateValues[21], 1);
  EXPECT_EQ(g_equateValues[22], 2);
}

// At capacity the append returns -1 and raises the compile error.
TEST_F(VariableTableTest, AFullVariableTableIsACompileError) {
  g_variableCount = kVariableCapacity;
  EXPECT_EQ(AppendVariable(u"X", u"var_X", 1, 0), -1);
  EXPECT_EQ(g_variableCount, kVariableCapacity);
  EXPECT_TRUE(g_compileErrorFlag);
  EXPECT_EQ(FirstError(), u"Too many variables: the variable table holds 50001 entries");
}

TEST_F(VariableTableTest, AFullEquateTableIsACompileError) {
  g_equateCount = kEquateCapacity;
  AddEquate(u"var_X", 0);
  EXPECT_EQ(g_equateCount, kEquateCapacity);
  EXPECT_EQ(FirstError(),
            u"Too many variables: all pages together hold 33979 variables and array elements at most, a FLOAT "
            u"counting twice");
}
