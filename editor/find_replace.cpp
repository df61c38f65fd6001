#include "editor/find_replace.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "editor/input.h"
#include "editor/sheet.h"

namespace editor {

String g_findText, g_replaceText;

namespace {

int Fold(int c) { return (c >= 65 && c <= 90) ? c + 32 : c; }

// The two texts as the document holds them, taken at the start of each
// operation: a field may hold a pasted lone LF where the text has CR LF.
String s_find, s_replace;

// False when nothing is left to search for.
bool TakeTexts() {
  s_find = AsDocumentText(g_findText);
  s_replace = AsDocumentText(g_replaceText);
  return !s_find.empty();
}

bool MatchesAt(const c_Mytextbox& b, int p) {
  const int n = b.StoreLength();
  const int len = static_cast<int>(s_find.size());
  if (p < 0 || p + len > n - 1) return false;
  for (int i = 0; i < len; ++i)
    if (Fold(b.Char(p + i)) != Fold(s_find[i])) return false;
  return true;
}

int SearchStart(const c_Mytextbox& b) {
  int s = b.cursor == b.anchor ? b.cursor + 1 : b.cursor;
  return s >= b.StoreLength() - 1 || s < 0 ? 0 : s;
}

// The first match from the search start, wrapping once; -1 when none.
int Search(const c_Mytextbox& b) {
  const int n = b.StoreLength();
  int p = SearchStart(b);
  for (int tried = 0; tried <= n; ++tried) {
    if (MatchesAt(b, p)) return p;
    p = p + 1 >= n - 1 ? 0 : p + 1;
  }
  return -1;
}

void ShowLine(c_Mytextbox& b) {
  b.ComputeCursorLine();
  b.topLine = std::max(b.cursorLine - 8, 0);
}

// The line holding cell i.
int LineOf(const c_Mytextbox& b, int i) {
  auto first = b.lineStarts.begin() + 1, last = b.lineStarts.begin() + std::max(1, b.lineCount - 2);
  return static_cast<int>(std::upper_bound(first, last, i) - first);
}

String Chars(const c_Mytextbox& b, int from, int to) {
  String out;
  for (int i = from; i < to; ++i) out.push_back(static_cast<char16_t>(b.Char(i)));
  return out;
}

// Lines as the colouring leaves them: known words take their list's letter
// case. Lines colour independently, so the lines around a match tell.
String AsColoured(const c_Mytextbox& b, const String& lines) {
  static c_Mytextbox scratch;
  scratch.mode = b.mode;
  scratch.basicCommentChar = b.basicCommentChar;
  scratch.quoteChar = b.quoteChar;
  scratch.asmCommentChar = b.asmCommentChar;
  scratch.asmQuoteChar = b.asmQuoteChar;
  scratch.SetText(lines);
  scratch.cursor = 0;
  for (int k = 0; k < scratch.lineCount; ++k) scratch.RecolourLine(k);
  return scratch.GetText();
}

// Whether the replacement at p changes the text as it reads: replacing a
// keyword by another spelling of it does not, since the colouring spells
// it back.
bool ReplacementChanges(const c_Mytextbox& b, int p) {
  const int len = static_cast<int>(s_find.size());
  const int from = b.lineStarts[LineOf(b, p)];
  const int to = std::min(b.lineStarts[LineOf(b, p + len - 1) + 1], b.TextEnd());
  const String lines = Chars(b, from, to);
  String replaced = lines;
  replaced.replace(p - from, len, s_replace);
  return AsColoured(b, lines) != AsColoured(b, replaced);
}

// False (and nothing done) when the replacement would not change the text.
bool ReplaceAt(c_Mytextbox& b, int p) {
  if (!ReplacementChanges(b, p)) return false;
  b.PushUndoState();
  b.RemoveCells(p, static_cast<int>(s_find.size()));
  b.InsertText(p, s_replace);
  b.modified = 1;
  b.RebuildLineIndex();
  int r = static_cast<int>(s_replace.size());
  b.cursor = p + r;
  b.anchor = p;
  b.selectionEnd = p + r;
  // A replacement the view already shows leaves the view where it is.
  b.ComputeCursorLine();
  if (b.visibleLines <= 0 || LineOf(b, p) < b.topLine || b.cursorLine >= b.topLine + b.visibleLines) ShowLine(b);
  SyncTwinTextBox(b);
  return true;
}

void SelectMatch(c_Mytextbox& b, int p) {
  b.cursor = b.anchor = p;
  b.selectionEnd = p + static_cast<int>(s_find.size());
  ShowLine(b);
}

}  // namespace

void FindNext() {
  c_Mytextbox* b = g_activeTextBox;
  if (!b || !TakeTexts()) return;
  int p = Search(*b);
  if (p >= 0) SelectMatch(*b, p);
}

void ReplaceNext() {
  c_Mytextbox* b = g_activeTextBox;
  if (!b || !TakeTexts()) return;
  // The occurrence a find has just selected is the one the user sees and
  // means; the search would start past it.
  const int lo = std::min(b->anchor, b->selectionEnd), hi = std::max(b->anchor, b->selectionEnd);
  if (hi - lo == static_cast<int>(s_find.size()) && MatchesAt(*b, lo) && ReplaceAt(*b, lo)) return;
  // A match the replacement would not change is shown as found, so the
  // next Replace goes on past it.
  int p = Search(*b);
  if (p >= 0 && !ReplaceAt(*b, p)) SelectMatch(*b, p);
}

void ReplaceAll() {
  c_Mytextbox* b = g_activeTextBox;
  if (!b || !TakeTexts()) return;
  const int flen = static_cast<int>(s_find.size());
  const int delta = static_cast<int>(s_replace.size()) - flen;
  int count = 0, steps = 0;
  int pos = SearchStart(*b);
  // limit: where the scan began, carried along with the length changes before
  // it; after wrapping the scan stops there. firstInsert: where the earliest
  // text inserted before wrapping begins; no match may reach into it.
  int limit = pos;
  int firstInsert = -1;
  bool wrapped = false;
  while (true) {
    const int n = b->StoreLength();
    if (pos >= n - 1) {
      if (wrapped) break;
      pos = 0;
      wrapped = true;
    }
    if (wrapped && pos >= limit) break;
    bool match = MatchesAt(*b, pos) && (!wrapped || firstInsert < 0 || pos + flen <= firstInsert);
    if (match && ReplaceAt(*b, pos)) {
      ++count;
      if (!wrapped) {
        if (firstInsert < 0) firstInsert = pos;
      } else {
        limit += delta;
        if (firstInsert >= 0) firstInsert += delta;
      }
      pos += static_cast<int>(s_replace.size());
    } else {
      ++pos;
    }
    if (++steps > b->StoreLength() * 2) break;
  }
  if (g_messageBoxes)
    g_messageBoxes->ReqNotify(u"All Strings Replaced", core::IntToText(count) + u" strings replaced", false);
}

}  // namespace editor
