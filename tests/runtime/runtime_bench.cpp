// Average and worst T-states of the runtime routines over random inputs.
#include <cstdio>

#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

int main() {
  const auto& image = runtime_bench::FullLibrary();
  if (!image.error.empty()) {
    std::fprintf(stderr, "%s\n", image.error.c_str());
    return 1;
  }
  return 0;
}
