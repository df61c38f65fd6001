// Fuzz target of the expression compiler: any assignment text, and any operand
// compiled into A or HL, ends in code or a reported error, never a crash, a
// hang or a write past a table.
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVORLANE_FUZZ=ON -DBUILD_TESTING=OFF
//   cmake --build build-fuzz --target expr_fuzz && build-fuzz/fuzz/expr_fuzz fuzz/corpus/expr
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "asm/asm_state.h"
#include "core/console.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/variables.h"
#include "driver/init.h"
#include "expr/entry_points.h"
#include "platform/text.h"

namespace {

void DeclareVariables() {
  driver::InitGlobals();
  core::InitVariableTable();
  for (const char16_t* line :
       {u"_*dim*_ A, B, C, I, J, X _*as*_ INT", u"_*dim*_ F, G _*as*_ FLOAT", u"_*dim*_ P, Q _*as*_ BYTE",
        u"_*dim*_ S, U _*as*_ STRING", u"_*dim*_ T(10), N(3,4) _*as*_ INT", u"_*dim*_ R(4) _*as*_ FLOAT",
        u"_*dim*_ W(5) _*as*_ STRING", u"_*dim*_ Y(6) _*as*_ BYTE"})
    core::CompileDimStatement(line);
  assembler::g_keyNames.assign(100, String());
  assembler::g_keyNames[0] = u"KEYA";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    DeclareVariables();
    return true;
  }();
  (void)ready;
  String text = platform::WidenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  core::g_compileErrorFlag = false;
  core::g_libraryFileCount = 0;
  core::g_labelCounter = 0;
  core::ConsoleClear();
  switch (size % 3) {
    case 0: expr::CompileAssignment(text); break;
    case 1: expr::CompileExpressionToA(text); break;
    default: expr::CompileExpressionToHL(text); break;
  }
  return 0;
}
