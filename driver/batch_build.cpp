#include "driver/batch_build.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/fixups.h"
#include "asm/image_writer.h"
#include "core/build_services.h"
#include "core/console.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "driver/generator.h"
#include "core/globals.h"
#include "core/interrupt_routines.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "driver/build_outputs.h"
#include "driver/stack_check.h"
#include "platform/files.h"
#include "platform/process.h"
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
  // The argument as given, on one line whatever it holds.
  String text = VisibleText(platform::WidenBytes(path), false);
  if (platform::GetPathType(path) != platform::PathType::File) return u"project file not found: " + text;
  if (ToUpper(FromAscii(platform::ExtensionOfPath(path))) != u"MSXPROJ")
    return u"not a project file (.msxproj): " + text;
  return String();
}


// The compile error of the build, which the console holds, on standard output.
bool StopOnCompileError(int page, const std::string& path) {
  if (!g_compileErrorFlag) return false;
  NamePageOfCompileError(page, path);
  StandardOutputLine(g_consoleText.text);
  return true;
}

// ---- Assembler errors named by their source --------------------------------------

// An assembler error of a page, kept until every page is assembled: a label
// that a page misses may be another page's.
struct PageError {
  assembler::AsmError error;
  int page;
  String missingLine;  // a "LABn" operand that the page does not define
};

std::vector<PageError> s_pageErrors;
std::vector<String> s_pagePaths;

bool IsNameChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsName(const String& text) {
  return !text.empty() && !(text[0] >= u'0' && text[0] <= u'9') && std::all_of(text.begin(), text.end(), IsNameChar);
}

bool IsDigits(const String& text) {
  return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char16_t c) {
           return c >= u'0' && c <= u'9';
         });
}

// A numbered line's label "LAB" + number that the assembled page does not
// define, among the words of the instruction; empty when none.
String MissingLineLabel(const String& instruction) {
  String word;
  for (size_t i = 0; i <= instruction.size(); ++i) {
    if (i < instruction.size() && IsNameChar(instruction[i])) {
      word.push_back(instruction[i]);
      continue;
    }
    if (word.size() > 3 && ToUpper(word.substr(0, 3)) == u"LAB" && IsDigits(word.substr(3)) &&
        assembler::g_symbolIndex.find(u"LAB" + word.substr(3)) == assembler::g_symbolIndex.end())
      return word.substr(3);
    word.clear();
  }
  return String();
}

String PageFileText(int page) {
  size_t k = static_cast<size_t>(page);
  return k < s_pagePaths.size() ? s_pagePaths[k] : String();
}

String PageSuffix(int page) {
  if (page <= 0) return String();
  return u" (page " + IntToText(page) + u": " + VisibleText(PageFileText(page), false) + u")";
}

// The page (other than `page`) whose labels hold the name or the line number;
// -1 when none does.
int FindPageWithLabel(const String& name, bool number, int page) {
  int line = number ? ReadDecimalPrefix(name) : 0;
  for (int p = 0; p <= g_extraPageCount && p < assembler::kPageCount; ++p) {
    if (p == page) continue;
    int count = std::min(assembler::g_pageLabelCounts[static_cast<size_t>(p)], assembler::kPageSize);
    for (int j = 0; j < count; ++j) {
      size_t slot = static_cast<size_t>(p * assembler::kPageSize + j);
      const String& labelName = assembler::g_pageLabelNames[slot];
      if (number ? labelName.empty() && assembler::g_pageLabelNumbers[slot] == line : labelName == name) return p;
    }
  }
  return -1;
}

// Many errors may name one label: each is looked up once per listing.
std::unordered_map<String, int> s_labelPages;

int PageWithLabel(const String& name, bool number, int page) {
  String key = IntToText(page) + (number ? u"#" : u":") + name;
  auto it = s_labelPages.find(key);
  if (it != s_labelPages.end()) return it->second;
  return s_labelPages[key] = FindPageWithLabel(name, number, page);
}

// "Label X does not exist", or where X is when another page holds it.
String MissingLabelText(const String& name, bool number, int page) {
  String what = number ? u"Line " + name : u"Label " + name;
  int other = PageWithLabel(name, number, page);
  if (other < 0) return what + u" does not exist";
  return what + u" is in page " + IntToText(other) + u": another page's label is reached with CallPage " +
         IntToText(other) + u"," + name + u" (or JumpPage)";
}

// The user's name of a generated label: "LAB_X" is label X, "LABn" line n.
bool UserLabel(const String& symbol, String& name, bool& number) {
  if (StartsWith(symbol, u"LAB_") && symbol.size() > 4 &&
      std::all_of(symbol.begin() + 4, symbol.end(), IsNameChar)) {
    name = symbol.substr(4);
    number = false;
    return true;
  }
  if (StartsWith(symbol, u"LAB") && IsDigits(symbol.substr(3))) {
    name = symbol.substr(3);
    number = true;
    return true;
  }
  return false;
}

// What went wrong, in the user's words; empty when the error only follows
// from another one of the same statement.
String ErrorText(const PageError& pe) {
  const String& message = pe.error.message;
  size_t arrow = message.find(u" ---> ");
  if (arrow == String::npos) return message;
  String subject = message.substr(0, arrow), what = message.substr(arrow + 6);
  String name;
  bool number = false;
  if (StartsWith(what, u"Label not exist in page ")) {
    String target = what.substr(24);
    return u"Page " + target + u" has no " + (IsDigits(subject) ? u"line " : u"label ") + subject;
  }
  if (what == u"Label not exist") {
    if (UserLabel(subject, name, number)) return MissingLabelText(name, number, pe.page);
    return IsName(subject) ? u"Label " + subject + u" does not exist" : String();
  }
  if (what == u"Label already exists") {
    if (UserLabel(subject, name, number)) return (number ? u"Line " : u"Label ") + name + u" is defined twice";
    return u"Label " + subject + u" is defined twice";
  }
  if (!pe.missingLine.empty()) return MissingLabelText(pe.missingLine, true, pe.page);
  return what + u" (" + subject + u")";
}

// " in" the source line, or the included file and its own line.
String PlaceText(const assembler::AsmError& e) {
  String sourceLine = IntToText(e.sourceLine);
  if (!e.file.empty()) {
    String at = u" in " + VisibleText(e.file, false) + u" line " + IntToText(e.fileLine);
    return e.sourceLine > 0 ? at + u", included on line " + sourceLine : at;
  }
  if (e.sourceLine > 0) return u" in " + sourceLine;
  return u" in the code the compiler adds to the page";
}

bool OverLongPage(int page) {
  return page >= 0 && page < assembler::kPageCount &&
         assembler::g_pageLengths[static_cast<size_t>(page)] > kMaxPageLength;
}

// Addresses of a page that is too long are past its window: the page's
// length is the one error to name.
bool FollowsFromPageLength(const PageError& pe) {
  if (!OverLongPage(pe.page)) return false;
  const String& m = pe.error.message;
  return Contains(m, u"Value out of range") || Contains(m, u"page's window") || Contains(m, u"Address unreachable") ||
         Contains(m, u"outside the memory image");
}

void PrintOnStandardOutput(const String& text) { StandardOutputLine(text); }

// The generated assembly of each page, saved when the build is over: only
// then is every file the build reads known, and none is written over.
struct GeneratedAssembly {
  String path, text;
  bool replaces = false;  // a file of a build before is there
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
  // The page's warnings: the build goes on.
  if (!g_consoleText.text.empty()) {
    StandardOutputLine(g_consoleText.text);
    ConsoleClear();
  }
  AssemblePage(text, page, path, PrintOnStandardOutput);
  assemblyFailed = assemblyFailed || g_buildFailed;
  return true;
}

}  // namespace

String StartErrorText() {
  std::string why = platform::LastStartError();
  return why.empty() ? String() : u": " + platform::WidenBytes(why);
}

namespace {

// False when the emulator asked for could not be started.
bool StartEmulator() {
  if (g_cmdEmulatorPath.empty()) return true;
  // A name or word cut at a NUL byte would start another program, or the
  // same one on other words.
  for (auto [option, value] : {std::pair{u"-EMULPATH", &g_cmdEmulatorPath}, std::pair{u"-EMULCOMM", &g_cmdEmulatorCommand}}) {
    size_t at = value->find(u'\0');
    if (at == String::npos) continue;
    StandardOutputLine(u"ERROR: the emulator is not started: " + String(option) + u"=" + VisibleText(*value, false) +
                       u" holds a NUL byte at character " + IntToText(static_cast<long long>(at) + 1) +
                       u" of its value");
    return false;
  }
  const String shown = VisibleText(g_cmdEmulatorPath, false);
  StandardOutputLine(u"LAUNCH EMULATOR... (" + shown + u")" + g_crlf);
  String note;
  CartridgeMapperOptions(g_cmdEmulatorPath, g_cmdEmulatorCommand, String(), &note);
  if (!note.empty()) StandardOutputLine(note);
  if (RunCommand(g_cmdEmulatorPath, g_cmdEmulatorCommand, g_outputImagePath) == 0) return true;
  StandardOutputLine(u"ERROR: the emulator could not be started (" + shown + u")" +
                     StartErrorText());
  return false;
}

}  // namespace

std::string PageFilePath(const std::string& project, int page) {
  return platform::JoinPath(platform::FolderOfPath(project),
                            platform::NarrowToBytes(g_pageFileNames[static_cast<size_t>(page - 1)]));
}

void NamePageOfCompileError(int page, const std::string& path) {
  if (page <= 0 || !g_compileErrorFlag) return;
  String& text = g_consoleText.text;
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  text += u" (page " + IntToText(page) + u": " + platform::ShownPath(path) + u")" + g_crlf;
}

void StartImportedPage(int page) {
  g_songList.clear();
  g_songCount = 0;
  g_currentPage = page;
  g_compileErrorFlag = g_rndUsed = false;
  statements::g_pageSongLines.clear();
  statements::g_pageEffectLines.clear();
  ClearLibraryFileList();
}

bool LoadPageSource(const std::string& path, String& normalised, MessagePrinter print) {
  platform::LoadedFile file = platform::LoadFile(path);
  String text, problem;
  if (!file.ok()) problem = platform::LoadErrorMessage(file.error, path);
  else if (!SourceTextOfBytes(file.bytes, text)) problem = Utf16Message(platform::WidenBytes(path));
  if (!problem.empty()) {
    // The #Imports line that named the page is at fault.
    String where;
    size_t k = static_cast<size_t>(g_currentPage - 1);
    if (g_currentPage > 0 && k < g_pageImportLines.size()) {
      where = u" in " + IntToText(g_pageImportLines[k]) + PageSuffix(g_pageImportedBy[k]);
    }
    print(problem + where + g_crlf);
    g_compileErrorFlag = true;
    return false;
  }
  normalised = PreprocessSource(text, path);
  return true;
}

void AssemblePage(const String& assembly, int page, const std::string& path, MessagePrinter print) {
  String suffix = page == 0 ? String() : u"_" + IntToText(page);
  if (g_saveAsmOnRun) {
    String asmPath = AsmFilePath(suffix);
    if (asmPath.empty()) print(u"ERROR: cannot write the generated assembly: no project file" + g_crlf);
    else
      s_generatedAssembly.push_back(
          {asmPath, GeneratedAssemblyHeader(platform::WidenBytes(platform::FileNameOfPath(path))) + assembly});
  }
  assembler::g_asmSourceText = assembly;
  assembler::g_codeStartAddress = 0x4000;
  assembler::g_asmPageWindowOnly = true;
  assembler::AssembleProgram();
  assembler::g_asmPageWindowOnly = false;
  if (s_pagePaths.size() <= static_cast<size_t>(page)) s_pagePaths.resize(static_cast<size_t>(page) + 1);
  s_pagePaths[static_cast<size_t>(page)] = platform::WidenBytes(path);
  for (const assembler::AsmError& e : assembler::g_asmErrorList) {
    size_t arrow = e.message.find(u" ---> ");
    String line = arrow == String::npos ? String() : MissingLineLabel(e.message.substr(0, arrow));
    s_pageErrors.push_back({e, page, line});
  }
}

bool ApplyPageFixups() {
  assembler::g_asmErrors.clear();
  assembler::g_asmErrorList.clear();
  int missing = assembler::ApplyPageFixups();
  for (const assembler::AsmError& e : assembler::g_asmErrorList) s_pageErrors.push_back({e, e.page, String()});
  return missing == 0;
}

namespace {

// One message per place: a statement's later errors follow from its first.
String MessagesByPlace(const std::vector<PageError>& errors) {
  struct Place {
    String where, text, first;
  };
  std::vector<Place> places;
  std::unordered_map<String, size_t> seen;
  s_labelPages.clear();
  for (const PageError& pe : errors) {
    if (FollowsFromPageLength(pe)) continue;
    String where = PlaceText(pe.error) + PageSuffix(pe.page);
    auto [it, added] = seen.emplace(where, places.size());
    if (added) places.push_back({where, String(), pe.error.message});
    Place& place = places[it->second];
    if (place.text.empty()) place.text = ErrorText(pe);
  }
  String out;
  for (const Place& place : places) out += (place.text.empty() ? place.first : place.text) + place.where + g_crlf;
  return out;
}

}  // namespace

String AssemblerErrorMessages() { return MessagesByPlace(s_pageErrors); }

String AssemblyFileErrorMessages(const String& path) {
  std::vector<PageError> errors;
  for (assembler::AsmError e : assembler::g_asmErrorList) {
    if (e.file.empty()) e.file = path;
    errors.push_back({e, -1, String()});
  }
  return MessagesByPlace(errors);
}

namespace {

// InPlace: a FIFO or character device (or a link to one), which takes
// the text where it stands. Special: a socket, block device, loop of links
// or other entry no text is written to.
enum class AsmTarget { Free, Earlier, InPlace, Input, Folder, Other, Special };

// What is at the name: nothing (or a link to nothing), a file a build wrote,
// or what must be kept.
AsmTarget AsmTargetAt(const std::string& path) {
  if (ReadByTheBuild(path)) return AsmTarget::Input;
  platform::EntryKind kind = platform::KindOfWriteTarget(path);
  switch (kind) {
    case platform::EntryKind::Missing: return AsmTarget::Free;
    case platform::EntryKind::Folder: return AsmTarget::Folder;
    case platform::EntryKind::Regular: return WrittenByABuild(path) ? AsmTarget::Earlier : AsmTarget::Other;
    default: break;
  }
  return platform::WrittenInPlace(kind) ? AsmTarget::InPlace : AsmTarget::Special;
}

// What is at the path, for a message; `plural` for two names of one kind.
String AsmTargetText(AsmTarget target, const std::string& path, bool plural = false) {
  switch (target) {
    case AsmTarget::Input: return plural ? u"are inputs of the build" : u"is an input of the build";
    case AsmTarget::Folder: return plural ? u"are folders" : u"is a folder";
    case AsmTarget::Other:
      return plural ? u"are files no build wrote (their first line says so)" : u"is a file no build wrote (its first line says so)";
    case AsmTarget::InPlace:
    case AsmTarget::Special:
      return (plural ? u"are each " : u"is ") + platform::WidenBytes(platform::EntryKindName(platform::KindOfWriteTarget(path)));
    case AsmTarget::Free:
    case AsmTarget::Earlier: break;
  }
  return String();
}

// A failed build writes no assembly over any file; a built one replaces only
// the assembly an earlier build wrote, and writes into a FIFO or device.
bool AsmTargetTaken(AsmTarget target, bool built) {
  return !(target == AsmTarget::Free || (built && (target == AsmTarget::Earlier || target == AsmTarget::InPlace)));
}

std::vector<GeneratedAssembly> PlanGeneratedAssembly(MessagePrinter print, bool built) {
  std::vector<GeneratedAssembly> pages, planned;
  pages.swap(s_generatedAssembly);
  for (GeneratedAssembly& page : pages) {
    std::string path = platform::NarrowToBytes(page.path);
    AsmTarget target = AsmTargetAt(path);
    if (!built && target != AsmTarget::Free) {
      print(u"The generated assembly of the failed build is not saved: " + platform::ShownPath(path) + u" is there" +
            g_crlf);
      continue;
    }
    if (AsmTargetTaken(target, built)) {
      std::string other = path.substr(0, path.size() - 4) + ".generated.asm";
      AsmTarget otherTarget = AsmTargetAt(other);
      if (AsmTargetTaken(otherTarget, built)) {
        String text = AsmTargetText(target, path), otherText = AsmTargetText(otherTarget, other);
        print(u"The generated assembly is not saved: " + platform::ShownPath(path) + u" and " +
              platform::ShownPath(other) + u" " +
              (otherText == text ? AsmTargetText(target, path, true)
                                 : text + u", " + platform::ShownPath(other) + u" " + otherText) +
              g_crlf);
        continue;
      }
      print(u"The generated assembly is saved as " + platform::ShownPath(other) + u": " + platform::ShownPath(path) +
            u" " +
            AsmTargetText(target, path) + g_crlf);
      target = otherTarget;
      page.path = platform::WidenBytes(other);
    }
    page.replaces = target != AsmTarget::Free;
    planned.push_back(std::move(page));
  }
  return planned;
}

bool WriteGeneratedAssembly(const std::vector<GeneratedAssembly>& pages, MessagePrinter print, bool built) {
  bool written = true;
  for (const GeneratedAssembly& page : pages) {
    if (page.replaces && !built) continue;
    std::string path = platform::NarrowToBytes(page.path);
    if (platform::WriteFileBytes(path, platform::NarrowToBytes(page.text))) continue;
    print(u"ERROR: cannot write " + platform::ShownPath(path) + u": " +
          platform::WidenBytes(platform::LastWriteError()) + g_crlf);
    written = false;
  }
  return written;
}

}  // namespace

bool SaveGeneratedAssembly(MessagePrinter print, bool built) {
  return WriteGeneratedAssembly(PlanGeneratedAssembly(print, built), print, built);
}

void PrintPageLengths(MessagePrinter print, bool variableLength) {
  for (int k = 0; k <= g_extraPageCount; ++k)
    print(u"LENGTH PAGE " + IntToText(k) + u": " + IntToText(assembler::g_pageLengths[static_cast<size_t>(k)]) +
          u" bytes" + g_crlf + g_crlf);
  if (variableLength) print(u"LENGTH VARIABLES: " + IntToText(g_variableAreaLength) + u" bytes" + g_crlf + g_crlf);
  print(VariableMemoryReport() + g_crlf + g_crlf);
  if (String stack = StackPlacementWarning(); !stack.empty()) print(u"Warning: " + stack + g_crlf + g_crlf);
}

namespace {

String Capitalised(String text) {
  if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
  return text;
}

}  // namespace

bool CheckPageLengths(MessagePrinter print) {
  bool fits = true;
  for (int k = 0; k <= g_extraPageCount; ++k) {
    int length = assembler::g_pageLengths[static_cast<size_t>(k)];
    String page = u"page " + IntToText(k) +
                  (PageFileText(k).empty() ? String() : u" (" + VisibleText(PageFileText(k), false) + u")");
    // An ORG back below the page's start leaves a negative length.
    if (length < 0) {
      print(u"ERROR: " + page + u" ends below its start address $4000" + g_crlf);
      fits = false;
    } else if (length > kMaxPageLength) {
      print(u"ERROR: The binary code of page " + IntToText(k) + u" exceeds 16kb." + g_crlf);
      print(Capitalised(page) + u" is " + IntToText(length) + u" bytes, " + IntToText(length - kMaxPageLength) +
            u" more than the " + IntToText(kMaxPageLength) +
            u" a page holds: move part of it to another page (#Imports, CallPage)" + g_crlf);
      fits = false;
    }
  }
  return fits;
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
  // A build that sets no string length has the default one, whatever an
  // earlier build set.
  g_maxStringLength = 15;
  g_currentSourceFile = -1;
  g_buildFailed = g_rndUsed = g_compileErrorFlag = false;
  g_musicPlayerImported = g_effectPlayerImported = false;
  ResetInterruptRoutines();
  // All sixteen pages: a later build must find none of an earlier build's labels.
  std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.end(), 0);
  s_pageErrors.clear();
  s_pagePaths.clear();
  s_generatedAssembly.clear();
  InitVariableTable();
}

namespace {

// Compiles and assembles every page; nothing is written yet.
BatchResult BuildPages() {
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
    // A page that imports a page importing it would import pages without
    // end; a file that two pages import is two pages of its own.
    const int from = importer[static_cast<size_t>(k)];
    for (int j = from;; j = importer[static_cast<size_t>(j)]) {
      if (platform::SameFile(pagePaths[static_cast<size_t>(j)], path)) {
        StandardOutputLine(u"ERROR: import cycle: " + platform::ShownPath(pagePaths[static_cast<size_t>(from)]) +
                           u" imports " + platform::ShownPath(path) + u", which is already page " + IntToText(j) +
                           u" of the build" + g_crlf);
        return BatchResult::Failed;
      }
      if (j == 0) break;
    }
    pagePaths.push_back(path);
    if (!BuildPage(path, k, assemblyFailed)) return BatchResult::Failed;
    importer.resize(static_cast<size_t>(g_extraPageCount) + 1, k);
  }
  g_buildFailed = assemblyFailed;
  StandardOutputLine(u"END VORLANE..." + g_crlf + g_crlf);
  PrintPageLengths(PrintOnStandardOutput, false);
  bool fits = CheckPageLengths(PrintOnStandardOutput);
  // Addresses of pages that do not fit are not worth writing.
  if (fits) ApplyPageFixups();
  if (String errors = AssemblerErrorMessages(); !errors.empty()) StandardOutputLine(errors);
  if (!fits || g_buildFailed) return BatchResult::Failed;
  return BatchResult::Built;
}

}  // namespace

namespace {

String ImageKind() { return g_target == 1 ? u"the disk image" : u"the ROM image"; }

// Refused when an output would land on an input or on another output:
// then nothing at all is written, not even the log.
bool s_outputsRefused = false;

}  // namespace

BatchResult BuildProjectBatch() {
  s_outputsRefused = false;
  BatchResult result = BuildPages();
  bool built = result == BatchResult::Built;
  std::vector<GeneratedAssembly> assembly = PlanGeneratedAssembly(PrintOnStandardOutput, built);
  std::vector<PlannedOutput> outputs;
  std::string image;
  if (built && (g_target == 0 || g_target == 1)) {
    image = assembler::ImagePathBesideProject(g_cmdProjectFile, g_target == 1 ? ".dsk" : ".rom");
    outputs.push_back({image, ImageKind()});
  }
  for (const GeneratedAssembly& page : assembly)
    outputs.push_back({platform::NarrowToBytes(page.path), u"the generated assembly"});
  // No project read, no log: the folder may not be the user's project's.
  if (g_batchMode && result != BatchResult::NoProject) outputs.push_back({BatchLogPath(), u"the log"});
  std::vector<std::string> inputs = BuildInputs();
  if (built && g_target == 1) inputs.push_back(assembler::DiskTemplatePath(g_extraPageCount));
  if (String clash = OutputClash(outputs, inputs); !clash.empty()) {
    StandardOutputLine(u"ERROR: nothing is written: " + clash + g_crlf);
    s_outputsRefused = true;
    return BatchResult::Failed;
  }
  if (built) {
    g_outputImagePath = assembler::WriteBatchOutputImage(g_cmdProjectFile);
    if (g_outputImagePath.empty() || g_buildFailed) result = BatchResult::Failed;
  }
  if (!WriteGeneratedAssembly(assembly, PrintOnStandardOutput, result == BatchResult::Built))
    result = BatchResult::Failed;
  if (result == BatchResult::Built && !StartEmulator()) result = BatchResult::Failed;
  return result;
}

bool OutputsRefused() { return s_outputsRefused; }

}  // namespace driver
