#pragma once
// The text of the output console. It exists without any window: a
// command-line build prints into it too, and the shell's console window
// draws it.
#include "platform/text.h"

namespace core {

struct ConsoleText {
  String text;         // everything printed since the console was emptied
  int vThumbPos = 0;   // 100000 asks the window to scroll to the end
  int lineCount = 0;   // CR LF pairs in text
};

extern ConsoleText g_consoleText;

// Appends the text with its control bytes but line ends and tabs shown as
// \x1B and the like, asks for a scroll to the end and recounts the lines.
int ConsolePrint(const String& text);
void ConsoleClear();
// One message on standard output with LF line ends, ended by a line end and
// at most one blank line; control bytes but line ends and tabs are shown as
// \x1B and the like. In a command-line build the text also goes to the
// build's log (g_batchLog) with its CR LF line ends.
void StandardOutputLine(const String& text);

// CR LF pairs in text; a lone CR or LF does not count.
int CountCrLf(const String& text);

}  // namespace core
