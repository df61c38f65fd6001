// A hand-written cartridge assembled by our assembler and written by our ROM
// writer runs on an emulated MSX: the text it prints through the BIOS is on
// the screen and its marker byte is in RAM.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/image_writer.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "platform/files.h"

namespace {

using e2e::RunShell;
using e2e::Runner;

namespace fs = std::filesystem;

std::string TestsFolder() { return VORLANE_TESTS_DIR; }

TEST(Cartridge, PrintsThroughTheBiosAndWritesItsMarker) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  std::string output;

  core::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  auto source = platform::LoadFileBytes(TestsFolder() + "/e2e/fixtures/hello.asm");
  ASSERT_TRUE(source.has_value());
  assembler::g_asmSourceText = platform::WidenBytes(*source);
  assembler::g_codeStartAddress = 0x4000;
  core::g_currentPage = 0;
  assembler::AssembleProgram();
  ASSERT_TRUE(assembler::g_assemblySucceeded) << platform::NarrowToBytes(assembler::g_asmErrors);

  fs::path folder = fs::temp_directory_path() / ("vorlane_e2e_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  core::g_target = 0;
  std::string rom = platform::NarrowToBytes(
      assembler::WriteBatchOutputImage(platform::WidenBytes((folder / "hello.msxproj").string())));
  ASSERT_EQ(rom, (folder / "hello.rom").string());

  int code = RunShell("'" + Runner() + "' '" + rom + "' 6 49152 1 2>&1", output);
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("mode: TEXT40"), std::string::npos) << output;
  EXPECT_NE(output.find("HELLO FROM VORLANE"), std::string::npos) << output;
  EXPECT_NE(output.find("peek: 5A\n"), std::string::npos) << output;
}

}  // namespace
