// SQR SIN COS TAN ATN ABS (the float-function path), INT and RND.
#include <array>

#include "builtins_support.h"
#include "core/globals.h"

using namespace builtins_test;

namespace {

using BuiltinNumericTest = BuiltinTest;

// Each destination type (B, I, X) meets each argument kind (BYTE, INT, FLOAT, written number). A
// whole-number argument is first converted into the float at $C678. A BYTE or INT destination has
// the routine write to $C67C, which is then converted back with f32tou8 or f32toi16. A FLOAT
// destination gets the result straight through bc,var_X. The library list names the conversion
// files first and the routine last.
TEST_F(BuiltinNumericTest, FloatPathForEveryPairOfTypes) {
  // For a BYTE destination a BYTE argument is widened to hl and goes through i16tof32, while for
  // an INT or FLOAT destination it goes through u8tof32. With a FLOAT argument into B or I, hl
  // points at var_F itself; into X, var_F is first copied word by word into $C678.
  ExpectCases({
      {"B", "B", "SQR",
       "ld a,(var_B) / ld l,a / ld h,0 / ld bc,$C678 / call i16tof32 / ld hl,$C678 / "
       "ld bc,$C67C / call f32sqrt / ld hl,$C67C / call f32tou8 / ld (var_B),a",
       "func/f32/i16tof32.z80 func/f32/f32tou8.z80 func/f32/f32sqrt.z80"},
      {"B", "I", "SQR",
       "ld hl,(var_I) / ld bc,$C678 / call i16tof32 / ld hl,$C678 / ld bc,$C67C / "
       "call f32sqrt / ld hl,$C67C / call f32tou8 / ld (var_B),a",
       "func/f32/i16tof32.z80 func/f32/f32tou8.z80 func/f32/f32sqrt.z80"},
      {"B", "F", "SQR",
       "ld hl,var_F / ld bc,$C678 / call f32sqrt / ld hl,$C678 / call f32tou8 / ld (var_B),a",
       "func/f32/f32tou8.z80 func/f32/f32sqrt.z80"},
      {"B", "2", "SQR",
       "ld hl,0 / ld ($C678),hl / ld hl,16384 / ld ($C67A),hl / ld hl,$C678 / ld bc,$C67C / "
       "call f32sqrt / ld hl,$C67C / call f32tou8 / ld (var_B),a",
       "func/f32/f32tou8.z80 func/f32/f32sqrt.z80"},
      {"I", "B", "SQR",
       "ld a,(var_B) / ld bc,$C678 / call u8tof32 / ld hl,$C678 / ld bc,$C67C / "
       "call f32sqrt / ld hl,$C67C / call f32toi16 / ld (var_I),hl",
       "func/f32/u8tof32.z80 func/f32/f32toi16.z80 func/f32/f32sqrt.z80"},
      {"I", "I", "SQR",
       "ld hl,(var_I) / ld bc,$C678 / call i16tof32 / ld hl,$C678 / ld bc,$C67C / "
       "call f32sqrt / ld hl,$C67C / call f32toi16 / ld (var_I),hl",
       "func/f32/i16tof32.z80 func/f32/f32toi16.z80 func/f32/f32sqrt.z80"},
      {"I", "F", "SQR",
       "ld hl,var_F / ld bc,$C678 / call f32sqrt / ld hl,$C678 / call f32toi16 / ld (var_I),hl",
       "func/f32/f32toi16.z80 func/f32/f32sqrt.z80"},
      {"I", "2", "SQR",
       "ld hl,0 / ld ($C678),hl / ld hl,16384 / ld ($C67A),hl / ld hl,$C678 / ld bc,$C67C / "
       "call f32sqrt / ld hl,$C67C / call f32toi16 / ld (var_I),hl",
       "func/f32/f32toi16.z80 func/f32/f32sqrt.z80"},
      {"X", "B", "SQR",
       "ld a,(var_B) / ld bc,$C678 / call u8tof32 / ld hl,$C678 / ld bc,var_X / call f32sqrt",
       "func/f32/u8tof32.z80 func/f32/f32sqrt.z80"},
      {"X", "I", "SQR",
       "ld hl,(var_I) / ld bc,$C678 / call i16tof32 / ld hl,$C678 / ld bc,var_X / call f32sqrt",
       "func/f32/i16tof32.z80 func/f32/f32sqrt.z80"},
      {"X", "F", "SQR",
       "ld hl,(var_F) / ld ($C678),hl / ld hl,(var_F_b) / ld ($C67A),hl / ld hl,$C678 / "
       "ld bc,var_X / call f32sqrt",
       "func/f32/f32sqrt.z80"},
      {"X", "2", "SQR",
       "ld hl,0 / ld ($C678),hl / ld hl,16384 / ld ($C67A),hl / ld hl,$C678 / ld bc,var_X / "
       "call f32sqrt",
       "func/f32/f32sqrt.z80"},
  });
}

// A STRING destination, a STRING argument or a quoted text gives no code, yet the routine's file
// is still listed, and ExpectCases still requires that no error was printed.
TEST_F(BuiltinNumericTest, FloatPathUnhandledPairsStillAddTheRoutine) {
  ExpectCases({
      {"S", "F", "SQR", "", "func/f32/f32sqrt.z80"},
      {"X", "S", "SQR", "", "func/f32/f32sqrt.z80"},
      {"X", "\"4\"", "SQR", "", "func/f32/f32sqrt.z80"},
  });
}

// SIN, COS, TAN and ATN follow the same shape as SQR into X. "1,5" gives the same two words as
// "1.5", so the comma is read as the decimal separator here. ABS follows the SQR path through
// $C67C, with f32abs in its place.
TEST_F(BuiltinNumericTest, SixFunctionsDifferInCallAndFileOnly) {
  ExpectCases({
      {"X", "1.5", "SIN",
       "ld hl,0 / ld ($C678),hl / ld hl,16320 / ld ($C67A),hl / ld hl,$C678 / ld bc,var_X / "
       "call f32sin",
       "func/f32/f32sin.z80"},
      {"X", "1,5", "COS",
       "ld hl,0 / ld ($C678),hl / ld hl,16320 / ld ($C67A),hl / ld hl,$C678 / ld bc,var_X / "
       "call f32cos",
       "func/f32/f32cos.z80"},
      {"X", "F", "TAN",
       "ld hl,(var_F) / ld ($C678),hl / ld hl,(var_F_b) / ld ($C67A),hl / ld hl,$C678 / "
       "ld bc,var_X / call f32tan",
       "func/f32/f32tan.z80"},
      {"X", "-1", "ATN",
       "ld hl,0 / ld ($C678),hl / ld hl,49024 / ld ($C67A),hl / ld hl,$C678 / ld bc,var_X / "
       "call f32atan",
       "func/f32/f32atan.z80"},
      {"I", "I", "ABS",
       "ld hl,(var_I) / ld bc,$C678 / call i16tof32 / ld hl,$C678 / ld bc,$C67C / "
       "call f32abs / ld hl,$C67C / call f32toi16 / ld (var_I),hl",
       "func/f32/i16tof32.z80 func/f32/f32toi16.z80 func/f32/f32abs.z80"},
  });
}

TEST_F(BuiltinNumericTest, InPlaceArgumentIsCopiedBeforeTheRoutineWritesIt) {
  // X=SIN(X): the routine reads the copy in the argument cell.
  ExpectCases({{"X", "X", "SIN",
                "ld hl,(var_X) / ld ($C678),hl / ld hl,(var_X_b) / ld ($C67A),hl / "
                "ld hl,$C678 / ld bc,var_X / call f32sin",
                "func/f32/f32sin.z80"}});
}

// ResetStep runs only once, so the library list carries over from the first compile to the second.
TEST_F(BuiltinNumericTest, FunctionUsedTwiceAddsItsFilesOnce) {
  ResetStep();
  Compile("I", "I", "ABS");
  // The second compile needs i16tof32, f32abs and f32tou8, but only f32tou8 is new; files already
  // listed are not repeated, and the list keeps the order of first use.
  Compile("B", "I", "ABS");
  EXPECT_EQ(Libraries(),
            "func/f32/i16tof32.z80 func/f32/f32toi16.z80 func/f32/f32abs.z80 "
            "func/f32/f32tou8.z80");
}

// Whole-number destinations take written numbers as wrapped constants. For B, 300 gives
// 300-256=44, and -2.7 is cut to -2, giving 256-2=254. For I, -2.7 gives 65536-2=65534, and 70000
// gives 70000-65536=4464. Only FLOAT arguments call a routine. Into X, a written value that fits
// an INT is cut and converted through i16tof32 (2.7 gives 2, 32767.5 gives 32767). Values beyond
// that range are stored as two constant words with no routine.
TEST_F(BuiltinNumericTest, IntForEveryPairOfTypes) {
  ExpectCases({
      {"B", "B", "INT", "ld a,(var_B) / ld (var_B),a", ""},
      {"B", "I", "INT", "ld a,(var_I) / ld (var_B),a", ""},
      {"B", "F", "INT", "ld hl,var_F / call f32toi16 / ld a,l / ld (var_B),a",
       "func/f32/f32toi16.z80"},
      {"B", "300", "INT", "ld a,44 / ld (var_B),a", ""},
      {"B", "-2.7", "INT", "ld a,254 / ld (var_B),a", ""},
      {"I", "B", "INT", "ld a,(var_B) / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"I", "I", "INT", "ld hl,(var_I) / ld (var_I),hl", ""},
      {"I", "F", "INT", "ld hl,var_F / call f32toi16 / ld (var_I),hl", "func/f32/f32toi16.z80"},
      {"I", "-2.7", "INT", "ld hl,65534 / ld (var_I),hl", ""},
      {"I", "70000", "INT", "ld hl,4464 / ld (var_I),hl", ""},
      {"X", "B", "INT", "ld a,(var_B) / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"X", "I", "INT", "ld hl,(var_I) / ld bc,var_X / call i16tof32", "func/f32/i16tof32.z80"},
      // Into a FLOAT the whole part of every value.
      {"X", "F", "INT", "ld hl,var_F / ld bc,var_X / call f32int", "func/f32/f32int.z80"},
      {"X", "2.7", "INT", "ld hl,2 / ld bc,var_X / call i16tof32", "func/f32/i16tof32.z80"},
      {"X", "32767.5", "INT", "ld hl,32767 / ld bc,var_X / call i16tof32", "func/f32/i16tof32.z80"},
      {"X", "70000.9", "INT", "ld hl,47104 / ld (var_X),hl / ld hl,18312 / ld (var_X_b),hl", ""},
      {"X", "-40000.5", "INT", "ld hl,16384 / ld (var_X),hl / ld hl,50972 / ld (var_X_b),hl", ""},
      {"S", "I", "INT", "", ""},
      {"I", "S", "INT", "", ""},
      {"I", "\"5\"", "INT", "", ""},
  });
}

// RND into a BYTE or INT destination is the constant zero, whatever the argument. Into X it calls
// func_rand with the argument in hl, and -1 is written as 65535. Every case, including those that
// give no code, adds the two random files. A FLOAT argument is first cut with f32toi16, which adds
// that file as a third one.
TEST_F(BuiltinNumericTest, RndDrawsIntoFloatsOnly) {
  const char* rnd = "func/msx/func_random.asm func/f32/f32rand.z80";
  ExpectCases({
      {"B", "I", "RND", "xor a / ld (var_B),a", rnd},
      {"B", "S", "RND", "xor a / ld (var_B),a", rnd},
      {"I", "F", "RND", "ld hl,0 / ld (var_I),hl", rnd},
      {"X", "B", "RND", "ld a,(var_B) / ld l,a / ld h,0 / ld bc,var_X / call func_rand", rnd},
      {"X", "I", "RND", "ld hl,(var_I) / ld bc,var_X / call func_rand", rnd},
      {"X", "F", "RND", "ld hl,var_F / call f32toi16 / ld bc,var_X / call func_rand",
       "func/msx/func_random.asm func/f32/f32rand.z80 func/f32/f32toi16.z80"},
      {"X", "1", "RND", "ld hl,1 / ld bc,var_X / call func_rand", rnd},
      {"X", "-1", "RND", "ld hl,65535 / ld bc,var_X / call func_rand", rnd},
      {"X", "S", "RND", "", rnd},
      {"S", "1", "RND", "", rnd},
  });
  // The flag is left set by the last of these cases, since ResetStep does not clear it.
  EXPECT_TRUE(core::g_rndUsed);
}

TEST_F(BuiltinNumericTest, RndIntoAByteStillSeedsTheGenerator) {
  // SetUp clears the flag, so any earlier test that used RND does not leak into this one.
  EXPECT_FALSE(core::g_rndUsed);
  // This compiles to the constant zero, yet it must still mark RND as used.
  Compile("B", "1", "RND");
  EXPECT_TRUE(core::g_rndUsed);
}

}  // namespace
