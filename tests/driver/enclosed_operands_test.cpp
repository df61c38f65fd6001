// An operand in parentheses means what it means without them: a page whose
// operands stand in one or two pairs of parentheses generates the code of
// the page written plainly, or the same refusal. Labels and targets are
// names, so parentheses around one are refused in words that say so; and
// pages written plainly generate the code they always have (a fixture of
// hashes taken before operands were read through their parentheses).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asm/instruction_tables.h"
#include "core/compiler_state.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/page_support.h"

using namespace core;

namespace {

const char16_t* const kDeclarations =
    u"Dim A As Byte\r\nDim C As Byte\r\nDim N As Int\r\nDim M As Int\r\nDim F As Float\r\nDim G As Float\r\n"
    u"Dim S As String\r\nDim T As String\r\nDim AB(5) As Byte\r\nDim AI(5) As Int\r\n"
    u"Dim NAMES(10) As String\r\nDim CNT As Byte\r\nDim R As Byte At $E000\r\n";

struct Page {
  String code;      // without comment lines
  String messages;  // the console's text
  bool refused = false;
};

class EnclosedOperands : public CompilerStateTest {
 protected:
  static void SetUpTestSuite() {
    CompilerStateTest::SetUpTestSuite();
    assembler::LoadInstructionAndKeyTables();
  }
  // A label page: the declarations, then the statement on line 15.
  static Page Generate(const String& statement) {
    // A statement that starts with a line number makes a numbered page.
    if (!statement.empty() && statement[0] >= u'0' && statement[0] <= u'9') {
      String source;
      int number = 1;
      for (const String& line : SplitLines(kDeclarations))
        if (!line.empty()) source += IntToText(number++) + u" " + line + u"\r\n";
      const driver_test::GeneratedPage page = driver_test::GeneratePage(source + statement + u"\r\n");
      return {page.code, page.messages, page.compileError};
    }
    const driver_test::GeneratedPage page = driver_test::GenerateLabelPage(kDeclarations, statement);
    return {page.code, page.messages, page.compileError};
  }
  // Each case's written form generates the code of its plain form, which builds.
  template <typename Cases>
  static void ExpectEachAsPlain(const Cases& cases);
  // Each case's statement is refused, naming its element as written.
  template <typename Cases>
  static void ExpectEachRefusedOutside(const Cases& cases);
};

// The enclosed form is refused as the plain one is, or generates its code.
void ExpectAsPlain(const Page& plain, const Page& enclosed) {
  EXPECT_EQ(enclosed.refused, plain.refused) << platform::NarrowToBytes(enclosed.messages);
  EXPECT_EQ(enclosed.messages, plain.messages);
  EXPECT_EQ(enclosed.code, plain.code);
}

template <typename Cases>
void EnclosedOperands::ExpectEachAsPlain(const Cases& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.written));
    const Page plain = Generate(c.plain);
    EXPECT_FALSE(plain.refused) << platform::NarrowToBytes(plain.messages);
    ExpectAsPlain(plain, Generate(c.written));
  }
}

template <typename Cases>
void EnclosedOperands::ExpectEachRefusedOutside(const Cases& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.statement));
    const Page page = Generate(c.statement);
    EXPECT_TRUE(page.refused);
    EXPECT_EQ(page.messages, u"Index out of range (" + String(c.element) + u") in 15\r\n");
  }
}

String Wrapped(const String& operand, int pairs) {
  String text = operand;
  for (int i = 0; i < pairs; ++i) text = u"(" + text + u")";
  return text;
}

// Sides of every class a condition tells apart: variables of each type, an
// element, written numbers of each form, texts and expressions.
const char16_t* const kSides[] = {u"A",   u"N",  u"F",   u"S",  u"AB(1)", u"AI(2)",  u"5",      u"300",
                                  u"$10", u"1.5", u"-3", u"\"A\"", u"A+1", u"N*2", u"ABS(F)"};

TEST_F(EnclosedOperands, ConditionsCompileAsTheirPlainForms) {
  int compared = 0;
  for (const char16_t* left : kSides) {
    for (const char16_t* right : kSides) {
      for (const char16_t* op : {u"=", u"<>", u"<", u">="}) {
        const String plain = String(u"If ") + left + u" " + op + u" " + right + u" Then R = 1 Else R = 2";
        const Page expected = Generate(plain);
        for (const String& enclosed :
             {String(u"If ") + Wrapped(left, 1) + u" " + op + u" " + right + u" Then R = 1 Else R = 2",
              String(u"If ") + left + u" " + op + u" " + Wrapped(right, 2) + u" Then R = 1 Else R = 2",
              String(u"If ") + Wrapped(left, 2) + op + Wrapped(right, 1) + u" Then R = 1 Else R = 2"}) {
          SCOPED_TRACE(platform::NarrowToBytes(enclosed));
          ExpectAsPlain(expected, Generate(enclosed));
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 15 * 15 * 4 * 3);
}

TEST_F(EnclosedOperands, LoneOperandsLogicAndBracesCompileAsTheirPlainForms) {
  for (const char16_t* side : kSides) {
    const String s = side;
    const struct {
      String plain, enclosed;
    } cases[] = {
        {u"If " + s + u" Then R = 1", u"If (" + s + u") Then R = 1"},
        {u"If " + s + u" Then R = 1", u"If ((" + s + u")) Then R = 1"},
        {u"If " + s + u" = 5 And C > 2 Then R = 1", u"If (" + s + u") = 5 And C > (2) Then R = 1"},
        {u"If {" + s + u" = 5 Or C > 2} And A < 9 Then R = 1", u"If {(" + s + u") = 5 Or (C) > 2} And A < (9) Then R = 1"},
        {u"If " + s + u" Or C Then R = 1", u"If (" + s + u") Or ((C)) Then R = 1"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(platform::NarrowToBytes(c.enclosed));
      ExpectAsPlain(Generate(c.plain), Generate(c.enclosed));
    }
  }
}

TEST_F(EnclosedOperands, StatementsCompileAsTheirPlainForms) {
  const struct {
    const char16_t *plain, *enclosed;
  } cases[] = {
      {u"Print A", u"Print (A)"},
      {u"Print N;", u"Print ((N));"},
      {u"Print S", u"Print (S)"},
      {u"Print F,", u"Print (F),"},
      {u"Print \"HI\"", u"Print (\"HI\")"},
      {u"Print 5", u"Print (5)"},
      {u"Print $10", u"Print ($10)"},
      {u"Print 1.5", u"Print (1.5)"},
      {u"Print A+1", u"Print (A+1)"},
      {u"Print AB(1)", u"Print (AB(1))"},
      {u"Dim X As Byte = 5", u"Dim X As Byte = (5)"},
      {u"Dim X As Int = 300", u"Dim X As Int = (300)"},
      {u"Dim X As Byte = $7", u"Dim X As Byte = ($7)"},
      {u"Dim X As Byte = 9", u"Dim X As Byte = ((9))"},
      {u"Dim X As Int = -5", u"Dim X As Int = (-5)"},
      {u"Dim X As Float = -2.5", u"Dim X As Float = (-2.5)"},
      {u"Dim X As String = \"AB\"", u"Dim X As String = (\"AB\")"},
      {u"Dim X As Byte At $E001", u"Dim X As Byte At ($E001)"},
      {u"Dim X As Int At 57346", u"Dim X As Int At ((57346))"},
      {u"SetVDP 1,5", u"SetVDP (1),5"},
      {u"SetVDP 9,5", u"SetVDP ((9)),(5)"},
      {u"SetVDP 8,5", u"SetVDP (8),5"},
      {u"SetVDP 25,7", u"SetVDP (25),7"},
      {u"SetVDP A,5", u"SetVDP (A),5"},
      {u"LoadData 0,\"A.DAT\",$C000", u"LoadData 0,(\"A.DAT\"),$C000"},
      {u"LoadDataToVram 0,S,0", u"LoadDataToVram 0,(S),0"},
      {u"SaveData 0,\"A.DAT\",$C000,10", u"SaveData 0,(\"A.DAT\"),$C000,10"},
      {u"SaveDataFromVram 0,S,0,10", u"SaveDataFromVram 0,((S)),0,10"},
      {u"For A = 1 To 9 Step 2\r\nNext A", u"For A = (1) To (9) Step (2)\r\nNext A"},
      {u"A = GETKEY(KEYA)", u"A = GETKEY((KEYA))"},
      {u"GetFiles 0,NAMES,CNT", u"GetFiles (0),NAMES,CNT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.enclosed));
    ExpectAsPlain(Generate(c.plain), Generate(c.enclosed));
  }
}

TEST_F(EnclosedOperands, NamesAndTargetsAreRefusedInWordsThatSaySo) {
  const struct {
    const char16_t *statement, *message;
  } cases[] = {
      {u"(A) = 5", u"A target is a variable name, written without parentheses: (A)"},
      {u"ReadB (A)", u"A target is a variable name, written without parentheses: (A)"},
      {u"GetPoint (A),10,10", u"A target is a variable name, written without parentheses: (A)"},
      {u"GetTime (A),C,CNT", u"A target is a variable name, written without parentheses: (A)"},
      {u"GetFiles 0,NAMES,(CNT)", u"A target is a variable name, written without parentheses: (CNT)"},
      {u"Goto (Done)", u"A label is written without parentheses: (Done)"},
      {u"Restore (Done)", u"A label is written without parentheses: (Done)"},
      {u"GetAddressLine N,(Done)", u"A label is written without parentheses: (Done)"},
      {u"SetPaletteFromLabel (Done)", u"A label is written without parentheses: (Done)"},
      {u"StartInterrupt 0,(Done)", u"A label is written without parentheses: (Done)"},
      {u"DrawAttrSprites (AB)", u"A variable name is written without parentheses: (AB)"},
      {u"DataS (\"AB\")", u"Not a text in DATA: (\"AB\") (a text is written in quotes, without parentheses)"},
      {u"DataS \"CD\",(\"AB\")", u"Not a text in DATA: (\"AB\") (a text is written in quotes, without parentheses)"},
      {u"A = GETKEY(A)", u"GETKEY takes a key name such as KEYA or a written number, not A"},
      {u"If A < > 5 Then R = 1", u"Syntax Error: < > holds a blank: it is written <> here: If A <> 5"},
      {u"If A >  = 5 Then R = 1", u"Syntax Error: >  = holds a blank: it is written >= here: If A >= 5"},
      {u"For A = 1 To 9 Step $2\r\nNext A", u"Step must be a number written in decimal, not $2"},
      {u"Dim X As Byte = A", u"The initial value of X must be one written number, such as 5, -2.5 or $FF, not A"},
      {u"Dim X As Int = 5+1", u"The initial value of X must be one written number, such as 5, -2.5 or $FF, not 5+1"},
      {u"If (A > 1) Or C = 2 Then R = 1",
       u"Syntax Error: a comparison stands in parentheses: comparisons are grouped with braces, as in If {A > 1} Or "
       u"{B > 2}"},
      // Without parentheses INT against STRING is refused; with them too.
      {u"If N = (S) Then R = 1", u"Type mismatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.statement));
    const Page page = Generate(c.statement);
    EXPECT_TRUE(page.refused);
    EXPECT_EQ(page.messages, String(c.message) + u" in 15\r\n");
  }
  // A comparator inside a text is no comparator.
  EXPECT_FALSE(Generate(u"If S = \"< >\" Then R = 1").refused);
  EXPECT_FALSE(Generate(u"DataS (AB)").refused);  // a text written without quotes, as it stands
}

// A message names what the program wrote (not a scratch cell, not a text
// cut at a comma) and says what is taken instead; a warning lets the build go
// on with what it says.
TEST_F(EnclosedOperands, MessagesNameWhatWasWritten) {
  const char16_t* const kAddress = u"The address of X after At must be one written number, such as $E000 or 57344";
  const char16_t* const kAsmLine = u"Warning: AsmLine takes its line of assembly in double quotes, as in AsmLine \"ld a,7\"";
  const struct {
    String statement, message;
    bool refused;
  } cases[] = {
      {u"Dim X As Int = -$10", u"The initial value of X must be one written number, such as 5, -2.5 or $FF, not -$10", true},
      {u"Dim X As Float = (N)", u"The initial value of X must be one written number, such as 5, -2.5 or $FF, not N", true},
      {u"Dim X As Int = 100000", u"Warning: The initial value of X does not fit in 16 bits: 100000 is stored as 34464", false},
      {u"Dim X As Int = $10000", u"Warning: The initial value of X does not fit in 16 bits: $10000 is stored as 0", false},
      {u"Dim X As Byte = -70000", u"Warning: The initial value of X does not fit in 16 bits: -70000 is stored as 144", false},
      {u"Dim X As Int = 10000000000",
       u"Warning: The initial value of X does not fit in 16 bits: 10000000000 is stored as 58368", false},
      {u"Dim X As Int = -32769", u"Warning: The initial value of X does not fit in 16 bits: -32769 is stored as 32767", false},
      {u"Dim X As Byte At A", String(kAddress) + u", not A", true},
      {u"Dim X As Byte At ()", String(kAddress) + u", not ()", true},
      {u"Dim X As Byte At", kAddress, true},
      {u"Dim X As Byte At 57344+3", String(kAddress) + u", not 57344+3", true},
      {u"Dim X As Byte At 57344*2", String(kAddress) + u", not 57344*2", true},
      {u"Dim X As Byte At 57344 3", String(kAddress) + u", not 57344 3", true},
      {u"Dim X As Byte At 57344K", String(kAddress) + u", not 57344K", true},
      {u"Dim X As Byte At (57344)+3", String(kAddress) + u", not (57344)+3", true},
      {u"Dim X As Int At -2", String(kAddress) + u", not -2", true},
      {u"AsmLine ld a,7", String(kAsmLine) + u": ld a,7 is ignored", false},
      {u"AsmLine (\"ld a,7\")", String(kAsmLine) + u": (\"ld a,7\") is ignored", false},
      {u"AsmLine", kAsmLine, false},
      {u"R = GETKEY(N+1)", u"GETKEY takes a key name such as KEYA or a written number, not N+1", true},
      {u"R = GETKEY(AB(1))", u"GETKEY takes a key name such as KEYA or a written number, not AB(1)", true},
      {u"R = GETKEY(KEYA) + GETKEY((AI(2)))", u"GETKEY takes a key name such as KEYA or a written number, not AI(2)", true},
      {u"If Not (A = 1) Then R = 1",
       u"Syntax Error: there is no Not in a condition: write the opposite comparison, If A <> 1 for If Not (A = 1)", true},
      {u"If Not (N >= M) Then R = 1",
       u"Syntax Error: there is no Not in a condition: write the opposite comparison, If N < M for If Not (N >= M)", true},
      {u"If Not (A = 1 Or C = 2) Then R = 1",
       u"Syntax Error: there is no Not in a condition: write the opposite comparison, as in If X = 0 for If Not X", true},
      {u"Print (A;)", u"Print takes one item: write Print \"X=\"; and Print X as two statements", true},
      {u"GetAddressVar N,(A)", u"A variable name is written without parentheses: (A)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.statement));
    const Page page = Generate(c.statement);
    EXPECT_EQ(page.refused, c.refused);
    EXPECT_EQ(page.messages, c.message + u" in 15\r\n");
  }
  // Following the advice builds.
  EXPECT_FALSE(Generate(u"If A <> 1 Then R = 1").refused);
}

// A text value keeps an "=" of its own, and a hexadecimal FLOAT value is
// its value, not 0.
TEST_F(EnclosedOperands, DimValuesAreStoredWhole) {
  EXPECT_TRUE(Contains(Generate(u"Dim X As String = \"A=B\"").code, u"defb 'A=B', 0\n"));
  // Its commas too, in parentheses or not; the name list alone protects
  // the commas of its parentheses.
  EXPECT_TRUE(Contains(Generate(u"Dim X As String = \"(A,B)\"").code, u"defb '(A,B)', 0\n"));
  EXPECT_TRUE(Contains(Generate(u"Dim X As String = (\"C,D\")").code, u"defb 'C,D', 0\n"));
  EXPECT_EQ(Generate(u"Dim X As Float = (1,5)").code, Generate(u"Dim X As Float = 1,5").code);
  EXPECT_EQ(Generate(u"Dim X As Int = $000FF").code, Generate(u"Dim X As Int = 255").code);
  EXPECT_EQ(Generate(u"Dim X As Float = $10").code, Generate(u"Dim X As Float = 16").code);
}

// A drive that takes more than one load is computed before the loop, which
// then stays within reach of its relative jumps.
TEST_F(EnclosedOperands, GetFilesTakesAnyDriveExpression) {
  for (const char16_t* drive : {u"N + 0", u"F", u"A+1", u"ABS(F)"}) {
    SCOPED_TRACE(platform::NarrowToBytes(drive));
    const Page page = Generate(String(u"GetFiles ") + drive + u",NAMES,CNT");
    EXPECT_FALSE(page.refused) << platform::NarrowToBytes(page.messages);
  }
}

// A line number is its value however many zeros lead it, where a line is
// numbered and wherever one is named.
TEST_F(EnclosedOperands, LineNumbersWithLeadingZerosNameTheirLines) {
  const struct {
    const char16_t *plain, *written;
  } cases[] = {
      {u"10 Goto 20\r\n20 Goto 10", u"10 Goto 020\r\n20 Goto 010"},
      {u"10 Gosub 20\r\n20 Return", u"10 Gosub 0020\r\n020 Return"},
      {u"10 A = 1 : Goto 20 : Gosub 20\r\n20 Goto 20", u"10 A = 1 : Goto  020 : Gosub\t020\r\n20 Goto 20"},
      {u"10 If A = 1 Then Goto 20 Else Gosub 20\r\n20 Return", u"10 If A = 1 Then Goto 020 Else Gosub 020\r\n20 Return"},
      {u"10 Goto 0\r\n0 Goto 100\r\n100 Goto 10", u"10 Goto 00\r\n0 Goto 0100\r\n100 Goto 10"},
      {u"10 Restore 20\r\n20 DataB 1", u"10 Restore 020\r\n20 DataB 1"},
      {u"10 GetAddressLine N,20\r\n20 Goto 20", u"10 GetAddressLine N,020\r\n020 Goto 20"},
      {u"10 StartInterrupt 0,50\r\n20 Goto 20\r\n50 Return", u"10 StartInterrupt 0,050\r\n20 Goto 20\r\n050 Return"},
  };
  ExpectEachAsPlain(cases);
  // A page that numbers two lines 200 and 0200 keeps building as it always
  // did: each line keeps its number as written, and so does each jump.
  const Page both = Generate(u"100 Goto 0200\r\n200 Goto 100\r\n0200 Goto 200");
  EXPECT_FALSE(both.refused) << platform::NarrowToBytes(both.messages);
  EXPECT_TRUE(Contains(both.messages, u"lines 200 and 0200 have the same number")) << platform::NarrowToBytes(both.messages);
  EXPECT_TRUE(Contains(both.code, u"jp LAB0200")) << platform::NarrowToBytes(both.code);
  EXPECT_TRUE(Contains(both.code, u"jp LAB200")) << platform::NarrowToBytes(both.code);
  // The next page without such a pair reads leading zeros again.
  ExpectAsPlain(Generate(u"100 Goto 200\r\n200 Goto 100"), Generate(u"100 Goto 0200\r\n200 Goto 100"));
}

// In a BYTE or INT loop a written step or end with a zero fraction is the
// whole number; a FLOAT loop keeps its number as written.
TEST_F(EnclosedOperands, WholeLoopStepsAndEndsWithZeroFractionsCountAsWholeNumbers) {
  const struct {
    const char16_t *plain, *written;
  } cases[] = {
      {u"For N = 1 To 6 Step 2\r\nNext N", u"For N = 1 To 6.0 Step 2.0\r\nNext N"},
      {u"For N = 1 To 6 Step 2\r\nNext N", u"For N = 1 To 6 Step 4/2\r\nNext N"},
      {u"For N = 9 To -6 Step -3\r\nNext N", u"For N = 9 To -6.000 Step -3.\r\nNext N"},
      {u"For A = 6 To 0 Step -2\r\nNext A", u"For A = 6 To 0,0 Step -2,0\r\nNext A"},
      {u"For A = 0 To 6 Step 2\r\nNext A", u"For A = 0 To (6.00) Step (+2.)\r\nNext A"},
      {u"For A = 0 To 255 Step 255\r\nNext A", u"For A = 0 To 255.0 Step 255.0\r\nNext A"},
  };
  ExpectEachAsPlain(cases);
}

// A "$" number past $7FFFFFFF would wrap round to a negative value or lose
// its high digits: where it is computed it is refused in words; one stored
// alone keeps its low bits as before; a wide one up to the limit prints and
// compares as its decimal number.
TEST_F(EnclosedOperands, DollarNumbersPastThirtyOneBitsAreNamedWithTheLimit) {
  const struct {
    const char16_t *written, *value;
  } refused[] = {
      {u"Print $80000000 + 1", u"$80000000 is 2147483648,"}, {u"Print $80000000", u"$80000000 is 2147483648,"},
      {u"N = N + $100000000", u"$100000000 is 4294967296,"}, {u"F = $FFFFFFFF * 2", u"$FFFFFFFF is 4294967295,"},
      {u"N = ($0080000000) - 1", u"$0080000000 is 2147483648,"},
      {u"F = $10000000000000000 + 1", u"$10000000000000000 past"},
      {u"If N = $80000000 Then R = 1", u"$80000000 is 2147483648,"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(platform::NarrowToBytes(c.written));
    const Page page = Generate(c.written);
    EXPECT_TRUE(page.refused);
    EXPECT_TRUE(Contains(page.messages, String(u"Number out of range: ") + c.value)) << platform::NarrowToBytes(page.messages);
    EXPECT_TRUE(Contains(page.messages, u"past $7FFFFFFF (2147483647)")) << platform::NarrowToBytes(page.messages);
  }
  for (const char16_t* alone : {u"N = $FFFFFFFF", u"N = (($80000000))", u"Print $7FFFFFFF + 1", u"N = $0007FFFFFFF - 1"}) {
    const Page page = Generate(alone);
    EXPECT_FALSE(page.refused) << platform::NarrowToBytes(page.messages);
  }
  const struct {
    const char16_t *plain, *written;
  } printed[] = {{u"Print 74565", u"Print $12345"},
                 {u"Print 2147483647", u"Print $7FFFFFFF"},
                 {u"If N = 74565 Then R = 1", u"If N = $12345 Then R = 1"},
                 {u"If F < 2147483647 Then R = 1", u"If F < $7FFFFFFF Then R = 1"}};
  ExpectEachAsPlain(printed);
}

// An operand that begins with a "$" number and goes on is the expression it
// is, as with the number written in decimal; blanks before the box word and
// the operation of Line and Pset mean nothing.
TEST_F(EnclosedOperands, HexadecimalFirstOperandsAndBlankWordsCompileAsTheirPlainForms) {
  const struct {
    const char16_t *plain, *written;
  } cases[] = {
      {u"Poke 57344 + A, 7", u"Poke $E000 + A, 7"},
      {u"Poke 57345, 16 + 1", u"Poke 57345, $10 + 1"},
      {u"Poke 57344, 0 + A * 2", u"Poke 57344, $00 + A * 2"},
      {u"Vpoke 6144 + A, 65", u"Vpoke $1800+A, 65"},
      {u"Locate 0 + A, 5", u"Locate $0 + A, 5"},
      {u"Pset (0 + A, 5), 7", u"Pset ($0 + A, 5), 7"},
      {u"PutSprite 0,(0 + A, 50),0 + A,0", u"PutSprite 0,($0 + A, 50),$0 + A,0"},
      {u"Color 0 + A, 4, 5", u"Color $0 + A, 4, 5"},
      {u"SetVDP 0+A,5", u"SetVDP $0+A,5"},
      {u"For N = 1 To 2 + A\r\nNext N", u"For N = 1 To $2 + A\r\nNext N"},
      {u"For A = 1 To 2+C\r\nNext A", u"For A = 1 To $2+C\r\nNext A"},
      {u"Line (0,180)-(9,190),4,BF", u"Line (0,180)-(9,190),4, BF"},
      {u"Line (0,0)-(9,9),4,BF,Xor", u"Line (0,0)-(9,9),4,BF, Xor"},
      {u"Line -(9,9),4,B,And", u"Line -(9,9),4, B , And "},
      {u"Pset (5,5),3,Or", u"Pset (5,5),3, Or"},
  };
  ExpectEachAsPlain(cases);
}

// Written numbers and operators without blanks are computed as the same
// text with blanks is, in every statement that takes a value: never handed
// to the assembler as the text of one number.
TEST_F(EnclosedOperands, WrittenNumbersWithOperatorsCompileAsTheirTwinsWithBlanks) {
  const char16_t* const statements[] = {
      u"Poke 57344,@", u"Poke @,7", u"Vpoke @,7", u"Vpoke 0,@", u"Locate @,5", u"Color @,4,5", u"Screen @",
      u"Sound 7,@", u"Sound @,7", u"SetVDP 1,@", u"SetVDP @,5", u"Pset (@,5),7", u"Line (0,0)-(@,9),7",
      u"Line (0,0)-(9,9),@", u"Circle (9,9),@,3", u"Paint (9,9),@,3", u"GetPoint A,@,10",
      u"PutSprite 0,(@,50),15,0", u"PutSprite @,(9,50),15,0", u"SetColorSprite 5,@", u"SetColorSprite @,5",
      u"SetAttrSprites 1,@,2", u"DrawText @,20,15,0,\"HI\"", u"SetScroll @,0,0,0", u"PlayEffect @",
      u"For A = 1 To @\r\nNext A", u"For N = 1 To @\r\nNext N", u"For F = 0 To @\r\nNext F"};
  const struct {
    const char16_t *written, *twin;
  } operands[] = {
      {u"1+2+3", u"1 + 2 + 3"},   {u"10-2-3", u"10 - 2 - 3"}, {u"-1+6", u"-1 + 6"},
      {u"2.5+2.5", u"2.5 + 2.5"}, {u"0+0+1", u"0 + 0 + 1"},   {u"9-0", u"9 - 0"},
      {u"($9-0)", u"($9 - 0)"},   {u"(1+2)*2", u"(1 + 2) * 2"}, {u"20/4", u"20 / 4"},
  };
  for (const char16_t* statement : statements) {
    for (const auto& operand : operands) {
      const String written = ReplaceAll(statement, u"@", operand.written);
      SCOPED_TRACE(platform::NarrowToBytes(written));
      const Page twin = Generate(ReplaceAll(statement, u"@", operand.twin));
      const Page page = Generate(written);
      ExpectAsPlain(twin, page);
      EXPECT_FALSE(Contains(page.code, operand.written)) << platform::NarrowToBytes(page.code);
    }
  }
  // The address that the assembler was handed as -1+57345 is 57344.
  EXPECT_FALSE(Generate(u"Poke -1+57345,1").refused);
}

// A statement's operand of written numbers and operators is the plain number
// it equals, however it is written (blanks, parentheses, the operands
// swapped): that number's code, its range check (299+1 is refused as 300
// is) and its warnings (Sound 15+1 warns as Sound 16 does). Where a byte
// goes and where a word goes.
TEST_F(EnclosedOperands, OperandsOfWrittenNumbersAreThePlainNumberTheyEqual) {
  const char16_t* const statements[] = {
      u"Poke 57344,@", u"Vpoke 0,@", u"Locate @,5", u"Locate 5,@", u"Color @,4,5", u"Color 15,@,5",
      u"Screen @", u"Screen 5,@", u"Sound @,7", u"Sound 7,@", u"SetVDP @,5", u"SetVDP 1,@", u"Pset (9,5),@",
      u"Line (0,0)-(9,9),@", u"Line (0,0)-(9,9),@,BF", u"Circle (9,9),9,@", u"Paint (9,9),@,3",
      u"PutSprite @,(9,50),15,0", u"PutSprite 0,(9,50),@,0", u"SetColorSprite @,5", u"SetColorSprite 5,@",
      u"DrawText 10,20,@,0,\"HI\"", u"DrawText 10,20,15,@,\"HI\"", u"Copy (0,0)-(9,9),@ To (20,20),0",
      u"Color=(@,1,2,3)", u"Color=(1,@,2,3)", u"SetPage @,0", u"SetPage 0,@", u"PlayEffect @",
      u"SetScroll 0,0,@,0", u"DrawXBlock 0,0,@,8,8,8", u"SetAttrSprites 1,@,2",
      // Words.
      u"Poke @,7", u"Vpoke @,7", u"CopyRamToVram 57344,@,16", u"CopyRamToVram @,0,16", u"Pset (@,5),7",
      u"GetPoint A,@,10", u"Circle (9,9),@,3", u"SetScroll @,0,0,0", u"DrawBlock 0,0,@,8",
      u"ReadSector 0,@,$C000",
      // A loop's end.
      u"For A = 1 To @\r\nNext A", u"For N = 1 To @\r\nNext N", u"For F = 0 To @\r\nNext F"};
  const struct {
    const char16_t *written, *plain;
  } operands[] = {
      {u"9+1", u"10"},         {u"9 + 1", u"10"},      {u"(9)+(1)", u"10"},    {u"( 1 + 9 )", u"10"},
      {u"299+1", u"300"},      {u"150*2", u"300"},     {u"2 * 150", u"300"},   {u"-128-1", u"-129"},
      {u"0-129", u"-129"},     {u"-(129)", u"-129"},   {u"69999+1", u"70000"}, {u"7+8", u"15"},
      {u"15+1", u"16"},        {u"1+7", u"8"},         {u"5*3/2", u"7.5"},     {u"$10+$F0", u"256"},
      {u"7 & 6", u"6"},        {u"$F0|$0F", u"255"},   {u"-1+0", u"-1"},       {u"65535+1-1", u"65535"},
      {u"2*-3&255", u"506"},   {u"100000-99999", u"1"},
  };
  int refused = 0, built = 0;
  for (const char16_t* statement : statements) {
    for (const auto& operand : operands) {
      // A whole loop's end with a fraction is compared as computed (below).
      const bool wholeLoop = StartsWith(statement, u"For A") || StartsWith(statement, u"For N");
      if (wholeLoop && Contains(operand.plain, u".")) continue;
      const String written = ReplaceAll(statement, u"@", operand.written);
      SCOPED_TRACE(platform::NarrowToBytes(written));
      const Page plain = Generate(ReplaceAll(statement, u"@", operand.plain));
      ExpectAsPlain(plain, Generate(written));
      ++(plain.refused ? refused : built);
    }
  }
  // Both kinds took part: the table holds numbers each place refuses.
  EXPECT_GT(refused, 100);
  EXPECT_GT(built, 400);
  // A BYTE or INT loop refuses a written end with a fraction; one worked out
  // from written numbers (To 211/6) is compared with the loop's value as the
  // program computes it, as it always built.
  EXPECT_TRUE(Generate(u"For N = 0 To 35.5\r\nNext N").refused);
  for (const char16_t* loop : {u"For N = 0 To 211/6\r\nNext N", u"For A = 0 To 211 / 6\r\nNext A"}) {
    const Page page = Generate(loop);
    EXPECT_FALSE(page.refused) << platform::NarrowToBytes(page.messages);
    EXPECT_TRUE(Contains(page.code, u"call f32")) << platform::NarrowToBytes(loop);
  }
}

// A written number too large for a byte is refused where a colour or an
// operation goes, though the routine takes it from HL; a width of
// DrawBlock is a word (256 bytes make a row of SCREEN 7 or 8).
TEST_F(EnclosedOperands, ByteOperandsTakenFromHLAreCheckedAsBytes) {
  for (const char16_t* statement :
       {u"DrawText 10,20,300,0,\"HI\"", u"DrawText 10,20,15,300,\"HI\"", u"DrawText 10,20,-129,0,\"HI\"",
        u"SetColorSprite 0,300", u"SetColorSprite 0,($12C)", u"DrawText 10,20,150*2,0,\"HI\""}) {
    SCOPED_TRACE(platform::NarrowToBytes(statement));
    const Page page = Generate(statement);
    EXPECT_TRUE(page.refused);
    EXPECT_TRUE(StartsWith(page.messages, u"Value out of range: ")) << platform::NarrowToBytes(page.messages);
  }
  for (const char16_t* statement : {u"DrawText 10,20,255,3,\"HI\"", u"DrawText 10,20,-1,0,\"HI\"",
                                    u"SetColorSprite 0,15", u"SetColorSprite 0,N", u"DrawText 10,20,N,A,\"HI\"",
                                    u"DrawBlock 0,0,256,1", u"DrawBlock 0,0,300,1"})
    EXPECT_FALSE(Generate(statement).refused) << platform::NarrowToBytes(statement);
}

// A "$" with no digit right after it is no number: it is refused in words,
// wherever an expression stands, where it was read as 0 before ($-10 was
// -10). A "$" that ends a name and one inside a text are what they are.
TEST_F(EnclosedOperands, DollarWithoutDigitsIsRefusedInWords) {
  const String note = u" (a $ number has its hexadecimal digits right after the $; a sign goes before it, as in -$10)";
  const struct {
    const char16_t *statement, *named;
  } cases[] = {
      {u"Poke $E000,$-10", u"$-10"}, {u"N = $-10", u"$-10"},       {u"N = A + $", u"$"},
      {u"Print $+5", u"$+5"},        {u"Poke $,1", u"$"},          {u"Vpoke 0,($ - 1)", u"$ - 1"},
      {u"N = 2*$ 10", u"$ 10"},      {u"If N = $-1 + A Then R = 1", u"$-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.statement));
    const Page page = Generate(c.statement);
    EXPECT_TRUE(page.refused);
    EXPECT_EQ(page.messages, u"Not a number: " + String(c.named) + note + u" in 15\r\n");
  }
  for (const char16_t* statement : {u"Poke $E000,-$10", u"N = -$10 + A", u"Print \"$-10\"", u"S = \"A$\" + T"})
    EXPECT_FALSE(Generate(statement).refused) << platform::NarrowToBytes(statement);
}

// A leading "+" is taken wherever a written number or any other operand
// stands, and changes nothing: the code is that of the form without it.
TEST_F(EnclosedOperands, LeadingPlusSignsCompileAsTheFormsWithout) {
  const struct {
    const char16_t *written, *plain;
  } cases[] = {
      {u"R = +5", u"R = 5"},
      {u"N = + 5", u"N = 5"},
      {u"N = (+5)", u"N = 5"},
      {u"N = +(5)", u"N = 5"},
      {u"N = +M", u"N = M"},
      {u"N = +-5", u"N = -5"},
      {u"N = 2*(+1)", u"N = 2*(1)"},
      {u"N = -(+5)", u"N = -(5)"},
      {u"N = -(+M)", u"N = -(M)"},
      {u"N = M * +3", u"N = M * 3"},
      {u"N = M - +3 & 7", u"N = M - 3 & 7"},
      {u"S = CHR(+65)", u"S = CHR(65)"},
      {u"A = PEEK(+5)", u"A = PEEK(5)"},
      {u"F = SQR(+4)", u"F = SQR(4)"},
      {u"N = AI(+1)", u"N = AI(1)"},
      {u"For N = +1 To 3\r\nNext N", u"For N = 1 To 3\r\nNext N"},
      {u"For A = 1 To +3\r\nNext A", u"For A = 1 To 3\r\nNext A"},
      {u"For F = +0.5 To +3 Step +0.5\r\nNext F", u"For F = 0.5 To 3 Step 0.5\r\nNext F"},
      {u"SetVDP +7,5", u"SetVDP 7,5"},
      {u"SetVDP (+7),5", u"SetVDP 7,5"},
      {u"SetVDP +(7),N", u"SetVDP 7,N"},
      {u"StartInterrupt +0,Start", u"StartInterrupt 0,Start"},
      {u"Print +N", u"Print N"},
      {u"Print +$FF", u"Print $FF"},
      {u"Print +S", u"Print S"},
  };
  ExpectEachAsPlain(cases);
}

// An index of a two-index element that may hold a fraction names the
// element of its whole number, as INT of it does (an index that is whole
// already keeps its code: the plain forms below).
TEST_F(EnclosedOperands, TwoIndexElementsCutEachIndexToItsWholeNumber) {
  const String dim = u"Dim IA(4,3) As Int\r\nDim BA(4,3) As Byte\r\nDim FA(4,3) As Float\r\n";
  const struct {
    const char16_t *written, *plain;
  } cases[] = {
      {u"N = IA(N/2,1)", u"N = IA(INT(N/2),1)"},
      {u"N = IA(F,1)", u"N = IA(INT(F),1)"},
      {u"N = IA(1,F)", u"N = IA(1,INT(F))"},
      {u"N = IA(F,G)", u"N = IA(INT(F),INT(G))"},
      {u"N = IA(N/2,M/2)", u"N = IA(INT(N/2),INT(M/2))"},
      {u"IA(N/2,1) = M", u"IA(INT(N/2),1) = M"},
      {u"BA(F,0) = A", u"BA(INT(F),0) = A"},
      {u"FA(F,G) = G", u"FA(INT(F),INT(G)) = G"},
      {u"N = IA(SQR(N),0)", u"N = IA(INT(SQR(N)),0)"},
      {u"N = IA(RND(1)*4,0)", u"N = IA(INT(RND(1)*4),0)"},
      {u"N = IA(FA(1,1),0)", u"N = IA(INT(FA(1,1)),0)"},
      {u"N = IA(2^1,0)", u"N = IA(2,0)"},
      {u"N = IA(3/2,0)", u"N = IA(1,0)"},
      {u"N = IA(1.5,2.9)", u"N = IA(1,2)"},
      {u"N = IA((7)/2,1)", u"N = IA(3,1)"},
      {u"Poke 57344,BA(F,1)", u"Poke 57344,BA(INT(F),1)"},
      {u"If IA(F,1) = 3 Then R = 1", u"If IA(INT(F),1) = 3 Then R = 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.written));
    const Page plain = Generate(dim + c.plain);
    EXPECT_FALSE(plain.refused) << platform::NarrowToBytes(plain.messages);
    ExpectAsPlain(plain, Generate(dim + c.written));
  }
}

// An element is its entry however its index is written (blanks, leading
// zeros, "$"), wherever a statement tells an element by its text; a written
// index outside the array is refused there, as when the element is read or
// assigned.
TEST_F(EnclosedOperands, ElementsAreTheirEntriesHoweverTheirIndexesAreWritten) {
  const struct {
    const char16_t *written, *plain;
  } cases[] = {
      {u"For A = 0 To AI( 1 )\r\nNext A", u"For A = 0 To AI(1)\r\nNext A"},
      {u"For A = 0 To AI (01)\r\nNext A", u"For A = 0 To AI(1)\r\nNext A"},
      {u"For N = 9 To AB($2) Step -1\r\nNext N", u"For N = 9 To AB(2) Step -1\r\nNext N"},
      {u"GetCollision A,AB( 1 ),AB(01),8,8,10,10,8,8", u"GetCollision A,AB(1),AB(1),8,8,10,10,8,8"},
      {u"GetCollision N,AI($1),(AI(2 )),M,M,10,10,8,8", u"GetCollision N,AI(1),AI(2),M,M,10,10,8,8"},
      {u"GetAddressVar N,AB( 1 )", u"GetAddressVar N,AB(1)"},
      {u"GetAddressVar N,NAMES (02)", u"GetAddressVar N,NAMES(2)"},
      {u"LoadData 0,NAMES( 1 ),$C000", u"LoadData 0,NAMES(1),$C000"},
      {u"SaveData 0,NAMES($1),$C000,10", u"SaveData 0,NAMES(1),$C000,10"},
      {u"GetPoint AB( 1 ),10,10", u"GetPoint AB(1),10,10"},
  };
  ExpectEachAsPlain(cases);
  const struct {
    const char16_t *statement, *element;
  } outside[] = {
      {u"AB(5) = 1", u"AB(5)"},
      {u"AB(-1) = A", u"AB(-1)"},
      {u"AI(300) = N", u"AI(300)"},
      {u"AB(A) = AB(2+3)", u"AB(2+3)"},
      {u"R = AB( 5 )", u"AB(5)"},
      {u"For A = 0 To AI(5)\r\nNext A", u"AI(5)"},
      {u"GetCollision A,AB(5),1,8,8,10,10,8,8", u"AB(5)"},
      {u"GetAddressVar N,AB( 5 )", u"AB( 5 )"},
      {u"LoadData 0,NAMES(10),$C000", u"NAMES(10)"},
      {u"GetPoint AB(5),10,10", u"AB(5)"},
      {u"Poke 57344,AB($5)", u"AB($5)"},
  };
  ExpectEachRefusedOutside(outside);
}

// Every statement that names an element as its target, text, table or
// loop variable takes it however its index is written: with blanks, leading
// zeros, a "$" number in either letter case, in parentheses, or as written
// numbers with operators (N(2-1) is N(1)).
TEST_F(EnclosedOperands, EveryStatementTakesAnElementHoweverItsIndexIsWritten) {
  const char16_t* const statements[] = {
      u"GetFileName 1,NAMES,NAMES@", u"GetFileName AB@,NAMES,S", u"GetDate AI@,AB@,AB(2),AB@",
      u"GetTime AB@,AI@,AB@", u"DrawText AB@,AI@,15,0,NAMES@", u"SetPalette AB@", u"DrawAttrSprites AI@",
      u"For AB@ = 1 To 5\r\nNext AB@", u"For AI@ = 0 To 9 Step 3\r\nNext AI(1)", u"For AB@ = 1 To 5\r\nNext",
      u"For A = 0 To AI@\r\nNext A", u"For N = 9 To AB@ Step -1\r\nNext N", u"For F = 0 To AI@\r\nNext F",
      u"GetCollision A,AB@,AB@,8,8,10,10,8,8", u"GetCollision N,AI@,AI(2),M,M,10,10,8,8", u"GetAddressVar N,AB@",
      u"GetAddressVar AI@,NAMES@", u"LoadData 0,NAMES@,$C000", u"SaveData 0,NAMES@,$C000,10",
      u"GetFiles 0,NAMES,AB@", u"GetFiles AB@,NAMES,CNT", u"GetPoint AB@,10,10", u"Poke 57344,AB@"};
  const char16_t* const indexes[] = {u"( 1 )", u" (1)", u"(01)", u"($1)", u"( $a - 9 )", u"($A-9)", u"((1))",
                                     u"(2-1)", u"(0+1)", u"(3/2)", u"((3-1)*2-3)"};
  for (const char16_t* statement : statements) {
    const Page plain = Generate(ReplaceAll(statement, u"@", u"(1)"));
    EXPECT_FALSE(plain.refused) << platform::NarrowToBytes(statement) << ": " << platform::NarrowToBytes(plain.messages);
    for (const char16_t* index : indexes) {
      const String written = ReplaceAll(statement, u"@", index);
      SCOPED_TRACE(platform::NarrowToBytes(written));
      ExpectAsPlain(plain, Generate(written));
    }
  }
  // An index outside its array is named as written, wherever it stands.
  const struct {
    const char16_t *statement, *element;
  } outside[] = {
      {u"GetDate AI(3+3),A,C,A", u"AI(3+3)"},  {u"GetTime AB(5),A,C", u"AB(5)"},
      {u"DrawText 1,2,15,0,NAMES( 10 )", u"NAMES( 10 )"}, {u"SetPalette AB(2+3)", u"AB(2+3)"},
      {u"DrawAttrSprites AI($5)", u"AI($5)"},  {u"GetFiles 0,NAMES,AB(9-4)", u"AB(9-4)"},
      {u"For AB(2+3) = 1 To 5\r\nNext", u"AB(2+3)"},
  };
  ExpectEachRefusedOutside(outside);
}

// ---- Pages written plainly ---------------------------------------------------

uint64_t Fnv1a(const String& text) {
  uint64_t h = 1469598103934665603ULL;
  for (char16_t c : text) {
    h ^= static_cast<uint64_t>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Every plain statement of the tables above, and more forms of each family.
std::vector<String> PlainForms() {
  std::vector<String> forms;
  for (const char16_t* left : kSides)
    for (const char16_t* right : kSides)
      for (const char16_t* op : {u"=", u"<>", u"<", u">", u"<=", u">="})
        forms.push_back(String(u"If ") + left + u" " + op + u" " + right + u" Then R = 1 Else R = 2");
  for (const char16_t* side : kSides) {
    const String s = side;
    for (const String& form : {u"If " + s + u" Then R = 1", u"If " + s + u" = 5 And C > 2 Then R = 1",
                               u"If {" + s + u" = 5 Or C > 2} And A < 9 Then R = 1", u"Print " + s,
                               u"Print " + s + u";", u"Print " + s + u","})
      forms.push_back(form);
  }
  for (const char16_t* form :
       {u"Dim X As Byte = 5", u"Dim X As Byte = 300", u"Dim X As Byte = $7", u"Dim X As Byte = -5",
        u"Dim X As Int = 300", u"Dim X As Int = $7FFF", u"Dim X As Int = -5", u"Dim X As Int =",
        u"Dim X As Float = -2.5", u"Dim X As Float = 1", u"Dim X As String = \"AB\"", u"Dim X As String = \"\"",
        u"Dim X As Byte At $E001", u"Dim X As Int At 57346", u"DataS \"AB\"\r\nReadS S", u"DataS AB,CD",
        u"DataB 5,6\r\nReadB A", u"SetVDP 1,5", u"SetVDP 9,5", u"SetVDP 24,5", u"SetVDP A,5", u"SetVDP N,C",
        u"LoadData 0,\"A.DAT\",$C000", u"LoadData 0,S,$C000", u"LoadDataToVram 0,\"A.DAT\",0",
        u"SaveData 0,S,$C000,10", u"SaveDataFromVram 0,\"A.DAT\",0,10", u"For A = 1 To 9 Step 2\r\nNext A",
        u"For N = 1 To M Step -1\r\nNext N", u"For F = 0 To 1 Step 0.25\r\nNext F", u"For A = 1 To $9\r\nNext A",
        u"GetFiles 0,NAMES,CNT", u"GetFiles A,NAMES,CNT", u"GetFiles N,NAMES,CNT", u"GetFileName 1,NAMES,S",
        u"A = GETKEY(KEYA)", u"N = GETKEY(64)", u"ReadB A", u"GetTime A,C,CNT", u"GetPoint A,10,10",
        u"GetDate N,A,C,CNT", u"Goto Done", u"Gosub Done", u"Restore Done", u"GetAddressLine N,Done",
        u"GetAddressVar N,S", u"Poke $C000,A", u"Locate A,C", u"Color 15,1,1", u"Sound 7,A", u"Vpoke 0,A",
        u"Pset (10,10),A", u"Line (0,0)-(9,9),7,B", u"Circle (9,9),5,3", u"PutSprite 0,(100,50),15,0"})
    forms.push_back(form);
  // Dim values and addresses, AsmLine, GETKEY, Print and GetAddressVar as
  // they were written before their unusual forms were given words.
  for (const char16_t* form :
       {u"Dim X As Byte = $FF", u"Dim X As Byte = $0F", u"Dim X As Byte = 3.7", u"Dim X As Byte = 255",
        u"Dim X As Int = $1234", u"Dim X As Int = $00FF", u"Dim X As Int = 65535", u"Dim X As Int = -32768",
        u"Dim X As Int = 1.5", u"Dim X As Float = 1.5", u"Dim X As Float = 1,5", u"Dim X As Float = $10",
        u"Dim X As Float = -0.25", u"Dim X As String = \"IT'S\"", u"Dim X As String = \"A B\"",
        u"Dim X As String = \"(AB)\"", u"Dim X, Y As Byte = 7", u"Dim X(3,4), Y As Byte", u"Dim X(3) As Int",
        u"Dim X, Y As String", u"Dim X As Byte At $E010", u"Dim X As Byte At 57360", u"Dim X As Float At $E010",
        u"Dim X As String At $E100", u"Dim X As Int At $C000", u"Dim X As Byte At 65535", u"AsmLine \"ld a,7\"",
        u"AsmLine \"nop\"", u"AsmLine \"ld (var_A),a\"", u"AsmLine \"\"", u"A = GETKEY(KEY0)", u"N = GETKEY($40)",
        u"R = GETKEY(A)", u"R = GETKEY(KEYA) + 1", u"Print A;N", u"Print \"X\";A;", u"Print A,N",
        u"GetAddressVar N,A", u"GetAddressVar N,F", u"GetAddressVar N, A", u"GetAddressVar N,AB",
        u"GetAddressVar (N),A", u"GetAddressVar N,Q", u"If Not A = 1 Then R = 1", u"If Not {A = 1} Then R = 1"})
    forms.push_back(form);
  // Operands that are one whole hexadecimal number or do not begin with one.
  for (const char16_t* statement :
       {u"Poke @,7", u"Poke 57344,@", u"Vpoke @,A", u"Vpoke 0,@", u"Locate @,5", u"Color @,4,5", u"Sound 7,@",
        u"Pset (@,5),7", u"PutSprite 0,(@,50),@,0", u"For A = 1 To @\r\nNext A", u"For N = 1 To @\r\nNext N",
        u"For F = 0 To @\r\nNext F"})
    for (const char16_t* operand : {u"$E005", u"$0F", u"$0", u"$12345", u"A+$10", u"A + 1", u"N*2", u"57345"})
      forms.push_back(ReplaceAll(statement, u"@", operand));
  for (const char16_t* form : {u"Line (0,180)-(9,190),4,BF", u"Line (0,0)-(9,9),4,BF,Xor", u"Line (0,0)-(9,9),4,B,And",
                               u"Line -(9,9),4,B,Or", u"Pset (5,5),3,Or", u"Pset (5,5),3,Xor"})
    forms.push_back(form);
  // Statement operands that are one written number, a variable, an element
  // with a written index, or computed (written with blanks); a For's end of
  // each kind; arrays sized and their elements written plainly.
  for (const char16_t* statement :
       {u"Poke 57344,@", u"Poke @,7", u"Vpoke @,7", u"Locate @,5", u"Color @,4,5", u"Screen @", u"Sound 7,@",
        u"SetVDP 1,@", u"Pset (@,5),7", u"Line (0,0)-(@,9),7", u"Circle (9,9),@,3", u"Paint (9,9),@,3",
        u"GetPoint A,@,10", u"PutSprite 0,(@,50),15,0", u"SetColorSprite 5,@", u"SetColorSprite @,5",
        u"SetAttrSprites 1,@,2", u"DrawText @,20,15,0,\"HI\"", u"PlayEffect @", u"For A = 1 To @\r\nNext A",
        u"For N = 1 To @\r\nNext N", u"For F = 0 To @\r\nNext F"})
    for (const char16_t* operand : {u"7", u"2.5", u"+3", u"(5)", u"A", u"N", u"F", u"AB(1)", u"AI(2)", u"1 + 2 + 3",
                                    u"-1 + 6", u"10 - 2 - 3", u"$9 - 0", u"A + 1", u"AB(1) + 1"})
      forms.push_back(ReplaceAll(statement, u"@", operand));
  for (const char16_t* form :
       {u"For A = 0 To AI(1)\r\nNext A", u"For N = 9 To AI(1) Step -1\r\nNext N", u"For C = 0 To AB(A)\r\nNext C",
        u"For F = 0 To AB(2)\r\nNext F", u"GetCollision A,AB(1),AB(2),8,8,10,10,8,8",
        u"GetCollision N,AI(1),AI(2),M,M,10,10,8,8", u"GetAddressVar N,AB(1)", u"GetAddressVar N,NAMES(2)",
        u"LoadData 0,NAMES(1),$C000", u"SaveData 0,NAMES(1),$C000,10", u"Dim X(6) As Byte", u"Dim X(3,2) As Byte",
        u"Dim X(32) As Int", u"Dim X( 4 ) As Float", u"Dim X(6) As Byte\r\nX(5) = 1", u"AB(4) = 1", u"AB(0) = A",
        u"A = AB(4)", u"AI(4) = N", u"A = AB(A)", u"AB(A) = 1", u"AB(A + 1) = AB(4) + 1",
        u"Dim X As Int At $FFFE", u"Dim X As Float At $E000", u"Dim X As Byte At 0"})
    forms.push_back(form);
  // DrawText, For .. Step and GetCollision in their plain forms.
  for (const char16_t* form :
       {u"DrawText 10,20,15,0,S", u"DrawText A,N,C,0,\"HI\"", u"DrawText AB(1),AI(2),15,0,\"A,B\"",
        u"DrawText 10, 20, 15, 0, T", u"For A = 9 To 1 Step -2\r\nNext A", u"For N = 0 To 100 Step 10\r\nNext N",
        u"For N = 100 To 0 Step -25\r\nNext N", u"For F = 1 To 0 Step -0.5\r\nNext F",
        u"For A = 1 To 9 Step +2\r\nNext A", u"For N = 1 To M Step (3)\r\nNext N", u"For F = 0 To 2 Step .5\r\nNext F",
        u"For F = 2 To 0 Step -.5\r\nNext F", u"For F = 0 To 2 Step 1.\r\nNext F", u"For A = 0 To 20 Step 05\r\nNext A",
        u"GetCollision A,C,CNT,8,8,10,10,8,8", u"GetCollision A,N,M,16,16,100,90,8,8",
        u"GetCollision A,1,2,3,4,5,6,7,8", u"GetCollision R,$10,2,3,4,5,6,7,8", u"GetCollision A, C, CNT,8,8,10,10,8,8",
        u"GetCollision 49152,C,CNT,8,8,10,10,8,8"})
    forms.push_back(form);
  // Texts made by conversions, written numbers with a sign, and texts
  // compared in an If.
  for (const char16_t* form :
       {u"S = STR(F)", u"S = STR(N)", u"S = STR(A)", u"S = STR(1.5)", u"S = STR(-3)", u"S = STR(40000)",
        u"S = STR(-32768)", u"S = \"\" + STR(F)", u"S = HEX(N)", u"S = HEX(F)", u"S = HEX(-5)", u"S = CHR(A)",
        u"S = CHR(F)", u"S = CHR(65)", u"S = CHR(-5)", u"S = CHR(-128)", u"NAMES(2) = STR(F)",
        u"Print -32768", u"Print 32767", u"Print 40000", u"Print -1.5", u"Print (-5)", u"Print (-1.5)",
        u"Print -5 * 2", u"Print STR(-5)", u"F = -5 * G", u"F = (-5) * G", u"N = -5 * 2", u"F = -32768",
        u"F = -40000", u"N = (-5) + N", u"If S = T Then R = 1 Else R = 2", u"If S = \"AB\" Then R = 1",
        u"If \"AB\" = S Then R = 1", u"If S + \"X\" = T Then R = 1", u"If S <> S + \"P\" Then R = 1",
        u"If S + \"X\" = S + \"Y\" Then R = 1", u"If \"ABC\" = \"ABD\" Then R = 1",
        u"If S < T And A = 1 Then R = 1", u"If {S = T Or S > \"B\"} And A < 9 Then R = 1",
        u"If NAMES(1) = S Then R = 1"})
    forms.push_back(form);
  // Written numbers worked out together whose values stay in -32768..65535,
  // and INT into each type.
  for (const char16_t* form :
       {u"Print -5 * 3 - 1", u"N = -5 * 3 - 1", u"Print -32768 + 1", u"Print -100 - 100", u"Print 1 - 2 - 3 - 4",
        u"N = (-200) * (-300)", u"Print (-200) * (-300)", u"Print (-20) * 10 + 5", u"F = -32767 - 1",
        u"Print 200 * 300", u"Print 60000 - 70000", u"Print 40000 * 2 - 70000", u"Print -40000 + 50000",
        u"F = (-5) * (-5) * 4", u"N = 2 - 5 * 2", u"A = -1 + 2", u"S = CHR(-100 + 165)", u"N = -32768 - 0",
        u"F = -3 * -4 * N", u"Print 65535 + 0", u"N = INT(F)", u"A = INT(F)", u"N = INT(N)", u"A = INT(A)",
        u"N = INT(3.7)", u"A = INT(3.7)", u"F = INT(N)", u"F = INT(A)", u"F = INT(3.7)", u"F = INT(32767.5)",
        u"F = INT(-3.7)", u"F = INT(G)", u"F = INT(F)", u"AI(1) = INT(F)", u"N = INT(F) + 1", u"N = INT(F) * 2",
        u"N = INT(F) % 7", u"Print INT(F)", u"If INT(F) > 5 Then R = 1", u"N = INT(F * 100 + 0.5)"})
    forms.push_back(form);
  // Byte arguments of the built-in functions, sprites low on the screen and
  // drawing with an operation.
  for (const char16_t* form :
       {u"A = STICK(0)", u"A = STICK(A)", u"A = STICK(-1)", u"A = STICK(-128)", u"A = STICK(255)", u"A = STICK(N+1)",
        u"A = STRIG(1)", u"A = STRIG(-128)", u"A = STRIG(C)", u"A = PAD(0)", u"A = PAD(-128)", u"A = INP($A8)",
        u"A = INP(A)", u"A = INP(-1)", u"A = INP(-128)", u"A = INP(255)", u"N = INP(F)", u"S = CHR(-1)",
        u"S = CHR(255)", u"A = STICK(0) + INP(-5)", u"A = STICK(-(5))", u"A = STICK(0-5)",
        u"PutSprite 1,(0,209),10,0", u"PutSprite 1,(0,217),10,0", u"PutSprite 1,(0,N),10",
        u"Line (70,20)-(110,50),15,BF,Xor", u"Line (70,20)-(110,50),15,B,Xor", u"Line (0,0)-(9,9),4,BF,Or",
        u"DrawText 8,8,15,3,S"})
    forms.push_back(form);
  // File statements, words in each accepted letter case, numbers with an
  // exponent, target sections, jumps of numbered pages and nested calls, as
  // they were written before their respelled forms were read alike.
  for (const char16_t* form :
       {u"SaveData 0,\"A.DAT\",N,512", u"LoadData 0,S,N", u"LoadDataToVram 0,\"P.SC5\",0",
        u"SaveDataFromVram 0,S,N,M", u"LoadMusic 0,\"song\"", u"LoadEffect 0,\"boom\"", u"ReadSector 0,0,$C000",
        u"WriteSector A,N,M", u"GetFiles A,NAMES,CNT", u"GetFileName A,NAMES,T", u"Dim X As Int At $E000",
        u"Dim X As INT At $E000", u"Dim X As int At 57344", u"Dim X As BYTE", u"Dim X As float",
        u"Dim X As STRING = \"A\"", u"Dim X As string At $E100", u"If A = 1 And C = 2 Then R = 1",
        u"If A = 1 AND C = 2 Then R = 1", u"If A = 1 and C = 2 Then R = 1", u"If A = 1 Or C = 2 Then R = 1",
        u"If A = 1 OR C = 2 Then R = 1", u"If A = 1 or C = 2 Then R = 1", u"If A = 1 Xor C = 2 Then R = 1",
        u"If A = 1 XOR C = 2 Then R = 1", u"If A = 1 xor C = 2 Then R = 1",
        u"If {A = 1 Or C = 2} And S = \"AND\" Then R = 1", u"If A Or C Then R = 1", u"A = GETKEY(KEYSPACE)",
        u"F = G * 5E2", u"F = 5E2 * G", u"N = N & 5E2", u"N = 5E2 - N", u"F = G / 2.5E-3", u"Print 1.5E3",
        u"#IF TARGET=\"ROM\" THEN\r\nPrint 1\r\n#ENDIF", u"#IF TARGET=\"DISK\" THEN\r\nPrint 1\r\n#ENDIF",
        u"10 Goto 20\r\n20 Goto 10", u"10 Gosub 20\r\n20 Return", u"10 If A = 1 Then Goto 20\r\n20 Goto 20",
        u"10 A = 1 : Goto 20 : Gosub 20\r\n20 Goto 20", u"10 Restore 20\r\n20 DataB 1", u"10 GetAddressLine N,20\r\n20 Goto 20",
        u"N = ABS(ABS(ABS(N)))+1", u"N = AI(AI(AI(1)))+1", u"N = ((((N+1))))+1", u"S = S + (T + (S + T))"})
    forms.push_back(form);
  // Names near the compiler's own (work cells, results, element labels) and
  // texts of every kind of character the assembler takes inside quotes.
  for (const char16_t* form :
       {u"Dim VARIA As Int\r\nVARIA = N * 2 + M * 3 + VARIA\r\nPrint VARIA",
        u"Dim VAR1 As Byte\r\nDim RISUL As Float\r\nRISUL = F * G + VAR1\r\nIf VAR1 = RISUL Then R = 1",
        u"Dim A_1 As Byte\r\nA_1 = 5\r\nDim B_2(3) As Int\r\nB_2(1) = N",
        u"Dim FA(3) As Float\r\nFA(2) = F * 2\r\nF = FA(2) + FA(1)",
        u"Dim SA(2,3) As String\r\nSA(1,2) = S + T\r\nPrint SA(1,2)",
        u"Dim IA(4,2) As Int\r\nIA(3,1) = N\r\nN = IA(3,1) * IA(7)",
        u"Dim X_b As Byte\r\nDim Y As Float\r\nY = F\r\nX_b = A",
        u"N = (N + 1) * (M + 2) - (N - 3) * (M - 4)", u"F = (F + 1) / (G - 2) * (F + G)",
        u"S = S + T + \"X\" + S", u"S = \"IT'S\" + T", u"S = \"'\"", u"S = \"A'B'C\"", u"S = \"A;B:C\"",
        u"S = \"\u00E9\u00E7\u00A3\u00FF\u007F\"", u"AB(1) = 2\r\nNAMES(1) = \"IT'S\"", u"NAMES(N) = \"AB\"",
        u"Print \"IT'S\"", u"Print \"A;B:C\"", u"Print \"\u00E9\u00FF\"", u"If S = \"IT'S\" Then R = 1",
        u"If S = \"\u00E9\" Then R = 1", u"If S = \"A B\" Or T = \"C\" Then R = 1", u"DataS \"IT'S\",\"\u00E9\"",
        u"DataS \"A;B\"\r\nReadS S", u"Dim X As String = \"A;B:C\"", u"Dim X As String = \"\u00E9\u00FF\"",
        u"DrawText 10,20,15,0,\"IT'S\"", u"LoadData 0,\"A.DAT\",$C000\r\nSaveData 0,\"B.DAT\",$C000,10"})
    forms.push_back(form);
  // Inline assembly of quoted texts, restarts, bit numbers and modes as the
  // assembler always took it.
  for (const char16_t* form :
       {u"AsmLine \"rst 38H\"", u"AsmLine \"rst 8H\"", u"AsmLine \"rst 0\"", u"AsmLine \"im 1\"",
        u"AsmLine \"bit 7,a\"", u"AsmLine \"set 0,(ix+1)\"", u"AsmLine \"res 3,(hl)\"",
        u"AsmLine \"db 'AB',0\"", u"AsmLine \"defb 'A B',1\"", u"AsmLine \"db 'A;B:C',2\"",
        u"AsmLine \"cp ','\"", u"AsmLine \"ex af,af'\"", u"AsmLine \"ld a,'A'+1\"",
        u"AsmLine \"nop \\ nop\""})
    forms.push_back(form);
  // Sector operands of each kind, byte arguments worked out from written
  // numbers, and texts with control characters.
  for (const char16_t* form :
       {u"ReadSector 0,57340,$C000", u"ReadSector A,N,M", u"ReadSector (A),N+1,M", u"ReadSector 0,F,M",
        u"ReadSector A+1,N*2+M,AI(1)", u"WriteSector 1,AI(N)+AB(A)*2,M-N", u"WriteSector 0,N*M+N*M-N,M",
        u"WriteSector C,AB(1),$C000", u"ReadSector F,G,N", u"A = STICK(1+2)", u"A = STICK(-100-28)",
        u"A = STICK(( 3 ))", u"A = STICK($10+1)", u"A = STICK(-(128))", u"A = INP($A8+1)", u"S = CHR(60+5)",
        u"A = STRIG(0+1)", u"A = PAD(2*3)", u"A = INP(255-0)", u"S = CHR(-1-0)", u"A = STICK(A+1-1)",
        u"Dim X As String = \"A\tB\"", u"Dim X As String = \"\x1F\x02\"", u"S = \"A\x01B\"",
        u"N = N+(N+(N+(N+(N+(N+(N+1))))))"})
    forms.push_back(form);
  // Elements as targets, texts, palettes, attribute tables and a For's
  // variable; INT of written numbers of every size; the string length and
  // the variables' address set by their directives.
  for (const char16_t* form :
       {u"GetFileName 1,NAMES,NAMES(1)", u"GetFileName AB(1),NAMES,S", u"GetFileName AI(1),NAMES,NAMES(2)",
        u"GetDate AI(1),AB(1),AB(2),AB(0)", u"GetDate N,AI(1),AI(2),A", u"GetTime AB(1),AB(2),AB(0)",
        u"GetTime AI(1),AI(2),AI(0)", u"DrawText 10,20,15,0,NAMES(1)", u"DrawText AB(1),AI(2),15,0,NAMES(2)",
        u"SetPalette AB", u"SetPalette AB(1)", u"SetPalette AI(1)", u"DrawAttrSprites N", u"DrawAttrSprites AI(1)",
        u"For AB(1) = 1 To 5\r\nNext AB(1)", u"For AI(2) = 0 To 9 Step 3\r\nNext",
        u"For AB(1) = 1 To AI(1)\r\nNext AB(1)", u"For A = 0 To AI(A)\r\nNext A", u"For N = 0 To AB(1)\r\nNext N",
        u"GetFiles 0,NAMES,AB(1)", u"GetFiles AB(1),NAMES,CNT", u"GetCollision A,AB(0),AB(1),AB(2),AB(3),1,2,3,4",
        u"SaveData 0,NAMES(2),$C000,10", u"A = AB(1)", u"AB(1) = A", u"N = INT(3E9)", u"A = INT(3E9)",
        u"F = INT(3E9)", u"N = INT(-3E9)", u"F = INT(-3E9)", u"N = INT(70000.5)", u"N = INT(-70000.5)",
        u"N = INT(32767.5)", u"N = INT(-32768.5)", u"N = INT(40000)", u"A = INT(300.5)", u"Print INT(3E9)",
        u"N = INT(1E10)", u"F = INT(1E10)", u"N = INT(2147483648)", u"N = INT(-2147483649)",
        u"#SetVarAddress = $9000\r\nDim X As Byte\r\nX = 5", u"#SetVarAddress=36864\r\nDim X As Int",
        u"#LenStrings = 7\r\nDim X As String\r\nX = S", u"#LenStrings=7\r\nDim X As String"})
    forms.push_back(form);
  // Jumps to line numbers with zeros inside, target sections in their
  // accepted spellings, whole-number loops with computed or fractional
  // steps and ends, and large numbers in sums.
  for (const char16_t* form :
       {u"10 Goto 100\r\n100 Gosub 10", u"10 Restore 100\r\n100 DataB 1", u"10 GetAddressLine N,100\r\n100 Goto 10",
        u"#if target=\"rom\" then\r\nPrint 1\r\n#endif", u"#IF TARGET=\"ROM\" THEN ' cart\r\nPrint 1\r\n#ENDIF",
        u"#If Target=\"Disk\" Then\r\nPrint 1\r\n#EndIf", u"For N = 1 To 6 Step 2\r\nNext N",
        u"For N = 1 To 6 Step 4/2\r\nNext N", u"For A = 1 To 6 Step 4/2\r\nNext A", u"For A = 6 To 0 Step -4/2\r\nNext A",
        u"For F = 1 To 6.0 Step 2.0\r\nNext F", u"For F = 0 To 2 Step 0.50\r\nNext F", u"For N = 6 To 1 Step -2\r\nNext N",
        u"For N = 1 To 6 Step 2.5\r\nNext N", u"For A = 1 To 6.5\r\nNext A", u"For N = 1.0 To 6\r\nNext N",
        u"For N = 1 To 6 Step 1,5\r\nNext N", u"Print $7FFFFFFF + 1", u"Print 2147483648 + 1", u"N = $7FFFFFFF + 1",
        u"N = 2147483648 + 1", u"F = 2147483648 + 1", u"N = $FFFF + 1", u"Print 2147483648"})
    forms.push_back(form);
  // Chains of parenthesised negative numbers whose value stays an INT.
  for (const char16_t* form :
       {u"N = (-200)*(-300)", u"N = (-200)*(-300)+N", u"Print (-200)*(-300)", u"F = (-100)*(-100)/2",
        u"N = (-2)*(-3)/2", u"A = (-16)*(-16)-1", u"N = (-181)*(-181)-N"})
    forms.push_back(form);
  // Products with a written number first, on either side of a variable, and
  // written numbers that no 16 bits hold standing first.
  for (const char16_t* form :
       {u"N = 25173 * N + 13849", u"N = N * 25173 + 13849", u"N = 30273 * N", u"N = 2 * N", u"N = 4 * M + 1",
        u"N = -32768 * M", u"F = 30273 * N + 0", u"F = 30273 * N", u"A = 300 * N", u"N = 300 * A",
        u"If 30273 * N + 0 = 8046 Then R = 1", u"N = 5 - N", u"N = 1 + N", u"F = 7405342 * N + 0",
        u"F = 7405342 * N", u"N = 7405342 * N", u"N = 7405342 * A", u"A = 7405342 * N", u"A = 7405342 * A",
        u"F = -300000 * N", u"F = 65536 + N + 0", u"N = 65536 + N", u"N = 70000 - A", u"F = 4608 * 65537 + N - 4",
        u"N = N * 7405342 + 0", u"N = 70000 * INT(F) + 1", u"N = INT(F) * 70000 + 1", u"Print 70000 * N",
        u"Print 30273 * N"})
    forms.push_back(form);
  // Calls on sums of written numbers that take their bits, operators that
  // do not fold, byte operands taken from HL, "$" numbers with their signs
  // and texts holding a "$"; then operands of written numbers and operators,
  // folded "&", "|", "~" and STR of an INT worked out from written numbers.
  for (const char16_t* form :
       {u"A = PEEK(40000+1)", u"S = HEX(200*300)", u"S = STR(60000)", u"S = STR(N*M)", u"S = STR(100*300)",
        u"S = STR(70000/2)", u"F = SQR(100*300)", u"N = (7 + 6) * A", u"N = A & 7", u"N = N & 7 * 2",
        u"N = 7 % 3 * 2", u"F = 2 ^ 3 * 2", u"N = (A & N) * 2", u"DrawBlock 0,0,256,1", u"SetColorSprite 0,15",
        u"DrawText 10,20,N,A,\"HI\"", u"N = -$10", u"Poke 57344,-$10", u"Print \"$-10\"",
        u"If N = $10 Then R = 1", u"GetCollision A,-8,1,8,8,10,10,8,8", u"For N = 0 To 211/6\r\nNext N",
        u"For A = 0 To 211 / 6\r\nNext A", u"SetColorSprite 0,-2",
        u"Poke 57344,9+1", u"Poke 57344,9 + 1", u"Poke 57344,299+1", u"Poke 150*2,7", u"SetVDP 7+1,0",
        u"Sound 15+1,77", u"Vpoke 69999+1,0", u"DrawText 10,20,300,0,\"HI\"", u"SetColorSprite 0,150*2",
        u"Poke 57344,$-10", u"S = STR(200*300)", u"F = SQR(200*300)", u"F = (7 & 6) * 32768 + 1",
        u"F = 7 & 6 * 32768 * 14", u"N = ($F0 | $0F) + A", u"N = ($FF ~ $F0) * A"})
    forms.push_back(form);
  // Elements of two indexes, signs after an operator, leading "+" signs,
  // an empty Then, comparisons and loops refused in words, and joined texts
  // printed whole.
  for (const char16_t* form :
       {u"Dim IA(4,3) As Int\r\nN = IA(N,M)", u"Dim IA(4,3) As Int\r\nN = IA(A+1,N%3)",
        u"Dim IA(4,3) As Int\r\nN = IA(AI(1),INT(F))", u"Dim IA(4,3) As Int\r\nN = IA(N & 3,1)",
        u"Dim IA(4,3) As Int\r\nIA(N,M) = A", u"Dim IA(4,3) As Int\r\nIA(N-1,M*2) = IA(M,N)+1",
        u"Dim SA(2,3) As String\r\nS = SA(A,N)", u"Dim BA(4,3) As Byte\r\nPoke 57344,BA(N,1)",
        u"Dim IA(4,3) As Int\r\nIf IA(N,M) = 3 Then R = 1", u"Dim IA(4,3) As Int\r\nN = IA(2,1)",
        u"Dim IA(4,3) As Int\r\nN = IA(N,-1+2)", u"Dim IA(4,3) As Int\r\nN = IA(N/2,1)",
        u"Dim IA(4,3) As Int\r\nN = IA(F,G)", u"Dim IA(4,3) As Int\r\nIA(F,1) = N",
        u"Dim FA(4,3) As Float\r\nF = FA(N/2,N/3)", u"Dim IA(4,3) As Int\r\nN = IA(3/2,0)",
        u"N = 2 * -3 & 255", u"N = 1 - -2 ^ 2", u"N = 5 + -N | 11400", u"F = N * -32767", u"N = N * -3",
        u"N = A * -N ^ 2", u"N = -N * 2", u"N = N - -M", u"R = +5", u"N = +N", u"Print +5", u"Print +1.50",
        u"For N = +1 To 3\r\nNext N", u"S = CHR(+65)", u"SetVDP +7,5", u"N = 2*(+1)", u"If A Then",
        u"If A Then Else R = 2", u"If A Then R = 1", u"For N = 1 To 2\r\nFor M = 1 To 2\r\nNext M,N",
        u"R = (N > 5)", u"Print S + \"XY\"", u"Print S + CHR(88) + \"Y\"", u"Print S + STR(12)",
        u"Print STR(N+1)", u"Print CHR(65)", u"Print NAMES(1) + T", u"Print NAMES(N)"})
    forms.push_back(form);
  return forms;
}

std::string FixturePath() { return std::string(VORLANE_TESTS_DIR) + "/driver/fixtures/plain_forms.txt"; }

// VORLANE_WRITE_PLAIN_FORMS=1 writes the fixture from the code this build
// generates, which is how it was taken.
TEST_F(EnclosedOperands, PagesWrittenPlainlyGenerateTheCodeTheyAlwaysHave) {
  const std::vector<String> forms = PlainForms();
  if (std::getenv("VORLANE_WRITE_PLAIN_FORMS")) {
    std::ofstream out(FixturePath(), std::ios::binary);
    for (const String& form : forms) {
      const Page page = Generate(form);
      out << std::hex << Fnv1a(page.code + u"|" + page.messages) << "\t"
          << platform::NarrowToBytes(ReplaceAll(form, u"\r\n", u" / ")) << "\n";
    }
    GTEST_SKIP() << "wrote " << FixturePath();
  }
  std::map<std::string, std::string> expected;
  std::ifstream in(FixturePath(), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) expected[line.substr(tab + 1)] = line.substr(0, tab);
  }
  ASSERT_FALSE(expected.empty()) << FixturePath();
  int checked = 0;
  for (const String& form : forms) {
    const std::string key = platform::NarrowToBytes(ReplaceAll(form, u"\r\n", u" / "));
    auto it = expected.find(key);
    if (it == expected.end()) continue;  // a form the fixture predates
    const Page page = Generate(form);
    std::ostringstream hash;
    hash << std::hex << Fnv1a(page.code + u"|" + page.messages);
    EXPECT_EQ(hash.str(), it->second) << key << "\n" << platform::NarrowToBytes(page.messages);
    ++checked;
  }
  EXPECT_GT(checked, 1400);
}

}  // namespace
