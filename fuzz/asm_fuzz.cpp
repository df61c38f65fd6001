// Fuzz target of the assembler: any text, loaded with its includes and
// assembled in two passes (then optimised and fixed up), ends with bytes or
// error lines, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/fixups.h"
#include "asm/instruction_tables.h"
#include "asm/optimiser.h"
#include "core/globals.h"
#include "driver/init.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    driver::InitGlobals();
    assembler::LoadInstructionAndKeyTables();
    return true;
  }();
  (void)ready;
  using namespace assembler;
  String text = platform::WidenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int& count : g_pageLabelCounts) count = 0;
  g_fixupCount = 0;
  g_assemblyListing.clear();
  core::g_currentPage = static_cast<int>(size % 3);
  core::g_labelMode = static_cast<int>(size % 2);
  g_codeStartAddress = 0x4000;
  g_asmMeasureOnly = size % 5 == 0;
  g_asmSourceText = text;
  AssembleProgram();
  g_asmMeasureOnly = false;
  ApplyPageFixups();
  OptimiseAssembly(text);
  return 0;
}
