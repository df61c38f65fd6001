#include "driver/batch_build.h"

#include <string>
#include <vector>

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


// The compile error of the build, which the console holds, on standard output;
// an imported page's error names its file.
bool StopOnCompileError(int page, const std::string& path) {
  if (!g_compileErrorFlag) return false;
  String text = g_consoleText.text;
  if (page > 0) {
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
    text += u" (page " + IntToText(page) + u": " + platform::WidenBytes(path) + u")" + g_crlf;
  }
  StandardOutputLine(text);
  return true;
}

bool IsNameChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// Where the word stands alone in the line, compared without letter case.
bool HasWord(const String& line, const String& word) {
  String upperLine = ToUpper(line), upperWord = ToUpper(word);
  for (size_t at = upperLine.find(upperWord); at != String::npos; at = upperLine.find(upperWord, at + 1)) {
    size_t end = at + upperWord.size();
    if ((at == 0 || !IsNameChar(upperLine[at - 1])) && (end == upperLine.size() || !IsNameChar(upperLine[end])))
      return true;
  }
  return false;
}

// The source line of a label error: the second definition of a label that
// exists already, or the first statement naming a label that does not exist.
int LabelErrorSourceLine(const String& label, bool duplicate, const std::vector<String>& lines) {
  const String defined = label + String(1, kLabelEndChar);
  // Label programs write jumps to the bare name; numbered ones to "LAB" + number.
  String named = g_labelMode == 1 && StartsWith(label, u"LAB_") ? label.substr(4) : label;
  bool seen = false;
  for (size_t i = 0; i < lines.size() && i < g_sourceLineMap.size(); ++i) {
    bool definition = lines[i].find(defined) != String::npos;
    if (duplicate && definition && seen) return g_sourceLineMap[i];
    seen = seen || definition;
    if (!duplicate && !definition && HasWord(lines[i], named)) return g_sourceLineMap[i];
  }
  return 0;
}

// Assembler errors name the index of the generated assembly; a label error
// (and every other error of the same statement) names the source line instead.
String NameLabelErrorLines(const String& errors, const String& normalised) {
  std::vector<String> lines = SplitLines(normalised);
  std::vector<String> errorLines = SplitLines(errors);
  std::vector<std::pair<String, int>> mapped;  // " in " + index, source line
  for (const String& e : errorLines) {
    size_t arrow = e.find(u" ---> ");
    size_t in = e.rfind(u" in ");
    if (arrow == String::npos || in == String::npos || arrow < 5) continue;
    bool duplicate = e.find(u"Label already exists") != String::npos;
    if (!duplicate && e.find(u"Label not exist") == String::npos) continue;
    int line = LabelErrorSourceLine(e.substr(5, arrow - 5), duplicate, lines);
    if (line > 0) mapped.push_back({e.substr(in), line});
  }
  String out;
  for (const String& e : errorLines) {
    if (e.empty()) continue;
    String line = e;
    size_t in = e.rfind(u" in ");
    for (const auto& [suffix, source] : mapped) {
      if (in != String::npos && e.substr(in) == suffix) {
        line = e.substr(0, in) + u" in " + IntToText(source);
        break;
      }
    }
    out += line + g_crlf;
  }
  return out;
}

void PrintOnStandardOutput(const String& text) { StandardOutputLine(text); }

// The generated assembly of each page, saved when the build is over: only
// then is every file the build reads known, and none is written over.
struct GeneratedAssembly {
  String path, text;
};
std::vector<GeneratedAssembly> s_generatedAssembly;

bool ReadByTheBuild(const std::string& path) {
  for (const std::string& input : platform::LoadedFiles())
    if (platform::SameFile(input, path)) return true;
  return false;
}

// Compiles and assembles one page; false when the build must stop. An
// assembler error is remembered across pages: each page's generation clears
// the flag.
bool BuildPage(const std::string& path, int page, bool& assemblyFailed) {
  String normalised;
  if (!LoadPageSource(path, normalised, PrintOnStandardOutput)) return false;
  String text = FixBlankLines(GenerateProgramAssembly(normalised));
  if (StopOnCompileError(page, path)) return false;
  String errors = AssemblePage(text, page, normalised, PrintOnStandardOutput);
  if (!errors.empty()) StandardOutputLine(errors);
  assemblyFailed = assemblyFailed || g_buildFailed;
  return true;
}

void StartEmulator() {
  if (g_cmdEmulatorPath.empty()) return;
  StandardOutputLine(u"LAUNCH EMULATOR... (" + g_cmdEmulatorPath + u")" + g_crlf);
  String note;
  CartridgeMapperOptions(g_cmdEmulatorPath, g_cmdEmulatorCommand, String(), &note);
  if (!note.empty()) StandardOutputLine(note);
  if (RunCommand(g_cmdEmulatorPath, g_cmdEmulatorCommand, g_outputImagePath) != 0)
    StandardOutputLine(u"ERROR: the emulator could not be started (" + g_cmdEmulatorPath + u")");
}

}  // namespace

std::string PageFilePath(const std::string& project, int page) {
  return platform::JoinPath(platform::FolderOfPath(project),
                            platform::NarrowToBytes(g_pageFileNames[static_cast<size_t>(page - 1)]));
}

void StartImportedPage(int page) {
  g_songList.clear();
  g_songCount = 0;
  g_currentPage = page;
  g_compileErrorFlag = g_rndUsed = false;
  ClearLibraryFileList();
}

bool LoadPageSource(const std::string& path, String& normalised, MessagePrinter print) {
  platform::LoadedFile file = platform::LoadFile(path);
  if (!file.ok()) {
    // No line of the build is at fault: no "in" line number.
    print(platform::LoadErrorMessage(file.error, path) + g_crlf);
    g_compileErrorFlag = true;
    return false;
  }
  normalised = PreprocessSource(platform::WidenBytes(file.bytes));
  return true;
}

String AssemblePage(const String& assembly, int page, const String& normalised, MessagePrinter print) {
  String suffix = page == 0 ? String() : u"_" + IntToText(page);
  if (g_saveAsmOnRun) {
    String path = AsmFilePath(suffix);
    if (path.empty()) print(u"ERROR: cannot write the generated assembly: no project file" + g_crlf);
    else s_generatedAssembly.push_back({path, assembly});
  }
  assembler::g_asmSourceText = assembly;
  assembler::g_codeStartAddress = 0x4000;
  assembler::g_asmPageWindowOnly = true;
  assembler::AssembleProgram();
  assembler::g_asmPageWindowOnly = false;
  if (assembler::g_asmErrors.empty()) return String();
  return NameLabelErrorLines(assembler::g_asmErrors, normalised);
}

void SaveGeneratedAssembly(MessagePrinter print) {
  std::vector<GeneratedAssembly> pages;
  pages.swap(s_generatedAssembly);
  for (const GeneratedAssembly& page : pages) {
    std::string path = platform::NarrowToBytes(page.path);
    if (ReadByTheBuild(path)) {
      std::string other = path.substr(0, path.size() - 4) + ".generated.asm";
      if (ReadByTheBuild(other)) {
        print(u"The generated assembly is not saved: " + page.path + u" and " + platform::WidenBytes(other) +
              u" are inputs of the build" + g_crlf);
        continue;
      }
      print(u"The generated assembly is saved as " + platform::WidenBytes(other) + u": " + page.path +
            u" is an input of the build" + g_crlf);
      path = other;
    }
    if (!platform::WriteFileBytes(path, platform::NarrowToBytes(page.text)))
      print(u"ERROR: cannot write " + platform::WidenBytes(path) + g_crlf);
  }
}

void PrintPageLengths(MessagePrinter print) {
  for (int k = 0; k <= g_extraPageCount; ++k)
    print(u"LENGTH PAGE " + IntToText(k) + u": " + IntToText(assembler::g_pageLengths[static_cast<size_t>(k)]) +
          u" bytes" + g_crlf + g_crlf);
}

bool CheckPageLengths(MessagePrinter print) {
  for (int k = 0; k <= g_extraPageCount; ++k) {
    // An ORG back below the page's start leaves a negative length.
    if (assembler::g_pageLengths[static_cast<size_t>(k)] < 0) {
      print(u"ERROR: page " + IntToText(k) + u" ends below its start address $4000" + g_crlf);
      return false;
    }
    if (assembler::g_pageLengths[static_cast<size_t>(k)] > kMaxPageLength) {
      print(u"ERROR: The binary code of page " + IntToText(k) + u" exceeds 16kb." + g_crlf +
            u"it is necessary to divide the project into several pages: see example16." + g_crlf);
      return false;
    }
  }
  return true;
}

void ResetBuildState() {
  // Every page a ROM can hold, so no byte of an earlier build is written again.
  std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.end(), 0);
  std::fill(assembler::g_pageLengths.begin(), assembler::g_pageLengths.end(), 0);
  std::fill(assembler::g_asmIncludedFiles.begin(), assembler::g_asmIncludedFiles.end(), String());
  assembler::g_asmIncludedFileCount = 0;
  assembler::g_fixupCount = 0;
  ClearLibraryFileList();
  statements::ResetStatementBuildState();
  g_variableCount = g_equateCount = 0;
  g_labelCounter = 0;
  // A second build in the same process starts with no songs.
  g_songList.clear();
  g_songCount = 0;
  g_currentSourceLine = g_extraPageCount = g_currentPage = 0;
  g_buildFailed = g_rndUsed = g_compileErrorFlag = false;
  s_generatedAssembly.clear();
  std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.begin() + 8, 0);
  InitVariableTable();
}

namespace {

BatchResult BuildAndWriteImage() {
  std::string project = platform::NarrowToBytes(g_cmdProjectFile);
  g_batchLog.clear();
  if (String problem = ProjectFileProblem(project); !problem.empty()) {
    StandardOutputLine(u"ERROR: " + problem);
    return BatchResult::NoProject;
  }
  StandardOutputLine(u"START VORLANE..." + g_crlf + g_crlf);
  ResetBuildState();
  ConsoleClear();
  bool assemblyFailed = false;
  if (!BuildPage(project, 0, assemblyFailed)) return BatchResult::Failed;
  // Which page imported each page, to name a cycle.
  std::vector<std::string> pagePaths{project};
  std::vector<int> importer(static_cast<size_t>(g_extraPageCount) + 1, 0);
  for (int k = 1; k <= g_extraPageCount; ++k) {
    StartImportedPage(k);
    std::string path = PageFilePath(project, k);
    for (size_t j = 0; j < pagePaths.size(); ++j) {
      if (!platform::SameFile(pagePaths[j], path)) continue;
      int from = importer[static_cast<size_t>(k)];
      StandardOutputLine(u"ERROR: import cycle: " + platform::WidenBytes(pagePaths[static_cast<size_t>(from)]) +
                         u" imports " + platform::WidenBytes(path) + u", which is already page " +
                         IntToText(static_cast<long long>(j)) + u" of the build" + g_crlf);
      return BatchResult::Failed;
    }
    pagePaths.push_back(path);
    if (!BuildPage(path, k, assemblyFailed)) return BatchResult::Failed;
    importer.resize(static_cast<size_t>(g_extraPageCount) + 1, k);
  }
  g_buildFailed = assemblyFailed;
  StandardOutputLine(u"END VORLANE..." + g_crlf + g_crlf);
  PrintPageLengths(PrintOnStandardOutput);
  if (!CheckPageLengths(PrintOnStandardOutput)) return BatchResult::Failed;
  assembler::g_asmErrors.clear();
  int missing = g_labelMode == 0 ? assembler::ApplyNumberedPageFixups() : assembler::ApplyNamedPageFixups();
  if (missing > 0) StandardOutputLine(assembler::g_asmErrors);
  if (g_buildFailed) return BatchResult::Failed;
  g_outputImagePath = assembler::WriteBatchOutputImage(g_cmdProjectFile);
  if (g_outputImagePath.empty() || g_buildFailed) return BatchResult::Failed;
  StartEmulator();
  return BatchResult::Built;
}

}  // namespace

BatchResult BuildProjectBatch() {
  BatchResult result = BuildAndWriteImage();
  SaveGeneratedAssembly(PrintOnStandardOutput);
  return result;
}

}  // namespace driver
