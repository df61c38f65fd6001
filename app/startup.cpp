#include "app/startup.h"

#include <iostream>
#include <utility>

#include "app/batch_log.h"
#include "app/command_line.h"
#include "app/document_commands.h"
#include "app/emulator_configs.h"
#include "app/settings_file.h"
#include "app/shell.h"
#include "app/ui_state.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/init.h"
#include "editor/sheet.h"
#include "platform/files.h"

namespace app {

namespace {

void PrintUsage() {
  std::cout << "Vorlane V4: BASIC compiler and assembler for MSX computers\n"
               "usage: vorlane -FILEPROJ=project.msxproj [-TARGET=ROM|DSK|DISK]\n"
               "               [-EMULPATH=program] [-EMULCOMM=options] [-STACK=$D800]\n"
               "       vorlane options.txt   (one option per line)\n";
}

String UpperExtension(const std::string& path) {
  return core::ToUpper(core::FromAscii(platform::ExtensionOfPath(path)));
}

// Paths and option values may hold control bytes; none reaches the terminal raw.
void PrintError(const String& message) {
  std::cout << "ERROR: " << platform::NarrowToBytes(ShowControlCharacters(message)) << std::endl;
}

void PrintWarning(const String& message) {
  std::cout << "WARNING: " << platform::NarrowToBytes(ShowControlCharacters(message)) << std::endl;
}

// Wrong options stop before the build: nothing is written, not even the log.
int RunBatch(const std::vector<String>& optionErrors) {
  for (const String& error : optionErrors) PrintError(error);
  if (!optionErrors.empty()) return 1;
  std::string project = platform::NarrowToBytes(core::g_cmdProjectFile);
  if (!project.empty() && platform::GetPathType(project) == platform::PathType::Folder) {
    PrintError(u"-FILEPROJ names a folder, not a project file: " + core::g_cmdProjectFile);
    return 1;
  }
  core::g_batchMode = true;
  return WriteBatchLogFile();
}

// The options of one command-line build, applied in order.
class BuildOptions {
 public:
  // where: what names the argument's place in a message ("" or " (file line n)").
  void Apply(const String& argument, const String& where = String()) {
    if (String error = ApplyCommandLineArgument(argument); !error.empty()) errors_.push_back(error + where);
    else ignored_.push_back({argument, where});
    stackGiven_ = stackGiven_ || OptionName(argument) == u"-STACK";
  }
  int Run() {
    // After every option: a warning names the target the build uses.
    for (const auto& [argument, where] : ignored_)
      if (String warning = IgnoredArgumentWarning(argument); !warning.empty()) PrintWarning(warning + where);
    // A stack address of the settings that is no address is an error unless
    // an option gives the address.
    if (String problem = SettingsStackProblem(); !problem.empty() && !stackGiven_)
      errors_.push_back(problem + u" (" + platform::WidenBytes(SettingsFilePath()) +
                        u"); give -STACK=$D800 or mend it");
    return RunBatch(errors_);
  }

 private:
  std::vector<String> errors_;
  std::vector<std::pair<String, String>> ignored_;  // argument, where
  bool stackGiven_ = false;
};

// A file of options, one per line.
int RunOptionFile(const std::string& path) {
  platform::LoadedFile file = platform::LoadFile(path);
  if (!file.ok()) {
    PrintError(platform::LoadErrorMessage(file.error, path));
    return 1;
  }
  String text;
  if (!core::SourceTextOfBytes(file.bytes, text)) {
    PrintError(core::Utf16Message(platform::WidenBytes(path)));
    return 1;
  }
  // Lines may end in CR LF, LF or CR alone.
  BuildOptions options;
  int number = 0;
  for (const String& line : core::SplitLines(text))
    options.Apply(line, u" (" + platform::WidenBytes(path) + u" line " + core::IntToText(++number) + u")");
  return options.Run();
}

// The editor sheet of start-up; made again on every run so that a test's
// runs do not share documents. Never destroyed at exit, where the editor's
// lists it leaves may already be gone.
editor::c_Sheet* g_sheet = nullptr;

void CreateEditorSheet() {
  delete g_sheet;
  editor::ResetEditorGlobals();
  g_sheet = new editor::c_Sheet();
  editor::g_editorSheets[0] = &g_sheet->Init();
}

// The compiler cannot build anything without the instruction table, and
// the editor's GETKEY names need the key table.
bool TablesPresent() {
  for (const char* name : {"dataistr.dat", "datakeys.dat"}) {
    const std::string path = platform::JoinPath(platform::DataFolder(), name);
    if (platform::GetPathType(path) != platform::PathType::File) {
      PrintError(u"Missing data file: " + platform::WidenBytes(path));
      return false;
    }
  }
  return true;
}

// The editing environment until its window closes; the exit code.
int RunEnvironment(ProgramWindow* window) {
  if (!window) {
    std::cout << "This build has no window (GLFW, OpenGL or stb were missing when it was built).\n"
                 "Build from the command line: vorlane -FILEPROJ=project.msxproj -TARGET=ROM"
              << std::endl;
    return 1;
  }
  int code = CreateEnvironment(*window);
  if (code < 0) {
    window->Run();
    code = 0;
  } else if (!g_programWindow) {  // the window did not open
    std::cout << "Without a window, build from the command line: vorlane -FILEPROJ=project.msxproj -TARGET=ROM"
              << std::endl;
  }
  DestroyEnvironment();
  return code;
}

// A lone argument: a document to edit, or a file of options.
int RunSingleArgument(const std::string& arg, ProgramWindow* window) {
  // An option alone builds with the settings' target.
  if (IsOptionArgument(platform::WidenBytes(arg))) {
    BuildOptions options;
    options.Apply(platform::WidenBytes(arg));
    return options.Run();
  }
  String ext = UpperExtension(arg);
  if (ext == u"TXT") return RunOptionFile(arg);
  if (ext == u"MSXPROJ" || ext == u"ASM" || ext == u"Z80") {
    if (platform::GetPathType(arg) != platform::PathType::File) {
      PrintError(u"File not found (" + platform::WidenBytes(arg) + u")");
      return 1;
    }
    const String path = platform::WidenBytes(arg);
    OpenDocumentFile(path);
    AddRecentFile(path);
    return RunEnvironment(window);
  }
  PrintError(u"Unknown kind of file: " + platform::WidenBytes(arg) +
             u" (give a project .msxproj, an assembly file .asm or .z80, or an option file .txt)");
  PrintUsage();
  return 1;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, ProgramWindow* window) {
  platform::StopWritesSafely();
  // The settings and tables are inputs too: no output may replace them.
  platform::ClearLoadedFiles();
  driver::InitGlobals();
  InitUiGlobals();
  if (!TablesPresent()) return 1;
  assembler::LoadInstructionAndKeyTables();
  SetDefaultEmulatorConfigs();
  g_emulSelected = 0;
  CreateEditorSheet();
  // Settings first, so that options on the command line override them. Only
  // the environment reopens the documents they list.
  bool loneOption = args.size() == 2 && IsOptionArgument(platform::WidenBytes(args[1]));
  String lone = args.size() == 2 && !loneOption ? UpperExtension(args[1]) : String();
  bool environment = args.size() < 2 || lone == u"MSXPROJ" || lone == u"ASM" || lone == u"Z80";
  LoadSettingsFile(environment ? SettingsUse::Environment : SettingsUse::CommandLineBuild);
  if (args.size() < 2) {
    if (window) return RunEnvironment(window);
    PrintUsage();
    return 0;
  }
  if (args.size() == 2) return RunSingleArgument(args[1], window);
  // args[0] is the program's own path.
  BuildOptions options;
  for (size_t i = 1; i < args.size(); ++i) options.Apply(platform::WidenBytes(args[i]));
  return options.Run();
}

}  // namespace app
