// The wrappers of StartInterrupt routines: which page holds them, and which
// fixed RAM they save, found from the routine's code and the code it reaches.
#include "core/interrupt_routines.h"

#include <gtest/gtest.h>

#include "core/language_tables.h"
#include "tests/core/compiler_state.h"

using namespace core;

namespace {

class InterruptRoutines : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    ResetInterruptRoutines();
    g_labelMode = 1;
    g_target = 0;
    g_currentPage = 0;
  }
  static String Label(const char16_t* name) { return String(u"LAB_") + name + String(1, kLabelEndChar); }
};

// Tick: an early RETURN inside an IF, a GOSUB to a routine that does float
// work, and code after the RETURN that the routine never reaches.
TEST_F(InterruptRoutines, TheWrapperSavesWhatTheReachedCodeUses) {
  EXPECT_EQ(RegisterInterruptRoutine(0, u"Tick").fixupLabel, u"Tick__INTERRUPT");
  const std::vector<String> lines = {Label(u"Tick"),   u"_*if*_ A=1 _*then*_", u"_*return*_", u"_*endif*_",
                                     u"_*gosub*_ Sub", u"_*return*_",          u"I=J*3",      Label(u"Sub"),
                                     u"X=Y*2",         u"_*return*_",          Label(u"Other"), u"S=T"};
  const std::vector<String> code = {u"LAB_Tick:",   u"ld a,(var_A)", u"ret",           u"",
                                    u"call LAB_Sub", u"ret",          u"ld ($C648),hl", u"LAB_Sub:",
                                    u"call f32mul", u"ret",          u"LAB_Other:",    u"ld ($C040),a"};
  String wrappers = InterruptWrappersAfterBody(lines, code);
  EXPECT_NE(wrappers.find(u"LAB_Tick__INTERRUPT:"), String::npos) << platform::NarrowToBytes(wrappers);
  EXPECT_NE(wrappers.find(u"ld hl,($C678)\r\npush hl"), String::npos) << platform::NarrowToBytes(wrappers);
  EXPECT_NE(wrappers.find(u"ld hl,($C798)\r\npush hl"), String::npos);
  EXPECT_NE(wrappers.find(u"call LAB_Tick\r\n"), String::npos);
  // Neither the product after the RETURN nor the string of Other.
  EXPECT_EQ(wrappers.find(u"$C648"), String::npos) << platform::NarrowToBytes(wrappers);
  EXPECT_EQ(wrappers.find(u"$C040"), String::npos);
  // A wrapper is written once.
  EXPECT_EQ(InterruptWrappersAfterBody(lines, code), u"");
}

// A routine that needs nothing saved is entered at once.
TEST_F(InterruptRoutines, ARoutineOfPlainAssignmentsIsEnteredAtOnce) {
  RegisterInterruptRoutine(0, u"Tick");
  String wrappers = InterruptWrappersAfterBody({Label(u"Tick"), u"I=I+1", u"_*return*_"},
                                               {u"LAB_Tick:", u"ld hl,(var_I)\r\ninc hl\r\nld (var_I),hl", u"ret"});
  EXPECT_NE(wrappers.find(u"LAB_Tick__INTERRUPT:\r\njp LAB_Tick\r\n"), String::npos)
      << platform::NarrowToBytes(wrappers);
}

// A routine of a later page gets its wrapper there; one of an earlier page
// gets it in the page of the StartInterrupt, which maps the routine's page
// through the page-switch code. Numbered programs' wrappers get numbers.
TEST_F(InterruptRoutines, WrapperPages) {
  g_currentPage = 1;
  EXPECT_EQ(RegisterInterruptRoutine(2, u"Tick").page, 2);
  InterruptWrapperPlace back = RegisterInterruptRoutine(0, u"Tock");
  EXPECT_EQ(back.page, 1);
  g_currentPage = 0;
  InterruptWrappersAfterBody({Label(u"Tock"), u"_*return*_"}, {u"LAB_Tock:", u"ret"});
  g_currentPage = 1;
  String page1 = InterruptWrappersAfterBody({}, {});
  EXPECT_NE(page1.find(u"LAB_Tock__INTERRUPT:\r\nld c,2\r\nld a,0\r\nld hl,$0000   ;REPLACE 0@Tock\r\ncall $CA20\r\nret"),
            String::npos)
      << platform::NarrowToBytes(page1);
  EXPECT_EQ(page1.find(u"Tick"), String::npos);
  g_currentPage = 2;
  EXPECT_NE(InterruptWrappersAfterBody({}, {}).find(u"LAB_Tick__INTERRUPT:"), String::npos);
  g_labelMode = 0;
  EXPECT_EQ(RegisterInterruptRoutine(2, u"100").fixupLabel, u"2000000100");
}

}  // namespace
