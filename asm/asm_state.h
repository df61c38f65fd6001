#pragma once
// The assembler's tables and counters.
#include <unordered_map>
#include <vector>

#include "platform/table.h"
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
constexpr int kPageSize = 0x4000;            // one program page, and page labels per page
constexpr int kUnresolvedValue = 1000000;    // what an unknown symbol evaluates to in pass 2
constexpr int kNoConstant = -1000000;        // "no character constant"
constexpr int kMaxWordsPerStatement = 10000;

extern std::vector<int> g_memoryImage;
extern std::vector<int> g_opcodeTable;
extern platform::Table<String> g_asmLines;
extern int g_asmLineCount;
extern platform::Table<String> g_asmIncludedFiles;
extern int g_asmIncludedFileCount;
extern platform::Table<String> g_symbolNames;
extern platform::Table<int> g_symbolValues;
extern int g_symbolCount;
extern platform::Table<int> g_anonLabelAddresses;
extern int g_anonLabelCount;
extern platform::Table<String> g_pageLabelNames;
extern platform::Table<int> g_pageLabelAddresses, g_pageLabelNumbers;
extern std::vector<int> g_pageLabelCounts, g_pageLengths;
extern platform::Table<int> g_fixupPages, g_fixupPositions;
extern platform::Table<String> g_fixupLabelNames;
extern int g_fixupCount;
extern std::vector<String> g_keyNames, g_keyCodes;

extern int g_asmPassCounter, g_asmPassNumber, g_asmPc, g_asmImageOffset, g_asmLineIndex,
    g_asmLineAddress, g_asmValueSource, g_asmLength, g_codeStartAddress, g_disasmStartAddress;
extern bool g_asmMeasureOnly, g_assemblySucceeded;
// Set for the pages of a program: every byte must land in the page's window
// $4000-$7FFF, where the page is mapped when it runs.
extern bool g_asmPageWindowOnly;
extern int g_wyzPlayerMainAddress, g_wyzPlayerLoopAddress, g_myPlayerLoopAddress;
extern String g_asmSourceText, g_asmErrors, g_assemblyListing;

// The statement that defined each symbol (duplicates are reported in pass 2),
// and a name index so that lookups do not scan the table.
extern std::vector<int> g_symbolLines;
extern std::unordered_map<String, int> g_symbolIndex;
// Where a statement came from: the source line that the generated code
// marks (";@@LINE"), and the file and line the statement was read from.
struct AsmLineOrigin {
  int sourceLine = 0;     // 0: no source line marked
  int file = -1;          // index into g_asmOriginFiles; -1: g_asmSourceText itself
  int fileLine = 0;       // from 1
  bool included = false;  // file is an #INCLUDE of the assembly text, not marked text
};
extern std::vector<AsmLineOrigin> g_asmLineOrigins;  // per entry of g_asmLines
extern std::vector<String> g_asmOriginFiles;
// An error of pass 2 (or of the cross-page fix-ups) with where it came from;
// the same errors as g_asmErrors, for callers that name the place themselves.
struct AsmError {
  String message;
  int sourceLine = 0;
  String file;  // empty: the assembled text itself
  int fileLine = 0;
  int page = -1;  // the requesting page of a fix-up; -1 for the page assembled
};
extern std::vector<AsmError> g_asmErrorList;
// The page and place of the statement that asked for each fix-up.
extern platform::Table<AsmError> g_fixupOrigins;
// Errors found before pass 2 (loader, pass 1) wait here for pass 2 to list
// them, ordered by statement index.
struct PendingAsmError {
  int line;
  String message;
  AsmLineOrigin origin;
};
extern std::vector<PendingAsmError> g_pendingAsmErrors;
// The first symbol that pass 1 could not find since the flag was cleared.
extern String g_asmMissingSymbol;
// Set when a symbol of the current statement was not found (pass 2), so that
// no range error is stacked on the "Label not exist" one.
extern bool g_asmLookupFailed;

// Creates the tables at their capacity and zeroes the counters.
void InitAssemblerGlobals();

}  // namespace assembler
