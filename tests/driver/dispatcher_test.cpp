#include "driver/dispatcher.h"

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/init.h"

using namespace core;
using namespace driver;

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    driver::InitGlobals();
    ConsoleClear();
  }
  void ImportPlayers() { g_musicPlayerImported = g_effectPlayerImported = true; }
};

// The players are copied and hooked by the main page's start-up code: a
// directive first met in a later page comes too late, which a warning says.
TEST_F(Dispatcher, PlayerDirectivesBelongInTheMainPage) {
  g_currentPage = 1;
  g_currentSourceLine = 3;
  EXPECT_EQ(CompileStatement(u"_*#importeffectplayer*_"), u"");
  EXPECT_EQ(g_consoleText.text,
            u"Warning: #ImportEffectPlayer does nothing outside the main page: put it in the main page in 3 (page 1)\r\n");
  EXPECT_FALSE(g_compileErrorFlag);
  EXPECT_FALSE(g_effectPlayerImported);
  SetUp();
  g_musicPlayerImported = true;
  g_currentPage = 1;
  EXPECT_EQ(CompileStatement(u"_*#importmusicplayer*_"), u"");
  EXPECT_FALSE(g_compileErrorFlag);
}

TEST_F(Dispatcher, PlayerDirectivesOnlySetTheirFlags) {
  EXPECT_EQ(CompileStatement(u"  _*#importmusicplayer*_ "), u"");
  EXPECT_TRUE(g_musicPlayerImported);
  EXPECT_FALSE(g_effectPlayerImported);
  EXPECT_EQ(CompileStatement(u"_*#importeffectplayer*_"), u"");
  EXPECT_TRUE(g_effectPlayerImported);
  EXPECT_FALSE(g_compileErrorFlag);
}

TEST_F(Dispatcher, EmptyLinesCompileToNothingWithoutError) {
  EXPECT_EQ(CompileStatement(u""), u"");
  EXPECT_EQ(CompileStatement(u"   "), u"");
  EXPECT_FALSE(g_compileErrorFlag);
}

TEST_F(Dispatcher, AWordThatIsNoStatementIsASyntaxError) {
  g_currentSourceLine = 12;
  EXPECT_EQ(CompileStatement(u"HELLO"), u"");
  EXPECT_EQ(g_consoleText.text, u"Syntax Error: HELLO is not a statement in 12\r\n");
  // A line that starts with a variable or no word at all is only malformed.
  const struct {
    const char16_t* line;
    const char16_t* message;
  } cases[] = {
      {u"Pirnt \"HELLO\"", u"Syntax Error: Pirnt is not a statement in 12\r\n"},
      {u"_*out*_", u"Syntax Error: Out is a keyword, not a statement: a label needs another name in 12\r\n"},
      {u"_*step*_", u"Syntax Error: Step is a keyword, not a statement: a label needs another name in 12\r\n"},
      {u"A + 1", u"Syntax Error in 12\r\n"},
      {u"(1)", u"Syntax Error in 12\r\n"},
  };
  for (const auto& c : cases) {
    SetUp();
    CompileStatement(u"_*dim*_ A _*as*_ INT");
    g_currentSourceLine = 12;
    EXPECT_EQ(CompileStatement(c.line), u"");
    EXPECT_EQ(g_consoleText.text, c.message);
  }
}

TEST_F(Dispatcher, JumpsReachTheirCompilers) {
  EXPECT_EQ(CompileStatement(u" _*goto*_ LAB_Loop "), u"jp LAB_Loop\r\n");
  EXPECT_FALSE(g_compileErrorFlag);
}

TEST_F(Dispatcher, AStatementWordAfterOtherTextIsASyntaxError) {
  // IF without THEN: the GOTO would otherwise compile to nothing.
  EXPECT_EQ(CompileStatement(u"_*if*_ A=1 _*goto*_ LAB10"), u"");
  EXPECT_EQ(g_consoleText.text, u"Syntax Error in 0\r\n");
}

// Tokens that hold another statement's word reach their own compiler.
TEST_F(Dispatcher, GraphicsStatementsReachTheirCompilers) {
  const struct {
    const char16_t* line;
    const char16_t* lastLine;
  } cases[] = {
      {u"_*cls*_", u"call func_cls"},
      {u"_*poke*_ 1,2", u"ld (hl),a"},
      {u"_*vpoke*_ 1,2", u"call func_vpoke"},
      {u"_*setpage*_ 1", u"call func_setpage"},
      {u"_*setpalettefromlabel*_ P", u"otir\r\nlabel_0:"},  // the label after it: nothing on an MSX1
      {u"_*drawxblock*_ 1,2,3,4,5,6", u"call func_drawblock_2"},
      {u"_*drawblock*_ 1,2,3,4", u"call func_drawblock"},
      {u"_*copy*_ (0,0)-(1,1),0 _*to*_ (2,2),1", u"call func_copy_new"},
      {u"_*copyvramtoram*_ 1,2,3", u"call func_copyvramtoram"},
      {u"_*drawcolorsprites*_ 1,2,3", u"call func_drawcolorsprites"},
      {u"_*setspriteaddress*_", u"call func_setspriteaddress"},
  };
  for (const auto& c : cases) {
    String code = CompileStatement(c.line);
    EXPECT_TRUE(EndsWith(code, String(c.lastLine) + u"\r\n")) << platform::NarrowToBytes(c.line);
  }
  EXPECT_FALSE(g_compileErrorFlag) << platform::NarrowToBytes(g_consoleText.text);
}

TEST_F(Dispatcher, ALineWithAnAssignmentReachesTheExpressionCompiler) {
  g_currentSourceLine = 7;
  EXPECT_EQ(CompileStatement(u"A=1"), u"");
  EXPECT_EQ(g_consoleText.text, u"Variable not declared: A in 7\r\n");
}

// The sound and system statements, in the order the table tests their words:
// "_*sound*_" is found before the music words, and the fixed-code statements
// answer wherever their word stands.
TEST_F(Dispatcher, SoundAndSystemStatementsReachTheirCompilers) {
  struct Case {
    const char16_t* line;
    const char16_t* start;
  };
  const Case cases[] = {
      {u"_*sound*_ 8,15", u"ld a,8\r\npush af\r\n"},
      {u"_*setvarspage*_ 4", u"ld a,4\r\nout ($fe),a\r\n"},
      {u"_*asmline*_ \"nop\"", u"nop"},
      {u"_*playmusic*_ 1", u"ld a,1\r\n"},
      {u"_*playeffect*_ 1", u"ld a,1\r\n"},
      {u"_*startinterrupt*_ 1,INTR", u"ld hl,$cb7f\r\nres 0,(hl)\r\nld a,2\r\n"},
      {u"x _*stopinterrupt*_", u"ld hl,$cb7f\r\nres 0,(hl)\r\n"},
      {u"_*pausemusic*_", u"ld hl,$cc01\r\nbit 1,(hl)\r\n"},
      {u"_*resumemusic*_", u"ld hl,$cc01\r\nbit 5,(hl)\r\n"},
  };
  ImportPlayers();
  for (const Case& c : cases) EXPECT_TRUE(CompileStatement(c.line).starts_with(c.start));
  EXPECT_FALSE(g_compileErrorFlag) << platform::NarrowToBytes(g_consoleText.text);
}

// Numbers in exponent notation, as PRINT writes FLOATs, compile as the same
// number written out; a text in quotes and a name keep their "E".
TEST_F(Dispatcher, ExponentNotationIsTheNumberWrittenOut) {
  const struct {
    const char16_t* written;
    const char16_t* plain;
  } cases[] = {
      {u"F=1.5E3", u"F=1500.0"},          {u"F=1.5e+3", u"F=1500.0"},      {u"F=.5E-3", u"F=0.0005"},
      {u"F=25E-1", u"F=2.5"},         {u"F=1E0", u"F=1.0"},            {u"F=123.456E1", u"F=1234.56"},
      {u"I=2E2", u"I=200.0"},             {u"F=F1E3", u"F=F1E3"},          {u"S=\"1E3\"", u"S=\"1E3\""},
      {u"F=$1E3", u"F=$1E3"},
  };
  for (const auto& c : cases) {
    SetUp();
    CompileStatement(u"_*dim*_ F _*as*_ FLOAT");
    CompileStatement(u"_*dim*_ I _*as*_ INT");
    CompileStatement(u"_*dim*_ F1E3 _*as*_ FLOAT");
    CompileStatement(u"_*dim*_ S _*as*_ STRING");
    int labels = g_labelCounter;
    String written = CompileStatement(c.written);
    g_labelCounter = labels;
    String plain = CompileStatement(c.plain);
    EXPECT_EQ(written, plain) << platform::NarrowToBytes(c.written);
    EXPECT_FALSE(g_compileErrorFlag) << platform::NarrowToBytes(c.written) << platform::NarrowToBytes(g_consoleText.text);
  }
  g_currentSourceLine = 4;
  EXPECT_EQ(CompileStatement(u"F=2E39"), u"");
  EXPECT_EQ(g_consoleText.text, u"Number out of a FLOAT's range: 2E39 in 4\r\n");
}
