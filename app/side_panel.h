#pragma once
// The "Shortcuts" side panel: the active document's shortcut list, one row
// per entry; a click on a row shows the entry's line at the top of the view.
// The first entry shown belongs to the document (panelFirstEntry).
#include "app/console_window.h"

namespace app {

class c_Winvars {
 public:
  void Construct() { *this = c_Winvars(); }
  // The start-up rectangle: the left 200 pixels below the toolbar strip.
  void Init(int height);
  void Draw();
  void Update();

  int VisibleEntries() const { return (height - 108) / 20; }
  int HorizontalRange() const { return widestEntry - width + 45; }
  PaneScrollBars Bars() const { return {x, y, width, height}; }

  int x = 0, y = 0, width = 0, height = 0;
  bool visible = true;
  int vThumbPos = 0, vThumbDrag = 0, vThumbGrab = 0;
  int widestEntry = 0;
  int scrollX = 0;
  int hThumbPos = 0, hThumbDrag = 0, hThumbGrab = 0;
};

extern c_Winvars* g_shortcutPanel;

void UpdateShortcutPanel();
void DrawShortcutPanel();

}  // namespace app
