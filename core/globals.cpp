/*
 * Defines every compiler-core global that globals.h declares and gives each its first value.
 * InitCoreGlobals sets the build settings to their defaults and sizes each fixed-capacity table to
 * its capacity. It then zeroes the counters, clears the texts and resets the flags, so a later
 * call also discards the previous build's state.
 */
#include "core/globals.h"


namespace core {

int g_target, g_stackAddress, g_maxStringLength, g_assemblerAddress, g_disassemblerAddress;
bool g_saveAsmOnRun, g_optimizeAsm;

platform::Table<String> g_varNames, g_varAsmNames, g_varHighAsmNames, g_varValueTexts;
platform::Table<int> g_varTypes, g_varAddresses, g_varDimCount, g_varFirstDim, g_varSecondDim;
int g_variableCount;

platform::Table<String> g_equateNames;
platform::Table<int> g_equateValues;
int g_equateCount;

platform::Table<int> g_sourceLineMap;
std::vector<IncludedSourcePlace> g_sourceIncludeMap;
std::vector<String> g_sourceFiles;
int g_currentSourceFile = -1, g_currentSourceFileLine = 0;
int g_sourceLineCounter;

platform::Table<String> g_libraryFiles;
int g_libraryFileCount;
std::vector<String> g_pageFileNames;
std::vector<int> g_pageImportedBy, g_pageImportLines;
int g_extraPageCount;

std::vector<String> g_exprTokens;
int g_exprTokenCount;
std::vector<String> g_operandStack;
std::vector<int> g_operandStackFlags;
int g_operandStackDepth;
int g_poppedOperandFlag;
std::vector<String> g_parenStack;
int g_parenStackDepth;
int g_exprResultType;
bool g_exprClobbersHL;

bool g_batchMode;
String g_cmdProjectFile, g_cmdEmulatorPath, g_cmdEmulatorCommand;
String g_batchLog;

int g_labelCounter, g_currentSourceLine, g_currentPage;
bool g_compileErrorFlag, g_buildFailed, g_rndUsed;
bool g_musicPlayerImported, g_effectPlayerImported;
int g_nextVariableOffset, g_variableAreaLength, g_labelMode;
String g_outputImagePath, g_emulatorCommandLine, g_buildText;
int g_songCount;
String g_songList;

// For the std::vector tables, assign(n, {}) drops any earlier contents and leaves n empty strings
// or zeros.
template <typename Tab>
static void Create(Tab& table, int capacity) {
  table.assign(static_cast<size_t>(capacity), {});
}

int InitCoreGlobals() {
  g_target = 0;
  g_stackAddress = 0xD800;
  g_saveAsmOnRun = false;
  g_optimizeAsm = true;
  // A STRING then takes 15 + 1 = 16 bytes.
  g_maxStringLength = 15;
  g_assemblerAddress = 0x4000;
  g_disassemblerAddress = 0x4000;

  // The tables are split into two loops because one brace list of pointers must hold a single
  // type: String tables here, int tables next.
  for (auto* t : {&g_varNames, &g_varAsmNames, &g_varHighAsmNames, &g_varValueTexts})
    Create(*t, kVariableCapacity);
  for (auto* t : {&g_varTypes, &g_varAddresses, &g_varDimCount, &g_varFirstDim, &g_varSecondDim})
    Create(*t, kVariableCapacity);
  Create(g_equateNames, kEquateCapacity);
  Create(g_equateValues, kEquateCapacity);
  Create(g_sourceLineMap, kSourceLineMapCapacity);
  Create(g_libraryFiles, kLibraryFileCapacity);
  Create(g_pageFileNames, kPageFileCapacity);
  Create(g_pageImportedBy, kPageFileCapacity);
  Create(g_pageImportLines, kPageFileCapacity);
  Create(g_exprTokens, kExprTokenCapacity);
  Create(g_operandStack, kOperandStackCapacity);
  Create(g_operandStackFlags, kOperandStackCapacity);
  Create(g_parenStack, kParenStackCapacity);

  // The tables keep their full capacity, so these counts, not the table sizes, say how many
  // entries are in use.
  g_variableCount = g_equateCount = g_sourceLineCounter = 0;
  g_libraryFileCount = g_extraPageCount = 0;
  g_exprTokenCount = g_operandStackDepth = g_poppedOperandFlag = g_parenStackDepth = 0;
  g_exprResultType = 0;
  g_exprClobbersHL = false;

  g_batchMode = false;
  g_cmdProjectFile.clear();
  g_cmdEmulatorPath.clear();
  g_cmdEmulatorCommand.clear();
  g_batchLog.clear();

  g_labelCounter = g_currentSourceLine = g_currentPage = 0;
  // -1 marks the statement being compiled as a line of the page rather than of an included file.
  g_currentSourceFile = -1;
  g_currentSourceFileLine = 0;
  // These two lists start empty instead of being created at a capacity.
  g_sourceFiles.clear();
  g_sourceIncludeMap.clear();
  g_compileErrorFlag = g_buildFailed = g_rndUsed = false;
  g_musicPlayerImported = g_effectPlayerImported = false;
  g_nextVariableOffset = g_variableAreaLength = g_labelMode = 0;
  g_outputImagePath.clear();
  g_emulatorCommandLine.clear();
  g_buildText.clear();
  g_songCount = 0;
  g_songList.clear();

  // Always returns 0.
  return 0;
}

}  // namespace core
