#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/errors.h"
#ifdef VORLANE_HAVE_WINDOW
#include "app/window_main.h"
#endif

int main(int argc, char** argv) {
  // A closed standard output (vorlane ... | head -c1) must not end the build
  // before the image is written; the exit code still tells the outcome.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv, argv + argc);
  try {
#ifdef VORLANE_HAVE_WINDOW
    return app::RunProgramInWindow(args);
#else
    return app::RunProgram(args);
#endif
  } catch (const std::exception& e) {
    std::cout << "ERROR: internal error: " << core::OneLineBytes(e.what()) << std::endl;
    return -1;
  }
}
