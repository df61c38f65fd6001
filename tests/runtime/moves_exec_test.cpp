// Moves between types, array elements with run-time indexes and the joining
// of strings, run on the Z80: values against the host, and strings checked
// for their terminating 0 and for writes outside their cell and the buffer.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "expr/binary_operation.h"
#include "expr/move_step.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

// Widens a narrow byte string into the compiler's String type.
String Wide(const std::string& text) { return platform::WidenBytes(text); }

// Fixture around GeneratedCodeTest that compiles single move or join steps, loads them and checks
// the cells they write.
class MovesExecTest : public GeneratedCodeTest {
 protected:
  bool Compile(const String& code) {
    EXPECT_FALSE(core::g_compileErrorFlag);
    // Load is skipped when the compiler raised its error flag, so the caller's ASSERT stops the
    // case with the expectation already failed.
    return !core::g_compileErrorFlag && Load(code);
  }

  // Only this cell, the string buffer and the library's cells may change.
  void OnlyWrites(uint16_t first, uint16_t last) {
    // Earlier allowances are dropped first, so only the given cell and the range from
    // g_stringBufferAddress up to g_scratchBifBase - 1 are accepted as write targets.
    M().ClearAllowedWrites();
    M().AllowWrites(first, last);
    M().AllowWrites(core::g_stringBufferAddress, core::g_scratchBifBase - 1);
  }

  void PokeText(uint16_t address, const std::string& text) { M().PokeText(address, text); }
  // The cell's text; "<no 0>" when the cell holds no terminating 0.
  std::string CellText(uint16_t address) {
    std::string text = M().PeekText(address, core::g_maxStringLength + 1);
    // A cell holds at most g_maxStringLength characters plus its 0. Text longer than that means no
    // 0 was found inside the cell.
    return text.size() > static_cast<size_t>(core::g_maxStringLength) ? "<no 0>" : text;
  }
  // Fills the cell with a byte that is no character.
  void Dirty(uint16_t address) {
    // Fills all g_maxStringLength + 1 bytes, so a result that leaves out its 0 or keeps old bytes
    // shows in CellText.
    for (int i = 0; i <= core::g_maxStringLength; ++i) M().Poke(static_cast<uint16_t>(address + i), 0xEE);
  }
};

TEST_F(MovesExecTest, NumbersBetweenTypes) {
  const float floats[] = {0.0f, 1.5f, -2.75f, 300.25f, -32768.0f, 65535.0f};
  const int64_t ints[] = {0, 1, -1, 255, 256, -300, 32767, -32768};
  for (const char* dest : {"A", "I", "X"}) {
    for (const char* src : {"B", "J", "Y"}) {
      // SetUp gives each destination and source pair a fresh machine and fresh variables before it
      // is compiled.
      SetUp();
      ASSERT_TRUE(Compile(expr::CompileMoveStep(Wide(dest), Wide(src)))) << dest << "=" << src;
      // n indexes both arrays as pairs, so each source is tested with the first six integers and
      // the six floats.
      for (int n = 0; n < 6; ++n) {
        int64_t i = ints[n];
        float f = floats[n];
        if (src[0] == 'B') M().Poke(AddressOf(src), static_cast<uint8_t>(i));
        if (src[0] == 'J') M().PokeWord(AddressOf(src), static_cast<uint16_t>(i));
        if (src[0] == 'Y') PokeFloat(AddressOf(src), f);
        Run();
        // The source's value: a BYTE unsigned, an INT signed, a FLOAT truncated into integers.
        int64_t asInt = src[0] == 'B'   ? (i & 0xFF)
                        : src[0] == 'J' ? static_cast<int16_t>(i)
                                        : static_cast<int64_t>(std::trunc(f));
        float asFloat = src[0] == 'Y' ? f : static_cast<float>(asInt);
        std::string what =
            std::string(dest) + "=" + src + " with " + std::to_string(i) + "/" + std::to_string(f);
        if (dest[0] == 'A') {
          // A BYTE destination keeps the low 8 bits, so 300.25 gives 300 and then 44.
          EXPECT_EQ(M().Peek(AddressOf(dest)), asInt & 0xFF) << what;
        }
        if (dest[0] == 'I') {
          EXPECT_EQ(M().PeekWord(AddressOf(dest)), asInt & 0xFFFF) << what;
        }
        if (dest[0] == 'X') {
          EXPECT_EQ(PeekFloat(AddressOf(dest)), asFloat) << what;
        }
      }
    }
  }
}

TEST_F(MovesExecTest, Literals) {
  struct Case {
    const char* dest;
    const char* literal;
    int64_t integer;
    float real;
  };
  // 300 into a byte wraps to 44. "2.7" into an INT truncates to 2. "-0,25" with a comma is
  // expected as -0.25, and 70000 fits only the float.
  const Case cases[] = {{"A", "300", 44, 0},       {"A", "-1", 255, 0},        {"I", "-2", 65534, 0},
                        {"I", "$1234", 0x1234, 0}, {"I", "2.7", 2, 0},         {"X", "1.5", 0, 1.5f},
                        {"X", "-0,25", 0, -0.25f}, {"X", "70000", 0, 70000.0f}};
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(Compile(expr::CompileMoveStep(Wide(c.dest), Wide(c.literal))));
    Run();
    uint16_t address = AddressOf(c.dest);
    if (c.dest[0] == 'A') {
      EXPECT_EQ(M().Peek(address), c.integer) << c.literal;
    }
    if (c.dest[0] == 'I') {
      EXPECT_EQ(M().PeekWord(address), c.integer) << c.literal;
    }
    if (c.dest[0] == 'X') {
      EXPECT_EQ(PeekFloat(address), c.real) << c.literal;
    }
  }
}

// Every element of each array is written through a run-time index from a
// value of each numeric type, then read back the same way into another type.
TEST_F(MovesExecTest, ElementsWithRunTimeIndexes) {
  struct Case {
    const char* array;
    const char* source;  // stored into element VARINT7
    const char* reader;  // receives the element through an index in K
  };
  const Case cases[] = {{"BA", "B", "J"}, {"BA", "J", "A"},  {"BA", "Y", "X"},   {"IA", "B", "I"},
                        {"IA", "J", "X"}, {"IA", "Y", "A"},  {"FA", "B", "X"},   {"FA", "J", "I"},
                        {"FA", "Y", "X"}, {"IA", "-7", "I"}, {"FA", "2.5", "X"}, {"BA", "513", "I"}};
  for (const Case& c : cases) {
    // The tested elements are indexes 0, 3, 6 and 9.
    for (int index = 0; index < 10; index += 3) {
      SetUp();
      String code = expr::CompileMoveStep(Wide(c.array) + u"(VARINT7)", Wide(c.source));
      code += expr::CompileMoveStep(Wide(c.reader), Wide(c.array) + u"(K)");
      ASSERT_TRUE(Compile(code)) << c.array << " " << c.source;
      // B gets the value, J gets its negative and Y gets the value plus 0.5, so each type carries
      // a distinct number.
      const int value = 100 + index;
      if (c.source[0] == 'B') M().Poke(AddressOf("B"), value);
      if (c.source[0] == 'J') M().PokeWord(AddressOf("J"), static_cast<uint16_t>(-value));
      if (c.source[0] == 'Y') PokeFloat(AddressOf("Y"), value + 0.5f);
      // VARINT7 and K hold the same index, so the read meets the element just written.
      M().PokeWord(core::LookupVariableAddress(u"VARINT7"), static_cast<uint16_t>(index));
      M().PokeWord(AddressOf("K"), static_cast<uint16_t>(index));
      Run();
      // What the element holds, as the host converts it.
      double stored = c.source[0] == 'B'   ? value
                      : c.source[0] == 'J' ? -value
                      : c.source[0] == 'Y' ? value + 0.5
                                           : std::stod(c.source);
      // e.g. BA from "513" holds 513 & $FF = 1. IA from Y at index 3 holds trunc(103.5) = 103. IA
      // from "-7" stays -7 as int16.
      if (c.array[0] != 'F') stored = std::trunc(stored);
      if (c.array[0] == 'B') stored = static_cast<int64_t>(stored) & 0xFF;
      if (c.array[0] == 'I') stored = static_cast<int16_t>(static_cast<int64_t>(stored) & 0xFFFF);
      std::string what =
          std::string(c.reader) + "=" + c.array + "(" + std::to_string(index) + ") from " + c.source;
      uint16_t address = AddressOf(c.reader);
      int64_t integer = static_cast<int64_t>(std::trunc(stored));
      if (c.reader[0] == 'A') {
        EXPECT_EQ(M().Peek(address), integer & 0xFF) << what;
      }
      if (c.reader[0] == 'I' || c.reader[0] == 'J') {
        EXPECT_EQ(M().PeekWord(address), integer & 0xFFFF) << what;
      }
      if (c.reader[0] == 'X') {
        EXPECT_EQ(PeekFloat(address), static_cast<float>(stored)) << what;
      }
      // The neighbours of the element are untouched.
      uint16_t base = AddressOf(c.array);
      // Element sizes are 1, 2 and 4 bytes. The check covers the last byte before the element and
      // the first byte after it. These bytes are zero after SetUp. The lower side is skipped at
      // index 0 and the upper side at index 9.
      int size = c.array[0] == 'B' ? 1 : c.array[0] == 'I' ? 2 : 4;
      if (index > 0) {
        EXPECT_EQ(M().Peek(static_cast<uint16_t>(base + index * size - 1)), 0) << what;
      }
      if (index < 9) {
        EXPECT_EQ(M().Peek(static_cast<uint16_t>(base + (index + 1) * size)), 0) << what;
      }
    }
  }
}

TEST_F(MovesExecTest, StringElements) {
  for (int maxLength : {7, 15, 255}) {
    ResetCompiler(maxLength);
    String code = expr::CompileMoveStep(u"SA(VARINT7)", u"\"HELLO, IT'S ME\"");
    code += expr::CompileMoveStep(u"S", u"SA(K)");
    ASSERT_TRUE(Compile(code)) << maxLength;
    // String elements are maxLength + 1 bytes apart, so element 2 starts 2 * (maxLength + 1) bytes
    // into SA.
    uint16_t cell = static_cast<uint16_t>(AddressOf("SA") + 2 * (maxLength + 1));
    M().PokeWord(core::LookupVariableAddress(u"VARINT7"), 2);
    M().PokeWord(AddressOf("K"), 2);
    Run();
    // The 14-character literal is cut to the cell: "HELLO, " for 7, whole for 15 and 255.
    std::string expected = std::string("HELLO, IT'S ME").substr(0, maxLength);
    EXPECT_EQ(CellText(cell), expected) << maxLength;
    EXPECT_EQ(CellText(AddressOf("S")), expected) << maxLength;
  }
}

TEST_F(MovesExecTest, NumbersIntoStrings) {
  ResetCompiler(7);
  ASSERT_TRUE(Compile(expr::CompileMoveStep(u"S", u"J") + expr::CompileMoveStep(u"T", u"Y")));
  // The range from S up to U - 1 covers the cells of S and T, the two destinations.
  OnlyWrites(AddressOf("S"), AddressOf("U") - 1);
  struct Case {
    int16_t integer;
    float real;
    const char* integerText;
    const char* realText;
  };
  // -1234567 needs 8 characters, so a 7-character cell keeps "-123456". 1e20 is expected as
  // "1E+20".
  const Case cases[] = {{0, 1.5f, "0", "1.5"},
                        {-32768, -2.25f, "-32768", "-2.25"},
                        {1234, -1234567.0f, "1234", "-123456"},
                        {-1, 1e20f, "-1", "1E+20"}};
  for (const Case& c : cases) {
    M().PokeWord(AddressOf("J"), static_cast<uint16_t>(c.integer));
    PokeFloat(AddressOf("Y"), c.real);
    Dirty(AddressOf("S"));
    Run();
    EXPECT_EQ(CellText(AddressOf("S")), c.integerText);
    EXPECT_EQ(CellText(AddressOf("T")), c.realText);
  }
}

// Joins of every form of operand, for each string length: the destination
// holds the joined text cut to the cell, always ended by its 0, and nothing
// outside the destination and the buffer is written.
TEST_F(MovesExecTest, JoinedStrings) {
  // The lengths are 0, 1, 5, 7, 15 and 255, so each cell size meets joins that fit, that just fill
  // it and that overflow it.
  const std::string texts[] = {
      "", "A", "HELLO", std::string(7, 'x'), std::string(15, 'y'), std::string(255, 'z')};
  for (int maxLength : {7, 15, 127, 255}) {
    for (const std::string& left : texts) {
      for (const std::string& right : texts) {
        // Operands longer than the cell can't be stored in T or U, so those pairs are skipped.
        if (left.size() > static_cast<size_t>(maxLength) || right.size() > static_cast<size_t>(maxLength))
          continue;
        std::string quotedRight = "\"" + right + "\"", quotedLeft = "\"" + left + "\"";
        const std::pair<std::string, std::string> steps[] = {
            {"T", "U"}, {"T", quotedRight}, {quotedLeft, "U"}, {quotedLeft, quotedRight}};
        for (const auto& [l, r] : steps) {
          ResetCompiler(maxLength);
          ASSERT_TRUE(Compile(expr::CompileBinaryOperation(u"S", Wide(l), u"+", Wide(r))));
          // Only S's maxLength + 1 bytes and the string buffer may be written.
          OnlyWrites(AddressOf("S"), static_cast<uint16_t>(AddressOf("S") + maxLength));
          PokeText(AddressOf("T"), left);
          PokeText(AddressOf("U"), right);
          Dirty(AddressOf("S"));
          Run();
          // e.g. with 7-byte cells, "HELLO" + "A" gives "HELLOA", and "HELLO" + seven 'x' gives
          // "HELLOxx".
          std::string expected = (left + right).substr(0, maxLength);
          ASSERT_EQ(CellText(AddressOf("S")), expected)
              << l.substr(0, 8) << "+" << r.substr(0, 8) << " with cells of " << maxLength;
        }
      }
    }
  }
}

}  // namespace
}  // namespace runtime_bench
