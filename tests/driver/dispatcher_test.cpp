#include "driver/dispatcher.h"

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"
#include "driver/init.h"

using namespace core;
using namespace driver;

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    driver::InitGlobals();
    ConsoleClear();
  }
};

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
  EXPECT_EQ(g_consoleText.text, u"Syntax Error in 12\r\n");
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

TEST_F(Dispatcher, StatementsWithoutACompilerYetAreReported) {
  g_currentSourceLine = 7;
  EXPECT_EQ(CompileStatement(u"_*cls*_"), u"");
  EXPECT_EQ(g_consoleText.text, u"Statement not supported yet: CLS in 7\r\n");
}

TEST_F(Dispatcher, ALineWithAnAssignmentReachesTheExpressionCompiler) {
  g_currentSourceLine = 7;
  EXPECT_EQ(CompileStatement(u"A=1"), u"");
  EXPECT_EQ(g_consoleText.text, u"Variable not declared in 7\r\n");
}
