// The code of every built-in function, for every pair of operand types,
// assembles with our assembler into the same bytes as with pasmo.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "builtins_support.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "expr/builtin_functions.h"
#include "platform/files.h"

using namespace builtins_test;

namespace {

using BuiltinAssemblyTest = BuiltinTest;

// Every step whose pair of types gives code, one after the other.
std::string AllSteps() {
  // Destinations cover byte, integer, float, string and two scratch variables; arguments add
  // integer and quoted literals, a key name and a scratch integer.
  const char* dests[] = {"B", "I", "X", "S", "VARBYT1", "VARFLO2"};
  const char* args[] = {"B", "I", "F", "S", "7", "\"7\"", "KEYA", "VARINT3"};
  std::string code;
  for (const String& name : core::g_builtinFunctionNames)
    for (const char* d : dests)
      for (const char* a : args) {
        // Each step starts from a clean state, so labels and errors of one step do not carry into
        // the next.
        ResetStep();
        String step = expr::CompileBuiltinFunction(platform::WidenBytes(d), platform::WidenBytes(a),
                                                   name);
        // Pairs of types that give no code add an empty string.
        code += platform::NarrowToBytes(step);
      }
  return code;
}

// "name: ret" for every routine the code calls by name.
std::string RoutineStubs(const std::string& code) {
  // Every "call " target up to the line's carriage return; the set removes duplicates and keeps
  // the stubs in sorted order.
  std::set<std::string> names;
  for (size_t p = code.find("call "); p != std::string::npos; p = code.find("call ", p + 5)) {
    size_t end = code.find('\r', p);
    std::string target = code.substr(p + 5, end - p - 5);
    // Targets written as $ addresses are fixed entry points that need no label.
    if (target[0] != '$') names.insert(target);
  }
  std::string stubs;
  // Each named routine becomes a label followed by ret, so both assemblers can resolve every call.
  for (const std::string& n : names) stubs += n + ":\r\nret\r\n";
  return stubs;
}

std::string AssembleWithOurs(const std::string& source, std::string& errors) {
  // Clear the first 32 KiB of the image and the label and fixup state, so nothing from an earlier
  // assembly remains in the bytes read back.
  std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.begin() + 0x8000, 0);
  std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.end(), 0);
  assembler::g_fixupCount = 0;
  assembler::g_asmSourceText = platform::WidenBytes(source);
  assembler::g_codeStartAddress = 0x4000;
  // A full assembly, not a size-only pass, so the image is filled.
  assembler::g_asmMeasureOnly = false;
  core::g_currentPage = 0;
  assembler::AssembleProgram();
  errors = platform::NarrowToBytes(assembler::g_asmErrors);
  std::string bytes;
  // Output is g_asmLength bytes read from $4000, the start address set above.
  for (int i = 0; i < assembler::g_asmLength; ++i)
    bytes += static_cast<char>(assembler::g_memoryImage[static_cast<size_t>(0x4000 + i)]);
  return bytes;
}

std::string AssembleWithPasmo(const std::string& source) {
  namespace fs = std::filesystem;
  // A directory named after the process id keeps parallel runs apart.
  fs::path dir = fs::temp_directory_path() / ("vorlane-builtins-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string in = (dir / "steps.asm").string(), out = (dir / "steps.bin").string();
  platform::WriteFileBytes(in, source);
  std::string command = "pasmo --bin " + in + " " + out + " >/dev/null 2>&1";
  std::string bytes;
  // The output is read only when pasmo exits with 0; otherwise the result stays empty and the test
  // fails below.
  if (std::system(command.c_str()) == 0) bytes = platform::LoadFileBytes(out).value_or("");
  // Removed whether or not pasmo succeeded.
  fs::remove_all(dir);
  return bytes;
}

TEST_F(BuiltinAssemblyTest, EveryStepAssemblesAsPasmoAssemblesIt) {
  if (std::system("command -v pasmo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pasmo not installed";
  LoadShippedTables();
  std::string code = AllSteps();
  // Guards against a loop that produced almost nothing, which would make the comparison
  // meaningless.
  ASSERT_GT(code.size(), 10000u);
  std::string equates = platform::NarrowToBytes(core::FillEquates(u"@EQUINCLUDE@", 1));
  // Equates come first, then code at $4000, then the ret stubs, so every symbol the steps use is
  // defined for both assemblers.
  std::string source = equates + "org $4000\r\n" + code + RoutineStubs(code);
  std::string errors;
  std::string ours = AssembleWithOurs(source, errors);
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(assembler::g_assemblySucceeded);
  std::string pasmo = AssembleWithPasmo(source);
  ASSERT_FALSE(pasmo.empty()) << "pasmo failed";
  // Sizes are compared first to give a clearer message when the outputs differ.
  EXPECT_EQ(ours.size(), pasmo.size());
  EXPECT_TRUE(ours == pasmo) << "our bytes differ from pasmo's";
}

}  // namespace
