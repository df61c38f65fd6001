/*
 * Checks how operands become values. EvaluateOperand turns number forms, quoted constants,
 * symbols, "$" and anonymous labels into a value, a validity flag and g_asmValueSource.
 * ClassifyOperand gives kind codes, and a few string helpers are checked too. The fixture defines
 * the symbols, then leaves the assembler in pass 2 with no errors, line index 12 and line address
 * 0x4020. The expected "in 12" messages and every "$" result depend on that state. Each case
 * resets g_asmValueSource to 0 first because the checks read it afterwards.
 */
#include "asm/operands.h"

#include <gtest/gtest.h>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "asm/symbols.h"
#include "asm_support.h"

using namespace assembler;

namespace {

class Operands : public ::testing::Test {
 protected:
  void SetUp() override {
    asm_test::ResetAssembler();
    ResetSymbols();
    // Symbols are defined with pass 1 set. Pass 2 is set afterwards so that undefined names are
    // reported, as UndefinedNameInEachPass shows.
    g_asmPassNumber = 1;
    DefineSymbol(u"TABLE", 0x4100, 0);
    DefineSymbol(u"SIZE", 10, 1);
    DefineSymbol(u"_A", 7, 2);
    DefineSymbol(u"AB", 99, 3);
    DefineSymbol(u"Loop", 0x4005, 4);
    DefineSymbol(u"ZERO", 0, 5);
    g_asmPassNumber = 2;
    g_asmErrors.clear();
    // This index is the 12 that ends every expected "Label not exist in 12" message.
    g_asmLineIndex = 12;
    // "$" reads this address, so "$+5" is 0x4025. The anonymous-label tests also compare against
    // it.
    g_asmLineAddress = 0x4020;
    g_asmValueSource = 0;
  }
};

// Decimal, "$" and "%" forms leave source 1. H-suffixed and quoted forms leave it 0, as does every
// invalid case.
TEST_F(Operands, NumberForms) {
  struct Case {
    const char16_t* text;
    int value;
    bool valid;
    int source;  // g_asmValueSource afterwards, starting from 0
  } cases[] = {
      {u"5", 5, true, 1},          {u"-5", -5, true, 1},        {u"+5", 5, true, 1},
      {u"$FF", 255, true, 1},      {u"$c040", 0xC040, true, 1}, {u"-$5", -5, true, 1},
      {u"%1010", 10, true, 1},     {u"%102", 4, true, 1},       {u"1010B", 10, true, 1},
      {u"101b", 5, true, 1},       {u"12B", 2, true, 1},        {u"0FFH", 255, true, 0},
      {u"0ffh", 255, true, 0},     {u"12XH", 290, true, 0},     {u"255", 255, true, 1},
      {u"'A'", 65, true, 0},       {u"\"A\"", 65, true, 0},     {u"'AB'", 16706, true, 0},
      {u"''", 0, true, 0},         {u"'A'+1", 66, true, 0},     {u"'A'-1", 64, true, 0},
      {u"'A'*2", 130, true, 0},     {u"'a'", 97, true, 0},       {u"A'", 0, false, 0},
      {u"-'A'", -65, true, 1},     {u"'\x02'", 32, true, 0},    {u"", 0, false, 0},
      {u"A", 0, false, 0},         {u"HL", 0, false, 0},        {u"(HL)", 0, false, 0},
  };
  for (const Case& c : cases) {
    // Without this reset a case would inherit the source of the one before.
    g_asmValueSource = 0;
    Evaluation e = EvaluateOperand(c.text);
    std::string text = asm_test::Bytes(c.text);
    EXPECT_EQ(e.valid, c.valid) << text;
    if (c.valid) {
      EXPECT_EQ(e.value, c.value) << text;
    }
    EXPECT_EQ(g_asmValueSource, c.source) << text;
  }
  // None of these cases, invalid ones included, adds an error message.
  EXPECT_EQ(g_asmErrors, u"");
}

// Lookup is case-sensitive: "Loop" is found and "LOOP" is not. "SIZE/2.5" is 10/2.5 = 4. "AB" (99)
// is refused alone, though "AB+1" gives 100 below.
TEST_F(Operands, SymbolsWithOneTerm) {
  struct Case {
    const char16_t* text;
    int value;
    bool valid;
  } cases[] = {
      {u"TABLE", 0x4100, true}, {u"TABLE+2", 0x4102, true}, {u"TABLE+2+3", 0x4105, true},
      {u"TABLE-1", 0x40FF, true}, {u"SIZE/3", 3, true},     {u"SIZE/2.5", 4, true},
      {u"-SIZE/3", -3, true},   {u"SIZE*32", 320, true},    {u"_A", 7, true},
      {u"AB", 0, false},        {u"Loop", 0x4005, true},    {u"LOOP", 0, false},
      {u"-TABLE", -0x4100, true},
  };
  for (const Case& c : cases) {
    g_asmValueSource = 0;
    Evaluation e = EvaluateOperand(c.text);
    EXPECT_EQ(e.valid, c.valid) << asm_test::Bytes(c.text);
    if (c.valid) {
      EXPECT_EQ(e.value, c.value) << asm_test::Bytes(c.text);
      // The source is checked only for valid cases; every valid one here reports 2.
      EXPECT_EQ(g_asmValueSource, 2) << asm_test::Bytes(c.text);
    }
  }
}

struct ValueCase {
  const char16_t* text;
  int value;
  int source;  // g_asmValueSource afterwards, starting from 0
};

// Every case must evaluate as valid; only the value and the source differ.
void ExpectValues(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    g_asmValueSource = 0;
    Evaluation e = EvaluateOperand(c.text);
    EXPECT_TRUE(e.valid) << asm_test::Bytes(c.text);
    EXPECT_EQ(e.value, c.value) << asm_test::Bytes(c.text);
    EXPECT_EQ(g_asmValueSource, c.source) << asm_test::Bytes(c.text);
  }
}

// A term that is no decimal number once read as 0 and gave wrong bytes with
// no error (a table length as END-START assembled to END).
TEST_F(Operands, TheOtherTermMayBeASymbolOrAnyNumberForm) {
  // "$10*-1" is 16 times -1, giving -16. "TABLE-0FH" is 0x4100-15 = 0x40F1.
  ExpectValues({
      {u"TABLE-Loop", 0x4100 - 0x4005, 2}, {u"TABLE+SIZE", 0x410A, 2}, {u"SIZE*SIZE", 100, 2},
      {u"TABLE/SIZE", 0x4100 / 10, 2},     {u"TABLE+$10", 0x4110, 2},  {u"TABLE-0FH", 0x40F1, 2},
      {u"10+5", 15, 1},                    {u"2*3", 6, 1},             {u"100-SIZE", 90, 1},
      {u"-2*3", -6, 1},                    {u"$1+1", 2, 1},            {u"$E000+5", 0xE005, 1},
      {u"$0F+$10", 0x1F, 1},               {u"$10*-1", -16, 1},        {u"$4000+TABLE", 0x8100, 1},
      {u"$100/SIZE", 25, 1},               {u"$1B-1", 0x1A, 1},        {u"$12H", 0x12, 1},
  });
}

// The first term says how the value was written (the relative jumps read
// it): 2+TABLE is a number, TABLE+2 and $+2+2 are addresses.
TEST_F(Operands, ExpressionsTakeTheSourceOfTheirFirstTerm) {
  // "2+TABLE*2" is 2+0x8200 = 0x8202, so "*" binds before "+".
  ExpectValues({
      {u"2+TABLE*2", 0x8202, 1},  {u"TABLE+2*SIZE-1", 0x4113, 2}, {u"$+2+2", 0x4024, 2},
      {u"'A'+SIZE", 75, 0},       {u"0FFH-SIZE", 245, 0},         {u"-TABLE+1", -0x4101, 2},
      {u"(SIZE+1)*2", 22, 2},     {u"AB+1", 100, 2},              {u"SIZE/2.5*2", 8, 2},
  });
  EXPECT_EQ(g_asmErrors, u"");
}

// Pass 1 reads a name defined later as 0, also as a divisor, without a
// word; pass 2 names it once.
TEST_F(Operands, NamesDefinedLaterInLongerOperands) {
  // In pass 1 LATER reads as 0, so SIZE/LATER is 0 and "SIZE/LATER+1" gives 1. No message is added
  // and g_assemblySucceeded stays true.
  g_asmPassNumber = 1;
  g_assemblySucceeded = true;
  for (const char16_t* text : {u"SIZE/LATER+1", u"LATER*LATER*LATER", u"TABLE-LATER/2"})
    EXPECT_TRUE(EvaluateOperand(text).valid) << asm_test::Bytes(text);
  EXPECT_EQ(EvaluateOperand(u"SIZE/LATER+1").value, 1);
  EXPECT_TRUE(g_assemblySucceeded);
  g_asmPassNumber = 2;
  // Alone in pass 2, the undefined name makes the operand invalid.
  EXPECT_FALSE(EvaluateOperand(u"-LATER").valid);
  EvaluateOperand(u"SIZE/LATER*LATER");
  // One message comes from "-LATER" and two from the two LATERs of the last operand, one per
  // occurrence.
  EXPECT_EQ(g_asmErrors, u"-->  LATER ---> Label not exist in 12\r\n-->  LATER ---> Label not exist in 12\r\n"
                         u"-->  LATER ---> Label not exist in 12\r\n");
}

TEST_F(Operands, LocationCounterIsTheStatementAddress) {
  // 0x4020-3 = 0x401D; the source afterwards is 2, as for a symbol.
  EXPECT_EQ(EvaluateOperand(u"$").value, 0x4020);
  EXPECT_EQ(EvaluateOperand(u"$+5").value, 0x4025);
  EXPECT_EQ(EvaluateOperand(u"$-3").value, 0x401D);
  EXPECT_EQ(EvaluateOperand(u"$+10").value, 0x402A);
  EXPECT_EQ(g_asmValueSource, 2);
}

TEST_F(Operands, UndefinedNameInEachPass) {
  g_asmPassNumber = 1;
  // In pass 1 an undefined name is valid, reads as 0 and adds no message.
  Evaluation e = EvaluateOperand(u"NOWHERE");
  EXPECT_TRUE(e.valid);
  EXPECT_EQ(e.value, 0);
  EXPECT_EQ(g_asmErrors, u"");

  g_asmPassNumber = 2;
  // In pass 2 it is invalid alone and carries kUnresolvedValue.
  e = EvaluateOperand(u"NOWHERE");
  EXPECT_FALSE(e.valid);
  EXPECT_EQ(e.value, kUnresolvedValue);
  // Inside an expression it stays valid and the sentinel takes part in the arithmetic. Each
  // evaluation adds one message, and the build is marked failed.
  e = EvaluateOperand(u"NOWHERE+1");
  EXPECT_TRUE(e.valid);
  EXPECT_EQ(e.value, kUnresolvedValue + 1);
  EXPECT_EQ(g_asmErrors, u"-->  NOWHERE ---> Label not exist in 12\r\n-->  NOWHERE ---> Label not exist in 12\r\n");
  EXPECT_FALSE(g_assemblySucceeded);
}

TEST_F(Operands, AnonymousLabels) {
  // Labels sit at 0x4000, 0x4020 and 0x4030, and the statement is at 0x4020.
  AddAnonymousLabel(0x4000);
  AddAnonymousLabel(0x4020);
  AddAnonymousLabel(0x4030);
  EXPECT_EQ(EvaluateOperand(u"+_").value, 0x4030);  // skips the label at the statement's own address
  EXPECT_EQ(EvaluateOperand(u"-_").value, 0x4020);  // finds it
  // No label lies beyond 0x4030, so "+_" fails and its message names "+_".
  g_asmLineAddress = 0x4030;
  EXPECT_FALSE(EvaluateOperand(u"+_").valid);
  EXPECT_EQ(g_asmErrors, u"-->  +_ ---> Label not exist in 12\r\n");
  g_asmPassNumber = 1;
  // In pass 1 "-_" reads as 0.
  EXPECT_EQ(EvaluateOperand(u"-_").value, 0);
}

TEST_F(Operands, AnonymousLabelsAfterAnOrgBack) {
  // The labels are added out of address order. At 0x4008 "+_" gives 0x5000 and "-_" gives 0x4000.
  AddAnonymousLabel(0x5000);
  AddAnonymousLabel(0x4000);
  AddAnonymousLabel(0x4010);
  g_asmLineAddress = 0x4008;
  EXPECT_EQ(EvaluateOperand(u"+_").value, 0x5000);
  EXPECT_EQ(EvaluateOperand(u"-_").value, 0x4000);
}

TEST_F(Operands, Classification) {
  struct Case {
    const char16_t* text;
    int value;
    std::vector<int> kinds;
  } cases[] = {
      {u"ix", 0, {0}},        {u"ixh", 0, {18}},       {u"IYL", 0, {21}},      {u"IXl", 0, {20}},
      {u"(ix-2)", -2, {56}},  {u"(IY+5)", 5, {57}},    {u"(IX)", 0, {0}},      {u"(TABLE)", 0x4100, {53, 54}},
      {u"TABLE", 0x4100, {51, 52, 55}}, {u"(HL)", 0, {0}}, {u"(C)", 0, {0}},   {u"(10h)", 16, {53, 54}},
      {u"(IX+SIZE)", 10, {56}},
  };
  for (const Case& c : cases) {
    OperandClass k = ClassifyOperand(c.text);
    EXPECT_EQ(k.value, c.value) << asm_test::Bytes(c.text);
    // The kindCount entries of the kinds array are compared as a vector.
    EXPECT_EQ(std::vector<int>(k.kinds, k.kinds + k.kindCount), c.kinds) << asm_test::Bytes(c.text);
  }
}

TEST(OperandHelpers, SmallConversions) {
  EXPECT_EQ(ExtractDisplacement(u"(IX+5)"), u"+5");
  EXPECT_EQ(ExtractDisplacement(u"(IY-3)"), u"-3");
  EXPECT_EQ(ExtractDisplacement(u"(IX)"), u"");
  EXPECT_EQ(DropFirstChar(u"$12"), u"12");
  EXPECT_EQ(DropFirstChar(u""), u"");
  EXPECT_EQ(ParseBinaryDigits(u"1010"), 10);
  EXPECT_EQ(ParseHexDigitsWithSuffix(u"0FFH"), 255);
  // A quoted text with an unbalanced trailing quote, such as "'A''", gives kNoConstant as text
  // without quotes does.
  EXPECT_EQ(EvaluateQuotedConstant(u"no quotes"), kNoConstant);
  EXPECT_EQ(EvaluateQuotedConstant(u"'A''"), kNoConstant);
  EXPECT_EQ(FormatInstruction(u"LD", u"A", u"B"), u"LD A,B");
  EXPECT_EQ(FormatInstruction(u"NOP", u"", u""), u"NOP");
  // An empty first operand still leaves the comma before the second one.
  EXPECT_EQ(FormatInstruction(u"JR", u"", u"LABEL"), u"JR,LABEL");
}

}  // namespace
