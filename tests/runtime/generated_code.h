// Runs code made by the expression compiler on the Z80: the step is compiled
// with a fixed set of declared variables, assembled by our own assembler with
// the library files it asked for (as a page includes them), loaded at $4000
// and called once per set of input values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "core/console.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "driver/init.h"
#include "platform/text.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {

// BYTE A, B, C; INT I, J, K; FLOAT X, Y, Z; STRING S, T, U; arrays BA(10)
// BYTE, IA(10) INT, FA(10) FLOAT, SA(4) STRING.
class GeneratedCodeTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kOrigin = 0x4000;

  static void SetUpTestSuite() {
    driver::InitGlobals();
    assembler::LoadInstructionAndKeyTablesFrom(DataFolder());
  }

  void SetUp() override { ResetCompiler(15); }

  void ResetCompiler(int maxStringLength) {
    using namespace core;
    g_variableCount = g_equateCount = 0;
    InitVariableTable();
    g_nextVariableOffset = 0;
    g_labelCounter = 0;
    g_libraryFileCount = 0;
    g_maxStringLength = maxStringLength;
    g_compileErrorFlag = false;
    ConsoleClear();
    Dim(u"A, B, C", u"BYTE");
    Dim(u"I, J, K", u"INT");
    Dim(u"X, Y, Z", u"FLOAT");
    Dim(u"S, T, U", u"STRING");
    Dim(u"BA(10)", u"BYTE");
    Dim(u"IA(10)", u"INT");
    Dim(u"FA(10)", u"FLOAT");
    Dim(u"SA(4)", u"STRING");
  }

  static void Dim(const String& names, const String& type) {
    core::CompileDimStatement(u"_*dim*_ " + names + u" _*as*_ " + type);
  }

  static uint16_t AddressOf(const std::string& name) {
    int address = core::LookupVariableAddress(platform::WidenBytes(name));
    return static_cast<uint16_t>(address < core::kVariableAreaStart ? address + core::kVariableAreaStart
                                                                    : address);
  }

  // Assembles the code as a page would hold it and loads it into a fresh
  // machine that may write the variables and the scratch area only. False
  // (with a test failure) when the code does not assemble.
  bool Load(const String& code) {
    String source = u"org $4000\r\n" + code + u"ret\r\n";
    source += core::FillEquates(u"@EQUINCLUDE@", 1);
    for (const char16_t* file :
         {u"func\\f32\\consts.z80", u"func\\f32\\f32constants.z80", u"func\\f32\\pushpop.z80"})
      source += u"#include \"" + String(file) + u"\"\r\n";
    source += core::FillIncludes(u"@INCLUDES@");
    if (!Assemble(source)) return false;
    machine_ = std::make_unique<Z80Machine>();
    machine_->Load(kOrigin, bytes_);
    machine_->AllowWrites(0x8000, 0x9FFF);
    machine_->AllowWrites(0xC040, 0xC78F);
    return true;
  }

  // Runs the loaded code once; a hang or a write outside the allowed cells
  // fails the test.
  void Run() {
    CallResult result = machine_->Call(kOrigin, Registers{}, 5000000);
    EXPECT_TRUE(result.returned) << "the code did not return";
    EXPECT_TRUE(machine_->BadWrites().empty())
        << "write outside the allowed cells at " << std::hex << machine_->BadWrites().front();
  }

  Z80Machine& M() { return *machine_; }

  void PokeFloat(uint16_t address, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    M().PokeLong(address, bits);
  }
  float PeekFloat(uint16_t address) {
    uint32_t bits = M().PeekLong(address);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }

 private:
  bool Assemble(const String& source) {
    std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.begin() + 0x8000, 0);
    std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.end(), 0);
    assembler::g_fixupCount = 0;
    assembler::g_asmSourceText = source;
    assembler::g_codeStartAddress = kOrigin;
    assembler::g_asmMeasureOnly = false;
    core::g_currentPage = 0;
    core::g_labelMode = 1;
    assembler::AssembleProgram();
    EXPECT_TRUE(assembler::g_assemblySucceeded) << platform::NarrowToBytes(assembler::g_asmErrors) << "\n"
                                                << platform::NarrowToBytes(source.substr(0, 3000));
    if (!assembler::g_assemblySucceeded) return false;
    bytes_.assign(assembler::g_memoryImage.begin() + kOrigin,
                  assembler::g_memoryImage.begin() + kOrigin + assembler::g_asmLength);
    return true;
  }

  std::vector<uint8_t> bytes_;
  std::unique_ptr<Z80Machine> machine_;
};

}  // namespace runtime_bench
