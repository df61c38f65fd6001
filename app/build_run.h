#pragma once
// Build and Run from the editor: the project build machine stepped once per
// frame, and the shorter machine for an assembly-language document.
#include "platform/text.h"

namespace app {

// Starts a build of the current document, stopping any build still running.
void BuildAndRun();
// One step of the project build per rendered frame, then its progress bar.
void StepBuildPipeline();
// One step of the assembly-file build per rendered frame.
void StepAssemblyFileBuild();

// Steps of the project build: load and preprocess the next imported page,
// finish and assemble it, report the sizes and apply the cross-page fix-ups.
void LoadPageSource();
void CompilePageStep();
void ReportBuildSizes();

}  // namespace app
