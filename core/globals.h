#pragma once
// Build settings, the generated program's memory map, and the compiler core's
// tables and counters. InitGlobals gives all of them their first value.
#include <vector>

#include "platform/table.h"
#include "platform/text.h"

namespace core {

// ---- Build settings -------------------------------------------------------
extern int g_target;               // 0 ROM cartridge, 1 disk
extern int g_stackAddress;         // stack pointer of the generated program
extern bool g_saveAsmOnRun;        // save each page's assembly beside the project
extern bool g_optimizeAsm;         // run the peephole optimiser on generated pages
extern int g_maxStringLength;      // a STRING takes this + 1 bytes
extern int g_assemblerAddress;     // origin of an assembly document
extern int g_disassemblerAddress;  // start address of a disassembled file
constexpr bool g_inferStepTypes = true;
// Paths are formed with "/" on this platform.
constexpr bool g_platformMac = false;
constexpr bool g_platformLinux = true;

// ---- Memory map of the generated program (fixed) ---------------------------
constexpr int g_tempStringBase = 0xC040;
constexpr int g_scratchByteBase = 0xC640;
constexpr int g_scratchIntBase = 0xC648;
constexpr int g_scratchFloatBase = 0xC658;
constexpr int g_floatScratchAddress = 0xC678;
constexpr int g_stringBufferAddress = 0xC690;
constexpr int g_scratchBifBase = 0xC790;
constexpr int g_ramPageSwitchCode = 0xCA20;
constexpr int g_ramInterruptFlags = 0xCB7F;
constexpr int g_ramUserInterruptJump = 0xCB80;
constexpr int g_ramInterruptHandler = 0xCB83;
constexpr int g_ramMusicPlayerCode = 0xD000;
constexpr int g_ramEffectPlayerCode = 0xD080;

// ---- Table capacities -------------------------------------------------------
constexpr int kVariableCapacity = 50001;
constexpr int kEquateCapacity = 34000;
constexpr int kSourceLineMapCapacity = 20000;  // entries read back; a longer page's go on past it
// Lines of a page that hold a statement, a label or a directive (empty and
// comment lines are not counted; an included file's lines count in the page).
constexpr int kMaxPageStatementLines = 20000;
constexpr int kLibraryFileCapacity = 10000;
constexpr int kPageFileCapacity = 16;
// Room for 101 operands and 99 pairs of parentheses with every token the
// scanner adds for signs, calls and two-dimensional indexes.
constexpr int kExprTokenCapacity = 1201;
constexpr int kOperandStackCapacity = 201;
constexpr int kParenStackCapacity = 256;

// ---- VariableTable ----------------------------------------------------------
extern platform::Table<String> g_varNames, g_varAsmNames, g_varHighAsmNames, g_varValueTexts;
extern platform::Table<int> g_varTypes, g_varAddresses, g_varDimCount, g_varFirstDim, g_varSecondDim;
extern int g_variableCount;

// ---- EquateTable ------------------------------------------------------------
extern platform::Table<String> g_equateNames;
extern platform::Table<int> g_equateValues;
extern int g_equateCount;

// ---- SourceLineMap ------------------------------------------------------------
extern platform::Table<int> g_sourceLineMap;
extern int g_sourceLineCounter;
// Beside it, per normalised line: the project file of the page's includes
// that the line comes from (an index into g_sourceFiles; -1: the page
// itself) and that file's own line.
struct IncludedSourcePlace {
  int file = -1;
  int line = 0;
};
extern std::vector<IncludedSourcePlace> g_sourceIncludeMap;
extern std::vector<String> g_sourceFiles;
// The included file and line of the statement being compiled; -1 while it is
// a line of the page (g_currentSourceLine alone names it).
extern int g_currentSourceFile, g_currentSourceFileLine;

// ---- LibraryFileList and page files -------------------------------------------
extern platform::Table<String> g_libraryFiles;
extern int g_libraryFileCount;
extern std::vector<String> g_pageFileNames;
// Where each imported page was named: the importing page and its #Imports line.
extern std::vector<int> g_pageImportedBy, g_pageImportLines;
extern int g_extraPageCount;

// ---- Expression scanner state ------------------------------------------------
extern std::vector<String> g_exprTokens;
extern int g_exprTokenCount;
extern std::vector<String> g_operandStack;
extern std::vector<int> g_operandStackFlags;
extern int g_operandStackDepth;
extern int g_poppedOperandFlag;
extern std::vector<String> g_parenStack;
extern int g_parenStackDepth;
extern int g_exprResultType;
extern bool g_exprClobbersHL;

// ---- Command-line build --------------------------------------------------------
extern bool g_batchMode;
extern String g_cmdProjectFile, g_cmdEmulatorPath, g_cmdEmulatorCommand;
extern String g_batchLog;

// ---- Per-build counters, flags and texts ---------------------------------------
extern int g_labelCounter;
extern int g_currentSourceLine;
extern int g_currentPage;
extern bool g_compileErrorFlag;
extern bool g_buildFailed;
extern bool g_rndUsed;
extern bool g_musicPlayerImported, g_effectPlayerImported;
extern int g_nextVariableOffset;
extern int g_variableAreaLength;
extern int g_labelMode;  // 0 numbered lines, 1 labels
extern String g_outputImagePath, g_emulatorCommandLine, g_buildText;
// Songs loaded by the music statements: their count and the labels that the
// assembler puts in place of the song table placeholder.
extern int g_songCount;
extern String g_songList;

// Gives every global of the compiler core its first value and creates the
// tables at their capacity (driver::InitGlobals does every folder).
int InitCoreGlobals();

}  // namespace core
