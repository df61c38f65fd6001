// Fuzz target of a whole page: BASIC text through the front end, the program
// generator and the assembler, as the command-line build runs them. Every
// input ends in an image or a reported error, never a crash or a hang.
// Include files resolve against no project, so nothing is read from disk.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/fixups.h"
#include "asm/instruction_tables.h"
#include "core/console.h"
#include "core/frontend.h"
#include "core/globals.h"
#include "driver/batch_build.h"
#include "driver/generator.h"
#include "driver/init.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    driver::InitGlobals();
    assembler::LoadInstructionAndKeyTables();
    core::g_batchMode = true;
    core::g_cmdProjectFile.clear();
    return true;
  }();
  (void)ready;
  String text = platform::WidenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  driver::ResetBuildState();
  core::ConsoleClear();
  core::g_target = static_cast<int>(size % 2);
  String assembly = driver::GenerateProgramAssembly(core::PreprocessSource(text));
  if (core::g_compileErrorFlag) return 0;
  assembler::g_asmSourceText = assembly;
  assembler::g_codeStartAddress = 0x4000;
  assembler::g_asmPageWindowOnly = true;
  assembler::AssembleProgram();
  assembler::g_asmPageWindowOnly = false;
  assembler::ApplyPageFixups();
  return 0;
}
