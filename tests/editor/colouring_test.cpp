#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace editor_test {
namespace {

class Colouring : public EditorTest {
 protected:
  // The line's text after colouring and one class digit per character.
  std::pair<String, std::string> Colour(const String& line, int mode, int cursor = -1) {
    box = c_Mytextbox();
    box.mode = mode;
    box.SetText(line + u"\r\nnext");
    box.cursor = cursor < 0 ? static_cast<int>(line.size()) + 6 : cursor;
    box.RecolourLine(0);
    String text;
    std::string classes;
    for (size_t i = 0; i < line.size(); ++i) {
      // Each cell holds the character in its low byte and the class above it, so a class is
      // written as the digit '0' plus its value.
      text.push_back(static_cast<char16_t>(box.cells[i] & 0xFF));
      classes.push_back(static_cast<char>('0' + (box.cells[i] >> 8)));
    }
    EXPECT_EQ(box.cells[line.size()], 13);
    EXPECT_EQ(box.cells[line.size() + 1], 10);
    return {text, classes};
  }
};

TEST_F(Colouring, GoldenTable) {
  struct Case {
    int mode;
    String line;
    String text;
    std::string classes;
  } cases[] = {
      {0, u"print x", u"Print x", "4444400"},
      {0, u"A$ = 1", u"A$ = 1", "000003"},
      {0, u"x=$FF", u"x=$FF", "00333"},
      {0, u"10AB", u"10AB", "3300"},
      {0, u"setvdp 1", u"SetVDP 1", "44444403"},
      {0, u"a.b=1.5", u"a.b=1.5", "0000333"},
      {0, u"Print \"it's\" 'note", u"Print \"it's\" 'note", "444440222222011111"},
      {0, u"x=1 ' goto 10", u"x=1 ' goto 10", "0030111111111"},
      {0, u"\"a\"+\"b\"", u"\"a\"+\"b\"", "2220222"},
      {0, u"endif:NEXT i", u"EndIf:Next i", "444440444400"},
      {0, u"color=5", u"Color=5", "4444403"},
      {1, u"LD A,B", u"ld A,B", "440000"},
      {1, u" DJNZ loop", u" djnz loop", "0444400000"},
      {1, u"jr z,x", u"jr z,x", "440000"},
      {1, u"ld a,0FFh", u"ld a,0FFh", "440003333"},
      {1, u"ld hl,$C000 ; x", u"ld hl,$C000 ; x", "440000333330111"},
      {1, u"db \"ab\",13,\"cd\",10", u"db \"ab\",13,\"cd\",10", "000222222222222033"},
      {1, u"db \"a;b\" ; c", u"db \"a;b\" ; c", "000222222111"},
      {1, u"x: ld a,b.c", u"x: ld a,b.c", "00044000000"},
  };
  for (const Case& c : cases) {
    auto [text, classes] = Colour(c.line, c.mode);
    EXPECT_EQ(text, c.text) << platform::ToPrintable(c.line);
    EXPECT_EQ(classes, c.classes) << platform::ToPrintable(c.line);
  }
}

TEST_F(Colouring, AWordBeingTypedAtALineEndIsLeftAlone) {
  // Cursor 9 sits on the CR right after "print", so that word stays lowercase; at cursor 0 it
  // becomes "Print".
  auto [typing, classes] = Colour(u"x=1:print", 0, 9);  // cursor on the CR
  EXPECT_EQ(typing, u"x=1:print");
  auto [moved, classes2] = Colour(u"x=1:print", 0, 0);
  EXPECT_EQ(moved, u"x=1:Print");
  EXPECT_EQ(classes2, "003044444");
}

TEST_F(Colouring, CaseRewritingIsNotAnEdit) {
  Set(u"print\r\n", 0);
  box.RecolourLine(0);
  EXPECT_EQ(Text(), u"Print\r\n");
  EXPECT_EQ(box.modified, 0);
  EXPECT_EQ(box.undo->top, 0);
}

TEST_F(Colouring, LinesOutsideTheIndexAreIgnored) {
  box.SetText(u"print");
  box.RecolourLine(-1);
  box.RecolourLine(box.lineCount);
  box.mode = 2;
  box.RecolourLine(0);
  EXPECT_EQ(Text(), u"print");
}

}  // namespace
}  // namespace editor_test
