// STICK, STRIG, PAD, GETCHAR and GETKEY.
#include "builtins_support.h"

using namespace builtins_test;

namespace {

using BuiltinInputTest = BuiltinTest;

// GETCHAR and GETKEY both take their routines from this file.
const char* const kGetchar = "func/msx/func_getchar.asm";

TEST_F(BuiltinInputTest, StickForEveryPairOfTypes) {
  // The argument goes into A (low byte of I, or L after f32toi16 for a float) before the BIOS call
  // at $D5. An integer result is widened with H = 0, and a float destination is then converted by
  // i16tof32.
  ExpectCases({
      {"B", "0", "STICK", "ld a,0 / call $D5 / ld (var_B),a", ""},
      {"B", "B", "STICK", "ld a,(var_B) / call $D5 / ld (var_B),a", ""},
      {"B", "I", "STICK", "ld a,(var_I) / call $D5 / ld (var_B),a", ""},
      {"B", "F", "STICK", "ld hl,var_F / call f32toi16 / ld a,l / call $D5 / ld (var_B),a",
       "func/f32/f32toi16.z80"},
      {"I", "B", "STICK", "ld a,(var_B) / call $D5 / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"I", "F", "STICK",
       "ld hl,var_F / call f32toi16 / ld a,l / call $D5 / ld l,a / ld h,0 / ld (var_I),hl",
       "func/f32/f32toi16.z80"},
      {"I", "255", "STICK", "ld a,255 / call $D5 / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"X", "I", "STICK",
       "ld a,(var_I) / call $D5 / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"X", "F", "STICK",
       "ld hl,var_F / call f32toi16 / ld a,l / call $D5 / ld l,a / ld h,0 / ld bc,var_X / "
       "call i16tof32",
       "func/f32/i16tof32.z80 func/f32/f32toi16.z80"},
      {"X", "1", "STICK", "ld a,1 / call $D5 / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"S", "1", "STICK", "", ""},
      {"B", "S", "STICK", "", ""},
  });
}

TEST_F(BuiltinInputTest, StrigAndPadDifferInTheBiosEntry) {
  // Same shape as STICK, calling $D8 for STRIG and $DB for PAD.
  ExpectCases({
      {"B", "0", "STRIG", "ld a,0 / call $D8 / ld (var_B),a", ""},
      {"B", "0", "PAD", "ld a,0 / call $DB / ld (var_B),a", ""},
      {"I", "I", "STRIG", "ld a,(var_I) / call $D8 / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"X", "F", "PAD",
       "ld hl,var_F / call f32toi16 / ld a,l / call $DB / ld l,a / ld h,0 / ld bc,var_X / "
       "call i16tof32",
       "func/f32/i16tof32.z80 func/f32/f32toi16.z80"},
      {"B", "S", "STRIG", "", ""},
      {"S", "B", "STRIG", "", ""},
      {"B", "\"1\"", "PAD", "", ""},
  });
}

TEST_F(BuiltinInputTest, GetcharIgnoresItsArgument) {
  // The argument is never loaded, even if it is a string; the character comes back in A. A string
  // destination gives no code, but the library is already listed.
  ExpectCases({
      {"B", "B", "GETCHAR", "call func_getchar / ld (var_B),a", kGetchar},
      {"I", "0", "GETCHAR", "call func_getchar / ld l,a / ld h,0 / ld (var_I),hl", kGetchar},
      {"X", "S", "GETCHAR",
       "call func_getchar / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/msx/func_getchar.asm func/f32/i16tof32.z80"},
      {"S", "B", "GETCHAR", "", kGetchar},
  });
}

TEST_F(BuiltinInputTest, GetkeyTakesACodeLiteralOnly) {
  // Only an integer literal is accepted and loaded into HL; func_getkey returns HL, and a byte
  // keeps L. Other arguments or a string destination give no code, but the library is listed.
  ExpectCases({
      {"I", "1537", "GETKEY", "ld hl,1537 / call func_getkey / ld (var_I),hl", kGetchar},
      {"B", "1537", "GETKEY", "ld hl,1537 / call func_getkey / ld a,l / ld (var_B),a", kGetchar},
      {"X", "1537", "GETKEY", "ld hl,1537 / call func_getkey / ld bc,var_X / call i16tof32",
       "func/msx/func_getchar.asm func/f32/i16tof32.z80"},
      {"I", "I", "GETKEY", "", kGetchar},
      {"I", "\"1537\"", "GETKEY", "", kGetchar},
      {"S", "1537", "GETKEY", "", kGetchar},
  });
}

}  // namespace
