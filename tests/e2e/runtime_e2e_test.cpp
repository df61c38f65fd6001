// The runtime library on an emulated MSX: a hand-written cartridge includes
// the library files, converts numbers and prints them through the BIOS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/image_writer.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "e2e/e2e_support.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

std::string TestsFolder() { return VORLANE_TESTS_DIR; }

TEST(RuntimeCartridge, PrintsConvertedNumbers) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;

  core::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  auto source = platform::LoadFileBytes(TestsFolder() + "/e2e/fixtures/runtime_print.asm");
  ASSERT_TRUE(source.has_value());
  assembler::g_asmSourceText = platform::WidenBytes(*source);
  assembler::g_codeStartAddress = 0x4000;
  core::g_currentPage = 0;
  assembler::AssembleProgram();
  ASSERT_TRUE(assembler::g_assemblySucceeded) << platform::NarrowToBytes(assembler::g_asmErrors);

  fs::path folder = fs::temp_directory_path() / ("vorlane_rt_e2e_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  core::g_target = 0;
  std::string rom = platform::NarrowToBytes(
      assembler::WriteBatchOutputImage(platform::WidenBytes((folder / "numbers.msxproj").string())));
  int code = e2e::RunShell("'" + e2e::Runner() + "' '" + rom + "' 6 2>&1", output);
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  // Each text ends a screen row (the row may start with the screen's margin).
  const char* lines[] = {" -12345\n", " 6.28318\n", " 1.414214\n", " 0.3333333\n", " -1.689E+12\n",
                         " A             B\n"};
  for (const char* line : lines) EXPECT_NE(output.find(line), std::string::npos) << line << output;
}

}  // namespace
