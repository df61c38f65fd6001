/*
 * Keeps the symbols of one assembly in fixed-size global arrays, with a map from name to index,
 * and keeps the anonymous label addresses in a list of their own. Pass 1 defines symbols and adds
 * anonymous labels. Pass 2 reports duplicates and resolves lookups. A successful lookup sets
 * g_asmValueSource to 2. A failed lookup in pass 2 records an error, sets g_asmLookupFailed and
 * returns kUnresolvedValue. In pass 1 it gives 0 and keeps the first missing name. ResetSymbols
 * must run before each assembly so the counts, the index and the report-once flags start over.
 */
#include "asm/symbols.h"

#include <algorithm>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "core/text_helpers.h"

namespace assembler {

// While the anonymous labels come in rising address order (no ORG back),
// lookups use a binary search; otherwise they scan as the list stands.
static bool s_anonAscending = true;
// Each full table is reported once per assembly.
static bool s_symbolsFull = false, s_anonLabelsFull = false;

void ResetSymbols() {
  g_symbolCount = 0;
  g_anonLabelCount = 0;
  // Clearing the index is what hides the old names: the arrays keep their contents, and FindSymbol
  // reaches entries only through the index.
  g_symbolIndex.clear();
  s_anonAscending = true;
  s_symbolsFull = s_anonLabelsFull = false;
}

int FindSymbol(const String& name) {
  auto it = g_symbolIndex.find(name);
  return it == g_symbolIndex.end() ? -1 : it->second;
}

void DefineSymbol(const String& name, int value, int line) {
  // The first definition wins. A repeated name keeps the earlier value and line, and
  // CheckSymbolDefinition compares that line in pass 2.
  if (FindSymbol(name) >= 0) return;
  // The capacity is the size of g_symbolNames. Once it is full, every later name is dropped, with
  // a single deferred error.
  if (g_symbolCount >= static_cast<int>(g_symbolNames.size())) {
    if (!s_symbolsFull) DeferAssemblyError(u"Too many symbols: the limit is " + core::IntToText(kSymbolCapacity), line);
    s_symbolsFull = true;
    return;
  }
  g_symbolNames[g_symbolCount] = name;
  g_symbolValues[g_symbolCount] = value;
  g_symbolLines[g_symbolCount] = line;
  g_symbolIndex.emplace(name, g_symbolCount);
  ++g_symbolCount;
}

void CheckSymbolDefinition(const String& name, int line) {
  int i = FindSymbol(name);
  // The statement that defined the name finds its own line again in pass 2, so only another line
  // defining the same name is an error.
  if (i >= 0 && g_symbolLines[i] != line) RecordAssemblyError(name + kLabelAlreadyExists, line);
}

void AddAnonymousLabel(int address) {
  if (g_anonLabelCount >= static_cast<int>(g_anonLabelAddresses.size())) {
    if (!s_anonLabelsFull)
      DeferAssemblyError(u"Too many anonymous labels: the limit is " + core::IntToText(kAnonLabelCapacity),
                         g_asmLineIndex);
    s_anonLabelsFull = true;
    return;
  }
  // A single address lower than the one before it, such as 4000 after 8000 following an ORG back,
  // turns the binary search off for the rest of the assembly.
  if (g_anonLabelCount > 0 && g_anonLabelAddresses[g_anonLabelCount - 1] > address) s_anonAscending = false;
  g_anonLabelAddresses[g_anonLabelCount++] = address;
}

int LookupSymbol(const String& name) {
  int i = FindSymbol(name);
  if (i >= 0) {
    g_asmValueSource = 2;
    return g_symbolValues[i];
  }
  if (g_asmPassNumber == 2) {
    RecordAssemblyError(name + kLabelNotExist, g_asmLineIndex);
    g_asmLookupFailed = true;
    return kUnresolvedValue;
  }
  // Only the first missing name of pass 1 is kept.
  if (g_asmMissingSymbol.empty()) g_asmMissingSymbol = name;
  return 0;
}

// Index of the label that the reference means, or -1.
static int FindAnonymous(bool forward, int address) {
  int count = std::min(g_anonLabelCount, static_cast<int>(g_anonLabelAddresses.size()));
  if (s_anonAscending) {
    auto begin = g_anonLabelAddresses.begin();
    // With addresses 100, 200, 300 and an address of 200, upper_bound gives index 2. Forward then
    // yields 300, and backward gives index 1, that is 200: a label at the statement's own address
    // counts as before it.
    int upper = static_cast<int>(std::upper_bound(begin, begin + count, address) - begin);
    if (forward) return upper < count ? upper : -1;
    return upper - 1;
  }
  if (forward) {
    for (int i = 0; i < count; ++i)
      if (g_anonLabelAddresses[i] > address) return i;
    return -1;
  }
  for (int i = count - 1; i >= 0; --i)
    if (g_anonLabelAddresses[i] <= address) return i;
  return -1;
}

int LookupAnonymousLabel(const String& text) {
  // Pass 1 gives 0 without an error, since labels after the statement have not been added yet.
  if (g_asmPassNumber != 2) return 0;
  // Any text other than "+_" searches backward.
  int i = FindAnonymous(text == u"+_", g_asmLineAddress);
  if (i >= 0) {
    g_asmValueSource = 2;
    return g_anonLabelAddresses[i];
  }
  RecordAssemblyError(text + kLabelNotExist, g_asmLineIndex);
  g_asmLookupFailed = true;
  return kUnresolvedValue;
}

int AnonymousLabelAtOrBefore(int address) {
  // Unlike LookupAnonymousLabel, this works in either pass and reports nothing.
  int i = FindAnonymous(false, address);
  return i < 0 ? -1 : g_anonLabelAddresses[i];
}

}  // namespace assembler
