#pragma once
// Build and Run from the editor: the project build machine stepped once per
// frame, and the shorter machine for an assembly-language document.
#include "platform/text.h"

namespace app {

void BuildAndRun();
// One step of the project build per rendered frame, then its progress bar.
void StepBuildPipeline();
// One step of the assembly-file build per rendered frame.
void StepAssemblyFileBuild();

}  // namespace app
