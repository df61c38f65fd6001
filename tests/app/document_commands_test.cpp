/*
 * Tests the shell's document commands: new file, open, the recent-files list, save, close and the
 * quit prompt. Each test drives a command through the ShellStateTest fakes. The requester returns
 * `answer` and logs each call. The message boxes hand out `answers` in order and record `confirms`
 * and `notes`. The test then checks the sheet's documents, the files on disk and whether the
 * settings file exists. As the answers are used here, 1 saves or replaces, 0 declines and -1
 * cancels the whole command.
 */
#include "app/document_commands.h"

#include "app/settings_file.h"
#include "settings_fixture.h"

namespace settings_test {
namespace {

using namespace app;
using editor::c_Mytextbox;

class DocumentCommands : public ShellStateTest {
 protected:
  // Returns the tab at index i of the current sheet by reference, in the order the documents were
  // added.
  c_Mytextbox& Doc(int i) { return *Sheet().documents[static_cast<size_t>(i)]; }
  // Opens a file with content and changes its text without saving.
  c_Mytextbox& OpenModified(const std::string& name, const String& text) {
    // The file on disk starts as "old\r\n", so a later Read shows whether a save replaced it.
    OpenDocumentFile(Write(name, "old\r\n"));
    c_Mytextbox& box = *Sheet().documents.back();
    box.SetText(text);
    // Setting the flag makes the save and close prompts treat this tab as holding unsaved changes.
    box.modified = 1;
    return box;
  }
  // Tests use the file's existence to tell whether a quit went through to writing the settings.
  bool SettingsWritten() const { return fs::exists(SettingsPath()); }
};

TEST_F(DocumentCommands, NewFileHoldsItsOwnPathAsAComment) {
  // The comment sign follows the extension, ignoring case: "q.asm" and "r.Z80" get ";", while
  // ".msxproj" and a name with no extension get "'". The file then holds the sign, the path and
  // two CRLFs.
  struct Case {
    const char* name;
    const char* comment;
  } cases[] = {{"p.msxproj", "'"}, {"q.asm", ";"}, {"r.Z80", ";"}, {"s.AsM", ";"}, {"t", "'"}};
  for (const Case& c : cases) {
    requester.answer = Path(c.name);
    NewFileDialog();
    EXPECT_EQ(Read(requester.answer), c.comment + platform::NarrowToBytes(requester.answer) + "\r\n\r\n") << c.name;
    c_Mytextbox& box = *Sheet().documents.back();
    EXPECT_EQ(box.path, requester.answer);
    EXPECT_EQ(box.modified, 0);
    EXPECT_EQ(editor::g_activeTextBox, &box);
  }
  // None of the chosen files existed, so no replace prompt was shown.
  EXPECT_TRUE(boxes.confirms.empty());
  // A freshly created file does not enter the recent list.
  EXPECT_EQ(g_recentFiles[0], u"");
  // Each requester call records the title, the filter and a flag that is true here and false for
  // the open dialog.
  EXPECT_EQ(std::get<0>(requester.calls[0]), u"New File");
  EXPECT_EQ(std::get<1>(requester.calls[0]), kNewFileFilter);
  EXPECT_TRUE(std::get<2>(requester.calls[0]));
}

TEST_F(DocumentCommands, NewFileAsksBeforeReplacingAFile) {
  requester.answer = Write("there.msxproj", "keep me");
  // Answering 0 to the replace prompt leaves the file untouched and opens nothing.
  boxes.answers = {0};
  NewFileDialog();
  EXPECT_EQ(Read(requester.answer), "keep me");
  EXPECT_TRUE(Sheet().documents.empty());
  ASSERT_EQ(boxes.confirms.size(), 1u);
  EXPECT_EQ(boxes.confirms[0].first, u"NEW FILE");

  boxes.answers = {1};
  NewFileDialog();
  EXPECT_EQ(Read(requester.answer), "'" + platform::NarrowToBytes(requester.answer) + "\r\n\r\n");
  EXPECT_EQ(Sheet().documents.size(), 1u);

  // The cancelled request adds no note; only the refused folder produces one, so the count stays
  // at 1.
  requester.answer = u"";  // cancelled
  NewFileDialog();
  requester.answer = platform::WidenBytes(dir_.string());  // a folder is refused
  NewFileDialog();
  EXPECT_EQ(Sheet().documents.size(), 1u);
  EXPECT_EQ(boxes.notes.size(), 1u);
}

TEST_F(DocumentCommands, NewFileOnAnOpenDocumentMakesTwins) {
  c_Mytextbox& first = OpenModified("open.msxproj", u"unsaved\r\n");
  requester.answer = first.path;
  // Cancelling leaves the open tab and its unsaved text as they were.
  boxes.answers = {-1};
  NewFileDialog();
  EXPECT_EQ(Sheet().documents.size(), 1u);
  EXPECT_EQ(first.GetText(), u"unsaved\r\n");

  // Replacing resets the open tab to the new content and opens a second tab on the same path as
  // its twin. An edit in one tab, once synced, shows in the other.
  boxes.answers = {1};
  NewFileDialog();
  ASSERT_EQ(Sheet().documents.size(), 2u);
  String content = u"'" + first.path + u"\r\n\r\n";
  EXPECT_EQ(first.GetText(), content);
  EXPECT_EQ(first.modified, 0);
  EXPECT_EQ(Doc(1).GetText(), content);
  ASSERT_EQ(editor::g_twinCount, 1);
  Doc(1).SetText(u"edited");
  editor::SyncTwinTextBox(Doc(1));
  EXPECT_EQ(first.GetText(), u"edited");

  // Opening the file again activates the newest of its tabs.
  Sheet().activeDocumentId = first.documentId;
  // The first tab was made active, yet reopening the path moves focus to the later twin.
  OpenDocumentFile(first.path);
  EXPECT_EQ(Sheet().documents.size(), 2u);
  EXPECT_EQ(Sheet().activeDocumentId, Doc(1).documentId);
}

TEST_F(DocumentCommands, NewFileThatCannotBeWrittenStillOpens) {
  // The folder does not exist, so writing fails. A note reports it, but the tab still opens.
  requester.answer = Path("no/such/folder/x.msxproj");
  NewFileDialog();
  ASSERT_EQ(boxes.notes.size(), 1u);
  EXPECT_EQ(boxes.notes[0].first, u"NEW FILE");
  EXPECT_EQ(Sheet().documents.size(), 1u);
}

TEST_F(DocumentCommands, OpeningAFile) {
  // A path that does not exist opens no tab.
  requester.answer = Path("missing.msxproj");
  OpenFileDialog();
  EXPECT_TRUE(Sheet().documents.empty());
  EXPECT_EQ(std::get<1>(requester.calls[0]), kOpenFileFilter);
  EXPECT_FALSE(std::get<2>(requester.calls[0]));

  c_Mytextbox& box = OpenModified("a.msxproj", u"changed text\r\n");
  OpenDocumentFile(Write("b.msxproj", ""));
  // Moving the cursor, selection and scroll away from zero makes the reset on reopen observable.
  box.cursor = 5, box.anchor = 2, box.selectionEnd = 5;
  box.topLine = 1, box.scrollX = 90;  // scrolled away from the start
  requester.answer = box.path;
  OpenFileDialog();
  // Already open: its tab is activated at the start, with its changes,
  // and the view shows the cursor.
  EXPECT_EQ(Sheet().documents.size(), 2u);
  EXPECT_EQ(Sheet().activeDocumentId, box.documentId);
  EXPECT_EQ(box.topLine, 0);
  EXPECT_EQ(box.scrollX, 0);
  EXPECT_EQ(box.cursorLine, 0);
  EXPECT_EQ(box.cursor, 0);
  EXPECT_EQ(box.anchor, 0);
  EXPECT_EQ(box.selectionEnd, 0);
  EXPECT_EQ(box.GetText(), u"changed text\r\n");
  EXPECT_EQ(box.modified, 1);
  // Reopening an open file still moves its path to the front of the recent list.
  EXPECT_EQ(g_recentFiles[0], box.path);

  // The same file under another spelling is the same tab.
  fs::create_symlink(dir_ / "a.msxproj", dir_ / "link.msxproj");
  // A dot-prefixed path, a symlink and a path relative to the working directory all name a.msxproj
  // and must resolve to its existing tab.
  const String spellings[] = {Path("./a.msxproj"), Path("link.msxproj"),
                              platform::WidenBytes(fs::relative(dir_ / "a.msxproj").string())};
  for (const String& spelling : spellings) {
    // Activating the other tab and moving the cursor each round shows that every spelling
    // activates `box` and resets its cursor again.
    Sheet().activeDocumentId = Doc(1).documentId;
    box.cursor = box.anchor = 3;
    OpenDocumentFile(spelling);
    EXPECT_EQ(Sheet().documents.size(), 2u) << platform::NarrowToBytes(spelling);
    EXPECT_EQ(Sheet().activeDocumentId, box.documentId) << platform::NarrowToBytes(spelling);
    EXPECT_EQ(box.cursor, 0);
    EXPECT_EQ(FindOpenDocument(Sheet(), spelling), &box);
  }
  // A path with no open tab gives nullptr.
  EXPECT_EQ(FindOpenDocument(Sheet(), Path("c.msxproj")), nullptr);
}

// A new file over an open one, spelt otherwise, still says that it is open
// and empties its tab.
TEST_F(DocumentCommands, NewFileOverAnOpenFileSpeltOtherwise) {
  c_Mytextbox& box = OpenModified("a.msxproj", u"changed\r\n");
  box.topLine = 1, box.scrollX = 90;  // scrolled away from the start
  requester.answer = Path("./a.msxproj");
  boxes.answers = {1};
  NewFileDialog();
  ASSERT_EQ(boxes.confirms.size(), 1u);
  EXPECT_NE(boxes.confirms[0].second.find(u"is open and will be replaced"), String::npos);
  // The replace prompt named the file as open, and answering 1 rewrites both the disk file and the
  // tab with the standard new-file content.
  String content = NewFileContent(requester.answer);
  EXPECT_EQ(Read(box.path), platform::NarrowToBytes(content));
  EXPECT_EQ(box.GetText(), content);
  EXPECT_EQ(box.modified, 0);
  // The view shows its start, where the cursor is.
  EXPECT_EQ(box.topLine, 0);
  EXPECT_EQ(box.scrollX, 0);
  EXPECT_EQ(box.cursor, 0);
}

TEST_F(DocumentCommands, RecentListOrder) {
  // The list is ordered newest first and holds 10 slots, with empty strings padding the unused
  // ones.
  auto add = [](std::initializer_list<const char16_t*> paths) {
    for (const char16_t* p : paths) AddRecentFile(p);
  };
  add({u"a", u"b", u"c"});
  EXPECT_EQ(std::vector<String>(g_recentFiles.begin(), g_recentFiles.begin() + 4),
            (std::vector<String>{u"c", u"b", u"a", u""}));
  add({u"a"});
  EXPECT_EQ(std::vector<String>(g_recentFiles.begin(), g_recentFiles.begin() + 4),
            (std::vector<String>{u"a", u"c", u"b", u""}));
  // Adding a path already in the list moves it to the front instead of duplicating it.
  add({u"a", u""});  // again at the front; an empty path is no entry
  EXPECT_EQ(g_recentFiles[0], u"a");
  EXPECT_EQ(g_recentFiles[1], u"c");
  add({u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"});
  EXPECT_EQ(g_recentFiles.size(), 10u);
  EXPECT_EQ(g_recentFiles[0], u"k");
  // After eleven distinct paths, the oldest one drops off the end.
  EXPECT_EQ(g_recentFiles[9], u"c");  // "b", the oldest, went out
  add({u"A"});                        // paths compare with their case
  EXPECT_EQ(g_recentFiles[0], u"A");
  EXPECT_EQ(g_recentFiles[1], u"k");
}

TEST_F(DocumentCommands, QuitAsksForEachModifiedDocument) {
  c_Mytextbox& a = OpenModified("a.msxproj", u"A\r\n");
  OpenDocumentFile(Write("clean.msxproj", "clean"));
  c_Mytextbox& b = OpenModified("b.msxproj", u"B\r\n");
  c_Mytextbox& c = OpenModified("c.msxproj", u"C\r\n");
  // Answers go in order: yes for a, then cancel for b. The clean tab gets no prompt, and c is
  // never asked about. The quit is refused and the settings are not written.
  boxes.answers = {1, -1};
  EXPECT_FALSE(ConfirmSaveAllOnQuit());
  ASSERT_EQ(boxes.confirms.size(), 2u);
  EXPECT_EQ(boxes.confirms[0], std::make_pair(String(u"SAVE PROJECT"),
                                              String(u"Do you want to save the changes to the project a.msxproj?")));
  EXPECT_EQ(Read(a.path), "A\r\n");
  EXPECT_EQ(a.modified, 0);
  EXPECT_EQ(Read(b.path), "old\r\n");
  EXPECT_EQ(b.modified, 1);
  EXPECT_EQ(c.modified, 1);
  EXPECT_FALSE(SettingsWritten());

  // Yes, No: the program may end, the third stays unsaved.
  boxes.confirms.clear();
  // With yes for b and no for c, the quit may proceed and the settings are written even though c
  // stays unsaved.
  boxes.answers = {1, 0};
  EXPECT_TRUE(ConfirmSaveAllOnQuit());
  EXPECT_EQ(boxes.confirms.size(), 2u);
  EXPECT_EQ(Read(b.path), "B\r\n");
  EXPECT_EQ(Read(c.path), "old\r\n");
  EXPECT_TRUE(SettingsWritten());
}

TEST_F(DocumentCommands, QuitWithoutChangesAsksNothing) {
  OpenDocumentFile(Write("a.msxproj", ""));
  EXPECT_TRUE(ConfirmSaveAllOnQuit());
  EXPECT_TRUE(boxes.confirms.empty());
  // A quit with nothing to save writes the settings file, which includes a fileproj@ entry.
  EXPECT_NE(Read(platform::WidenBytes(SettingsPath())).find("fileproj@"), std::string::npos);
}

TEST_F(DocumentCommands, AFailedSaveKeepsTheProgramAndTheChanges) {
  c_Mytextbox& box = OpenModified("a.msxproj", u"new\r\n");
  fs::remove(dir_ / "a.msxproj");
  // A folder now stands at the file's path, so the save cannot write the file.
  fs::create_directories(dir_ / "a.msxproj" / "blocker");  // a folder cannot be replaced by the file
  boxes.answers = {1};
  // The failed save refuses the quit, keeps the modified flag and reports SAVE FAILED.
  EXPECT_FALSE(ConfirmSaveAllOnQuit());
  EXPECT_EQ(box.modified, 1);
  ASSERT_EQ(boxes.notes.size(), 1u);
  EXPECT_EQ(boxes.notes[0].first, u"SAVE FAILED");
  EXPECT_FALSE(SettingsWritten());

  CloseCurrentDocument();  // Yes again, and the save fails again: the tab stays
  EXPECT_EQ(Sheet().documents.size(), 1u);
}

TEST_F(DocumentCommands, SaveAndClose) {
  c_Mytextbox& box = OpenModified("a.msxproj", u"new\r\n");
  // The file is already open, so this only activates its tab. The NewFileDialog below then makes a
  // twin.
  OpenDocumentFile(box.path);
  requester.answer = box.path;
  boxes.answers = {1};
  NewFileDialog();  // a twin of the file, with different text in the first tab
  box.SetText(u"first\r\n");
  box.modified = 1;
  editor::SyncTwinTextBox(box);
  editor::g_activeTextBox = &box;
  // Saving the active tab writes its text and clears the modified flag on its twin as well.
  SaveCurrentDocument();
  EXPECT_EQ(Read(box.path), "first\r\n");
  EXPECT_EQ(box.modified, 0);
  EXPECT_EQ(Doc(1).modified, 0);  // the twin holds the saved text too

  Write("a.msxproj", "on disk");
  SaveCurrentDocument();  // not modified: nothing written
  EXPECT_EQ(Read(box.path), "on disk");

  // Focus is set to this sheet so that CloseCurrentDocument acts on its documents.
  editor::g_focusSheetId = Sheet().id;
  Doc(1).modified = 1;
  boxes.confirms.clear();
  // Cancel keeps the tab, and No closes it without saving, so the disk still reads "on disk".
  boxes.answers = {-1};
  CloseCurrentDocument();
  EXPECT_EQ(Sheet().documents.size(), 2u);
  boxes.answers = {0};
  CloseCurrentDocument();
  EXPECT_EQ(Sheet().documents.size(), 1u);
  EXPECT_EQ(boxes.confirms.size(), 2u);
  EXPECT_EQ(Read(box.path), "on disk");
}

TEST_F(DocumentCommands, WithoutASheetNothingOpens) {
  // Without a sheet the commands do nothing, never call the requester, and the quit is allowed.
  DropSheet();
  requester.answer = Path("x.msxproj");
  NewFileDialog();
  OpenDocumentFile(Write("y.msxproj", ""));
  EXPECT_TRUE(ConfirmSaveAllOnQuit());
  EXPECT_TRUE(requester.calls.empty());
}

}  // namespace
}  // namespace settings_test
