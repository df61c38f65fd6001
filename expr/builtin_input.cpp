// STICK, STRIG and PAD through the BIOS (GTSTCK, GTTRIG, GTPAD); GETCHAR and
// GETKEY through the keyboard routines of the library.
#include "core/type_codes.h"
#include "core/library_files.h"
#include "expr/builtin_functions.h"

namespace expr::builtin {

using core::RequireLibraryFile;

static const String kLibGetchar = u"func\\msx\\func_getchar.asm";

void JoystickFunction(Step& s, const String& biosCall) {
  if (!s.NumericDest() || !s.NumericArg()) return;
  RequireDestThenArgConversions(s);
  LoadA(s);
  s.Emit({biosCall});
  StoreA(s);
}

void GetcharFunction(Step& s) {
  RequireLibraryFile(kLibGetchar);
  if (!s.NumericDest()) return;
  s.Emit({u"call func_getchar"});
  StoreA(s);
}

// The argument is a key code: a key name the frame replaced, or a number.
void GetkeyFunction(Step& s) {
  RequireLibraryFile(kLibGetchar);
  if (!s.NumericDest() || s.argType != kNumber) return;
  s.Emit({u"ld hl," + s.N(), u"call func_getkey"});
  StoreHL(s);
}

}  // namespace expr::builtin
