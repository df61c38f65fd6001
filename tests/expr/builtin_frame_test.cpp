// The frame of a built-in call step: operand typing and errors, fixed-address
// destinations, GETKEY key names, and the dispatch on the name.
#include <vector>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "builtins_support.h"
#include "core/dim.h"
#include "core/globals.h"
#include "core/language_tables.h"

using namespace builtins_test;

namespace {

// Loads the shipped tables and keeps copies of the key tables, which some tests edit.
class BuiltinFrameTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    LoadShippedTables();
    savedNames_ = assembler::g_keyNames;
    savedCodes_ = assembler::g_keyCodes;
  }
  // Restores the key tables so an edited entry cannot leak into later tests.
  void TearDown() override {
    assembler::g_keyNames = savedNames_;
    assembler::g_keyCodes = savedCodes_;
  }

 private:
  std::vector<String> savedNames_, savedCodes_;
};

TEST_F(BuiltinFrameTest, UndeclaredOperandsAreReportedAndGiveNothing) {
  // Columns are destination, argument, name and the expected error suffix; an empty suffix means a
  // bare "Variable not declared".
  const char* steps[][4] = {
      {"Q", "49152", "PEEK", ": Q"},  // undeclared destination, however valid the argument
      {"B", "Q", "PEEK", ": Q"},      // undeclared argument
      {"X", "", "SIN", ""},           // empty argument
      {"B", "", "GETCHAR", ""},       // GETCHAR's argument is unused but must be an operand
      {"I", "KEYNONE", "GETKEY", ": KEYNONE"},  // no key of that name
      {"I", "", "GETKEY", ""},        // an empty argument is no key, even beside empty entries
      {"", "1", "INT", ""},
  };
  for (auto& s : steps) {
    ResetStep();
    SCOPED_TRACE(std::string(s[0]) + "=" + s[2] + "(" + s[1] + ")");
    EXPECT_EQ(Compile(s[0], s[1], s[2]), "");
    // No code and no library, whatever the function.
    EXPECT_EQ(Error(), std::string("Variable not declared") + s[3]);
    EXPECT_EQ(Libraries(), "");
  }
}

TEST_F(BuiltinFrameTest, RndWithoutArgumentAddsNothingAndSeedsNothing) {
  // RND with no argument fails before g_rndUsed is set, so no seeding code is requested.
  EXPECT_EQ(Compile("X", "", "RND"), "");
  EXPECT_EQ(Error(), "Variable not declared");
  EXPECT_EQ(Libraries(), "");
  EXPECT_FALSE(core::g_rndUsed);
}

TEST_F(BuiltinFrameTest, FixedAddressOperandsAreWrittenAsHex) {
  // Scratch variables and TIME become hex addresses; a literal PEEK address stays decimal.
  ExpectCases({
      {"VARBYT0", "49152", "PEEK", "ld a,(49152) / ld ($C640),a", ""},
      {"TIME", "0", "STICK", "ld a,0 / call $D5 / ld l,a / ld h,0 / ld ($FC9E),hl", ""},
      {"VARFLO1", "VARINT2", "INT", "ld hl,($C64C) / ld bc,$C65C / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"VARSTR1", "VARBYT7", "CHR",
       "ld a,($C647) / ld hl,$C140 / ld (hl),a / xor a / inc hl / ld (hl),a", ""},
  });
}

TEST_F(BuiltinFrameTest, FloatScratchVariableHasItsHighWordByAddress) {
  // VARFLO n lies at $C658 + 4n, so VARFLO1 is $C65C with its high word at $C65E; both words are
  // copied into the $C678 scratch before f32sqrt. A VAL into VARFLO0 writes $C658 and $C65A.
  ExpectCases({
      {"VARFLO0", "VARFLO1", "SQR",
       "ld hl,($C65C) / ld ($C678),hl / ld hl,($C65E) / ld ($C67A),hl / ld hl,$C678 / "
       "ld bc,$C658 / call f32sqrt",
       "func/f32/f32sqrt.z80"},
      {"VARFLO0", "\"2.5\"", "VAL", "ld hl,0 / ld ($C658),hl / ld hl,16416 / ld ($C65A),hl", ""},
  });
}

// Each code is row × 256 + 2^bit: 2 × 256 + 64 = 576 and 8 × 256 + 1 = 2049.
TEST_F(BuiltinFrameTest, KeyNamesBecomeTheirMatrixCodes) {
  // KEYA: row 2, bit 6; KEYSPACE: row 8, bit 0.
  ExpectCases({
      {"I", "KEYA", "GETKEY", "ld hl,576 / call func_getkey / ld (var_I),hl",
       "func/msx/func_getchar.asm"},
      {"B", "KEYSPACE", "GETKEY", "ld hl,2049 / call func_getkey / ld a,l / ld (var_B),a",
       "func/msx/func_getchar.asm"},
  });
}

TEST_F(BuiltinFrameTest, KeyNameWinsOverAVariableOfTheSameName) {
  // Despite a declared INT of that name, GETKEY loads the key code 640, not var_KEYB.
  core::DeclareVariable(u"KEYB", u"INT");
  ExpectCases({{"I", "KEYB", "GETKEY", "ld hl,640 / call func_getkey / ld (var_I),hl",
                "func/msx/func_getchar.asm"}});
}

TEST_F(BuiltinFrameTest, FirstOfTwoEqualKeyNamesCounts) {
  // Entries 3 and 40 share the name FIRE; the lookup takes the code of index 3, 8, not 1281.
  assembler::g_keyNames[3] = assembler::g_keyNames[40] = u"FIRE";
  assembler::g_keyCodes[3] = u"8";
  assembler::g_keyCodes[40] = u"1281";
  ExpectCases({{"I", "FIRE", "GETKEY", "ld hl,8 / call func_getkey / ld (var_I),hl",
                "func/msx/func_getchar.asm"}});
}

TEST_F(BuiltinFrameTest, KeyNamesCountOnlyForGetkey) {
  // Outside GETKEY, KEYA is looked up as a variable, and none is declared.
  EXPECT_EQ(Compile("B", "KEYA", "STICK"), "");
  EXPECT_EQ(Error(), "Variable not declared: KEYA");
}

TEST_F(BuiltinFrameTest, UnknownNameIsASyntaxErrorWithoutInclude) {
  // LOG has no block, and the step requests no library.
  EXPECT_EQ(Compile("X", "F", "LOG"), "");
  EXPECT_EQ(Error(), "Syntax Error");
  EXPECT_EQ(Libraries(), "");
  ResetStep();
  EXPECT_EQ(Compile("X", "F", "sin"), "");  // names come upper case from the decomposer
  EXPECT_EQ(Error(), "Syntax Error");
}

TEST_F(BuiltinFrameTest, ArrayElementArgumentGivesNothingSilently) {
  // An array element yields no code; SIN still lists its library, since it is added before the
  // argument is checked.
  ExpectCases({
      {"B", "A(I)", "PEEK", "", ""},
      {"X", "A(I)", "SIN", "", "func/f32/f32sin.z80"},
      {"S", "A(I)", "STR", "", ""},
  });
}

TEST_F(BuiltinFrameTest, EveryBuiltinNameHasABlock) {
  // Any error other than a syntax error shows the name reached its block, even if X and 1 do not
  // suit it.
  for (const String& name : core::g_builtinFunctionNames) {
    ResetStep();
    Compile("X", "1", platform::NarrowToBytes(name));
    EXPECT_NE(Error(), "Syntax Error") << platform::NarrowToBytes(name);
  }
}

}  // namespace
