#pragma once
// New line numbers for a numbered BASIC program, with the line numbers named
// by GOSUB, GOTO, RESTORE and GETADDRESSLINE rewritten to match.
#include "platform/text.h"

namespace editor {

extern int g_renumStart, g_renumStep;

// Works on the active document; reports on the output console.
void RenumberLines();

// The renumbered text, or the empty text and the message when a named line
// does not exist (the document's text is then left alone).
struct RenumberResult {
  bool ok = false;
  String text;
  String error;
};
RenumberResult RenumberText(const String& text, int start, int step);

}  // namespace editor
