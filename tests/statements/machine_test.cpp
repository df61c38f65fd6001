/*
 * Tests statements that emit machine-level code: interrupt start and stop, SOUND, variable page
 * selection, raw assembly lines, and storing the address of a variable or a program line. The
 * fixture declares INT P and X. It saves the global target and label mode and restores them in
 * TearDown, since the tests change both. Many checks call SetUp again so that FirstError reports
 * only the next statement's message.
 */
#include "statements/machine.h"

#include <gtest/gtest.h>

#include "core/asm_lines.h"
#include "core/compiler_state.h"
#include "core/dim.h"

using namespace statements;

namespace {

String Lines(std::initializer_list<String> lines) { return core::Lines(lines); }

// INT P and X declared.
class Machine : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    core::CompileDimStatement(u"_*dim*_ P _*as*_ INT");
    core::CompileDimStatement(u"_*dim*_ X _*as*_ INT");
    // Target and label mode are globals that later tests read, so their values are kept for
    // TearDown.
    savedTarget_ = core::g_target;
    savedMode_ = core::g_labelMode;
  }
  void TearDown() override {
    core::g_target = savedTarget_;
    core::g_labelMode = savedMode_;
  }
  int savedTarget_ = 0, savedMode_ = 0;
};

// Calls are switched off first, so no interrupt meets a half-changed routine.
// The interrupt goes to the routine's wrapper (which keeps the fixed RAM of
// the interrupted code), in the routine's page when that page is compiled
// later; the label numbers of numbered programs' wrappers lie far above
// any line number.
TEST_F(Machine, StartInterruptByTarget) {
  const String head = Lines({u"ld hl,$cb7f", u"res 0,(hl)"});
  // Each start shares this head and tail. The middle part holds the value stored from a, which
  // depends on g_target (2 for target 0, 3 for target 1), and an hl load with a REPLACE note that
  // names the page and the label for a later fix-up.
  const String tail = Lines({u"ld ($CB81),hl", u"ld a,$c3", u"ld ($CB80),a", u"ld hl,$cb7f", u"set 0,(hl)"});
  struct Case {
    int target, labelMode;
    const char16_t* line;
    String expected;
  };
  const Case cases[] = {
      {0, 1, u"_*startinterrupt*_ 1,INTR",
       head + Lines({u"ld a,2", u"ld ($CCFE),a", u"ld hl,$0000   ;REPLACE 1@INTR__INTERRUPT"}) + tail},
      {1, 1, u"_*startinterrupt*_ 1,INTR",
       head + Lines({u"ld a,3", u"ld ($CCFE),a", u"ld hl,$0000   ;REPLACE 1@INTR__INTERRUPT"}) + tail},
      {0, 0, u"_*startinterrupt*_ 0, 100",
       head + Lines({u"ld a,0", u"ld ($CCFE),a", u"ld hl,$0000   ;REPLACE 0@2000000100"}) + tail},
      {2, 1, u"_*startinterrupt*_ 1,INTR",
       head + Lines({u"ld a,", u"ld ($CCFE),a", u"ld hl,$0000   ;REPLACE 1@INTR__INTERRUPT"}) + tail},
      {0, 1, u"a _*startinterrupt*_ 1,INTR", u""},
  };
  for (const Case& c : cases) {
    core::g_target = c.target;
    core::g_labelMode = c.labelMode;
    EXPECT_EQ(CompileStartInterruptStatement(c.line), c.expected) << platform::NarrowToBytes(c.line);
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
  // A start without its label, or without any value, is a syntax error with no text.
  for (const char16_t* line : {u"_*startinterrupt*_ 1", u"_*startinterrupt*_"}) {
    SetUp();
    EXPECT_EQ(CompileStartInterruptStatement(line), u"");
    EXPECT_EQ(FirstError(), u"Syntax Error");
  }
  SetUp();
  core::g_target = 0;
  // The fix-up names the page by its number, however it was written.
  for (const char16_t* line : {u"_*startinterrupt*_ (1),INTR", u"_*startinterrupt*_ $1,INTR"})
    EXPECT_EQ(CompileStartInterruptStatement(line), CompileStartInterruptStatement(u"_*startinterrupt*_ 1,INTR"));
  EXPECT_FALSE(core::g_compileErrorFlag);
  // The page is needed while compiling: a variable would silently be page 0.
  SetUp();
  EXPECT_EQ(CompileStartInterruptStatement(u"_*startinterrupt*_ P,INTR"), u"");
  EXPECT_EQ(FirstError(), u"StartInterrupt needs a written number: P");
  // StopInterrupt's two lines do not depend on the line at all: even one that does not start with
  // its token gives them.
  EXPECT_EQ(CompileStopInterruptStatement(u"x _*stopinterrupt*_ y"), Lines({u"ld hl,$cb7f", u"res 0,(hl)"}));
  // Values the statements do not read are ignored, with a warning.
  SetUp();
  EXPECT_EQ(CompileStopInterruptStatement(u"_*stopinterrupt*_ 1"), Lines({u"ld hl,$cb7f", u"res 0,(hl)"}));
  EXPECT_EQ(FirstError(), u"Warning: StopInterrupt takes no value: 1 is ignored");
  SetUp();
  String plain = CompileStartInterruptStatement(u"_*startinterrupt*_ 1,INTR");
  SetUp();
  // The warning quotes the surplus with its leading comma, and the code is the same as without it.
  EXPECT_EQ(CompileStartInterruptStatement(u"_*startinterrupt*_ 1,INTR,9"), plain);
  EXPECT_EQ(FirstError(), u"Warning: StartInterrupt uses two values: ,9 is ignored");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Machine, SoundAndSetVarsPage) {
  // SOUND pushes the register number, loads the value and moves it to e. When the register is 7,
  // bit 6 of the value is cleared and bit 7 set before the call at $93.
  const String tail = Lines({u"ld e,a", u"pop af", u"cp 7", u"jr nz,$+6", u"res 6,e", u"set 7,e", u"call $93"});
  EXPECT_EQ(CompileSoundStatement(u"_*sound*_ 7,184"), Lines({u"ld a,7", u"push af", u"ld a,184"}) + tail);
  // A parenthesised value is emitted as its number, and no blank is needed after the token.
  EXPECT_EQ(CompileSoundStatement(u"_*sound*_8,(15)"), Lines({u"ld a,8", u"push af", u"ld a,15"}) + tail);
  EXPECT_EQ(CompileSetVarsPageStatement(u"_*setvarspage*_ 4"), Lines({u"ld a,4", u"out ($fe),a"}));
  EXPECT_EQ(CompileSoundStatement(u"a _*sound*_ 7,1"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
  for (const char16_t* line : {u"_*sound*_ 7", u"_*sound*_"}) {
    SetUp();
    EXPECT_EQ(CompileSoundStatement(line), u"");
    EXPECT_EQ(FirstError(), u"Syntax Error");
  }
  // A third value is ignored, with a warning.
  SetUp();
  EXPECT_EQ(CompileSoundStatement(u"_*sound*_ 8,15,3"), Lines({u"ld a,8", u"push af", u"ld a,15"}) + tail);
  EXPECT_EQ(FirstError(), u"Warning: Sound uses two values: ,3 is ignored");
  EXPECT_FALSE(core::g_compileErrorFlag);
  SetUp();
  EXPECT_EQ(CompileSetVarsPageStatement(u"_*setvarspage*_"), u"");
  EXPECT_EQ(FirstError(), u"Syntax Error");
  // An empty value is the expression compiler's to report; the lines still come.
  SetUp();
  EXPECT_TRUE(core::EndsWith(CompileSoundStatement(u"_*sound*_ 8,"), tail));
  EXPECT_EQ(FirstError(), u"Syntax Error");
}

TEST_F(Machine, AsmLinePassesQuotedTextOnly) {
  struct Case {
    const char16_t* line;
    const char16_t* expected;
  };
  // Only text inside double quotes passes through, with doubled quotes kept as written. Unquoted
  // text, an unclosed or lone quote, a missing value, or a line that does not start with the token
  // all give nothing.
  const Case cases[] = {
      {u"_*asmline*_ \"ld a,5\"", u"ld a,5"},
      {u"_*asmline*_\"ld (ix+2),\"\"a\"\": ; x\"", u"ld (ix+2),\"\"a\"\": ; x"},
      {u"_*asmline*_ ld a,5", u""},
      {u"_*asmline*_ \"ld a,5", u""},
      {u"_*asmline*_", u""},
      {u"_*asmline*_ \"", u""},
      {u"x _*asmline*_ \"nop\"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileAsmLineStatement(c.line), c.expected);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Machine, AddressesOfVariablesAndLines) {
  struct Case {
    int labelMode;
    const char16_t* line;
    String expected;
    const char16_t* error;
  };
  // Both names must be declared variables, and an unknown one in either place is a syntax error. A
  // line address is LAB plus the number in label mode 0, or LAB_ plus the trimmed name in mode 1.
  // A line that does not start with the token gives nothing and no error.
  const Case cases[] = {
      {0, u"_*getaddressvar*_ P,X", Lines({u"ld hl,var_X", u"ld (var_P),hl"}), u""},
      {0, u"_*getaddressvar*_ P, X,Z", Lines({u"ld hl,var_X", u"ld (var_P),hl"}),
       u"Warning: GetAddressVar uses two values: ,Z is ignored"},
      {0, u"_*getaddressvar*_ X,Q", u"", u"Syntax Error"},
      {0, u"_*getaddressvar*_ Q,X", u"", u"Syntax Error"},
      {0, u"_*getaddressvar*_ P,", u"", u"Syntax Error"},
      {0, u"_*getaddressvar*_ P", u"", u"Syntax Error"},
      {0, u"_*getaddressvar*_", u"", u"Syntax Error"},
      {0, u"_*getaddressline*_ P,100", Lines({u"ld hl,LAB100", u"ld (var_P),hl"}), u""},
      {1, u"_*getaddressline*_ P, LOOP ", Lines({u"ld hl,LAB_LOOP", u"ld (var_P),hl"}), u""},
      {1, u"_*getaddressline*_ Q,LOOP", u"", u"Syntax Error"},
      {1, u"_*getaddressline*_ P", u"", u"Syntax Error"},
      {1, u"x _*getaddressline*_ P,LOOP", u"", u""},
  };
  for (const Case& c : cases) {
    // The base SetUp is called directly and the declarations are redone, which gives each case a
    // fresh state before its label mode is set.
    CompilerStateTest::SetUp();
    core::CompileDimStatement(u"_*dim*_ P _*as*_ INT");
    core::CompileDimStatement(u"_*dim*_ X _*as*_ INT");
    core::g_labelMode = c.labelMode;
    String line(c.line);
    String out = core::StartsWith(line, u"_*getaddressvar*_") ? CompileGetAddressVarStatement(line)
                                                            : CompileGetAddressLineStatement(line);
    EXPECT_EQ(out, c.expected) << platform::NarrowToBytes(line);
    EXPECT_EQ(FirstError(), c.error) << platform::NarrowToBytes(line);
  }
}

}  // namespace
