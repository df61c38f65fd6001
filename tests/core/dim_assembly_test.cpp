// The code DIM generates, with its equates, assembled by a standard Z80
// assembler: the bytes must store the values at the variables' addresses.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler_state.h"
#include "core/dim.h"
#include "core/library_files.h"

using namespace core;

using DimAssemblyTest = CompilerStateTest;

static std::vector<int> AssembleWithPasmo(const String& source) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vorlane-dim-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string in = (dir / "dim.asm").string(), out = (dir / "dim.bin").string();
  platform::WriteFileBytes(in, platform::NarrowToBytes(source));
  std::string command = "pasmo --bin " + in + " " + out + " >/dev/null 2>&1";
  std::vector<int> bytes;
  if (std::system(command.c_str()) == 0)
    for (char c : platform::LoadFileBytes(out).value_or(""))
      bytes.push_back(static_cast<unsigned char>(c));
  fs::remove_all(dir);
  return bytes;
}

TEST_F(DimAssemblyTest, InitialValuesAssembleToStoresAtTheVariables) {
  if (std::system("command -v pasmo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pasmo not installed";
  g_equateCount = 0;
  String body = CompileDimStatement(u"_*dim*_ A _*as*_ BYTE = 300");
  body += CompileDimStatement(u"_*dim*_ F _*as*_ FLOAT = 1.5");
  body += CompileDimStatement(u"_*dim*_ S _*as*_ STRING = \"IT'S\"");
  String source = FillEquates(u"@EQUINCLUDE@org $4000\r\n", 1) + body;
  std::vector<int> expected = {
      0x3E, 0x2C, 0x32, 0x00, 0x80,                                      // A at $8000
      0x21, 0x00, 0x00, 0x22, 0x01, 0x80, 0x21, 0xC0, 0x3F, 0x22, 0x03, 0x80,  // F at $8001
      0xC3, 0x19, 0x40,                                                  // jp over the text
      'I', 'T', '\'', 'S', 0x00,                                         // the text at $4014
      0x21, 0x14, 0x40, 0x11, 0x05, 0x80, 0x01, 0x05, 0x00, 0xED, 0xB0,  // copied to S at $8005
  };
  EXPECT_EQ(AssembleWithPasmo(source), expected);
}
