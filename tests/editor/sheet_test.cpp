#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "editor/find_replace.h"
#include "editor_fixture.h"
#include "platform/files.h"

namespace editor_test {
namespace {

// Tabs are 8 pixels per label character here: "a.bas" takes 40 + 40 pixels.
class Sheet : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    sheet.Init();
    sheet.x = 0, sheet.y = 0, sheet.width = 600, sheet.height = 400;
  }
  void TearDown() override {
    sheet.documents.clear();
    EditorTest::TearDown();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // A fresh folder of this test's own, removed at its end.
  std::string Folder() {
    if (dir_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "vorlane_sheet_XXXXXX").string();
      if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    return dir_;
  }
  void ClickAt(int mx, int my) {
    g_input.mouseX = mx, g_input.mouseY = my;
    g_input.mouseClicked = true;
    sheet.Update();
    g_input.EndUpdate();
  }
  void Keys(std::initializer_list<int> held, const String& typed = u"") {
    for (int k : held) g_input.held[k] = true, g_input.hits[k] = 1;
    for (char16_t c : typed) g_input.typed.push_back(c);
    sheet.Update();
    g_input.EndUpdate();
    g_input.held.fill(false);
    sheet.Update();
  }
  c_Mytextbox& Doc(int i) { return *sheet.documents[i]; }

  c_Sheet sheet;

 private:
  std::string dir_;
};

TEST_F(Sheet, OpeningMakesTheNewDocumentActive) {
  sheet.OpenDocument(u"/nonexistent/a.bas");
  c_Mytextbox& b = sheet.OpenDocument(u"/nonexistent/b.bas");
  EXPECT_EQ(sheet.activeDocumentId, b.documentId);
  EXPECT_EQ(g_activeTextBox, &b);
  EXPECT_EQ(CurrentDocument(), &b);
  EXPECT_EQ(g_twinCount, 0);
}

TEST_F(Sheet, TabClicksActivateAndFocus) {
  sheet.OpenDocument(u"/x/a.bas");
  sheet.OpenDocument(u"/x/b.bas");
  g_focusSheetId = -1;
  ClickAt(10, 10);
  EXPECT_EQ(sheet.activeDocumentId, Doc(0).documentId);
  EXPECT_EQ(g_focusSheetId, sheet.id);
  EXPECT_EQ(g_activeTextBox, &Doc(0));
  // Where a non-active tab's close icon would be: it is only activated.
  ClickAt(80 + 40 + 25, 10);
  EXPECT_EQ(sheet.activeDocumentId, Doc(1).documentId);
  EXPECT_EQ(sheet.documents.size(), 2u);
}

TEST_F(Sheet, CtrlKMarksAndUnmarksTheMainProject) {
  sheet.OpenDocument(u"/x/a.bas");
  sheet.OpenDocument(u"/x/b.bas");
  g_focusSheetId = sheet.id;
  Keys({kKeyCtrl, kKeyK});
  EXPECT_EQ(g_mainProjectId, Doc(1).documentId);
  EXPECT_EQ(g_mainProjectBox, &Doc(1));
  EXPECT_EQ(c_Sheet::TabLabel(Doc(1)), u"  b.bas");
  ClickAt(10, 10);
  EXPECT_EQ(CurrentDocument(), &Doc(1));  // the main project goes first
  Keys({kKeyCtrl, kKeyK});
  EXPECT_EQ(g_mainProjectId, Doc(0).documentId);
  Keys({kKeyCtrl, kKeyK});
  EXPECT_EQ(g_mainProjectId, -1);
  EXPECT_EQ(g_mainProjectBox, nullptr);
}

TEST_F(Sheet, ClosingAsksAboutChanges) {
  std::string path = (std::filesystem::temp_directory_path() / ("vorlane_close_" + std::to_string(::getpid()))).string();
  String wpath = platform::WidenBytes(path);
  struct Case {
    int answer;
    bool closed;
    bool saved;
  } cases[] = {{-1, false, false}, {0, true, false}, {1, true, true}};
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    sheet.documents.clear();
    sheet.OpenDocument(u"/x/other.bas");
    c_Mytextbox& d = sheet.OpenDocument(wpath);
    d.SetText(u"changed");
    d.modified = 1;
    boxes.answer = c.answer;
    boxes.confirms.clear();
    String title = d.title;
    EXPECT_EQ(sheet.CloseActiveDocument(), c.closed);
    ASSERT_EQ(boxes.confirms.size(), 1u);
    EXPECT_EQ(boxes.confirms[0].first, u"SAVE PROJECT");
    EXPECT_EQ(boxes.confirms[0].second, u"Do you want to save the changes to the project " + title + u"?");
    EXPECT_EQ(sheet.documents.size(), c.closed ? 1u : 2u);
    EXPECT_EQ(platform::LoadFileBytes(path).has_value(), c.saved);
    if (c.closed) {
      EXPECT_EQ(g_activeTextBox, sheet.documents.back().get());
    }
  }
  std::filesystem::remove(path);
}

TEST_F(Sheet, ASaveThatFailsKeepsTheTab) {
  c_Mytextbox& d = sheet.OpenDocument(u"/no/such/folder/a.bas");
  d.modified = 1;
  boxes.answer = 1;
  EXPECT_FALSE(sheet.CloseActiveDocument());
  EXPECT_EQ(sheet.documents.size(), 1u);
  EXPECT_EQ(d.modified, 1);
}

TEST_F(Sheet, TheCloseIconClosesAndTheLastTabBecomesActive) {
  sheet.OpenDocument(u"/x/a.bas");
  sheet.OpenDocument(u"/x/b.bas");
  sheet.OpenDocument(u"/x/c.bas");
  ClickAt(80 + 10, 10);  // activate b
  ASSERT_EQ(sheet.activeDocumentId, Doc(1).documentId);
  g_mainProjectBox = &Doc(1);
  ClickAt(80 + 40 + 25, 10);  // its close icon
  ASSERT_EQ(sheet.documents.size(), 2u);
  EXPECT_EQ(sheet.activeDocumentId, Doc(1).documentId);  // c, the last tab
  EXPECT_EQ(g_mainProjectBox, nullptr);
  sheet.documents.clear();
  boxes.answer = 0;
}

TEST_F(Sheet, ClosingTheLastTabLeavesNoActiveDocument) {
  sheet.OpenDocument(u"/x/a.bas");
  EXPECT_TRUE(sheet.CloseActiveDocument());
  EXPECT_EQ(g_activeTextBox, nullptr);
  EXPECT_EQ(g_sheetList.size(), 1u);  // the editor's sheet stays
}

TEST_F(Sheet, TabScrolling) {
  for (int i = 0; i < 10; ++i) sheet.OpenDocument(u"/x/" + String(1, u'a' + i) + u".bas");
  // The tab of the document opened last is scrolled into view: 10 tabs of
  // 80 pixels, 558 pixels of strip.
  ClickAt(600 - 30, 10);  // left
  EXPECT_EQ(sheet.firstVisibleTab, 3);
  for (int i = 0; i < 12; ++i) ClickAt(600 - 10, 10);
  // It stops once the shown tabs no longer reach past the icons.
  EXPECT_EQ(sheet.firstVisibleTab, 4);
  ClickAt(600 - 20 - 22, 10);  // the right 44 pixels never select a tab
  EXPECT_EQ(sheet.activeDocumentId, Doc(9).documentId);
  for (int i = 0; i < 6; ++i) ClickAt(600 - 30, 10);
  EXPECT_EQ(sheet.firstVisibleTab, 0);  // the arrows may scroll the active tab away
}

// Scrolled to the last tab, closing most documents leaves no empty strip:
// the active tab shows, and the strip scrolls back as far as there is room.
// A document opened while the strip shows the first tabs is scrolled to.
TEST_F(Sheet, TheStripAlwaysShowsTheActiveTab) {
  for (int i = 0; i < 14; ++i) sheet.OpenDocument(u"/x/" + String(1, u'a' + i) + u".bas");
  for (int i = 0; i < 20; ++i) ClickAt(600 - 10, 10);
  ASSERT_EQ(sheet.firstVisibleTab, 8);
  boxes.answer = 0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(sheet.CloseActiveDocument());
    ClickAt(300, 300);  // an update
    // The active tab lies in the shown part of the strip.
    int active = 0;
    while (Doc(active).documentId != sheet.activeDocumentId) ++active;
    EXPECT_LE(sheet.firstVisibleTab, active) << i;
  }
  EXPECT_EQ(sheet.firstVisibleTab, 0);  // four tabs fit
  for (int i = 0; i < 6; ++i) sheet.OpenDocument(u"/x/" + String(1, u'p' + i) + u".bas");
  ClickAt(300, 300);
  EXPECT_EQ(sheet.firstVisibleTab, 4);  // the new last tab ends inside the strip
  // Scrolled away by the arrows, the active tab comes back when the strip
  // narrows: three tabs fit in 300 pixels.
  for (int i = 0; i < 4; ++i) ClickAt(600 - 30, 10);
  ASSERT_EQ(sheet.firstVisibleTab, 0);
  sheet.width = 300;
  ClickAt(100, 300);
  EXPECT_EQ(sheet.firstVisibleTab, 7);
}

TEST_F(Sheet, TwinViewsFollowEveryEdit) {
  c_Mytextbox& a = sheet.OpenDocument(u"/x/same.bas");
  Set(a, u"shared text", 6);
  c_Mytextbox& b = sheet.OpenDocument(u"/x/same.bas");
  ASSERT_EQ(g_twinCount, 1);
  Set(b, u"shared text", 0);
  auto edit = [&](c_Mytextbox& box) {
    g_focusSheetId = sheet.id;
    sheet.activeDocumentId = box.documentId;
  };
  edit(a);
  Keys({}, u"X");
  EXPECT_EQ(b.GetText(), u"sharedX text");
  EXPECT_EQ(b.modified, 1);
  EXPECT_EQ(c_Sheet::TabLabel(b), u"same.bas*");
  EXPECT_EQ(b.cursor, 0);
  edit(b);
  Keys({}, u"\x7f");
  EXPECT_EQ(a.GetText(), u"haredX text");
  a.Undo(X, Y, W, H);  // one history for both: the newest edit, made in b, goes
  EXPECT_EQ(b.GetText(), u"sharedX text");
  g_activeTextBox = &a;
  g_findText = u"text";
  g_replaceText = u"words";
  ReplaceNext();
  EXPECT_EQ(b.GetText(), u"sharedX words");
  EXPECT_EQ(b.shortcutCount, 0);
}

// Two tabs of one file: undo in either steps back through the edits of
// both, newest first, and never drops what the other view typed.
TEST_F(Sheet, TwinViewsShareOneUndoHistory) {
  c_Mytextbox& a = sheet.OpenDocument(u"/x/same.bas");
  Set(a, u"' first\r\nPrint 1", 7);
  c_Mytextbox& b = sheet.OpenDocument(u"/x/same.bas");
  Set(b, u"' first\r\nPrint 1", 16);
  auto in = [&](c_Mytextbox& box) {
    g_focusSheetId = sheet.id;
    sheet.activeDocumentId = box.documentId;
  };
  auto both = [&](const String& want) {
    EXPECT_EQ(a.GetText(), want);
    EXPECT_EQ(b.GetText(), want);
  };
  in(a);
  Keys({}, u"A");
  Keys({}, u"B");
  EXPECT_EQ(b.cursor, 18);  // the other view stays on its text
  in(b);
  Keys({}, u"C");
  Keys({}, u"D");
  EXPECT_EQ(a.cursor, 9);
  in(a);
  Keys({kKeyCtrl, kKeyZ});
  both(u"' firstAB\r\nPrint 1C");
  // Typing now keeps all that is left of both views' edits.
  Keys({}, u"E");
  both(u"' firstAB\r\nPrint 1CE");
  in(b);
  for (const char16_t* want : {u"' firstAB\r\nPrint 1C", u"' firstAB\r\nPrint 1", u"' firstA\r\nPrint 1",
                             u"' first\r\nPrint 1", u"' first\r\nPrint 1"}) {
    Keys({kKeyCtrl, kKeyZ});
    both(want);
  }
  in(a);
  for (const char16_t* want : {u"' firstA\r\nPrint 1", u"' firstAB\r\nPrint 1", u"' firstAB\r\nPrint 1C",
                             u"' firstAB\r\nPrint 1CE", u"' firstAB\r\nPrint 1CE"}) {
    Keys({kKeyCtrl, kKeyY});
    both(want);
  }
}

// The views of one file are saved together, and a view opened on a file
// with unsaved changes shows those changes, not the older file on disk.
TEST_F(Sheet, TwinViewsShowAndSaveOneText) {
  const std::string dir = Folder();
  ASSERT_FALSE(dir.empty());
  const String path = platform::WidenBytes(dir + "/same.bas");
  ASSERT_TRUE(platform::WriteFileBytes(dir + "/same.bas", "10 Print 1"));
  c_Mytextbox& a = sheet.OpenDocument(path);
  g_focusSheetId = sheet.id;
  Keys({}, u"'");
  c_Mytextbox& b = sheet.OpenDocument(path);
  EXPECT_EQ(b.GetText(), u"'10 Print 1");
  EXPECT_EQ(b.modified, 1);
  sheet.activeDocumentId = b.documentId;
  Keys({}, u"#");
  EXPECT_EQ(a.GetText(), u"#'10 Print 1");
  Keys({kKeyCtrl, kKeyS});
  EXPECT_EQ(platform::LoadFileBytes(dir + "/same.bas").value_or(""), "#'10 Print 1");
  EXPECT_EQ(a.modified, 0);
  EXPECT_EQ(b.modified, 0);
  EXPECT_EQ(c_Sheet::TabLabel(a), u"same.bas");
  // Undo reaches back past the opening of the second view.
  sheet.activeDocumentId = a.documentId;
  Keys({kKeyCtrl, kKeyZ});
  Keys({kKeyCtrl, kKeyZ});
  EXPECT_EQ(b.GetText(), u"10 Print 1");
}

// A file is one file however its path is spelt: a view opened through
// another spelling follows the open one and is saved with it.
TEST_F(Sheet, AViewOfTheFileSpeltAnotherWayIsLinked) {
  const std::string dir = Folder();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(platform::WriteFileBytes(dir + "/same.bas", "10 End"));
  c_Mytextbox& a = sheet.OpenDocument(platform::WidenBytes(dir + "/same.bas"));
  c_Mytextbox& b = sheet.OpenDocument(platform::WidenBytes(dir + "/./same.bas"));
  g_focusSheetId = sheet.id;
  Keys({}, u"'");
  EXPECT_EQ(a.GetText(), u"'10 End");
  EXPECT_EQ(b.undo, a.undo);
  Keys({kKeyCtrl, kKeyS});
  EXPECT_EQ(platform::LoadFileBytes(dir + "/same.bas").value_or(""), "'10 End");
  EXPECT_EQ(a.modified, 0);
  // Files that are not there yet are told apart by their paths alone.
  c_Mytextbox& c = sheet.OpenDocument(platform::WidenBytes(dir + "/new.bas"));
  sheet.OpenDocument(platform::WidenBytes(dir + "/other.bas"));
  EXPECT_NE(c.undo, a.undo);
  EXPECT_EQ(TwinsOf(c).size(), 0u);
}

// A file open in three tabs: the pairs chain, and every view follows.
TEST_F(Sheet, ThreeViewsOfOneFileAllFollow) {
  c_Mytextbox& a = sheet.OpenDocument(u"/x/same.bas");
  c_Mytextbox& b = sheet.OpenDocument(u"/x/same.bas");
  c_Mytextbox& c = sheet.OpenDocument(u"/x/same.bas");
  g_focusSheetId = sheet.id;
  for (c_Mytextbox* typing : {&c, &a, &b}) {
    sheet.activeDocumentId = typing->documentId;
    Keys({}, u"x");
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(b.GetText(), c.GetText());
  }
  EXPECT_EQ(c.GetText(), u"xxx");
  sheet.activeDocumentId = a.documentId;
  Keys({kKeyCtrl, kKeyZ});
  EXPECT_EQ(c.GetText(), u"xx");
  // Closing the middle view leaves the other two linked: they go on
  // following each other, and undo in one takes back only the other's last key.
  b.modified = 0;  // closes without asking
  sheet.activeDocumentId = b.documentId;
  ASSERT_TRUE(sheet.CloseActiveDocument());
  sheet.activeDocumentId = a.documentId;
  Keys({}, u"y");
  const String typedInA = a.GetText();
  EXPECT_EQ(c.GetText(), typedInA);
  sheet.activeDocumentId = c.documentId;
  Keys({}, u"z");
  EXPECT_EQ(a.GetText(), c.GetText());
  sheet.activeDocumentId = a.documentId;
  Keys({kKeyCtrl, kKeyZ});
  EXPECT_EQ(a.GetText(), typedInA);
  EXPECT_EQ(c.GetText(), typedInA);
}

// The slot of a pair whose views were closed is taken again: however often
// a second view was opened and closed, the next one still follows.
TEST_F(Sheet, ClosedPairsLeaveRoomForNewOnes) {
  c_Mytextbox& a = sheet.OpenDocument(u"/x/same.bas");
  for (int i = 0; i < 12; ++i) {
    sheet.OpenDocument(u"/x/same.bas");
    ASSERT_TRUE(sheet.CloseActiveDocument());
  }
  c_Mytextbox& b = sheet.OpenDocument(u"/x/same.bas");
  g_focusSheetId = sheet.id;
  Keys({}, u"x");
  EXPECT_EQ(a.GetText(), u"x");
  EXPECT_EQ(b.undo, a.undo);
  EXPECT_EQ(g_twinCount, 1);
}

TEST_F(Sheet, ClosedTwinsAreSafeAndEveryViewStaysLinked) {
  constexpr int kViews = 12;
  for (int i = 0; i < kViews; ++i) sheet.OpenDocument(u"/x/t.bas");
  EXPECT_EQ(g_twinCount, kViews - 1);
  // Close the first view; typing in the second must not reach the closed one.
  sheet.activeDocumentId = Doc(0).documentId;
  ASSERT_TRUE(sheet.CloseActiveDocument());
  c_Mytextbox& second = Doc(0);
  second.PushUndoState();
  second.InsertChar('z');
  second.RebuildLineIndex();
  SyncTwinTextBox(second);
  // However many views were opened, every one follows, with one undo.
  for (size_t k = 1; k < sheet.documents.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Doc(static_cast<int>(k)).GetText(), u"z");
    EXPECT_EQ(Doc(static_cast<int>(k)).undo, second.undo);
  }
}

// Twelve views of one file on disk, each typing and saving in turn: every
// view shows the text typed in all of them, each save writes it whole, and
// after a save no view claims a change the file lacks.
TEST_F(Sheet, TwelveViewsOfOneFileEditAndSaveInTurn) {
  const std::string dir = Folder();
  ASSERT_FALSE(dir.empty());
  const String path = platform::WidenBytes(dir + "/many.bas");
  ASSERT_TRUE(platform::WriteFileBytes(dir + "/many.bas", "10 End"));
  constexpr int kViews = 12;
  for (int i = 0; i < kViews; ++i) sheet.OpenDocument(path);
  g_focusSheetId = sheet.id;
  std::string typed;
  for (int turn = 0; turn < 2 * kViews; ++turn) {
    SCOPED_TRACE(turn);
    // From the last view opened backwards, then from the first on.
    const int view = turn < kViews ? kViews - 1 - turn : turn - kViews;
    sheet.activeDocumentId = Doc(view).documentId;
    const char letter = static_cast<char>('A' + turn);
    Keys({kKeyHome});  // each view types at the text's start
    Keys({}, String(1, static_cast<char16_t>(letter)));
    typed.insert(typed.begin(), letter);
    const String want = platform::WidenBytes(typed + "10 End");
    for (int k = 0; k < kViews; ++k) {
      EXPECT_EQ(Doc(k).GetText(), want) << "view " << k;
      EXPECT_EQ(Doc(k).modified, 1) << "view " << k;
    }
    Keys({kKeyCtrl, kKeyS});
    EXPECT_EQ(platform::LoadFileBytes(dir + "/many.bas").value_or(""), typed + "10 End");
    for (int k = 0; k < kViews; ++k) EXPECT_EQ(Doc(k).modified, 0) << "view " << k;
  }
  // Undo in the last view takes back the character typed in the one before.
  Keys({kKeyCtrl, kKeyZ});
  EXPECT_EQ(Doc(0).GetText(), platform::WidenBytes(typed.substr(1) + "10 End"));
}

}  // namespace
}  // namespace editor_test
