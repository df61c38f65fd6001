// "&", "|", "~" and "%".
#include "expr/binary_operation.h"
#include "expr_fixture.h"

using expr::CompileBinaryOperation;

// Fixture for "&", "|", "~" and "%"; Check runs one table row from a fresh state.
class BinaryBooleanTest : public ExprTest {
 protected:
  // Because each case is compiled right after SetUp, file lists from earlier rows do not pile up.
  // The code, the exact file list and the absence of a compile error are all asserted.
  void Check(const BinaryCase& c) {
    SetUp();
    EXPECT_EQ(CompileBinaryOperation(c.dest, c.left, c.op, c.right), c.code) << Describe(c);
    EXPECT_EQ(Files(), c.files) << Describe(c);
    EXPECT_FALSE(core::g_compileErrorFlag) << Describe(c);
  }
};

const String kBool = u"func\\int\\op_bool.z80", kToInt = u"func\\f32\\f32toi16.z80",
             kToFloat = u"func\\f32\\i16tof32.z80";

TEST_F(BinaryBooleanTest, Forms) {
  const BinaryCase cases[] = {
      {u"A", u"B", u"&", u"15", Code({"ld a,(var_B)", "and 15", "ld (var_A),a"}), {}},
      {u"A", u"B", u"|", u"300", Code({"ld a,(var_B)", "or 44", "ld (var_A),a"}), {}},
      {u"A", u"B", u"~", u"J", Code({"ld a,(var_B)", "ld b,a", "ld a,(var_J)", "xor b", "ld (var_A),a"}), {}},
      {u"A", u"J", u"&", u"K", Code({"ld a,(var_J)", "ld b,a", "ld a,(var_K)", "and b", "ld (var_A),a"}), {}},
      {u"A",
       u"B",
       u"%",
       u"C",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld a,(var_C)", "ld e,a", "ld d,0", "call op_module",
             "ld a,l", "ld (var_A),a"}),
       {kBool}},
      {u"A",
       u"B",
       u"%",
       u"7",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld de,7", "call op_module", "ld a,l", "ld (var_A),a"}),
       {kBool}},
      {u"I", u"B", u"~", u"3", Code({"ld a,(var_B)", "xor 3", "ld l,a", "ld h,0", "ld (var_I),hl"}), {kBool}},
      // The literal's high byte takes part too: B | 300 is not B | 44.
      {u"I",
       u"B",
       u"~",
       u"300",
       Code({"ld a,(var_B)", "xor 44", "ld l,a", "ld h,1", "ld (var_I),hl"}),
       {kBool}},
      {u"I",
       u"B",
       u"&",
       u"300",
       Code({"ld a,(var_B)", "and 44", "ld l,a", "ld h,0", "ld (var_I),hl"}),
       {kBool}},
      {u"X",
       u"B",
       u"&",
       u"3",
       Code({"ld a,(var_B)", "and 3", "ld l,a", "ld h,0", "ld bc,var_X", "call i16tof32"}),
       {kBool, kToFloat}},
      {u"I",
       u"J",
       u"&",
       u"-1",
       Code({"ld hl,(var_J)", "ld de,65535", "call bool_and", "ld (var_I),hl"}),
       {kBool}},
      {u"I", u"5", u"|", u"3", Code({"ld hl,5", "ld de,3", "call bool_or", "ld (var_I),hl"}), {kBool}},
      {u"I",
       u"J",
       u"|",
       u"2.9",
       Code({"ld hl,(var_J)", "ld de,2", "call bool_or", "ld (var_I),hl"}),
       {kBool}},
      {u"A",
       u"X",
       u"%",
       u"3",
       Code({"ld hl,var_X", "call f32toi16", "ld de,3", "call op_module", "ld a,l", "ld (var_A),a"}),
       {kBool, kToInt}},
      {u"I",
       u"X",
       u"&",
       u"Y",
       Code({"ld hl,var_Y", "call f32toi16", "push hl", "pop de", "ld hl,var_X", "call f32toi16",
             "call bool_and", "ld (var_I),hl"}),
       {kBool, kToInt}},
      {u"X",
       u"Y",
       u"~",
       u"Z",
       Code({"ld hl,var_Z", "call f32toi16", "push hl", "ld hl,var_Y", "call f32toi16", "pop de",
             "call bool_xor", "ld bc,var_X", "call i16tof32"}),
       {kBool, kToInt, kToFloat}},
      {u"X",
       u"B",
       u"%",
       u"K",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld de,(var_K)", "call op_module", "ld bc,var_X",
             "call i16tof32"}),
       {kBool, kToFloat}},
      {u"I",
       u"J",
       u"%",
       u"K",
       Code({"ld hl,(var_J)", "ld de,(var_K)", "call op_module", "ld (var_I),hl"}),
       {kBool}},
  };
  for (const BinaryCase& c : cases) Check(c);
}

// For every one of the four operators, STRING operands give empty code, "Type mismatch" as the
// first error and no library file.
TEST_F(BinaryBooleanTest, StringsAreTypeMismatches) {
  for (const char16_t* op : {u"&", u"|", u"~", u"%"}) {
    SetUp();
    EXPECT_EQ(CompileBinaryOperation(u"S", u"T", op, u"U"), u"");
    EXPECT_EQ(FirstError(), u"Type mismatch");
    EXPECT_TRUE(Files().empty());
  }
}
