// A statement that leaves a value in a scratch cell (READ, GETPOINT) and
// assigns it to an element whose index is computed: the index's own code
// (an element read, a temporary) may use the same cell, and the value must
// reach the element all the same. Run on the Z80.
#include <functional>
#include <string>

#include "expr/entry_points.h"
#include "statements/data.h"
#include "statements/read_restore.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

class ElementTargetExec : public GeneratedCodeTest {};

// A = 1 and element 1 of every array points at element 2 (IA(1) = 1,
// BA(1) = 1, FA(1) = 2, SA(1) = "H", whose code 72 - 71 is 1).
TEST_F(ElementTargetExec, ScratchValueOutlivesTheIndexCode) {
  struct Case {
    const char* assignment;
    std::function<void()> pokeValue;
    std::function<bool()> arrived;
  };
  const Case cases[] = {
      {"IA(IA(A)+1)=VARINT6", [this] { M().PokeWord(AddressOf("VARINT6"), 777); },
       [this] { return M().PeekWord(AddressOf("IA") + 4) == 777; }},
      {"IA(IA(A)+1)=VARINT5", [this] { M().PokeWord(AddressOf("VARINT5"), 777); },
       [this] { return M().PeekWord(AddressOf("IA") + 4) == 777; }},
      {"BA(BA(A)+1)=VARBYT6", [this] { M().Poke(AddressOf("VARBYT6"), 77); },
       [this] { return M().Peek(AddressOf("BA") + 2) == 77; }},
      {"FA(FA(A))=VARFLO6", [this] { PokeFloat(AddressOf("VARFLO6"), 7.5f); },
       [this] { return PeekFloat(AddressOf("FA") + 8) == 7.5f; }},
      {"SA(ASC(SA(A))-71)=VARSTR5", [this] { M().PokeText(AddressOf("VARSTR5"), "HELLO"); },
       [this] { return M().PeekText(AddressOf("SA") + 16) == "HELLO"; }},
  };
  for (const Case& c : cases) {
    SetUp();
    String code = expr::CompileAssignment(platform::WidenBytes(c.assignment));
    ASSERT_FALSE(core::g_compileErrorFlag) << c.assignment;
    ASSERT_TRUE(Load(code));
    M().Poke(AddressOf("A"), 1);
    M().PokeWord(AddressOf("IA") + 2, 1);
    M().Poke(AddressOf("BA") + 1, 1);
    PokeFloat(AddressOf("FA") + 4, 2.0f);
    M().PokeText(AddressOf("SA") + 16, "H");
    c.pokeValue();
    Run();
    EXPECT_TRUE(c.arrived()) << c.assignment << "\n" << platform::NarrowToBytes(code);
  }
}

TEST_F(ElementTargetExec, ReadIntoAnElementIndexedByAStringElement) {
  core::g_labelMode = 1;  // labels as the page writes them (LAB_TABLE)
  String code = u"jp SKIP\r\nLAB_TABLE:\r\n" + statements::CompileDataStringsStatement(u"_*datas*_ \"HELLO\"");
  code += u"SKIP:\r\n" + statements::CompileRestoreStatement(u"_*restore*_ TABLE");
  code += statements::CompileReadStringStatement(u"_*reads*_ SA(ASC(SA(A))-71)");
  ASSERT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text);
  ASSERT_TRUE(Load(code));
  M().AllowWrites(0xF6C8, 0xF6C9);  // the data pointer
  M().Poke(AddressOf("A"), 1);
  M().PokeText(AddressOf("SA") + 16, "H");
  Run();
  EXPECT_EQ(M().PeekText(AddressOf("SA") + 16), "HELLO");
}

}  // namespace
}  // namespace runtime_bench
