#pragma once
// The runtime library files a page needs, and the fillers that write them and
// the equates into the page's assembly.
#include "platform/text.h"

namespace core {

// Adds a data-folder path to the page's list unless the exact text is there.
void RequireLibraryFile(const String& name);
// Every "@INCLUDES@" becomes one #include line (ended by CR LF) per listed file.
String FillIncludes(const String& page);
// Every "@EQUINCLUDE@" becomes one "equ" line per equate; run 1 writes the
// values as addresses ($8000 added), run 0 as offsets.
String FillEquates(const String& page, int run);

}  // namespace core
