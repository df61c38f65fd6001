#include "editor/text_box.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "editor/input.h"
#include "platform/files.h"

namespace editor {

int g_nextDocumentId = 0;
InputState g_input;
Clipboard* g_clipboard = nullptr;
MessageBoxes* g_messageBoxes = nullptr;
ShellHooks g_shellHooks;

void InputState::EndUpdate() {
  hits.fill(0);
  typed.clear();  // characters no focused document took are not kept for later
  mouseClicked = false;
  mouseWheel = 0;
  prevMouseX = mouseX;
  prevMouseY = mouseY;
}

c_Mytextbox::c_Mytextbox()
    : cells(kStoreBlock, 0), undoRing(kUndoRingSize), cursorHistory(kHistoryCapacity, 0) {
  // An empty store still has a valid line index, so that every operation can
  // run before anything is loaded.
  RebuildLineIndex();
}

namespace {

String FileNamePart(const String& path) {
  size_t cut = path.find_last_of(u"/\\");
  return cut == String::npos ? path : path.substr(cut + 1);
}

}  // namespace

void c_Mytextbox::Open(const String& p) {
  path = p;
  title = FileNamePart(p);
  LoadFile(p);
  title = FileNamePart(path);
  documentId = g_nextDocumentId++;
  topLine = 0;
  cursorWidth = 1;
  zoom = 5;
  UpdateZoomMetrics();
}

void c_Mytextbox::SetText(const String& text) {
  size_t n = text.size();
  if (cells.size() < n + 2) cells.assign(n + kStoreBlock, 0);
  std::fill(cells.begin(), cells.end(), 0);
  for (size_t i = 0; i < n; ++i) cells[i] = text[i] & 0xFF;
  RebuildLineIndex();
}

String c_Mytextbox::GetText() const {
  size_t n = cells.size();
  while (n > 0 && (cells[n - 1] & 0xFF) == 0) --n;
  String out(n, u'\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(cells[i] & 0xFF);
  return out;
}

void c_Mytextbox::RebuildLineIndex() {
  // The fixed-capacity arrays grow only as far as they are used: a document
  // costs little until it is large.
  lineStarts.assign(1, 0);
  lineFlags.assign(1, 0);
  longestLine = 0;
  lineCount = 1;
  const int* c = cells.data();
  const int last = static_cast<int>(cells.size()) - 1;
  int runStart = 0;
  bool ended = false;
  unsigned flags = 0;
  for (int j = 0; j < last; ++j) {
    int a = c[j] & 0xFF;
    if (a > 13) {
      flags |= a == '\'' ? 1u : (a == 'd' || a == 'D') ? 2u : 0u;
      continue;
    }
    if (a == 13) {
      if ((c[j + 1] & 0xFF) != 10) continue;
      // Past the capacity further line breaks stay inside the last line.
      if (lineCount >= kLineStartCapacity - 2) continue;
      lineFlags.back() = static_cast<unsigned char>(flags);
      flags = 0;
      lineFlags.push_back(0);
      lineStarts.push_back(j + 2);
      ++lineCount;
      longestLine = std::max(longestLine, j + 1 - runStart);
      runStart = j + 1;
    } else if (a == 0 && (c[j + 1] & 0xFF) == 0) {
      lineStarts.push_back(j + 2);
      ++lineCount;
      longestLine = std::max(longestLine, j + 1 - runStart);
      ended = true;
      break;
    }
  }
  lineFlags.back() = static_cast<unsigned char>(flags);
  lineFlags.resize(lineCount + 1, 0);
  if (!ended) {
    // A store without its terminating zeros (never left so by the editor).
    lineStarts.push_back(last + 2);
    ++lineCount;
    longestLine = std::max(longestLine, last + 1 - runStart);
  }
  textEndMark = lineStarts[lineCount - 1] + 1;
  lineStarts.push_back(lineStarts[lineCount - 1]);
  ++lineCount;
  indexedLines = lineCount;

  shortcutCharCount = 0;
  noteCount = 0;
  shortcutCount = 0;
  CollectNoteShortcuts();
  CollectAllLineShortcuts();
}

void c_Mytextbox::UpdateZoomMetrics() {
  charAdvance = zoom + 4;
  lineHeight = 2 * zoom + 8;
  cursorHeight = 2 * zoom + 7;
}

void c_Mytextbox::ComputeCursorLine() {
  int n = StoreLength();
  if (cursor > n - 2 || cursor < 0) return;
  // The line index already knows where the CR LF pairs are: a pair begins
  // before the cursor when the line after it starts at cursor + 1 or earlier.
  auto first = lineStarts.begin() + 1, last = lineStarts.begin() + std::max(1, lineCount - 2);
  int line = static_cast<int>(std::upper_bound(first, last, cursor + 1) - first);
  cursorLine = line;
}

void c_Mytextbox::GrowForInsertion(int count) {
  auto tailIsZero = [&] {
    int n = StoreLength();
    if (n < count + 2) return false;
    for (int i = n - count - 2; i < n; ++i)
      if (cells[i] != 0) return false;
    return true;
  };
  while (cursor >= StoreLength() - kStoreBlock || !tailIsZero()) cells.resize(cells.size() + kStoreBlock, 0);
}

void c_Mytextbox::RemoveCells(int from, int count) {
  int n = StoreLength();
  if (from < 0 || from >= n || count <= 0) return;
  count = std::min(count, n - from);
  std::move(cells.begin() + from + count, cells.end(), cells.begin() + from);
  std::fill(cells.end() - count, cells.end(), 0);
}

void c_Mytextbox::InsertText(int at, const String& text) {
  int saved = cursor;
  cursor = at;
  int count = static_cast<int>(text.size());
  GrowForInsertion(count);
  std::move_backward(cells.begin() + at, cells.end() - count, cells.end());
  for (int k = 0; k < count; ++k) cells[at + k] = text[k] & 0xFF;
  cursor = saved;
}

}  // namespace editor
