// Placeholder bodies until Build and Run lands.
#include "app/build_run.h"

namespace app {

void BuildAndRun() {}
void StepBuildPipeline() {}
void StepAssemblyFileBuild() {}

}  // namespace app
