/*
 * Checks how array element accesses compile to Z80 assembly text. CompileArrayElementLoad returns
 * a pair. Its first entry is code that puts the index in HL, scales it through
 * EmitElementIndexScale, adds the array base and copies the element into a fixed cell. Its second
 * entry is the name of the temporary that this cell backs. CompileArrayElementStore expects the
 * element address already in HL and emits only the copy of a source into it, converting between
 * element types 1, 2, 4 and 5, and yields empty text when no conversion applies. The string
 * element size follows the global core::g_maxStringLength, which the scaling test changes.
 */
#include "expr/array_access.h"

#include "expr_fixture.h"

using namespace expr;

class ArrayAccessTest : public ExprTest {};

// A BYTE index is zero-extended into HL with ld h,0, and byte elements need no scaling before the
// base in DE is added; the element is then read through A into the result cell.
TEST_F(ArrayAccessTest, LoadByteElementWithByteIndex) {
  auto load = CompileArrayElementLoad(u"BA(B)");
  EXPECT_EQ(load[0], Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld de,var_BA", "add hl,de", "ld a,(hl)",
                           "ld ($C646),a"}));
  EXPECT_EQ(load[1], u"VARBYT6");
}

// With the fixture's string length the index is doubled four times, so each cell is 16 bytes, and
// ldir copies the whole cell with BC set to that same size.
TEST_F(ArrayAccessTest, LoadStringElementCopiesTheCell) {
  auto load = CompileArrayElementLoad(u"SA(J)");
  EXPECT_EQ(load[0], Code({"ld hl,(var_J)", "add hl,hl", "add hl,hl", "add hl,hl", "add hl,hl",
                           "ld de,var_SA", "add hl,de", "ld de,$C540", "ld bc,16", "ldir"}));
  EXPECT_EQ(load[1], u"VARSTR5");
}

// A FLOAT index is first truncated by f32toi16 from its address in HL, and that use puts the
// routine's file in the list.
TEST_F(ArrayAccessTest, LoadWithFloatIndexConvertsIt) {
  auto load = CompileArrayElementLoad(u"FA(X)");
  EXPECT_EQ(load[0], Code({"ld hl,var_X", "call f32toi16", "add hl,hl", "add hl,hl", "ld de,var_FA",
                           "add hl,de", "ld de,$C670", "ldi", "ldi", "ldi", "ldi"}));
  EXPECT_EQ(load[1], u"VARFLO6");
  EXPECT_EQ(Files(), std::vector<String>{u"func\\f32\\f32toi16.z80"});
}

TEST_F(ArrayAccessTest, IndexScaleFollowsTheElementSize) {
  EXPECT_EQ(EmitElementIndexScale(1), u"");
  EXPECT_EQ(EmitElementIndexScale(2), Code({"add hl,hl"}));
  EXPECT_EQ(EmitElementIndexScale(4), Code({"add hl,hl", "add hl,hl"}));
  // A string cell holds the maximum length plus one byte, so n+3 doublings scale by that size: 7
  // gives three doublings (times 8) and 127 gives seven (times 128).
  const int lengths[] = {7, 15, 31, 63, 127};
  for (int n = 0; n < 5; ++n) {
    core::g_maxStringLength = lengths[n];
    String expected;
    for (int k = 0; k < n + 3; ++k) expected += Code({"add hl,hl"});
    EXPECT_EQ(EmitElementIndexScale(5), expected) << lengths[n];
  }
  // At 255 the cell is 256 bytes, so the shift becomes a move of L into H with L cleared; the
  // global stays at 255 after this test.
  core::g_maxStringLength = 255;
  EXPECT_EQ(EmitElementIndexScale(5), Code({"ld h,l", "ld l,0"}));
}

// On entry HL holds the element address. A case that needs HL for a conversion moves the address
// into DE with ex de,hl or keeps it on the stack around the call. Type 1 stores only the low byte,
// so 300 gives 44. Type 2 from a BYTE writes a zero high byte with xor a, and -2 becomes the bytes
// 254 and 255. A string literal is emitted inline behind a jump, and its copy length counts the
// terminating 0: "AB" gives 3.
TEST_F(ArrayAccessTest, StoreOfEveryPair) {
  struct Case {
    const char16_t* src;
    int type;
    String code;
  };
  const Case cases[] = {
      {u"B", 1, Code({"ld a,(var_B)", "ld (hl),a"})},
      {u"I", 1, Code({"ld a,(var_I)", "ld (hl),a"})},
      {u"X", 1, Code({"ex de,hl", "ld hl,var_X", "call f32toi16", "ld a,l", "ld (de),a"})},
      {u"300", 1, Code({"ld a,44", "ld (hl),a"})},
      {u"B", 2, Code({"ld a,(var_B)", "ld (hl),a", "inc hl", "xor a", "ld (hl),a"})},
      {u"I", 2, Code({"ex de,hl", "ld hl,var_I", "ldi", "ldi"})},
      {u"X", 2,
       Code({"ex de,hl", "ld hl,var_X", "call f32toi16", "ld a,l", "ld (de),a", "inc de", "ld a,h",
             "ld (de),a"})},
      {u"-2", 2, Code({"ld a,254", "ld (hl),a", "inc hl", "ld a,255", "ld (hl),a"})},
      {u"B", 4,
       Code({"push hl", "ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,$C678", "call i16tof32", "pop de",
             "ld hl,$C678", "ldi", "ldi", "ldi", "ldi"})},
      {u"I", 4,
       Code({"push hl", "ld hl,(var_I)", "ld bc,$C678", "call i16tof32", "pop de", "ld hl,$C678", "ldi",
             "ldi", "ldi", "ldi"})},
      {u"X", 4, Code({"ex de,hl", "ld hl,var_X", "ldi", "ldi", "ldi", "ldi"})},
      {u"1.5", 4,
       Code({"ld a,0", "ld (hl),a", "inc hl", "ld a,0", "ld (hl),a", "inc hl", "ld a,192", "ld (hl),a",
             "inc hl", "ld a,63", "ld (hl),a"})},
      {u"S", 5, Code({"ex de,hl", "ld hl,var_S", "ld bc,16", "ldir"})},
      {u"\"AB\"", 5,
       Code({"ex de,hl", "jp label_0", "label_1:", "defb 'AB',0", "label_0:", "ld hl,label_1", "ld bc,3",
             "ldir"})},
  };
  for (const Case& c : cases) {
    // SetUp gives each case a fresh fixture, so the string literal case starts its labels at
    // label_0.
    SetUp();
    EXPECT_EQ(CompileArrayElementStore(c.src, c.type), c.code) << c.type;
  }
}

TEST_F(ArrayAccessTest, StoreWithoutConversionGivesNothing) {
  // A string into type 4, an INT into type 5 and a string literal into type 1 have no conversion,
  // and each yields empty text rather than partial code.
  EXPECT_EQ(CompileArrayElementStore(u"S", 4), u"");
  EXPECT_EQ(CompileArrayElementStore(u"I", 5), u"");
  EXPECT_EQ(CompileArrayElementStore(u"\"A\"", 1), u"");
  EXPECT_FALSE(CanStoreIntoElement(5, 255));
  EXPECT_TRUE(CanStoreIntoElement(2, 255));
}
