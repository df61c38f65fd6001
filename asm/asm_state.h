#pragma once
// The assembler's tables and counters.
#include <vector>

#include "platform/text.h"

namespace assembler {

constexpr int kMemoryImageSize = 1048576;
constexpr int kOpcodeTableSize = 7168;  // 1792 entries of 4
constexpr int kAsmLineCapacity = 200000;
constexpr int g_asmIncludedFileCapacity = 150000;
constexpr int kSymbolCapacity = g_asmIncludedFileCapacity;
constexpr int kAnonLabelCapacity = g_asmIncludedFileCapacity;
constexpr int kPageLabelCapacity = 262144;
constexpr int kPageCount = 16;
constexpr int kFixupCapacity = 10000;
constexpr int kKeyNameCapacity = 100;

extern std::vector<int> g_memoryImage;
extern std::vector<int> g_opcodeTable;
extern std::vector<String> g_asmLines;
extern int g_asmLineCount;
extern std::vector<String> g_asmIncludedFiles;
extern int g_asmIncludedFileCount;
extern std::vector<String> g_symbolNames;
extern std::vector<int> g_symbolValues;
extern int g_symbolCount;
extern std::vector<int> g_anonLabelAddresses;
extern int g_anonLabelCount;
extern std::vector<String> g_pageLabelNames;
extern std::vector<int> g_pageLabelAddresses, g_pageLabelNumbers;
extern std::vector<int> g_pageLabelCounts, g_pageLengths;
extern std::vector<int> g_fixupPages, g_fixupLabelNumbers, g_fixupPositions;
extern std::vector<String> g_fixupLabelNames;
extern int g_fixupCount;
extern std::vector<String> g_keyNames, g_keyCodes;

extern int g_asmPassCounter, g_asmPassNumber, g_asmPc, g_asmImageOffset, g_asmLineIndex,
    g_asmLineAddress, g_asmValueSource, g_asmLength, g_codeStartAddress, g_disasmStartAddress;
extern bool g_asmMeasureOnly, g_assemblySucceeded;
extern int g_wyzPlayerMainAddress, g_wyzPlayerLoopAddress, g_myPlayerLoopAddress;
extern String g_asmSourceText, g_asmErrors, g_assemblyListing;

// Creates the tables at their capacity and zeroes the counters.
void InitAssemblerGlobals();

}  // namespace assembler
