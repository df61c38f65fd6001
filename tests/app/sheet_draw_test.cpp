#include "app/sheet_draw.h"

#include "draw_support.h"
#include "editor/input.h"

namespace draw_test {
namespace {

constexpr int X = 5, Y = 50, W = 400, H = 300;

class DrawSheet : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    app::InstallEditorDrawing();
    sheet.Init();
    sheet.x = X, sheet.y = Y, sheet.width = W, sheet.height = H;
  }
  void TearDown() override {
    sheet.documents.clear();
    DrawTest::TearDown();
  }
  editor::c_Mytextbox& Doc(size_t i) { return *sheet.documents[i]; }
  int LabelWidth(size_t i) { return app::g_tabFont.TextWidth(editor::c_Sheet::TabLabel(Doc(i)), 128); }
  // What DrawTabFontText draws for a document's label at a tab's left edge.
  Log Label(size_t i, int tabX) {
    Log saved = r_.log;
    r_.log.clear();
    app::DrawTabFontText(editor::c_Sheet::TabLabel(Doc(i)), tabX + 4, Y, 128);
    Log label = r_.log;
    r_.log = saved;
    return label;
  }
  void Draw() {
    r_.log.clear();
    app::DrawSheet(sheet);
  }
  void ClickAt(int mx, int my) {
    editor::g_input.mouseX = mx, editor::g_input.mouseY = my;
    editor::g_input.mouseClicked = true;
    sheet.Update();
    editor::g_input.EndUpdate();
  }
  // The log from the strip's start up to where the active document begins.
  Log Strip() const {
    for (size_t i = 1; i < r_.log.size(); ++i)
      if (r_.log[i] == "alpha 1" && i > 2) return Log(r_.log.begin(), r_.log.begin() + static_cast<long>(i));
    return r_.log;
  }

  editor::c_Sheet sheet;
};

TEST_F(DrawSheet, TabsLabelsMarkAndCloseIcon) {
  sheet.OpenDocument(u"/x/main.bas");
  sheet.OpenDocument(u"/x/b.bas");
  editor::g_mainProjectId = Doc(0).documentId;
  Doc(0).modified = 1;
  const int w0 = LabelWidth(0), w1 = LabelWidth(1);
  ASSERT_GT(w0, w1);  // "  main.bas*" against "b.bas"
  Draw();

  Log expected = {"color 76,102,128", Rect(X, Y, W, H), "alpha 1", "color 255,255,255", "scissor 5,50 400x300"};
  // The main project: grey, with the orange mark, white label.
  const int tab0 = X + 2;
  for (const std::string& s : {std::string("color 128,128,128"), Rect(tab0, Y + 2, w0 + 38, 20),
                               std::string("color 204,102,0"), "ellipse " + Num(tab0 + 2) + ",57 10x10",
                               std::string("color 255,255,255")})
    expected.push_back(s);
  for (const std::string& s : Label(0, tab0)) expected.push_back(s);
  // The active tab, 2 pixels after the first: close icon, black label.
  const int tab1 = tab0 + w0 + 40;
  for (const std::string& s : {std::string("color 204,204,0"), Rect(tab1, Y + 2, w1 + 38, 20),
                               std::string("color 255,255,255"), Icon(0, 0, 14, 14, tab1 + w1 + 20, Y + 5),
                               std::string("color 0,0,0")})
    expected.push_back(s);
  for (const std::string& s : Label(1, tab1)) expected.push_back(s);
  expected.push_back("scissor off");
  EXPECT_EQ(Strip(), expected);
  // Below the strip the active document, in the sheet's whole rectangle.
  EXPECT_EQ(Log(r_.log.begin() + static_cast<long>(expected.size()),
                r_.log.begin() + static_cast<long>(expected.size() + 2)),
            (Log{"alpha 1", "scissor 5,50 400x300"}));
  EXPECT_EQ(app::g_tabFont.lastEndX, tab1 + 4 + w1);
}

TEST_F(DrawSheet, ScrollArrowsWhenTheStripOverflowsOrIsScrolled) {
  const Log arrows = {"color 255,255,255", Icon(40, 0, 18, 18, X + W - 40, Y + 3), Icon(60, 0, 18, 18, X + W - 20, Y + 3)};
  auto drawnArrows = [&] {
    Log s = Strip();
    size_t at = std::find(s.begin(), s.end(), "scissor off") - s.begin();
    return at + 1 < s.size() ? Log(s.begin() + static_cast<long>(at) + 1, s.end()) : Log{};
  };
  sheet.OpenDocument(u"/x/a.bas");
  Draw();
  EXPECT_EQ(drawnArrows(), Log{});
  for (int i = 0; i < 12; ++i) sheet.OpenDocument(u"/x/document" + String(1, u'a' + i) + u".bas");
  Draw();
  EXPECT_EQ(drawnArrows(), arrows);

  // Scrolled: the first tab shown starts the strip; with only it left the
  // arrows stay while the strip is scrolled.
  sheet.firstVisibleTab = 3;
  Draw();
  EXPECT_EQ(Count(Rect(X + 2, Y + 2, LabelWidth(3) + 38, 20)), 1u);
  sheet.documents.resize(4);
  Draw();
  EXPECT_EQ(drawnArrows(), arrows);
}

TEST_F(DrawSheet, ClicksOnWhatIsDrawnActOnIt) {
  for (int i = 0; i < 8; ++i) sheet.OpenDocument(u"/x/file" + String(1, u'a' + i) + u".bas");
  sheet.activeDocumentId = Doc(0).documentId;  // the strip starts at the first tab
  Draw();
  ASSERT_EQ(Count(Icon(40, 0, 18, 18, X + W - 40, Y + 3)), 1u);
  // The right arrow, in its middle: the strip moves by one tab.
  ClickAt(X + W - 20 + 9, Y + 3 + 9);
  EXPECT_EQ(sheet.firstVisibleTab, 1);
  ClickAt(X + W - 40 + 9, Y + 3 + 9);
  EXPECT_EQ(sheet.firstVisibleTab, 0);

  // The middle of the second drawn tab activates it.
  const int w0 = LabelWidth(0), w1 = LabelWidth(1);
  const int tab1 = X + 2 + w0 + 40;
  ClickAt(tab1 + (w1 + 38) / 2, Y + 12);
  ASSERT_EQ(sheet.activeDocumentId, Doc(1).documentId);
  EXPECT_EQ(editor::g_focusSheetId, sheet.id);

  // Its close icon, where it is drawn, closes it; the last tab follows.
  Draw();
  ASSERT_EQ(Count(Icon(0, 0, 14, 14, tab1 + w1 + 20, Y + 5)), 1u);
  const editor::c_Mytextbox* closing = &Doc(1);
  editor::g_focusSheetId = -1;
  ClickAt(tab1 + w1 + 20 + 7, Y + 5 + 7);
  EXPECT_EQ(editor::g_focusSheetId, -1);  // closing ends the tab loop before the focus is taken
  ASSERT_EQ(sheet.documents.size(), 7u);
  for (auto& d : sheet.documents) EXPECT_NE(d.get(), closing);
  EXPECT_EQ(sheet.activeDocumentId, Doc(6).documentId);
}

TEST_F(DrawSheet, TwinViewsShowOneTextUnderTwoTabs) {
  editor::c_Mytextbox& first = sheet.OpenDocument(u"/x/same.bas");
  editor::c_Mytextbox& second = sheet.OpenDocument(u"/x/same.bas");
  ASSERT_EQ(editor::g_twinCount, 1);
  editor::g_focusSheetId = sheet.id;
  editor::g_input.typed.push_back(u'Q');
  sheet.Update();  // types into the active, second view
  editor::g_input.EndUpdate();
  ASSERT_EQ(first.modified, 1);
  ASSERT_EQ(second.modified, 1);

  const int w = LabelWidth(0);
  EXPECT_EQ(w, LabelWidth(1));  // both "same.bas*"
  EXPECT_EQ(w, app::g_tabFont.TextWidth(u"same.bas*", 128));
  for (bool activateFirst : {false, true}) {
    SCOPED_TRACE(activateFirst);
    if (activateFirst) ClickAt(X + 10, Y + 10);
    Draw();
    EXPECT_EQ(Count(Rect(X + 2, Y + 2, w + 38, 20)), 1u);
    EXPECT_EQ(Count(Rect(X + 2 + w + 40, Y + 2, w + 38, 20)), 1u);
    // The shown view holds the typed letter as the first glyph of its text.
    EXPECT_EQ(Count(Glyph('Q', X + 4 * 5 + 50 + 2, Y + 24, static_cast<float>((5 + 3.333) * 0.12) * 0.5f)), 1u);
  }
}

TEST_F(DrawSheet, AllSheetsAreDrawnAndWithoutDocumentsOnlyTheStrip) {
  app::DrawAllSheets();
  EXPECT_EQ(r_.log, (Log{"color 76,102,128", Rect(X, Y, W, H), "alpha 1", "color 255,255,255",
                         "scissor 5,50 400x300", "scissor off"}));
}

}  // namespace
}  // namespace draw_test
