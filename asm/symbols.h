#pragma once
// The symbol table and the anonymous labels of one assembly.
#include "platform/text.h"

namespace assembler {

// Empties the symbol table and the anonymous label list.
void ResetSymbols();
// Index of the symbol, or -1. Sets nothing.
int FindSymbol(const String& name);
// Pass 1: adds the symbol unless it exists (the first definition counts; the
// second is reported by CheckSymbolDefinition in pass 2).
void DefineSymbol(const String& name, int value, int line);
// Pass 2: reports a name that an earlier statement defined already.
void CheckSymbolDefinition(const String& name, int line);
// Pass 1: remembers the address of a "_" label.
void AddAnonymousLabel(int address);

// The value of a symbol; pass 1 gives 0 and pass 2 an error and the
// unresolved marker when it is not defined.
int LookupSymbol(const String& name);
// "+_": the next anonymous label after the statement, "-_": the nearest at
// or before it.
int LookupAnonymousLabel(const String& text);
// The address of the nearest anonymous label at or before `address` among
// those added so far; -1 when there is none.
int AnonymousLabelAtOrBefore(int address);

}  // namespace assembler
