#pragma once
// Hand-written cartridges of the end-to-end tests: a fixture assembled by our
// assembler and written as a ROM by our image writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// Tcl lines for the runner's extra_dump: each VRAM range (start, length) as
// one "vram: <hex>" line.
inline std::string VramDumpLines(const std::vector<std::pair<int, int>>& ranges) {
  std::string tcl;
  for (auto [start, length] : ranges)
    tcl += "  binary scan [debug read_block VRAM " + std::to_string(start) + " " + std::to_string(length) +
           "] H* hex\n  puts $f \"vram: $hex\"\n";
  return tcl;
}

// Appends the bytes of a "vram: <hex>" line; false for any other line.
inline bool ReadVramLine(const std::string& line, std::vector<uint8_t>& vram) {
  if (line.rfind("vram: ", 0) != 0) return false;
  for (size_t i = 6; i + 1 < line.size(); i += 2) vram.push_back(uint8_t(std::stoi(line.substr(i, 2), nullptr, 16)));
  return true;
}

// Index of the first differing byte, or -1; the first few differences go
// to the log.
inline int FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size()) return 0;
  int first = -1, shown = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (first < 0) first = int(i);
    if (shown++ < 8) ADD_FAILURE() << "byte " << i << ": " << int(got[i]) << ", model " << int(want[i]);
  }
  return first;
}

}  // namespace e2e
