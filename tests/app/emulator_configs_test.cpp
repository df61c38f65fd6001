/*
 * Tests the emulator configuration slots, which are kept in parallel global columns of names,
 * paths and disk options. The tests cover listing, defaults, deleting with confirmation, adding up
 * to ten slots, the cached path check, and browsing for a program. The fixture records which slot
 * the dialog is asked to show and how often the new-name input is closed. The inherited boxes and
 * requester take scripted answers and record what was asked. Each test calls the public functions
 * in the order a user would, then checks the globals.
 */
#include "app/emulator_configs.h"

#include <sys/stat.h>

#include "settings_fixture.h"

namespace settings_test {
namespace {

using namespace app;
using Names = std::vector<String>;

class EmulatorConfigs : public ShellStateTest {
 protected:
  void SetUp() override {
    ShellStateTest::SetUp();
    // The shown slots are kept in call order, so a test can compare the exact sequence, repeats
    // included.
    g_emulatorDialogHooks.showConfig = [this](int index) { shown.push_back(index); };
    g_emulatorDialogHooks.closeNewNameInput = [this] { ++nameInputClosed; };
  }
  // Writes a one-line shell script under the fixture folder's bin, makes it executable (0755) so a
  // path check can find it, and returns its path.
  std::string Executable(const std::string& name) {
    std::string path = (dir_ / "bin" / name).string();
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::vector<int> shown;
  int nameInputClosed = 0;
};

TEST_F(EmulatorConfigs, DefaultsFindTheirProgramsInPath) {
  EXPECT_EQ(ListConfiguredEmulatorNames(), (Names{u"openMSX C-BIOS", u"openMSX", u"fMSX"}));
  EXPECT_EQ(g_emulPath[0], u"/usr/bin/openmsx");
  std::string openmsx = Executable("openmsx");
  // Once an openmsx exists, rerunning the defaults points both openMSX slots at it. fMSX keeps
  // /usr/bin/fmsx, since no fmsx was created.
  SetDefaultEmulatorConfigs();
  EXPECT_EQ(g_emulPath[0], platform::WidenBytes(openmsx));
  EXPECT_EQ(g_emulPath[1], platform::WidenBytes(openmsx));
  EXPECT_EQ(g_emulPath[2], u"/usr/bin/fmsx");
  EXPECT_EQ(g_emulSelected, 0);
  // Slots with empty names are not listed.
  g_emulName.assign(kEmulatorConfigCount, String());
  EXPECT_TRUE(ListConfiguredEmulatorNames().empty());
}

TEST_F(EmulatorConfigs, DeletingMovesTheLaterSlotsDown) {
  AddEmulatorConfig(u"fourth");
  g_emulSelected = 1;
  // Answer 0 declines the confirmation, so nothing is removed.
  boxes.answers = {0};  // Cancel
  DeleteSelectedEmulatorConfig();
  EXPECT_EQ(ListConfiguredEmulatorNames().size(), 4u);
  ASSERT_EQ(boxes.confirms.size(), 1u);
  EXPECT_EQ(boxes.confirms[0].first, u"DELETE CONFIG");
  EXPECT_EQ(boxes.confirms[0].second, u"Do you really want to delete the configuration openMSX ?");

  boxes.answers = {1};
  shown.clear();
  // Confirmed: slot 1 goes, and slots 2 and 3 move down to 1 and 2. Slot 3 of every column is
  // emptied, and the selection falls back to slot 0, which is shown.
  DeleteSelectedEmulatorConfig();
  EXPECT_EQ(ListConfiguredEmulatorNames(), (Names{u"openMSX C-BIOS", u"fMSX", u"fourth"}));
  EXPECT_EQ(g_emulDiskOptions1[1], u"-diska");
  EXPECT_EQ(g_emulPath[1], u"/usr/bin/fmsx");
  for (auto* column : EmulatorColumns()) EXPECT_EQ((*column)[3], u"");
  EXPECT_EQ(g_emulSelected, 0);
  EXPECT_EQ(shown, std::vector<int>{0});
}

TEST_F(EmulatorConfigs, TheLastConfigurationCannotBeDeleted) {
  g_emulSelected = 0;
  DeleteSelectedEmulatorConfig();
  // With no answer queued, both deletes still go through, leaving a single slot.
  DeleteSelectedEmulatorConfig();
  EXPECT_EQ(boxes.confirms.size(), 2u);  // asked while two or more were left
  EXPECT_EQ(ListConfiguredEmulatorNames(), Names{u"fMSX"});
  // With one slot left, a note replaces the confirmation and nothing is removed.
  DeleteSelectedEmulatorConfig();
  EXPECT_EQ(boxes.confirms.size(), 2u);
  ASSERT_EQ(boxes.notes.size(), 1u);
  EXPECT_EQ(boxes.notes[0], std::make_pair(String(u"DELETE CONFIG"),
                                           String(u"You must have at least one active configuration!")));
  EXPECT_EQ(ListConfiguredEmulatorNames(), Names{u"fMSX"});
}

TEST_F(EmulatorConfigs, Adding) {
  // An empty name adds and shows nothing, yet the name input is still closed.
  AddEmulatorConfig(u"");
  EXPECT_EQ(ListConfiguredEmulatorNames().size(), 3u);
  EXPECT_EQ(nameInputClosed, 1);
  EXPECT_TRUE(shown.empty());

  // Fills the path-check cache, so that the add below can be seen to clear it.
  SelectedEmulatorPathExists();
  AddEmulatorConfig(u"   ");  // spaces are a name
  EXPECT_EQ(g_emulName[3], u"   ");
  EXPECT_EQ(g_emulSelected, 3);
  EXPECT_EQ(shown, std::vector<int>{3});
  EXPECT_FALSE(g_emulPathChecked);
  EXPECT_EQ(nameInputClosed, 2);

  // Slots 4 to 9 fill the table to ten. The eleventh is refused with a note, the selection stays
  // on 9, and the input closes once more: nine closes in all (1 + 1 + 6 + 1).
  for (int i = 4; i < 10; ++i) AddEmulatorConfig(u"more");
  EXPECT_TRUE(boxes.notes.empty());
  AddEmulatorConfig(u"eleventh");
  ASSERT_EQ(boxes.notes.size(), 1u);
  EXPECT_EQ(boxes.notes[0], std::make_pair(String(u"NEW CONFIGURATION"),
                                           String(u"You can have a maximum of 10 configurations!")));
  EXPECT_EQ(ListConfiguredEmulatorNames().size(), 10u);
  EXPECT_EQ(g_emulSelected, 9);
  EXPECT_EQ(nameInputClosed, 9);
}

TEST_F(EmulatorConfigs, ThePathCheckIsCachedUntilSelectionOrPathChange) {
  std::string program = Executable("emu");
  g_emulPath[1] = platform::WidenBytes(program);
  g_emulPath[2] = u"emu";  // found in PATH, as the launch finds it
  g_emulPath[0] = u"/nonexistent/emu";
  EXPECT_FALSE(SelectedEmulatorPathExists());
  SelectEmulatorConfig(1);
  EXPECT_TRUE(SelectedEmulatorPathExists());
  fs::remove(program);
  EXPECT_TRUE(SelectedEmulatorPathExists());  // cached
  // Selecting again, even the same slot, drops the cached answer, so the removed file is now seen
  // as missing.
  SelectEmulatorConfig(1);
  EXPECT_FALSE(SelectedEmulatorPathExists());
  Executable("emu");
  SelectEmulatorConfig(2);
  EXPECT_TRUE(SelectedEmulatorPathExists());
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2}));
}

TEST_F(EmulatorConfigs, BrowsingForTheProgram) {
  SelectEmulatorConfig(1);
  SelectedEmulatorPathExists();
  // An empty answer leaves both the path and the cached check as they were.
  requester.answer = u"";
  BrowseEmulatorPath();
  EXPECT_EQ(g_emulPath[1], u"/usr/bin/openmsx");
  EXPECT_TRUE(g_emulPathChecked);
  ASSERT_EQ(requester.calls.size(), 1u);
  EXPECT_EQ(requester.calls[0], std::make_tuple(String(u"Select Emulator"), String(), false));

  // A chosen file replaces the path and clears the cache, so the next check looks at the new file.
  requester.answer = platform::WidenBytes(Executable("mine"));
  BrowseEmulatorPath();
  EXPECT_EQ(g_emulPath[1], requester.answer);
  EXPECT_FALSE(g_emulPathChecked);
  EXPECT_TRUE(SelectedEmulatorPathExists());
  EXPECT_EQ(shown, (std::vector<int>{1, 1}));
  EXPECT_TRUE(boxes.notes.empty());

  // A path over two lines could not come back from the settings whole: it
  // is refused in words and the program stays. A control byte is no break.
  const String chosen = requester.answer;
  for (const String& broken : {String(u"/opt/a\nb/emu"), String(u"/opt/a\rb\x1B/emu\r\n")}) {
    boxes.notes.clear();
    requester.answer = broken;
    BrowseEmulatorPath();
    EXPECT_EQ(g_emulPath[1], chosen);
    ASSERT_EQ(boxes.notes.size(), 1u);
    EXPECT_EQ(boxes.notes[0].first, u"SET PATH");
    EXPECT_EQ(boxes.notes[0].second, u"The path " + platform::VisibleText(broken, false) +
                                         u" holds a line break, which the settings cannot keep: the program is "
                                         u"not set. Rename it, or choose another.");
  }
  boxes.notes.clear();
  requester.answer = u"/opt/\x1B\x01/emu";
  BrowseEmulatorPath();
  // The path is stored with its control bytes as given, and no note is shown.
  EXPECT_EQ(g_emulPath[1], u"/opt/\x1B\x01/emu");
  EXPECT_TRUE(boxes.notes.empty());
}

}  // namespace
}  // namespace settings_test
