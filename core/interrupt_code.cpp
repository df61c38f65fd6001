#include "core/interrupt_code.h"

#include "core/asm_lines.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace core {

static String FlagsAddress() { return IntToText(g_ramInterruptFlags); }

// On ROM the banks cannot be read back: $CCFF names the page in use. Code
// that maps a page keeps the old byte on the stack, records the new one and
// maps the old page back from the stack, so an interrupt that comes while a
// player or the user routine runs in its page returns to that page.
static String RomMapAround(const String& pageByteSource, const String& call) {
  return Lines({u"ld a,($ccff)", u"push af", u"ld a,(" + pageByteSource + u")", u"ld ($ccff),a",
                u"ld ($5000),a", u"inc a", u"ld ($7000),a", call, u"pop af", u"ld ($ccff),a",
                u"ld ($5000),a", u"inc a", u"ld ($7000),a"});
}

// Maps the user routine's page, calls the user jump, maps the page back.
static String UserRoutineCall() {
  String call = u"call " + IntToText(g_ramUserInterruptJump);
  if (g_target == 0) return RomMapAround(u"$ccfe", call);
  if (g_target == 1)
    return Lines({u"in a,($fd)", u"push af", u"ld a,($ccfe)", u"out ($fd),a", call, u"pop af",
                  u"out ($fd),a"});
  return String();
}

static String MusicPlayerCall() {
  String out = Lines({u"ld hl," + FlagsAddress(), u"bit 1,(hl)"});
  if (g_target == 0)
    out += Lines({u"call nz," + IntToText(g_ramMusicPlayerCode + kWyzLoopEntryRom)});
  if (g_target == 1)
    out += Lines({u"call nz," + IntToText(g_ramMusicPlayerCode + kWyzLoopEntryDisk)});
  return out;
}

static String EffectPlayerCall() {
  return Lines(
      {u"ld hl," + FlagsAddress(), u"bit 2,(hl)", u"call nz," + IntToText(g_ramEffectPlayerCode)});
}

// Runs from its RAM copy, so its jumps stay relative. Bit 3 keeps the user
// routine from being entered again while it runs.
static String InterruptHandlerText() {
  String out = Lines({u"CALLINTERRUPT:", u"ld hl," + FlagsAddress(), u"bit 0,(hl)",
                         u"jr z,NOINTERRUPT", u"bit 3,(hl)", u"jr nz,NOINTERRUPT", u"set 3,(hl)"});
  out += UserRoutineCall();
  out += Lines({u"ld hl," + FlagsAddress(), u"res 3,(hl)", u"NOINTERRUPT:"});
  if (g_musicPlayerImported) out += MusicPlayerCall();
  if (g_effectPlayerImported) out += EffectPlayerCall();
  return out + Lines({u"ret"});
}

String FillInterruptHandler(const String& text) {
  return ReplaceAll(text, u"@CALLINTR@", InterruptHandlerText());
}

// Entry 0 calls the player routine in HL with A; the loop entry calls the
// per-interrupt routine from the current song record. Each pushes the RAM
// address of the instruction after its "jp (hl)", where the page is restored.
static String WyzDiskText() {
  return Lines({u"ld b,a           ;subroutine called by wyzplayer",
                   u"in a,($fd)",
                   u"push af",
                   u"ld a,($cd0a)",
                   u"out ($fd),a",
                   u"ld de," + HexOperand(g_ramMusicPlayerCode + 15),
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
                   u"ld de," + HexOperand(g_ramMusicPlayerCode + 38),
                   u"push de",
                   u"jp (hl)",
                   u"pop af",
                   u"out ($fd),a",
                   u"ret",
                   u""});
}

// ROM: the loop entry shares the mapping code of entry 0 (it enters after
// "ld b,a"); both come back to the restore at +24.
static String WyzRomText() {
  return Lines({u"ld b,a           ;subroutine called by wyzplayer",
                u"ld a,($ccff)",
                u"push af",
                u"ld a,($cd0a)",
                u"ld ($ccff),a",
                u"ld ($5000),a",
                u"inc a",
                u"ld ($7000),a",
                u"ld de," + HexOperand(g_ramMusicPlayerCode + 24),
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
                u"jr $-41"});
}

String FillWyzPlayerCall(const String& text) {
  String hook;
  if (g_musicPlayerImported) {
    hook = Lines({u"WYZPlayerCode:", u""});
    if (g_target == 0) hook += WyzRomText();
    if (g_target == 1) hook += WyzDiskText();
  }
  return ReplaceAll(text, u"@CALLWYZPLAYER@", hook);
}

static String MyPlayerDiskText() {
  return Lines({u"ld hl,($cf01)", u"in a,($fd)", u"push af", u"ld a,($cf00)", u"out ($fd),a",
                   u"ld de," + HexOperand(g_ramEffectPlayerCode + 16), u"push de", u"jp (hl)",
                   u"pop af", u"out ($fd),a", u"ret", u""});
}

static String MyPlayerRomText() {
  return Lines({u"ld hl,($cf01)", u"ld a,($ccff)", u"push af", u"ld a,($cf00)", u"ld ($ccff),a",
                u"ld ($5000),a", u"inc a", u"ld ($7000),a",
                u"ld de," + HexOperand(g_ramEffectPlayerCode + 25), u"push de", u"jp (hl)", u"pop af",
                u"ld ($ccff),a", u"ld ($5000),a", u"inc a", u"ld ($7000),a", u"ret"});
}

String FillMyPlayerCall(const String& text) {
  String hook;
  if (g_effectPlayerImported) {
    hook = Lines({u"MYPlayerCode:", u""});
    if (g_target == 0) hook += MyPlayerRomText();
    if (g_target == 1) hook += MyPlayerDiskText();
  }
  return ReplaceAll(text, u"@CALLMYPLAYER@", hook);
}

}  // namespace core
