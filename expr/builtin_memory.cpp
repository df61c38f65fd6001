// PEEK, VPEEK, VDP and INP: one value read from memory, VRAM, the video
// processor or an I/O port.
#include "core/type_codes.h"
#include "core/library_files.h"
#include "expr/builtin_functions.h"

namespace expr::builtin {

using core::RequireLibraryFile;

// Every function here takes a number and gives one to a number variable.
static bool Handled(const Step& s) { return s.NumericDest() && s.NumericArg(); }

void PeekFunction(Step& s) {
  if (!Handled(s)) return;
  RequireDestThenArgConversions(s);
  if (s.argType == kNumber) {
    s.Emit({u"ld a,(" + s.N() + u")"});
    StoreA(s, true);
    return;
  }
  LoadHL(s);
  if (s.destType == kByteType) {
    s.Emit({u"ld a,(hl)", u"ld (" + s.dest + u"),a"});
    return;
  }
  s.Emit({u"ld l,(hl)"});
  if (s.argType != kByteType) s.Emit({u"ld h,0"});  // a byte's load cleared H already
  StoreHL(s);
}

void VpeekFunction(Step& s) {
  RequireLibraryFile(u"func\\msx\\func_vpeek.asm");
  RequireLibraryFile(u"func\\msx\\func_prep_read_vram.asm");
  if (!Handled(s)) return;
  RequireDestThenArgConversions(s);
  LoadHL(s);
  s.Emit({u"call func_vpeek"});
  StoreA(s, true);
}

void VdpFunction(Step& s) {
  RequireLibraryFile(u"func\\msx\\func_getvdp.asm");
  if (!Handled(s)) return;
  RequireDestThenArgConversions(s);
  LoadHL(s);
  s.Emit({u"call func_getvdp"});
  StoreHL(s);
}

void InpFunction(Step& s) {
  if (!Handled(s)) return;
  RequireDestThenArgConversions(s);
  if (s.argType == kNumber) {
    // A port written larger is refused here, as other byte arguments are.
    if (!WrittenNumberFits(s.literal, -128, 255)) return;
    s.Emit({u"in a,(" + s.Byte0() + u")"});
  } else {
    if (s.argType == kFloatType)
      s.Emit({u"ld hl," + s.arg, u"call f32toi16", u"ld c,l"});
    else
      s.Emit({u"ld a,(" + s.arg + u")", u"ld c,a"});
    s.Emit({u"in a,(c)"});
  }
  StoreA(s);
}

}  // namespace expr::builtin
