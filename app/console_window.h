#pragma once
// The output console window. Its text, line count and scroll-to-end request
// are core::g_consoleText (written by core::ConsolePrint); the window draws
// that text and scrolls over it.
#include <vector>

#include "core/console.h"
#include "platform/text.h"

namespace app {

// The scroll bars and hit zones of a pane; the console and the side panel
// share them.
struct PaneScrollBars {
  int x, y, width, height;

  int VerticalTrack() const { return height - 106; }
  int HorizontalTrack() const { return width - 110; }
  // The area the wheel and row clicks act in.
  bool InContent(int mx, int my) const {
    return x < mx && mx < x + width - 20 && y + 24 < my && my < y + height - 24;
  }
  bool OverUpArrow(int mx, int my) const { return InVerticalBar(mx) && y + 26 < my && my < y + 44; }
  bool OverDownArrow(int mx, int my) const {
    return InVerticalBar(mx) && y + height - 42 < my && my < y + height - 24;
  }
  bool OverVerticalThumb(int mx, int my, int thumb) const {
    return InVerticalBar(mx) && y + 44 + thumb < my && my < y + 64 + thumb;
  }
  bool OverLeftArrow(int mx, int my) const { return x + 3 < mx && mx < x + 21 && InHorizontalBar(my); }
  bool OverRightArrow(int mx, int my) const {
    return x + width - 39 < mx && mx < x + width - 21 && InHorizontalBar(my);
  }
  bool OverHorizontalThumb(int mx, int my, int thumb) const {
    return x + 21 + thumb < mx && mx < x + 71 + thumb && InHorizontalBar(my);
  }
  // Thumb offsets from the mouse during a drag, clamped to the track.
  int VerticalDragThumb(int my, int grab) const { return ClampToTrack(my - grab - (y + 26), VerticalTrack()); }
  int HorizontalDragThumb(int mx, int grab) const {
    return ClampToTrack(mx - grab - (x + 3), HorizontalTrack());
  }
  int VerticalGrab(int my, int thumb) const { return my - thumb - (y + 26); }
  int HorizontalGrab(int mx, int thumb) const { return mx - thumb - (x + 3); }

  // Tracks, arrows and thumbs in the pane's colours.
  void Draw(int vThumbPos, int hThumbPos) const;

  static int ClampToTrack(int offset, int track);

 private:
  bool InVerticalBar(int mx) const { return x + width - 21 < mx && mx < x + width - 3; }
  bool InHorizontalBar(int my) const { return y + height - 21 < my && my < y + height - 3; }
};

struct Rgb {
  int r, g, b;
};
// Background, title bar, frame and title of a pane.
void DrawPaneFrame(int x, int y, int width, int height, Rgb background, Rgb frame, const String& title);

// Thumb offset of a scroll position, and the position a thumb offset gives:
// range / track is the ratio, taken in floating point and truncated; a zero
// divisor gives 0.
int ThumbOfPosition(int position, int range, int track);
int PositionOfThumb(int thumb, int range, int track);

class c_Winstext {
 public:
  void Construct() { *this = c_Winstext(); }
  // Takes the next window id, the start-up rectangle and a place in g_textWindows.
  void Init(int width, int height);
  void Render();
  void Update();

  int VisibleLines() const { return (height - 64) / 14; }
  int VisibleColumns() const { return (width - 28) / 9; }
  int VerticalRange() const { return source->lineCount - VisibleLines(); }
  int HorizontalRange() const { return longestLine - VisibleColumns(); }
  PaneScrollBars Bars() const { return {x, y, width, height}; }

  // The text, the vertical thumb (100000: scroll to the end) and the line count.
  core::ConsoleText* source = &core::g_consoleText;
  int id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  String title;
  bool visible = true;
  int firstLine = 0;
  int vThumbDrag = 0, vThumbGrab = 0;
  int firstColumn = 0;
  int longestLine = 0;
  int hThumbPos = 0, hThumbDrag = 0, hThumbGrab = 0;
};

constexpr int kScrollToEnd = 100000;

extern c_Winstext* g_console;
extern std::vector<c_Winstext*> g_textWindows;
extern int g_nextWindowId;

void UpdateAllTextWindows();
void RenderAllTextWindows();

}  // namespace app
