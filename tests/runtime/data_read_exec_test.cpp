// DATA tables and the READ code as the statement compilers write them, run
// on the Z80: what the targets receive and where the data pointer goes on.
#include <string>

#include "statements/data.h"
#include "statements/read_restore.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

constexpr uint16_t kDataPointer = 0xF6C8;

class DataRead : public GeneratedCodeTest {
 protected:
  // The table lies behind a jump at LAB_TABLE; RESTORE TABLE and the reads
  // follow it.
  String Program(std::initializer_list<String> data, std::initializer_list<String> reads) {
    core::g_labelMode = 1;
    String code = u"jp SKIP\r\nLAB_TABLE:\r\n";
    for (const String& line : data) {
      if (core::StartsWith(line, u"_*datab*_")) code += statements::CompileDataBytesStatement(line);
      else if (core::StartsWith(line, u"_*datai*_")) code += statements::CompileDataIntsStatement(line);
      else code += statements::CompileDataStringsStatement(line);
    }
    code += u"SKIP:\r\n" + statements::CompileRestoreStatement(u"_*restore*_ TABLE");
    for (const String& line : reads) {
      if (core::StartsWith(line, u"_*readb*_")) code += statements::CompileReadByteStatement(line);
      else code += statements::CompileReadStringStatement(line);
    }
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text);
    return code;
  }
  bool LoadAndRun(const String& code) {
    if (!Load(code)) return false;
    M().AllowWrites(kDataPointer, kDataPointer + 1);
    M().Poke(0xC640, 0xAA);  // the cell right after the string scratch buffer
    Run();
    return true;
  }
};

TEST_F(DataRead, BytesOfAnIntegerTableReadOneByOne) {
  ASSERT_TRUE(LoadAndRun(Program({u"_*datai*_ 1000"}, {u"_*readb*_ A", u"_*readb*_ B"})));
  EXPECT_EQ(M().Peek(AddressOf("A")), 232);
  EXPECT_EQ(M().Peek(AddressOf("B")), 3);
}

TEST_F(DataRead, StringsOneAfterTheOtherAndThePointerAfterTheLastZero) {
  ASSERT_TRUE(
      LoadAndRun(Program({u"_*datas*_ \"A\", \"B\"", u"_*datab*_ 99"}, {u"_*reads*_ S,T", u"_*readb*_ C"})));
  EXPECT_EQ(M().PeekText(AddressOf("S")), "A");
  EXPECT_EQ(M().PeekText(AddressOf("T")), "B");
  EXPECT_EQ(M().Peek(AddressOf("C")), 99);
}

// A text longer than the variable fills it and no byte more; the reading
// goes on after the text's 0 byte. With strings of 255 characters the
// scratch buffer's 256 bytes bound a 300-character text.
TEST_F(DataRead, StringsAreCutAtTheirLengthAndTheBufferNeverOverflows) {
  for (int length : {15, 255}) {
    ResetCompiler(length);
    std::string text(300, 'X');
    String data = u"_*datas*_ \"" + platform::WidenBytes(text) + u"\"";
    ASSERT_TRUE(LoadAndRun(Program({data, u"_*datas*_ \"OK\"", u"_*datab*_ 77"},
                                   {u"_*reads*_ S", u"_*reads*_ T", u"_*readb*_ A"})));
    EXPECT_EQ(M().PeekText(AddressOf("S")), std::string(static_cast<size_t>(length), 'X'));
    EXPECT_EQ(M().PeekText(AddressOf("T")), "OK");
    EXPECT_EQ(M().Peek(AddressOf("A")), 77);
    EXPECT_EQ(M().Peek(0xC640), 0xAA);
  }
}

}  // namespace
}  // namespace runtime_bench
