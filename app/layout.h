#pragma once
// The three panes below the menu bar and toolbar, and their splitters.
namespace app {

// The window's client (framebuffer) size; the shell sets it every update.
extern int g_deviceWidth, g_deviceHeight;

// The smallest window at which everything can be reached: every toolbar
// button, the largest dialog (EMULATOR SETTINGS, 740 x 420) and the panes
// at their least sizes below. The window system is told; where it does not
// keep to it (X without a window manager) the program grows the window back.
constexpr int kMinWindowWidth = 800, kMinWindowHeight = 600;
// Whatever the splitter fractions say: the console shows two lines between
// its title and its scroll bar and both arrows of its vertical bar; the
// side panel shows its title and its scroll bars.
constexpr int kMinConsoleHeight = 120, kMinPanelWidth = 120;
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
