// INT destinations from BYTE and INT variables and literals.
#include "expr/binary_operation.h"
#include "expr_fixture.h"

using expr::CompileBinaryOperation;

// Fixture for INT destinations; every case ends with the result in HL stored into var_I.
class BinaryIntTest : public ExprTest {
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

const String kTimes = u"func\\int\\de_times_bc.z80";
const String kToInt = u"func\\f32\\f32toi16.z80", kToFloat = u"func\\f32\\i16tof32.z80";

// A BYTE operand is widened before 16-bit arithmetic, with ld h,0 or ld d,0 or by reading the word
// at var_B and clearing H. Two BYTEs multiply through DE_Times_BC after xor a clears D and B, and
// divide through C_Div_D with the quotient widened from C. For J-C the BYTE lands in HL and J in
// DE, so ex de,hl swaps them to get J minus C. In a byte difference the borrow sets the high byte:
// B=1 and C=3 leave A at 254 with carry, sbc a,a gives 255, so HL is 65534, which is -2. The last
// row reads VARINT2 from a fixed address while the destination is also the left operand.
TEST_F(BinaryIntTest, InlineFromVariables) {
  const BinaryCase cases[] = {
      {u"I",
       u"J",
       u"*",
       u"K",
       Code({"ld de,(var_J)", "ld bc,(var_K)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I", u"J", u"+", u"K", Code({"ld hl,(var_J)", "ld de,(var_K)", "add hl,de", "ld (var_I),hl"}), {}},
      {u"I",
       u"J",
       u"-",
       u"K",
       Code({"ld hl,(var_J)", "ld de,(var_K)", "or a", "sbc hl,de", "ld (var_I),hl"}),
       {}},
      {u"I",
       u"B",
       u"*",
       u"K",
       Code({"ld a,(var_B)", "ld e,a", "ld d,0", "ld bc,(var_K)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I",
       u"B",
       u"+",
       u"K",
       Code({"ld hl,(var_B)", "ld h,0", "ld de,(var_K)", "add hl,de", "ld (var_I),hl"}),
       {}},
      {u"I",
       u"B",
       u"-",
       u"K",
       Code({"ld hl,(var_B)", "ld h,0", "ld de,(var_K)", "or a", "sbc hl,de", "ld (var_I),hl"}),
       {}},
      {u"I",
       u"B",
       u"*",
       u"C",
       Code({"ld a,(var_B)", "ld e,a", "ld a,(var_C)", "ld c,a", "xor a", "ld d,a", "ld b,a",
             "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I",
       u"B",
       u"+",
       u"C",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld a,(var_C)", "call add_hl_a", "ld (var_I),hl"}),
       {u"func\\byte\\add_hl_a.z80"}},
      // The borrow widens the difference with its sign.
      {u"I",
       u"B",
       u"-",
       u"C",
       Code({"ld a,(var_C)", "ld b,a", "ld a,(var_B)", "sub b", "ld l,a", "sbc a,a", "ld h,a",
             "ld (var_I),hl"}),
       {}},
      {u"I",
       u"B",
       u"/",
       u"C",
       Code({"ld a,(var_B)", "ld c,a", "ld a,(var_C)", "ld d,a", "call C_Div_D", "ld l,c", "ld h,0",
             "ld (var_I),hl"}),
       {u"func\\byte\\c_div_d.z80"}},
      {u"I",
       u"J",
       u"*",
       u"C",
       Code({"ld a,(var_C)", "ld e,a", "ld d,0", "ld bc,(var_J)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I",
       u"J",
       u"+",
       u"C",
       Code({"ld a,(var_C)", "ld l,a", "ld h,0", "ld de,(var_J)", "add hl,de", "ld (var_I),hl"}),
       {}},
      {u"I",
       u"J",
       u"-",
       u"C",
       Code({"ld a,(var_C)", "ld l,a", "ld h,0", "ld de,(var_J)", "ex de,hl", "or a", "sbc hl,de",
             "ld (var_I),hl"}),
       {}},
      {u"I",
       u"I",
       u"-",
       u"VARINT2",
       Code({"ld hl,(var_I)", "ld de,($C64C)", "or a", "sbc hl,de", "ld (var_I),hl"}),
       {}},
  };
  for (const BinaryCase& c : cases) Check(c);
}

// Division between integers and any "^" go through floats. A BYTE is widened before i16tof32, and
// the result returns through f32toi16 into var_I. Three files are listed for each row.
TEST_F(BinaryIntTest, FloatPathFromVariables) {
  const BinaryCase cases[] = {
      {u"I",
       u"J",
       u"/",
       u"K",
       Code({"ld hl,(var_J)", "ld bc,$C678", "call i16tof32", "ld hl,(var_K)", "ld bc,$C67C", "call i16tof32",
             "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div", "ld hl,$C680", "call f32toi16",
             "ld (var_I),hl"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
      {u"I",
       u"B",
       u"/",
       u"K",
       Code({"ld hl,(var_B)", "ld h,0", "ld bc,$C678", "call i16tof32", "ld hl,(var_K)", "ld bc,$C67C",
             "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div", "ld hl,$C680",
             "call f32toi16", "ld (var_I),hl"}),
       {kToInt, kToFloat, u"func\\f32\\f32div.z80"}},
      {u"I",
       u"B",
       u"^",
       u"C",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,$C678", "call i16tof32", "ld a,(var_C)", "ld l,a",
             "ld h,0", "ld bc,$C67C", "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680",
             "call f32pow", "ld hl,$C680", "call f32toi16", "ld (var_I),hl"}),
       {kToInt, kToFloat, u"func\\f32\\f32pow.z80"}},
      // INT ^ BYTE converts the right operand first and still passes the left in HL.
      {u"I",
       u"J",
       u"^",
       u"C",
       Code({"ld hl,(var_C)", "ld h,0", "ld bc,$C678", "call i16tof32", "ld hl,(var_J)", "ld bc,$C67C",
             "call i16tof32", "ld hl,$C67C", "ld de,$C678", "ld bc,$C680", "call f32pow", "ld hl,$C680",
             "call f32toi16", "ld (var_I),hl"}),
       {kToInt, kToFloat, u"func\\f32\\f32pow.z80"}},
  };
  for (const BinaryCase& c : cases) Check(c);
}

// Only the exact text "1" gets inc hl: "01" and "0" add through DE, and subtracting 1 keeps sbc. A
// negative literal keeps its text, as in ld de,-3. Only 2 and 4 become doublings, and 8 calls
// DE_Times_BC with the literal in BC. For the low-word rule, 70000 minus 65536 is 4464. With the
// literal on the left, 1+B uses inc hl but 1+J loads 1 into HL and adds, and 5-B puts 5 in HL as
// the minuend. Literal multipliers such as 30273, 65534 and -32768 reach BC as written.
TEST_F(BinaryIntTest, InlineWithLiteral) {
  const BinaryCase cases[] = {
      {u"I", u"J", u"+", u"1", Code({"ld hl,(var_J)", "inc hl", "ld (var_I),hl"}), {}},
      {u"I", u"J", u"+", u"01", Code({"ld de,01", "ld hl,(var_J)", "add hl,de", "ld (var_I),hl"}), {}},
      {u"I", u"J", u"+", u"0", Code({"ld de,0", "ld hl,(var_J)", "add hl,de", "ld (var_I),hl"}), {}},
      {u"I", u"J", u"-", u"1", Code({"ld de,1", "ld hl,(var_J)", "or a", "sbc hl,de", "ld (var_I),hl"}), {}},
      {u"I",
       u"J",
       u"-",
       u"-3",
       Code({"ld de,-3", "ld hl,(var_J)", "or a", "sbc hl,de", "ld (var_I),hl"}),
       {}},
      {u"I", u"J", u"*", u"2", Code({"ld hl,(var_J)", "add hl,hl", "ld (var_I),hl"}), {}},
      {u"I", u"J", u"*", u"4", Code({"ld hl,(var_J)", "add hl,hl", "add hl,hl", "ld (var_I),hl"}), {}},
      {u"I",
       u"J",
       u"*",
       u"8",
       Code({"ld bc,8", "ld de,(var_J)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      // Beyond 16 bits the literal is written as its low word, which the assembler accepts.
      {u"I", u"J", u"+", u"70000", Code({"ld de,4464", "ld hl,(var_J)", "add hl,de", "ld (var_I),hl"}), {}},
      {u"I", u"B", u"+", u"1", Code({"ld a,(var_B)", "ld l,a", "ld h,0", "inc hl", "ld (var_I),hl"}), {}},
      {u"I",
       u"B",
       u"+",
       u"7",
       Code({"ld de,7", "ld a,(var_B)", "ld l,a", "ld h,0", "add hl,de", "ld (var_I),hl"}),
       {}},
      {u"I",
       u"B",
       u"-",
       u"7",
       Code({"ld de,7", "ld a,(var_B)", "ld l,a", "ld h,0", "or a", "sbc hl,de", "ld (var_I),hl"}),
       {}},
      {u"I", u"B", u"*", u"2", Code({"ld a,(var_B)", "ld l,a", "ld h,0", "add hl,hl", "ld (var_I),hl"}), {}},
      {u"I",
       u"B",
       u"*",
       u"9",
       Code({"ld bc,9", "ld a,(var_B)", "ld e,a", "ld d,0", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I", u"1", u"+", u"B", Code({"ld a,(var_B)", "ld l,a", "ld h,0", "inc hl", "ld (var_I),hl"}), {}},
      {u"I",
       u"5",
       u"-",
       u"B",
       Code({"ld hl,5", "ld a,(var_B)", "ld e,a", "ld d,0", "or a", "sbc hl,de", "ld (var_I),hl"}),
       {}},
      {u"I", u"2", u"*", u"B", Code({"ld a,(var_B)", "ld l,a", "ld h,0", "add hl,hl", "ld (var_I),hl"}), {}},
      {u"I", u"1", u"+", u"J", Code({"ld hl,1", "ld de,(var_J)", "add hl,de", "ld (var_I),hl"}), {}},
      // A product is the INT product whichever side the literal stands on.
      {u"I", u"2", u"*", u"J", Code({"ld hl,(var_J)", "add hl,hl", "ld (var_I),hl"}), {}},
      {u"I", u"4", u"*", u"J", Code({"ld hl,(var_J)", "add hl,hl", "add hl,hl", "ld (var_I),hl"}), {}},
      {u"I",
       u"30273",
       u"*",
       u"J",
       Code({"ld bc,30273", "ld de,(var_J)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I",
       u"65534",
       u"*",
       u"J",
       Code({"ld bc,65534", "ld de,(var_J)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
      {u"I",
       u"-32768",
       u"*",
       u"J",
       Code({"ld bc,-32768", "ld de,(var_J)", "call DE_Times_BC", "ld (var_I),hl"}),
       {kTimes}},
  };
  for (const BinaryCase& c : cases) Check(c);
}

// A literal divisor is staged into the first cell and J into the second, so HL and DE point back
// at J and the literal to keep J as dividend. A literal dividend stays in the first cell, which
// goes in HL.
TEST_F(BinaryIntTest, FloatPathWithLiteral) {
  const String div = u"func\\f32\\f32div.z80";
  const BinaryCase cases[] = {
      {u"I",
       u"J",
       u"/",
       u"3",
       Code({"ld hl,0", "ld ($C678),hl", "ld hl,16448", "ld ($C67A),hl", "ld hl,(var_J)", "ld bc,$C67C",
             "call i16tof32", "ld hl,$C67C", "ld de,$C678", "ld bc,$C680", "call f32div", "ld hl,$C680",
             "call f32toi16", "ld (var_I),hl"}),
       {kToInt, kToFloat, div}},
      {u"I",
       u"100",
       u"/",
       u"B",
       Code({"ld hl,0", "ld ($C678),hl", "ld hl,17096", "ld ($C67A),hl", "ld a,(var_B)", "ld l,a", "ld h,0",
             "ld bc,$C67C", "call i16tof32", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32div",
             "ld hl,$C680", "call f32toi16", "ld (var_I),hl"}),
       {kToInt, kToFloat, div}},
  };
  for (const BinaryCase& c : cases) Check(c);
  // Every other operator and literal of these cases goes through the library,
  // and so does a whole literal first that no 16 bits hold: it is a FLOAT.
  const char16_t* floatSteps[][3] = {
      {u"J", u"+", u"1.5"},     {u"J", u"+", u"1,5"},    {u"J", u"^", u"2"},        {u"5", u"-", u"J"},
      {u"1.5", u"+", u"J"},     {u"B", u"*", u"2.5"},    {u"2,5", u"-", u"B"},      {u"7405342", u"*", u"J"},
      {u"7405342", u"*", u"B"}, {u"65536", u"+", u"J"},  {u"65536", u"+", u"B"},    {u"-32769", u"*", u"B"},
      {u"70000", u"-", u"B"},   {u"2147483648", u"*", u"J"}};
  // Each step must end by converting the result with f32toi16 and storing it into var_I, and must
  // list exactly three files. The list contrasts with the inline rows: 5-J goes through floats
  // though 5-B does not, and 65536 and -32769 on the left exceed 16 bits unlike 70000 on the right
  // or -32768. "1,5" and "2,5" are taken as decimals like "1.5".
  for (auto& f : floatSteps) {
    SetUp();
    String code = CompileBinaryOperation(u"I", f[0], f[1], f[2]);
    // The failure message names the step by its operator's first character.
    EXPECT_NE(code.find(u"call f32toi16\r\nld (var_I),hl\r\n"), String::npos) << static_cast<char>(f[1][0]);
    EXPECT_EQ(Files().size(), 3u);
  }
}

// No SetUp runs between the three compiles, so they share one file list, and the DE_Times_BC file
// used by each still appears only once.
TEST_F(BinaryIntTest, LibraryFileIsListedOnce) {
  CompileBinaryOperation(u"I", u"B", u"*", u"K");
  CompileBinaryOperation(u"I", u"J", u"*", u"K");
  CompileBinaryOperation(u"I", u"J", u"*", u"5");
  EXPECT_EQ(Files(), std::vector<String>{kTimes});
}
