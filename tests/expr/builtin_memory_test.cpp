// PEEK, VPEEK, VDP and INP.
#include "builtins_support.h"

using namespace builtins_test;

namespace {

using BuiltinMemoryTest = BuiltinTest;

// VPEEK needs both files, in this order.
const char* const kVpeek = "func/msx/func_vpeek.asm func/msx/func_prep_read_vram.asm";
const char* const kGetvdp = "func/msx/func_getvdp.asm";

TEST_F(BuiltinMemoryTest, PeekForEveryPairOfTypes) {
  // The address is put in HL (a byte widened, a float truncated by f32toi16), then a byte is read
  // with ld a,(hl), or with ld l,(hl) and H = 0 for a wider destination. Literal addresses are
  // folded into ld a,(nn): −1 gives 65535, 70000 − 65536 = 4464, and 3.9 gives 3.
  ExpectCases({
      {"B", "B", "PEEK", "ld a,(var_B) / ld l,a / ld h,0 / ld a,(hl) / ld (var_B),a", ""},
      {"B", "I", "PEEK", "ld hl,(var_I) / ld a,(hl) / ld (var_B),a", ""},
      {"B", "F", "PEEK", "ld hl,var_F / call f32toi16 / ld a,(hl) / ld (var_B),a",
       "func/f32/f32toi16.z80"},
      {"B", "49152", "PEEK", "ld a,(49152) / ld (var_B),a", ""},
      {"B", "-1", "PEEK", "ld a,(65535) / ld (var_B),a", ""},
      {"I", "B", "PEEK", "ld a,(var_B) / ld l,a / ld h,0 / ld l,(hl) / ld (var_I),hl", ""},
      {"I", "I", "PEEK", "ld hl,(var_I) / ld l,(hl) / ld h,0 / ld (var_I),hl", ""},
      {"I", "F", "PEEK", "ld hl,var_F / call f32toi16 / ld l,(hl) / ld h,0 / ld (var_I),hl",
       "func/f32/f32toi16.z80"},
      {"I", "70000", "PEEK", "ld a,(4464) / ld h,0 / ld l,a / ld (var_I),hl", ""},
      {"X", "B", "PEEK",
       "ld a,(var_B) / ld l,a / ld h,0 / ld l,(hl) / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"X", "I", "PEEK", "ld hl,(var_I) / ld l,(hl) / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"X", "F", "PEEK",
       "ld hl,var_F / call f32toi16 / ld l,(hl) / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80 func/f32/f32toi16.z80"},
      {"X", "3.9", "PEEK", "ld a,(3) / ld h,0 / ld l,a / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"S", "I", "PEEK", "", ""},
      {"B", "S", "PEEK", "", ""},
      {"B", "\"1\"", "PEEK", "", ""},
  });
}

TEST_F(BuiltinMemoryTest, VpeekForEveryPairOfTypes) {
  // Expected library lists in the order they are requested: the VPEEK files, then i16tof32, then
  // f32toi16.
  const std::string withI16 = std::string(kVpeek) + " func/f32/i16tof32.z80";
  const std::string withF16 = std::string(kVpeek) + " func/f32/f32toi16.z80";
  const std::string withBoth = withI16 + " func/f32/f32toi16.z80";
  // The address goes in HL, and func_vpeek returns the byte in A, widened with H = 0 and L = A. A
  // literal −1 loads 65535, and string operands give no code but the files are listed.
  ExpectCases({
      {"B", "B", "VPEEK", "ld a,(var_B) / ld l,a / ld h,0 / call func_vpeek / ld (var_B),a",
       kVpeek},
      {"B", "I", "VPEEK", "ld hl,(var_I) / call func_vpeek / ld (var_B),a", kVpeek},
      {"B", "F", "VPEEK", "ld hl,var_F / call f32toi16 / call func_vpeek / ld (var_B),a",
       withF16.c_str()},
      {"B", "6144", "VPEEK", "ld hl,6144 / call func_vpeek / ld (var_B),a", kVpeek},
      {"I", "B", "VPEEK",
       "ld a,(var_B) / ld l,a / ld h,0 / call func_vpeek / ld h,0 / ld l,a / ld (var_I),hl",
       kVpeek},
      {"I", "I", "VPEEK", "ld hl,(var_I) / call func_vpeek / ld h,0 / ld l,a / ld (var_I),hl",
       kVpeek},
      {"I", "F", "VPEEK",
       "ld hl,var_F / call f32toi16 / call func_vpeek / ld h,0 / ld l,a / ld (var_I),hl",
       withF16.c_str()},
      {"I", "-1", "VPEEK", "ld hl,65535 / call func_vpeek / ld h,0 / ld l,a / ld (var_I),hl",
       kVpeek},
      {"X", "B", "VPEEK",
       "ld a,(var_B) / ld l,a / ld h,0 / call func_vpeek / ld h,0 / ld l,a / ld bc,var_X / "
       "call i16tof32",
       withI16.c_str()},
      {"X", "I", "VPEEK",
       "ld hl,(var_I) / call func_vpeek / ld h,0 / ld l,a / ld bc,var_X / call i16tof32",
       withI16.c_str()},
      {"X", "F", "VPEEK",
       "ld hl,var_F / call f32toi16 / call func_vpeek / ld h,0 / ld l,a / ld bc,var_X / "
       "call i16tof32",
       withBoth.c_str()},
      {"X", "0", "VPEEK", "ld hl,0 / call func_vpeek / ld h,0 / ld l,a / ld bc,var_X / call i16tof32",
       withI16.c_str()},
      {"S", "I", "VPEEK", "", kVpeek},
      {"B", "S", "VPEEK", "", kVpeek},
  });
}

TEST_F(BuiltinMemoryTest, VdpGoesThroughHL) {
  // The register number goes in HL, and func_getvdp returns its value in HL; a byte destination
  // keeps L.
  const std::string withI16 = std::string(kGetvdp) + " func/f32/i16tof32.z80";
  const std::string withBoth = withI16 + " func/f32/f32toi16.z80";
  ExpectCases({
      {"B", "B", "VDP",
       "ld a,(var_B) / ld l,a / ld h,0 / call func_getvdp / ld a,l / ld (var_B),a", kGetvdp},
      {"B", "9", "VDP", "ld hl,9 / call func_getvdp / ld a,l / ld (var_B),a", kGetvdp},
      {"I", "B", "VDP", "ld a,(var_B) / ld l,a / ld h,0 / call func_getvdp / ld (var_I),hl",
       kGetvdp},
      {"I", "I", "VDP", "ld hl,(var_I) / call func_getvdp / ld (var_I),hl", kGetvdp},
      {"X", "I", "VDP", "ld hl,(var_I) / call func_getvdp / ld bc,var_X / call i16tof32",
       withI16.c_str()},
      {"X", "F", "VDP",
       "ld hl,var_F / call f32toi16 / call func_getvdp / ld bc,var_X / call i16tof32",
       withBoth.c_str()},
      {"S", "B", "VDP", "", kGetvdp},
  });
}

TEST_F(BuiltinMemoryTest, InpTakesThePortInC) {
  // A variable port is moved into C (the low byte of I, or L after f32toi16) for in a,(c). A
  // literal port uses the immediate form in a,(n).
  ExpectCases({
      {"B", "B", "INP", "ld a,(var_B) / ld c,a / in a,(c) / ld (var_B),a", ""},
      {"B", "I", "INP", "ld a,(var_I) / ld c,a / in a,(c) / ld (var_B),a", ""},
      {"B", "F", "INP", "ld hl,var_F / call f32toi16 / ld c,l / in a,(c) / ld (var_B),a",
       "func/f32/f32toi16.z80"},
      {"B", "168", "INP", "in a,(168) / ld (var_B),a", ""},
      {"I", "I", "INP", "ld a,(var_I) / ld c,a / in a,(c) / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"I", "F", "INP",
       "ld hl,var_F / call f32toi16 / ld c,l / in a,(c) / ld l,a / ld h,0 / ld (var_I),hl",
       "func/f32/f32toi16.z80"},
      {"I", "255", "INP", "in a,(255) / ld l,a / ld h,0 / ld (var_I),hl", ""},
      {"X", "I", "INP",
       "ld a,(var_I) / ld c,a / in a,(c) / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"X", "F", "INP",
       "ld hl,var_F / call f32toi16 / ld c,l / in a,(c) / ld l,a / ld h,0 / ld bc,var_X / "
       "call i16tof32",
       "func/f32/i16tof32.z80 func/f32/f32toi16.z80"},
      {"X", "152", "INP", "in a,(152) / ld l,a / ld h,0 / ld bc,var_X / call i16tof32",
       "func/f32/i16tof32.z80"},
      {"S", "I", "INP", "", ""},
      {"B", "S", "INP", "", ""},
  });
}

}  // namespace
