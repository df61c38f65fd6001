#pragma once
// First stage of an assembly: the source text and its included files become
// the statement array, one statement per entry.
#include "platform/text.h"

namespace assembler {

// nested 0 loads g_asmSourceText; nested 1 loads the named file of the data
// folder (or the path itself when absolute).
void LoadAssemblySource(const String& file, int nested);
// The included file that a statement of the array came from; "" for the
// text given to the assembler itself.
String SourceFileOfStatement(int index);

struct AsmLineOrigin;
// Where the loader is reading: the place of an include that failed to load.
AsmLineOrigin LoaderOrigin();

// Quote state of a statement scan. "'" and '"' open and close quoted text,
// except the apostrophe of the register name AF', which never opens one.
bool TogglesQuote(const String& line, size_t i, bool quoted);

}  // namespace assembler
