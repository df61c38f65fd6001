#pragma once
// First stage of an assembly: the source text and its included files become
// the statement array, one statement per entry.
#include "platform/text.h"

namespace assembler {

// nested 0 loads g_asmSourceText; nested 1 loads the named file of the data
// folder (or the path itself when absolute).
void LoadAssemblySource(const String& file, int nested);

struct AsmLineOrigin;
// Where the loader is reading: the place of an include that failed to load.
AsmLineOrigin LoaderOrigin();

// Quote state of a statement scan. "'" and '"' open and close quoted text,
// except the apostrophe of the register name AF', which never opens one.
bool TogglesQuote(const String& line, size_t i, bool quoted);

}  // namespace assembler
