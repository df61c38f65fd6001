#pragma once
// Painting of one text box: gutter with line numbers, coloured text,
// selection and cursor, frame, scroll bars and status line.
#include "editor/text_box.h"

namespace app {

// Paints `box` into the rectangle once per frame; the top 22 pixels are left
// to the tab strip. Also lays the box out (character rectangles, cursor).
void DrawTextBox(editor::c_Mytextbox& box, int x, int y, int w, int h);

}  // namespace app
