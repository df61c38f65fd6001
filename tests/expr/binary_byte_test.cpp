// BYTE destinations from BYTE and INT variables and literals.
#include "expr/binary_operation.h"

#include "expr_fixture.h"

using expr::CompileBinaryOperation;

// Fixture for BYTE destinations; every case ends by storing A into var_A.
class BinaryByteTest : public ExprTest {
 protected:
  // Each case starts from SetUp, and the code, the exact file list and the absence of a compile
  // error are all asserted.
  void Check(const BinaryCase& c) {
    SetUp();
    EXPECT_EQ(CompileBinaryOperation(c.dest, c.left, c.op, c.right), c.code) << Describe(c);
    EXPECT_EQ(Files(), c.files) << Describe(c);
    EXPECT_FALSE(core::g_compileErrorFlag) << Describe(c);
  }
};

// Library file paths as the file list reports them, with backslash separators.
const String kToInt = u"func\\f32\\f32toi16.z80", kToFloat = u"func\\f32\\i16tof32.z80";
const String kTimesA = u"func\\byte\\de_times_a.z80", kAddA = u"func\\byte\\add_hl_a.z80";
const String kDivD = u"func\\byte\\div_hl_d.z80", kTimesBC = u"func\\int\\de_times_bc.z80";

// Wider arithmetic keeps only L for the BYTE result. For subtraction the right operand goes into B
// first so that sub b leaves left minus right. Before sbc hl,de an "or a" clears the carry, since
// sbc subtracts it too. Two BYTEs use C_Time_D or C_Div_D, with the quotient read back from C. A
// BYTE with an INT uses DE_Times_A or add_hl_a, with the BYTE in A. Two INTs use DE_Times_BC or a
// plain 16-bit add.
TEST_F(BinaryByteTest, InlineFromVariables) {
  const BinaryCase cases[] = {
      {u"A", u"B", u"*", u"C",
       Code({"ld a,(var_B)", "ld c,a", "ld a,(var_C)", "ld d,a", "call C_Time_D", "ld (var_A),a"}),
       {u"func\\byte\\c_time_d.z80"}},
      {u"A", u"B", u"+", u"C", Code({"ld a,(var_B)", "ld b,a", "ld a,(var_C)", "add a,b", "ld (var_A),a"}), {}},
      {u"A", u"B", u"-", u"C", Code({"ld a,(var_C)", "ld b,a", "ld a,(var_B)", "sub b", "ld (var_A),a"}), {}},
      {u"A", u"B", u"/", u"C",
       Code({"ld a,(var_B)", "ld c,a", "ld a,(var_C)", "ld d,a", "call C_Div_D", "ld a,c", "ld (var_A),a"}),
       {u"func\\byte\\c_div_d.z80"}},
      {u"A", u"B", u"*", u"K",
       Code({"ld a,(var_B)", "ld de,(var_K)", "call DE_Times_A", "ld a,l", "ld (var_A),a"}), {kTimesA}},
      {u"A", u"B", u"+", u"K", Code({"ld a,(var_B)", "ld hl,(var_K)", "call add_hl_a", "ld a,l", "ld (var_A),a"}), {kAddA}},
      {u"A", u"B", u"-", u"K",
       Code({"ld de,(var_K)", "ld a,(var_B)", "ld l,a", "ld h,0", "or a", "sbc hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"J", u"*", u"C",
       Code({"ld a,(var_C)", "ld de,(var_J)", "call DE_Times_A", "ld a,l", "ld (var_A),a"}), {kTimesA}},
      {u"A", u"J", u"+", u"C", Code({"ld a,(var_C)", "ld hl,(var_J)", "call add_hl_a", "ld a,l", "ld (var_A),a"}), {kAddA}},
      {u"A", u"J", u"-", u"C",
       Code({"ld hl,(var_J)", "ld a,(var_C)", "ld e,a", "ld d,0", "or a", "sbc hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"J", u"*", u"K",
       Code({"ld de,(var_J)", "ld bc,(var_K)", "call DE_Times_BC", "ld a,l", "ld (var_A),a"}), {kTimesBC}},
      {u"A", u"J", u"+", u"K", Code({"ld hl,(var_J)", "ld de,(var_K)", "add hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"J", u"-", u"K",
       Code({"ld hl,(var_J)", "ld de,(var_K)", "or a", "sbc hl,de", "ld a,l", "ld (var_A),a"}), {}},
  };
  // Each row runs through Check, so a failure names the row through Describe.
  for (const BinaryCase& c : cases) Check(c);
}

// Division with any INT operand, and "^" even on two BYTEs, go through floats. Each operand is
// converted by i16tof32 into its own staging cell. The library routine gets the left cell in HL,
// the right cell in DE and the result cell in BC. f32toi16 then turns the result back into an
// integer and its low byte is stored.
TEST_F(BinaryByteTest, FloatPathFromVariables) {
  const BinaryCase cases[] = {
      {u"A", u"J", u"/", u"K",
       Code({"ld hl,(var_J)", "ld bc,$C678", "call i16tof32", "ld hl,(var_K)", "ld bc,$C67C", "call i16tof32",
             "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div", "ld hl,$C680", "call f32toi16", "ld a,l",
             "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
      {u"A", u"B", u"^", u"C",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,$C678", "call i16tof32", "ld a,(var_C)", "ld l,a", "ld h,0",
             "ld bc,$C67C", "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32pow",
             "ld hl,$C680", "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32pow.z80"}},
      // A BYTE divided by an INT: the divisor need not fit a byte.
      {u"A", u"B", u"/", u"K",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,$C678", "call i16tof32", "ld hl,(var_K)", "ld bc,$C67C",
             "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div", "ld hl,$C680",
             "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
      // A signed INT dividend: not through the unsigned byte division.
      {u"A", u"J", u"/", u"C",
       Code({"ld hl,(var_J)", "ld bc,$C678", "call i16tof32", "ld a,(var_C)", "ld l,a", "ld h,0", "ld bc,$C67C",
             "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div", "ld hl,$C680",
             "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
  };
  // Float-path rows list three files each, f32toi16 before i16tof32, then the operation's routine.
  for (const BinaryCase& c : cases) Check(c);
}

// Multipliers 2 and 4 become add a,a doublings, while 1 and 3 call DE_Times_A. 65538 acts as 2
// because only its low word takes part (65538 minus 65536). Adding or subtracting 1 or 2 uses inc
// or dec, but 0 does not: +0 still calls add_hl_a and -0 still runs sub b. Division by a byte
// literal zero-extends the dividend into HL for Div_HL_D, with the divisor in D. A fractional
// literal is written straight into the right staging cell as two words, with no i16tof32 call.
TEST_F(BinaryByteTest, ByteWithLiteralValue) {
  const BinaryCase cases[] = {
      {u"A", u"B", u"-", u"5", Code({"ld b,5", "ld a,(var_B)", "sub b", "ld (var_A),a"}), {}},
      {u"A", u"B", u"*", u"4", Code({"ld a,(var_B)", "add a,a", "add a,a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"*", u"2", Code({"ld a,(var_B)", "add a,a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"*", u"65538", Code({"ld a,(var_B)", "add a,a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"*", u"3", Code({"ld a,(var_B)", "ld de,3", "call DE_Times_A", "ld a,l", "ld (var_A),a"}), {kTimesA}},
      {u"A", u"B", u"*", u"1", Code({"ld a,(var_B)", "ld de,1", "call DE_Times_A", "ld a,l", "ld (var_A),a"}), {kTimesA}},
      {u"A", u"B", u"+", u"1", Code({"ld a,(var_B)", "inc a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"+", u"2", Code({"ld a,(var_B)", "inc a", "inc a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"+", u"0", Code({"ld a,(var_B)", "ld hl,0", "call add_hl_a", "ld a,l", "ld (var_A),a"}), {kAddA}},
      {u"A", u"B", u"-", u"1", Code({"ld a,(var_B)", "dec a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"-", u"2", Code({"ld a,(var_B)", "dec a", "dec a", "ld (var_A),a"}), {}},
      {u"A", u"B", u"-", u"0", Code({"ld b,0", "ld a,(var_B)", "sub b", "ld (var_A),a"}), {}},
      // An 8-bit immediate carries the low byte of a larger value.
      {u"A", u"B", u"-", u"300", Code({"ld b,44", "ld a,(var_B)", "sub b", "ld (var_A),a"}), {}},
      {u"A", u"B", u"/", u"7",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld a,7", "ld d,a", "call Div_HL_D", "ld a,l", "ld (var_A),a"}),
       {kDivD}},
      {u"A", u"B", u"*", u"2.5",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,$C678", "call i16tof32", "ld hl,0", "ld ($C67C),hl",
             "ld hl,16416", "ld ($C67E),hl", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32mul",
             "ld hl,$C680", "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32mul.z80"}},
      // A divisor beyond a byte goes through the library.
      {u"A", u"B", u"/", u"300",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,$C678", "call i16tof32", "ld hl,0", "ld ($C67C),hl",
             "ld hl,17302", "ld ($C67E),hl", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div",
             "ld hl,$C680", "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
  };
  // Each row is compiled from a fresh fixture state through Check.
  for (const BinaryCase& c : cases) Check(c);
}

// The literal's text is matched as written. "01" does not get the inc form that "1" gets, and is
// emitted as ld de,01. J+1 reads only the low byte of J for inc a, while J-1 keeps the 16-bit sbc.
// On the left of + or *, the literals 1 and 2 are handled as on the right, but 9 and 5 take the
// 16-bit path. A 10 on the left of - is loaded into HL as the minuend.
TEST_F(BinaryByteTest, LiteralTextCases) {
  // In J/4 the literal is staged into the first cell and J into the second, so HL and DE are
  // swapped back before f32div to keep J as dividend; in 100/C the literal already sits in the HL
  // cell.
  const BinaryCase cases[] = {
      {u"A", u"J", u"+", u"1", Code({"ld a,(var_J)", "inc a", "ld (var_A),a"}), {}},
      {u"A", u"J", u"+", u"01", Code({"ld de,01", "ld hl,(var_J)", "add hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"J", u"-", u"1",
       Code({"ld de,1", "ld hl,(var_J)", "or a", "sbc hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"J", u"*", u"4", Code({"ld hl,(var_J)", "add hl,hl", "add hl,hl", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"J", u"*", u"6",
       Code({"ld bc,6", "ld de,(var_J)", "call DE_Times_BC", "ld a,l", "ld (var_A),a"}), {kTimesBC}},
      {u"A", u"1", u"+", u"C", Code({"ld a,(var_C)", "inc a", "ld (var_A),a"}), {}},
      {u"A", u"9", u"+", u"C",
       Code({"ld de,9", "ld a,(var_C)", "ld l,a", "ld h,0", "add hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"10", u"-", u"C",
       Code({"ld hl,10", "ld a,(var_C)", "ld e,a", "ld d,0", "or a", "sbc hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"2", u"*", u"C", Code({"ld a,(var_C)", "add a,a", "ld (var_A),a"}), {}},
      {u"A", u"5", u"*", u"C",
       Code({"ld bc,5", "ld a,(var_C)", "ld e,a", "ld d,0", "call DE_Times_BC", "ld a,l", "ld (var_A),a"}),
       {kTimesBC}},
      {u"A", u"10", u"-", u"K", Code({"ld hl,10", "ld de,(var_K)", "or a", "sbc hl,de", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"4", u"*", u"K", Code({"ld hl,(var_K)", "add hl,hl", "add hl,hl", "ld a,l", "ld (var_A),a"}), {}},
      {u"A", u"100", u"/", u"C",
       Code({"ld hl,0", "ld ($C678),hl", "ld hl,17096", "ld ($C67A),hl", "ld a,(var_C)", "ld l,a", "ld h,0",
             "ld bc,$C67C", "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div",
             "ld hl,$C680", "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
      {u"A", u"J", u"/", u"4",
       Code({"ld hl,0", "ld ($C678),hl", "ld hl,16512", "ld ($C67A),hl", "ld hl,(var_J)", "ld bc,$C67C",
             "call i16tof32", "ld hl,$C67C", "ld de,$C678", "ld bc,$C680", "call f32div", "ld hl,$C680",
             "call f32toi16", "ld a,l", "ld (var_A),a"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
  };
  for (const BinaryCase& c : cases) Check(c);
}
