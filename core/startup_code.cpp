#include "core/startup_code.h"

#include "core/asm_lines.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace core {

// INIT keeps the cartridge's slot (in C on entry) and installs an inter-slot
// call to "start" in the hook H.STKE, which the system calls once every
// cartridge and the disk system are initialised.
static String RomHeaderText() {
  return Lines({u"defb 65,66", u"defw $4010,0,0,0,0,0,0", u"", u"ld a,c", u"ld hl,NewH_STKE",
                   u"ld de,$feda", u"ld bc,4", u"ldir", u"ld ($fedb),a", u"ret", u"", u"NewH_STKE:",
                   u"rst 30h", u"defb 1", u"defw start"});
}

String FillRomHeader(const String& text) {
  return ReplaceAll(text, u"@ROMHEADER@", g_target == 0 ? RomHeaderText() : String());
}

// A routine copied to a fixed RAM address so that it works whatever page is
// mapped. The lengths are fixed: they cover the longest variant.
static String CopyToRam(const String& label, int address, int length) {
  return Lines(
      {u"ld hl," + label, u"ld de," + HexOperand(address), u"ld bc," + IntToText(length), u"ldir"});
}

static String StartupCodeText() {
  String out = Lines({u"ld a,$c9", u"ld ($feda),a",  // H.STKE is needed only once
                         u"Xor a", u"ld ($8000),a", u"ld hl,$8000", u"ld de,$8001", u"ld bc,$57ff",
                         u"ldir", u"ld a,$c9", u"ld (" + IntToText(g_ramUserInterruptJump) + u"),a",
                         u"ld hl,CALLINTERRUPT", u"ld de," + HexOperand(g_ramInterruptHandler),
                         u"ld bc,124", u"ldir", u"ld sp," + HexOperand(g_stackAddress), u"",
                         // The handler goes into H.KEYI ($FD9A), called on every interrupt;
                         // H.TIMI stays with the disk system, which keeps its motor timer there.
                         // Address first, then the JP opcode: an interrupt in between still
                         // finds the hook's RET.
                         u"ld hl," + IntToText(g_ramInterruptHandler), u"ld ($fd9b),hl",
                         u"ld a,$c3", u"ld ($fd9a),a"});
  if (g_extraPageCount > 0) out += CopyToRam(u"JumpPageCode", g_ramPageSwitchCode, 42);
  if (g_musicPlayerImported) out += CopyToRam(u"WYZPlayerCode", g_ramMusicPlayerCode, 64);
  if (g_effectPlayerImported) out += CopyToRam(u"MYPlayerCode", g_ramEffectPlayerCode, 64);
  // A cartridge reaches "start" through an inter-slot call, which leaves
  // interrupts disabled: without this the handler would never run.
  return out + Lines({u"ei"});
}

String FillStartupCode(const String& text) {
  return ReplaceAll(text, u"@HEADERINCLUDE@", StartupCodeText());
}

String FillRandomSeed(const String& text) {
  String seed;
  if (g_rndUsed) seed = Lines({u"ld hl,$3a20", u"ld (seed1),hl", u"call f32rand", u""});
  return ReplaceAll(text, u"@INCLUDERAND@", seed);
}

String MainPageEndCode() { return Lines({u"PROGRAM_END:", u"jr PROGRAM_END", u""}); }

}  // namespace core
