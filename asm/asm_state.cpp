/*
 * Defines the assembler's global tables, counters and flags, and InitAssemblerGlobals, which gives
 * every table its full capacity of value-initialised entries. It then zeroes all counters, clears
 * the flags and empties the text buffers, the symbol index and the error and origin lists. Because
 * each table is sized up front, entries can be written by index up to its capacity. The counts of
 * used entries start at zero.
 */
#include "asm/asm_state.h"

namespace assembler {

std::vector<int> g_memoryImage;
std::vector<int> g_opcodeTable;
platform::Table<String> g_asmLines;
int g_asmLineCount;
platform::Table<String> g_asmIncludedFiles;
int g_asmIncludedFileCount;
platform::Table<String> g_symbolNames;
platform::Table<int> g_symbolValues;
int g_symbolCount;
platform::Table<int> g_anonLabelAddresses;
int g_anonLabelCount;
platform::Table<String> g_pageLabelNames;
platform::Table<int> g_pageLabelAddresses, g_pageLabelNumbers;
std::vector<int> g_pageLabelCounts, g_pageLengths;
platform::Table<int> g_fixupPages, g_fixupPositions;
platform::Table<String> g_fixupLabelNames;
int g_fixupCount;
std::vector<String> g_keyNames, g_keyCodes;

int g_asmPassCounter, g_asmPassNumber, g_asmPc, g_asmImageOffset, g_asmLineIndex, g_asmLineAddress,
    g_asmValueSource, g_asmLength, g_codeStartAddress, g_disasmStartAddress;
bool g_asmMeasureOnly, g_assemblySucceeded, g_asmPageWindowOnly;
int g_wyzPlayerMainAddress, g_wyzPlayerLoopAddress, g_myPlayerLoopAddress;
String g_asmSourceText, g_asmErrors, g_assemblyListing;
std::vector<int> g_symbolLines;
std::unordered_map<String, int> g_symbolIndex;
std::vector<PendingAsmError> g_pendingAsmErrors;
std::vector<AsmLineOrigin> g_asmLineOrigins;
std::vector<String> g_asmOriginFiles;
std::vector<AsmError> g_asmErrorList;
platform::Table<AsmError> g_fixupOrigins;
String g_asmMissingSymbol;
bool g_asmLookupFailed;

// assign replaces all contents, so a second call drops every earlier entry and leaves capacity
// default values.
template <typename Tab>
static void Create(Tab& table, int capacity) {
  table.assign(static_cast<size_t>(capacity), {});
}

void InitAssemblerGlobals() {
  Create(g_memoryImage, kMemoryImageSize);
  Create(g_opcodeTable, kOpcodeTableSize);
  Create(g_asmLines, kAsmLineCapacity);
  // Sized with the constant g_asmIncludedFileCapacity, which also sets the symbol and
  // anonymous-label capacities.
  Create(g_asmIncludedFiles, g_asmIncludedFileCapacity);
  Create(g_symbolNames, kSymbolCapacity);
  Create(g_symbolValues, kSymbolCapacity);
  Create(g_symbolLines, kSymbolCapacity);
  Create(g_anonLabelAddresses, kAnonLabelCapacity);
  // 262144 slots are 16 pages of 0x4000 labels; the assembler writes page p's labels from slot
  // p*0x4000.
  Create(g_pageLabelNames, kPageLabelCapacity);
  Create(g_pageLabelAddresses, kPageLabelCapacity);
  Create(g_pageLabelNumbers, kPageLabelCapacity);
  // One count and one length per page, 16 entries each.
  Create(g_pageLabelCounts, kPageCount);
  Create(g_pageLengths, kPageCount);
  Create(g_fixupPages, kFixupCapacity);
  Create(g_fixupPositions, kFixupCapacity);
  Create(g_fixupLabelNames, kFixupCapacity);
  Create(g_fixupOrigins, kFixupCapacity);
  Create(g_keyNames, kKeyNameCapacity);
  Create(g_keyCodes, kKeyNameCapacity);

  // Chained assignments set every count to zero, so the tables above read as empty.
  g_asmLineCount = g_asmIncludedFileCount = g_symbolCount = g_anonLabelCount = g_fixupCount = 0;
  g_asmPassCounter = g_asmPassNumber = g_asmPc = g_asmImageOffset = g_asmLineIndex = 0;
  g_asmLineAddress = g_asmValueSource = g_asmLength = g_codeStartAddress = g_disasmStartAddress = 0;
  g_asmMeasureOnly = g_assemblySucceeded = g_asmPageWindowOnly = false;
  g_wyzPlayerMainAddress = g_wyzPlayerLoopAddress = g_myPlayerLoopAddress = 0;
  g_asmSourceText.clear();
  g_asmErrors.clear();
  g_assemblyListing.clear();
  // The name index is cleared together with the symbol counter so that no lookup finds an entry
  // from an earlier assembly.
  g_symbolIndex.clear();
  g_pendingAsmErrors.clear();
  g_asmLineOrigins.clear();
  g_asmOriginFiles.clear();
  g_asmErrorList.clear();
  g_asmMissingSymbol.clear();
  // No lookup has failed yet.
  g_asmLookupFailed = false;
}

}  // namespace assembler
