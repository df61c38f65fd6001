#include "editor/text_box.h"

#include <algorithm>
#include <limits>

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
  presses.clear();
  typedTotal = 0;
  mouseClicked = false;
  mouseClicks = 0;
  mouseWheel = 0;
  prevMouseX = mouseX;
  prevMouseY = mouseY;
}

bool InputState::Type(uint32_t c) {
  if (c == 0 || c > 255) return false;
  typed.push_back(static_cast<int>(c));
  return true;
}

int InputState::HeldMods() const {
  return (Held(kKeyShift) ? kModShift : 0) | (Held(kKeyCtrl) ? kModCtrl : 0) | (Held(kKeyAlt) ? kModAlt : 0);
}

std::vector<KeyPress> InputState::PressesInOrder() const {
  std::vector<KeyPress> out = presses;
  std::array<int, 256> recorded{};
  for (const KeyPress& p : presses)
    if (p.key > 0 && p.key < 256) ++recorded[p.key];
  const int mods = HeldMods();
  // The mouse buttons (1, 2, 4) are no key presses.
  for (int key = 5; key < 256; ++key)
    for (int n = recorded[key]; n < hits[key]; ++n) out.push_back({key, mods, std::numeric_limits<int>::max()});
  return out;
}

int InputState::PressesWith(int key, int mods) const {
  int n = 0;
  for (const KeyPress& p : PressesInOrder()) n += p.key == key && (p.mods & mods) == mods;
  return n;
}

c_Mytextbox::c_Mytextbox()
    : cells(kStoreBlock, 0), cursorHistory(kHistoryCapacity, 0) {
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

namespace {

// What the shortcut passes look for: an apostrophe, or a "d" that may begin DIM.
unsigned LineFlag(int ch) { return ch == '\'' ? 1u : (ch == 'd' || ch == 'D') ? 2u : 0u; }
bool IsLineBreak(const int* c, int j) { return (c[j] & 0xFF) == 13 && (c[j + 1] & 0xFF) == 10; }

}  // namespace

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
      flags |= LineFlag(a);
    } else if (a == 13) {
      if (!IsLineBreak(c, j)) continue;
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
  CollectShortcuts();
}

void c_Mytextbox::ReindexAfterEdit(int at, int removed, int inserted) {
  const int textLines = lineCount - 2;
  // Near the line capacity the full scan decides which breaks still count.
  if (at < 0 || removed < 0 || inserted < 0 || textLines < 1 ||
      lineCount + removed + inserted + 4 >= kLineStartCapacity || at > lineStarts[textLines]) {
    RebuildLineIndex();
    return;
  }
  const int delta = inserted - removed;
  // A CR LF pair can be made or broken across the edit's left edge: start one
  // line before the one holding the cell before the edit.
  auto startsEnd = lineStarts.begin() + textLines;
  int first = static_cast<int>(std::upper_bound(lineStarts.begin(), startsEnd, std::max(at - 1, 0)) - lineStarts.begin()) - 1;
  first = std::max(first - 1, 0);

  std::vector<int> starts;                // new starts of the lines after `first`
  std::vector<unsigned char> flagsOf(1);  // new flags of `first` and those lines
  int resume = -1;                        // old line whose start the scan met again
  bool ended = false;
  const int* c = cells.data();
  const int last = static_cast<int>(cells.size()) - 1;
  unsigned flags = 0;
  for (int j = lineStarts[first]; j < last; ++j) {
    int a = c[j] & 0xFF;
    if (a > 13) {
      flags |= LineFlag(a);
    } else if (a == 13) {
      if (!IsLineBreak(c, j)) continue;
      int start = j + 2;
      flagsOf.back() = static_cast<unsigned char>(flags);
      flags = 0;
      if (j >= at + inserted) {
        // Past the edit the text is the old one moved by delta: a start that
        // was a line start before ends the scan.
        auto it = std::lower_bound(lineStarts.begin() + first + 1, startsEnd, start - delta);
        if (it != startsEnd && *it == start - delta) {
          resume = static_cast<int>(it - lineStarts.begin());
          break;
        }
      }
      starts.push_back(start);
      flagsOf.push_back(0);
    } else if (a == 0 && (c[j + 1] & 0xFF) == 0) {
      flagsOf.back() = static_cast<unsigned char>(flags);
      starts.push_back(j + 2);
      ended = true;
      break;
    }
  }
  if (resume < 0 && !ended) {
    RebuildLineIndex();  // a store without its terminating zeros
    return;
  }
  const int oldEnd = ended ? textLines : resume;  // old lines [first, oldEnd) were rescanned
  const int newEnd = first + static_cast<int>(flagsOf.size());
  auto lengthOf = [&](int k) { return k == 0 ? lineStarts[1] - 1 : lineStarts[k + 1] - lineStarts[k]; };
  bool longestGone = false;
  bool oldGave = false;
  for (int k = first; k < oldEnd; ++k) {
    longestGone |= lengthOf(k) == longestLine;
    oldGave |= (lineFlags[k] & 4) != 0;
  }

  if (ended) {
    starts.push_back(starts.back());
    lineStarts.resize(first + 1);
    lineStarts.insert(lineStarts.end(), starts.begin(), starts.end());
    lineFlags.resize(first);
    lineFlags.insert(lineFlags.end(), flagsOf.begin(), flagsOf.end());
  } else {
    for (auto it = lineStarts.begin() + resume; it != lineStarts.end(); ++it) *it += delta;
    lineStarts.erase(lineStarts.begin() + first + 1, lineStarts.begin() + resume);
    lineStarts.insert(lineStarts.begin() + first + 1, starts.begin(), starts.end());
    lineFlags.erase(lineFlags.begin() + first, lineFlags.begin() + resume);
    lineFlags.insert(lineFlags.begin() + first, flagsOf.begin(), flagsOf.end());
  }
  lineCount = static_cast<int>(lineStarts.size());
  lineFlags.resize(lineCount, 0);
  indexedLines = lineCount;
  textEndMark = lineStarts[lineCount - 2] + 1;

  int newLongest = 0;
  for (int k = first; k < newEnd; ++k) newLongest = std::max(newLongest, lengthOf(k));
  if (longestGone && newLongest < longestLine) {
    longestLine = 0;
    for (int k = 0; k < lineCount - 2; ++k) longestLine = std::max(longestLine, lengthOf(k));
  } else {
    longestLine = std::max(longestLine, newLongest);
  }
  SpliceShortcuts(first, oldEnd, newEnd, oldGave);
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
