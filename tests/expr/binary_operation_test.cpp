// The frame: operand checks, the choice of a case for every combination of
// types and operators, and the library files.
#include "expr/binary_operation.h"

#include "expr_fixture.h"

using expr::CompileBinaryOperation;

// The fixture adds nothing to ExprTest; loops below call SetUp() again so each step starts with a
// cleared error flag, label counter and library list.
class BinaryOperationTest : public ExprTest {};

TEST_F(BinaryOperationTest, UndeclaredOperandIsReportedOnce) {
  // An undeclared operand makes the step give no code, and the error text names the operand.
  EXPECT_EQ(CompileBinaryOperation(u"I", u"NOPE", u"+", u"J"), u"");
  EXPECT_EQ(FirstError(), u"Variable not declared: NOPE");
  // Snapshot of the console after the first error, so the next two failing calls can be shown to
  // print nothing more.
  String printed = core::g_consoleText.text;
  EXPECT_EQ(CompileBinaryOperation(u"NOPE", u"I", u"*", u"J"), u"");
  // An empty right operand also gives no code.
  EXPECT_EQ(CompileBinaryOperation(u"I", u"I", u"*", u""), u"");
  // The console is unchanged, so these later failures in the same step add no message.
  EXPECT_EQ(core::g_consoleText.text, printed);
  // A step that fails requests no library file.
  EXPECT_TRUE(Files().empty());
}

// Every numeric destination with every pair of numeric operands and every
// operator has a case, and its last line writes the destination.
TEST_F(BinaryOperationTest, EveryNumericCombinationCompiles) {
  // Three numeric destinations, and operands of three variables plus an integer and a decimal
  // literal: 3 × 5 × 5 × 9 = 675 steps.
  const char16_t* dests[] = {u"A", u"I", u"X"};
  const char16_t* operands[] = {u"B", u"J", u"Y", u"3", u"2.5"};
  for (const char16_t* dest : dests)
    for (const char16_t* left : operands)
      for (const char16_t* right : operands)
        for (const char16_t* op : {u"*", u"/", u"+", u"-", u"^", u"%", u"&", u"|", u"~"}) {
          // Reset per step, so one combination's error or labels cannot affect the next.
          SetUp();
          String code = CompileBinaryOperation(dest, left, op, right);
          // Text such as "A=B*J", attached to each failed assertion so the combination is visible.
          std::string step = platform::ToPrintable(String(dest) + u"=" + left + op + right);
          ASSERT_FALSE(core::g_compileErrorFlag) << step;
          std::vector<String> lines = core::SplitLines(code);
          ASSERT_GE(lines.size(), 2u) << step;
          String label = u"var_" + String(dest);
          // A step counts as writing its destination if the last line stores A (byte) or HL
          // (integer) into var_<dest>, or if the line before the last loads that address into BC,
          // for results that the final line writes through BC.
          bool writes = lines.back() == u"ld (" + label + u"),a" ||
                        lines.back() == u"ld (" + label + u"),hl" ||
                        lines[lines.size() - 2] == u"ld bc," + label;
          EXPECT_TRUE(writes) << step;
        }
}

TEST_F(BinaryOperationTest, CombinationsWithoutACaseAreTypeMismatches) {
  // Each row is destination, left, operator, right: a string with numbers, an array element, a
  // literal destination and & with a string all have no case.
  const char16_t* steps[][4] = {{u"S", u"I", u"+", u"J"},     {u"I", u"S", u"+", u"J"},
                                {u"S", u"\"A\"", u"-", u"5"}, {u"I", u"IA(J)", u"+", u"1"},
                                {u"5", u"I", u"+", u"J"},     {u"A", u"B", u"&", u"S"},
                                {u"S", u"T", u"&", u"U"}};
  for (auto& s : steps) {
    SetUp();
    EXPECT_EQ(CompileBinaryOperation(s[0], s[1], s[2], s[3]), u"");
    EXPECT_EQ(FirstError(), u"Type mismatch");
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(BinaryOperationTest, UnknownOperatorIsASyntaxError) {
  // "=" is not one of the operators, so the step fails with a syntax error rather than a type
  // error.
  EXPECT_EQ(CompileBinaryOperation(u"I", u"J", u"=", u"K"), u"");
  EXPECT_EQ(FirstError(), u"Syntax Error");
}

TEST_F(BinaryOperationTest, ModuloOfBytesUsesTheRoutineButAndIsInline) {
  // Byte modulo calls op_module, and the file that supplies it is named op_bool.z80.
  EXPECT_NE(CompileBinaryOperation(u"A", u"B", u"%", u"C").find(u"call op_module"), String::npos);
  EXPECT_EQ(Files(), std::vector<String>{u"func\\int\\op_bool.z80"});
  SetUp();
  // Byte AND is emitted inline: no call and no library file.
  EXPECT_EQ(CompileBinaryOperation(u"A", u"B", u"&", u"C").find(u"call"), String::npos);
  EXPECT_TRUE(Files().empty());
}

TEST_F(BinaryOperationTest, WorkedExampleOfTwoSteps) {
  String code = CompileBinaryOperation(u"VARINT1", u"B1", u"*", u"C1");
  EXPECT_EQ(code, u"");  // B1 and C1 are not declared
  SetUp();
  // VARINT1 is the scratch integer at $C64A: the first step stores the product there from HL, and
  // the second reads it back into DE to add it to I.
  code = CompileBinaryOperation(u"VARINT1", u"J", u"*", u"K") +
         CompileBinaryOperation(u"I", u"I", u"+", u"VARINT1");
  EXPECT_EQ(code, Code({"ld de,(var_J)", "ld bc,(var_K)", "call DE_Times_BC", "ld ($C64A),hl",
                        "ld hl,(var_I)", "ld de,($C64A)", "add hl,de", "ld (var_I),hl"}));
  // Only the multiply needs a routine file; the addition is inline.
  EXPECT_EQ(Files(), std::vector<String>{u"func\\int\\de_times_bc.z80"});
}

TEST_F(BinaryOperationTest, TimeAndScratchVariablesUseAddresses) {
  // VARBYT0, VARBYT1 and VARBYT2 resolve to consecutive addresses $C640, $C641 and $C642 rather
  // than to var_ labels.
  EXPECT_EQ(CompileBinaryOperation(u"VARBYT0", u"VARBYT1", u"+", u"VARBYT2"),
            Code({"ld a,($C641)", "ld b,a", "ld a,($C642)", "add a,b", "ld ($C640),a"}));
  // TIME is read from $FC9E, and adding the literal 1 becomes a single inc hl.
  EXPECT_EQ(CompileBinaryOperation(u"I", u"TIME", u"+", u"1"),
            Code({"ld hl,($FC9E)", "inc hl", "ld (var_I),hl"}));
}
