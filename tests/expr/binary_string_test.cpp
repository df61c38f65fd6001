// Joining strings: two literals at compile time, otherwise in the buffer.
#include "expr/binary_operation.h"
#include "expr_fixture.h"

using expr::CompileBinaryOperation;

// Same fixture as the numeric tests; the string buffer used below starts at $C690.
class BinaryStringTest : public ExprTest {};

TEST_F(BinaryStringTest, TwoLiteralsAreJoinedNow) {
  // Joined text goes in one defb behind a jump, and the copy count 5 is the 4 characters plus the
  // end byte.
  EXPECT_EQ(CompileBinaryOperation(u"S", u"\"AB\"", u"+", u"\"CD\""),
            Code({"jp label_0", "label_1:", "defb 'ABCD', 0", "label_0:", "ld hl,label_1", "ld de,var_S",
                  "ld bc,5", "ldir", "xor a", "ld (de),a"}));
  EXPECT_TRUE(Files().empty());
  // The copy count stops at 15 even though the defb keeps all 20 joined characters.
  String code = CompileBinaryOperation(u"S", u"\"0123456789\"", u"+", u"\"ABCDEFGHIJ\"");
  EXPECT_NE(code.find(u"defb '0123456789ABCDEFGHIJ', 0\r\n"), String::npos);
  EXPECT_NE(code.find(u"ld bc,15\r\n"), String::npos);
  // Two empty literals copy just the end byte (count 1); labels continue at 4 and 5 because
  // earlier steps in this test used 0 to 3 and the counter is not reset.
  code = CompileBinaryOperation(u"S", u"\"\"", u"+", u"\"\"");
  EXPECT_NE(code.find(u"defb '', 0\r\nlabel_4:\r\nld hl,label_5\r\nld de,var_S\r\nld bc,1\r\n"),
            String::npos);
}

TEST_F(BinaryStringTest, VariableAndLiteral) {
  // T's length is counted into C by scanning to its zero byte, with the end byte included. T is
  // copied to $C690, DE steps back onto the copied end byte and the literal is appended with its
  // own end byte. An end byte is forced at $C69F, and 16 bytes are copied into S.
  EXPECT_EQ(CompileBinaryOperation(u"S", u"T", u"+", u"\"XY\""),
            Code({"ld bc,0",      "ld hl,var_T",   "label_0:",      "ld a,(hl)",    "inc hl",
                  "inc c",        "or a",          "jr nz,label_0", "ld hl,var_T",  "ld de,$C690",
                  "ldir",         "jp label_1",    "label_2:",      "defb 'XY', 0", "label_1:",
                  "dec de",       "ld hl,label_2", "ld bc,3",       "ldir",         "xor a",
                  "ld ($C69F),a", "ld de,var_S",   "ld hl,$C690",   "ld bc,16",     "ldir"}));
}

TEST_F(BinaryStringTest, LiteralAndVariable) {
  // The literal's 3 bytes go into the buffer first, then T is measured and copied over the
  // literal's end byte (dec de); the scan loop still takes label_0, ahead of the literal's labels.
  EXPECT_EQ(CompileBinaryOperation(u"S", u"\"XY\"", u"*", u"T"),
            Code({"jp label_1",    "label_2:",    "defb 'XY', 0", "label_1:", "ld de,$C690",
                  "ld hl,label_2", "ld bc,3",     "ldir",         "ld bc,0",  "ld hl,var_T",
                  "label_0:",      "ld a,(hl)",   "inc hl",       "inc c",    "or a",
                  "jr nz,label_0", "ld hl,var_T", "dec de",       "ldir",     "xor a",
                  "ld ($C69F),a",  "ld de,var_S", "ld hl,$C690",  "ld bc,16", "ldir"}));
}

TEST_F(BinaryStringTest, TwoVariables) {
  // With 31 characters the final copy is 32 bytes and the forced end byte is at $C690 + 31 =
  // $C6AF; VARSTR1 is written at $C140.
  core::g_maxStringLength = 31;
  EXPECT_EQ(CompileBinaryOperation(u"VARSTR1", u"T", u"-", u"U"),
            Code({"ld bc,0",       "ld hl,var_T",   "label_0:",    "ld a,(hl)",   "inc hl", "inc c",
                  "or a",          "jr nz,label_0", "ld hl,var_T", "ld de,$C690", "ldir",   "ld bc,0",
                  "ld hl,var_U",   "label_1:",      "ld a,(hl)",   "inc hl",      "inc c",  "or a",
                  "jr nz,label_1", "dec de",        "ld hl,var_U", "ldir",        "xor a",  "ld ($C6AF),a",
                  "ld de,$C140",   "ld hl,$C690",   "ld bc,32",    "ldir"}));
}

TEST_F(BinaryStringTest, EveryArithmeticOperatorJoins) {
  String plus = CompileBinaryOperation(u"S", u"T", u"+", u"U");
  for (const char16_t* op : {u"-", u"*", u"/", u"^"}) {
    // Reset so each operator's labels match those of the + step exactly.
    core::g_labelCounter = 0;
    EXPECT_EQ(CompileBinaryOperation(u"S", u"T", op, u"U"), plus);
  }
}

// With 255 characters two cells no longer fit the buffer: counts use all of
// BC and the right part is cut to the room that is left.
TEST_F(BinaryStringTest, LongestStringsBoundTheRightPart) {
  // 255 + 1 bytes fill $C690..$C78F, so the buffer end is $C790 and the forced end byte lands at
  // $C78F.
  core::g_maxStringLength = 255;
  String code = CompileBinaryOperation(u"S", u"T", u"+", u"U");
  EXPECT_EQ(code.find(u"inc c\r\n"), String::npos);
  // HL = $C790 − DE − BC: with no borrow, the right part fits and BC stays. Otherwise add hl,bc
  // restores $C790 − DE, the room left, and that becomes the count.
  EXPECT_NE(code.find(u"dec de\r\nld hl,$C790\r\nor a\r\nsbc hl,de\r\nsbc hl,bc\r\njr nc,label_2\r\n"
                      u"add hl,bc\r\nld b,h\r\nld c,l\r\nlabel_2:\r\nld hl,var_U\r\nldir\r\nxor a\r\n"
                      u"ld ($C78F),a\r\n"),
            String::npos);
}

TEST_F(BinaryStringTest, LiteralBeyondTheCellIsCut) {
  // With a 7-character limit the literal is cut to ABCDEFG and copied as 8 bytes with its end
  // byte.
  core::g_maxStringLength = 7;
  String code = CompileBinaryOperation(u"S", u"T", u"+", u"\"ABCDEFGHIJ\"");
  EXPECT_NE(code.find(u"defb 'ABCDEFG', 0\r\n"), String::npos);
  EXPECT_NE(code.find(u"ld bc,8\r\nldir\r\nxor a"), String::npos);
}

TEST_F(BinaryStringTest, DestinationMustBeAString) {
  // Numeric variables, a literal and an array element cannot receive joined text.
  for (const char16_t* dest : {u"A", u"I", u"X", u"5", u"IA(1)"}) {
    SetUp();
    EXPECT_EQ(CompileBinaryOperation(dest, u"T", u"+", u"\"Q\""), u"");
    EXPECT_EQ(FirstError(), u"Type mismatch");
  }
}
