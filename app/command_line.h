#pragma once
#include "platform/text.h"

namespace app {

// Applies one option "NAME=value" (-FILEPROJ, -TARGET, -EMULPATH, -EMULCOMM,
// -STACK); anything else is ignored.
void ApplyCommandLineArgument(const String& argument);

}  // namespace app
