// Editing operations and the keyboard of one update.
#include <algorithm>
#include <array>
#include <limits>

#include "core/text_helpers.h"
#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "editor/text_box.h"

namespace editor {

String NormaliseLineEnds(const String& text) {
  String out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      out += u"\r\n";
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      out += u"\r\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool c_Mytextbox::OverwritesAtCursor() const {
  // A line break is never typed over: it cannot be seen, and losing it
  // joins two lines. At a line's end overwrite mode inserts.
  const int at = Char(cursor);
  return overwrite && at != 13 && at != 10;
}

String AsDocumentText(const String& text) {
  // Other programs hand over lone LF (or CR) line ends; the store needs CR LF.
  // A zero character would end the text in the middle: it is left out.
  // The text holds bytes: a character it cannot hold is one "?", not its
  // low byte, which would be another character.
  String out = NormaliseLineEnds(text);
  out.erase(std::remove(out.begin(), out.end(), u'\0'), out.end());
  std::replace_if(out.begin(), out.end(), [](char16_t c) { return c > 0xFF; }, u'?');
  return out;
}

void c_Mytextbox::InsertChar(int c) {
  GrowForInsertion(1);
  // Only the low byte is kept: the bits above it hold the colour class.
  c &= 0xFF;
  // A line break arrives as Enter would type it: inserted, never in place
  // of a character.
  if (OverwritesAtCursor() && c != 13 && c != 10) {
    cells[cursor] = c;
  } else {
    std::move_backward(cells.begin() + cursor, cells.end() - 1, cells.end());
    cells[cursor] = c;
  }
  ++cursor;
}

void c_Mytextbox::InsertLineBreak() {
  InsertText(cursor, u"\r\n");
  ReindexAfterEdit(cursor, 0, 2);
  cursor += 2;
  int line = cursorLine;
  RecolourAround(line);
}

void c_Mytextbox::RecolourAround(int line) {
  for (int k = line - 1; k <= line + 1; ++k)
    if (k >= 0 && k <= lineCount - 1) RecolourLine(k);
}

void c_Mytextbox::Backspace() {
  // Nothing lies before the text's start.
  if (cursor <= 0) return;
  --cursor;
  int count = 1;
  if (cursor > 0 && Char(cursor) == 10 && Char(cursor - 1) == 13) {
    --cursor;
    count = 2;
  }
  RemoveCells(cursor, count);
  ReindexAfterEdit(cursor, count, 0);
  RecolourAround(cursorLine);
}

void c_Mytextbox::DeleteAtCursor() {
  int count = cursor + 1 < StoreLength() && Char(cursor) == 13 && Char(cursor + 1) == 10 ? 2 : 1;
  RemoveCells(cursor, count);
  ReindexAfterEdit(cursor, count, 0);
  RecolourAround(cursorLine);
  modified = 1;
  SyncTwinTextBox(*this);
}

bool c_Mytextbox::DeleteSelection() {
  // Indices kept from before an undo may lie past the text now.
  int end = TextEnd();
  int lo = std::clamp(std::min(anchor, selectionEnd), 0, end);
  int hi = std::clamp(std::max(anchor, selectionEnd), 0, end);
  if (lo == hi) return false;
  RemoveCells(lo, hi - lo);
  cursor = anchor = selectionEnd = lo;
  ReindexAfterEdit(lo, hi - lo, 0);
  modified = 1;
  SyncTwinTextBox(*this);
  return true;
}

namespace {

String CellText(const c_Mytextbox& box, int from, int to) {
  String out;
  for (int i = from; i < to; ++i) out.push_back(static_cast<char16_t>(box.Char(i)));
  return out;
}

}  // namespace

String c_Mytextbox::GetSelectedText() const {
  int end = TextEnd();
  int lo = std::clamp(std::min(anchor, selectionEnd), 0, end);
  int hi = std::clamp(std::max(anchor, selectionEnd), 0, end);
  // Spaces and control characters at the ends go, but not a line break:
  // a selection across lines is searched for with its CR LF.
  auto trimmed = [this](int i) { return Char(i) <= 32 && Char(i) != 13 && Char(i) != 10; };
  while (lo < hi && trimmed(lo)) ++lo;
  while (hi > lo && trimmed(hi - 1)) --hi;
  return CellText(*this, lo, hi);
}

void c_Mytextbox::CopySelection() {
  int end = TextEnd();
  int lo = std::clamp(std::min(anchor, selectionEnd), 0, end);
  int hi = std::clamp(std::max(anchor, selectionEnd), 0, end);
  String text = CellText(*this, lo, hi);
  if (!text.empty() && g_clipboard) g_clipboard->SetText(text);
}

void c_Mytextbox::Cut(int x, int y, int width, int height) {
  CopySelection();
  PushUndoState();
  DeleteSelection();
  CollapseSelection();
  ScrollToCursor(x, y, width, height);
  modified = 1;
  SyncTwinTextBox(*this);
}

void c_Mytextbox::Paste(int x, int y, int width, int height) {
  if (!g_clipboard) return;
  String text = AsDocumentText(g_clipboard->GetText());
  if (text.empty()) return;
  PushUndoState();
  // Over a selection the text takes the selection's place only, in either
  // mode; the text after the selection stays.
  const bool replacedSelection = DeleteSelection();
  if (overwrite && !replacedSelection) {
    for (char16_t c : text) InsertChar(c);
  } else {
    InsertText(cursor, text);
    cursor += static_cast<int>(text.size());
  }
  RebuildLineIndex();
  CollapseSelection();
  ScrollToCursor(x, y, width, height);
  modified = 1;
  SyncTwinTextBox(*this);
}

void c_Mytextbox::SelectAll(int x, int y, int width, int height) {
  RebuildLineIndex();
  anchor = 0;
  cursor = selectionEnd = TextEnd();
  ScrollToCursor(x, y, width, height);
}

void c_Mytextbox::CollapseSelection() { anchor = selectionEnd = cursor; }

void c_Mytextbox::ApplyExtend(bool extend) {
  if (extend) {
    selectionEnd = cursor;
  } else {
    anchor = selectionEnd = cursor;
  }
}

void c_Mytextbox::MoveLeft(bool extend) {
  cursor = std::max(cursor - 1, 0);
  if (Char(cursor) == 10) cursor = std::max(cursor - 1, 0);
  ApplyExtend(extend);
}

void c_Mytextbox::MoveRight(bool extend) {
  int last = StoreLength() - 1;
  cursor = std::min(cursor, last);
  if (Char(cursor) == 13)
    cursor += 2;
  else if (Char(cursor) != 0)
    cursor += 1;
  cursor = std::min(cursor, last);
  ApplyExtend(extend);
}

namespace {

int LastTextLine(const c_Mytextbox& b) { return b.lineCount - 3; }
// The cursor's line as last computed, kept inside the index (a twin view's
// text can change under it).
int Line(const c_Mytextbox& b) { return std::clamp(b.cursorLine, 0, LastTextLine(b)); }

}  // namespace

void c_Mytextbox::MoveLineUp(bool extend) {
  int k = std::max(Line(*this) - 1, 0);
  cursor = std::min(lineStarts[k] + cursorColumn, lineStarts[k + 1] - 2);
  ApplyExtend(extend);
}

void c_Mytextbox::MoveLineDown(bool extend) {
  // Below the last line lies the end entry of the index: the end of the text.
  int k = std::clamp(Line(*this) + 1, 0, lineCount - 2);
  cursor = std::min(lineStarts[k] + cursorColumn, lineStarts[k + 1] - 2);
  ApplyExtend(extend);
}

void c_Mytextbox::MovePageUp(bool extend) {
  int k = std::clamp(Line(*this) - visibleLines, 0, LastTextLine(*this));
  cursor = std::min(lineStarts[k] + cursorColumn, lineStarts[k + 1] - 2);
  if (k < topLine) topLine = std::max(topLine - visibleLines, 0);
  ApplyExtend(extend);
}

void c_Mytextbox::MovePageDown(bool extend) {
  int k = Line(*this) + visibleLines;
  if (k > LastTextLine(*this) || k < 0)
    cursor = TextEnd();
  else
    cursor = std::min(lineStarts[k] + cursorColumn, lineStarts[k + 1] - 2);
  ApplyExtend(extend);
}

void c_Mytextbox::MoveToLineStart(bool extend) {
  cursor = lineStarts[Line(*this)];
  ApplyExtend(extend);
}

void c_Mytextbox::MoveToLineEnd(bool extend) {
  cursor = lineStarts[Line(*this) + 1] - 2;
  ApplyExtend(extend);
}

void c_Mytextbox::TypeCharacter(int c, int x, int y, int width, int height) {
  bool hasSelection = anchor != selectionEnd;
  if (c >= 32 && c <= 255) {
    PushUndoState();
    if (c == kTypedDelete) {
      if (!hasSelection)
        DeleteAtCursor();
      else
        DeleteSelection();
      CollapseSelection();
      ScrollToCursor(x, y, width, height);
      return;
    }
    // A character typed over a selection takes the selection's place and
    // nothing more, also in overwrite mode.
    const bool replacedSelection = hasSelection && DeleteSelection();
    int at = cursor;
    const bool replaces = !replacedSelection && OverwritesAtCursor();
    if (replaces) {
      InsertChar(c);
    } else {
      InsertText(at, String(1, static_cast<char16_t>(c)));
      ++cursor;
    }
    // The index first, so that placing the cursor sees the new text.
    ReindexAfterEdit(at, replaces ? 1 : 0, 1);
    ScrollToCursor(x, y, width, height);
    RecolourLine(cursorLine);
  } else if (c == kKeyBackspace) {
    // At the text's start there is nothing to remove: no undo step, and
    // the document stays as it was.
    if (!hasSelection && cursor <= 0) return;
    PushUndoState();
    // With a selection only the selection goes: the character before it
    // was not selected.
    if (hasSelection)
      DeleteSelection();
    else
      Backspace();
    ScrollToCursor(x, y, width, height);
  } else if (c == kKeyTab) {
    PushUndoState();
    int at = cursor, replaced = 0;
    for (int k = 0; k < 4; ++k) {
      replaced += OverwritesAtCursor() ? 1 : 0;
      InsertChar(32);
    }
    ReindexAfterEdit(at, replaced, 4);
    ScrollToCursor(x, y, width, height);
    RecolourLine(cursorLine);
  } else if (c == kKeyEnter) {
    PushUndoState();
    DeleteSelection();
    InsertLineBreak();
    ScrollToCursor(x, y, width, height);
  } else {
    return;
  }
  CollapseSelection();
  modified = 1;
  SyncTwinTextBox(*this);
}

void c_Mytextbox::ActOnKey(int key, int mods, int x, int y, int width, int height) {
  const bool ctrl = (mods & kModCtrl) != 0, shift = (mods & kModShift) != 0;
  auto move = [&](void (c_Mytextbox::*op)(bool)) {
    (this->*op)(shift);
    ScrollToCursor(x, y, width, height);
  };
  switch (key) {
    case kKeyLeft:
      move(&c_Mytextbox::MoveLeft);
      if (ctrl) HistoryBack(x, y, width, height);
      break;
    case kKeyRight:
      move(&c_Mytextbox::MoveRight);
      if (ctrl) HistoryForward(x, y, width, height);
      break;
    case kKeyUp: move(&c_Mytextbox::MoveLineUp); break;
    case kKeyDown: move(&c_Mytextbox::MoveLineDown); break;
    case kKeyPageUp: move(&c_Mytextbox::MovePageUp); break;
    case kKeyPageDown: move(&c_Mytextbox::MovePageDown); break;
    case kKeyHome: move(&c_Mytextbox::MoveToLineStart); break;
    case kKeyEnd: move(&c_Mytextbox::MoveToLineEnd); break;
    case kKeyF5:
      if (g_shellHooks.buildAndRun) g_shellHooks.buildAndRun();
      break;
    default: break;
  }
  if (ctrl) {
    switch (key) {
      case kKeyF:
        if (g_activeTextBox) {
          String selected = g_activeTextBox->GetSelectedText();
          if (!selected.empty()) g_findText = selected;
          if (g_shellHooks.openFindDialog) g_shellHooks.openFindDialog(selected);
        }
        break;
      case kKeyS:
        if (modified == 1) SaveFile(path);
        break;
      case kKeyZ: Undo(x, y, width, height); break;
      case kKeyY: Redo(x, y, width, height); break;
      case kKeyC:
      case kKeyInsert: CopySelection(); break;
      case kKeyV: Paste(x, y, width, height); break;
      case kKeyX: Cut(x, y, width, height); break;
      case kKeyA: SelectAll(x, y, width, height); break;
      default: break;
    }
  } else if (key == kKeyF12) {
    GoToLabelDefinition();
  } else if (key == kKeyInsert && shift) {
    Paste(x, y, width, height);
  } else if (key == kKeyInsert) {
    overwrite = overwrite ? 0 : 1;
    cursorWidth = overwrite ? charAdvance : 1;
  }
}

void c_Mytextbox::HandleKeyboard(int x, int y, int width, int height) {
  InputState& in = g_input;
  // Every press counts, however short, with the modifiers held when it
  // happened, in its place among the typed characters: several presses and
  // characters can arrive between two updates.
  int nextTyped = std::max(in.typedTotal - static_cast<int>(in.typed.size()), 0);
  auto typeUpTo = [&](int before) {
    while (!in.typed.empty() && nextTyped < before) {
      int c = in.typed.front();
      in.typed.pop_front();
      ++nextTyped;
      TypeCharacter(c, x, y, width, height);
    }
  };
  std::array<bool, 256> pressed{};
  for (const KeyPress& p : in.PressesInOrder()) {
    typeUpTo(p.typedBefore);
    pressed[p.key & 0xFF] = true;
    ActOnKey(p.key, p.mods, x, y, width, height);
  }
  typeUpTo(std::numeric_limits<int>::max());

  // Keys held on repeat every update after the 30th; a press starts over.
  const bool ctrl = in.Held(kKeyCtrl);
  const int mods = in.HeldMods();
  auto repeat = [&](int& counter, int key, bool held, int withMods) {
    counter = !held ? 0 : pressed[key] ? 1 : counter + 1;
    if (counter > 30) ActOnKey(key, withMods, x, y, width, height);
  };
  // Held with Ctrl the arrows move on, but walk the cursor history only per press.
  repeat(repeatLeft, kKeyLeft, in.Held(kKeyLeft), mods & ~kModCtrl);
  repeat(repeatRight, kKeyRight, in.Held(kKeyRight), mods & ~kModCtrl);
  repeat(repeatUp, kKeyUp, in.Held(kKeyUp), mods);
  repeat(repeatDown, kKeyDown, in.Held(kKeyDown), mods);
  repeat(repeatPageUp, kKeyPageUp, in.Held(kKeyPageUp), mods);
  repeat(repeatPageDown, kKeyPageDown, in.Held(kKeyPageDown), mods);
  repeat(repeatUndo, kKeyZ, ctrl && in.Held(kKeyZ), kModCtrl);
  repeat(repeatRedo, kKeyY, ctrl && in.Held(kKeyY), kModCtrl);
}

}  // namespace editor
