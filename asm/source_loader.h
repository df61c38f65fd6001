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

// Quote state of a statement scan: the quote that text is open with after
// line[i], 0 for none. A quote opens text that only the same quote closes
// ('say "hi"', "It's"; a doubled '' closes and opens again, and \" inside
// "..." closes nothing), except the apostrophe of the register name AF',
// which never opens one.
char16_t QuoteAfter(const String& line, size_t i, char16_t open);

}  // namespace assembler
