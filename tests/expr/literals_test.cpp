/*
 * Checks the text helpers behind literals on their own: call name and argument splitting, the
 * binary operator set, label numbering, the low-byte-first bytes of integer and float literals,
 * and the high-word operand of a name.
 */
#include "driver/init.h"
#include "expr/literals.h"

#include <gtest/gtest.h>

#include "core/dim.h"
#include "core/globals.h"
#include "core/variables.h"

using namespace expr;
using Bytes = std::array<int, 4>;

// The name is what precedes "(", and the argument is what lies inside the outer pair, so inner
// parentheses stay; with no closing ")" the argument is empty.
TEST(Literals, CallTexts) {
  EXPECT_EQ(CallNameText(u"SQR(X+1)"), u"SQR");
  EXPECT_EQ(CallNameText(u"X"), u"");
  EXPECT_EQ(CallArgumentText(u"SQR(X+(1))"), u"X+(1)");
  EXPECT_EQ(CallArgumentText(u"A()"), u"");
  EXPECT_EQ(CallArgumentText(u"A("), u"");
  EXPECT_EQ(CallArgumentText(u"X"), u"");
}

TEST(Literals, BinaryOperators) {
  for (const char16_t* op : {u"+", u"-", u"*", u"/", u"^", u"%", u"|", u"&", u"~"})
    EXPECT_TRUE(IsBinaryOperatorText(op));
  for (const char16_t* text : {u"", u"=", u"++", u" +", u"("})
    EXPECT_FALSE(IsBinaryOperatorText(text));
}

TEST(Literals, UniqueLabelsCount) {
  core::g_labelCounter = 7;
  EXPECT_EQ(NewUniqueLabel(), u"label_7");
  EXPECT_EQ(NewUniqueLabel(), u"label_8");
  EXPECT_EQ(core::g_labelCounter, 9);
}

// Bytes come low first: 4660 is 0x1234, giving 0x34, 0x12, and 300 gives 44, 1. Blanks and a sign
// are read, then parsing stops at the first non-digit, so "3,7" gives 3 and "abc" gives zero.
TEST(Literals, IntegerBytes) {
  EXPECT_EQ(IntLiteralToBytes(u"4660"), (Bytes{0x34, 0x12, 0, 0}));
  EXPECT_EQ(IntLiteralToBytes(u"-1"), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(IntLiteralToBytes(u"  +300xyz"), (Bytes{44, 1, 0, 0}));
  EXPECT_EQ(IntLiteralToBytes(u"3,7"), (Bytes{3, 0, 0, 0}));
  EXPECT_EQ(IntLiteralToBytes(u"abc"), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(IntLiteralToBytes(u"-2147483648"), (Bytes{0, 0, 0, 128}));
}

// IEEE single precision, low byte first: 1.5 is 0x3FC00000. A comma reads as a decimal point here,
// unlike in the integer case.
TEST(Literals, FloatBytes) {
  EXPECT_EQ(FloatLiteralToBytes(u"1.5"), (Bytes{0, 0, 0xC0, 0x3F}));
  EXPECT_EQ(FloatLiteralToBytes(u"1,5"), (Bytes{0, 0, 0xC0, 0x3F}));
  EXPECT_EQ(FloatLiteralToBytes(u"-2"), (Bytes{0, 0, 0, 0xC0}));
  EXPECT_EQ(FloatLiteralToBytes(u"0.1"), (Bytes{0xCD, 0xCC, 0xCC, 0x3D}));
  EXPECT_EQ(FloatLiteralToBytes(u""), (Bytes{0, 0, 0, 0}));
}

// With no fixture, the globals and variable table are set up by hand before declaring. A FLOAT's
// second word is its name plus "_b", and an INT has none.
TEST(Literals, HighWordOperands) {
  driver::InitGlobals();
  core::InitVariableTable();
  core::CompileDimStatement(u"_*dim*_ F, G(2) _*as*_ FLOAT");
  core::CompileDimStatement(u"_*dim*_ N _*as*_ INT");
  EXPECT_EQ(GetAsmOperandHighWord(u" TIME "), u"$FCA0");
  EXPECT_EQ(GetAsmOperandHighWord(u"VARFLO1"), u"$C65E");
  EXPECT_EQ(GetAsmOperandHighWord(u"VARSTR9"), u"");  // no work cell: an undeclared name
  EXPECT_EQ(GetAsmOperandHighWord(u"F"), u"var_F_b");
  EXPECT_EQ(GetAsmOperandHighWord(u"G(1)"), u"var_G_1_b");
  EXPECT_EQ(GetAsmOperandHighWord(u"N"), u"");
  EXPECT_EQ(GetAsmOperandHighWord(u"NOPE"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}
