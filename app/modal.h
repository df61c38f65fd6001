#pragma once
// Message boxes and file requesters run modally inside the window: they
// loop on frames of the host until answered. The shell implements the host
// with its window; tests script one. Without a host (no display) a modal
// question is answered with cancel at once.
#include <functional>
#include <vector>

#include "platform/text.h"

namespace app {

class ModalHost {
 public:
  virtual ~ModalHost() = default;
  // One frame: poll events, fill editor::g_input, draw the frame underneath
  // and then `draw` on top, present. False when the window is closing. It
  // must not run the shell's update (the modal window owns the input) nor
  // advance a build: the question may come from inside either.
  virtual bool RunModalFrame(const std::function<void()>& draw) = 0;
};

extern ModalHost* g_modalHost;

// Frames of the host until `step` (run after each frame, on its input)
// returns true. False when there is no host or the window is closing. The
// input of the update that asked, and of the frame that answered, is spent
// so that neither reaches anything else.
bool RunModalLoop(const std::function<void()>& draw, const std::function<bool()>& step);

// Drawing shared by the modal windows and the dialogs: the shade over the
// window, a frame with its title bar (title in upper case; blue when
// focused, else grey), buttons, text.
constexpr int kModalTitleHeight = 25;
constexpr int kModalGlyphAdvance = 9;
constexpr int kModalLineHeight = 20;
void DrawModalShade();
void DrawModalFrame(int x, int y, int w, int h, const String& title, bool focused = true);
void DrawModalButton(int x, int y, int w, int h, const String& caption, bool focused);
void DrawModalText(const String& text, int x, int y, int r, int g, int b);
// Strictly inside (x, y)-(x + w, y + h).
bool ModalMouseIn(int x, int y, int w, int h);
String UpperCaseAscii(String text);
// Lines of at most `columns` characters: split at line breaks, then between
// words where possible.
std::vector<String> WrapText(const String& text, int columns);

}  // namespace app
