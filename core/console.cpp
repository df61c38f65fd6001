#include "core/console.h"

#include <cstdio>

#include "core/errors.h"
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

int ConsolePrint(const String& message) {
  // A path or an argument in a message may hold control bytes.
  const String text = VisibleText(message);
  // Only the appended text can add pairs, plus one across the seam.
  bool seam = !g_consoleText.text.empty() && g_consoleText.text.back() == u'\r' &&
              !text.empty() && text.front() == u'\n';
  g_consoleText.text += text;
  g_consoleText.vThumbPos = 100000;
  g_consoleText.lineCount += CountCrLf(text) + (seam ? 1 : 0);
  return 0;
}

// A terminal wants LF line ends: CR LF and lone CRs become LF, leading line
// ends go, and at most one blank line ends the message.
static std::string TerminalLines(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      c = '\n';
    }
    if (c == '\n' && (out.empty() || (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n')))
      continue;
    out.push_back(c);
  }
  if (out.empty() || out.back() != '\n') out.push_back('\n');
  return out;
}

void StandardOutputLine(const String& message) {
  // Nothing in a message acts on the terminal, nor reaches the log raw.
  const String text = VisibleText(message);
  std::string bytes = TerminalLines(platform::ToPrintable(text));
  std::fputs(bytes.c_str(), stdout);
  std::fflush(stdout);
  if (!g_batchMode) return;
  // The log keeps CR LF line ends; each message ends its line.
  g_batchLog += text;
  if (text.empty() || (text.back() != u'\n' && text.back() != u'\r')) g_batchLog += u"\r\n";
}

void ConsoleClear() {
  g_consoleText.text.clear();
  g_consoleText.lineCount = 0;
}

}  // namespace core
