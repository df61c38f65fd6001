#include <string>
#include <vector>

#include "app/startup.h"

int main(int argc, char** argv) {
  return app::RunProgram(std::vector<std::string>(argv, argv + argc));
}
