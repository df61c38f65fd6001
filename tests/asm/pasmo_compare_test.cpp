// Our assembler against pasmo on the same texts: every instruction of the
// opcode table, and a program in the syntax both accept.
#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "asm_support.h"
#include "isa_support.h"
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
  // Nesting is bounded: a line of a thousand signs or "(" is refused.
  for (const std::string& operand : {std::string(1000, '-') + "1", std::string(1000, '(') + "1"}) {
    asm_test::Assembly ours = asm_test::Assemble(" db " + operand + "\n");
    EXPECT_EQ(ours.errors, std::vector<std::string>{"-->  " + operand + " ---> More than 100 parentheses or signs nested in 0"});
  }
}

#undef ESCAPES_TAKEN

}  // namespace
