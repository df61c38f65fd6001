#pragma once
#include "platform/text.h"

namespace app {

// Applies one option "NAME=value" (-FILEPROJ, -TARGET, -EMULPATH, -EMULCOMM,
// -STACK); the value is everything after the first "=". Other text is
// ignored, and so is a -TARGET that names no target (the target stays as
// the settings or an earlier option left it). Returns what is wrong with a
// known option's value (a NUL byte inside a -FILEPROJ, a stack address that
// is not a number, emulator options with an unclosed quote), empty when it
// was applied. A NUL byte in -EMULPATH or -EMULCOMM is kept: the build then
// refuses to start the emulator. The -EMULCOMM value keeps its quotes: the
// launch splits it into words as a shell would.
String ApplyCommandLineArgument(const String& argument);

// A warning for an argument that is ignored: no option this program knows
// (an unknown name, or no "=" at all), or a -TARGET that names no target,
// with the target the build uses (g_target as it is now). Empty for an
// option that was applied and for an empty text.
String IgnoredArgumentWarning(const String& argument);

// The text with every control character (codes below 32, and 127) written
// as \xNN, so that a message shows each byte and none acts on the terminal.
String ShowControlCharacters(const String& text);
// The option name of an argument ("-FILEPROJ=x" gives -FILEPROJ, upper-cased);
// empty when the argument holds no "=".
String OptionName(const String& argument);
// An argument written as an option: "-NAME=value".
bool IsOptionArgument(const String& argument);

// A 16-bit address written "$" + hexadecimal digits or in decimal; -1 when
// the text is not such a number.
int ParseAddress(const String& text);

}  // namespace app
