// Undo ring and cursor history.
#include <algorithm>

#include "editor/sheet.h"
#include "editor/text_box.h"

namespace editor {

void c_URstate::SetData(const std::vector<int>& cells) {
  storeLength = static_cast<int>(cells.size());
  size_t n = cells.size();
  while (n > 0 && cells[n - 1] == 0) --n;
  data.resize(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<unsigned short>(cells[i]);
}

std::vector<int> c_URstate::GetData() const {
  std::vector<int> cells(std::max<size_t>(storeLength, data.size()), 0);
  std::copy(data.begin(), data.end(), cells.begin());
  return cells;
}

namespace {

int RingNext(int i) { return i + 1 == kUndoRingSize ? 0 : i + 1; }
int RingPrevious(int i) { return i == 0 ? kUndoRingSize - 1 : i - 1; }

}  // namespace

void c_Mytextbox::PushUndoState() {
  StoreUndoStateAtTop();
  undoTop = RingNext(undoTop);
  if (undoTop == undoBottom) undoBottom = RingNext(undoBottom);
}

void c_Mytextbox::StoreUndoStateAtTop() {
  auto s = std::make_unique<c_URstate>();
  s->SetData(cells);
  s->SetCursor(cursor);
  undoRing[undoTop] = std::move(s);
}

void c_Mytextbox::Restore(const c_URstate& s, int x, int y, int width, int height) {
  cells = s.GetData();
  if (cells.size() < 2) cells.resize(kStoreBlock, 0);
  cursor = s.GetCursor();
  RebuildLineIndex();
  cursor = std::clamp(cursor, 0, TextEnd());
  ScrollToCursor(x, y, width, height);
  modified = 1;
  SyncTwinTextBox(*this);
}

void c_Mytextbox::Undo(int x, int y, int width, int height) {
  StoreUndoStateAtTop();
  if (undoTop == undoBottom) return;
  undoTop = RingPrevious(undoTop);
  Restore(*undoRing[undoTop], x, y, width, height);
}

void c_Mytextbox::Redo(int x, int y, int width, int height) {
  int next = RingNext(undoTop);
  if (next == undoBottom || !undoRing[next]) return;
  Restore(*undoRing[next], x, y, width, height);
  undoTop = next;
}

void c_Mytextbox::PushCursorHistory() {
  historyIndex = std::min(historyIndex + 1, kHistoryCapacity - 1);
  cursorHistory[historyIndex] = cursor;
  historyLast = historyIndex - 1;
}

namespace {

void JumpToHistory(c_Mytextbox& b, int x, int y, int width, int height) {
  // A recorded place may lie past the text after later deletions.
  b.cursor = std::clamp(b.cursorHistory[b.historyIndex], 0, b.TextEnd());
  b.suppressHistory = true;
  b.ScrollToCursor(x, y, width, height);
  b.drawnCursor = b.cursor;
  b.suppressHistory = true;
}

}  // namespace

void c_Mytextbox::HistoryBack(int x, int y, int width, int height) {
  historyIndex = std::max(historyIndex - 1, 0);
  JumpToHistory(*this, x, y, width, height);
}

void c_Mytextbox::HistoryForward(int x, int y, int width, int height) {
  historyIndex = std::min({historyIndex + 1, historyLast + 1, kHistoryCapacity - 1});
  JumpToHistory(*this, x, y, width, height);
}

}  // namespace editor
