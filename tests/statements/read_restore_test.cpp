/*
 * Tests READ into BYTE, INT, FLOAT and STRING targets, and RESTORE. Each READ loads the word at
 * $f6c8 into HL and copies bytes through it into a scratch variable. It then stores the advanced
 * HL back and assigns the scratch to the target using the code that expr::CompileAssignment
 * produces. Several targets repeat this whole sequence in order. RESTORE only loads a label into
 * HL and stores it at $f6c8, and the label's form follows core::g_labelMode.
 */
#include "statements/read_restore.h"

#include <gtest/gtest.h>

#include "core/asm_lines.h"
#include "core/compiler_state.h"
#include "core/dim.h"
#include "expr/entry_points.h"

using namespace statements;

namespace {

using core::Lines;

// BYTE A, B; INT I; INT M(3,3); FLOAT F; STRING S, T.
class ReadRestore : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    // Mode 1 makes a RESTORE argument name a label such as LAB_TABLE; tests that need a numbered
    // LAB100 switch to 0.
    core::g_labelMode = 1;
    for (const char16_t* line : {u"_*dim*_ A _*as*_ BYTE", u"_*dim*_ B _*as*_ BYTE", u"_*dim*_ I _*as*_ INT",
                                 u"_*dim*_ M(3,3) _*as*_ INT", u"_*dim*_ F _*as*_ FLOAT",
                                 u"_*dim*_ S _*as*_ STRING", u"_*dim*_ T _*as*_ STRING"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
  }
  // Adds the line break that separates the assignment from the next copy sequence.
  static String Assignment(const String& text) { return expr::CompileAssignment(text) + u"\r\n"; }
};

// One byte, the pointer advanced by one, the value kept at $C647; the INT copy reads two bytes low
// first into DE and keeps them at $C652.
const String kByteCopy = Lines({u"ld hl,($f6c8)", u"ld a,(hl)", u"inc hl", u"ld ($f6c8),hl", u"ld ($C647),a"});
const String kIntCopy = Lines(
    {u"ld hl,($f6c8)", u"ld e,(hl)", u"inc hl", u"ld d,(hl)", u"inc hl", u"ld ($f6c8),hl", u"ld ($C652),de"});

TEST_F(ReadRestore, ReadByteCopiesAndAssignsEachTargetInOrder) {
  // The pointer is reloaded from $f6c8 for the second target, so B reads the byte after A's.
  String expected = kByteCopy + Assignment(u"A=VARBYT7") + kByteCopy + Assignment(u"B=VARBYT7");
  EXPECT_EQ(CompileReadByteStatement(u"_*readb*_ A,B"), expected);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ReadRestore, ReadIntTakesAnArrayElementWithTwoIndexesAsOneTarget) {
  EXPECT_EQ(CompileReadIntStatement(u"_*readi*_ M(1,2)"), kIntCopy + Assignment(u"M(1,2)=VARINT5"));
  EXPECT_EQ(CompileReadIntStatement(u"_*readi*_  I "), kIntCopy + Assignment(u"I=VARINT5"));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ReadRestore, ReadFloatTakesTwoWords) {
  // Four bytes are read as two words into $C674 and $C676, and the pointer is stored once at the
  // end.
  String copy = Lines({u"ld hl,($f6c8)", u"ld e,(hl)", u"inc hl", u"ld d,(hl)", u"inc hl", u"ld ($C674),de",
                       u"ld e,(hl)", u"inc hl", u"ld d,(hl)", u"inc hl", u"ld ($C676),de", u"ld ($f6c8),hl"});
  EXPECT_EQ(CompileReadFloatStatement(u"_*readf*_ F"), copy + Assignment(u"F=VARFLO7"));
}

// The copy stops at the string length and skips the rest of a longer text,
// so the pointer always ends after the text's 0 byte.
String StringCopy(int first, int room) {
  // B counts the room down with djnz; a 0 byte jumps to first+2 to store the terminator, and when
  // the room runs out the loop at first+1 skips the rest. Each call uses three labels, so the
  // second target starts at 3.
  auto label = [](int n) { return u"label_" + core::IntToText(n); };
  return Lines({u"ld de,$C540", u"ld hl,($f6c8)", u"ld b," + core::IntToText(room), label(first) + u":",
                u"ld a,(hl)", u"inc hl", u"or a", u"jr z," + label(first + 2), u"ld (de),a", u"inc de",
                u"djnz " + label(first), label(first + 1) + u":", u"ld a,(hl)", u"inc hl", u"or a",
                u"jr nz," + label(first + 1), label(first + 2) + u":", u"ld (de),a", u"ld ($f6c8),hl"});
}

TEST_F(ReadRestore, ReadStringCopiesAtMostTheStringLength) {
  String got = CompileReadStringStatement(u"_*reads*_ S,\"T\"");
  core::g_labelCounter = 0;
  // The quoted target "T" is read into T, and both copies use the declared length 15.
  EXPECT_EQ(got, StringCopy(0, 15) + Assignment(u"S=VARSTR5") + StringCopy(3, 15) + Assignment(u"T=VARSTR5"));
  // A length of 255 only changes the count loaded into B.
  core::g_maxStringLength = 255;
  core::g_labelCounter = 0;
  EXPECT_TRUE(core::StartsWith(CompileReadStringStatement(u"_*reads*_ S"), StringCopy(0, 255)));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ReadRestore, RestoreNamesTheProgramLineOrTheFirstDataTable) {
  const String store = u"ld ($f6c8),hl\r\n";
  core::g_labelMode = 0;
  // With mode 0 a number names LAB100; with no argument, or blanks only, both modes use
  // datatable_first.
  EXPECT_EQ(CompileRestoreStatement(u"_*restore*_ 100"), u"ld hl,LAB100\r\n" + store);
  EXPECT_EQ(CompileRestoreStatement(u"_*restore*_"), u"ld hl,datatable_first\r\n" + store);
  core::g_labelMode = 1;
  EXPECT_EQ(CompileRestoreStatement(u"_*restore*_ TABLE"), u"ld hl,LAB_TABLE\r\n" + store);
  EXPECT_EQ(CompileRestoreStatement(u"_*restore*_  "), u"ld hl,datatable_first\r\n" + store);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ReadRestore, RestoreOfWhatNamesNoLineIsASyntaxError) {
  core::g_currentSourceLine = 50;
  for (const char16_t* line : {u"_*restore*_ \"\"", u"_*restore*_ 10 20", u"_*restore*_ A-B"}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_EQ(CompileRestoreStatement(line), u"");
    EXPECT_EQ(core::g_consoleText.text, u"Syntax Error in 50\r\n");
  }
}

TEST_F(ReadRestore, ErrorsOfTheTargets) {
  core::g_currentSourceLine = 30;
  EXPECT_EQ(CompileReadByteStatement(u"_*readb*_"), u"");
  EXPECT_EQ(core::g_consoleText.text, u"Syntax Error in 30\r\n");

  core::g_compileErrorFlag = false;
  core::ConsoleClear();
  CompileReadIntStatement(u"_*readi*_ Q");
  EXPECT_EQ(FirstError(), u"Variable not declared: Q");

  core::g_compileErrorFlag = false;
  core::ConsoleClear();
  String many;
  // The first entry has no comma, giving 202 targets, one over the limit of 201, so nothing is
  // emitted.
  for (int i = 0; i < 202; ++i) many += i ? u",A" : u"A";
  EXPECT_EQ(CompileReadByteStatement(u"_*readb*_ " + many), u"");
  EXPECT_EQ(FirstError(), u"Too many targets: the limit is 201");
}

TEST_F(ReadRestore, LinesThatDoNotStartWithTheirTokenGiveNothing) {
  EXPECT_EQ(CompileReadByteStatement(u"x _*readb*_ A"), u"");
  // Each function checks for its own token only, so a READB line given to the INT or STRING reader
  // produces nothing.
  EXPECT_EQ(CompileReadIntStatement(u"_*readb*_ A"), u"");
  EXPECT_EQ(CompileReadFloatStatement(u"A=1 _*readf*_ F"), u"");
  EXPECT_EQ(CompileReadStringStatement(u"_*readb*_ S"), u"");
  EXPECT_EQ(CompileRestoreStatement(u"x _*restore*_"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
