/*
 * Checks what InitGlobals sets up: the default settings, the fixed capacity of every compiler and
 * assembler table, and facts about the language tables. The operator test orders priorities
 * through a lookup that returns -1 for tokens not in the operator table.
 */
#include "core/globals.h"

#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "core/language_tables.h"
#include "driver/init.h"
#include "expr/expr_state.h"
#include "statements/statement_state.h"

using namespace core;
using namespace driver;

TEST(Globals, DefaultsBeforeAnySettings) {
  driver::InitGlobals();
  EXPECT_EQ(g_target, 0);
  EXPECT_EQ(g_stackAddress, 0xD800);
  EXPECT_TRUE(g_optimizeAsm);
  EXPECT_FALSE(g_saveAsmOnRun);
  // Compared plus one: the stored default is 15, matching the reset value in the generator tests.
  EXPECT_EQ(g_maxStringLength + 1, 16);
  EXPECT_EQ(g_assemblerAddress, 0x4000);
}

TEST(Globals, TablesHaveTheirCapacities) {
  driver::InitGlobals();
  // Each table's size is fixed at initialisation, and these counts pin it so that a change shows
  // here.
  EXPECT_EQ(g_varNames.size(), 50001u);
  EXPECT_EQ(g_varSecondDim.size(), 50001u);
  EXPECT_EQ(g_equateValues.size(), 34000u);
  EXPECT_EQ(g_sourceLineMap.size(), 20000u);
  EXPECT_EQ(g_libraryFiles.size(), 10000u);
  EXPECT_EQ(g_pageFileNames.size(), 16u);
  EXPECT_EQ(g_exprTokens.size(), 1201u);
  EXPECT_EQ(g_operandStackFlags.size(), 201u);
  EXPECT_EQ(g_parenStack.size(), 256u);
  EXPECT_EQ(statements::g_forStack.size(), 100u);
  EXPECT_EQ(expr::g_stepList.size(), 512u);
  EXPECT_EQ(expr::g_aliasValues.size(), 101u);
  EXPECT_EQ(expr::g_renameTo.size(), 101u);
  EXPECT_EQ(assembler::g_memoryImage.size(), 1048576u);
  EXPECT_EQ(assembler::g_opcodeTable.size(), 7168u);
  EXPECT_EQ(assembler::g_asmLines.size(), 200000u);
  EXPECT_EQ(assembler::g_symbolNames.size(), 150000u);
  EXPECT_EQ(assembler::g_pageLabelNames.size(), 262144u);
  EXPECT_EQ(assembler::g_fixupPositions.size(), 10000u);
  EXPECT_EQ(assembler::g_pageLengths.size(), 16u);
}

TEST(LanguageTables, OperatorPriorities) {
  // Searches the token list in order and returns the priority at the same index, or -1 when the
  // token is absent, as "(" is.
  auto priority = [](const String& token) {
    for (size_t i = 0; i < g_operatorTokens.size(); ++i)
      if (g_operatorTokens[i] == token) return g_operatorPriorities[i];
    return -1;
  };
  EXPECT_GT(priority(u"%"), priority(u"^"));
  EXPECT_GT(priority(u"^"), priority(u"*"));
  EXPECT_GT(priority(u"*"), priority(u"+"));
  EXPECT_EQ(priority(u"("), -1);
  // A one-character token made from this code point shares priority 10 with the array-element
  // code.
  EXPECT_EQ(priority(String(1, char16_t(0x4EA1 + 21))), 10);
  EXPECT_EQ(priority(String(1, kArrayElementCode)), 10);
}

TEST(LanguageTables, KnownEntries) {
  EXPECT_EQ(g_keywords.front(), u"#SetVarAddress");
  EXPECT_EQ(g_keywords.back(), u"PlayEffect");
  EXPECT_EQ(g_builtinFunctionNames[4], u"SQR");
  EXPECT_EQ(g_editorAsmKeywords[11], u"jr z");
  EXPECT_EQ(g_editorBasicKeywords.back(), u"SetPaletteFromLabel");
  EXPECT_EQ(g_crlf, u"\r\n");
}
