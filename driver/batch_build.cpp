#include "driver/batch_build.h"

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/fixups.h"
#include "asm/image_writer.h"
#include "core/build_services.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "driver/generator.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "platform/files.h"
#include "statements/statement_state.h"

namespace driver {

using namespace core;

namespace {

void ClearLibraryFileList() {
  std::fill(g_libraryFiles.begin(), g_libraryFiles.end(), String());
  g_libraryFileCount = 0;
}

constexpr int kMaxPageLength = 16384;

// Why the path cannot be built; empty when it is a project file.
String ProjectFileProblem(const std::string& path) {
  if (path.empty()) return u"no project file given (-FILEPROJ=file.msxproj)";
  String text = platform::WidenBytes(path);
  if (platform::GetPathType(path) != platform::PathType::File) return u"project file not found: " + text;
  if (ToUpper(FromAscii(platform::ExtensionOfPath(path))) != u"MSXPROJ")
    return u"not a project file (.msxproj): " + text;
  return String();
}

void ResetBuildState() {
  std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.begin() + 0x20000, 0);
  std::fill(assembler::g_asmIncludedFiles.begin(), assembler::g_asmIncludedFiles.end(), String());
  assembler::g_asmIncludedFileCount = 0;
  assembler::g_fixupCount = 0;
  ClearLibraryFileList();
  statements::ResetStatementBuildState();
  g_variableCount = g_equateCount = 0;
  g_labelCounter = 0;
  g_currentSourceLine = g_extraPageCount = g_currentPage = 0;
  g_buildFailed = g_rndUsed = g_compileErrorFlag = false;
  std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.begin() + 8, 0);
  ConsoleClear();
  InitVariableTable();
}

// The compile error of the build, which the console holds, on standard output.
bool StopOnCompileError() {
  if (!g_compileErrorFlag) return false;
  StandardOutputLine(g_consoleText.text);
  return true;
}

// Compiles and assembles one page; false when the build must stop. An
// assembler error is remembered across pages: each page's generation clears
// the flag.
bool BuildPage(const std::string& path, int page, bool& assemblyFailed) {
  auto bytes = platform::LoadFileBytes(path);
  if (!bytes) {
    ReportErrorText(u"File not found (" + platform::WidenBytes(path) + u")");
    return !StopOnCompileError();
  }
  String text = FixBlankLines(GenerateProgramAssembly(PreprocessSource(platform::WidenBytes(*bytes))));
  if (StopOnCompileError()) return false;
  String suffix = page == 0 ? String() : u"_" + IntToText(page);
  if (g_saveAsmOnRun && !WriteAsmFile(text, suffix))
    StandardOutputLine(u"ERROR: cannot write " + AsmFilePath(suffix));
  assembler::g_asmSourceText = text;
  assembler::g_codeStartAddress = 0x4000;
  assembler::AssembleProgram();
  if (!assembler::g_asmErrors.empty()) StandardOutputLine(assembler::g_asmErrors);
  assemblyFailed = assemblyFailed || g_buildFailed;
  return true;
}

bool ReportPageLengths() {
  for (int k = 0; k <= g_extraPageCount; ++k)
    StandardOutputLine(u"LENGTH PAGE " + IntToText(k) + u": " + IntToText(assembler::g_pageLengths[static_cast<size_t>(k)]) +
               u" bytes" + g_crlf + g_crlf);
  for (int k = 0; k <= g_extraPageCount; ++k) {
    if (assembler::g_pageLengths[static_cast<size_t>(k)] > kMaxPageLength) {
      StandardOutputLine(u"ERROR: The binary code of page " + IntToText(k) + u" exceeds 16kb." + g_crlf +
                 u"it is necessary to divide the project into several pages: see example16." + g_crlf);
      return false;
    }
  }
  return true;
}

void StartEmulator() {
  if (g_cmdEmulatorPath.empty()) return;
  StandardOutputLine(u"LAUNCH EMULATOR... (" + g_cmdEmulatorPath + u")" + g_crlf);
  if (RunCommand(g_cmdEmulatorPath, g_cmdEmulatorCommand, g_outputImagePath) != 0)
    StandardOutputLine(u"ERROR: the emulator could not be started (" + g_cmdEmulatorPath + u")");
}

}  // namespace

BatchResult BuildProjectBatch() {
  std::string project = platform::NarrowToBytes(g_cmdProjectFile);
  g_batchLog.clear();
  if (String problem = ProjectFileProblem(project); !problem.empty()) {
    StandardOutputLine(u"ERROR: " + problem);
    return BatchResult::NoProject;
  }
  StandardOutputLine(u"START VORLANE..." + g_crlf + g_crlf);
  ResetBuildState();
  bool assemblyFailed = false;
  if (!BuildPage(project, 0, assemblyFailed)) return BatchResult::Failed;
  for (int k = 1; k <= g_extraPageCount; ++k) {
    core::g_songList.clear();
    core::g_songCount = 0;
    g_currentPage = k;
    g_compileErrorFlag = g_rndUsed = false;
    ClearLibraryFileList();
    std::string path = platform::JoinPath(platform::FolderOfPath(project),
                                          platform::NarrowToBytes(g_pageFileNames[static_cast<size_t>(k - 1)]));
    if (!BuildPage(path, k, assemblyFailed)) return BatchResult::Failed;
  }
  g_buildFailed = assemblyFailed;
  StandardOutputLine(u"END VORLANE..." + g_crlf + g_crlf);
  if (!ReportPageLengths()) return BatchResult::Failed;
  assembler::g_asmErrors.clear();
  int missing = g_labelMode == 0 ? assembler::ApplyNumberedPageFixups() : assembler::ApplyNamedPageFixups();
  if (missing > 0) StandardOutputLine(assembler::g_asmErrors);
  if (g_buildFailed) return BatchResult::Failed;
  g_outputImagePath = assembler::WriteBatchOutputImage(g_cmdProjectFile);
  if (g_outputImagePath.empty() || g_buildFailed) return BatchResult::Failed;
  StartEmulator();
  return BatchResult::Built;
}

}  // namespace driver
