#pragma once
// Painting of the document sheet: the tab strip with its close icon and
// scroll arrows, then the active document.
#include "editor/sheet.h"

namespace app {

void DrawSheet(editor::c_Sheet& sheet);
// DrawSheet on every sheet of editor::g_sheetList, in list order.
void DrawAllSheets();
// Tabs are measured with the tab font, as they are drawn.
void InstallEditorDrawing();

}  // namespace app
