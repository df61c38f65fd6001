#pragma once
// Decomposition of an assignment TARGET=expression into the StepList: simple
// steps over typed temporaries, the last one giving the target its value.
#include "platform/text.h"

namespace expr {

// Fills the StepList from TARGET=expression; an element target with a
// computed index gets its index steps into VARINT7 first. Errors are reported.
void DecomposeAssignment(const String& text);

// Fills the StepList for one TARGET=expression text: scan, translation,
// folding, typing and renaming. After an error the list may keep its earlier
// content; g_compileErrorFlag tells.
void ParseExpressionIntoSteps(const String& text);

}  // namespace expr
