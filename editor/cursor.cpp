// Cursor placement, scrolling, word bounds and the mouse.
#include <algorithm>
#include <cmath>

#include "editor/input.h"
#include "editor/sheet.h"
#include "editor/text_box.h"

namespace editor {

namespace {

// Classes for word selection, where a word is a run of one class: line breaks 254, space 253,
// double quote 252, single quote 251, comma 2, full stop 3, letters, digits and underscore 1,
// everything else 255. So "a_1" is one run, "a.b" splits at the full stop, and "+-" is one run of
// class 255.
int WordCharClass(int c) {
  switch (c) {
    case 13:
    case 10: return 254;
    case 32: return 253;
    case 34: return 252;
    case 39: return 251;
    case 44: return 2;
    case 46: return 3;
    default: break;
  }
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return 1;
  return 255;
}

// Integer part of a quotient taken in floating point; 0 when it is not finite.
int ScaledOrZero(double v) { return std::isfinite(v) ? static_cast<int>(v) : 0; }

}  // namespace

// Keeps four lines below the top line where the text has them, and never lets it go below 0: with
// 10 lines a top line of 8 becomes 6.
void c_Mytextbox::ClampTopLine() {
  if (topLine > lineCount - 4) topLine = lineCount - 4;
  if (topLine < 0) topLine = 0;
}

// Walks the cells from the top line's start as LayoutText does, without drawing or recording
// glyphs, to find the cursor's pixel position and column; the parameters are unused. Returns true
// when the cursor was not reached, as when it lies above the top line.
bool c_Mytextbox::LayoutCursorPosition(int, int, int, int) {
  ClampTopLine();
  cursorNotPlaced = true;
  int penX = gutterWidth + 2, penY = 0, column = 0;
  int end = std::min(TextEnd() + 1, StoreLength() - 1);
  for (int i = lineStarts[topLine]; i <= end; ++i) {
    if (i == cursor) {
      cursorX = penX - scrollX;
      cursorY = penY;
      cursorColumn = column;
      cursorNotPlaced = false;
      break;
    }
    if (Char(i) == 13 && i + 1 < StoreLength() && Char(i + 1) == 10) {
      penX = gutterWidth + 2;
      penY += lineHeight;
      column = 0;
      ++i;
    } else {
      penX += charAdvance;
      ++column;
    }
  }
  return cursorNotPlaced;
}

void c_Mytextbox::ScrollToCursor(int x, int y, int width, int height) {
  ComputeCursorLine();
  ClampTopLine();
  // A cursor above the view makes its own line the top line.
  if (cursor < lineStarts[topLine]) topLine = cursorLine;
  while (cursorLine >= topLine + visibleLines && topLine <= lineCount) ++topLine;
  LayoutCursorPosition(x, y, width, height);
  // Scrolls left one character at a time until the cursor is four pixels right of the gutter,
  // stopping at scrollX 0.
  while (cursorX < gutterWidth + 4) {
    scrollX -= charAdvance;
    cursorX += charAdvance;
    if (scrollX < 0) {
      scrollX = 0;
      break;
    }
  }
  // The right limit leaves room for the scroll bar and grows with the zoom: at zoom 2 it lies 28
  // pixels in from the width.
  int right = width - (2 * zoom + 24);
  while (cursorX > right && scrollX <= 30000) {
    scrollX += charAdvance;
    cursorX -= charAdvance;
  }
  // Colouring depends on the cursor (a word is not ended at a line break under it), so the line
  // the cursor left and the one it reached are both recoloured.
  if (cursorLine != historyLine) {
    if (historyLine >= 0 && historyLine <= lineCount - 1) RecolourLine(historyLine);
    RecolourLine(cursorLine);
  }
}

// Sets wordStart and wordEnd (exclusive) around the cursor to the run of cells of the class of the
// cell at index. On a line break both stay at the cursor. With "foo+" and the cursor at 1, the
// bounds are 0 and 3.
void c_Mytextbox::FindWordBounds(int index) {
  int last = StoreLength() - 1;
  int c = WordCharClass(Char(std::clamp(index, 0, last)));
  wordStart = wordEnd = cursor;
  // The zero cells after the text belong to no word.
  const int end = std::min(last, TextEnd());
  for (int i = cursor; i >= 0 && i < end && WordCharClass(Char(i)) == c && c != 254; ++i) wordEnd = i + 1;
  for (int i = std::min(cursor, last); i > 0 && WordCharClass(Char(i - 1)) == c && c != 254; --i) wordStart = i - 1;
}

// Selects the word with the anchor at its start and the cursor at its end.
void c_Mytextbox::SelectWordAtCursor() {
  FindWordBounds(cursor);
  anchor = wordStart;
  selectionEnd = cursor = wordEnd;
}

// Stores one drawn cell's screen box and cell index for hit tests; the arrays grow by one slot
// when needed and are reused, since LayoutText resets glyphCount, and boxes past kGlyphCapacity
// are dropped.
void c_Mytextbox::RecordGlyph(int left, int width, int top, int cell) {
  if (glyphCount >= kGlyphCapacity) return;
  if (glyphCount == static_cast<int>(glyphX.size())) {
    glyphX.push_back(0), glyphWidth.push_back(0), glyphY.push_back(0), glyphCell.push_back(0);
  }
  glyphX[glyphCount] = left;
  glyphWidth[glyphCount] = width;
  glyphY[glyphCount] = top;
  glyphCell[glyphCount] = cell;
  ++glyphCount;
}

// Runs from the top line through one line past the visible count.
void c_Mytextbox::RecolourVisibleLines() {
  for (int i = topLine; i <= topLine + visibleLines; ++i)
    if (i >= 0 && i <= lineCount - 1) RecolourLine(i);
}

// With no painter, LayoutText only measures: glyph boxes, the cursor's place and the thumbs are
// updated, nothing is drawn.
void c_Mytextbox::LayoutFrame(int x, int y, int width, int height) {
  PrepareFrame();
  LayoutText(x, y, width, height, nullptr);
}

// When the cursor changed line since the last layout, the move joins the cursor history, unless
// suppressHistory skips this one move.
void c_Mytextbox::PrepareFrame() {
  RecolourVisibleLines();
  gutterWidth = 4 * zoom + 50;
  if (historyLine != cursorLine) {
    if (suppressHistory)
      suppressHistory = false;
    else
      PushCursorHistory();
  }
}

// Advances a pen one charAdvance per cell and one lineHeight per CR LF pair. It records a glyph
// box for each visible cell and, with a painter, draws it, and finds the cursor's place, the top
// of the text's last line and the first overflowing x.
void c_Mytextbox::LayoutText(int x, int y, int width, int height, FramePainter* painter) {
  ClampTopLine();
  const int right = x + width;
  const int lineLeft = x + gutterWidth + 2;
  int penX = lineLeft, penY = y + 24, line = topLine;
  glyphCount = 0;
  cursorNotPlaced = true;
  overflowX = 0;
  // Cells from lo up to hi are selected; an empty selection has none.
  const int lo = std::min(anchor, selectionEnd), hi = std::max(anchor, selectionEnd);
  // The cells after the text's terminating pair are all zero and never drawn.
  int end = std::min(TextEnd() + 1, StoreLength() - 1);
  // Stays -1 when the text's end lies below the drawn lines, so a click below the text then does
  // not jump to the end.
  textEndTop = -1;
  for (int i = lineStarts[topLine]; i <= end; ++i) {
    if (i == TextEnd()) textEndTop = penY;
    if (painter && penX == lineLeft) painter->LineNumber(line, penY);
    int sx = penX - scrollX;
    if (i == cursor) {
      cursorY = penY;
      // Column counts cells from the line's start, ignoring the scroll: with charAdvance 8 a pen
      // 40 pixels in is column 5.
      cursorColumn = penX == lineLeft ? 0 : (penX - lineLeft) / charAdvance;
      cursorX = sx;
      cursorNotPlaced = false;
      if (painter && sx >= lineLeft && sx < right) painter->Cursor(sx, penY);
    }
    // The line break's box reaches to the right edge, so a click right of a line's last character
    // lands on its CR.
    if (i < StoreLength() - 1 && Char(i) == 13 && Char(i + 1) == 10) {
      RecordGlyph(sx, right - gutterWidth, penY, i);
      ++line;
      penX = lineLeft;
      penY += lineHeight;
      // Stops before the bottom 36 pixels of the box.
      if (y + height - 36 < penY) break;
      ++i;
      continue;
    }
    // The first x past the right edge, 0 when every drawn cell fits.
    if (overflowX == 0 && sx > right) overflowX = sx;
    // Zero cells take a column but get no box; cells under the gutter or past the right edge are
    // skipped too.
    if (Char(i) != 0 && x + gutterWidth <= sx && sx < right) {
      if (painter) painter->Glyph(sx, penY, i, lo <= i && i < hi);
      RecordGlyph(sx, charAdvance, penY, i);
    }
    penX += charAdvance;
  }
  drawnLastLine = line;
  ComputeCursorLine();
  visibleLines = (height - 64) / lineHeight;
  visibleColumns = (width - 20) / charAdvance;
  drawnCursor = cursor;
  historyLine = cursorLine;
  if (topLine != thumbTopLine || scrollX != thumbScrollX) {
    thumbTopLine = topLine;
    thumbScrollX = scrollX;
    vThumbPos = ScaledOrZero(topLine / (static_cast<double>(indexedLines) / (height - 156)));
    hThumbPos = ScaledOrZero(scrollX / (static_cast<double>(charAdvance) * (longestLine - 4) / (width - 110)));
  }
}

// Reads the glyph boxes, textEndTop and thumb positions that the last LayoutText left, so it must
// follow a layout of the same box.
void c_Mytextbox::HandleMouse(int x, int y, int width, int height, int sheetId) {
  const InputState& in = g_input;
  const int mx = in.mouseX, my = in.mouseY;
  const bool shift = in.Held(kKeyShift);
  gutterWidth = 4 * zoom + 50;
  // A press that a closed dialog or message box answered is no drag here;
  // nor is one that began anywhere but on this text.
  if (in.pressTaken) return;
  if (!in.mouseDown) selecting = false;

  // Wheel and selection input come only from the text area: right of the gutter, left of the
  // vertical bar, above the horizontal bar.
  if (x + gutterWidth < mx && mx < x + width - 20 && y + 20 <= my && my < y + height - 40) {
    if (in.mouseWheel != 0) {
      if (in.Held(kKeyCtrl)) {
        const int oldAdvance = charAdvance;
        // A positive wheel step lowers the zoom, which stays between 1 and 12.
        zoom = std::clamp(zoom - in.mouseWheel, 1, 12);
        // With rounding, a change of advance from 8 to 10 turns a scroll of 80 pixels (column 10)
        // into (800+4)/8 = 100.
        UpdateZoomMetrics();
        // The same column stays at the left edge: a scroll kept in pixels
        // would leave a smaller text out of sight.
        scrollX = (scrollX * charAdvance + oldAdvance / 2) / oldAdvance;
      } else {
        topLine -= 2 * in.mouseWheel;
      }
    }
    // This bound lets the top line reach the second-to-last line, lower than ClampTopLine allows.
    topLine = std::max(topLine, 0);
    topLine = std::min(topLine, lineCount - 2);
    // A double click sets clickSuppress to 2; while it is nonzero, clicks and drags place no
    // cursor.
    if (in.clickSuppress == 0) {
      // The first recorded box holding the mouse, or -1; a box spans one lineHeight from its top.
      auto hit = [&]() {
        for (int i = 0; i < glyphCount; ++i)
          if (glyphX[i] <= mx && mx <= glyphX[i] + glyphWidth[i] && glyphY[i] <= my && my <= glyphY[i] + lineHeight)
            return i;
        return -1;
      };
      // The text's last line and the space below it lead to the text's end
      // (an empty last line has no character to click on).
      auto belowText = [&]() { return textEndTop >= 0 && my >= textEndTop; };
      if (in.mouseClicked) {
        int i = hit();
        if (i >= 0 || belowText()) {
          g_focusSheetId = sheetId;
          historyLine = -1;
          int cell = i >= 0 ? glyphCell[i] : TextEnd();
          // With Shift the old cursor is the fixed end, whichever side the
          // click lies on: the drag that follows moves only the click's end.
          anchor = shift ? cursor : cell;
          cursor = selectionEnd = cell;
          selecting = true;
        }
      } else if (in.mouseDown && selecting && vThumbDrag == 0 && hThumbDrag == 0) {
        // A drag moves only the cursor end; a thumb drag in progress blocks it.
        int i = hit();
        if (i >= 0 || belowText()) {
          cursor = selectionEnd = i >= 0 ? glyphCell[i] : TextEnd();
          g_focusSheetId = sheetId;
        }
      }
    }
    // Both clicks of a double click may reach one update.
    if (in.mouseClicked && (in.mouseClicks >= 2 || (mx == in.prevMouseX && my == in.prevMouseY))) {
      // A first click with no timer running arms a 30-frame timer; a second click while it runs,
      // or a reported double click, selects the word.
      if (g_input.doubleClickTimer <= 0 && in.mouseClicks < 2) {
        g_input.doubleClickTimer = 30;
      } else {
        SelectWordAtCursor();
        g_input.clickSuppress = 2;
      }
    }
  }

  // Arrows step on a press's first frame, then on every frame after 30 held frames.
  const bool arrowsFire = in.mouseHeldFrames == 1 || in.mouseHeldFrames > 30;
  const int barX = x + width - 21;
  if (barX < mx && mx < barX + 18) {
    if (in.mouseDown && arrowsFire) {
      if (y + 26 < my && my < y + 44) topLine = std::max(topLine - 1, 0);
      if (y + height - 62 < my && my < y + height - 44) topLine = std::min(topLine + 1, indexedLines - 1);
    }
    // vThumbGrab keeps where inside the 50-pixel thumb the press fell, so the thumb does not jump
    // under the mouse when the drag starts.
    if (in.mouseClicked && y + vThumbPos + 44 < my && my < y + vThumbPos + 94) {
      vThumbDrag = 1;
      vThumbGrab = my - y - vThumbPos - 26;
    }
  }
  if (vThumbDrag == 1) {
    if (in.mouseDown) {
      vThumbPos = std::clamp(my - vThumbGrab - y - 26, 0, std::max(height - 156, 0));
      topLine = ScaledOrZero(static_cast<double>(indexedLines) / (height - 156) * vThumbPos);
      // An empty track makes the quotient infinite; the top line is then 0.
      if (height - 156 == 0) topLine = 0;
    } else {
      vThumbDrag = 0;
    }
  }

  if (y + height - 41 < my && my < y + height - 23) {
    if (in.mouseDown && arrowsFire) {
      // One character per step, never below 0 nor past longestLine-4 characters.
      if (x + 3 < mx && mx < x + 21) scrollX = std::max(scrollX - charAdvance, 0);
      if (x + width - 39 < mx && mx < x + width - 21)
        scrollX = std::max(0, std::min(scrollX + charAdvance, charAdvance * (longestLine - 4)));
    }
    if (in.mouseClicked && x + hThumbPos + 21 < mx && mx < x + hThumbPos + 71) {
      hThumbDrag = 1;
      hThumbGrab = mx - hThumbPos - x - 3;
    }
  }
  if (hThumbDrag == 1) {
    if (!in.mouseDown) {
      hThumbDrag = 0;
    } else {
      hThumbPos = std::clamp(mx - hThumbGrab - x - 3, 0, std::max(width - 110, 0));
      // Thumb share of the track times the scrollable width: longestLine 104, track 200 and thumb
      // 100 give 50 characters of charAdvance pixels.
      scrollX = ScaledOrZero(static_cast<double>(longestLine - 4) / (width - 110) * hThumbPos * charAdvance);
      if (width - 110 == 0) scrollX = 0;
    }
  }
}

}  // namespace editor
