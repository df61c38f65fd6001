// The shortcut list (notes and declarations) and go to definition.
#include <algorithm>

#include "core/text_helpers.h"
#include "editor/text_box.h"

namespace editor {

namespace {

// "!" + name + ":" + type for each name the DIM statement declares.
std::vector<String> DimEntryTexts(const String& statement) {
  // Builds one entry per declared name by turning "as", "As", "at", "At" and "=" into one mark and
  // splitting on it. For example "DIM a, b As Integer = 5" splits into "a, b", "Integer " and "
  // 5", and gives "!a:Integer" and "!b:Integer". The first four characters are skipped, which the
  // caller has checked to be DIM and a space.
  std::vector<String> out;
  String rest = core::Trim(statement.substr(4));
  const String mark = u"@!$@";
  rest = core::ReplaceAll(rest, u" as ", u" As ");
  rest = core::ReplaceAll(rest, u" As ", mark);
  rest = core::ReplaceAll(rest, u" at ", u" At ");
  rest = core::ReplaceAll(rest, u" At ", mark);
  rest = core::ReplaceAll(rest, u"=", mark);
  std::vector<String> parts = core::SplitText(rest, mark);
  // Without a mark there is no type, so the statement gives no entry.
  if (parts.size() < 2) return out;
  std::vector<String> names;
  if (parts[0].find(u',') != String::npos)
    names = core::SplitTopLevelCommas(parts[0]);
  else
    names.push_back(parts[0]);
  String type = core::Trim(parts[1]);
  for (const String& name : names) out.push_back(u"!" + core::Trim(name) + u":" + type);
  return out;
}

}  // namespace

// Entries live in one flat character array, each ended by a 13; shortcutOffsets and shortcutLines
// run parallel to it, one slot per entry. The +1 below is room for that 13.
void c_Mytextbox::AppendShortcut(int line, const String& text) {
  // A full list takes no more entries; an entry is kept whole or not at all.
  if (shortcutCount >= kShortcutCapacity ||
      shortcutCharCount + static_cast<int>(text.size()) + 1 > kShortcutCharCapacity) {
    shortcutsDropped = true;
    return;
  }
  // CollectShortcuts resets the counts but not the vectors, so slots below their size are
  // overwritten and only the next new slot is appended.
  auto put = [](std::vector<int>& v, int i, int value) {
    if (i == static_cast<int>(v.size()))
      v.push_back(value);
    else
      v[i] = value;
  };
  put(shortcutLines, shortcutCount, line);
  put(shortcutOffsets, shortcutCount, shortcutCharCount);
  for (char16_t c : text) put(shortcutChars, shortcutCharCount++, c);
  put(shortcutChars, shortcutCharCount++, 13);
  ++shortcutCount;
  // noteCount counts every entry appended here, declarations included.
  ++noteCount;
}

// Reads up to the entry's 13; an entry number out of range gives the empty text.
String c_Mytextbox::ShortcutText(int entry) const {
  String out;
  if (entry < 0 || entry >= shortcutCount) return out;
  for (int i = shortcutOffsets[entry]; i < shortcutCharCount && shortcutChars[i] != 13; ++i)
    out.push_back(static_cast<char16_t>(shortcutChars[i]));
  return out;
}

// Clears bit 4 (line gave an entry) and keeps bits 1 and 2 from the line scan. Notes are collected
// first, so entries [0, noteEntries) are notes and the rest are declarations, each part in line
// order.
void c_Mytextbox::CollectShortcuts() {
  shortcutCharCount = 0;
  noteCount = 0;
  shortcutCount = 0;
  shortcutsDropped = false;
  for (unsigned char& f : lineFlags) f &= 3;
  CollectNoteShortcuts();
  noteEntries = shortcutCount;
  CollectAllLineShortcuts();
}

bool c_Mytextbox::NoteOfLine(int k, String& note) const {
  // The end e leaves out the line's CR LF. Bit 1 says the line has an apostrophe, so lines without
  // one are not scanned.
  int s = lineStarts[k], e = lineStarts[k + 1] - 2;
  if (e <= s || !(lineFlags[k] & 1)) return false;
  const int* c = cells.data();
  bool inString = false;
  for (int i = s; i < e; ++i) {
    int ch = c[i] & 0xFF;
    if (ch == '"') {
      inString = !inString;
    } else if (ch == '\'' && !inString && i + 2 < e && (c[i + 1] & 0xFF) == '@') {
      note.clear();
      for (int j = i + 1; j < e; ++j) note.push_back(static_cast<char16_t>(c[j] & 0xFF));
      return true;
    }
  }
  return false;
}

void c_Mytextbox::CollectNoteShortcuts() {
  String note;
  for (int k = 0; k + 1 < indexedLines; ++k)
    if (NoteOfLine(k, note)) {
      lineFlags[k] |= 4;
      AppendShortcut(k, note);
    }
}

const std::vector<String>* c_Mytextbox::DeclarationsOfLine(int line) {
  // The returned pointer is into dimEntries and stays good only until a later miss clears the
  // cache, so callers copy the texts before the next call.
  if (line < 0 || line + 1 >= lineCount) return nullptr;
  const int s = lineStarts[line], e = lineStarts[line + 1] - 2;
  // Find where the statement starts before building any text: most lines
  // hold no declaration.
  const int* c = cells.data();
  bool inString = false;
  int start = -1;
  for (int i = s; i < e; ++i) {
    int ch = c[i] & 0xFF;
    if (ch == '"') inString = !inString;
    if (ch == '\'' && !inString) return nullptr;
    // Only the first "d" or "D" outside a string is tried, and an apostrophe before it makes the
    // rest of the line a comment.
    if (!inString && (ch == 'd' || ch == 'D')) {
      start = i;
      break;
    }
  }
  if (start < 0 || e - start < 4) return nullptr;
  auto upper = [&](int i) { int ch = c[i] & 0xFF; return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; };
  if (upper(start + 1) != 'I' || upper(start + 2) != 'M' || (c[start + 3] & 0xFF) != ' ') return nullptr;
  String statement;
  // The statement stops at a comment or at kStatementBufferSize characters; that text is also the
  // cache key.
  for (int i = start; i < e && (c[i] & 0xFF) != '\''; ++i) {
    if (static_cast<int>(statement.size()) >= kStatementBufferSize) break;
    statement.push_back(static_cast<char16_t>(c[i] & 0xFF));
  }
  auto cached = dimEntries.find(statement);
  if (cached == dimEntries.end()) {
    // A document repeats few distinct declarations; the cache is only
    // emptied when it grows large.
    if (dimEntries.size() > 20000) dimEntries.clear();
    cached = dimEntries.emplace(statement, DimEntryTexts(statement)).first;
  }
  return &cached->second;
}

void c_Mytextbox::CollectLineShortcuts(int line) {
  const std::vector<String>* texts = DeclarationsOfLine(line);
  if (!texts) return;
  // Bit 4 is set only when the statement gave at least one entry.
  if (!texts->empty()) lineFlags[line] |= 4;
  for (const String& text : *texts) AppendShortcut(line, text);
}

void c_Mytextbox::CollectAllLineShortcuts() {
  for (int k = 0; k < indexedLines && k + 1 < lineCount; ++k)
    if (lineFlags[k] & 2) CollectLineShortcuts(k);
}

// The lines [first, newEnd) come from ReindexAfterEdit with bit 4 cleared, so bit 4 is set again
// here from the rescanned entries.
void c_Mytextbox::SpliceShortcuts(int first, int oldEnd, int newEnd, bool oldGave) {
  // Lines [first, oldEnd) were replaced by lines [first, newEnd); each entry
  // comes from one line alone, so only theirs change and later ones move.
  const int lineDelta = newEnd - oldEnd;
  struct Entry {
    int line;
    String text;
  };
  std::vector<Entry> notes, declarations;
  String note;
  for (int k = first; k < newEnd; ++k) {
    if (NoteOfLine(k, note)) notes.push_back({k, note});
    if (lineFlags[k] & 2)
      if (const std::vector<String>* texts = DeclarationsOfLine(k))
        for (const String& text : *texts) declarations.push_back({k, text});
  }
  for (const Entry& e : notes) lineFlags[e.line] |= 4;
  for (const Entry& e : declarations) lineFlags[e.line] |= 4;
  // With entries dropped at a capacity the list is exact only when the
  // sequence of entry texts stays the same: then the lines merely move.
  if (shortcutsDropped && (oldGave || !notes.empty() || !declarations.empty())) {
    CollectShortcuts();
    return;
  }
  // Trimming the vectors to the live counts lets the erase and insert calls below work on the
  // whole of each vector.
  shortcutChars.resize(shortcutCharCount);
  shortcutLines.resize(shortcutCount);
  shortcutOffsets.resize(shortcutCount);
  // One section [begin, end) of the list: its entries are in line order.
  auto splice = [&](int begin, int end, const std::vector<Entry>& fresh) {
    auto lines = shortcutLines.begin();
    int i0 = static_cast<int>(std::lower_bound(lines + begin, lines + end, first) - lines);
    int i1 = static_cast<int>(std::lower_bound(lines + i0, lines + end, oldEnd) - lines);
    int c0 = i0 < shortcutCount ? shortcutOffsets[i0] : shortcutCharCount;
    int c1 = i1 < shortcutCount ? shortcutOffsets[i1] : shortcutCharCount;
    std::vector<int> chars, offsets, entryLines;
    for (const Entry& e : fresh) {
      entryLines.push_back(e.line);
      offsets.push_back(c0 + static_cast<int>(chars.size()));
      chars.insert(chars.end(), e.text.begin(), e.text.end());
      chars.push_back(13);
    }
    int charDelta = static_cast<int>(chars.size()) - (c1 - c0);
    int countDelta = static_cast<int>(fresh.size()) - (i1 - i0);
    // Offsets shift through the end of the whole list, because declarations follow notes in the
    // same character array; line numbers shift only inside this section.
    for (int i = i1; i < shortcutCount; ++i) shortcutOffsets[i] += charDelta;
    for (int i = i1; i < end; ++i) shortcutLines[i] += lineDelta;
    shortcutChars.erase(shortcutChars.begin() + c0, shortcutChars.begin() + c1);
    shortcutChars.insert(shortcutChars.begin() + c0, chars.begin(), chars.end());
    shortcutLines.erase(shortcutLines.begin() + i0, shortcutLines.begin() + i1);
    shortcutLines.insert(shortcutLines.begin() + i0, entryLines.begin(), entryLines.end());
    shortcutOffsets.erase(shortcutOffsets.begin() + i0, shortcutOffsets.begin() + i1);
    shortcutOffsets.insert(shortcutOffsets.begin() + i0, offsets.begin(), offsets.end());
    shortcutCount += countDelta;
    noteCount += countDelta;
    shortcutCharCount += charDelta;
    return countDelta;
  };
  // The declaration section is spliced first, while noteEntries and its offsets still describe the
  // old notes. Splicing the notes afterwards shifts the declaration offsets but leaves their line
  // numbers alone, since those have already moved.
  splice(noteEntries, shortcutCount, declarations);
  noteEntries += splice(0, noteEntries, notes);
  // A splice can pass the capacities; a full collection then drops entries and records that it
  // did.
  if (shortcutCount > kShortcutCapacity || shortcutCharCount > kShortcutCharCapacity) CollectShortcuts();
}

namespace {

bool IsLabelStart(char16_t c) {
  return c == u'$' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

void c_Mytextbox::GoToLabelDefinition() {
  int p = cursor;
  // On a CR the cursor is past the line's last word, so the word before it is taken.
  if (p > 0 && p < StoreLength() && Char(p) == 13) --p;
  int savedAnchor = anchor, savedEnd = selectionEnd;
  FindWordBounds(p);
  // FindWordBounds may move the selection; only wordStart and wordEnd are wanted.
  anchor = savedAnchor;
  selectionEnd = savedEnd;
  String word;
  for (int i = wordStart; i < wordEnd; ++i) word.push_back(static_cast<char16_t>(Char(i)));
  word = core::Trim(word);
  std::vector<String> lines = core::SplitText(GetText(), u"\r\n");
  for (int L = 0; L < static_cast<int>(lines.size()); ++L) {
    String t = core::Trim(lines[L]);
    // A label starts a trimmed line that is not a comment ("'" or "#"), is at least two characters
    // long and runs to the first space or colon.
    if (t.empty() || t[0] == u'\'' || t[0] == u'#' || !IsLabelStart(t[0])) continue;
    if (t.size() < 2) continue;
    String label(1, t[0]);
    for (size_t i = 1; i < t.size(); ++i) {
      if (t[i] == u' ' || t[i] == u':') break;
      label.push_back(t[i]);
    }
    // The last two lineStarts entries are end marks, so line numbers up to lineCount - 3 are text
    // lines and have a start to jump to.
    if (label == word && L <= lineCount - 3) {
      // The place left and the place reached both go into the cursor
      // history, so that back and forward walk them in order: the drawing
      // would not see the jump, the cursor line being computed after it.
      if (cursorHistory[historyIndex] != cursor) PushCursorHistory();
      // The target is shown eight lines below the top of the view when the document allows.
      topLine = std::max(L - 8, 0);
      cursor = lineStarts[L];
      PushCursorHistory();
      ComputeCursorLine();
      historyLine = cursorLine;
      return;
    }
  }
}

}  // namespace editor
