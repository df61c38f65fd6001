// Placeholder bodies until the layout lands.
#include "app/layout.h"

namespace app {

void Relayout() {}
int DragSplitters() { return 0; }
void DrawSplitterHighlight() {}

}  // namespace app
