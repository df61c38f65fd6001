/*
 * Paints each sheet in three layers: a filled background, the tab strip clipped to the sheet, and
 * the scroll arrows, then the active document's text box over it all. InstallEditorDrawing gives
 * the editor a tab measure that uses the same font and size as the drawing, so the editor's tab
 * positions match what is painted.
 */
#include "app/sheet_draw.h"

#include "app/fonts.h"
#include "app/text_box_draw.h"
#include "app/ui_state.h"
#include "editor/input.h"

namespace app {

void DrawSheet(editor::c_Sheet& sheet) {
  if (!g_renderer) return;
  sheet.KeepTabsInView();  // a document opened since the sheet's update shows at once
  platform::Renderer& r = *g_renderer;
  const int x = sheet.x, y = sheet.y, width = sheet.width, height = sheet.height;
  r.SetColor(76, 102, 128);
  r.DrawRect(x, y, width, height);
  r.SetAlpha(1);
  r.SetColor(255, 255, 255);
  r.SetScissor(x, y, width, height);

  // tabX advances only past drawn tabs, while end adds up every tab from the left as if none were
  // scrolled off. That total decides whether the arrows show.
  int tabX = x + 2, end = x + 2;
  for (size_t i = 0; i < sheet.documents.size(); ++i) {
    const editor::c_Mytextbox& doc = *sheet.documents[i];
    const String label = editor::c_Sheet::TabLabel(doc);
    const int w = editor::c_Sheet::TabLabelWidth(label);
    if (static_cast<int>(i) >= sheet.firstVisibleTab) {
      const bool active = doc.documentId == sheet.activeDocumentId;
      if (active)
        r.SetColor(204, 204, 0);
      else
        r.SetColor(128, 128, 128);
      // A label 60 wide gives a 98-wide tab, and the next tab starts 100 further right, leaving a
      // 2-pixel gap.
      r.DrawRect(tabX, y + 2, w + 38, 20);
      if (doc.documentId == editor::g_mainProjectId) {
        r.SetColor(204, 102, 0);
        r.DrawEllipse(tabX + 2, y + 7, 10, 10);
      }
      r.SetColor(255, 255, 255);
      if (active) {
        r.DrawSubImage(g_iconImage, tabX + w + 20, y + 5, 0, 0, 14, 14, 1, 1);
        r.SetColor(0, 0, 0);
      }
      DrawTabFontText(label, tabX + 4, y, 128);
      tabX += w + 40;
    }
    end += w + 40;
  }
  r.ClearScissor();

  // Arrows appear when the strip would pass the right edge less 2, or when tabs are scrolled off
  // the left.
  if (end > x + width - 2 || sheet.firstVisibleTab > 0) {
    r.SetColor(255, 255, 255);
    r.DrawSubImage(g_iconImage, x + width - 40, y + 3, 40, 0, 18, 18, 1, 1);
    r.DrawSubImage(g_iconImage, x + width - 20, y + 3, 60, 0, 18, 18, 1, 1);
  }

  if (editor::c_Mytextbox* doc = sheet.ActiveDocument()) DrawTextBox(*doc, x, y, width, height);
}

void DrawAllSheets() {
  for (editor::c_Sheet* sheet : editor::g_sheetList) DrawSheet(*sheet);
}

void InstallEditorDrawing() {
  // The 128 matches the size DrawTabFontText is given, so measuring and drawing agree.
  editor::g_shellHooks.tabLabelWidth = [](const String& label) { return g_tabFont.TextWidth(label, 128); };
}

}  // namespace app
