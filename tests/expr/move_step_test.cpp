/*
 * Tests the step that moves one operand into another. Each pair of variable, literal and work-cell
 * types yields a fixed instruction text, checked as CR LF lines through Code, and a set of library
 * files, checked through Files. Quoted texts are emitted inline behind a jump. Element operands
 * compute their address from the index. Refused pairs give no code and one error message.
 */
#include "expr/move_step.h"

#include "expr_fixture.h"

using expr::CompileMoveStep;

class MoveStepTest : public ExprTest {};

struct MoveCase {
  const char16_t* dest;
  const char16_t* src;
  String code;
  std::vector<String> files;
};

// Only conversions between FLOAT and integers pull in these files. Literals are reduced first: 300
// stores as 44 (300 mod 256), -1 as 255 or 65535, 2.7 as 2, and 1.5 as the words 0 and 16320
// (0x3FC0).
TEST_F(MoveStepTest, EveryTemplateOfVariablesAndLiterals) {
  const String f2i = u"func\\f32\\f32toi16.z80", i2f = u"func\\f32\\i16tof32.z80";
  const MoveCase cases[] = {
      {u"A", u"B", Code({"ld a,(var_B)", "ld (var_A),a"}), {}},
      {u"A", u"I", Code({"ld a,(var_I)", "ld (var_A),a"}), {}},
      {u"A", u"X", Code({"ld hl,var_X", "call f32toi16", "ld a,l", "ld (var_A),a"}), {f2i}},
      {u"A", u"300", Code({"ld a,44", "ld (var_A),a"}), {}},
      {u"A", u"-1", Code({"ld a,255", "ld (var_A),a"}), {}},
      {u"I", u"B", Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld (var_I),hl"}), {}},
      {u"I", u"J", Code({"ld hl,(var_J)", "ld (var_I),hl"}), {}},
      {u"I", u"X", Code({"ld hl,var_X", "call f32toi16", "ld (var_I),hl"}), {f2i}},
      {u"I", u"-1", Code({"ld hl,65535", "ld (var_I),hl"}), {}},
      {u"I", u"2.7", Code({"ld hl,2", "ld (var_I),hl"}), {}},
      {u"I", u"$FF", Code({"ld hl,255", "ld (var_I),hl"}), {}},
      {u"I", u"$", Code({"ld hl,0", "ld (var_I),hl"}), {}},
      {u"X", u"B", Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld bc,var_X", "call i16tof32"}), {i2f}},
      {u"X", u"I", Code({"ld hl,(var_I)", "ld bc,var_X", "call i16tof32"}), {i2f}},
      {u"X", u"Y", Code({"ld hl,(var_Y)", "ld (var_X),hl", "ld hl,(var_Y_b)", "ld (var_X_b),hl"}), {}},
      {u"X", u"1.5", Code({"ld hl,0", "ld (var_X),hl", "ld hl,16320", "ld (var_X_b),hl"}), {}},
      {u"S",
       u"B",
       Code({"ld a,(var_B)", "ld l,a", "ld h,0", "ld de,var_S", "call i16tostr"}),
       {u"func\\msx\\func_print.asm"}},
      {u"S", u"I", Code({"ld hl,(var_I)", "ld de,var_S", "call i16tostr"}), {u"func\\msx\\func_print.asm"}},
      {u"S",
       u"X",
       Code({"ld hl,var_X", "ld bc,$C690", "call f32toa", "xor a", "ld ($C69F),a", "ld hl,$C690",
             "ld de,var_S", "ld bc,16", "ldir"}),
       {u"func\\f32\\f32toa.z80"}},
      {u"S", u"T", Code({"ld hl,var_T", "ld de,var_S", "ld bc,16", "ldir"}), {}},
      {u"VARINT3", u"TIME", Code({"ld hl,($FC9E)", "ld ($C64E),hl"}), {}},
      {u"VARFLO1",
       u"VARFLO2",
       Code({"ld hl,($C660)", "ld ($C65C),hl", "ld hl,($C662)", "ld ($C65E),hl"}),
       {}},
  };
  // SetUp runs again for each case, so the library list and error flag start empty and Files shows
  // only this case's files.
  for (const MoveCase& c : cases) {
    SetUp();
    EXPECT_EQ(CompileMoveStep(c.dest, c.src), c.code) << std::string(c.dest, c.dest + 1);
    EXPECT_EQ(Files(), c.files);
    EXPECT_FALSE(core::g_compileErrorFlag);
  }
}

TEST_F(MoveStepTest, QuotedLiteralIsCopiedFromTheCode) {
  core::g_labelCounter = 7;
  // The text sits behind a jump over it, so each literal takes two labels: label_7 marks the end
  // of the data and label_8 its start. The copy length is the text plus its zero byte: 3 for "HI"
  // and 1 for an empty text.
  EXPECT_EQ(CompileMoveStep(u"S", u"\"HI\""), Code({"jp label_7", "label_8:", "defb 'HI', 0", "label_7:",
                                                    "ld hl,label_8", "ld de,var_S", "ld bc,3", "ldir"}));
  EXPECT_EQ(core::g_labelCounter, 9);
  EXPECT_EQ(CompileMoveStep(u"S", u"\"\""), Code({"jp label_9", "label_10:", "defb '', 0", "label_9:",
                                                  "ld hl,label_10", "ld de,var_S", "ld bc,1", "ldir"}));
}

// With a limit of 7, the text keeps its first 7 characters and 8 bytes are copied, counting the
// zero.
TEST_F(MoveStepTest, LongLiteralIsCutToTheCell) {
  core::g_maxStringLength = 7;
  String code = CompileMoveStep(u"S", u"\"ABCDEFGHIJ\"");
  EXPECT_NE(code.find(u"defb 'ABCDEFG', 0"), String::npos);
  EXPECT_NE(code.find(u"ld bc,8\r\n"), String::npos);
}

// An apostrophe would end the quoted defb text, so it is written as its code 39 between quoted
// pieces. A lone apostrophe leaves no quoted piece at all.
TEST_F(MoveStepTest, ApostropheBecomesItsCode) {
  String code = CompileMoveStep(u"S", u"\"IT'S\"");
  EXPECT_NE(code.find(u"defb 'IT', 39, 'S', 0\r\n"), String::npos);
  EXPECT_NE(code.find(u"ld bc,5\r\n"), String::npos);
  code = CompileMoveStep(u"S", u"\"'\"");
  EXPECT_NE(code.find(u"defb 39, 0\r\n"), String::npos);
}

// A copy between text variables moves the whole cell, limit plus one bytes, whatever the text's
// current length.
TEST_F(MoveStepTest, StringCopyMovesTheWholeCell) {
  core::g_maxStringLength = 255;
  EXPECT_EQ(CompileMoveStep(u"S", u"T"), Code({"ld hl,var_T", "ld de,var_S", "ld bc,256", "ldir"}));
}

// The index is doubled for two-byte INT elements and added to the array base. The element goes to
// a work cell first and is converted from there.
TEST_F(MoveStepTest, ElementSourceIsLoadedFirst) {
  EXPECT_EQ(CompileMoveStep(u"X", u"IA(I)"),
            Code({"ld hl,(var_I)", "add hl,hl", "ld de,var_IA", "add hl,de", "ld de,$C654", "ldi", "ldi",
                  "ld hl,($C654)", "ld bc,var_X", "call i16tof32"}));
}

// The offset set before Dim places W at $8010. The address is built in hl, and the literal is
// stored through it low byte first, then high byte.
TEST_F(MoveStepTest, ElementDestinationComputesItsAddress) {
  core::g_nextVariableOffset = 0x10;
  Dim(u"W(5)", u"INT");
  EXPECT_EQ(CompileMoveStep(u"W(VARINT7)", u"5"),
            Code({"ld hl,($C656)", "add hl,hl", "ld de,$8010", "add hl,de", "ld a,5", "ld (hl),a", "inc hl",
                  "ld a,0", "ld (hl),a"}));
  EXPECT_EQ(CompileMoveStep(u"BASE(VARINT7)", u"I"),
            Code({"ld hl,($C656)", "add hl,hl", "ld de,$F3B3", "add hl,de", "ex de,hl", "ld hl,var_I", "ldi",
                  "ldi"}));
}

// A BYTE index is not scaled, while a FLOAT index is doubled twice. The destination address is
// pushed across the conversion call and popped into de for the four-byte copy.
TEST_F(MoveStepTest, ElementToElement) {
  EXPECT_EQ(CompileMoveStep(u"FA(VARINT7)", u"BA(J)"),
            Code({"ld hl,(var_J)", "ld de,var_BA", "add hl,de",   "ld a,(hl)",   "ld ($C646),a",
                  "ld hl,($C656)", "add hl,hl",    "add hl,hl",   "ld de,$8063", "add hl,de",
                  "push hl",       "ld a,($C646)", "ld l,a",      "ld h,0",      "ld bc,$C678",
                  "call i16tof32", "pop de",       "ld hl,$C678", "ldi",         "ldi",
                  "ldi",           "ldi"}));
}

// The error flag from the first call stays set, so the second unknown name gives no code and adds
// no second message.
TEST_F(MoveStepTest, UnknownOperandIsReportedOnce) {
  EXPECT_EQ(CompileMoveStep(u"A", u"NOPE"), u"");
  EXPECT_EQ(FirstError(), u"Variable not declared: NOPE");
  EXPECT_EQ(CompileMoveStep(u"NOPE", u"A"), u"");
  EXPECT_EQ(core::g_consoleText.text.find(u"Variable", 5), String::npos);
}

// A text where a number goes, or the other way, says which is which and
// what turns one into the other.
TEST_F(MoveStepTest, PairsWithoutConversionAreTypeMismatches) {
  const String kMismatch = u"Type mismatch";
  const struct {
    const char16_t *destination, *source;
    String message;
  } pairs[] = {
      {u"S", u"5", kMismatch + u": S is a text and 5 is a number: STR(5) makes it a text"},
      {u"A", u"S", kMismatch + u": A is a number and S is a text: VAL(S) makes it a number"},
      {u"I", u"\"X\"", kMismatch + u": I is a number and \"X\" is a text: VAL(\"X\") makes it a number"},
      {u"X", u"T", kMismatch + u": X is a number and T is a text: VAL(T) makes it a number"},
      {u"VARINT4", u"T", kMismatch + u": a number is needed and T is a text: VAL(T) makes it a number"},
      {u"5", u"A", kMismatch},
      {u"\"Q\"", u"S", kMismatch},
      {u"SA(VARINT7)", u"I", kMismatch + u": an element of SA is a text and I is a number: STR(I) makes it a text"},
      {u"IA(VARINT7)", u"S", kMismatch + u": an element of IA is a number and S is a text: VAL(S) makes it a number"},
      {u"FA(2)", u"\"1\"", kMismatch + u": FA(2) is a number and \"1\" is a text: VAL(\"1\") makes it a number"},
  };
  for (const auto& p : pairs) {
    SetUp();
    EXPECT_EQ(CompileMoveStep(p.destination, p.source), u"");
    EXPECT_EQ(FirstError(), p.message);
  }
}

// A text index is a type mismatch. An undeclared index is reported without its name.
TEST_F(MoveStepTest, ElementIndexMustBeANumber) {
  EXPECT_EQ(CompileMoveStep(u"I", u"IA(S)"), u"");
  EXPECT_EQ(FirstError(), u"Type mismatch");
  SetUp();
  EXPECT_EQ(CompileMoveStep(u"I", u"IA(Q)"), u"");
  EXPECT_EQ(FirstError(), u"Variable not declared");
}

// IA has 10 elements, so 09, read as 9, is the last one and 10 is refused. M(3,4) read with one
// index has 12 elements, so 11 passes and 12 fails.
TEST_F(MoveStepTest, LiteralIndexIsCheckedAgainstTheSize) {
  EXPECT_EQ(CompileMoveStep(u"I", u"IA(09)"),
            Code({"ld hl,9", "add hl,hl", "ld de,var_IA", "add hl,de", "ld de,$C654", "ldi", "ldi",
                  "ld hl,($C654)", "ld (var_I),hl"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
  EXPECT_EQ(CompileMoveStep(u"I", u"IA(10)"), u"");
  EXPECT_EQ(FirstError(), u"Index out of range (IA(10))");
  SetUp();
  EXPECT_EQ(CompileMoveStep(u"I", u"M(11)").empty(), false);
  EXPECT_EQ(CompileMoveStep(u"I", u"M(12)"), u"");
  EXPECT_TRUE(core::g_compileErrorFlag);
}
