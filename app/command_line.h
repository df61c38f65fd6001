#pragma once
#include "platform/text.h"

namespace app {

// Applies one option "NAME=value" (-FILEPROJ, -TARGET, -EMULPATH, -EMULCOMM,
// -STACK); the value is everything after the first "=". Other text is
// ignored. Returns what is wrong with a known option's value (an unknown
// target, a stack address that is not a number, emulator options with an
// unclosed quote), empty when it was applied. The -EMULCOMM value keeps its
// quotes: the launch splits it into words as a shell would.
String ApplyCommandLineArgument(const String& argument);

// A warning for an argument that is no option this program knows (an
// unknown name, or no "=" at all), which is ignored; empty for an option it
// knows and for an empty text.
String IgnoredArgumentWarning(const String& argument);
// The option name of an argument ("-FILEPROJ=x" gives -FILEPROJ, upper-cased);
// empty when the argument holds no "=".
String OptionName(const String& argument);
// An argument written as an option: "-NAME=value".
bool IsOptionArgument(const String& argument);

// A 16-bit address written "$" + hexadecimal digits or in decimal; -1 when
// the text is not such a number.
int ParseAddress(const String& text);

}  // namespace app
