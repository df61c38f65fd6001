// Editor speed on a 20,000-line document: typing (one keystroke per update
// with its undo snapshot, line index, shortcut list and recolouring), a full
// recolour and a find. Built with the project, run by tools/run-benchmarks.sh.
//
//   editor_bench [--lines N]   (N: the document's lines, default 20000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "editor/text_box.h"

using namespace editor;
using Clock = std::chrono::steady_clock;

namespace {

// Milliseconds between two clock readings.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Line i is sample i mod 6, and each line ends with CR LF.
String Document(int lines) {
  static const char16_t* samples[] = {
      u"  Print \"SCORE \";Score : Gosub 1200 ' show it",
      u"  For I = 1 To 10 : Poke $C000+I, I*2 : Next I",
      u"Dim Table(20) As Int",
      u"  If X > 100 And Y < 50 Then Goto Main",
      u"  ld hl,$4000 ; not BASIC but harmless",
      u"'@ section marker",
  };
  String text;
  for (int i = 0; i < lines; ++i) {
    text += samples[i % 6];
    text += u"\r\n";
  }
  return text;
}

struct Stats {
  double median, worst;
};

// The vector is taken by value, so sorting leaves the caller's samples as they were. For an even
// count the median is the upper middle element, for example index 2 of 4.
Stats Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 20000;
  // "--lines" consumes the next argument and raises values below 10 to 10; other arguments are
  // passed over.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--lines") == 0) lines = std::max(10, std::atoi(argv[++i]));
  const int X = 0, Y = 0, W = 1000, H = 800;
  c_Mytextbox box;
  box.SetText(Document(lines));
  // The cursor starts five cells into the middle line. The anchor and the selection end sit on it
  // too, so nothing is selected and typing edits the middle of the document.
  box.cursor = box.anchor = box.selectionEnd = box.lineStarts[lines / 2] + 5;
  box.LayoutFrame(X, Y, W, H);
  box.ScrollToCursor(X, Y, W, H);
  std::printf("document: %d lines, %d cells\n", box.lineCount - 2, box.TextEnd());

  std::vector<double> typing, moves, frames;
  const String keys = u"Print \"typing in the middle of a long program\"\r";
  // There are four rounds of the 48 keys, so 192 keystrokes. Each key is queued in g_input.typed
  // and consumed by a single HandleKeyboard call. The handling time and the following layout time
  // go into separate series, and the closing \r breaks a new line each round.
  for (int round = 0; round < 4; ++round) {
    for (char16_t c : keys) {
      g_input.typed.push_back(c);
      auto a = Clock::now();
      box.HandleKeyboard(X, Y, W, H);
      auto b = Clock::now();
      box.LayoutFrame(X, Y, W, H);
      auto c2 = Clock::now();
      typing.push_back(Ms(a, b));
      frames.push_back(Ms(b, c2));
    }
  }
  for (int i = 0; i < 200; ++i) {
    // Down is held on the even calls and released on the odd ones, so 100 of the 200 calls see it
    // held.
    g_input.held[kKeyDown] = (i % 2) == 0;
    auto a = Clock::now();
    box.HandleKeyboard(X, Y, W, H);
    moves.push_back(Ms(a, Clock::now()));
  }
  // Releasing every key keeps Down from reaching later code.
  g_input.held.fill(false);

  std::vector<double> recolour;
  for (int r = 0; r < 10; ++r) {
    auto a = Clock::now();
    // Every line is recoloured, including those added by the typing.
    for (int line = 0; line < box.lineCount; ++line) box.RecolourLine(line);
    recolour.push_back(Ms(a, Clock::now()));
  }

  std::vector<double> finds;
  // FindNext searches the box set here as g_activeTextBox.
  g_activeTextBox = &box;
  // A text that is absent makes each search cover the whole document.
  g_findText = u"zzz-not-there";
  for (int r = 0; r < 10; ++r) {
    auto a = Clock::now();
    FindNext();
    finds.push_back(Ms(a, Clock::now()));
  }
  // "Gosub 1200" appears, in other letter case, on one line in six; these 200 calls make up the
  // next-occurrence series.
  g_findText = u"GOSUB 1200";
  std::vector<double> findHits;
  for (int r = 0; r < 200; ++r) {
    auto a = Clock::now();
    FindNext();
    findHits.push_back(Ms(a, Clock::now()));
  }

  // Each series is printed on one line: its name padded to 44 characters, then the median and the
  // worst time.
  auto show = [](const char* what, const std::vector<double>& v) {
    Stats s = Summarise(v);
    std::printf("%-44s median %8.3f ms   worst %8.3f ms\n", what, s.median, s.worst);
  };
  show("typed keystroke (edit, undo, index, colour)", typing);
  show("layout of one frame", frames);
  show("cursor move (held Down)", moves);
  show("full recolour", recolour);
  show("find, no match (whole text)", finds);
  show("find next occurrence", findHits);
  return 0;
}
