#pragma once
// The three panes below the menu bar and toolbar, and their splitters.
namespace app {

void Relayout();
// Non-zero while a splitter is held (the update ends there).
int DragSplitters();
void DrawSplitterHighlight();

}  // namespace app
