#pragma once
// Declared variables for the expression tests: A B C I J X INT, F G FLOAT,
// P Q BYTE, S U V STRING, T(10) INT, R(4) FLOAT, M(3,4) INT, and the key name
// KEYA.
#include <gtest/gtest.h>

#include <vector>

#include "asm/asm_state.h"
#include "core/compiler_state.h"
#include "core/dim.h"
#include "expr/expr_state.h"

class DecompTest : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    for (const char16_t* line :
         {u"_*dim*_ A, B, C, I, J, X _*as*_ INT", u"_*dim*_ F, G _*as*_ FLOAT",
          u"_*dim*_ P, Q _*as*_ BYTE", u"_*dim*_ S, U, V _*as*_ STRING", u"_*dim*_ T(10) _*as*_ INT",
          u"_*dim*_ R(4) _*as*_ FLOAT", u"_*dim*_ M(3,4) _*as*_ INT"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
    assembler::g_keyNames.assign(100, String());
    assembler::g_keyNames[0] = u"KEYA";
    expr::g_stepCount = 0;
    core::g_exprResultType = 0;
  }

 public:
  static std::vector<String> Steps() {
    return {expr::g_stepList.begin(), expr::g_stepList.begin() + expr::g_stepCount};
  }
};
