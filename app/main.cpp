#include <csignal>
#include <string>
#include <vector>

#include "app/startup.h"

int main(int argc, char** argv) {
  // A closed standard output (vorlane ... | head -c1) must not end the build
  // before the image is written; the exit code still tells the outcome.
  std::signal(SIGPIPE, SIG_IGN);
  return app::RunProgram(std::vector<std::string>(argv, argv + argc));
}
