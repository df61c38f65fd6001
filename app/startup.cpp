#include "app/startup.h"

#include <iostream>

#include "app/batch_log.h"
#include "app/command_line.h"
#include "app/ui_state.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/init.h"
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

void PrintError(const String& message) {
  std::cout << "ERROR: " << platform::NarrowToBytes(message) << std::endl;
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

// A file of options, one per line.
int RunOptionFile(const std::string& path) {
  platform::LoadedFile file = platform::LoadFile(path);
  if (!file.ok()) {
    PrintError(platform::LoadErrorMessage(file.error, path));
    return 1;
  }
  // Lines may end in CR LF or LF alone.
  std::vector<String> errors;
  int number = 0;
  for (const String& line : core::SplitText(platform::WidenBytes(file.bytes), u"\n")) {
    ++number;
    if (String error = ApplyCommandLineArgument(line); !error.empty())
      errors.push_back(error + u" (" + platform::WidenBytes(path) + u" line " + core::IntToText(number) + u")");
  }
  return RunBatch(errors);
}

int RunSingleArgument(const std::string& arg) {
  String ext = UpperExtension(arg);
  if (ext == u"TXT") return RunOptionFile(arg);
  if (ext == u"MSXPROJ" || ext == u"ASM" || ext == u"Z80") {
    if (platform::GetPathType(arg) != platform::PathType::File) {
      PrintError(u"File not found (" + platform::WidenBytes(arg) + u")");
      return 1;
    }
    std::cout << "Opening documents needs the editor window, which this build does not have yet.\n"
                 "Build from the command line with -FILEPROJ=" << arg << " -TARGET=ROM" << std::endl;
    return 0;
  }
  PrintUsage();
  return 0;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  driver::InitGlobals();
  InitUiGlobals();
  assembler::LoadInstructionAndKeyTables();
  if (args.size() < 2) {
    PrintUsage();
    return 0;
  }
  platform::ClearLoadedFiles();
  if (args.size() == 2) return RunSingleArgument(args[1]);
  std::vector<String> errors;
  for (const std::string& arg : args)
    if (String error = ApplyCommandLineArgument(platform::WidenBytes(arg)); !error.empty()) errors.push_back(error);
  return RunBatch(errors);
}

}  // namespace app
