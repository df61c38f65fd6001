/*
 * Checks that the line index and the list of note shortcuts stay equal to what SetText builds from
 * scratch for the same text, although TypeCharacter updates them in place on each edit.
 * RandomEdits drives seeded random keystrokes at random positions. Every checkEvery steps it
 * compares the box field by field with a freshly built c_Mytextbox.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "editor_fixture.h"

namespace editor_test {
namespace {

class IncrementalIndex : public EditorTest {};

// Everything an edit updates in place, as a full rebuild of the same text gives it.
void ExpectSameAsFullRebuild(const c_Mytextbox& b, int step) {
  // Only the first lineCount entries of lineStarts are compared. Both counts are asserted first
  // because the loop below indexes both shortcut arrays by b.shortcutCount.
  c_Mytextbox fresh;
  fresh.SetText(b.GetText());
  ASSERT_EQ(b.lineCount, fresh.lineCount) << "step " << step;
  EXPECT_EQ(std::vector<int>(b.lineStarts.begin(), b.lineStarts.begin() + b.lineCount),
            std::vector<int>(fresh.lineStarts.begin(), fresh.lineStarts.begin() + fresh.lineCount))
      << "step " << step;
  EXPECT_EQ(b.longestLine, fresh.longestLine) << "step " << step;
  EXPECT_EQ(b.textEndMark, fresh.textEndMark) << "step " << step;
  EXPECT_EQ(b.indexedLines, fresh.indexedLines) << "step " << step;
  ASSERT_EQ(b.shortcutCount, fresh.shortcutCount) << "step " << step;
  EXPECT_EQ(b.shortcutCharCount, fresh.shortcutCharCount) << "step " << step;
  EXPECT_EQ(b.noteCount, fresh.noteCount) << "step " << step;
  for (int i = 0; i < b.shortcutCount; ++i) {
    EXPECT_EQ(b.shortcutLines[i], fresh.shortcutLines[i]) << "step " << step << " entry " << i;
    EXPECT_EQ(b.shortcutOffsets[i], fresh.shortcutOffsets[i]) << "step " << step << " entry " << i;
    EXPECT_EQ(b.ShortcutText(i), fresh.ShortcutText(i)) << "step " << step << " entry " << i;
  }
}

// Random typing, Enter, Backspace, Delete, Tab, overwrite and selections over
// text rich in notes, declarations and strings.
void RandomEdits(c_Mytextbox& b, unsigned seed, int steps, int checkEvery) {
  // A fixed seed replays the same edits on each run, so a reported step can be reproduced.
  std::mt19937 rng(seed);
  const String alphabet = u"dDimM '@\"ax:=,As";
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < steps; ++step) {
    int end = b.TextEnd();
    b.cursor = b.anchor = b.selectionEnd = pick(end + 1);
    // Code 10 is LF; a cursor there would sit between CR and LF, so all three positions move back
    // onto the CR.
    if (b.cursor > 0 && b.Char(b.cursor) == 10) --b.cursor, --b.anchor, --b.selectionEnd;
    if (pick(8) == 0) b.selectionEnd = pick(end + 1);
    if (pick(20) == 0) b.overwrite = !b.overwrite;
    b.ComputeCursorLine();
    // Half the steps type a character from the alphabet; the rest press Enter, Backspace, Delete
    // or Tab, or type 'D'.
    int what = pick(10);
    int c = what < 5 ? static_cast<int>(alphabet[pick(static_cast<int>(alphabet.size()))])
            : what == 5 ? static_cast<int>(kKeyEnter)
            : what == 6 ? static_cast<int>(kKeyBackspace)
            : what == 7 ? static_cast<int>(kTypedDelete)
            : what == 8 ? static_cast<int>(kKeyTab)
                        : 'D';
    b.TypeCharacter(c, EditorTest::X, EditorTest::Y, EditorTest::W, EditorTest::H);
    if (step % checkEvery == 0 || step == steps - 1) {
      ExpectSameAsFullRebuild(b, step);
      // Stops at the first mismatch so that one bad step does not flood the output with every
      // later step.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST_F(IncrementalIndex, RandomEditsKeepIndexAndShortcutsEqualToFullRebuild) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    box.SetText(u"Dim A As Int\r\n'@ note\r\n  Print \"it's\" ' x\r\nDIM B, C As Byte ' '@ z\r\n\r\nd");
    RandomEdits(box, seed, 600, 1);
    ASSERT_FALSE(HasFailure()) << "seed " << seed;
  }
}

TEST_F(IncrementalIndex, EmptyAndTinyDocuments) {
  for (const String& text : {String(u""), String(u"\r\n"), String(u"d"), String(u"'@ab")}) {
    box.SetText(text);
    RandomEdits(box, 7, 200, 1);
    ASSERT_FALSE(HasFailure()) << platform::ToPrintable(text);
  }
}

// More notes than the list holds: edits away from entries only move them,
// edits at entries must drop exactly what a full collection drops.
TEST_F(IncrementalIndex, ShortcutListAtCapacity) {
  String text;
  for (int i = 0; i < 4000; ++i) text += i % 2 ? u"'@ a note that is long enough\r\n" : u"plain line\r\n";
  box.SetText(text);
  // 2000 of the 4000 lines are notes, yet the list holds fewer, so it is already full before the
  // edits begin.
  ASSERT_LT(box.shortcutCount, 2000);
  RandomEdits(box, 11, 300, 25);
}

}  // namespace
}  // namespace editor_test
