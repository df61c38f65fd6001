#pragma once
// Fixture of the built-in function tests: a fresh compiler state with one
// variable of each type, and the step's code and library files as short texts.
#include <cstddef>
#include <string>

#include "core/compiler_state.h"

namespace builtins_test {

// B BYTE, I INT, F and X FLOAT, S STRING, A a BYTE array; RND not yet used.
class BuiltinTest : public CompilerStateTest {
 protected:
  void SetUp() override;
};

// The step's code, its lines joined by " / " (every line must end with CR LF).
std::string Compile(const std::string& dest, const std::string& arg, const std::string& name);
// The page's library files in order, "/" for "\", joined by " ".
std::string Libraries();
// The first error printed, without its line number; "" when none.
std::string Error();
// Empties the library list and the error state between cases of one test.
void ResetStep();

// One step and what it must give: its code and the library files it adds.
struct Case {
  const char* dest;
  const char* arg;
  const char* name;
  const char* code;
  const char* libs;
};

// Loads the shipped instruction and key-name tables.
void LoadShippedTables();

// Checks each case from an empty library list, expecting no error.
void ExpectCases(const Case* cases, size_t count);
template <size_t N>
void ExpectCases(const Case (&cases)[N]) {
  ExpectCases(cases, N);
}

}  // namespace builtins_test
