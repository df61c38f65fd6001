/*
 * Runs a whole project build from the command line: the project file is page 0, and each further
 * page is a file named in g_pageFileNames in the same folder. BuildProjectBatch resets the shared
 * global build state once. For each page it then preprocesses the source, generates assembly,
 * optionally saves it and assembles it into the shared memory image, stopping at the first compile
 * error. After the last page it reports the page lengths, applies the cross-page fixups, writes
 * the output image and may launch an emulator. BatchPrint sends every message both to standard
 * output and to g_batchLog.
 */
#include "core/batch_build.h"

#include <iostream>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/fixups.h"
#include "asm/image_writer.h"
#include "core/build_services.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "core/generator.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "platform/files.h"
#include "statements/statement_state.h"

namespace core {

void BatchPrint(const String& text) {
  std::cout << platform::ToPrintable(text) << std::endl;
  g_batchLog += text;
}

namespace {

void ClearLibraryFileList() {
  std::fill(g_libraryFiles.begin(), g_libraryFiles.end(), String());
  g_libraryFileCount = 0;
}

constexpr int kMaxPageLength = 16384;

bool IsProjectFile(const std::string& path) {
  return platform::GetPathType(path) == platform::PathType::File &&
         ToUpper(FromAscii(platform::ExtensionOfPath(path))) == u"MSXPROJ";
}

void ResetBuildState() {
  std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.begin() + 0x20000, 0);
  std::fill(assembler::g_asmIncludedFiles.begin(), assembler::g_asmIncludedFiles.end(), String());
  assembler::g_asmIncludedFileCount = 0;
  assembler::g_fixupCount = 0;
  ClearLibraryFileList();
  statements::g_forStackTop = 0;
  g_variableCount = g_equateCount = 0;
  g_labelCounter = statements::g_ifCounter = statements::g_forCounter = 0;
  g_currentSourceLine = g_extraPageCount = g_currentPage = 0;
  g_buildFailed = g_rndUsed = g_compileErrorFlag = false;
  std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.begin() + 8, 0);
  g_batchLog.clear();
  ConsoleClear();
  InitVariableTable();
}

// The compile error of the build, which the console holds, on standard output.
bool StopOnCompileError() {
  if (!g_compileErrorFlag) return false;
  BatchPrint(g_consoleText.text);
  return true;
}

// Compiles and assembles one page; false when the build must stop.
bool BuildPage(const std::string& path, int page) {
  auto bytes = platform::LoadFileBytes(path);
  if (!bytes) {
    ReportErrorText(u"File not found (" + platform::WidenBytes(path) + u")");
    // A file that cannot be loaded is reported; the build stops only if that report raised
    // g_compileErrorFlag.
    return !StopOnCompileError();
  }
  // The page passes through preprocessing and code generation, then each CR LF LF collapses to CR
  // LF.
  String text = FixBlankLines(GenerateProgramAssembly(PreprocessSource(platform::WidenBytes(*bytes))));
  if (StopOnCompileError()) return false;
  // Page 0 saves as <project>.asm and page 2 as <project>_2.asm.
  String suffix = page == 0 ? String() : u"_" + IntToText(page);
  if (g_saveAsmOnRun && !WriteAsmFile(text, suffix))
    BatchPrint(u"ERROR: cannot write " + AsmFilePath(suffix));
  bool failedBefore = g_buildFailed;
  assembler::g_asmSourceText = text;
  assembler::g_codeStartAddress = 0x4000;
  assembler::AssembleProgram();
  if (!assembler::g_asmErrors.empty()) BatchPrint(assembler::g_asmErrors);
  // An error of an earlier page is not forgotten by a later clean page.
  g_buildFailed = g_buildFailed || failedBefore;
  return true;
}

bool ReportPageLengths() {
  for (int k = 0; k <= g_extraPageCount; ++k)
    BatchPrint(u"LENGTH PAGE " + IntToText(k) + u": " + IntToText(assembler::g_pageLengths[static_cast<size_t>(k)]) +
               u" bytes" + g_crlf + g_crlf);
  for (int k = 0; k <= g_extraPageCount; ++k) {
    // The limit is inclusive: 16384 bytes pass and 16385 fail. Every length is printed before the
    // first oversized page stops the build.
    if (assembler::g_pageLengths[static_cast<size_t>(k)] > kMaxPageLength) {
      BatchPrint(u"ERROR: The binary code of page " + IntToText(k) + u" exceeds 16kb." + g_crlf +
                 u"it is necessary to divide the project into several pages: see example16." + g_crlf);
      return false;
    }
  }
  return true;
}

void StartEmulator() {
  if (g_cmdEmulatorPath.empty()) return;
  BatchPrint(u"LAUNCH EMULATOR... (" + g_cmdEmulatorPath + u")" + g_crlf);
  if (RunCommand(g_cmdEmulatorPath, g_cmdEmulatorCommand, g_outputImagePath) != 0)
    BatchPrint(u"ERROR: the emulator could not be started (" + g_cmdEmulatorPath + u")");
}

}  // namespace

BatchResult BuildProjectBatch() {
  std::string project = platform::NarrowToBytes(g_cmdProjectFile);
  g_batchLog.clear();
  if (!IsProjectFile(project)) {
    BatchPrint(g_cmdProjectFile.empty() ? String(u"ERROR: no project file given (-FILEPROJ)")
                                        : u"ERROR: not a project file: " + g_cmdProjectFile);
    return BatchResult::NoProject;
  }
  BatchPrint(u"START VORLANE..." + g_crlf + g_crlf);
  ResetBuildState();
  g_buildFailed = false;
  if (!BuildPage(project, 0)) return BatchResult::Failed;
  for (int k = 1; k <= g_extraPageCount; ++k) {
    // Between pages only the songs, the error and RND flags and the library list are cleared;
    // variables, labels and counters carry over from earlier pages.
    statements::g_songList.clear();
    statements::g_songCount = 0;
    g_currentPage = k;
    g_compileErrorFlag = g_rndUsed = false;
    ClearLibraryFileList();
    // Page k comes from g_pageFileNames[k-1], and the loop bound g_extraPageCount is read after
    // page 0 has been built.
    std::string path = platform::JoinPath(platform::FolderOfPath(project),
                                          platform::NarrowToBytes(g_pageFileNames[static_cast<size_t>(k - 1)]));
    if (!BuildPage(path, k)) return BatchResult::Failed;
  }
  BatchPrint(u"END VORLANE..." + g_crlf + g_crlf);
  if (!ReportPageLengths()) return BatchResult::Failed;
  // g_labelMode 0 selects the numbered fixups; any other value selects the named ones.
  if (g_labelMode == 0) assembler::ApplyNumberedPageFixups();
  else assembler::ApplyNamedPageFixups();
  if (g_buildFailed) return BatchResult::Failed;
  g_outputImagePath = assembler::WriteBatchOutputImage(g_cmdProjectFile);
  // An empty path means the image was not written.
  if (g_outputImagePath.empty() || g_buildFailed) return BatchResult::Failed;
  // An emulator that fails to start is only reported; the result is still Built.
  StartEmulator();
  return BatchResult::Built;
}

}  // namespace core
