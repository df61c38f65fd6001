/*
 * Tests ApplyPageFixups, which fills the operand of an ld hl marked ;REPLACE page@label with that
 * label's address from another page. Build assembles the labels' page and then the requests' page.
 * It then clears the errors and the failed flag, so only the fixup pass's errors remain.
 * ApplyPageFixups returns how many requests it could not satisfy.
 */
#include "asm/fixups.h"

#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm_support.h"
#include "core/globals.h"

using namespace assembler;
using asm_test::Assemble;
using asm_test::Hex;
using asm_test::ImageBytes;

namespace {

class Fixups : public ::testing::Test {
 protected:
  void SetUp() override { asm_test::ResetAssembler(); }
  // Page 1 holds the labels; page 0 the requests, each at the start of a
  // three-byte "ld hl" from $4000 on.
  void Build(int labelMode, const std::string& page1, const std::string& page0) {
    asm_test::ResetAssembler();
    // In mode 1 labels are named LAB_name, in mode 0 they are numbered LABn; the request gives the
    // part that follows.
    core::g_labelMode = labelMode;
    Assemble(page1, 0x4000, 1);
    Assemble(page0, 0x4000, 0);
    g_asmErrors.clear();
    core::g_buildFailed = false;
  }
};

TEST_F(Fixups, NamedLabelGetsItsAddress) {
  Build(1, "NOP\nNOP\nLAB_DrawMap: RET", "ld hl,$0000   ;REPLACE 1@DrawMap\ncall $CA20");
  EXPECT_EQ(ApplyPageFixups(), 0);
  // DrawMap follows two NOPs at $4000, so $4002 is written little-endian after the opcode: 21 02
  // 40.
  EXPECT_EQ(Hex(ImageBytes(0, 0x4000, 3)), "21 02 40");
  EXPECT_FALSE(core::g_buildFailed);
}

TEST_F(Fixups, NumberedLabelGetsItsAddress) {
  Build(0, "LAB10: NOP\nLAB20: NOP", "ld hl,$0000 ;REPLACE 1@20\nld hl,$0000 ;REPLACE 1@10");
  EXPECT_EQ(ApplyPageFixups(), 0);
  EXPECT_EQ(Hex(ImageBytes(0, 0x4000, 6)), "21 01 40 21 00 40");
}

TEST_F(Fixups, MissingLabelOrPageIsABuildError) {
  Build(1, "LAB_Here: RET", "ld hl,$0000 ;REPLACE 1@Elsewhere\nld hl,$0000 ;REPLACE 7@Here\nld hl,$0000 ;REPLACE 99@Here");
  EXPECT_EQ(ApplyPageFixups(), 3);
  // Unresolved requests leave their operands at zero.
  EXPECT_EQ(Hex(ImageBytes(0, 0x4000, 9)), "21 00 00 21 00 00 21 00 00");
  EXPECT_EQ(g_asmErrors,
            u"-->  Elsewhere ---> Label not exist in page 1\r\n"
            u"-->  Here ---> Label not exist in page 7\r\n"
            u"-->  Here ---> Label not exist in page 99\r\n");
  EXPECT_TRUE(core::g_buildFailed);

  Build(0, "LAB10: NOP", "ld hl,$0000 ;REPLACE 1@11");
  EXPECT_EQ(ApplyPageFixups(), 1);
  // Numbered mode matches the exact number, so 11 does not find LAB10.
  EXPECT_EQ(g_asmErrors, u"-->  11 ---> Label not exist in page 1\r\n");
}

TEST_F(Fixups, PositionOutsideTheImageIsNotWritten) {
  Build(1, "LAB_Here: RET", "");
  // The fixup tables are filled directly, with a position one byte before the image's end; that
  // request counts as a failure.
  g_fixupCount = 1;
  g_fixupPages[0] = 1;
  g_fixupLabelNames[0] = u"Here";
  g_fixupPositions[0] = static_cast<int>(g_memoryImage.size()) - 1;
  EXPECT_EQ(ApplyPageFixups(), 1);
}

}  // namespace
