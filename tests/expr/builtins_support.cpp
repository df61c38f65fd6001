/*
 * Provides the shared helpers behind the built-in function tests. SetUp declares the test
 * variables. Compile turns one generated step into a single " / "-joined line, while Libraries and
 * Error report the library list and the first error. ResetStep clears that library and error state
 * between cases, and ExpectCases runs ResetStep, Compile, Libraries and Error in that order for
 * each case.
 */
#include "builtins_support.h"

#include <cstdlib>

#include "asm/instruction_tables.h"
#include "core/console.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "expr/builtin_functions.h"

namespace builtins_test {

void BuiltinTest::SetUp() {
  // The base setup runs first, so the flag reset and the declarations below land on the fresh
  // state.
  CompilerStateTest::SetUp();
  // The RND test expects this flag to be false at the start of a test.
  core::g_rndUsed = false;
  core::DeclareVariable(u"B", u"BYTE");
  core::DeclareVariable(u"I", u"INT");
  core::DeclareVariable(u"F", u"FLOAT");
  core::DeclareVariable(u"X", u"FLOAT");
  core::DeclareVariable(u"S", u"STRING");
  core::DeclareVariable(u"A(10)", u"BYTE");
}

std::string Compile(const std::string& dest, const std::string& arg, const std::string& name) {
  String code = expr::CompileBuiltinFunction(platform::WidenBytes(dest), platform::WidenBytes(arg),
                                             platform::WidenBytes(name));
  // Any generated text must end with CR LF. If it does not, the raw text comes back with a marker
  // so the comparison fails visibly.
  if (!code.empty() && !core::EndsWith(code, u"\r\n")) return "(no CR LF at the end) " +
                                                              platform::NarrowToBytes(code);
  code = core::ReplaceAll(code, u"\r\n", u" / ");
  // Every line ended with CR LF, so the text now ends with " / ". Dropping three characters
  // removes it, and empty code stays empty.
  if (!code.empty()) code.resize(code.size() - 3);
  return platform::NarrowToBytes(code);
}

std::string Libraries() {
  std::string out;
  for (int i = 0; i < core::g_libraryFileCount; ++i) {
    if (i) out += " ";
    // Paths are stored with backslashes; they are turned to "/" so expected texts match on any
    // platform.
    out += platform::NarrowToBytes(
        core::ReplaceAll(core::g_libraryFiles[static_cast<size_t>(i)], u"\\", u"/"));
  }
  return out;
}

std::string Error() {
  if (!core::g_compileErrorFlag) return "";
  const String& text = core::g_consoleText.text;
  // The last " in " and what follows it are cut off. If the text has no " in ", rfind gives npos
  // and the whole text is kept.
  return platform::NarrowToBytes(text.substr(0, text.rfind(u" in ")));
}

void LoadShippedTables() {
  const char* data = std::getenv("VORLANE_DATA");
  // An environment variable that is set and non-empty names the table folder; otherwise the build
  // directory's data folder is used.
  assembler::LoadInstructionAndKeyTablesFrom(data && *data ? std::string(data)
                                                           : std::string(VORLANE_BUILD_DIR) + "/data");
}

void ResetStep() {
  core::g_libraryFileCount = 0;
  core::g_compileErrorFlag = false;
  // The RND flag is deliberately left alone, so a test can check it after several cases.
  core::ConsoleClear();
}

void ExpectCases(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    ResetStep();
    // Failures are labelled as dest=name(arg), e.g. "B=SQR(I)".
    SCOPED_TRACE(std::string(c.dest) + "=" + c.name + "(" + c.arg + ")");
    EXPECT_EQ(Compile(c.dest, c.arg, c.name), c.code);
    EXPECT_EQ(Libraries(), c.libs);
    EXPECT_EQ(Error(), "");
  }
}

}  // namespace builtins_test
