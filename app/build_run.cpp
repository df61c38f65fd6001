#include "app/build_run.h"

#include <algorithm>

#include "app/fonts.h"
#include "app/layout.h"
#include "app/image_output.h"
#include "app/settings_file.h"
#include "app/ui_state.h"
#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/fixups.h"
#include "core/build_services.h"
#include "core/console.h"
#include "core/frontend.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/project_paths.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"
#include "driver/batch_build.h"
#include "driver/generator.h"
#include "editor/sheet.h"
#include "platform/files.h"
#include "platform/renderer.h"

namespace app {

namespace {

using core::g_crlf;

// Project build states.
constexpr int kReset = 1, kPreprocess = 2, kGenerate = 3, kAssembleMain = 4, kLoadPage = 5, kGeneratePage = 6,
              kAssemblePage = 7, kReport = 20, kWriteImage = 50, kWaitLaunch = 51, kLaunch = 52;
// Assembly-file build states.
constexpr int kAsmWait = 4, kAsmAssemble = 5, kAsmWriteImage = 10, kAsmLaunch = 11;

void PrintOnConsole(const String& text) { core::ConsolePrint(text); }

// The normalised source of the page being built, and its file.
String s_pageSource;
std::string s_pagePath;
// Assembler errors of every page, and whether any page failed: an error in
// any page fails the build, as on the command line.
String s_assemblerErrors;
bool s_assemblyFailed = false;

String UpperExtension(const String& title) {
  return core::ToUpper(platform::WidenBytes(platform::ExtensionOfPath(platform::NarrowToBytes(title))));
}

// Imported pages and included files are read from disk, so they must hold
// what the editor shows. False when one could not be saved.
bool SaveModifiedDocuments() {
  for (editor::c_Sheet* sheet : editor::g_sheetList) {
    for (auto& document : sheet->documents) {
      if (document->modified != 1 || document->path.empty()) continue;
      if (document->SaveFile(document->path)) continue;
      core::ConsolePrint(u"ERROR: " + platform::VisibleText(document->path, false) +
                         u" could not be saved; the build does not start." + g_crlf);
      return false;
    }
  }
  return true;
}

// Every build starts from an empty image, so nothing of an earlier one is
// written again.
void ResetForBuild() {
  platform::ClearLoadedFiles();
  driver::ResetBuildState();
  s_assemblerErrors.clear();
  s_assemblyFailed = false;
}

// Finishes the generated page in g_buildText and assembles it; false on a
// compile error.
bool AssembleBuiltPage(int page) {
  core::g_buildText = core::FixBlankLines(core::g_buildText);
  if (core::g_compileErrorFlag) {
    driver::NamePageOfCompileError(page, s_pagePath);
    return false;
  }
  driver::AssemblePage(core::g_buildText, page, s_pagePath, PrintOnConsole);
  s_assemblyFailed = s_assemblyFailed || core::g_buildFailed;
  return true;
}

// After a failed or empty image nothing is started.
void ReportNoImage() {
  core::ConsolePrint(u"No image was written: the emulator is not started." + g_crlf);
}

void DrawProgressBar() {
  const int w = g_deviceWidth, p = g_progressWidth;
  g_buildProgress = std::min(g_buildProgress + g_buildProgressStep, p);
  if (!g_renderer) return;
  g_renderer->SetColor(0, 102, 204);
  g_renderer->DrawRect(static_cast<float>(w - p - 8), 24, static_cast<float>(p + 4), 16);
  g_renderer->SetColor(204, 204, 204);
  g_renderer->DrawRect(static_cast<float>(w - p - 6), 26, static_cast<float>(p), 12);
  g_renderer->SetColor(0, 255, 0);
  g_renderer->DrawRect(static_cast<float>(w - p - 6), 26, static_cast<float>(g_buildProgress), 12);
}

}  // namespace

void BuildAndRun() {
  // Cleared first: writing the settings may have something to say.
  core::ConsoleClear();
  WriteSettingsFile();
  core::ConsolePrint(u"RUN..." + g_crlf + g_crlf);
  // A new build replaces any build of either kind still running.
  g_asmBuildState = 0;
  g_buildState = 0;
  assembler::g_wyzPlayerMainAddress = assembler::g_wyzPlayerLoopAddress = 0;
  core::g_songList.clear();
  core::g_songCount = 0;
  core::g_musicPlayerImported = core::g_effectPlayerImported = false;
  if (!core::g_editorDocumentPath) core::g_editorDocumentPath = editor::CurrentDocumentPath;
  if (!SaveModifiedDocuments()) return;
  editor::c_Mytextbox* document = editor::CurrentDocument();
  if (!document) {
    core::ConsolePrint(u"No document is open: there is nothing to build." + g_crlf);
    return;
  }
  String extension = UpperExtension(document->title);
  if (extension == u"MSXPROJ") {
    core::ConsolePrint(u"START VORLANE..." + g_crlf + g_crlf);
    g_buildState = kReset;
    g_buildProgress = 0;
    g_buildProgressStep = 50;
  } else if (extension == u"ASM" || extension == u"Z80") {
    core::ConsolePrint(u"START Z80 COMPILER..." + g_crlf + g_crlf);
    // A hand-written source: its mark-like comments are comments.
    assembler::g_asmSourceText = core::UnmarkedText(document->GetText());
    assembler::g_codeStartAddress = core::g_assemblerAddress;
    g_asmBuildState = kAsmWait;
  } else {
    core::ConsolePrint(u"Cannot build " + platform::VisibleText(document->title, false) +
                       u": only .msxproj programs and .asm or .z80 sources are built." + g_crlf);
  }
}

void LoadPageSource() {
  editor::c_Mytextbox* document = editor::CurrentDocument();
  if (!document) {
    g_buildState = 0;
    return;
  }
  int page = g_buildPage + 1;
  driver::StartImportedPage(page);
  s_pagePath = driver::PageFilePath(platform::NarrowToBytes(document->path), page);
  if (driver::LoadPageSource(s_pagePath, s_pageSource, PrintOnConsole)) core::g_buildText = s_pageSource;
  g_buildState = core::g_compileErrorFlag ? 0 : kGeneratePage;
}

void CompilePageStep() {
  if (!AssembleBuiltPage(g_buildPage + 1)) {
    g_buildState = 0;
    return;
  }
  ++g_buildPage;
  g_buildState = g_buildPage >= core::g_extraPageCount ? kReport : kLoadPage;
}

void ReportBuildSizes() {
  core::g_buildFailed = s_assemblyFailed;
  core::ConsolePrint(u"END VORLANE..." + g_crlf + g_crlf);
  driver::PrintPageLengths(PrintOnConsole, true);
  // The same steps and messages as a command-line build.
  if (driver::CheckPageLengths(PrintOnConsole)) driver::ApplyPageFixups();
  else core::g_buildFailed = true;
  s_assemblerErrors = driver::AssemblerErrorMessages();
}

namespace {
// The build got as far as its image: its assembly may replace an earlier build's.
bool s_imageWritten = false;
}  // namespace

void StepBuildPipeline() {
  switch (g_buildState) {
    case kReset: {
      editor::c_Mytextbox* document = editor::CurrentDocument();
      if (!document) {
        g_buildState = 0;
        break;
      }
      ResetForBuild();
      s_imageWritten = false;
      s_pagePath = platform::NarrowToBytes(document->path);
      core::g_buildText = document->GetText();
      g_buildState = kPreprocess;
      break;
    }
    case kPreprocess:
      s_pageSource = core::g_buildText = core::PreprocessSource(core::g_buildText, s_pagePath);
      g_buildState = kGenerate;
      break;
    case kGenerate:
      core::g_buildText = driver::GenerateProgramAssembly(core::g_buildText);
      if (core::g_extraPageCount > 0) g_buildProgressStep = 180 / (3 * core::g_extraPageCount);
      g_buildState = kAssembleMain;
      break;
    case kAssembleMain:
      core::g_buildFailed = false;
      if (!AssembleBuiltPage(0)) {
        g_buildState = 0;
        break;
      }
      g_buildPage = 0;
      g_buildState = core::g_extraPageCount <= 0 ? kReport : kLoadPage;
      break;
    case kLoadPage:
      LoadPageSource();
      break;
    case kGeneratePage:
      core::g_buildText = driver::GenerateProgramAssembly(core::g_buildText);
      g_buildState = kAssemblePage;
      break;
    case kAssemblePage:
      CompilePageStep();
      break;
    case kReport:
      ReportBuildSizes();
      if (core::g_buildFailed) {
        g_buildState = 0;
        core::ConsolePrint(s_assemblerErrors);
      } else {
        g_buildState = kWriteImage;
      }
      break;
    case kWriteImage:
      core::g_outputImagePath = WriteOutputImage();
      if (core::g_outputImagePath.empty()) {
        ReportNoImage();
        g_buildState = 0;
        break;
      }
      s_imageWritten = true;
      BuildEmulatorCommandLine(core::g_outputImagePath);
      g_buildState = kWaitLaunch;
      break;
    case kWaitLaunch:
      g_buildState = kLaunch;
      break;
    case kLaunch:
      g_buildState = 0;
      LaunchEmulator();
      break;
    default:
      return;
  }
  if (g_buildState == 0) driver::SaveGeneratedAssembly(PrintOnConsole, s_imageWritten);
  if (g_buildState != 0) DrawProgressBar();
}

void StepAssemblyFileBuild() {
  switch (g_asmBuildState) {
    case kAsmWait:
      g_asmBuildState = kAsmAssemble;
      break;
    case kAsmAssemble:
      // The document's code alone: no page, length or counter of an earlier build.
      ResetForBuild();
      assembler::AssembleProgram();
      if (!assembler::g_assemblySucceeded) {
        editor::c_Mytextbox* document = editor::CurrentDocument();
        core::ConsolePrint(driver::AssemblyFileErrorMessages(document ? document->path : String()));
      }
      g_asmBuildState = assembler::g_assemblySucceeded ? kAsmWriteImage : 0;
      break;
    case kAsmWriteImage:
      core::g_outputImagePath = WriteOutputImage();
      if (core::g_outputImagePath.empty()) ReportNoImage();
      g_asmBuildState = core::g_outputImagePath.empty() ? 0 : kAsmLaunch;
      break;
    case kAsmLaunch:
      BuildEmulatorCommandLine(core::g_outputImagePath);
      LaunchEmulator();
      g_asmBuildState = 0;
      break;
    default:
      break;
  }
}

}  // namespace app
