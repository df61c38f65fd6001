#include "core/console.h"

#include <cstdio>

#include "core/globals.h"

namespace core {

ConsoleText g_consoleText;

int CountCrLf(const String& text) {
  int n = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      ++n;
      ++i;
    }
  }
  return n;
}

int ConsolePrint(const String& text) {
  // Only the appended text can add pairs, plus one across the seam.
  bool seam = !g_consoleText.text.empty() && g_consoleText.text.back() == u'\r' &&
              !text.empty() && text.front() == u'\n';
  g_consoleText.text += text;
  g_consoleText.vThumbPos = 100000;
  g_consoleText.lineCount += CountCrLf(text) + (seam ? 1 : 0);
  return 0;
}

void StandardOutputLine(const String& text) {
  std::string bytes = platform::NarrowToBytes(text);
  std::fputs(bytes.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  if (g_batchMode) g_batchLog += text;
}

void ConsoleClear() {
  g_consoleText.text.clear();
  g_consoleText.lineCount = 0;
}

}  // namespace core
