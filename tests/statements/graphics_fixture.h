#pragma once
// Declared variables and small helpers for the tests of the graphics,
// screen, memory and sprite statements.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/compiler_state.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/text_helpers.h"

// BYTE A, B; INT I, J; FLOAT F; STRING S; BYTE array X(4).
class GraphicsStatementTest : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    for (const char16_t* line : {u"_*dim*_ A, B _*as*_ BYTE", u"_*dim*_ I, J _*as*_ INT",
                                 u"_*dim*_ F _*as*_ FLOAT", u"_*dim*_ S _*as*_ STRING",
                                 u"_*dim*_ X(4) _*as*_ BYTE"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
  }

  // A line with values after those its statement uses, its plain form and
  // the warning it must give.
  struct SurplusCase {
    String (*compile)(const String&);
    const char16_t *line, *plain, *warning;
  };
  // Each line compiles as its plain form, its warning the only message.
  void ExpectSurplusIgnored(std::initializer_list<SurplusCase> cases) {
    for (const SurplusCase& c : cases) {
      SetUp();
      String plain = c.compile(c.plain);
      EXPECT_EQ(c.compile(c.line), plain) << platform::NarrowToBytes(c.line);
      EXPECT_EQ(FirstError(), c.warning);
      EXPECT_FALSE(core::g_compileErrorFlag);
    }
  }

  static String Join(std::initializer_list<const char16_t*> lines) {
    String out;
    for (const char16_t* line : lines) out += String(line) + u"\r\n";
    return out;
  }

  static std::vector<String> Libraries() {
    return {core::g_libraryFiles.begin(), core::g_libraryFiles.begin() + core::g_libraryFileCount};
  }

  // Compiles one line on a fresh state; the first error's message, "" when none.
  template <typename Compiler>
  String ErrorOf(Compiler compile, const String& line) {
    SetUp();
    compile(line);
    return core::g_compileErrorFlag ? FirstError() : String();
  }
};
