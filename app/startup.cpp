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

int RunBatch() {
  core::g_batchMode = true;
  return WriteBatchLogFile();
}

// A file of options, one per line.
int RunOptionFile(const std::string& path) {
  auto bytes = platform::LoadFileBytes(path);
  if (!bytes) {
    std::cout << "File not found" << std::endl;
    return 1;
  }
  // Lines may end in CR LF or LF alone.
  for (const String& line : core::SplitText(platform::WidenBytes(*bytes), u"\n"))
    ApplyCommandLineArgument(line);
  return RunBatch();
}

int RunSingleArgument(const std::string& arg) {
  String ext = UpperExtension(arg);
  if (ext == u"TXT") return RunOptionFile(arg);
  if (ext == u"MSXPROJ" || ext == u"ASM" || ext == u"Z80") {
    if (platform::GetPathType(arg) != platform::PathType::File) {
      std::cout << "File not found" << std::endl;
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
  if (args.size() == 2) return RunSingleArgument(args[1]);
  for (const std::string& arg : args) ApplyCommandLineArgument(platform::WidenBytes(arg));
  return RunBatch();
}

}  // namespace app
