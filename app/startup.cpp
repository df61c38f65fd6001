#include "app/startup.h"

#include <iostream>

#include "app/ui_state.h"
#include "core/globals.h"

namespace app {

static void PrintUsage() {
  std::cout << "Vorlane V4: BASIC compiler and assembler for MSX computers\n"
               "usage: vorlane -FILEPROJ=project.msxproj [-TARGET=ROM|DSK|DISK]\n"
               "               [-EMULPATH=program] [-EMULCOMM=options] [-STACK=$D800]\n";
}

int RunProgram(const std::vector<std::string>& args) {
  core::InitGlobals();
  InitUiGlobals();
  if (args.size() < 2) {
    PrintUsage();
    return 0;
  }
  PrintUsage();
  return 2;
}

}  // namespace app
