// Print routines (CHPUT stub) and integer to text.

#include "tests/runtime/float_support.h"

namespace runtime_bench {
namespace {

// Checks print routines on the emulated Z80: i16tostr against std::to_string of the signed value
// for all 65536 words, func_print_0 and func_crlf by the text that reaches the CHPUT stub, and
// func_tab by its blanks. SetUp opens a 256-byte buffer for writes and puts the cursor at column
// 1.
class PrintTest : public FloatTest {
 protected:
  static constexpr uint16_t kBuffer = 0xC690;
  void SetUp() override {
    FloatTest::SetUp();
    M().AllowWrites(kBuffer, kBuffer + 255);
    M().Poke(Z80Machine::kCsrx, 1);
  }
  std::string IntText(uint16_t value) {
    for (int i = 0; i < 10; ++i) M().Poke(kBuffer + i, '#');
    Registers in;
    in.hl = value;
    in.de = kBuffer;
    auto r = Run("i16tostr", in);
    std::string text = M().PeekText(kBuffer, 20);
    // DE must come back pointing at the 0 byte that ends the digits.
    EXPECT_EQ(r.regs.de, kBuffer + text.size()) << "DE on the 0 byte";
    return text;
  }
};

TEST_F(PrintTest, EveryIntegerAsDecimalText) {
  for (uint32_t v = 0; v < 65536; ++v) {
    ASSERT_EQ(IntText(static_cast<uint16_t>(v)), std::to_string(static_cast<int16_t>(v)));
  }
}

TEST_F(PrintTest, PrintsTextThroughChput) {
  M().PokeText(kBuffer, "HELLO, 42");
  Registers in;
  in.hl = kBuffer;
  Run("func_print_0", in);
  EXPECT_EQ(M().Printed(), "HELLO, 42");
  M().ClearPrinted();
  Run("func_crlf", Registers{});
  EXPECT_EQ(M().Printed(), "\r\n");
}

TEST_F(PrintTest, TabGoesToTheNextZoneOfFourteen) {
  struct Case {
    int column;  // 1-based cursor column before the tab
    size_t blanks;
  } cases[] = {{1, 14}, {2, 13}, {14, 1}, {15, 14}, {20, 9}, {29, 12}, {40, 1}};  // 40 columns: a tab stops at the line end
  for (const auto& c : cases) {
    M().ClearPrinted();
    M().Poke(Z80Machine::kCsrx, static_cast<uint8_t>(c.column));
    Run("func_tab", Registers{});
    EXPECT_EQ(M().Printed(), std::string(c.blanks, ' ')) << "column " << c.column;
  }
}

}  // namespace
}  // namespace runtime_bench
