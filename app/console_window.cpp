/*
 * Draws the output console and scrolls it with the mouse. Render walks the shared text, draws only
 * glyphs inside the pane, and stores the line count and longest line. Update reads those stored
 * counts, so it works from the last frame drawn. Update turns wheel, arrow and thumb input into
 * firstLine and firstColumn and back into thumb offsets. Windows are driven through the
 * g_textWindows registry.
 */
#include "app/console_window.h"

#include <algorithm>

#include "app/fonts.h"
#include "editor/input.h"
#include "editor/text_box.h"

namespace app {

c_Winstext* g_console = nullptr;
// Filled by Init in creation order; the vector holds raw pointers and deletes none of them.
std::vector<c_Winstext*> g_textWindows;
int g_nextWindowId = 0;

// A negative track yields 0: with track -5 and offset 3, min gives -5 and max gives 0.
int PaneScrollBars::ClampToTrack(int offset, int track) { return std::max(0, std::min(offset, track)); }

// Exact integer arithmetic: the quotient taken in floating point can land a
// hair below a whole number and lose the last line to the truncation.
int ThumbOfPosition(int position, int range, int track) {
  if (range == 0 || track == 0) return 0;
  // Example: position 10, range 40, track 200 gives 10 * 200 / 40 = 50. The 64-bit product keeps
  // large ranges from overflowing.
  return static_cast<int>(static_cast<long long>(position) * track / range);
}

int PositionOfThumb(int thumb, int range, int track) {
  if (range == 0 || track == 0) return 0;
  // The inverse of ThumbOfPosition with the same truncation: thumb 50 gives 10, and thumb 49 gives
  // 9.
  return static_cast<int>(static_cast<long long>(range) * thumb / track);
}

void PaneScrollBars::Draw(int vThumbPos, int hThumbPos) const {
  platform::Renderer& r = *g_renderer;
  auto arrow = [&](int at_x, int at_y, int cellX) {
    // The cell column picks the arrow as placed below: 80 up, 100 down, 40 left, 60 right.
    r.DrawSubImage(g_iconImage, at_x, at_y, cellX, 0, 18, 18, 1, 1);
  };
  // A pending scroll request or a range that shrank under the thumb still
  // draws the thumb inside its track.
  vThumbPos = ClampToTrack(vThumbPos, VerticalTrack());
  hThumbPos = ClampToTrack(hThumbPos, HorizontalTrack());
  r.SetColor(178, 178, 178);
  r.DrawRect(x + width - 21, y + 26, 18, height - 68);
  r.SetColor(255, 255, 255);
  arrow(x + width - 21, y + 26, 80);
  arrow(x + width - 21, y + height - 42, 100);
  r.SetColor(128, 128, 128);
  // A 20-pixel thumb starting just under the up arrow (26 + 18 = 44).
  r.DrawRect(x + width - 20, y + 44 + vThumbPos, 16, 20);
  r.SetColor(178, 178, 178);
  r.DrawRect(x + 3, y + height - 21, width - 42, 18);
  r.SetColor(255, 255, 255);
  arrow(x + 3, y + height - 21, 40);
  arrow(x + width - 39, y + height - 21, 60);
  r.SetColor(128, 128, 128);
  r.DrawRect(x + 21 + hThumbPos, y + height - 20, 50, 16);
}

void DrawPaneFrame(int x, int y, int width, int height, Rgb background, Rgb frame, const String& title) {
  platform::Renderer& r = *g_renderer;
  r.SetAlpha(1);
  r.SetColor(background.r, background.g, background.b);
  r.DrawRect(x, y, width, height);
  r.SetColor(frame.r, frame.g, frame.b);
  r.DrawRect(x, y, width, 24);
  r.DrawRect(x, y, 2, height);
  r.DrawRect(x + width - 2, y, 2, height);
  r.DrawRect(x, y + height - 2, width, 2);
  r.SetColor(255, 255, 255);
  DrawEditorGlyphText(title, x + 4, y + 2, 1.0f);
}

// The window's address goes into g_textWindows, so the object must not move or die while
// registered.
void c_Winstext::Init(int w, int h) {
  id = g_nextWindowId++;
  x = 200;
  y = 650;
  width = w;
  height = h;
  title = u"Output Console";
  g_textWindows.push_back(this);
}

void c_Winstext::Render() {
  if (!g_renderer) return;
  platform::Renderer& r = *g_renderer;
  DrawPaneFrame(x, y, width, height, {204, 204, 204}, {76, 76, 230}, title);
  r.SetColor(0, 0, 0);
  const String& text = source->text;
  const int lineStartX = x - 9 * firstColumn + 2;
  int penX = lineStartX, penY = y - 14 * firstLine + 26;
  int column = 0, lines = 0, longest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only CR LF ends a line. A lone CR or LF is drawn as a glyph and counts as a column.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;
      penY += 14;
      ++lines;
      penX = lineStartX;
      // A final line without CR LF adds to neither lines nor longest.
      longest = std::max(longest, column);
      column = 0;
      continue;
    }
    if (x <= penX && penX < x + width - 20 && y + 24 <= penY && penY < y + height - 22)
      DrawGlyph(text[i], penX, penY, 1.0f);
    penX += 9;
    ++column;
  }
  // Update's ranges come from these two values.
  source->lineCount = lines;
  longestLine = longest;
  Bars().Draw(source->vThumbPos, hThumbPos);
}

void c_Winstext::Update() {
  editor::InputState& in = editor::g_input;
  const PaneScrollBars bars = Bars();
  const int mx = in.mouseX, my = in.mouseY;
  const int vTrack = bars.VerticalTrack(), hTrack = bars.HorizontalTrack();
  int& vThumbPos = source->vThumbPos;

  if (in.mouseWheel != 0 && bars.InContent(mx, my)) {
    firstLine = std::min(firstLine - in.mouseWheel, VerticalRange());
    in.mouseHeldFrames = 1;  // the arrow step below then clamps and moves the thumb
  }
  const bool arrowsAct = editor::RepeatFires(in.mouseHeldFrames);
  if (arrowsAct) {
    if (bars.OverUpArrow(mx, my)) --firstLine;
    if (bars.OverDownArrow(mx, my)) firstLine = std::min(firstLine + 1, VerticalRange());
    firstLine = std::max(firstLine, 0);
    // A pending scroll to the end outlives a click elsewhere in this update.
    if (vThumbPos != kScrollToEnd) vThumbPos = ThumbOfPosition(firstLine, VerticalRange(), vTrack);
  }
  if (in.mouseClicked && bars.OverVerticalThumb(mx, my, vThumbPos)) {
    vThumbDrag = 1;
    vThumbGrab = bars.VerticalGrab(my, vThumbPos);
  }
  // A scroll-to-end request puts the thumb at the track's end, which maps to the last range. With
  // range 30 and track 194, the thumb becomes 194 and firstLine 30. The request is then used up.
  if ((vThumbDrag == 1 && in.mouseDown) || vThumbPos == kScrollToEnd) {
    vThumbPos = vThumbPos == kScrollToEnd ? PaneScrollBars::ClampToTrack(vThumbPos, vTrack)
                                          : bars.VerticalDragThumb(my, vThumbGrab);
    // The range is negative when all lines fit, which would make the position negative.
    firstLine = std::max(0, PositionOfThumb(vThumbPos, VerticalRange(), vTrack));
  }
  if (!in.mouseDown) vThumbDrag = 0;

  if (arrowsAct) {
    if (bars.OverLeftArrow(mx, my)) --firstColumn;
    if (bars.OverRightArrow(mx, my)) firstColumn = std::min(firstColumn + 1, HorizontalRange());
    firstColumn = std::max(firstColumn, 0);
    // The horizontal thumb has no pending request, so it always follows firstColumn.
    hThumbPos = ThumbOfPosition(firstColumn, HorizontalRange(), hTrack);
  }
  if (in.mouseClicked && bars.OverHorizontalThumb(mx, my, hThumbPos)) {
    hThumbDrag = 1;
    hThumbGrab = bars.HorizontalGrab(mx, hThumbPos);
  }
  if (hThumbDrag == 1 && in.mouseDown) {
    hThumbPos = bars.HorizontalDragThumb(mx, hThumbGrab);
    firstColumn = std::max(0, PositionOfThumb(hThumbPos, HorizontalRange(), hTrack));
  }
  if (!in.mouseDown) hThumbDrag = 0;
}

void UpdateAllTextWindows() {
  // Hidden windows neither scroll nor draw.
  for (c_Winstext* w : g_textWindows)
    if (w->visible) w->Update();
}

void RenderAllTextWindows() {
  for (c_Winstext* w : g_textWindows)
    if (w->visible) w->Render();
}

}  // namespace app
