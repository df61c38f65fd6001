#pragma once
// A compiler state with a fixed set of declared variables for the tests of
// the move step, element access and the operator code generator:
// BYTE A, B, C; INT I, J, K; FLOAT X, Y, Z; STRING S, T, U;
// arrays BA(10) BYTE, IA(10) INT, FA(10) FLOAT, SA(4) STRING, M(3,4) INT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compiler_state.h"
#include "core/console.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "core/variables.h"

class ExprTest : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    Dim(u"A, B, C", u"BYTE");
    Dim(u"I, J, K", u"INT");
    Dim(u"X, Y, Z", u"FLOAT");
    Dim(u"S, T, U", u"STRING");
    Dim(u"BA(10)", u"BYTE");
    Dim(u"IA(10)", u"INT");
    Dim(u"FA(10)", u"FLOAT");
    Dim(u"SA(4)", u"STRING");
    Dim(u"M(3,4)", u"INT");
    ASSERT_FALSE(core::g_compileErrorFlag);
  }

  static void Dim(const String& names, const String& type) {
    core::CompileDimStatement(u"_*dim*_ " + names + u" _*as*_ " + type);
  }

  // The lines joined with CR LF, each ended by it.
  static String Code(std::initializer_list<const char*> lines) {
    String text;
    for (const char* line : lines) text += core::FromAscii(line) + core::g_crlf;
    return text;
  }

  // The library files required so far, in order.
  static std::vector<String> Files() {
    std::vector<String> files;
    for (int i = 0; i < core::g_libraryFileCount; ++i)
      files.push_back(core::g_libraryFiles[static_cast<size_t>(i)]);
    return files;
  }

  // The message printed for the build's first error, without " in <line>".
  static String FirstError() {
    const String& t = core::g_consoleText.text;
    size_t p = t.rfind(u" in ");
    return p == String::npos ? t : t.substr(0, p);
  }
};

// One step of the operator code generator and what it must give.
struct BinaryCase {
  const char16_t* dest;
  const char16_t* left;
  const char16_t* op;
  const char16_t* right;
  String code;
  std::vector<String> files;
};

inline std::string Describe(const BinaryCase& c) {
  String step = String(c.dest) + u"=" + c.left + c.op + c.right;
  return std::string(step.begin(), step.end());
}
