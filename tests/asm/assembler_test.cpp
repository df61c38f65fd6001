#include "asm/assembler.h"

#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm/symbols.h"
#include "asm_support.h"
#include "core/globals.h"

using namespace assembler;
using asm_test::Assemble;
using asm_test::Hex;
using asm_test::ImageBytes;
using Lines = std::vector<std::string>;

namespace {

// Each test starts from cleared assembler state.
class TwoPass : public ::testing::Test {
 protected:
  void SetUp() override { asm_test::ResetAssembler(); }
};

TEST_F(TwoPass, EmptyTextHasNoLength) {
  asm_test::Assembly a = Assemble("");
  EXPECT_EQ(g_asmLength, 0);
  EXPECT_TRUE(a.succeeded);
  EXPECT_EQ(g_assemblyListing, u"");
}

TEST_F(TwoPass, PageFormOfOrg) {
  // kPageSize is 0x4000, so page p's address a is image byte p * 0x4000 + a; 0xC000 is page 2 at
  // 0x4000. Both are set to FF so the checks show which bytes the assembly wrote.
  g_memoryImage[0x4000] = g_memoryImage[0xC000] = 0xFF;
  asm_test::Assembly a = Assemble("NOP\norg 2x4000\nLD A,1\nNOP");
  EXPECT_EQ(core::g_currentPage, 2);
  // Page 2 holds LD A,1 (two bytes) and NOP (one), so its length is 3.
  EXPECT_EQ(g_pageLengths[2], 3);
  EXPECT_EQ(Hex(ImageBytes(2, 0x4000, 3)), "3E 01 00");
  // Both passes start in the caller's page: the first NOP stays in page 0.
  EXPECT_EQ(Hex(ImageBytes(0, 0x4000, 1)), "00");

  // Only a small x makes the page form; 2X4000 is no number either.
  a = Assemble("ORG 2X4000\nNOP", 0x4000, 0);
  EXPECT_EQ(core::g_currentPage, 0);
  EXPECT_EQ(a.errors, Lines{"-->  2X4000 ---> Not a number: 2X4000 in 0"});
}

// ORG errors quote the whole statement while value errors quote the operand alone. A label defined
// on a later line is refused in ORG, DEFS and EQU alike.
TEST_F(TwoPass, OrgAndDefsStayInsideTheImage) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"org 16x4000", "-->  ORG 16x4000 ---> Page does not exist in 0"},
      {"org 1x10000", "-->  ORG 1x10000 ---> Address outside the memory image in 0"},
      {"ORG $10000", "-->  ORG $10000 ---> Address outside the memory image in 0"},
      {"ORG -5", "-->  ORG -5 ---> Address outside the memory image in 0"},
      {"DEFS 70000", "-->  DEFS 70000 ---> Value out of range: 70000 in 0"},
      {"DEFS -5", "-->  DEFS -5 ---> Value out of range: -5 in 0"},
      {"LD HL,$100000005", "-->  $100000005 ---> Value out of range: $100000005 in 0"},
      {"DW 100000005H", "-->  100000005H ---> Value out of range: 100000005H in 0"},
      {"ORG LATER\nLATER: NOP", "-->  LATER ---> Label not defined before this line in 0"},
      {"DEFS SIZE\nSIZE EQU 4", "-->  SIZE ---> Label not defined before this line in 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Assemble(c.source).errors, Lines{c.error}) << c.source;
}

TEST_F(TwoPass, PageCodeStaysInItsWindow) {
  // Below $4000 the code would overwrite the cartridge header of the page.
  g_asmPageWindowOnly = true;
  asm_test::Assembly a = Assemble("NOP\nORG $0002\nNOP\nNOP\nORG $7FFF\nNOP\nNOP");
  g_asmPageWindowOnly = false;
  EXPECT_FALSE(a.succeeded);
  EXPECT_EQ(a.errors, Lines{"-->  NOP ---> Code outside its page's window $4000-$7FFF in 2"});
  EXPECT_EQ(Assemble("NOP\nORG $0002\nNOP").errors, Lines{});
}

// A byte written twice in one assembly: an ORG back into code already laid
// out would replace it without a word. Reported once per pass.
TEST_F(TwoPass, WritingOverEarlierBytesIsAnError) {
  asm_test::Assembly a = Assemble("LD A,1\nNOP\nORG $4001\nDB 5\nNOP");
  EXPECT_FALSE(a.succeeded);
  EXPECT_EQ(a.errors, Lines{"-->  DB 5 ---> Writes over bytes already written at $4001 in 3"});
  // LD HL,0 writes $4000-$4002 again; DW 1,2 then falls at $4003 onwards and adds no error.
  a = Assemble("NOP\nNOP\nNOP\nORG $4000\nLD HL,0\nDW 1,2");
  EXPECT_EQ(a.errors, Lines{"-->  LD HL,0 ---> Writes over bytes already written at $4000 in 4"});
  // Space kept with DEFS and jumped over by ORG is no byte written.
  a = Assemble("DEFS 2\nNOP\nORG $4000\nDB 1,2\nORG $4010\nNOP\nORG $4008\nNOP");
  EXPECT_TRUE(a.succeeded) << (a.errors.empty() ? "" : a.errors[0]);
  // One statement may write its own bytes in any order; a later assembly
  // starts afresh.
  a = Assemble("LD (IX+5),7\nNOP");
  EXPECT_TRUE(a.succeeded);
  EXPECT_TRUE(Assemble("LD (IX+5),7\nNOP").succeeded);
}

// A statement longer than the assembler holds is refused, not cut.
TEST_F(TwoPass, ALineTooLongIsRefused) {
  // defb(n) is a DB with n items; 4999 items and the NOP make the 5000 bytes checked.
  auto defb = [](int items) {
    std::string line = "DB 1";
    for (int i = 1; i < items; ++i) line += ",1";
    return line;
  };
  asm_test::Assembly a = Assemble(defb(4999) + "\nNOP");
  EXPECT_TRUE(a.succeeded);
  EXPECT_EQ(g_asmLength, 5000);
  a = Assemble("NOP\n" + defb(6000) + "\nNOP");
  EXPECT_FALSE(a.succeeded);
  EXPECT_EQ(a.errors, Lines{"-->  DB 1... ---> Line too long for the assembler: split it over several lines "
                            "(at most 5000 items each) in 1"});
}

TEST_F(TwoPass, LabelsThatDefineSymbols) {
  // LOOP becomes symbol 0 and _X sits at 0x4002; L1 defines no symbol. The bare _ at 0x4003 is the
  // single anonymous label.
  Assemble("LOOP: NOP\nL1: NOP\n_X: NOP\n_: NOP\nLD A,1:LD B,2");
  EXPECT_EQ(FindSymbol(u"LOOP"), 0);
  EXPECT_EQ(FindSymbol(u"L1"), -1);
  EXPECT_EQ(g_symbolValues[FindSymbol(u"_X")], 0x4002);
  EXPECT_EQ(g_anonLabelCount, 1);
  EXPECT_EQ(g_anonLabelAddresses[0], 0x4003);
  // Blanks around a colon make the instruction before it a label.
  EXPECT_GE(FindSymbol(u"LD A,1"), 0);
}

TEST_F(TwoPass, PageLabelsOncePerAssembly) {
  // In page 1, LAB_Start is stored under its name "Start", LAB120 under number 120 and LABEL under
  // number 0. The lowercase lab_x is not counted, and entries begin at index 1 * kPageSize.
  Assemble("LAB_Start: NOP\nLAB120: NOP\nLABEL: NOP\nlab_x: NOP", 0x4000, 1);
  ASSERT_EQ(g_pageLabelCounts[1], 3);
  int base = kPageSize;
  EXPECT_EQ(g_pageLabelNames[base], u"Start");
  EXPECT_EQ(g_pageLabelAddresses[base], 0x4000);
  EXPECT_EQ(g_pageLabelNumbers[base + 1], 120);
  EXPECT_EQ(g_pageLabelAddresses[base + 1], 0x4001);
  EXPECT_EQ(g_pageLabelNumbers[base + 2], 0);
  // A second assembly of the page (the real run after the measuring one) adds its own set.
  Assemble("LAB_Start: NOP", 0x4000, 1);
  EXPECT_EQ(g_pageLabelCounts[1], 4);
}

TEST_F(TwoPass, Equates) {
  EXPECT_EQ(Hex(Assemble("XYZ equ 10\nLD A,XYZ").bytes), "3E 0A");
  EXPECT_EQ(Hex(Assemble("XYZ equ 10\nABC equ XYZ+1\nLD A,ABC").bytes), "3E 0B");
  EXPECT_EQ(Hex(Assemble("xyz equ 10\nabc equ xyz*3\nLD A,abc").bytes), "3E 1E");
  EXPECT_EQ(Hex(Assemble("CHR equ 'a'\nLD A,CHR").bytes), "3E 61");
  // 440 is 0x01B8, stored low byte first after the LD HL opcode.
  EXPECT_EQ(Hex(Assemble("FREQUENCY equ 440\nLD HL,FREQUENCY").bytes), "21 B8 01");
  // $ is the line's own address: after one NOP, HERE is 0x4001.
  EXPECT_EQ(Hex(Assemble("NOP\nHERE equ $\nLD HL,HERE").bytes), "00 21 01 40");
  // -_ is the nearest anonymous label at or before the line.
  EXPECT_EQ(Hex(Assemble("_: NOP\nNOP\nBACK equ -_\nLD HL,BACK").bytes), "00 00 21 00 40");
  // An anonymous label on the same line counts: -_ is 0x4001 here.
  EXPECT_EQ(Hex(Assemble("NOP\n_: BACK equ -_\nLD HL,BACK").bytes), "00 21 01 40");
  // Without a value it is refused: once it took the line's address.
  asm_test::Assembly a = Assemble("NOP\nHERE equ\nLD HL,HERE");
  EXPECT_FALSE(a.succeeded);
  EXPECT_EQ(a.errors, Lines{"-->  HERE EQU ---> A value is missing in 1"});
}

TEST_F(TwoPass, EquateOfAnUndefinedSymbolIsAnError) {
  asm_test::Assembly a = Assemble("ABC equ LATER+1\nLATER: NOP\nLD A,ABC");
  EXPECT_EQ(a.errors, Lines{"-->  LATER ---> Label not defined before this line in 0"});
  a = Assemble("ABC equ abc2+1");
  EXPECT_EQ(a.errors, Lines{"-->  abc2 ---> Label not defined before this line in 0"});
}

TEST_F(TwoPass, DuplicateSymbolsAreErrors) {
  asm_test::Assembly a = Assemble("LOOP: NOP\nLOOP: NOP\nJP LOOP\nSIZE equ 1\nSIZE equ 2\nLOOP equ 3");
  EXPECT_EQ(a.errors, (Lines{"-->  LOOP ---> Label already exists in 1", "-->  SIZE ---> Label already exists in 4",
                             "-->  LOOP ---> Label already exists in 5"}));
  EXPECT_EQ(Hex(a.bytes), "00 00 C3 00 40");  // the first definition counts
}

TEST_F(TwoPass, DataDirectives) {
  struct Case {
    const char* source;
    const char* bytes;
  } cases[] = {
      {"DEFB 1,2,'AB',$FF", "01 02 41 42 FF"},
      {"DB 'A,B'", "41 2C 42"},
      {"DB 'A, B'", "41 2C 20 42"},
      {".DB ' '", "20"},
      {"DEFB 'a b', 0", "61 20 62 00"},
      {"DEFB '',1", "01"},
      {"defb 'A',0 ,'',0 ,'IT',39,'S',34,0 ", "41 00 00 49 54 27 53 22 00"},  // DATAS tables
      {"DEFM 'A',\"B\",3", "41 42 03"},
      {"defm \"it's\",0 \\ db 'a\\b'", "69 74 27 73 00 61 5C 62"},
      {"DB \" \\ \",\"\\2\"", "20 20 02"},
      {"DW 'A',\"\\n\"", "41 00 0A 00"},
      {"DEFW 1,$1234", "01 00 34 12"},
      {"DW -1", "FF FF"},
      {"DEFS 3\nNOP", "77 77 77 00"},
  };
  for (const Case& c : cases) {
    // Bytes $4000-$4007 are set to 0x77 before each case, so bytes that DEFS passes over show up
    // as 77.
    for (int i = 0; i < 8; ++i) g_memoryImage[0x4000 + i] = 0x77;
    asm_test::Assembly a = Assemble(c.source);
    EXPECT_EQ(Hex(a.bytes), c.bytes) << c.source;
    EXPECT_EQ(a.errors, Lines{}) << c.source;
  }
  asm_test::Assembly a = Assemble("LABEL: NOP\nDEFW 1,LABEL,UNDEFINED");
  EXPECT_EQ(Hex(a.bytes.substr(0, 5)), "00 01 00 00 40");
  EXPECT_EQ(a.errors, Lines{"-->  UNDEFINED ---> Label not exist in 1"});
}

TEST_F(TwoPass, PlayerMarkers) {
  core::g_songList = u"SONG1,SONG2,,";
  // Each marker comment takes the address at its place: MAIN 0x4001 after the first NOP, the WYZ
  // LOOP 0x4002 of the NOP it shares a line with, and the MYPLAYER LOOP 0x4003. The DEFW at 0x4003
  // stores these three in order. *DWSONGS* becomes the words of SONG1 (0x400D) and SONG2 (0x400E)
  // at 0x4009-0x400C, and the empty items of the list add nothing. The closing 00 00 are the two
  // song NOPs.
  asm_test::Assembly a = Assemble(
      "NOP\n;XX!! WYZPLAYER MAIN\nNOP\nNOP ;XX!! WYZPLAYER LOOP\n;XX!! MYPLAYER LOOP\n"
      "DEFW *wyzplayerids*,*wyzplayeridl*,*myplayeridl*\nDW *DWSONGS*\nSONG1: NOP\nSONG2: NOP");
  EXPECT_EQ(g_wyzPlayerMainAddress, 0x4001);
  EXPECT_EQ(g_wyzPlayerLoopAddress, 0x4002);
  EXPECT_EQ(g_myPlayerLoopAddress, 0x4003);
  EXPECT_EQ(Hex(a.bytes.substr(3)), "01 40 02 40 03 40 0D 40 0E 40 00 00");
  // A page without songs: the list is empty, not an empty item of it.
  core::g_songList.clear();
  a = Assemble("DW *DWSONGS*\nDW 7,*DWSONGS*\nNOP");
  EXPECT_TRUE(a.errors.empty()) << a.errors.front();
  EXPECT_EQ(Hex(a.bytes), "07 00 00");
}

TEST_F(TwoPass, FixupRequests) {
  core::g_labelMode = 0;
  // LD HL is at 0x4123, so its operand, the patched word, is at 0x4124; "2@9" gives page 2 and
  // label name "9".
  asm_test::Assembly a = Assemble("ORG $4123\nld hl,$0000   ;REPLACE 2@9");
  EXPECT_EQ(a.errors, Lines{});
  ASSERT_EQ(g_fixupCount, 1);
  EXPECT_EQ(g_fixupPages[0], 2);
  EXPECT_EQ(g_fixupLabelNames[0], u"9");
  EXPECT_EQ(g_fixupPositions[0], 0x4124);

  core::g_labelMode = 1;
  // In page 3 the operand follows a NOP and the LD opcode, at address 0x4002, stored as the image
  // offset 3 * 0x4000 + 0x4002.
  a = Assemble("NOP\nld hl,$0000   ;REPLACE 1@DrawMap ", 0x4000, 3);
  ASSERT_EQ(g_fixupCount, 2);
  EXPECT_EQ(g_fixupLabelNames[1], u"DrawMap");
  EXPECT_EQ(g_fixupPositions[1], 3 * 0x4000 + 0x4002);

  a = Assemble("ld hl,$0000 ;REPLACE 1-DrawMap");
  // A request without @ is an error and adds no fix-up.
  EXPECT_EQ(a.errors, Lines{"-->  ;REPLACE 1-DrawMap ---> Wrong fix-up comment in 0"});
  EXPECT_EQ(g_fixupCount, 2);
}

TEST_F(TwoPass, ErrorBlockGoesToTheListing) {
  g_assemblyListing = u"listing";
  Assemble("FOO A");
  // The error block goes after the existing listing: an ERROR: line, each error line, then a blank
  // line. An unknown opcode gives two errors.
  EXPECT_EQ(g_assemblyListing,
            u"listing\r\nERROR:\r\n-->  FOO A ---> OpCode does not exist in 0\r\n-->  FOO A ---> Instruction does not exist in 0\r\n\r\n");
  EXPECT_TRUE(core::g_buildFailed);
}

TEST_F(TwoPass, MeasuringListsNoErrorsButFails) {
  // FOO A adds no bytes, so length 4 is LD A,1 plus DEFB 1,2. The measuring run fails but writes
  // no error text, leaves g_buildFailed unset and clears g_asmMeasureOnly again.
  int length = AssembleMeasureOnly(u"LD A,1\nFOO A\nDEFB 1,2");
  EXPECT_EQ(length, 4);
  EXPECT_FALSE(g_assemblySucceeded);
  EXPECT_EQ(g_asmErrors, u"");
  EXPECT_FALSE(core::g_buildFailed);
  EXPECT_FALSE(g_asmMeasureOnly);
}

TEST_F(TwoPass, CapacitiesGiveErrors) {
  std::string labels;
  for (int i = 0; i <= kPageSize; ++i) labels += "LAB" + std::to_string(i) + ":\n";
  asm_test::Assembly a = Assemble(labels);
  EXPECT_EQ(a.errors, Lines{"-->  Too many labels in page 0: the limit is 16384 in 16384"});
  EXPECT_EQ(g_pageLabelCounts[0], kPageSize);

  std::string fixups;
  for (int i = 0; i <= kFixupCapacity; ++i) fixups += "ld hl,$0000 ;REPLACE 1@X\n";
  a = Assemble(fixups);
  EXPECT_EQ(a.errors, Lines{"-->  Too many fix-ups: the limit is 10000 in 10000"});
  EXPECT_EQ(g_fixupCount, kFixupCapacity);
}

TEST_F(TwoPass, SymbolTableLimit) {
  std::string source;
  for (int i = 0; i <= kSymbolCapacity; ++i) source += "S" + std::to_string(i) + "X:\n";
  asm_test::Assembly a = Assemble(source);
  EXPECT_EQ(a.errors, Lines{"-->  Too many symbols: the limit is 150000 in 150000"});
  EXPECT_EQ(g_symbolCount, kSymbolCapacity);

  source.clear();
  for (int i = 0; i <= kAnonLabelCapacity; ++i) source += "_:\n";
  a = Assemble(source);
  EXPECT_EQ(a.errors, Lines{"-->  Too many anonymous labels: the limit is 150000 in 150000"});
  EXPECT_EQ(g_anonLabelCount, kAnonLabelCapacity);
}

}  // namespace
