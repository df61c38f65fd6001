// Golden texts of the generated program's own runtime code: cartridge header,
// start-up code, interrupt handler, player hooks and page switching.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/console.h"
#include "core/globals.h"
#include "core/interrupt_code.h"
#include "core/page_switch.h"
#include "core/startup_code.h"
#include "driver/init.h"

using namespace core;

namespace {

// Ends every line with CRLF, the last one too, as the generated text does. So Lines({u"a", u""})
// is "a\r\n\r\n", and an empty item stands for a blank line.
String Lines(std::initializer_list<const char16_t*> lines) {
  String out;
  for (const char16_t* line : lines) out += String(line) + u"\r\n";
  return out;
}

// SetUp calls InitGlobals and clears the console before each test, so each test sets only the
// globals it checks.
class RuntimeCode : public ::testing::Test {
 protected:
  void SetUp() override {
    driver::InitGlobals();
    ConsoleClear();
  }
  // In these tests target 0 is the ROM build and 1 the disk build. The two flags mark the music
  // and effect players as imported; each flag switches its own hook and its own handler call.
  static void Set(int target, bool music, bool effect) {
    g_target = target;
    g_musicPlayerImported = music;
    g_effectPlayerImported = effect;
  }
};

// ---- Cartridge header ---------------------------------------------------------

TEST_F(RuntimeCode, RomHeaderInstallsTheStartHookOnRomOnly) {
  // On target 0 the block copies four bytes from NewH_STKE (rst 30h, defb 1, defw start) to $feda,
  // then writes the incoming c over the defb at $fedb. The placeholder has no CRLF of its own, so
  // B follows the block's last CRLF.
  g_target = 0;
  EXPECT_EQ(FillRomHeader(u"A\r\n@ROMHEADER@B"),
            u"A\r\n" +
                Lines({u"defb 65,66", u"defw $4010,0,0,0,0,0,0", u"", u"ld a,c", u"ld hl,NewH_STKE",
                       u"ld de,$feda", u"ld bc,4", u"ldir", u"ld ($fedb),a", u"ret", u"",
                       u"NewH_STKE:", u"rst 30h", u"defb 1", u"defw start"}) +
                u"B");
  // On targets 1 and 2 every placeholder is removed, not just the first, and nothing is put in its
  // place.
  for (int target : {1, 2}) {
    g_target = target;
    EXPECT_EQ(FillRomHeader(u"x@ROMHEADER@y@ROMHEADER@"), u"xy");
  }
}

// ---- Start-up code --------------------------------------------------------------

const std::initializer_list<const char16_t*> kStartupBase = {u"ld a,$c9",
                                                             u"ld ($feda),a",
                                                             u"Xor a",
                                                             u"ld ($8000),a",
                                                             u"ld hl,$8000",
                                                             u"ld de,$8001",
                                                             u"ld bc,$57ff",
                                                             u"ldir",
                                                             u"ld a,$c9",
                                                             u"ld (52096),a",
                                                             u"ld hl,CALLINTERRUPT",
                                                             u"ld de,$CB83",
                                                             u"ld bc,124",
                                                             u"ldir",
                                                             u"ld sp,$D800",
                                                             u"",
                                                             u"ld hl,52099",
                                                             u"ld ($fd9b),hl",
                                                             u"ld a,$c3",
                                                             u"ld ($fd9a),a"};

// The start-up code ends with "ei": a cartridge is entered through an
// inter-slot call with interrupts disabled.
TEST_F(RuntimeCode, StartupCodeWithoutPagesOrPlayersIsTheSameOnBothTargets) {
  // Same text on ROM and disk. The base first writes $c9 (ret) over the hook the header put at
  // $feda. It clears RAM by storing one zero at $8000 and letting ldir carry it $57ff bytes on, to
  // $D7FF, just under the stack at $D800. It writes ret at 52096, copies 124 bytes of
  // CALLINTERRUPT to $CB83 (52099), and places $c3 (jp) with 52099 at $fd9a.
  for (int target : {0, 1}) {
    g_target = target;
    EXPECT_EQ(FillStartupCode(u"@HEADERINCLUDE@"), Lines(kStartupBase) + Lines({u"ei"}));
  }
}

// Copies follow the base in a fixed order. The 42 bytes of page switching go to $CA20 when there
// are extra pages. Then the music hook goes to $D000 and the effect hook to $D080, 64 bytes each,
// when that player is imported.
TEST_F(RuntimeCode, StartupCodeCopiesPageSwitchAndPlayerHooks) {
  g_extraPageCount = 2;
  Set(0, true, true);
  EXPECT_EQ(FillStartupCode(u"@HEADERINCLUDE@"),
            Lines(kStartupBase) +
                Lines({u"ld hl,JumpPageCode", u"ld de,$CA20", u"ld bc,42", u"ldir",
                       u"ld hl,WYZPlayerCode", u"ld de,$D000", u"ld bc,64", u"ldir",
                       u"ld hl,MYPlayerCode", u"ld de,$D080", u"ld bc,64", u"ldir", u"ei"}));
  // The page count and the player flags choose the copies, not the target: disk with only the
  // effect player gets just the effect copy.
  Set(1, false, true);
  g_extraPageCount = 0;
  EXPECT_EQ(FillStartupCode(u"@HEADERINCLUDE@"),
            Lines(kStartupBase) +
                Lines({u"ld hl,MYPlayerCode", u"ld de,$D080", u"ld bc,64", u"ldir", u"ei"}));
}

TEST_F(RuntimeCode, StartupCodeUsesTheConfiguredStack) {
  // Only the ld sp line follows the stack setting. The clear still runs to $D7FF, so it passes
  // over a stack set at $C000.
  g_stackAddress = 0xC000;
  String text = FillStartupCode(u"@HEADERINCLUDE@");
  EXPECT_NE(text.find(u"\r\nld sp,$C000\r\n"), String::npos);
  EXPECT_NE(text.find(u"\r\nld bc,$57ff\r\n"), String::npos);
}

TEST_F(RuntimeCode, RandomSeedOnlyWhenRndIsUsed) {
  // Without RND the placeholder becomes nothing and the CRLF after it stays.
  EXPECT_EQ(FillRandomSeed(u"@INCLUDERAND@\r\nbody"), u"\r\nbody");
  g_rndUsed = true;
  // With RND the seed lines replace the placeholder and end in a blank line, and page 3 being
  // current changes none of them.
  g_currentPage = 3;
  EXPECT_EQ(FillRandomSeed(u"@INCLUDERAND@\r\n"),
            Lines({u"ld hl,$3a20", u"ld (seed1),hl", u"call f32rand", u"", u""}));
}

// The jr to its own label keeps the CPU there once the main page's code has run to its end.
TEST_F(RuntimeCode, MainPageEndsInALoopOnItself) {
  EXPECT_EQ(MainPageEndCode(), Lines({u"PROGRAM_END:", u"jr PROGRAM_END", u""}));
}

// ---- Interrupt handler --------------------------------------------------------------

const std::initializer_list<const char16_t*> kHandlerHead = {
    u"CALLINTERRUPT:", u"ld hl,52095",       u"bit 0,(hl)", u"jr z,NOINTERRUPT",
    u"bit 3,(hl)",     u"jr nz,NOINTERRUPT", u"set 3,(hl)"};
// On ROM the page in use ($CCFF) is kept on the stack around the call.
const std::initializer_list<const char16_t*> kUserCallRom = {
    u"ld a,($ccff)", u"push af", u"ld a,($ccfe)", u"ld ($ccff),a", u"ld ($5000),a", u"inc a",
    u"ld ($7000),a", u"call 52096", u"pop af", u"ld ($ccff),a", u"ld ($5000),a", u"inc a",
    u"ld ($7000),a"};
// The ROM call maps a page by writing the byte at $ccfe to $ccff, to $5000 and, plus one, to
// $7000, and it restores the pushed old $ccff the same way. The disk call instead reads port $fd,
// pushes that value, writes $ccfe to the port and writes the popped value back.
const std::initializer_list<const char16_t*> kUserCallDisk = {
    u"in a,($fd)", u"push af", u"ld a,($ccfe)", u"out ($fd),a",
    u"call 52096", u"pop af",  u"out ($fd),a"};
// The head tests bit 3 on entry and sets it before the user call; it is cleared here, so an
// interrupt that arrives during the call skips to NOINTERRUPT. Player calls come after that label,
// so they run even when bit 0 is clear or bit 3 is set.
const std::initializer_list<const char16_t*> kHandlerUserEnd = {u"ld hl,52095", u"res 3,(hl)",
                                                                u"NOINTERRUPT:"};

// The user call targets 52096, where start-up writes a ret.
TEST_F(RuntimeCode, InterruptHandlerWithoutPlayers) {
  Set(0, false, false);
  EXPECT_EQ(FillInterruptHandler(u"@CALLINTR@"),
            Lines(kHandlerHead) + Lines(kUserCallRom) + Lines(kHandlerUserEnd) + Lines({u"ret"}));
  Set(1, false, false);
  EXPECT_EQ(FillInterruptHandler(u"@CALLINTR@"),
            Lines(kHandlerHead) + Lines(kUserCallDisk) + Lines(kHandlerUserEnd) + Lines({u"ret"}));
}

TEST_F(RuntimeCode, InterruptHandlerCallsEachImportedPlayer) {
  struct Case {
    int target;
    bool music, effect;
    String tail;
  };
  // Bit 1 of the byte at 52095 gates the music call and bit 2 the effect call. The effect call
  // goes to 53376, which is $D080, the start of the effect hook.
  const String music = Lines({u"ld hl,52095", u"bit 1,(hl)"});
  const String effect = Lines({u"ld hl,52095", u"bit 2,(hl)", u"call nz,53376"});
  // The music call lands on the hook's second routine, so it differs by target. On ROM it is
  // 53284, $D024, that is $D000 plus the +36 of the ROM hook. On disk it is 53267, $D013, that is
  // $D000 plus 19. With both players imported, music comes first.
  const Case cases[] = {
      {0, true, false, music + Lines({u"call nz,53284"})},
      {1, true, false, music + Lines({u"call nz,53267"})},
      {0, false, true, effect},
      {1, false, true, effect},
      {0, true, true, music + Lines({u"call nz,53284"}) + effect},
      {1, true, true, music + Lines({u"call nz,53267"}) + effect},
  };
  for (const Case& c : cases) {
    Set(c.target, c.music, c.effect);
    EXPECT_EQ(FillInterruptHandler(u"@CALLINTR@"),
              Lines(kHandlerHead) + Lines(c.target == 0 ? kUserCallRom : kUserCallDisk) +
                  Lines(kHandlerUserEnd) + c.tail + Lines({u"ret"}))
        << "target " << c.target << " music " << c.music << " effect " << c.effect;
  }
}

TEST_F(RuntimeCode, InterruptHandlerOfAnotherTargetKeepsOnlyItsFlagTests) {
  // On target 2 the user call is dropped and the head runs straight into the end. The music bit
  // test stays without its call, while the effect test and its call both stay.
  Set(2, true, true);
  EXPECT_EQ(FillInterruptHandler(u"@CALLINTR@"),
            Lines(kHandlerHead) + Lines(kHandlerUserEnd) +
                Lines({u"ld hl,52095", u"bit 1,(hl)", u"ld hl,52095", u"bit 2,(hl)",
                       u"call nz,53376", u"ret"}));
  // On target 2 each hook is only its label and a blank line.
  EXPECT_EQ(FillWyzPlayerCall(u"@CALLWYZPLAYER@"), Lines({u"WYZPlayerCode:", u""}));
  EXPECT_EQ(FillMyPlayerCall(u"@CALLMYPLAYER@"), Lines({u"MYPlayerCode:", u""}));
}

// ---- Player hooks -------------------------------------------------------------------

TEST_F(RuntimeCode, PlayerHooksAreEmptyWhenNotImported) {
  // When a player is not imported, its placeholder is removed on both targets.
  for (int target : {0, 1}) {
    Set(target, false, false);
    EXPECT_EQ(FillWyzPlayerCall(u"a@CALLWYZPLAYER@b"), u"ab");
    EXPECT_EQ(FillMyPlayerCall(u"a@CALLMYPLAYER@b"), u"ab");
  }
}

// Each routine saves port $fd, maps the page byte at $cd0a and pushes a return address before jp
// (hl), so the routine at hl returns into pop af and the restore. $D00F is $D000 plus the 15 bytes
// before the first pop af; the second routine starts at byte 19 and its pop af is at 38, giving
// $D026. The second routine returns at once when the high byte of the word at $cd08 is zero.
TEST_F(RuntimeCode, MusicHookOnDisk) {
  Set(1, true, false);
  EXPECT_EQ(FillWyzPlayerCall(u"@CALLWYZPLAYER@"),
            Lines({u"WYZPlayerCode:",
                   u"",
                   u"ld b,a           ;subroutine called by wyzplayer",
                   u"in a,($fd)",
                   u"push af",
                   u"ld a,($cd0a)",
                   u"out ($fd),a",
                   u"ld de,$D00F",
                   u"push de",
                   u"ld a,b",
                   u"jp (hl)",
                   u"pop af",
                   u"out ($fd),a",
                   u"ret",
                   u"",
                   u"ld hl,($cd08)           ;+19 subroutine called by wyzplayer",
                   u"ld a,h",
                   u"or a",
                   u"ret z",
                   u"in a,($fd)",
                   u"push af",
                   u"ld a,($cd0a)",
                   u"out ($fd),a",
                   u"ld de,$D026",
                   u"push de",
                   u"jp (hl)",
                   u"pop af",
                   u"out ($fd),a",
                   u"ret",
                   u""}));
}

// On ROM the first routine ends at byte 36. Here the jr sits at byte 42, so $-41 lands on byte 1,
// the ld a,($ccff) just after ld b,a. The second routine therefore reuses the first with hl loaded
// from $cd08. The pushed $D018 is $D000 plus the 24 bytes before pop af.
TEST_F(RuntimeCode, MusicHookOnRom) {
  Set(0, true, false);
  EXPECT_EQ(FillWyzPlayerCall(u"@CALLWYZPLAYER@"),
            Lines({u"WYZPlayerCode:",
                   u"",
                   u"ld b,a           ;subroutine called by wyzplayer",
                   u"ld a,($ccff)",
                   u"push af",
                   u"ld a,($cd0a)",
                   u"ld ($ccff),a",
                   u"ld ($5000),a",
                   u"inc a",
                   u"ld ($7000),a",
                   u"ld de,$D018",
                   u"push de",
                   u"ld a,b",
                   u"jp (hl)",
                   u"pop af",
                   u"ld ($ccff),a",
                   u"ld ($5000),a",
                   u"inc a",
                   u"ld ($7000),a",
                   u"ret",
                   u"ld hl,($cd08)           ;+36 subroutine called by wyzplayer",
                   u"ld a,h",
                   u"or a",
                   u"ret z",
                   u"jr $-41"}));
}

// The effect hook maps the page byte at $cf00 and jumps to the address at $cf01. On disk, pop af
// lies 16 bytes into the copy at $D080, giving $D090.
TEST_F(RuntimeCode, EffectHookOnBothTargets) {
  Set(1, false, true);
  EXPECT_EQ(FillMyPlayerCall(u"@CALLMYPLAYER@"),
            Lines({u"MYPlayerCode:", u"", u"ld hl,($cf01)", u"in a,($fd)", u"push af",
                   u"ld a,($cf00)", u"out ($fd),a", u"ld de,$D090", u"push de", u"jp (hl)",
                   u"pop af", u"out ($fd),a", u"ret", u""}));
  // On ROM the four writes that map the page make pop af lie 25 bytes in, giving $D099.
  Set(0, false, true);
  EXPECT_EQ(FillMyPlayerCall(u"@CALLMYPLAYER@"),
            Lines({u"MYPlayerCode:", u"", u"ld hl,($cf01)", u"ld a,($ccff)", u"push af",
                   u"ld a,($cf00)", u"ld ($ccff),a", u"ld ($5000),a", u"inc a", u"ld ($7000),a",
                   u"ld de,$D099", u"push de", u"jp (hl)", u"pop af", u"ld ($ccff),a",
                   u"ld ($5000),a", u"inc a", u"ld ($7000),a", u"ret"}));
}

// ---- Page switching ------------------------------------------------------------------

TEST_F(RuntimeCode, PageSwitchCodeOnlyWithImportedPages) {
  // With no extra pages the placeholder goes; with pages on target 2 only the label and a blank
  // line are written.
  g_extraPageCount = 0;
  EXPECT_EQ(FillPageSwitchCode(u"a@PAGESHEADER@b"), u"ab");
  g_extraPageCount = 1;
  g_target = 2;
  EXPECT_EQ(FillPageSwitchCode(u"@PAGESHEADER@"), Lines({u"JumpPageCode:", u""}));
}

// CALLPAGE takes the page byte in a and the address in hl. Its pop af lies 12 bytes into the copy
// at $CA20, giving $CA2C. The JUMPPAGE part begins after the 16 bytes of CALLPAGE, at $CA30, the
// address disk JumpPage jumps to.
TEST_F(RuntimeCode, PageSwitchCodeOnDisk) {
  g_extraPageCount = 1;
  g_target = 1;
  EXPECT_EQ(FillPageSwitchCode(u"@PAGESHEADER@"),
            Lines({u"JumpPageCode:", u"", u"ld b,a           ;subroutine called by CALLPAGE",
                   u"in a,($fd)", u"push af", u"ld a,b", u"out ($fd),a", u"ld de,$CA2C", u"push de",
                   u"jp (hl)", u"pop af", u"out ($fd),a", u"ret", u"",
                   u"out ($fd),a      ;subroutine called by JUMPPAGE", u"jp (hl)"}));
}

// ROM CALLPAGE pushes the caller's page byte passed in c, instead of reading the current page, and
// maps it again after the return. Its pop af is at byte 19 ($CA33), and JUMPPAGE starts at byte 31
// ($CA3F). The whole block is 42 bytes, the length that start-up copies.
TEST_F(RuntimeCode, PageSwitchCodeOnRom) {
  g_extraPageCount = 3;
  g_target = 0;
  EXPECT_EQ(FillPageSwitchCode(u"@PAGESHEADER@"),
            Lines({u"JumpPageCode:",
                   u"",
                   u"ld b,a           ;subroutine called by CALLPAGE",
                   u"ld a,c",
                   u"push af",
                   u"ld a,b",
                   u"ld ($ccff),a",
                   u"ld ($5000),a",
                   u"inc a",
                   u"ld ($7000),a",
                   u"ld de,$CA33",
                   u"push de",
                   u"jp (hl)",
                   u"pop af",
                   u"ld ($ccff),a",
                   u"ld ($5000),a",
                   u"inc a",
                   u"ld ($7000),a",
                   u"ret",
                   u"",
                   u"ld ($ccff),a",
                   u"ld ($5000),a     ;subroutine called by JUMPPAGE",
                   u"inc a",
                   u"ld ($7000),a",
                   u"jp (hl)",
                   u""}));
}

// ---- CallPage and JumpPage ----------------------------------------------------------

TEST_F(RuntimeCode, PageStatements) {
  struct Case {
    int target, page;
    const char16_t* line;
    String expected;
  };
  // a holds the target page's byte, and hl is left as $0000 with a REPLACE marker naming page and
  // label. ROM CallPage also loads c with the caller's page byte, for example c,6 from page 3;
  // disk needs no c because CALLPAGE there reads port $fd.
  const Case cases[] = {
      {0, 0, u"_*callpage*_ 1,DrawMap",
       Lines({u"ld c,0", u"ld a,2", u"ld hl,$0000   ;REPLACE 1@DrawMap", u"call $CA20"})},
      {1, 0, u"_*callpage*_ 1,DrawMap",
       Lines({u"ld a,3", u"ld hl,$0000   ;REPLACE 1@DrawMap", u"call $CA20"})},
      {0, 0, u"_*jumppage*_ 1,Start",
       Lines({u"ld a,2", u"ld hl,$0000   ;REPLACE 1@Start", u"jp $CA3F"})},
      {1, 0, u"_*jumppage*_ 1,Start",
       Lines({u"ld a,3", u"ld hl,$0000   ;REPLACE 1@Start", u"jp $CA30"})},
      // Blanks around the items go; a third item is ignored.
      {0, 1, u"_*jumppage*_  2 , Loop ",
       Lines({u"ld a,4", u"ld hl,$0000   ;REPLACE 2@Loop", u"jp $CA3F"})},
      {1, 1, u"_*callpage*_ 2,Sub,X",
       Lines({u"ld a,4", u"ld hl,$0000   ;REPLACE 2@Sub", u"call $CA20"})},
      // The caller's own page is mapped again on return.
      {0, 3, u"_*callpage*_ 0,Back",
       Lines({u"ld c,6", u"ld a,0", u"ld hl,$0000   ;REPLACE 0@Back", u"call $CA20"})},
      {0, 0, u"_*callpage*_ 1,100",
       Lines({u"ld c,0", u"ld a,2", u"ld hl,$0000   ;REPLACE 1@100", u"call $CA20"})},
      // A page written in hexadecimal or in parentheses is the page it names.
      {0, 0, u"_*callpage*_ $1,DrawMap",
       Lines({u"ld c,0", u"ld a,2", u"ld hl,$0000   ;REPLACE 1@DrawMap", u"call $CA20"})},
      {0, 0, u"_*callpage*_ (1),DrawMap",
       Lines({u"ld c,0", u"ld a,2", u"ld hl,$0000   ;REPLACE 1@DrawMap", u"call $CA20"})},
      {1, 0, u"_*jumppage*_ ( $02 ),Y", Lines({u"ld a,4", u"ld hl,$0000   ;REPLACE 2@Y", u"jp $CA30"})},
      {0, 0, u"_*jumppage*_ $3,Y", Lines({u"ld a,6", u"ld hl,$0000   ;REPLACE 3@Y", u"jp $CA3F"})},
      {1, 0, u"_*jumppage*_ 1,", Lines({u"ld a,3", u"ld hl,$0000   ;REPLACE 1@", u"jp $CA30"})},
      {2, 0, u"_*callpage*_ 1,A", Lines({u"ld a,", u"ld hl,$0000   ;REPLACE 1@A", u"call $CA20"})},
      {2, 0, u"_*jumppage*_ 1,A", Lines({u"ld a,", u"ld hl,$0000   ;REPLACE 1@A"})},
  };
  // Three extra pages make pages 0 to 3 valid.
  g_extraPageCount = 3;
  for (const Case& c : cases) {
    g_target = c.target;
    g_currentPage = c.page;
    String line = c.line;
    String got = line.starts_with(u"_*callpage*_") ? CompileCallPageStatement(line)
                                                   : CompileJumpPageStatement(line);
    EXPECT_EQ(got, c.expected) << "target " << c.target << " line "
                               << std::string(line.begin(), line.end());
  }
  // No case sets the error flag: not the empty label, not the label 100, and not target 2's empty
  // page byte.
  EXPECT_FALSE(g_compileErrorFlag);
}

// A statement is compiled only when its own token opens the line; any other line gives empty text
// and no error.
TEST_F(RuntimeCode, PageStatementsIgnoreLinesThatDoNotStartWithTheirToken) {
  g_extraPageCount = 1;
  EXPECT_EQ(CompileCallPageStatement(u"x _*callpage*_ 1,A"), u"");
  EXPECT_EQ(CompileJumpPageStatement(u"_*callpage*_ 1,A"), u"");
  EXPECT_EQ(CompileCallPageStatement(u"_*jumppage*_ 1,A"), u"");
  EXPECT_FALSE(g_compileErrorFlag);
}

// A page statement without a comma, including a bare token, prints a syntax error with the current
// source line and gives no code.
TEST_F(RuntimeCode, PageStatementWithoutCommaIsASyntaxError) {
  g_extraPageCount = 1;
  g_currentSourceLine = 7;
  EXPECT_EQ(CompileJumpPageStatement(u"_*jumppage*_ 1"), u"");
  EXPECT_EQ(g_consoleText.text, u"Syntax Error in 7\r\n");
  // The flag is reset and the console cleared, so the second message is checked alone.
  g_compileErrorFlag = false;
  ConsoleClear();
  EXPECT_EQ(CompileCallPageStatement(u"_*callpage*_"), u"");
  EXPECT_EQ(g_consoleText.text, u"Syntax Error in 7\r\n");
}

// Without #Imports the page switching code is never copied to RAM: a call
// there would run whatever the RAM holds.
TEST_F(RuntimeCode, PageStatementsNeedImportedPages) {
  // With no extra pages both statements are refused, even for page 0.
  g_extraPageCount = 0;
  g_currentSourceLine = 30;
  EXPECT_EQ(CompileCallPageStatement(u"_*callpage*_ 1,DrawMap"), u"");
  EXPECT_EQ(g_consoleText.text, u"CallPage needs a page imported by #Imports before it in 30\r\n");
  g_compileErrorFlag = false;
  ConsoleClear();
  EXPECT_EQ(CompileJumpPageStatement(u"_*jumppage*_ 0,Start"), u"");
  EXPECT_EQ(g_consoleText.text, u"JumpPage needs a page imported by #Imports before it in 30\r\n");
}

TEST_F(RuntimeCode, PageStatementsRefusePagesBeyondTheImportedOnes) {
  g_extraPageCount = 2;
  g_currentSourceLine = 5;
  // With two extra pages the valid pages are 0 to 2, so 3 and -1 are both refused.
  for (const char16_t* line : {u"_*callpage*_ 3,A", u"_*jumppage*_ -1,A"}) {
    g_compileErrorFlag = false;
    ConsoleClear();
    String text = line;
    String got = text.starts_with(u"_*callpage*_") ? CompileCallPageStatement(text)
                                                   : CompileJumpPageStatement(text);
    EXPECT_EQ(got, u"");
    EXPECT_TRUE(g_compileErrorFlag);
  }
  // The console is cleared on each pass, so only the message for -1 is left.
  EXPECT_EQ(g_consoleText.text, u"Page -1 is not imported by #Imports in 5\r\n");
  g_compileErrorFlag = false;
  // The page equal to the count is still accepted: the upper bound is inclusive.
  EXPECT_NE(CompileJumpPageStatement(u"_*jumppage*_ 2,A"), u"");
  EXPECT_FALSE(g_compileErrorFlag);
}

// The page is fixed when the program is built: what is not one written
// number is refused, naming it, and so is a label in parentheses, which the
// fix-up would otherwise cut at its first blank.
TEST_F(RuntimeCode, PageStatementsRefuseWhatIsNotOneWrittenPageOrLabel) {
  // Only one written number passes the first check. 2-1 and 0+1 are refused though they equal 1,
  // and so are -$1, a lone $ and the empty page. $FFFFFFFF passes that check and is refused by the
  // import range instead, named as written.
  const struct {
    const char16_t* line;
    const char16_t* message;
  } cases[] = {
      {u"_*callpage*_ 2-1,Sub", u"CallPage needs a written page number: 2-1"},
      {u"_*callpage*_ 0+1,Sub", u"CallPage needs a written page number: 0+1"},
      {u"_*jumppage*_ (2-1),Sub", u"JumpPage needs a written page number: (2-1)"},
      {u"_*jumppage*_ X,Y", u"JumpPage needs a written page number: X"},
      {u"_*callpage*_ ,Sub", u"CallPage needs a written page number: "},
      {u"_*callpage*_ $,Sub", u"CallPage needs a written page number: $"},
      {u"_*callpage*_ $1G,Sub", u"CallPage needs a written page number: $1G"},
      {u"_*callpage*_ -$1,Sub", u"CallPage needs a written page number: -$1"},
      {u"_*callpage*_ $FFFFFFFF,Sub", u"Page $FFFFFFFF is not imported by #Imports"},
      {u"_*callpage*_ 1,( Hello )", u"A label is written without parentheses: ( Hello )"},
      {u"_*jumppage*_ 1,(Hello)", u"A label is written without parentheses: (Hello)"},
  };
  g_currentSourceLine = 9;
  for (const auto& c : cases) {
    // The count, the flag and the console are reset on each case, so each message is checked
    // alone, with " in 9" appended for the current source line.
    g_extraPageCount = 3;
    g_compileErrorFlag = false;
    ConsoleClear();
    String line = c.line;
    String got = line.starts_with(u"_*callpage*_") ? CompileCallPageStatement(line)
                                                   : CompileJumpPageStatement(line);
    EXPECT_EQ(got, u"") << platform::NarrowToBytes(line);
    EXPECT_EQ(g_consoleText.text, String(c.message) + u" in 9\r\n") << platform::NarrowToBytes(line);
  }
}

// A page is written as any written number may be: with a "+", or with a
// fraction, which goes with a word; either calls the page the number names.
TEST_F(RuntimeCode, PageStatementsTakeEverySpellingOfAWrittenNumber) {
  // A fraction goes toward zero: 2.5 is page 2 and .5 is page 0. The warning names the number as
  // written, without its parentheses, and sets no error.
  const struct {
    const char16_t *line, *plain, *warning;
  } cases[] = {
      {u"_*callpage*_ +1,Sub", u"_*callpage*_ 1,Sub", u""},
      {u"_*jumppage*_ (+1),Sub", u"_*jumppage*_ 1,Sub", u""},
      {u"_*callpage*_ 1.0,Sub", u"_*callpage*_ 1,Sub", u"Warning: CallPage takes a whole page number: 1.0 is page 1 in 9\r\n"},
      {u"_*jumppage*_ 2.5,Sub", u"_*jumppage*_ 2,Sub", u"Warning: JumpPage takes a whole page number: 2.5 is page 2 in 9\r\n"},
      {u"_*callpage*_ (.5),Sub", u"_*callpage*_ 0,Sub", u"Warning: CallPage takes a whole page number: .5 is page 0 in 9\r\n"},
  };
  g_currentSourceLine = 9;
  auto compile = [](const String& line) {
    return line.starts_with(u"_*callpage*_") ? CompileCallPageStatement(line) : CompileJumpPageStatement(line);
  };
  for (const auto& c : cases) {
    g_extraPageCount = 3;
    // The plain spelling is compiled first, and the console is cleared after it, so only the
    // warning of the spelling under test is compared.
    const String plain = compile(c.plain);
    ConsoleClear();
    EXPECT_EQ(compile(c.line), plain) << platform::NarrowToBytes(c.line);
    EXPECT_EQ(g_consoleText.text, c.warning) << platform::NarrowToBytes(c.line);
    EXPECT_FALSE(g_compileErrorFlag);
  }
}

// On target 0 the page byte is twice the page (1 gives 2, 2 gives 4). On target 1 it is the page
// plus 2 (1 gives 3, 2 gives 4).
TEST_F(RuntimeCode, PageByteByTarget) {
  g_target = 0;
  EXPECT_EQ(PageByteText(2), u"4");
  EXPECT_EQ(PageByteText(1), u"2");
  g_target = 1;
  EXPECT_EQ(PageByteText(2), u"4");
  EXPECT_EQ(PageByteText(1), u"3");
  // Any other target gives empty text, which is why target 2's page statements read "ld a," with
  // nothing after it.
  g_target = 5;
  EXPECT_EQ(PageByteText(1), u"");
}

}  // namespace
