// Built-in call steps run on the Z80 with the runtime library: the code the
// compiler generates and the routines it calls agree on registers and cells.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "core/dim.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/scanner.h"
#include "core/variables.h"
#include "driver/init.h"
#include "expr/builtin_functions.h"
#include "platform/text.h"
#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {
namespace {

// One step: DEST=NAME(ARG), the value given to the argument variable before
// it runs (unused for a literal), and the destination's value afterwards.
struct RunCase {
  // Either a variable declared in SetUp or a literal; Type gives 255 for a literal, and then input
  // is not set.
  const char* dest;
  const char* arg;
  const char* name;
  const char* input;
  const char* expected;
};

// 0x9000 is 36864, the address the PEEK cases read, and 90 is poked there before each run.
constexpr uint16_t kPeekAddress = 0x9000;
constexpr uint8_t kPeekValue = 90;

class BuiltinRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { driver::InitGlobals(); }

  void SetUp() override {
    // Clearing the counts and the offset makes every test declare B, I, F, X and S at the same
    // addresses, starting from offset 0.
    core::g_variableCount = core::g_equateCount = 0;
    core::InitVariableTable();
    core::g_nextVariableOffset = 0;
    core::g_maxStringLength = 15;
    core::g_compileErrorFlag = false;
    // Each entry is a one-letter name, a space and a type name, so substr(0, 1) is the name and
    // substr(2) the type.
    for (const char* v : {"B BYTE", "I INT", "F FLOAT", "X FLOAT", "S STRING"}) {
      std::string text(v);
      core::DeclareVariable(platform::WidenBytes(text.substr(0, 1)),
                            platform::WidenBytes(text.substr(2)));
    }
  }

  static uint16_t Address(const std::string& name) {
    return static_cast<uint16_t>(core::kVariableAreaStart +
                                 core::LookupVariableAddress(platform::WidenBytes(name)));
  }
  static int Type(const std::string& name) {
    return core::LookupOperandType(platform::WidenBytes(name));
  }

  // Sets a variable from text, by its type.
  void Set(Z80Machine& m, const std::string& name, const std::string& text) {
    uint16_t a = Address(name);
    // Type 1 is a byte, 2 a 16-bit word, 4 a float stored as its IEEE bits and 5 a text; a literal
    // matches no case and is left alone.
    switch (Type(name)) {
      case 1: m.Poke(a, static_cast<uint8_t>(std::stoi(text))); break;
      case 2: m.PokeWord(a, static_cast<uint16_t>(std::stoi(text))); break;
      case 4: m.PokeLong(a, std::bit_cast<uint32_t>(std::stof(text))); break;
      case 5: m.PokeText(a, text); break;
      default: break;
    }
  }

  // A variable's value as text: bytes unsigned, integers signed, floats %g.
  std::string Get(const Z80Machine& m, const std::string& name) {
    uint16_t a = Address(name);
    char text[32];
    switch (Type(name)) {
      case 1: return std::to_string(m.Peek(a));
      // The word is read back as int16_t, so -17 prints as -17 and not as 65519.
      case 2: return std::to_string(static_cast<int16_t>(m.PeekWord(a)));
      case 4:
        std::snprintf(text, sizeof text, "%g", std::bit_cast<float>(m.PeekLong(a)));
        return text;
      default: return m.PeekText(a, 40);
    }
  }

  // The step's code as a routine, with the files of every page and those the
  // step requires, assembled at $4000.
  RuntimeImage Build(const RunCase& c, std::string& code) {
    // The count is reset so only the files this step registers are added to the three always
    // assembled.
    core::g_libraryFileCount = 0;
    code = platform::NarrowToBytes(expr::CompileBuiltinFunction(
        platform::WidenBytes(c.dest), platform::WidenBytes(c.arg), platform::WidenBytes(c.name)));
    std::vector<std::string> files = {"func\\f32\\consts.z80", "func\\f32\\f32constants.z80",
                                      "func\\f32\\pushpop.z80"};
    for (int i = 0; i < core::g_libraryFileCount; ++i)
      files.push_back(platform::NarrowToBytes(core::g_libraryFiles[static_cast<size_t>(i)]));
    // The equates come first, then the step under the label builtin_step, ending in ret so that
    // Call sees it return.
    std::string equates = platform::NarrowToBytes(core::FillEquates(u"@EQUINCLUDE@", 1));
    return AssembleLibrary(files, equates + "builtin_step:\n" + code + "ret\n");
  }

  void Check(const RunCase& c) {
    SCOPED_TRACE(std::string(c.dest) + "=" + c.name + "(" + c.arg + ") with " + c.input);
    std::string code;
    RuntimeImage image = Build(c, code);
    ASSERT_EQ(image.error, "") << code;
    Z80Machine m;
    m.Load(RuntimeImage::kOrigin, image.bytes);
    m.Poke(kPeekAddress, kPeekValue);
    // BIOS GTSTCK, GTTRIG, GTPAD stand-ins: the selector in A plus 5, 6, 7.
    for (uint16_t entry : {0xD5, 0xD8, 0xDB}) {
      m.Poke(entry, 0xC6);
      m.Poke(entry + 1, static_cast<uint8_t>(5 + (entry - 0xD5) / 3));
      m.Poke(entry + 2, 0xC9);
    }
    // Any write outside these ranges is recorded in BadWrites and fails the case.
    m.AllowWrites(0x8000, 0x80FF);  // the variables
    m.AllowWrites(0xC640, 0xC68F);  // scratch variables and float cells
    if (Type(c.arg) != 255) Set(m, c.arg, c.input);
    CallResult r = m.Call(image.Address("builtin_step"), Registers{});
    ASSERT_TRUE(r.returned) << code;
    EXPECT_TRUE(m.BadWrites().empty()) << "stray write at " << m.BadWrites().front();
    EXPECT_EQ(Get(m, c.dest), c.expected) << code;
  }
};

TEST_F(BuiltinRunTest, FloatFunctionsForEachPairOfTypes) {
  // SQR of 6.25 is 2.5, which lands as 2 in a BYTE; SQR of 2 written as a literal gives the same
  // 1.41421 as from a BYTE.
  const RunCase cases[] = {
      {"X", "I", "SQR", "16", "4"},       {"I", "F", "SQR", "9", "3"},
      {"B", "B", "SQR", "49", "7"},       {"I", "B", "SQR", "100", "10"},
      {"B", "I", "SQR", "144", "12"},     {"B", "F", "SQR", "6.25", "2"},
      {"X", "B", "SQR", "2", "1.41421"},  {"X", "F", "SQR", "2.25", "1.5"},
      {"X", "2", "SQR", "", "1.41421"},   {"I", "1e4", "SQR", "", "0"},
      {"I", "10000", "SQR", "", "100"},   {"I", "I", "ABS", "-300", "300"},
      {"X", "X", "ABS", "-2.5", "2.5"},   {"B", "-7", "ABS", "", "7"},
  };
  for (const RunCase& c : cases) Check(c);
}

TEST_F(BuiltinRunTest, ElementaryFunctions) {
  const RunCase cases[] = {
      {"X", "1.5", "SIN", "", "0.997495"}, {"X", "F", "COS", "0", "1"},
      {"X", "I", "TAN", "1", "1.55741"},   {"X", "1", "ATN", "", "0.785398"},
      {"I", "F", "SIN", "-1.5", "0"},      {"B", "B", "ATN", "200", "1"},
      {"X", "X", "COS", "3.14159", "-1"},
  };
  for (const RunCase& c : cases) Check(c);
}

TEST_F(BuiltinRunTest, RandomNumbersLieBelowOne) {
  // Every RND result lies below one, so an integer destination always reads 0.
  const RunCase cases[] = {
      {"I", "1", "RND", "", "0"},
      {"B", "B", "RND", "7", "0"},
  };
  for (const RunCase& c : cases) Check(c);
  std::string code;
  // The expected field is unused here; the image is only built and then run directly.
  RuntimeImage image = Build({"X", "I", "RND", "", ""}, code);
  ASSERT_EQ(image.error, "") << code;
  Z80Machine m;
  m.Load(RuntimeImage::kOrigin, image.bytes);
  m.AllowWrites(0x8000, 0x80FF);
  m.PokeWord(Address("I"), 1);
  std::vector<float> drawn;
  // All 20 draws run on one machine, each within [0, 1); since the first and last differ, the
  // generator's state changes between calls.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(m.Call(image.Address("builtin_step"), Registers{}).returned);
    drawn.push_back(std::bit_cast<float>(m.PeekLong(Address("X"))));
    EXPECT_GE(drawn.back(), 0.0f);
    EXPECT_LT(drawn.back(), 1.0f);
  }
  EXPECT_NE(drawn.front(), drawn.back());
}

TEST_F(BuiltinRunTest, IntegerPartTruncatesTowardZero) {
  // 300.5 cut toward zero is 300, and in 8 bits that is 300 - 256 = 44.
  const RunCase cases[] = {
      {"I", "F", "INT", "-2.7", "-2"},  {"X", "F", "INT", "3.7", "3"},
      {"B", "F", "INT", "300.5", "44"}, {"X", "I", "INT", "-5", "-5"},
      {"X", "B", "INT", "200", "200"},  {"I", "-2.7", "INT", "", "-2"},
  };
  for (const RunCase& c : cases) Check(c);
}

// INT of a written number is worked out while compiling; it gives what INT
// of the same FLOAT gives when the program runs, in every type: the whole
// part toward zero, cut to 16 (8) bits however large, or whole in a FLOAT.
TEST_F(BuiltinRunTest, IntegerPartOfAWrittenNumberIsThatOfItsFloat) {
  // For each number and destination, the expected text comes from running INT on that value held
  // in F. Check then compiles INT of the written number and must give the same text.
  const char* const written[] = {"3000000000", "-3000000000", "10000000000", "2147483648", "-2147483649",
                                 "4294967296", "70000.5",     "-70000.5",    "123456789",  "16777217",
                                 "0.99999999", "-32768.5",    "40000",       "65535.9",    "-0.5"};
  for (const char* number : written) {
    for (const char* dest : {"I", "B", "X"}) {
      Z80Machine m;
      std::string code;
      const RunCase computed{dest, "F", "INT", number, ""};
      RuntimeImage image = Build(computed, code);
      ASSERT_EQ(image.error, "") << code;
      m.Load(RuntimeImage::kOrigin, image.bytes);
      m.AllowWrites(0x8000, 0x80FF);
      m.AllowWrites(0xC640, 0xC68F);
      Set(m, "F", number);
      ASSERT_TRUE(m.Call(image.Address("builtin_step"), Registers{}).returned) << code;
      const std::string expected = Get(m, dest);
      Check({dest, number, "INT", "", expected.c_str()});
    }
  }
}

TEST_F(BuiltinRunTest, TextsBecomeNumbers) {
  // -1 stored in a BYTE reads back unsigned as 255; ASC of an empty text gives 0.
  const RunCase cases[] = {
      {"I", "S", "VAL", "123", "123"},   {"B", "S", "VAL", " -1", "255"},
      {"X", "S", "VAL", "1.5e3", "1500"}, {"I", "S", "VAL", "abc", "0"},
      {"B", "S", "ASC", "AB", "65"},      {"I", "S", "ASC", "", "0"},
      {"X", "S", "ASC", "z", "122"},      {"X", "\"A\"", "ASC", "", "65"},
  };
  for (const RunCase& c : cases) Check(c);
}

TEST_F(BuiltinRunTest, NumbersBecomeTexts) {
  // -17 in an INT is FFEF in 16 bits, and 4096.5 loses its fraction to give hexadecimal 1000.
  const RunCase cases[] = {
      {"S", "B", "CHR", "65", "A"},     {"S", "F", "CHR", "66.9", "B"},
      {"S", "I", "HEX", "-17", "FFEF"}, {"S", "B", "HEX", "0", "0"},
      {"S", "255", "HEX", "", "FF"},    {"S", "F", "HEX", "4096.5", "1000"},
      {"S", "I", "STR", "-123", "-123"}, {"S", "B", "STR", "200", "200"},
      {"S", "F", "STR", "0.5", "0.5"},  {"S", "5", "STR", "", "5"},
      {"S", "-1.25", "STR", "", "-1.25"},
  };
  for (const RunCase& c : cases) Check(c);
}

TEST_F(BuiltinRunTest, MachineReads) {
  // 36864 is kPeekAddress, so every PEEK reads the 90 poked there before the run.
  const RunCase cases[] = {
      {"B", "I", "PEEK", "36864", "90"}, {"I", "36864", "PEEK", "", "90"},
      {"X", "F", "PEEK", "36864", "90"}, {"B", "168", "INP", "", "255"},
      {"I", "B", "INP", "168", "255"},   {"I", "B", "STICK", "2", "7"},
      {"X", "F", "STRIG", "1", "7"},     {"B", "3", "PAD", "", "10"},
  };
  for (const RunCase& c : cases) Check(c);
}

}  // namespace
}  // namespace runtime_bench
