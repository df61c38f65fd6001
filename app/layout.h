#pragma once
// The three panes below the menu bar and toolbar, and their splitters.
namespace app {

// The window's client (framebuffer) size; the shell sets it every update.
extern int g_deviceWidth, g_deviceHeight;
// 0 none, 1 the splitter above the console, 2 the one beside the side panel.
extern int g_splitterDrag;

// The output console and the side panel at their start-up rectangles (the
// layout then places them).
void CreatePanes();
void Relayout();
// Non-zero while a splitter is held (the update ends there).
int DragSplitters();
void DrawSplitterHighlight();

}  // namespace app
