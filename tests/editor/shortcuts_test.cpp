/*
 * Checks how the editor box collects shortcut entries from its text and how F12 jumps to a label's
 * line. The fixture's Entries reads the collected entries back as (text, line) pairs, and each
 * test sets text through the shared EditorTest box before reading them. Declarations become
 * entries of the form "!name:type", and '@ notes become "@..." entries. The capacity test fills
 * the store past its limits, and the F12 test drives key presses and reads back the cursor and
 * scroll position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor_fixture.h"

namespace editor_test {
namespace {

using EntryList = std::vector<std::pair<String, int>>;

class Shortcuts : public EditorTest {
 protected:
  // Pairs each entry's text with the line it came from, in collection order. It also checks that
  // the note count matches the entry count, so any test reading entries catches the two counts
  // drifting apart.
  std::vector<std::pair<String, int>> Entries() {
    std::vector<std::pair<String, int>> out;
    for (int e = 0; e < box.shortcutCount; ++e) out.emplace_back(box.ShortcutText(e), box.shortcutLines[e]);
    EXPECT_EQ(box.noteCount, box.shortcutCount);
    return out;
  }
};

TEST_F(Shortcuts, GoldenCollection) {
  struct Case {
    String text;
    EntryList want;
  } cases[] = {
      {u"Dim a, b(10) As Byte", {{u"!a:Byte", 0}, {u"!b(10):Byte", 0}}},
      {u"DIM c(2,3) As Int", {{u"!c(2,3):Int", 0}}},
      {u"DIM x\r\nDIM Y AS INT", {}},
      {u"DIM v At $C000", {{u"!v:$C000", 0}}},
      {u"DIM k = 5", {{u"!k:5", 0}}},
      {u"dim s as String at $C000", {{u"!s:String", 0}}},
      {u"Read: DIM z As Int", {}},
      {u"10 DIM n As Float", {{u"!n:Float", 0}}},
      {u"x=1 '@ main loop", {{u"@ main loop", 0}}},
      {u"x=1 '@", {}},
      {u"x=1 '@a", {{u"@a", 0}}},
      {u"Print \"'@no\" '@yes", {{u"@yes", 0}}},
      {u"x=1 ' first '@ second", {{u"@ second", 0}}},
      {u"Dim q As Int\r\n'@ notes\r\nDim r As Byte '@ both",
       {{u"@ notes", 1}, {u"@ both", 2}, {u"!q:Int", 0}, {u"!r:Byte", 2}}},
      {u"Dim t As \"a'b\" Int", {{u"!t:\"a", 0}}},  // the apostrophe ends the statement
  };
  // In the multi-line case the "@" entries come first and the "!" declarations after them. Each
  // group keeps its order in the text.
  for (const Case& c : cases) {
    box.SetText(c.text);
    EXPECT_EQ(Entries(), c.want) << platform::ToPrintable(c.text);
  }
}

TEST_F(Shortcuts, CollectionStopsAtItsCapacity) {
  String text;
  for (int i = 0; i < kShortcutCapacity + 10; ++i) text += u"'@n\r\n";
  box.SetText(text);
  // The shortest entry takes three characters: the character store fills first.
  EXPECT_EQ(box.shortcutCount, kShortcutCharCapacity / 3);
  String longNotes;
  for (int i = 0; i < 600; ++i) longNotes += u"'@" + String(100, u'x') + u"\r\n";
  box.SetText(longNotes);
  EXPECT_LE(box.shortcutCharCount, kShortcutCharCapacity);
  // Each note here is '@ and 100 x's, so a stored entry is 101 characters.
  EXPECT_EQ(box.ShortcutText(box.shortcutCount - 1).size(), 101u);  // whole entries only
}

TEST_F(Shortcuts, GoToLabelDefinition) {
  String text = u"GOTO Start\r\n'Start: comment\r\nStartup: x\r\n";
  for (int i = 0; i < 20; ++i) text += u"x=1\r\n";
  text += u"Start: y=2\r\n100 Print";
  Set(text, 7);
  box.anchor = 1, box.selectionEnd = 2;
  Press({kKeyF12});
  box.ComputeCursorLine();
  EXPECT_EQ(box.cursorLine, 23);
  EXPECT_EQ(box.cursor, box.lineStarts[23]);
  EXPECT_EQ(box.topLine, 15);
  EXPECT_EQ(box.anchor, 1);  // the selection is left as it was
  // A cursor at a line's end looks at the line's last word.
  Set(u"GOSUB 100\r\nx\r\n100 Print", 9);
  Press({kKeyF12});
  EXPECT_EQ(box.cursor, 14);
  EXPECT_EQ(box.topLine, 0);
  // A word that begins no line: nothing changes.
  Set(u"GOTO Nowhere\r\nx", 7);
  Press({kKeyF12});
  EXPECT_EQ(box.cursor, 7);
}

}  // namespace
}  // namespace editor_test
