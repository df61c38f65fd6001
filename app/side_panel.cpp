/*
 * Draws and drives the "Shortcuts" pane for the document in editor::g_activeTextBox. The document
 * keeps its entries as one character stream (shortcutChars), with shortcutOffsets marking where
 * each entry starts and shortcutLines giving each entry's line. Draw walks that stream from the
 * first entry shown. Update scrolls the list, drags the two thumbs and jumps to a clicked entry.
 * Draw measures widestEntry, and Update takes its horizontal range from the value left by the last
 * Draw.
 */
#include "app/side_panel.h"

#include <algorithm>

#include "app/fonts.h"
#include "editor/input.h"
#include "editor/sheet.h"

namespace app {

c_Winvars* g_shortcutPanel = nullptr;

namespace {

// Icon cell of a marker character of an entry; false for text characters.
bool MarkerIcon(int c, int& cellX, int& cellY) {
  // Each marker draws an 8 x 8 cell of the icon image beside the row instead of a character.
  switch (c) {
    case '@': cellX = 0, cellY = 55; return true;
    case '!': cellX = 0, cellY = 63; return true;
    case '$': cellX = 8, cellY = 55; return true;
    case '&': cellX = 8, cellY = 63; return true;
    default: return false;
  }
}

// "name:type:rest" shows the name in white and ":type" in yellow after it.
void DrawEntryText(const String& text, int x, int y) {
  // For "NAME:proc:12", colon is 4 and second is 9, so the yellow part is substr(4, 5) = ":proc".
  // Without a second colon the count npos runs to the end, and without any colon the whole text
  // stays white.
  const size_t colon = text.find(u':');
  DrawTabFontText(text.substr(0, colon), x, y, 128);
  if (colon == String::npos) return;
  const size_t second = text.find(u':', colon + 1);
  g_renderer->SetColor(205, 205, 0);
  DrawTabFontText(text.substr(colon, second == String::npos ? second : second - colon),
                  g_tabFont.lastEndX + 2, y, 128);
}

}  // namespace

void c_Winvars::Init(int h) {
  x = 0;
  y = 50;
  width = 200;
  height = h;
}

void c_Winvars::Draw() {
  if (!visible || !g_renderer) return;
  platform::Renderer& r = *g_renderer;
  r.SetScissor(x, y, width, height);
  DrawPaneFrame(x, y, width, height, {50, 50, 50}, {153, 25, 25}, u"Shortcuts");

  if (const editor::c_Mytextbox* d = editor::g_activeTextBox) {
    r.SetColor(255, 255, 255);
    widestEntry = 0;
    // A document that lost entries since it was scrolled shows none until
    // it is scrolled again: offsets past the list are stale.
    const int first = d->panelFirstEntry;
    const int start = first >= 0 && first < d->shortcutCount ? d->shortcutOffsets[first] : d->shortcutCharCount;
    // Both x positions shift left by scrollX, so text and icons scroll together while the scissor
    // clips them to the pane.
    const int textX = x - scrollX + 21, iconX = x - scrollX + 5;
    int row = 0;
    String current;
    for (int i = start; i < d->shortcutCharCount; ++i) {
      const int c = d->shortcutChars[i];
      int cellX, cellY;
      // Character 13 ends an entry: its collected text is drawn on this row and measured for
      // widestEntry before the next row starts. Text after the last 13 is never drawn.
      if (c == 13) {
        DrawEntryText(current, textX, y + 24 + 20 * row);
        widestEntry = std::max(widestEntry, g_tabFont.TextWidth(current, 128));
        current.clear();
        ++row;
        r.SetColor(255, 255, 255);
      } else if (MarkerIcon(c, cellX, cellY)) {
        r.DrawSubImage(g_iconImage, iconX, y + 31 + 20 * row, cellX, cellY, 8, 8, 1, 1);
      } else {
        current.push_back(static_cast<char16_t>(c));
      }
      // With height 400 the loop stops when row reaches 19, since 31 + 20 * 19 - 5 = 406 ≥ 400, so
      // rows 0 to 18 are drawn.
      if (y + 31 + 20 * row - 5 >= y + height) break;
    }
  }
  r.ClearScissor();
  Bars().Draw(vThumbPos, hThumbPos);
}

void c_Winvars::Update() {
  editor::c_Mytextbox* d = editor::g_activeTextBox;
  if (!visible || !d) return;
  editor::InputState& in = editor::g_input;
  const PaneScrollBars bars = Bars();
  const int mx = in.mouseX, my = in.mouseY;
  const int vTrack = bars.VerticalTrack(), hTrack = bars.HorizontalTrack();
  // With height 508, VisibleEntries is (508 - 108) / 20 = 20, so 30 entries give a vRange of 10.
  // With fewer entries than rows vRange goes negative, and the clamps below then pin first to 0.
  const int vRange = d->shortcutCount - VisibleEntries(), hRange = HorizontalRange();
  int& first = d->panelFirstEntry;

  if (in.mouseWheel != 0 && bars.InContent(mx, my)) {
    first = std::max(std::min(first - in.mouseWheel, vRange), 0);
    in.mouseHeldFrames = 1;  // the arrow step below then moves the thumb
  }
  const bool arrowsAct = editor::RepeatFires(in.mouseHeldFrames);
  if (arrowsAct) {
    if (bars.OverUpArrow(mx, my)) first = std::max(first - 1, 0);
    if (bars.OverDownArrow(mx, my)) first = std::max(std::min(first + 1, vRange), 0);
    vThumbPos = std::max(0, ThumbOfPosition(first, vRange, vTrack));
  }
  if (in.mouseClicked && bars.OverVerticalThumb(mx, my, vThumbPos)) {
    vThumbDrag = 1;
    vThumbGrab = bars.VerticalGrab(my, vThumbPos);
  }
  // While dragging, the thumb follows the mouse and first follows the thumb, the reverse of the
  // arrow path above.
  if (vThumbDrag == 1 && in.mouseDown) {
    vThumbPos = bars.VerticalDragThumb(my, vThumbGrab);
    first = std::max(0, PositionOfThumb(vThumbPos, vRange, vTrack));
  }
  vThumbPos = PaneScrollBars::ClampToTrack(vThumbPos, vTrack);
  if (!in.mouseDown) vThumbDrag = 0;

  if (arrowsAct) {
    if (bars.OverLeftArrow(mx, my)) scrollX = std::max(scrollX - 1, 0);
    // An entry 300 pixels wide in a 200-pixel pane gives hRange = 300 - 200 + 45 = 145 pixels of
    // scroll.
    if (bars.OverRightArrow(mx, my)) scrollX = std::min(scrollX + 1, std::max(hRange, 0));
    hThumbPos = std::max(0, ThumbOfPosition(scrollX, hRange, hTrack));
  }
  if (in.mouseClicked && bars.OverHorizontalThumb(mx, my, hThumbPos)) {
    hThumbDrag = 1;
    hThumbGrab = bars.HorizontalGrab(mx, hThumbPos);
  }
  if (hThumbDrag == 1 && in.mouseDown) {
    hThumbPos = bars.HorizontalDragThumb(mx, hThumbGrab);
    scrollX = std::max(0, PositionOfThumb(hThumbPos, hRange, hTrack));
  }
  if (!in.mouseDown) hThumbDrag = 0;

  if (in.mouseClicked && bars.InContent(mx, my)) {
    for (int k = std::max(first, 0); k < d->shortcutCount; ++k) {
      const int row = k - first;
      // Row k - first takes the pixels strictly between y + 26 + 20 * row and y + 46 + 20 * row;
      // with y 50, row 0 answers my 77 to 95.
      if (y + 26 + 20 * row < my && my < y + 46 + 20 * row) {
        d->topLine = d->shortcutLines[k];  // the cursor stays where it was
        break;
      }
    }
  }
}

void UpdateShortcutPanel() {
  // Both wrappers do nothing while g_shortcutPanel is null.
  if (g_shortcutPanel) g_shortcutPanel->Update();
}

void DrawShortcutPanel() {
  if (g_shortcutPanel) g_shortcutPanel->Draw();
}

}  // namespace app
