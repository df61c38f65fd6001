/*
 * Checks the box's character store and line index: store growth, the zero cells after the text and
 * the line starts. It also covers document ids, zoom metrics, cursor-line counting and the line
 * index's capacity. Starts copies only the first lineCount entries of the index, so unused slots
 * stay out of the comparisons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor_fixture.h"

namespace editor_test {
namespace {

class TextStore : public EditorTest {};

std::vector<int> Starts(const c_Mytextbox& b) {
  return std::vector<int>(b.lineStarts.begin(), b.lineStarts.begin() + b.lineCount);
}

TEST_F(TextStore, EmptyDocument) {
  EXPECT_EQ(box.StoreLength(), 256);
  // An empty text still has three starts: 0, then 2 twice, the text's end plus the two zero cells.
  EXPECT_EQ(Starts(box), (std::vector<int>{0, 2, 2}));
  EXPECT_EQ(box.lineCount, 3);
  EXPECT_EQ(box.longestLine, 1);
  EXPECT_EQ(box.GetText(), u"");
}

TEST_F(TextStore, LineIndexOfSmallTexts) {
  struct Case {
    String text;
    std::vector<int> starts;
    int longest;
  } cases[] = {
      {u"ABC", {0, 5, 5}, 4},
      {u"A\r\nB", {0, 3, 6, 6}, 3},
      {u"A\r\n", {0, 3, 5, 5}, 2},
      {u"AB\r\nCDEF\r\nG", {0, 4, 10, 13, 13}, 6},
      {u"A\nB\rC", {0, 7, 7}, 6},  // lone LF and CR are characters
  };
  for (const Case& c : cases) {
    box.SetText(c.text);
    EXPECT_EQ(Starts(box), c.starts) << platform::ToPrintable(c.text);
    EXPECT_EQ(box.indexedLines, box.lineCount);
    EXPECT_EQ(box.textEndMark, c.starts[c.starts.size() - 2] + 1);
    EXPECT_EQ(box.longestLine, c.longest);
    EXPECT_EQ(box.GetText(), c.text);
  }
}

TEST_F(TextStore, StoreKeepsTwoZeroCellsAfterTheText) {
  // These lengths sit on both sides of the empty store's 256 cells. Text of 254 or more characters
  // needs the store to grow to keep two zero cells after it.
  for (int n : {254, 255, 256, 300}) {
    c_Mytextbox b;
    b.SetText(String(n, u'x'));
    EXPECT_GE(b.StoreLength(), n + 2) << n;
    EXPECT_EQ(b.cells[n], 0);
    EXPECT_EQ(b.cells[n + 1], 0);
    EXPECT_EQ(b.GetText().size(), static_cast<size_t>(n));
  }
  // The store does not shrink for a shorter text.
  box.SetText(String(1000, u'y'));
  int grown = box.StoreLength();
  box.SetText(u"z");
  EXPECT_EQ(box.StoreLength(), grown);
  EXPECT_EQ(box.GetText(), u"z");
}

TEST_F(TextStore, CharactersKeepTheirLowByte) {
  box.SetText(String(u"a\u0141b\u00e9"));
  // Only the low byte of each character is kept. U+0141 becomes U+0041, while U+00E9 already fits
  // in one byte and comes back unchanged.
  EXPECT_EQ(box.GetText(), String(u"a\u0041b\u00e9"));
}

TEST_F(TextStore, DocumentIdsAreConsecutiveAndNeverReused) {
  c_Sheet sheet;
  sheet.Init();
  int a = sheet.OpenDocument(u"/nonexistent/a.bas").documentId;
  int b = sheet.OpenDocument(u"/nonexistent/b.bas").documentId;
  EXPECT_EQ(b, a + 1);
  boxes.answer = 0;
  sheet.CloseActiveDocument();
  // The closed document's id is not handed out again: the next id continues from the highest one
  // given.
  EXPECT_EQ(sheet.OpenDocument(u"/nonexistent/c.bas").documentId, b + 1);
  EXPECT_EQ(sheet.documents.back()->title, u"c.bas");
}

TEST_F(TextStore, ZoomMetrics) {
  for (int z : {1, 5, 12}) {
    box.zoom = z;
    box.UpdateZoomMetrics();
    // For zoom 5, the advance is 9, the line height 18 and the cursor height 17.
    EXPECT_EQ(box.charAdvance, z + 4);
    EXPECT_EQ(box.lineHeight, 2 * z + 8);
    EXPECT_EQ(box.cursorHeight, 2 * z + 7);
  }
}

TEST_F(TextStore, CursorLineCountsPairsBeforeTheCursor) {
  box.SetText(u"ab\r\ncd\r\n\r\nx");
  int expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3};
  for (int c = 0; c < 12; ++c) {
    box.cursor = c;
    box.ComputeCursorLine();
    EXPECT_EQ(box.cursorLine, expected[c]) << c;
  }
}

TEST_F(TextStore, LineIndexStopsAtItsCapacity) {
  String text;
  for (int i = 0; i < kMaxLines + 5; ++i) text += u"\r\n";
  text += u"end";
  box.SetText(text);
  // The index stops growing at its capacity, but the text itself is kept whole.
  EXPECT_EQ(box.lineCount, kLineStartCapacity);
  EXPECT_EQ(box.TextEnd(), static_cast<int>(text.size()));
  EXPECT_EQ(box.GetText(), text);
}

}  // namespace
}  // namespace editor_test
