#pragma once
// Hand-written cartridges of the end-to-end tests: a fixture assembled by our
// assembler and written as a ROM by our image writer.
#include <filesystem>
#include <string>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/image_writer.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "driver/init.h"
#include "platform/files.h"

namespace e2e {

// Assembles tests/e2e/fixtures/<fixture> and writes <folder>/<name>.rom.
// The ROM's path, or empty with the reason in problem.
inline std::string BuildCartridge(const std::string& fixture, const std::filesystem::path& folder,
                                  const std::string& name, std::string& problem) {
  driver::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  auto source = platform::LoadFileBytes(std::string(VORLANE_TESTS_DIR) + "/e2e/fixtures/" + fixture);
  if (!source) {
    problem = "missing fixture " + fixture;
    return std::string();
  }
  assembler::g_asmSourceText = platform::WidenBytes(*source);
  assembler::g_codeStartAddress = 0x4000;
  core::g_currentPage = 0;
  assembler::AssembleProgram();
  if (!assembler::g_assemblySucceeded) {
    problem = platform::NarrowToBytes(assembler::g_asmErrors);
    return std::string();
  }
  std::filesystem::create_directories(folder);
  core::g_target = 0;
  return platform::NarrowToBytes(
      assembler::WriteBatchOutputImage(platform::WidenBytes((folder / (name + ".msxproj")).string())));
}

}  // namespace e2e
