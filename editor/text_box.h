#pragma once
// One open document: its text store, line index, cursor and selection, view,
// undo ring, cursor history and shortcut list. Nothing here draws; drawing
// records the character rectangles that the mouse maps clicks through.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace editor {

// Text store cells: character in the low byte, colour class in bits 8..15.
enum ColourClass : int { kPlain = 0, kComment = 1, kStringClass = 2, kNumber = 3, kKeyword = 4 };

constexpr int kStoreBlock = 256;
constexpr int kLineStartCapacity = 200001;
constexpr int kMaxLines = kLineStartCapacity - 1;
constexpr int kGlyphCapacity = 50000;
constexpr int kShortcutCharCapacity = 50000;
constexpr int kShortcutCapacity = 20000;
constexpr int kHistoryCapacity = 2048;
constexpr int kUndoRingSize = 401;
constexpr int kStatementBufferSize = 1024;

// One undo snapshot. Cells are kept up to the last non-zero one (the rest of
// a store is zero), as 16 bits each: that is all a cell can hold. A snapshot
// taken with a hint shares the unchanged start and end of the text with the
// hint's full copy, so that typing in a long document does not copy it whole
// on every keystroke.
class c_URstate {
 public:
  void SetData(const std::vector<int>& cells, const c_URstate* hint = nullptr);
  std::vector<int> GetData() const;
  void SetCursor(int c) { cursorPos = c; }
  int GetCursor() const { return cursorPos; }

 private:
  std::shared_ptr<const std::vector<unsigned short>> base;  // a full copy of some text
  int prefix = 0, suffix = 0;  // cells of this text equal to the start and end of base
  std::vector<unsigned short> middle;  // the cells between them
  int storeLength = 0;
  int cursorPos = 0;
};

// The undo ring: up to kUndoRingSize snapshots, `top` where the next one
// goes, `bottom` the oldest still reachable. Twin views of one file share
// one, so that undo in either steps back through the edits of both.
struct UndoHistory {
  UndoHistory() : ring(kUndoRingSize) {}
  std::vector<std::unique_ptr<c_URstate>> ring;
  int top = 0;
  int bottom = 0;
};

extern int g_nextDocumentId;

// Text from outside (the clipboard, a find or replace field) as the store
// holds it: every kind of line end becomes CR LF, zero characters go, and a
// character above 255 becomes one "?".
String AsDocumentText(const String& text);

// What the layout of one frame asks to be painted, in painting order. Only
// what lies in view is asked for; positions are screen pixels.
class FramePainter {
 public:
  // At the first cell of each line laid out (line counts from 0).
  virtual void LineNumber(int line, int penY) = 0;
  // The cursor, when its cell lies in view horizontally.
  virtual void Cursor(int screenX, int penY) = 0;
  // A non-zero character in view; selected cells get the selection background.
  virtual void Glyph(int screenX, int penY, int cell, bool selected) = 0;

 protected:
  ~FramePainter() = default;
};

class c_Mytextbox {
 public:
  c_Mytextbox();
  // A copy would share the undo history without being a twin.
  c_Mytextbox(const c_Mytextbox&) = delete;
  c_Mytextbox& operator=(const c_Mytextbox&) = delete;
  c_Mytextbox(c_Mytextbox&&) = default;
  c_Mytextbox& operator=(c_Mytextbox&&) = default;

  // --- text store and line index
  void Open(const String& path);
  void SetText(const String& text);
  String GetText() const;
  void RebuildLineIndex();
  // After cells [at, at + removed) were replaced by `inserted` new ones: the
  // index and shortcut list are brought up to date over the touched lines
  // only, with the same result as RebuildLineIndex.
  void ReindexAfterEdit(int at, int removed, int inserted);
  void UpdateZoomMetrics();
  void ComputeCursorLine();
  // Keeps the top line in the text (0 to lineCount - 4).
  void ClampTopLine();
  int TextEnd() const { return lineStarts[lineCount - 1] - 2; }  // first terminating zero
  int StoreLength() const { return static_cast<int>(cells.size()); }
  int Char(int i) const { return cells[i] & 0xFF; }

  // --- editing
  void HandleKeyboard(int x, int y, int width, int height);
  // One key press with the modifiers held at it (kMod* bits).
  void ActOnKey(int key, int mods, int x, int y, int width, int height);
  void InsertChar(int c);
  void InsertLineBreak();
  void Backspace();
  void DeleteAtCursor();
  // False when the selection was empty and nothing changed.
  bool DeleteSelection();
  String GetSelectedText() const;
  void CopySelection();
  void Cut(int x, int y, int width, int height);
  void Paste(int x, int y, int width, int height);
  void SelectAll(int x, int y, int width, int height);
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveLineUp(bool extend);
  void MoveLineDown(bool extend);
  void MovePageUp(bool extend);
  void MovePageDown(bool extend);
  void MoveToLineStart(bool extend);
  void MoveToLineEnd(bool extend);
  void TypeCharacter(int c, int x, int y, int width, int height);
  // Raw store edits: later cells move, the store grows as for any insertion.
  void RemoveCells(int from, int count);
  void InsertText(int at, const String& text);

  // --- mouse, scrolling, cursor placement
  void HandleMouse(int x, int y, int width, int height, int sheetId);
  void ScrollToCursor(int x, int y, int width, int height);
  bool LayoutCursorPosition(int x, int y, int width, int height);
  void FindWordBounds(int index);
  void SelectWordAtCursor();
  // Drawing records one rectangle per character; beyond the capacity
  // rectangles are dropped.
  void ClearGlyphs() { glyphCount = 0; }
  void RecordGlyph(int left, int width, int top, int cell);
  // Draw without painting: recolouring, history record, clamping, the
  // character rectangles and the cursor position of one frame.
  void LayoutFrame(int x, int y, int width, int height);
  // The two halves of LayoutFrame, so that a painter can fill the box's
  // background between them: the lines in view recoloured, the gutter
  // width and the history record; then the layout proper, which tells the
  // painter (when given) what to draw where.
  void PrepareFrame();
  void LayoutText(int x, int y, int width, int height, FramePainter* painter);
  void RecolourVisibleLines();

  // --- undo ring and cursor history
  void PushUndoState();
  void StoreUndoStateAtTop();
  void Undo(int x, int y, int width, int height);
  void Redo(int x, int y, int width, int height);
  void PushCursorHistory();
  void HistoryBack(int x, int y, int width, int height);
  void HistoryForward(int x, int y, int width, int height);

  // --- colouring
  void RecolourLine(int line);
  void ColourBasicLine(int line);
  void ColourAssemblerLine(int line);
  void MarkBasicWord(int start, int end, int cls);
  void MarkAssemblerWord(int start, int end, int cls);

  // --- shortcuts
  void CollectNoteShortcuts();
  void CollectLineShortcuts(int line);
  void CollectAllLineShortcuts();
  void GoToLabelDefinition();
  String ShortcutText(int entry) const;

  // --- files
  void LoadFile(const String& path);
  // False when the file could not be written; the document then stays modified.
  bool SaveFile(const String& path);

  String path;
  int documentId = 0;
  int selectionEnd = 0;
  int anchor = 0;
  int cursor = 0;
  int drawnCursor = 0;
  String title;
  int mode = 0;
  std::vector<int> cells;
  int longestLine = 0;
  std::vector<int> lineStarts;  // lineCount entries in use
  int lineCount = 0;
  int textEndMark = 0;
  int indexedLines = 0;
  int shortcutCharCount = 0;
  int noteCount = 0;
  int shortcutCount = 0;
  std::vector<int> shortcutChars;
  std::vector<int> shortcutLines;
  std::vector<int> shortcutOffsets;
  int modified = 0;
  int topLine = 0;
  int cursorWidth = 1;
  int zoom = 5;
  int charAdvance = 9;
  int lineHeight = 18;
  int cursorHeight = 17;
  int cursorLine = 0;
  std::shared_ptr<UndoHistory> undo = std::make_shared<UndoHistory>();
  int basicCommentChar = 39;
  int quoteChar = 34;
  int asmCommentChar = 59;
  int asmQuoteChar = 34;
  int overwrite = 0;
  int visibleLines = 0;
  int gutterWidth = 0;
  int glyphCount = 0;
  bool cursorNotPlaced = false;
  int overflowX = 0;
  int scrollX = 0;
  int cursorX = 0, cursorY = 0;
  int cursorColumn = 0;
  int historyLine = 0;
  std::vector<int> glyphX, glyphWidth, glyphY, glyphCell;
  int vThumbDrag = 0, hThumbDrag = 0;
  bool selecting = false;  // the held button's press began on the text
  int wordEnd = 0, wordStart = 0;
  int vThumbPos = 0, vThumbGrab = 0;
  int hThumbPos = 0, hThumbGrab = 0;
  int repeatLeft = 0, repeatRight = 0, repeatUp = 0, repeatDown = 0, repeatPageUp = 0,
      repeatPageDown = 0, repeatUndo = 0, repeatRedo = 0;
  int historyIndex = 0, historyLast = 0;
  std::vector<int> cursorHistory;
  bool suppressHistory = false;
  int panelFirstEntry = 0;
  int drawnLastLine = 0;
  // Screen y of the text's last line as last laid out, -1 when out of view.
  int textEndTop = -1;
  int visibleColumns = 0;
  int thumbTopLine = 0, thumbScrollX = 0;

 private:
  void GrowForInsertion(int count);
  // Whether InsertChar replaces the cell at the cursor rather than inserting.
  bool OverwritesAtCursor() const;
  // After every edit: the next Shift+move selects from the cursor, not from
  // where the edit began.
  void CollapseSelection();
  void ApplyExtend(bool extend);
  void RecolourAround(int line);
  void ColourLineByMode(int line, bool assembler);
  // Per line, found by the index scan: 1 holds an apostrophe, 2 holds a "d"
  // or "D"; set by the shortcut passes: 4 gives entries (kept or not). The shortcut passes look only at lines that can give entries.
  std::vector<unsigned char> lineFlags;
  // Entry texts of DIM statements already seen, by statement text.
  std::unordered_map<String, std::vector<String>> dimEntries;
  void Restore(const c_URstate& s, int x, int y, int width, int height);
  void AppendShortcut(int line, const String& text);
  void CollectShortcuts();
  bool NoteOfLine(int line, String& note) const;
  const std::vector<String>* DeclarationsOfLine(int line);
  void SpliceShortcuts(int first, int oldEnd, int newEnd, bool oldGave);
  int noteEntries = 0;  // the list holds the notes first, then the declarations
  bool shortcutsDropped = false;  // the last collection reached a capacity
  friend class c_Sheet;
};

// Cursor keys, undo and redo: act in the first update and every update after the 30th.
inline bool RepeatFires(int counter) { return counter == 1 || counter > 30; }

}  // namespace editor
