/*
 * Tests the encoder through asm_test::Assemble, which assembles source text and returns the image
 * bytes, the error lines and whether it succeeded. Each test starts from a reset assembler. The
 * cases cover instruction bytes, relative jump reach, error texts, value ranges per field,
 * measuring mode and a page outside the image. Code lands at $4000 unless a test says otherwise,
 * as the label addresses in the expected bytes show.
 */
#include "asm/encoder.h"

#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm_support.h"

using namespace assembler;
using asm_test::Assemble;
using asm_test::Hex;
using Lines = std::vector<std::string>;

namespace {

class Encoding : public ::testing::Test {
 protected:
  // Resetting keeps the image bytes, symbols and errors of one test from reaching the next.
  void SetUp() override { asm_test::ResetAssembler(); }
};

TEST_F(Encoding, InstructionBytes) {
  struct Case {
    const char* source;
    const char* bytes;
  } cases[] = {
      {"LD A,5", "3E 05"},
      {"LD HL,5", "21 05 00"},
      {"OUT (10H),A", "D3 10"},
      {"IN A,($99)", "DB 99"},
      {"LD A,(TABLE)\nTABLE: NOP", "3A 03 40 00"},
      {"LD (IX+5),7", "DD 36 05 07"},
      {"LD ( IX + 5 ) , 7", "DD 36 05 07"},
      {"LD A,(IY-2)", "FD 7E FE"},
      {"BIT 3,(IX+5)", "DD CB 05 5E"},
      {"SET 0,(IY+1)", "FD CB 01 C6"},
      {"BIT 7,A", "CB 7F"},
      {"RST 38H", "FF"},
      {"RST 8H", "CF"},
      {"IM 2", "ED 5E"},
      // Restarts, bit numbers and modes by value, in any spelling.
      {"RST 56", "FF"},
      {"rst $38", "FF"},
      {"RST 38h", "FF"},
      {"RST 8*7", "FF"},
      {"RST 0", "C7"},
      {"RST 00H", "C7"},
      {"RST $08", "CF"},
      {"RST 16", "D7"},
      {"RST 0x18", "DF"},
      {"RST 4*8", "E7"},
      {"RST (40)", "EF"},
      {"RST 30H", "F7"},
      {"RST SLOT\nSLOT equ 3*8", "DF"},
      {"BIT 1+2,A", "CB 5F"},
      {"bit SYM,a\nSYM equ 5", "CB 6F"},
      {"SET SYM+1,(IX+2)\nSYM equ 5", "DD CB 02 F6"},
      {"RES 2*3,(IY-1)", "FD CB FF B6"},
      {"BIT ( 3 ),(HL)", "CB 5E"},
      {"SET 07,B", "CB F8"},
      {"IM 0+1", "ED 56"},
      {"IM 0", "ED 46"},
      {"IM SYM-3\nSYM equ 5", "ED 5E"},
      {"LD IXH,A", "DD 67"},
      {"ld ixh,a", "DD 67"},
      {"LD IXh,A", "DD 67"},
      {"EX AF,AF'", "08"},
      {"EX AF,AF' ; swap", "08"},
      {"LD HL,(TABLE)\nTABLE: NOP", "2A 03 40 00"},
      {"LD (TABLE),DE\nTABLE: NOP", "ED 53 04 40 00"},
      {"LD IX,1234H", "DD 21 34 12"},
      {"JP (IX)", "DD E9"},
      {"LD A,-128", "3E 80"},
      {"LD A,255", "3E FF"},
      {"LD HL,-32768", "21 00 80"},
      {"LD HL,65535", "21 FF FF"},
      {"LD (IX-128),A", "DD 77 80"},
      {"DEFB -1,255", "FF FF"},
      {"JR 5", "18 05"},
      {"JR -2", "18 FE"},
      {"JR $+5", "18 03"},
      {"JR $-3", "18 FB"},
      {"JR NZ,$", "20 FE"},
      {"DJNZ $", "10 FE"},
      {"LOOP: NOP\nNOP\nNOP\nNOP\nNOP\nDJNZ LOOP", "00 00 00 00 00 10 F9"},
      {"_: NOP\nJR -_\nJR +_\n_: NOP", "00 18 FD 18 00 00"},
  };
  // TABLE after three bytes is $4003, hence 03 40. JR $+5 encodes 5-2 = 3 because the displacement
  // counts from the next instruction. DJNZ at $4005 back to $4000 gives $4000-$4007 = -7 = F9.
  // With the _ labels, -_ at $4001 is the earlier one ($4000-$4003 = FD) and +_ at $4003 is the
  // later one at $4005 (offset 0).
  for (const Case& c : cases) {
    asm_test::Assembly a = Assemble(c.source);
    EXPECT_EQ(Hex(a.bytes), c.bytes) << c.source;
    // Each case must also assemble with no error lines.
    EXPECT_EQ(a.errors, Lines{}) << c.source;
  }
}

TEST_F(Encoding, RelativeJumpReach) {
  // TARGET at $4010, reached from a JR at $4000: $4010-$4002 = $0E.
  asm_test::Assembly a = Assemble("JR TARGET\nORG $4010\nTARGET: NOP");
  EXPECT_EQ(Hex(asm_test::ImageBytes(0, 0x4000, 2)), "18 0E");
  // $3F82-$4002 = -128, the farthest back a JR reaches.
  a = Assemble("ORG $3F82\nBACK: NOP\nORG $4000\nJR BACK");
  EXPECT_EQ(Hex(asm_test::ImageBytes(0, 0x4000, 2)), "18 80");
  EXPECT_EQ(a.errors, Lines{});
  // One byte further back is -129. The error is reported, and the byte written is the low byte of
  // -129, $7F.
  a = Assemble("ORG $3F81\nBACK: NOP\nORG $4000\nJR BACK");
  EXPECT_EQ(a.errors, Lines{"-->  JR BACK ---> Address unreachable: use 'JP' -129 in 3"});
  EXPECT_EQ(Hex(asm_test::ImageBytes(0, 0x4000, 2)), "18 7F");  // the low byte, after the error
  // Here 0FFH is taken as an address, 255-($4000+2) = -16131, out of reach; JR 5 and JR -2 above
  // emit their value as the displacement byte.
  a = Assemble("JR 0FFH");
  EXPECT_EQ(a.errors, Lines{"-->  JR 0FFH ---> Address unreachable: use 'JP' -16131 in 0"});
}

TEST_F(Encoding, ErrorTexts) {
  struct Case {
    const char* source;
    Lines errors;
  } cases[] = {
      {"FOO A", {"-->  FOO A ---> OpCode does not exist in 0", "-->  FOO A ---> Instruction does not exist in 0"}},
      // The fixed operands are computed and must be one of their values.
      {"RST 7", {"-->  RST 7 ---> RST goes to 0, 8, 16, 24, 32, 40, 48 or 56 ($00 to $38 in steps of 8), not 7 in 0"}},
      {"rst $40", {"-->  RST $40 ---> RST goes to 0, 8, 16, 24, 32, 40, 48 or 56 ($00 to $38 in steps of 8), not 64 in 0"}},
      {"RST -8", {"-->  RST -8 ---> RST goes to 0, 8, 16, 24, 32, 40, 48 or 56 ($00 to $38 in steps of 8), not -8 in 0"}},
      {"BIT 8,A", {"-->  BIT 8,A ---> A bit number is 0 to 7, not 8 in 0"}},
      {"res -1,(ix+2)", {"-->  RES -1,(IX+2) ---> A bit number is 0 to 7, not -1 in 0"}},
      {"SET SYM*2,B\nSYM equ 5", {"-->  SET SYM*2,B ---> A bit number is 0 to 7, not 10 in 0"}},
      {"BIT 8H,A", {"-->  BIT 8H,A ---> A bit number is 0 to 7, not 8 in 0"}},
      {"IM 3", {"-->  IM 3 ---> An interrupt mode is 0, 1 or 2, not 3 in 0"}},
      {"IM 1+2", {"-->  IM 1+2 ---> An interrupt mode is 0, 1 or 2, not 3 in 0"}},
      {"BIT A,B", {"-->  BIT A,B ---> Instruction does not exist in 0"}},
      {"RST NOWHERE",
       {"-->  NOWHERE ---> Label not exist in 0", "-->  RST NOWHERE ---> First operand does not exist in 0",
        "-->  RST NOWHERE ---> Instruction does not exist in 0"}},
      {"LD A,QQ",
       {"-->  LD A,QQ ---> Second operand does not exist in 0", "-->  LD A,QQ ---> Instruction does not exist in 0"}},
      {"LD A,NOWHERE",
       {"-->  NOWHERE ---> Label not exist in 0", "-->  LD A,NOWHERE ---> Second operand does not exist in 0",
        "-->  LD A,NOWHERE ---> Instruction does not exist in 0"}},
      // The missing symbol is the error; no range error is stacked on it.
      {"LD A,NOWHERE+1", {"-->  NOWHERE ---> Label not exist in 0"}},
      {"LD B,C,D", {"-->  B,C ---> Label not exist in 0", "-->  LD B,C,D ---> First operand does not exist in 0",
                    "-->  LD B,C,D ---> Instruction does not exist in 0"}},
      // A three-character first operand is read as a symbol first.
      {"EX AF',AF", {"-->  AF' ---> Label not exist in 0", "-->  EX AF',AF ---> Instruction does not exist in 0"}},
  };
  // Each source must fail with exactly these error lines, in this order. The error line shows the
  // source in upper case, so rst $40 appears as RST $40.
  for (const Case& c : cases) {
    asm_test::Assembly a = Assemble(c.source);
    EXPECT_EQ(a.errors, c.errors) << c.source;
    EXPECT_FALSE(a.succeeded) << c.source;
  }
}

TEST_F(Encoding, ValuesMustFitTheirField) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"LD A,300", "-->  LD A,300 ---> Value out of range: 300 in 0"},
      {"LD A,-129", "-->  LD A,-129 ---> Value out of range: -129 in 0"},
      {"OUT (256),A", "-->  OUT (256),A ---> Value out of range: 256 in 0"},
      {"LD HL,65536", "-->  LD HL,65536 ---> Value out of range: 65536 in 0"},
      {"LD BC,-32769", "-->  LD BC,-32769 ---> Value out of range: -32769 in 0"},
      {"LD (IX+128),A", "-->  LD (IX+128),A ---> Value out of range: 128 in 0"},
      {"LD (IX+5),256", "-->  LD (IX+5),256 ---> Value out of range: 256 in 0"},
      {"BIT 0,(IY-129)", "-->  BIT 0,(IY-129) ---> Value out of range: -129 in 0"},
      {"LD A,'AB'", "-->  LD A,'AB' ---> Value out of range: 16706 in 0"},
      {"DEFB 1,256", "-->  DEFB 1,256 ---> Value out of range: 256 in 0"},
      {"DEFW 70000", "-->  DEFW 70000 ---> Value out of range: 70000 in 0"},
  };
  // 8-bit fields take -128 to 255, 16-bit fields -32768 to 65535, and index displacements -128 to
  // 127. 'AB' is 65*256+66 = 16706.
  for (const Case& c : cases) EXPECT_EQ(Assemble(c.source).errors, Lines{c.error}) << c.source;
}

TEST_F(Encoding, MeasuringWritesNoInstructionBytes) {
  g_memoryImage[0x4000] = 0x77;
  // Measuring sizes the code without writing the instruction: $4000 keeps $77, while DEFB 9 still
  // lands at $4002 and the length is 3.
  g_asmMeasureOnly = true;
  asm_test::Assembly a = Assemble("LD A,5\nDEFB 9");
  EXPECT_EQ(g_asmLength, 3);
  EXPECT_EQ(Hex(asm_test::ImageBytes(0, 0x4000, 3)), "77 00 09");
}

TEST_F(Encoding, BytesOutsideTheImageAreRefused) {
  // Page 70 lies beyond the image, so even a one-byte NOP is refused.
  asm_test::Assembly a = Assemble("NOP", 0x4000, 70);
  EXPECT_EQ(a.errors, Lines{"-->  NOP ---> Address outside the memory image in 0"});
}

}  // namespace
