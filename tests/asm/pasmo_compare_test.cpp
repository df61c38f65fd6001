// Our assembler against pasmo on the same texts: every instruction of the
// opcode table, and a program in the syntax both accept.
#include <gtest/gtest.h>

#include <filesystem>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "asm_support.h"
#include "isa_support.h"
#include "core/globals.h"
#include "platform/files.h"

using namespace assembler;

namespace {

struct AllInstructions {
  std::string source;        // one instruction of every table entry
  std::string expected;      // the standard encoding of each
  std::vector<int> entries;
};

AllInstructions MakeAllInstructions() {
  AllInstructions all;
  all.source = " ORG 4000H\n";
  for (int e = 0; e < kOpcodeEntryCount; e++) {
    if (GetOpcodeEntry(e).mnemonic == 0) continue;
    all.source += " " + isa_test::MakeSample(e, e).text + "\n";
    all.expected += isa_test::MakeSample(isa_test::CanonicalEntry(e), e).bytes;
    all.entries.push_back(e);
  }
  return all;
}

// The first instruction whose bytes differ, for a readable failure.
std::string FirstDifference(const AllInstructions& all, const std::string& got) {
  size_t at = 0;
  for (int e : all.entries) {
    std::string want = isa_test::MakeSample(isa_test::CanonicalEntry(e), e).bytes;
    std::string have = got.substr(std::min(at, got.size()), want.size());
    if (have != want)
      return isa_test::MakeSample(e, e).text + ": " + isa_test::HexBytes(have) + " instead of " +
             isa_test::HexBytes(want);
    at += want.size();
  }
  return "lengths differ";
}

class AgainstPasmo : public ::testing::Test {
 protected:
  void SetUp() override { asm_test::ResetAssembler(); }
};

struct LineBytes {
  const char* line;
  const char* bytes;
};

// Each line assembles alone to its bytes after the equates, and pasmo gives
// the same bytes for all of them in a row.
void ExpectBytesAsPasmo(const std::string& equates, const std::vector<LineBytes>& cases) {
  std::string source = " ORG 4000H\n" + equates, expected;
  for (const LineBytes& c : cases) {
    SCOPED_TRACE(c.line);
    asm_test::Assembly one = asm_test::Assemble(equates + c.line + "\n");
    EXPECT_TRUE(one.errors.empty()) << one.errors.front();
    EXPECT_EQ(asm_test::Hex(one.bytes), c.bytes);
    source += std::string(c.line) + "\n";
    expected += std::string(expected.empty() ? "" : " ") + c.bytes;
  }
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  EXPECT_EQ(asm_test::Hex(pasmo.bytes), expected);
}

TEST_F(AgainstPasmo, EveryInstructionOfTheTableGivesItsStandardBytes) {
  AllInstructions all = MakeAllInstructions();
  ASSERT_GT(all.entries.size(), 800u);
  asm_test::Assembly ours = asm_test::Assemble(all.source);
  EXPECT_TRUE(ours.errors.empty()) << ours.errors.front();
  EXPECT_TRUE(ours.bytes == all.expected) << FirstDifference(all, ours.bytes);
}

TEST_F(AgainstPasmo, EveryInstructionOfTheTableAssemblesAsPasmoDoes) {
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  AllInstructions all = MakeAllInstructions();
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(all.source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  asm_test::Assembly ours = asm_test::Assemble(all.source);
  EXPECT_TRUE(ours.errors.empty());
  EXPECT_EQ(ours.bytes.size(), pasmo.bytes.size());
  EXPECT_TRUE(ours.bytes == pasmo.bytes) << FirstDifference(all, ours.bytes);
}

TEST_F(AgainstPasmo, ProgramInTheCommonSubset) {
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  std::string source = platform::LoadFileBytes(isa_test::ProjectPath("tests/asm/fixtures/common_subset.asm")).value_or("");
  ASSERT_FALSE(source.empty());
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  asm_test::Assembly ours = asm_test::Assemble(source);
  EXPECT_TRUE(ours.errors.empty()) << ours.errors.front();
  EXPECT_EQ(asm_test::Hex(ours.bytes), asm_test::Hex(pasmo.bytes));
}

// A "$" number that starts an expression is the number it is, as a decimal
// one is: once it took everything after the "$" as its digits.
TEST_F(AgainstPasmo, HexadecimalNumbersInExpressions) {
  const std::vector<LineBytes> cases = {
      {" ld hl,$1+1", "21 02 00"},        {" ld ($E000+5),a", "32 05 E0"},    {" ld a,$0F+$10", "3E 1F"},
      {" ld hl,NEAR", "21 02 E0"},        {" ld a,$20-$01", "3E 1F"},         {" ld hl,$100*2", "21 00 02"},
      {" ld hl,$100/2", "21 80 00"},      {" ld a,$10+10", "3E 1A"},          {" ld hl,$E000+0FFH", "21 FF E0"},
      {" ld hl,$4000+COUNT", "21 10 40"}, {" ld hl,$1B+1", "21 1C 00"},       {" ld hl,$10-$11", "21 FF FF"},
      {" jp $4000+3", "C3 03 40"},        {" ld a,($C000+COUNT)", "3A 10 C0"}, {" ld hl,$C040", "21 40 C0"},
      {" ld a,$0F", "3E 0F"},             {" ld hl,COUNT+$10", "21 20 00"},   {" ld b,$1F/2", "06 0F"},
  };
  ExpectBytesAsPasmo("NEAR equ $E000+2\nCOUNT equ $10\n", cases);
}

// An operand of any length is computed as pasmo computes it: * and / before
// + and -, left to right, parentheses, and a leading sign that reaches to
// the end of the operand, as pasmo's does (-2+3 is -5). Once only the first
// operator counted: 10+2+3 was 12, 1+$1B was 9, 'A'*2 was 65.
TEST_F(AgainstPasmo, OperandsOfAnyLength) {
  const std::vector<LineBytes> cases = {
      {" ld a,10+2+3", "3E 0F"},           {" ld a,2*3+1", "3E 07"},
      {" ld a,100-10*2", "3E 50"},         {" ld a,1+$1B", "3E 1C"},
      {" ld a,18+$1B", "3E 2D"},           {" ld a,$22+'A'", "3E 63"},
      {" ld hl,$E000+5+1", "21 06 E0"},    {" ld hl,$10*2-1", "21 1F 00"},
      {" ld hl,TABLE+2+3", "21 05 41"},    {" ld hl,SIZE*2+TABLE", "21 14 41"},
      {" ld hl,TABLE-SIZE-1", "21 F5 40"}, {" ld a,100/10/2", "3E 05"},
      {" ld a,2*3/4", "3E 01"},            {" ld a,10 - 2 - 3", "3E 05"},
      {" ld hl,TABLE + 2 * 3", "21 06 41"}, {" ld a,-2+3", "3E FB"},
      {" ld a,-SIZE+1", "3E F5"},          {" ld a,0-2+3", "3E 01"},
      {" ld a,-10/3", "3E FD"},            {" ld hl,-$10", "21 F0 FF"},
      {" ld a,2*(3+4)", "3E 0E"},          {" ld a,+(2+3)*4", "3E 14"},
      {" ld a,1-(-2+3)", "3E 06"},         {" ld hl,2+(TABLE)", "21 02 41"},
      {" ld a,'A'+1+1", "3E 43"},          {" ld a,'A'*2", "3E 82"},
      {" ld a,1+'A'", "3E 42"},            {" ld a,'A'+'B'", "3E 83"},
      {" ld a,0x1F+1", "3E 20"},           {" ld a,1010B+1", "3E 0B"},
      {" ld a,%101*2", "3E 0A"},           {" ld a,0FFH-1Bh", "3E E4"},
      {" ld hl,$1B*$100+$20", "21 20 1B"}, {" ld hl,$7FFF+$7FFF", "21 FE FF"},
      {" jr $+2+2", "18 02"},              {" djnz $-2+2", "10 FE"},
      {" jp TABLE+3*2", "C3 06 41"},       {" call nz,TABLE+1+1", "C4 02 41"},
      {" ld hl,(TABLE+2*2)", "2A 04 41"},  {" ld (TABLE+1+1),a", "32 02 41"},
      {" ld a,((2+3)*4)", "3A 14 00"},     {" out (0FEh+1),a", "D3 FF"},
      {" ld a,(ix+2*3)", "DD 7E 06"},      {" ld a,(ix+10-3)", "DD 7E 07"},
      {" ld a,(ix-2*3+1)", "DD 7E F9"},    {" ld a,(ix+(2+3)*2)", "DD 7E 0A"},
      {" ld (iy+SIZE/2+1),a", "FD 77 06"}, {" ld (ix+1+1),5*2+1", "DD 36 02 0B"},
      {" ld bc,SIZE*SIZE-SIZE", "01 5A 00"}, {" db -1+2,-3*2-1", "FD FB"},
      {" db (SIZE+2)/3*2", "08"},          {" dw TABLE*2/4", "80 20"},
  };
  ExpectBytesAsPasmo("TABLE equ 4100H\nSIZE equ 5*2\n", cases);
}

// Texts in either quotes, as pasmo writes them: a doubled ' inside '...' is
// one, "..." takes escapes, and each quote is text inside the other. Once
// 'It''s' wrote both quotes and "AB" was refused.
TEST_F(AgainstPasmo, QuotedTexts) {
  const std::vector<LineBytes> cases = {
      {" db 'It''s'", "49 74 27 73"},          {" db \"AB\"", "41 42"},
      {" defb \"It's\",0", "49 74 27 73 00"},  {" defm 'AB',\"CD\",1", "41 42 43 44 01"},
      {" DEFM \"x\"", "78"},                   {" db 'say \"hi\"'", "73 61 79 20 22 68 69 22"},
      {" db '''',\"\"", "27"},                 {" db \"a\\\"b\\\\c\"", "61 22 62 5C 63"},
      {" db \"\\n\\r\\t\\a\"", "0A 0D 09 07"}, {" db \"\\x41\\X4a\\101\\0\\7\"", "41 4A 41 00 07"},
      {" db \"\\x414\"", "41 34"},             {" db \"\\'\\?\\;\\,\\ \"", "27 3F 3B 2C 20"},
      {" db \"a;b:c,d\",'e;f:g,h'", "61 3B 62 3A 63 2C 64 65 3B 66 3A 67 2C 68"},
      {" db \"x  y\", 'p q'", "78 20 20 79 70 20 71"},
      {" db 'a\\b'", "61 5C 62"},             {" db 'a\\nb'", "61 5C 6E 62"},
      {" db \"A\"+1,'A'*2", "42 82"},          {" ld a,''''", "3E 27"},
      {" ld a,\"'\"", "3E 27"},                {" cp '\"'", "FE 22"},
      {" ld a,\"\\\"\"", "3E 22"},             {" ld a,\"\\n\"+1", "3E 0B"},
      {" cp ';'", "FE 3B"},                    {" cp \":\"", "FE 3A"},
      {" ld a,\",\"", "3E 2C"},               {" db \",\",',',\"\\\",\"", "2C 2C 22 2C"},
  };
  ExpectBytesAsPasmo("", cases);
}

// What the assembler does not compute is refused in words that name the
// operand, never read as part of it or as a wrapped value.
#define ESCAPES_TAKEN "A \"...\" text takes the escapes \\n \\r \\t \\a \\x41 \\101 and \\ before a sign, not "

TEST_F(AgainstPasmo, OperandsNotTakenAreRefusedInWords) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {" ld hl,$7FFFFFFF+$7FFFFFFF", "$7FFFFFFF+$7FFFFFFF ---> Value out of range: $7FFFFFFF+$7FFFFFFF"},
      {" ld hl,$10000*$10000", "$10000*$10000 ---> Value out of range: $10000*$10000"},
      {" ld hl,'ABCDE'", "'ABCDE' ---> Value out of range: 'ABCDE'"},
      {" ld hl,TABLE*70000", "LD HL,TABLE*70000 ---> Value out of range: 1164800000"},
      {" ld a,10/0", "10/0 ---> Division by zero"},
      {" ld a,SIZE/ZERO", "SIZE/ZERO ---> Division by zero"},
      {" ld a,SIZE/0.0", "SIZE/0.0 ---> Division by zero"},
      {" ld a,7 mod 3", "7 mod 3 ---> The assembler computes + - * / and parentheses, not mod"},
      {" ld a,5 AND 3", "5 AND 3 ---> The assembler computes + - * / and parentheses, not AND"},
      {" ld a,high TABLE", "high TABLE ---> The assembler computes + - * / and parentheses, not high"},
      {" ld a,7%3", "7%3 ---> The assembler computes + - * / and parentheses, not %"},
      {" ld a,1<<2", "1<<2 ---> The assembler computes + - * / and parentheses, not <<"},
      {" ld a,#1F", "#1F ---> The assembler computes + - * / and parentheses, not #"},
      {" ld hl,[TABLE]", "[TABLE] ---> The assembler computes + - * / and parentheses, not ["},
      {" ld a,1 0", "1 0 ---> An operator is missing before 0"},
      {" ld a,\"A\"\"B\"", "\"A\"\"B\" ---> An operator is missing before \"B\""},
      {" ld a,5x", "5x ---> Not a number: 5x"},
      {" ld a,0b101", "0b101 ---> Not a number: 0b101"},
      {" ld a,17o", "17o ---> Not a number: 17o"},
      {" ld a,$1G+1", "$1G+1 ---> Not a number: $1G"},
      {" ld a,2.5", "2.5 ---> A number with a point only divides (SIZE/2.5): 2.5"},
      {" ld hl,$E000+", "$E000+ ---> A value is missing before the end"},
      {" ld a,2*/3", "2*/3 ---> A value is missing before /3"},
      {" ld a,1+(2", "1+(2 ---> A \"(\" is not closed"},
      {" ld a,1+2)", "1+2) ---> A \")\" closes no \"(\""},
      {" ld a,1+-2+3", "1+-2+3 ---> A sign after an operator takes parentheses when more terms follow: 1+(-2)+3"},
      {" ld a,(2+3)*4", "(2+3)*4 ---> An operand that starts with \"(\" means memory: +(2+3)*4 is the value"},
      {" ld a,(ix+5x)", "(ix+5x) ---> Not a number: 5x"},
      {" db 1,2 3,4", "2 3 ---> An operator is missing before 3"},
      {" org 2X4000", "2X4000 ---> Not a number: 2X4000"},
      // pasmo reads these escapes as the letter or digit itself; other tools
      // differ, so they are refused.
      {" db \"a\\bc\"", "\"a\\bc\" ---> " ESCAPES_TAKEN "\\b"},
      {" db 1,\"\\8\"", "\"\\8\" ---> " ESCAPES_TAKEN "\\8"},
      {" db \"\\xg\"", "\"\\xg\" ---> " ESCAPES_TAKEN "\\x"},
      {" db \"\\400\"", "\"\\400\" ---> " ESCAPES_TAKEN "\\400"},
      {" ld a,\"\\e\"", "\"\\e\" ---> " ESCAPES_TAKEN "\\e"},
      {" db 'abc", "'abc ---> A quote is not closed: 'abc"},
      {" db \"abc\\\"", "\"abc\\\" ---> A quote is not closed: \"abc\\\""},
      {" db 'ab''", "'ab'' ---> A quote is not closed: 'ab''"},
      {" ld a,'A", "'A ---> A quote is not closed: 'A"},
  };
  const std::string equates = "TABLE equ 4100H\nSIZE equ 10\nZERO equ 0\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    asm_test::Assembly ours = asm_test::Assemble(equates + c.line + "\n");
    EXPECT_FALSE(ours.succeeded);
    EXPECT_EQ(ours.errors, std::vector<std::string>{"-->  " + std::string(c.error) + " in 3"});
  }
  // Nesting is bounded: a line of a thousand signs or "(" is refused, the
  // operand shown by its first 80 characters.
  for (const std::string& operand : {std::string(1000, '-') + "1", std::string(1000, '(') + "1"}) {
    asm_test::Assembly ours = asm_test::Assemble(" db " + operand + "\n");
    EXPECT_EQ(ours.errors, std::vector<std::string>{"-->  " + operand.substr(0, 80) +
                                                    "... ---> More than 100 parentheses or signs nested in 0"});
  }
}

#undef ESCAPES_TAKEN

// Lines that once gave a value of the assembler's own without a word: an
// EQU it could not compute took 0 or its line's address, a DB or DW item
// &F1 or #EE was left out, 1+-2*3 was -5. Each is refused in words that
// name the item, at its file and line (here an included file's), and the
// build fails. pasmo takes some of them in its own way (&F1, #EE, 1 MOD 2,
// a DEFS fill), which the assembler does not compute.
#define NOT_TAKEN " ---> The assembler computes + - * / and parentheses, not "
#define SIGN_TAKES_PARENTHESES " ---> A sign after an operator takes parentheses when more terms follow: 1+(-2)+3"
#define NOT_A_VALUE " ---> Not a value: a register, or a name of one or two characters (a value's name takes three, two after \"_\"): "
#define EMPTY_ITEM " ---> A value is missing: an item is empty (two commas in a row, or one at an end)"
#define NO_FILL " ---> DEFS takes one value, its size: it reserves the bytes and writes none, so a fill value is not taken: "

TEST_F(AgainstPasmo, NoValueWithoutAWord) {
  const struct {
    const char* text;  // the included file
    int line;          // of the error, in that file
    const char* error;
  } cases[] = {
      // An EQU is refused as any operand is, never given 0 or its address.
      {"abcd equ 1 MOD 2\n ld a,abcd\n", 1, "1 MOD 2" NOT_TAKEN "MOD"},
      {" nop\nabcd equ 5x\n", 2, "5x ---> Not a number: 5x"},
      {"abcd equ 1/0\n", 1, "1/0 ---> Division by zero"},
      {"abcd equ 1+\n", 1, "1+ ---> A value is missing before the end"},
      {"abcd equ 99999999999\n", 1, "99999999999 ---> Value out of range: 99999999999"},
      {"abcd equ 0b101\n", 1, "0b101 ---> Not a number: 0b101"},
      {"abcd equ 17o\n", 1, "17o ---> Not a number: 17o"},
      {"abcd equ \"\\b\"\n", 1,
       "\"\\b\" ---> A \"...\" text takes the escapes \\n \\r \\t \\a \\x41 \\101 and \\ before a sign, not \\b"},
      {"abcd equ ==\n", 1, "==" NOT_TAKEN "=="},
      {"abcd equ #FF\n ld hl,abcd\n", 1, "#FF" NOT_TAKEN "#"},
      {"abcd equ &C8\n ld hl,abcd\n", 1, "&C8" NOT_TAKEN "&"},
      {" nop\nabcd equ\n ld hl,abcd\n", 2, "abcd EQU ---> A value is missing"},
      {"abcd equ hl\n", 1, "hl" NOT_A_VALUE "hl"},
      {"abcd equ +_\n_: nop\n", 1, "+_ ---> Label not defined before this line"},
      {"abcd equ -_\n_: nop\n", 1, "-_ ---> Label not exist"},
      {" nop\nabcd equ later\nlater: nop\n", 2, "later ---> Label not defined before this line"},
      // A DB or DW item is written or refused, never left out.
      {" db 2,&F1,3\n", 1, "&F1" NOT_TAKEN "&"},
      {" db #EE\n", 1, "#EE" NOT_TAKEN "#"},
      {" dw &FF,2\n", 1, "&FF" NOT_TAKEN "&"},
      {" defb 1,,2\n", 1, "DEFB 1,,2" EMPTY_ITEM},
      {" dw 1,\n", 1, "DW 1," EMPTY_ITEM},
      {"xy equ 5\n db xy\n", 2, "xy" NOT_A_VALUE "xy"},
      {" db a\n", 1, "a" NOT_A_VALUE "a"},
      {" dw 1,hl*#FF\n", 1, "hl*#FF" NOT_TAKEN "#"},
      // A signed term after an operator ends the operand.
      {" ld a,100/-3*2\n", 1, "100/-3*2" SIGN_TAKES_PARENTHESES},
      {" ld a,1+-2*3\n", 1, "1+-2*3" SIGN_TAKES_PARENTHESES},
      {" ld a,2*-3/4\n", 1, "2*-3/4" SIGN_TAKES_PARENTHESES},
      // DEFS reserves its size; a fill value would never be written.
      {" defs 6,1\n", 1, "DEFS 6,1" NO_FILL "1"},
      {" defs abc,2\nabc equ 2\n", 1, "DEFS abc,2" NO_FILL "2"},
      {" defs\n", 1, "DEFS ---> A value is missing"},
      {" org\n", 1, "ORG ---> A value is missing"},
      // The "&" or "#" number is named, not a missing operand or label IY.
      {" ld a,&C8\n", 1, "&C8" NOT_TAKEN "&"},
      {" add a,(iy+#E3)\n", 1, "(iy+#E3)" NOT_TAKEN "#"},
      // A quoted blank shows as the blank it is.
      {" ld a,' ' AND 1\n", 1, "' ' AND 1" NOT_TAKEN "AND"},
  };
  const std::string folder = isa_test::MakeScratchFolder("no_value_without_a_word");
  const std::string path = folder + "/case.asm";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(platform::WriteFileBytes(path, c.text));
    asm_test::Assembly ours = asm_test::Assemble(" nop\n#include \"" + path + "\"\n");
    EXPECT_FALSE(ours.succeeded);
    EXPECT_TRUE(core::g_buildFailed);
    ASSERT_EQ(g_asmErrorList.size(), 1u) << ours.errors.front() << "\n" << ours.errors.back();
    EXPECT_EQ(asm_test::Bytes(g_asmErrorList[0].message), c.error);
    EXPECT_EQ(asm_test::Bytes(g_asmErrorList[0].file), path);
    EXPECT_EQ(g_asmErrorList[0].fileLine, c.line);
  }
  std::filesystem::remove_all(folder);
}

#undef NOT_TAKEN
#undef SIGN_TAKES_PARENTHESES
#undef NOT_A_VALUE
#undef EMPTY_ITEM
#undef NO_FILL

// Beside those refusals, the forms that say the same in the assembler's
// terms keep pasmo's bytes.
TEST_F(AgainstPasmo, TheFormsToWriteInsteadAssembleAsPasmoDoes) {
  const std::vector<LineBytes> cases = {
      {" db 2,$F1,3", "02 F1 03"},    {" db $EE", "EE"},
      {" dw $FF,2", "FF 00 02 00"},   {" ld a,$C8", "3E C8"},
      {" add a,(iy-$1D)", "FD 86 E3"}, {" ld a,1+(-2)*3", "3E FB"},
      {" ld a,2*(-3)*4", "3E E8"},    {" ld a,' ' + 1", "3E 21"},
      {" db XY+0", "05"},             {" ld a,ABCD", "3E 07"},
      {" ld hl,HERE", "21 00 40"},
  };
  ExpectBytesAsPasmo("XY equ 5\nABCD equ 1+2*3\nHERE equ $\n", cases);
}

// An operand in a message is cut after its first 80 characters: a line of
// 100,000 parentheses once wrote a 200 KB line into the log.
TEST_F(AgainstPasmo, MessagesCutLongOperands) {
  const std::string deep(100000, '(');
  for (const std::string& line : {" ld a," + deep + "1", " db " + deep + "1", " ld a,1+" + std::string(100000, '7') + "x",
                                   "abcd equ " + deep + "1", " defs 1," + deep, " ld " + deep + "1,a"}) {
    SCOPED_TRACE(line.substr(0, 12));
    asm_test::Assembly ours = asm_test::Assemble(line + "\n");
    EXPECT_FALSE(ours.succeeded);
    ASSERT_FALSE(ours.errors.empty());
    for (const std::string& error : ours.errors) {
      EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
      EXPECT_NE(error.find("..."), std::string::npos) << error;
    }
  }
}

}  // namespace
