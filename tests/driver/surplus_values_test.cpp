// Values that a statement does not use are ignored: a page with them
// generates the same code as the page without them (comment lines aside),
// and one warning names the line and the ignored text. The players'
// directives count wherever they stand in the main page.
#include <gtest/gtest.h>

#include "asm/instruction_tables.h"
#include "core/compiler_state.h"
#include "core/frontend.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/batch_build.h"
#include "driver/generator.h"

using namespace core;

namespace {

class SurplusValues : public CompilerStateTest {
 protected:
  static void SetUpTestSuite() {
    CompilerStateTest::SetUpTestSuite();
    assembler::LoadInstructionAndKeyTables();
  }
  // Page 0 of a label program, the statement on line 6; its code without
  // comment lines, the console's text in messages.
  static String Generate(const String& statement, String& messages) {
    driver::ResetBuildState();
    ConsoleClear();
    g_target = 0;
    g_optimizeAsm = false;
    String source = u"#ImportMusicPlayer\r\n#ImportEffectPlayer\r\n#Imports 1,\"page1.msxproj\"\r\n"
                    u"Dim A, B, C As Byte\r\nStart:\r\n" +
                    statement + u"\r\nDone: Goto Done\r\n";
    String code;
    for (const String& line : SplitLines(driver::GenerateProgramAssembly(PreprocessSource(source))))
      if (!StartsWith(Trim(line), u";")) code += line + u"\n";
    messages = g_consoleText.text;
    return code;
  }
};

TEST_F(SurplusValues, AreIgnoredWithAWarningAndTheCodeOfThePlainStatement) {
  const struct {
    const char16_t *plain, *surplus, *warning;
  } cases[] = {
      {u"Sound 1,2", u"Sound 1,2,3", u"Sound uses two values: ,3 is ignored"},
      {u"Cls", u"Cls 3", u"Cls takes no value: 3 is ignored"},
      {u"Return", u"Return 10", u"Return takes no value: 10 is ignored"},
      {u"PauseMusic", u"PauseMusic 5", u"PauseMusic takes no value: 5 is ignored"},
      {u"ResumeMusic", u"ResumeMusic 5", u"ResumeMusic takes no value: 5 is ignored"},
      {u"StopInterrupt", u"StopInterrupt 2", u"StopInterrupt takes no value: 2 is ignored"},
      {u"Screen 2,0", u"Screen 2,0,9", u"Screen uses two values: ,9 is ignored"},
      {u"SetPage 0,0", u"SetPage 0,0,1", u"SetPage uses two values: ,1 is ignored"},
      {u"SetScroll 1,2,3,4", u"SetScroll 1,2,3,4,5", u"SetScroll uses four values: ,5 is ignored"},
      {u"Locate 1,2", u"Locate 1,2,3", u"Locate uses two values: ,3 is ignored"},
      {u"Poke A,B", u"Poke A,B,C", u"Poke uses two values: ,C is ignored"},
      {u"Vpoke A,B", u"Vpoke A,B,C", u"Vpoke uses two values: ,C is ignored"},
      {u"Pset (1,1),2,OR", u"Pset (1,1),2,OR,7", u"Pset uses four values: ,7 is ignored"},
      {u"Paint (1,1),2,3", u"Paint (1,1),2,3,4", u"Paint uses four values: ,4 is ignored"},
      {u"Circle (9,9),5,3", u"Circle (9,9),5,3,1", u"Circle uses four values: ,1 is ignored"},
      {u"Line (0,0)-(9,9),7,B,OR", u"Line (0,0)-(9,9),7,B,OR,5", u"Line uses seven values: ,5 is ignored"},
      {u"DrawBlock 1,2,3,4", u"DrawBlock 1,2,3,4,5", u"DrawBlock uses four values: ,5 is ignored"},
      {u"DrawXBlock 1,2,3,4,5,6", u"DrawXBlock 1,2,3,4,5,6,7", u"DrawXBlock uses six values: ,7 is ignored"},
      {u"DrawText 1,2,3,4,\"A,B\"", u"DrawText 1,2,3,4,\"A,B\",5", u"DrawText uses five values: ,5 is ignored"},
      {u"CallPage 1,Sub", u"CallPage 1,Sub,X", u"CallPage uses two values: ,X is ignored"},
      {u"JumpPage 1,Sub", u"JumpPage 1,Sub,X", u"JumpPage uses two values: ,X is ignored"},
      {u"StartInterrupt 1,INTR", u"StartInterrupt 1,INTR,9", u"StartInterrupt uses two values: ,9 is ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.surplus));
    String plainMessages, surplusMessages;
    String plain = Generate(c.plain, plainMessages);
    EXPECT_EQ(plainMessages, u"");
    EXPECT_EQ(Generate(c.surplus, surplusMessages), plain);
    EXPECT_EQ(surplusMessages, u"Warning: " + String(c.warning) + u" in 6\r\n");
    EXPECT_FALSE(g_compileErrorFlag);
  }
}

// The statements keep the refusals that guard a plainly wrong result.
TEST_F(SurplusValues, RefusalsOfTheirOwnStay) {
  for (const char16_t* statement : {u"Sound 1", u"Poke 1", u"SetVdp 1,2,3", u"CopyVramToRam 0,1,2,3", u"Pset (1),15"}) {
    SCOPED_TRACE(platform::NarrowToBytes(statement));
    String messages;
    Generate(statement, messages);
    EXPECT_TRUE(g_compileErrorFlag);
    EXPECT_EQ(messages, u"Syntax Error in 6\r\n");
  }
}

// The start-up code that installs a player is filled once the main page is
// compiled, so its directive counts wherever it stands in that page. Only
// PlayMusic calls the player's code: without the directive it is refused;
// the other statements will not sound, which a warning says.
TEST_F(SurplusValues, PlayerDirectivesCountAnywhereInTheMainPage) {
  const struct {
    const char16_t* source;
    const char16_t* messages;
    bool refused;
  } cases[] = {
      {u"Start:\r\nPlayMusic 0\r\n#ImportMusicPlayer\r\nDone: Goto Done\r\n", u"", false},
      {u"Start:\r\nPlayEffect 0\r\nDone: Goto Done\r\n#ImportEffectPlayer\r\n", u"", false},
      {u"Start:\r\nPlayMusic 0\r\nDone: Goto Done\r\n",
       u"PlayMusic needs the music player: put #ImportMusicPlayer in the main page in 2\r\n", true},
      {u"Start:\r\nPauseMusic\r\nResumeMusic\r\nDone: Goto Done\r\n",
       u"Warning: PauseMusic without #ImportMusicPlayer in the main page: no song will sound in 2\r\n"
       u"Warning: ResumeMusic without #ImportMusicPlayer in the main page: no song will sound in 3\r\n",
       false},
      {u"#ImportMusicPlayer\r\nStart:\r\nPlayEffect 1\r\nDone: Goto Done\r\n",
       u"Warning: PlayEffect without #ImportEffectPlayer in the main page: no effect will sound in 3\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.source));
    driver::ResetBuildState();
    ConsoleClear();
    String code = driver::GenerateProgramAssembly(PreprocessSource(c.source));
    EXPECT_EQ(g_consoleText.text, c.messages);
    EXPECT_EQ(g_compileErrorFlag, c.refused);
    // A player whose directive stands below its statements is installed all the same.
    if (c.refused) continue;
    EXPECT_EQ(Contains(code, u"WYZPlayerCode:"), Contains(c.source, u"#ImportMusicPlayer"));
    EXPECT_EQ(Contains(code, u"MYPlayerCode:"), Contains(c.source, u"#ImportEffectPlayer"));
  }
}

}  // namespace
