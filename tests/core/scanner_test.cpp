/*
 * Tests the expression scanner's lookups, its operand stack, parenthesis stack and token array,
 * and the text helpers it uses. The fixture declares a BYTE A, a four-element INT array T and a
 * 2x3 FLOAT array M, then resets the scanner so stacks and tokens start empty. Lookups are checked
 * against these rows and the built-in work cells. ScannerText tests need no compiler state.
 */
#include "core/scanner.h"

#include "compiler_state.h"
#include "core/dim.h"
#include "core/language_tables.h"

using namespace core;

class ScannerTest : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    CompileDimStatement(u"_*dim*_ A _*as*_ BYTE");
    CompileDimStatement(u"_*dim*_ T(4) _*as*_ INT");
    CompileDimStatement(u"_*dim*_ M(2,3) _*as*_ FLOAT");
    ResetExpressionScanner();
  }
};

// A declared scalar or an element with constant indices gives its type's number, M(5) included.
// Any quoted text gives 254, and numeric-looking text, even a bare +, gives 255. A variable index
// or a space inside the parentheses gives 256. Undeclared names, hex, calls, a leading space and
// lowercase a give 0.
TEST_F(ScannerTest, OperandTypes) {
  struct Case {
    const char16_t* text;
    int type;
  } cases[] = {
      {u"", 0},        {u"A", 1},           {u"T(2)", 2},      {u"M(1,2)", 4},  {u"M(5)", 4},
      {u"VARSTR1", 5}, {u"\"hi\"", 254},    {u"\"", 254},      {u"12.5", 255},  {u"-3", 255},
      {u"1,5", 255},   {u"+", 255},         {u"$FF", 0},       {u"SQR(X)", 0},  {u"T(I)", 256},
      {u"T( 2)", 256}, {u"M(I,J)", 256},    {u"X", 0},         {u" A", 0},      {u"a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.text));
    EXPECT_EQ(LookupOperandType(c.text), c.type);
  }
}

// Work cells and TIME resolve to their fixed hex address, with surrounding spaces trimmed. Program
// variables resolve to a var_ label, with element indices joined by underscores. A name with no
// row falls back to address 50000.
TEST_F(ScannerTest, AsmOperands) {
  EXPECT_EQ(GetAsmOperand(u"  VARINT4 "), u"$C650");
  EXPECT_EQ(GetAsmOperand(u"TIME"), u"$FC9E");
  EXPECT_EQ(GetAsmOperand(u"VARBYT9"), u"");  // no work cell: an undeclared name
  EXPECT_EQ(GetAsmOperand(u"A"), u"var_A");
  EXPECT_EQ(GetAsmOperand(u"M(1,2)"), u"var_M_1_2");
  EXPECT_EQ(GetAsmOperand(u"VARBIF3"), u"");  // found by label, and it has none
  EXPECT_EQ(GetAsmOperand(u"NOPE"), u"");
  EXPECT_EQ(LookupVariableAddress(u"NOPE"), 50000);
}

// IsArrayVariable wants a bare name, so T(1) fails. M's size is its last dimension, 3.
// IsArrayAccess on the scalar A fails.
TEST_F(ScannerTest, ArrayShapeQueries) {
  EXPECT_TRUE(IsArrayVariable(u"T"));
  EXPECT_FALSE(IsArrayVariable(u"A"));
  EXPECT_FALSE(IsArrayVariable(u"T(1)"));
  EXPECT_TRUE(IsTwoDimensionalArray(u"M"));
  EXPECT_EQ(LookupArraySize(u"T"), 4);
  EXPECT_EQ(LookupArraySize(u"M"), 3);
  EXPECT_TRUE(IsArrayAccess(u"T(X+1)"));
  EXPECT_FALSE(IsArrayAccess(u"T"));
  EXPECT_FALSE(IsArrayAccess(u"A(1)"));
}

// Built-ins encode to one table character, matched without case. An array name encodes to its
// marker followed by the name, and scalars or unknown names give "0".
TEST_F(ScannerTest, CallNamesBecomeCodes) {
  EXPECT_EQ(EncodeCallName(u"sqr"), String(1, char16_t(20129)));
  EXPECT_EQ(EncodeCallName(u"PAD"), String(1, char16_t(20150)));
  EXPECT_EQ(EncodeCallName(u"T"), String(1, char16_t(20200)) + u"T");
  EXPECT_EQ(EncodeCallName(u"A"), u"0");
  EXPECT_EQ(EncodeCallName(u"NOPE"), u"0");
  EXPECT_EQ(BuiltinFunctionNameOfCode(20134), u"INT");
  EXPECT_EQ(BuiltinFunctionNameOfCode(20151), u"");
  EXPECT_TRUE(IsBuiltinFunctionName(u"GetKey"));
  EXPECT_FALSE(IsBuiltinFunctionName(u"Sqrt"));
  // Every built-in has a code and every code an operator priority of 10.
  for (const String& name : g_builtinFunctionNames) {
    String code = EncodeCallName(name);
    EXPECT_EQ(BuiltinFunctionNameOfCode(code[0]), name);
    EXPECT_EQ(OperatorPriority(code), 10);
  }
}

// The listed operators rank from 5 for % down to 2 for -. An opening parenthesis and empty text
// get -1.
TEST_F(ScannerTest, OperatorPriorities) {
  EXPECT_EQ(OperatorPriority(u"%"), 5);
  EXPECT_EQ(OperatorPriority(u"^"), 4);
  EXPECT_EQ(OperatorPriority(u"*x"), 3);
  EXPECT_EQ(OperatorPriority(u"-"), 2);
  EXPECT_EQ(OperatorPriority(u"("), -1);
  EXPECT_EQ(OperatorPriority(u""), -1);
  EXPECT_TRUE(IsOperatorToken(String(1, char16_t(20200)) + u"T"));
  EXPECT_FALSE(IsOperatorToken(u"="));
  EXPECT_TRUE(IsInOperatorList(u"~"));
  EXPECT_FALSE(IsInOperatorList(u"**"));
}

// The flag comes back with X and is cleared. A comma in a number becomes a dot. At depth 3 the
// current result is RISULT2. Popping at depth 0 returns empty text and keeps the depth and the
// last popped flag.
TEST_F(ScannerTest, OperandStackKeepsFlagsWithEntries) {
  PushOperand(u"X");
  g_operandStackFlags[1] = 1;
  PushNumberOperand(u"3,14");
  PushNumberOperand(u"");
  EXPECT_EQ(g_operandStackDepth, 3);
  EXPECT_EQ(CurrentResultName(), u"RISULT2");
  EXPECT_EQ(PreviousResultName(), u"RISULT1");
  EXPECT_EQ(PopOperand(), u"3.14");
  EXPECT_EQ(g_poppedOperandFlag, 0);
  EXPECT_EQ(PopOperand(), u"X");
  EXPECT_EQ(g_poppedOperandFlag, 1);
  EXPECT_EQ(g_operandStackFlags[1], 0);
  EXPECT_EQ(PopOperand(), u"");  // cell 0, never filled
  EXPECT_EQ(g_operandStackDepth, 0);
  g_poppedOperandFlag = 1;
  EXPECT_EQ(PopOperand(), u"");
  EXPECT_EQ(g_poppedOperandFlag, 1);
  EXPECT_EQ(g_operandStackDepth, 0);
}

TEST_F(ScannerTest, ParenthesisStack) {
  PushParenthesis(u"(");
  PushParenthesis(u"+");
  EXPECT_EQ(PopParenthesis(), u"+");
  EXPECT_EQ(PopParenthesis(), u"(");
  EXPECT_EQ(PopParenthesis(), u"");
  EXPECT_EQ(PopParenthesis(), u"");
  EXPECT_EQ(g_parenStackDepth, 0);
}

// Trace: A B C, then ( at 1, then ) at 4 appends, and removing 0 drops A. Index 9 also lies past
// the count, so ( B C ) stays.
TEST_F(ScannerTest, TokenArrayInsertAndRemove) {
  for (const char16_t* t : {u"A", u"B", u"C"}) AppendExprToken(t);
  InsertExprToken(1, u"(");
  InsertExprToken(4, u")");
  RemoveExprToken(0);
  RemoveExprToken(7);  // outside the array: nothing happens
  InsertExprToken(9, u"?");
  ASSERT_EQ(g_exprTokenCount, 4);
  EXPECT_EQ(g_exprTokens[0] + g_exprTokens[1] + g_exprTokens[2] + g_exprTokens[3], u"(BC)");
}

// Both stacks raise the error on the push that brings the depth to capacity. The token array takes
// its full capacity, then refuses further appends and inserts.
TEST_F(ScannerTest, FullStacksAndTokenArrayAreCompileErrors) {
  for (int i = 1; i < kOperandStackCapacity; ++i) PushOperand(u"X");
  EXPECT_FALSE(g_compileErrorFlag);
  PushOperand(u"Y");
  EXPECT_EQ(g_operandStackDepth, kOperandStackCapacity);
  EXPECT_EQ(FirstError(), u"Expression too complex");

  // Clearing the flag lets each part see only its own error.
  g_compileErrorFlag = false;
  for (int i = 1; i < kParenStackCapacity; ++i) PushParenthesis(u"(");
  EXPECT_FALSE(g_compileErrorFlag);
  PushParenthesis(u"(");
  EXPECT_EQ(g_parenStackDepth, kParenStackCapacity);
  EXPECT_TRUE(g_compileErrorFlag);

  g_compileErrorFlag = false;
  for (int i = 0; i < kExprTokenCapacity; ++i) AppendExprToken(u"t");
  EXPECT_FALSE(g_compileErrorFlag);
  AppendExprToken(u"t");
  InsertExprToken(1, u"t");
  EXPECT_EQ(g_exprTokenCount, kExprTokenCapacity);
  EXPECT_TRUE(g_compileErrorFlag);
}

// Classes compare whole text, so 12 counts as a digit and empty text does not. _ is not a name
// character, and a comma is not a number character.
TEST(ScannerText, CharacterClassesCompareAsText) {
  EXPECT_TRUE(IsExprNameChar(u"$"));
  EXPECT_TRUE(IsExprNameChar(u"z"));
  EXPECT_FALSE(IsExprNameChar(u"_"));
  EXPECT_TRUE(IsExprDigitChar(u"7"));
  EXPECT_TRUE(IsExprDigitChar(u"12"));  // text order, not one character
  EXPECT_FALSE(IsExprDigitChar(u""));
  EXPECT_TRUE(IsExprLetterChar(u"Q"));
  EXPECT_FALSE(IsExprLetterChar(u"["));
  EXPECT_TRUE(IsExprNumberChar(u"."));
  EXPECT_FALSE(IsExprNumberChar(u","));
}

// A leading minus is not numeric. $ marks hex even when repeated, so $1$0 gives 16. A comma reads
// as the decimal point.
TEST(ScannerText, NumericTexts) {
  EXPECT_TRUE(IsNumericText(u""));
  EXPECT_TRUE(IsNumericText(u"1.5"));
  EXPECT_TRUE(IsNumericText(u"1,5"));
  EXPECT_FALSE(IsNumericText(u"-1"));
  EXPECT_FLOAT_EQ(ParseNumericLiteral(u"$FF"), 255.0f);
  EXPECT_FLOAT_EQ(ParseNumericLiteral(u"$1$0"), 16.0f);
  EXPECT_FLOAT_EQ(ParseNumericLiteral(u"2,5"), 2.5f);
}

// Positions are 1-based. A start past the end, or a length of 0 or less, gives empty text.
TEST(ScannerText, MidText) {
  EXPECT_EQ(MidText(u"ABCDE", 2, 3), u"BCD");
  EXPECT_EQ(MidText(u"ABCDE", 4, 10), u"DE");
  EXPECT_EQ(MidText(u"ABCDE", 6, 1), u"");
  EXPECT_EQ(MidText(u"ABCDE", 1, 0), u"");
  EXPECT_EQ(MidText(u"ABCDE", 2, -1), u"");
  EXPECT_EQ(MidText(u"ABCDE", 0, 2), u"A");  // outside the contract, but safe
}

// The split is at the last = outside quotes, and spaces are kept. With no such =, the second part
// is empty.
TEST(ScannerText, SplitAtLastAssign) {
  using Parts = std::array<String, 2>;
  EXPECT_EQ(SplitAtLastAssign(u"A=B=C"), (Parts{u"A=B", u"C"}));
  EXPECT_EQ(SplitAtLastAssign(u"X=\"a=b\""), (Parts{u"X", u"\"a=b\""}));
  EXPECT_EQ(SplitAtLastAssign(u"X "), (Parts{u"X ", u""}));
  EXPECT_EQ(SplitAtLastAssign(u" X = 1 "), (Parts{u" X ", u" 1 "}));
  EXPECT_EQ(SplitAtLastAssign(u"X="), (Parts{u"X", u""}));
}
