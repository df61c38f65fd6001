// VAL, ASC, CHR, HEX and STR.
#include "builtins_support.h"

using namespace builtins_test;

namespace {

using BuiltinConversionTest = BuiltinTest;

// Stores A as the first character of S, then a zero end byte after it: two bytes in all.
const char* const kStore = "ld hl,var_S / ld (hl),a / xor a / inc hl / ld (hl),a";

TEST_F(BuiltinConversionTest, ValOfAStringVariableConvertsAtRunTime) {
  // A string variable is parsed at run time: atoi16 reads from DE and returns HL, and a byte keeps
  // L. atof32 reads from HL and writes to the address in BC.
  ExpectCases({
      {"B", "S", "VAL", "ld de,var_S / call atoi16 / ld a,l / ld (var_B),a",
       "func/int/atoi16.z80"},
      {"I", "S", "VAL", "ld de,var_S / call atoi16 / ld (var_I),hl", "func/int/atoi16.z80"},
      {"X", "S", "VAL", "ld hl,var_S / ld bc,var_X / call atof32", "func/f32/atof32.z80"},
  });
}

TEST_F(BuiltinConversionTest, ValOfAQuotedTextConvertsWhileCompiling) {
  // Leading digits are read and the rest ignored: "12abc" gives 12, "abc" 0, and " -7" gives 65536
  // − 7 = 65529.
  ExpectCases({
      {"I", "\"12abc\"", "VAL", "ld hl,12 / ld (var_I),hl", ""},
      {"I", "\"abc\"", "VAL", "ld hl,0 / ld (var_I),hl", ""},
      {"I", "\" -7\"", "VAL", "ld hl,65529 / ld (var_I),hl", ""},
      {"B", "\"12abc\"", "VAL", "ld a,12 / ld (var_B),a", ""},
      // A byte takes the low byte, as atoi16 and "ld a,l" give it at run time.
      {"B", "\"-1\"", "VAL", "ld a,255 / ld (var_B),a", ""},
      {"B", "\"300\"", "VAL", "ld a,44 / ld (var_B),a", ""},
      {"X", "\"1.5\"", "VAL", "ld hl,0 / ld (var_X),hl / ld hl,16320 / ld (var_X_b),hl", ""},
      // An exponent reads as atof32 reads it: 250, 1000, 0.015; an INT
      // takes the whole number before the point.
      {"X", "\"2.5E2\"", "VAL", "ld hl,0 / ld (var_X),hl / ld hl,17274 / ld (var_X_b),hl", ""},
      {"X", "\"1e3\"", "VAL", "ld hl,0 / ld (var_X),hl / ld hl,17530 / ld (var_X_b),hl", ""},
      {"X", "\" 1.5E-2\"", "VAL", "ld hl,49807 / ld (var_X),hl / ld hl,15477 / ld (var_X_b),hl", ""},
      {"X", "\"2.5E\"", "VAL", "ld hl,0 / ld (var_X),hl / ld hl,16416 / ld (var_X_b),hl", ""},
      {"I", "\"2.5E2\"", "VAL", "ld hl,2 / ld (var_I),hl", ""},
  });
}

TEST_F(BuiltinConversionTest, ValAndAscOfANumberAreTypeMismatches) {
  // VAL and ASC need text; a number, variable or literal, is a mismatch, as is VAL into a string.
  const char* steps[][3] = {
      {"I", "I", "VAL"}, {"X", "F", "VAL"}, {"B", "65", "VAL"},
      {"B", "B", "ASC"}, {"I", "65", "ASC"}, {"S", "1", "VAL"},
  };
  for (auto& s : steps) {
    ResetStep();
    SCOPED_TRACE(std::string(s[0]) + "=" + s[2] + "(" + s[1] + ")");
    EXPECT_EQ(Compile(s[0], s[1], s[2]), "");
    EXPECT_EQ(Error(), "Type mismatch");
    // A mismatch requests no library.
    EXPECT_EQ(Libraries(), "");
  }
}

TEST_F(BuiltinConversionTest, ValAndAscUnhandledPairsGiveNothingSilently) {
  // These pairs end the step with no code and no library.
  ExpectCases({
      {"S", "S", "VAL", "", ""},
      {"S", "\"1\"", "ASC", "", ""},
      {"I", "A(I)", "VAL", "", ""},
      {"I", "A(I)", "ASC", "", ""},
  });
}

TEST_F(BuiltinConversionTest, AscGivesTheFirstCharacterCode) {
  // ASC reads the first byte of S directly; a quoted text gives its first character code now, and
  // "" gives 0. An integer destination is widened with H = 0, and a float goes through i16tof32
  // with its address in BC.
  ExpectCases({
      {"B", "S", "ASC", "ld a,(var_S) / ld (var_B),a", ""},
      {"B", "\"A\"", "ASC", "ld a,65 / ld (var_B),a", ""},
      {"B", "\"AB\"", "ASC", "ld a,65 / ld (var_B),a", ""},
      {"B", "\"\"", "ASC", "ld a,0 / ld (var_B),a", ""},
      {"I", "S", "ASC", "ld a,(var_S) / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"I", "\"A\"", "ASC", "ld l,65 / ld h,0 / ld (var_I),hl", ""},
      {"X", "S", "ASC", "ld a,(var_S) / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"X", "\"A\"", "ASC", "ld l,65 / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
  });
}

TEST_F(BuiltinConversionTest, ChrWritesTheCodeAndAnEndByte) {
  // ld a,(var_I) takes the low byte of the integer; a float is truncated by f32toi16 and L is
  // kept.
  const std::string b = std::string("ld a,(var_B) / ") + kStore;
  const std::string i = std::string("ld a,(var_I) / ") + kStore;
  const std::string f = std::string("ld hl,var_F / call f32toi16 / ld a,l / ") + kStore;
  const std::string n = std::string("ld a,65 / ") + kStore;
  const std::string big = std::string("ld a,255 / ") + kStore;
  ExpectCases({
      {"S", "B", "CHR", b.c_str(), ""},
      {"S", "I", "CHR", i.c_str(), ""},
      {"S", "F", "CHR", f.c_str(), "func/f32/f32toi16.z80"},
      {"S", "65", "CHR", n.c_str(), ""},
      {"S", "255", "CHR", big.c_str(), ""},
      {"S", "S", "CHR", "", ""},
      {"S", "\"A\"", "CHR", "", ""},
  });
}

TEST_F(BuiltinConversionTest, HexWritesDigitsAndAnEndByte) {
  const char* hex = "func/int/int_to_hex.z80";
  // The value is put in HL, IntNum2Hex2 writes the digits at DE, and a zero is stored where DE is
  // left.
  ExpectCases({
      {"S", "B",
       "HEX",
       "ld a,(var_B) / ld l,a / ld h,0 / ld de,var_S / call IntNum2Hex2 / xor a / ld (de),a",
       hex},
      {"S", "I", "HEX", "ld hl,(var_I) / ld de,var_S / call IntNum2Hex2 / xor a / ld (de),a", hex},
      {"S", "F", "HEX",
       "ld hl,var_F / call f32toi16 / ld de,var_S / call IntNum2Hex2 / xor a / ld (de),a",
       "func/int/int_to_hex.z80 func/f32/f32toi16.z80"},
      {"S", "255", "HEX", "ld hl,255 / ld de,var_S / call IntNum2Hex2 / xor a / ld (de),a", hex},
      {"S", "S", "HEX", "", hex},
  });
}

TEST_F(BuiltinConversionTest, StrWritesIntegersAndFloatsThroughTheirRoutines) {
  // Integers go through i16tostr from func_print.asm, floats through f32toa. The literal 5 is
  // first stored as a float in the scratch at $C678/$C67A (high word $40A0 = 16544) and then
  // converted like a float variable.
  ExpectCases({
      {"S", "B", "STR", "ld a,(var_B) / ld l,a / ld h,0 / ld de,var_S / call i16tostr",
       "func/msx/func_print.asm"},
      {"S", "I", "STR", "ld hl,(var_I) / ld de,var_S / call i16tostr", "func/msx/func_print.asm"},
      {"S", "F", "STR", "ld hl,var_F / ld bc,var_S / call f32toa", "func/f32/f32toa.z80"},
      {"S", "5", "STR",
       "ld hl,0 / ld ($C678),hl / ld hl,16544 / ld ($C67A),hl / ld hl,$C678 / ld bc,var_S / "
       "call f32toa",
       "func/f32/f32toa.z80"},
      {"S", "\"5\"", "STR", "", ""},
  });
}

// A text into a 1-, 2- or 4-byte variable would overwrite what follows it.
TEST_F(BuiltinConversionTest, TextIntoANumberVariableIsATypeMismatch) {
  // CHR, STR and HEX write text, so a numeric destination is refused.
  const char* steps[][3] = {
      {"B", "65", "CHR"}, {"I", "I", "STR"}, {"X", "F", "STR"}, {"I", "B", "HEX"},
  };
  for (auto& s : steps) {
    ResetStep();
    SCOPED_TRACE(std::string(s[0]) + "=" + s[2] + "(" + s[1] + ")");
    EXPECT_EQ(Compile(s[0], s[1], s[2]), "");
    EXPECT_EQ(Error(), "Type mismatch");
  }
  EXPECT_EQ(Libraries(), "func/int/int_to_hex.z80");  // HEX adds it before the test
}

}  // namespace
