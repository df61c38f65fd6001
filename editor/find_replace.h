#pragma once
// Find and replace in the active document, without regard to the case of A to Z.
#include "platform/text.h"

namespace editor {

extern String g_findText, g_replaceText;

void FindNext();
void ReplaceNext();
// Shows the count in an information message box.
void ReplaceAll();

}  // namespace editor
