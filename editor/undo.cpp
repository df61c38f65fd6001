// Undo ring and cursor history.
#include <algorithm>

#include "editor/sheet.h"
#include "editor/text_box.h"

namespace editor {

void c_URstate::SetData(const std::vector<int>& cells, const c_URstate* hint) {
  storeLength = static_cast<int>(cells.size());
  int n = storeLength;
  while (n > 0 && cells[n - 1] == 0) --n;
  middle.clear();
  if (hint && hint->base) {
    const std::vector<unsigned short>& b = *hint->base;
    const int m = static_cast<int>(b.size());
    int p = 0;
    while (p < n && p < m && cells[p] == b[p]) ++p;
    int q = 0;
    while (q < n - p && q < m - p && cells[n - 1 - q] == b[m - 1 - q]) ++q;
    // A small difference is kept on its own; a large one makes a new full copy.
    if (n - p - q <= std::max(4096, n / 8)) {
      base = hint->base;
      prefix = p;
      suffix = q;
      middle.assign(cells.begin() + p, cells.begin() + (n - q));
      return;
    }
  }
  base = std::make_shared<const std::vector<unsigned short>>(cells.begin(), cells.begin() + n);
  prefix = n;
  suffix = 0;
}

std::vector<int> c_URstate::GetData() const {
  const int m = base ? static_cast<int>(base->size()) : 0;
  const int n = prefix + static_cast<int>(middle.size()) + suffix;
  std::vector<int> cells;
  cells.reserve(std::max(storeLength, n));
  if (base) cells.insert(cells.end(), base->begin(), base->begin() + prefix);
  cells.insert(cells.end(), middle.begin(), middle.end());
  if (base) cells.insert(cells.end(), base->begin() + (m - suffix), base->end());
  cells.resize(std::max(storeLength, n), 0);
  return cells;
}

namespace {

int RingNext(int i) { return i + 1 == kUndoRingSize ? 0 : i + 1; }
int RingPrevious(int i) { return i == 0 ? kUndoRingSize - 1 : i - 1; }

}  // namespace

void c_Mytextbox::PushUndoState() {
  StoreUndoStateAtTop();
  UndoHistory& h = *undo;
  h.top = RingNext(h.top);
  if (h.top == h.bottom) h.bottom = RingNext(h.bottom);
  // An edit after an undo ends the redo steps: redoing them would bring the
  // undone text back over the new edit. Redo stops at the first empty entry.
  for (int i = RingNext(h.top); i != h.bottom && h.ring[i]; i = RingNext(i)) h.ring[i].reset();
}

void c_Mytextbox::StoreUndoStateAtTop() {
  UndoHistory& h = *undo;
  auto s = std::make_unique<c_URstate>();
  // The newest other snapshot is the likeliest to share most of the text.
  const c_URstate* hint = h.ring[RingPrevious(h.top)].get();
  if (!hint) hint = h.ring[h.top].get();
  s->SetData(cells, hint);
  s->SetCursor(cursor);
  h.ring[h.top] = std::move(s);
}

void c_Mytextbox::Restore(const c_URstate& s, int x, int y, int width, int height) {
  cells = s.GetData();
  if (cells.size() < 2) cells.resize(kStoreBlock, 0);
  cursor = s.GetCursor();
  RebuildLineIndex();
  cursor = std::clamp(cursor, 0, TextEnd());
  // A selection made since would stay, unseen, away from the restored
  // cursor, and the next key would delete it.
  anchor = selectionEnd = cursor;
  ScrollToCursor(x, y, width, height);
  modified = 1;
  SyncTwinTextBox(*this);
}

void c_Mytextbox::Undo(int x, int y, int width, int height) {
  StoreUndoStateAtTop();
  UndoHistory& h = *undo;
  if (h.top == h.bottom) return;
  h.top = RingPrevious(h.top);
  // The history may be shared: the snapshot stays in the ring for Redo.
  Restore(*h.ring[h.top], x, y, width, height);
}

void c_Mytextbox::Redo(int x, int y, int width, int height) {
  UndoHistory& h = *undo;
  int next = RingNext(h.top);
  if (next == h.bottom || !h.ring[next]) return;
  h.top = next;
  Restore(*h.ring[next], x, y, width, height);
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
  b.anchor = b.selectionEnd = b.cursor;  // as after undo: no selection left behind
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
