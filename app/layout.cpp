/*
 * Places the side panel, the editor sheet and the console below the top 50 pixels, using the
 * device size and the splitter fractions g_layoutX1, g_layoutX2 and g_layoutY, and lets the mouse
 * drag those splitters. Splitters computes its positions from the globals each time one is built,
 * so Relayout, DragSplitters and DrawSplitterHighlight share the same geometry within a frame.
 * CreatePanes supplies the panes; Place ignores any that are still null.
 */
#include "app/layout.h"

#include <algorithm>
#include <memory>

#include "app/console_window.h"
#include "app/fonts.h"
#include "app/side_panel.h"
#include "app/ui_state.h"
#include "editor/input.h"
#include "editor/sheet.h"

namespace app {

int g_deviceWidth = 0, g_deviceHeight = 0;
int g_splitterDrag = 0;

namespace {

std::unique_ptr<c_Winstext> g_consoleObject;
std::unique_ptr<c_Winvars> g_panelObject;

// Splitter positions of the current device size and fractions.
// The panes keep their least sizes where the window leaves room for them.
struct Splitters {
  // At width 1000 and g_layoutX1 0.05, sx1 becomes max(50, min(120, 500)) = 120. At height 600 and
  // g_layoutY 0.9, sy becomes min(540, max(480, 300)) = 480, which keeps the console 120 pixels
  // high.
  int width = g_deviceWidth, height = g_deviceHeight;
  int sx1 = std::max(static_cast<int>(width * g_layoutX1), std::min(kMinPanelWidth, width / 2));
  int sx2 = std::min(static_cast<int>(width * g_layoutX2), std::max(width - kMinPanelWidth, width / 2));
  int sy = std::min(static_cast<int>(height * g_layoutY), std::max(height - kMinConsoleHeight, height / 2));

  // The splitter beside the side panel, in the layouts that have one.
  int Vertical() const { return g_layoutMode == 0 ? sx1 : sx2; }
  // The horizontal splitter crosses only the editor-and-console column: right of sx1 in layout 0,
  // left of sx2 in layout 1, and the full width in layout 2. It is hit in the open band from sy -
  // 3 to sy + 3.
  bool OverHorizontal(int mx, int my) const {
    const bool beside = g_layoutMode == 0   ? mx > sx1
                        : g_layoutMode == 1 ? mx < sx2
                                            : g_layoutMode == 2;
    return beside && sy - 3 < my && my < sy + 3;
  }
  // There is a vertical splitter only in layouts 0 and 1, and only below the top 50 pixels.
  bool OverVertical(int mx, int my) const {
    return (g_layoutMode == 0 || g_layoutMode == 1) && Vertical() - 3 < mx && mx < Vertical() + 3 &&
           my > 50;
  }
};

template <class Pane>
void Place(Pane* pane, int x, int y, int width, int height) {
  if (!pane) return;
  pane->x = x;
  pane->y = y;
  pane->width = width;
  pane->height = height;
}

}  // namespace

void CreatePanes() {
  // The old console's pointer leaves g_textWindows before the unique_ptr frees that console.
  if (g_consoleObject) std::erase(g_textWindows, g_consoleObject.get());
  g_consoleObject = std::make_unique<c_Winstext>();
  // These start-up sizes hold until the next Relayout.
  g_consoleObject->Init(g_windowWidth - 200, g_windowHeight - 650);
  g_console = g_consoleObject.get();
  g_panelObject = std::make_unique<c_Winvars>();
  g_panelObject->Init(g_windowHeight - 50);
  g_shortcutPanel = g_panelObject.get();
}

void Relayout() {
  const Splitters s;
  const int w = s.width, h = s.height;
  editor::c_Sheet* sheet = editor::g_editorSheets[0];
  // Layout 0 puts the panel on the left, layout 1 on the right, and layout 2 has no panel. Any
  // other mode leaves every pane and its visibility unchanged.
  switch (g_layoutMode) {
    case 0:
      Place(g_shortcutPanel, 0, 50, s.sx1, h - 50);
      Place(sheet, s.sx1, 50, w - s.sx1, s.sy - 50);
      Place(g_console, s.sx1, s.sy, w - s.sx1, h - s.sy);
      break;
    case 1:
      Place(sheet, 0, 50, s.sx2, s.sy - 50);
      Place(g_shortcutPanel, s.sx2, 50, w - s.sx2, h - 50);
      Place(g_console, 0, s.sy, s.sx2, h - s.sy);
      break;
    case 2:
      Place(sheet, 0, 50, w, s.sy - 50);
      Place(g_console, 0, s.sy, w, h - s.sy);
      break;
    default:
      return;
  }
  if (g_shortcutPanel) g_shortcutPanel->visible = g_layoutMode != 2;
}

int DragSplitters() {
  const editor::InputState& in = editor::g_input;
  const Splitters s;
  // A window without area (minimised) would turn the fractions into NaN.
  if (s.width > 0 && s.height > 0) {
    // A drag starts only on a click while nothing is held. The horizontal splitter is tested
    // first, so where both are hit it wins.
    if (in.mouseClicked && g_splitterDrag == 0 && s.OverHorizontal(in.mouseX, in.mouseY)) g_splitterDrag = 1;
    if (g_splitterDrag == 1 && g_layoutMode >= 0 && g_layoutMode <= 2) {
      // A mouse at y = 300 in a height of 400 gives 0.75. Splitters then still applies the
      // console's least height.
      g_layoutY = std::clamp(static_cast<double>(in.mouseY) / s.height, 0.5, 0.9);
      Relayout();
    }
    if (in.mouseClicked && g_splitterDrag == 0 && s.OverVertical(in.mouseX, in.mouseY)) g_splitterDrag = 2;
    if (g_splitterDrag == 2 && (g_layoutMode == 0 || g_layoutMode == 1)) {
      const double at = static_cast<double>(in.mouseX) / s.width;
      if (g_layoutMode == 0)
        g_layoutX1 = std::clamp(at, 0.1, 0.5);
      else
        g_layoutX2 = std::clamp(at, 0.5, 0.9);
      Relayout();
    }
  }
  // A released button ends the drag even when the window has no area.
  if (!in.mouseDown) g_splitterDrag = 0;
  return g_splitterDrag;
}

void DrawSplitterHighlight() {
  if (!g_renderer) return;
  const editor::InputState& in = editor::g_input;
  const Splitters s;
  // The grey the panes' thumbs leave, set here so no other drawing can change it.
  g_renderer->SetColor(128, 128, 128);
  // A mark follows the mouse along whichever splitter it is over.
  if (s.OverHorizontal(in.mouseX, in.mouseY))
    g_renderer->DrawSubImage(g_iconImage, in.mouseX - 8, s.sy - 9, 23, 26, 12, 18, 1, 1);
  if (s.OverVertical(in.mouseX, in.mouseY))
    g_renderer->DrawSubImage(g_iconImage, s.Vertical() - 9, in.mouseY - 6, 4, 26, 18, 12, 1, 1);
}

}  // namespace app
