// The vorlane program end to end in its window: each test starts a private
// Xvfb, the program on a temporary project with its own settings folder,
// and drives it with xdotool as a user would. Screenshots go to
// build/gui_screens/ for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/fonts.h"
#include "window/gui_session.h"

namespace {

using gui::fs::path;

// The window of every test: 1024 x 640, so layout 0 puts the side panel's
// edge at x 153 and the console's top at y 512.
constexpr int kWidth = 1024, kHeight = 640;

// Toolbar buttons by their left edge (25 pixels square, top at y 22).
constexpr int kNewButton = 2, kLightButton = 328, kDiskButton = 422;
constexpr int kToolbarY = 34;

// Top-left corners of the dialogs in the 1024 x 640 window: the centred
// ones by their size, FIND & REPLACE by the editor sheet of layout 0.
constexpr int kSettingsX = (kWidth - 500) / 2, kSettingsY = (kHeight - 300) / 2;
constexpr int kRenumX = (kWidth - 400) / 2, kRenumY = (kHeight - 200) / 2;
constexpr int kEmulatorX = (kWidth - 740) / 2, kEmulatorY = (kHeight - 420) / 2;
constexpr int kFindX = 153 + (kWidth - 153) - 380, kFindY = 50 + 30;

const std::string kCrLf = "\r\n";

// Inside the editor sheet in all three layouts.
void ClickEditor(gui::Session& s) { s.Click(500, 300); }
// Over nothing that reacts to hovering, so screenshots do not depend on it.
void MouseAside(gui::Session& s) { s.MoveMouse(kWidth - 24, 8); }

// Empties a dialog input that is editing and types a new value with Enter.
void ReplaceInput(gui::Session& s, int x, int y, const std::string& text) {
  s.Click(x, y);
  s.Key("BackSpace", 8);
  s.Type(text);
  s.Key("Return");
}

// Left edge of a menu title on the bar (titles are laid out by the menu font).
int MenuTitleX(int index) {
  app::c_myfont2 font;
  const std::string description = gui::ReadFile(gui::BuildDir() / "data" / "fonts" / "xfont1.txt");
  if (!font.ParseDescription(description)) return -1;
  const String titles[] = {u"File", u"Edit", u"View", u"Project"};
  int x = 0;
  for (int i = 0; i < index; ++i) x += font.TextWidth(titles[i], 128) + 20;
  return x;
}

// Clicks a menu title, then the item whose top edge is itemY.
void ChooseMenuItem(gui::Session& s, int menu, int itemY) {
  const int x = MenuTitleX(menu);
  s.Click(x + 10, 10);
  s.Click(x + 20, itemY + 10);
}

// "New Document" on the path of the open document: the in-window file
// requester takes the typed path, and the question about overwriting the open
// file is answered yes (the requester may ask too). Returns the new text.
std::string NewDocumentOver(gui::Session& s, const path& doc) {
  s.Click(kNewButton + 12, kToolbarY);
  s.Type(doc.string());
  s.Key("Return");
  const std::string fresh = "'" + doc.string() + kCrLf + kCrLf;
  for (int question = 0; question < 2 && gui::ReadFile(doc) != fresh; ++question) {
    s.Key("y");
    gui::WaitForFileBytes(doc, fresh, 10);
  }
  return fresh;
}

// Copies the two-page example (a main program importing page1.msxproj).
void CopyPagesExample(const path& to) {
  gui::fs::create_directories(to);
  for (const char* file : {"demo.msxproj", "page1.msxproj", "sub.asm", "marker.asm"})
    gui::fs::copy_file(gui::TestsDir() / ".." / "examples" / "pages" / file, to / file,
                       gui::fs::copy_options::overwrite_existing);
}

// The image the command-line build makes of a copy of the project.
std::string CommandLineImage(gui::Session& s, const std::string& project, const std::string& target,
                             const std::vector<std::string>& more = {}) {
  const path copy = s.Root() / ("batch-" + target);
  CopyPagesExample(copy);
  std::vector<std::string> argv{(gui::BuildDir() / "vorlane").string(),
                                "-FILEPROJ=" + (copy / project).string(), "-TARGET=" + target};
  argv.insert(argv.end(), more.begin(), more.end());
  std::string output;
  EXPECT_EQ(gui::RunTool(argv, &output, 60, s.ProgramEnvironment()), 0) << output;
  return gui::ReadFile(copy / (path(project).stem().string() + (target == "ROM" ? ".rom" : ".dsk")));
}

// The shell line with which a stand-in emulator appends "launch", one "arg"
// line per argument and "end" to the session's record file.
std::string RecordArguments(gui::Session& s) {
  return "{ echo launch; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; echo end; } >> '" +
         (s.Root() / "record.txt").string() + "'\n";
}

// A stand-in emulator that only records its arguments.
gui::EmulatorConfig StandIn(gui::Session& s) {
  const path script = s.Root() / "stand-in.sh";
  s.WriteFile(script, "#!/bin/sh\n" + RecordArguments(s));
  gui::fs::permissions(script, gui::fs::perms::owner_all);
  return {"stand-in", script.string(), "", "", "", "", ""};
}

// The launches the stand-in recorded: each the list of its arguments.
std::vector<std::vector<std::string>> Launches(const path& record, size_t atLeast, double seconds) {
  std::vector<std::vector<std::string>> launches;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    launches.clear();
    std::stringstream lines(gui::ReadFile(record));
    bool complete = false;
    for (std::string line; std::getline(lines, line);) {
      if (line == "launch") launches.emplace_back(), complete = false;
      else if (line.rfind("arg ", 0) == 0 && !launches.empty()) launches.back().push_back(line.substr(4));
      else if (line == "end") complete = true;
    }
    if (!complete && !launches.empty()) launches.pop_back();
    if (launches.size() >= atLeast) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return launches;
}

class GuiProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (!session_.Open(whyNot)) GTEST_SKIP() << whyNot;
  }
  // Starts the program; the test stops with the program's output when it fails.
  void Start(const std::vector<std::string>& args) {
    std::string whyNot;
    ASSERT_TRUE(session_.StartProgram(args, whyNot)) << whyNot;
  }
  void ExpectCleanClose() {
    const auto code = session_.CloseAndWait();
    ASSERT_TRUE(code.has_value()) << "the window did not close; output:\n" << session_.Program().Output();
    EXPECT_EQ(*code, 0);
  }
  void ExpectLooksLike(const std::string& name) {
    MouseAside(session_);
    const path shot = session_.Screenshot(name);
    ASSERT_FALSE(shot.empty()) << "no screenshot; output:\n" << session_.Program().Output();
    EXPECT_EQ(gui::CompareWithReference(shot, name), "");
  }
  // The two-page example in the project folder, the stand-in emulator in
  // the settings; the main program's path.
  path PagesProjectWithStandIn() {
    CopyPagesExample(session_.ProjectFolder());
    gui::Settings settings;
    settings.emulators = {StandIn(session_)};
    session_.WriteSettings(settings);
    return session_.ProjectFolder() / "demo.msxproj";
  }
  // The program on doc, holding bytes, with default settings.
  void StartWith(const path& doc, const std::string& bytes) {
    session_.WriteFile(doc, bytes);
    session_.WriteSettings({});
    Start({doc.string()});
  }
  // doc, one line long, open in a tab, and a second tab on it opened over
  // it by "New Document" (in front, with the new text in both).
  void StartTwinViews(const path& doc) {
    StartWith(doc, "Print 1" + kCrLf);
    const std::string fresh = NewDocumentOver(session_, doc);
    ASSERT_EQ(gui::ReadFile(doc), fresh);
  }
  // F5 in the editor; the stand-in's launches once there are `count`.
  std::vector<std::vector<std::string>> BuildAndRun(size_t count) {
    ClickEditor(session_);
    session_.Key("F5");
    return Launches(session_.Root() / "record.txt", count, 30);
  }
  gui::Session session_;
};

// Typing, a selection made with Shift, undo, copy to and paste from the X
// clipboard, and Ctrl+S write exactly the expected bytes.
TEST_F(GuiProgram, EditsAndSavesADocument) {
  const path doc = session_.ProjectFolder() / "edit.msxproj";
  StartWith(doc, "AAA" + kCrLf + "BBB" + kCrLf);
  ClickEditor(session_);
  session_.Key("Up", 4);
  session_.Key("Home");
  session_.Type("Hi ");
  session_.Key("End");
  session_.Key("shift+Left", 3);  // selects "AAA"
  session_.Key("ctrl+c");
  EXPECT_EQ(session_.WaitForClipboard("AAA"), "AAA");
  session_.Key("Down");
  session_.Key("End");
  session_.Key("ctrl+v");  // "BBBAAA"
  session_.Type("x");
  session_.Key("ctrl+z");  // one typed character is one undo step
  session_.SetClipboard("Q" + kCrLf + "R");
  session_.Key("ctrl+v");
  MouseAside(session_);
  EXPECT_FALSE(session_.Screenshot("edit-before-save").empty());
  session_.Key("ctrl+s");
  const std::string expected = "Hi AAA" + kCrLf + "BBBAAAQ" + kCrLf + "R" + kCrLf;
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// The main window of a small program in both themes and all three layouts.
TEST_F(GuiProgram, ThemesAndLayoutsMatchTheReferences) {
  const path doc = session_.ProjectFolder() / "hello.msxproj";
  gui::fs::copy_file(gui::TestsDir() / ".." / "examples" / "hello" / "hello.msxproj", doc);
  session_.WriteSettings({});
  Start({doc.string()});
  ExpectLooksLike("dark-layout1");
  session_.Key("F1");
  ExpectLooksLike("dark-layout2");
  session_.Key("F1");
  ExpectLooksLike("dark-layout3");
  session_.Click(kLightButton + 12, kToolbarY);
  ExpectLooksLike("light-layout3");
  session_.Key("F1");
  ExpectLooksLike("light-layout1");
  session_.Key("F1");
  ExpectLooksLike("light-layout2");
  ExpectCleanClose();
}

// "New Document" on the path of the open document overwrites it (after
// asking) and opens a second tab on it: typing in one shows in both.
TEST_F(GuiProgram, TwinViewsShowTheSameText) {
  const path doc = session_.ProjectFolder() / "twin.msxproj";
  ASSERT_NO_FATAL_FAILURE(StartTwinViews(doc));
  // The new text replaces the header, whose temporary path would differ
  // from run to run; the first tab then shows what was typed in the second.
  ClickEditor(session_);
  session_.Key("ctrl+a");
  session_.Type("Print 2");
  session_.Click(200, 58);
  ExpectLooksLike("twin-views");
  session_.Key("ctrl+s");
  EXPECT_EQ(gui::WaitForFileBytes(doc, "Print 2"), "Print 2");
  ExpectCleanClose();
}

// F5 on a two-page project: the stand-in emulator gets the image path as
// one argument, and the image equals the command-line build's, for the
// cartridge and then (toolbar) for the disk.
TEST_F(GuiProgram, F5BuildsTheSameImagesAsTheCommandLine) {
  Start({PagesProjectWithStandIn().string()});
  auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  const path rom = session_.ProjectFolder() / "demo.rom";
  EXPECT_EQ(launches[0], std::vector<std::string>{rom.string()});
  const std::string romBytes = gui::ReadFile(rom);
  EXPECT_EQ(romBytes.size(), 131072u);
  EXPECT_TRUE(romBytes == CommandLineImage(session_, "demo.msxproj", "ROM")) << "the ROMs differ";
  MouseAside(session_);
  const path romShot = session_.Screenshot("build-rom-console");
  ASSERT_FALSE(romShot.empty());
  const std::string console = gui::ReadFile(path(romShot).replace_extension(".txt"));
  for (const std::string& line : std::vector<std::string>{"LENGTH PAGE 0: ", "LENGTH PAGE 1: ", "CREATE ROM... " + rom.string()})
    EXPECT_NE(console.find(line), std::string::npos) << line << " not in the console:\n" << console;

  session_.Click(kDiskButton + 12, kToolbarY);
  launches = BuildAndRun(2);
  ASSERT_EQ(launches.size(), 2u) << session_.Program().Output();
  const path disk = session_.ProjectFolder() / "demo.dsk";
  EXPECT_EQ(launches[1], std::vector<std::string>{disk.string()});
  EXPECT_TRUE(gui::ReadFile(disk) == CommandLineImage(session_, "demo.msxproj", "DSK"))
      << "the disk images differ";
  MouseAside(session_);
  EXPECT_FALSE(session_.Screenshot("build-disk-console").empty());
  ExpectCleanClose();
}

// A settings line holding a NUL byte costs only that line: the command
// line and the window build the disk the settings ask for, the window
// launches the settings' emulator, names the line on its console, and F5
// writes the settings back whole, without the NUL.
TEST_F(GuiProgram, ASettingsLineHoldingANulCostsOnlyThatLine) {
  const path project = PagesProjectWithStandIn();
  gui::Settings settings;
  settings.emulators = {StandIn(session_)};
  settings.target = 1;
  const std::string text = gui::SettingsText(settings) + std::string("history@/x\0y\r\n", 14);
  session_.WriteFile(session_.SettingsPath(), text);
  std::string output;
  const path copy = session_.Root() / "batch";
  CopyPagesExample(copy);
  EXPECT_EQ(gui::RunTool({(gui::BuildDir() / "vorlane").string(), "-FILEPROJ=" + (copy / "demo.msxproj").string()},
                         &output, 60, session_.ProgramEnvironment()),
            0)
      << output;
  const std::string warning = "WARNING: the settings file " + session_.SettingsPath().string() +
                              " line " + std::to_string(std::count(text.begin(), text.end(), '\n')) +
                              " holds a NUL byte and is ignored; the other lines are used";
  EXPECT_NE(output.find(warning + "\n"), std::string::npos) << output;
  EXPECT_TRUE(gui::fs::exists(copy / "demo.dsk")) << output;

  Start({project.string()});
  MouseAside(session_);
  const path shot = session_.Screenshot("settings-nul-line");
  ASSERT_FALSE(shot.empty());
  const std::string console = gui::ReadFile(path(shot).replace_extension(".txt"));
  EXPECT_NE(console.find(warning), std::string::npos) << console;
  auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  EXPECT_EQ(launches[0], std::vector<std::string>{(session_.ProjectFolder() / "demo.dsk").string()});
  const std::string written = gui::ReadFile(session_.SettingsPath());
  EXPECT_EQ(written.find('\0'), std::string::npos);
  for (const std::string line : {"emulname@stand-in\r\n", "target@1\r\n", "winwidth@1024\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in:\n" << written;
  EXPECT_FALSE(gui::fs::exists(session_.SettingsPath().string() + ".1"));
  ExpectCleanClose();
}

// Settings whose values hold "@", and a run of NUL bytes across two
// emulator configurations: the window reopens the project of a folder
// me@work, F5 starts the emulator of a folder tools@home with its words, the
// configuration before the damage never takes the next one's words, and the
// settings saved by F5 and on closing keep every value; the file as it was
// is kept beside them.
TEST_F(GuiProgram, SettingsKeepWhatTheyHoldThroughTheWindowsSaves) {
  using namespace std::string_literals;
  const path folder = session_.Root() / "me@work";
  CopyPagesExample(folder);
  const path project = folder / "demo.msxproj";
  const path tools = session_.Root() / "tools@home";
  gui::fs::create_directories(tools);
  const path emulator = tools / "stand-in.sh";
  session_.WriteFile(emulator, "#!/bin/sh\n" + RecordArguments(session_));
  gui::fs::permissions(emulator, gui::fs::perms::owner_all);
  gui::Settings settings;
  settings.openFiles = {project.string()};
  settings.emulators = {{"stand-in", emulator.string(), "", "-command \"set user@host\"", "", "", ""},
                        {"A", "/opt/a", "", "-cartA", "", "-diskA", ""},
                        {"B", "/opt/b", "", "-cartB", "", "-diskB", ""}};
  std::string text = gui::SettingsText(settings);
  text.insert(text.find("\r\n") + 2, "mainproj@" + project.string() + "\r\nhistory@" + project.string() + "\r\n");
  // From A's ROM words to B's: A's end and B's start.
  const size_t from = text.find("emulrom1@-cartA"), to = text.find("emulrom1@-cartB") - 2;
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to), '\0');
  session_.WriteFile(session_.SettingsPath(), text);
  const std::string kept = session_.SettingsPath().string() + ".1";

  Start({});
  MouseAside(session_);
  path shot = session_.Screenshot("settings-at-and-nul-run");
  ASSERT_FALSE(shot.empty());
  std::string console = gui::ReadFile(path(shot).replace_extension(".txt"));
  EXPECT_NE(console.find("may be the next configuration's"), std::string::npos) << console;
  const auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  EXPECT_EQ(launches[0], (std::vector<std::string>{"-command", "set user@host", (folder / "demo.rom").string()}));
  EXPECT_EQ(gui::WaitForFileBytes(kept, text), text);
  MouseAside(session_);
  shot = session_.Screenshot("settings-at-and-nul-run-saved");
  ASSERT_FALSE(shot.empty());
  console = gui::ReadFile(path(shot).replace_extension(".txt"));
  EXPECT_NE(console.find("The settings file " + session_.SettingsPath().string() +
                         " had damaged lines at start: it is kept as " + kept + ", and the settings are saved anew"),
            std::string::npos)
      << console;
  ExpectCleanClose();
  const std::string written = gui::ReadFile(session_.SettingsPath());
  for (const std::string& line :
       {"fileproj@" + project.string() + "\r\nmainproj@" + project.string() + "\r\nhistory@" + project.string() +
            "\r\n",
        "emulname@stand-in\r\nemulpath@" + emulator.string() + "\r\nemuladdp@\r\nemulrom1@-command \"set user@host\"\r\n",
        "emulname@A\r\nemulpath@/opt/a\r\nemuladdp@\r\nemulrom1@\r\nemulrom2@\r\nemuldsk1@\r\n"s,
        "emulname@configuration 3\r\nemulpath@\r\nemuladdp@\r\nemulrom1@-cartB\r\nemulrom2@\r\nemuldsk1@-diskB\r\n"s})
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in:\n" << written;
  EXPECT_EQ(gui::ReadFile(kept), text);
  EXPECT_FALSE(gui::fs::exists(session_.SettingsPath().string() + ".2"));
}

// A settings file the window cannot read (UTF-16, or binary bytes with one
// line that reads as a setting) is moved aside, not written over, when F5
// saves the settings; the console says where it went.
TEST_F(GuiProgram, AnUnreadableSettingsFileIsKeptWhenF5SavesTheSettings) {
  const path doc = session_.ProjectFolder() / "bad.msxproj";
  session_.WriteFile(doc, "Start:" + kCrLf + "  Bogus" + kCrLf);  // builds nothing, starts nothing
  std::string utf16 = "\xFF\xFE";
  for (char c : gui::SettingsText({})) utf16 += std::string{c, '\0'};
  const std::string binary = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\x01\n", 17) + "winwidth@640\r\n" +
                             std::string("\x07\0\x9C\n\0\n", 6);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"utf16", utf16}, {"binary", binary}};
  const std::string kept = session_.SettingsPath().string() + ".1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::fs::remove(kept);
    session_.WriteFile(session_.SettingsPath(), c.bytes);
    Start({doc.string()});
    ClickEditor(session_);
    session_.Key("F5");
    EXPECT_EQ(gui::WaitForFileBytes(kept, c.bytes), c.bytes);
    MouseAside(session_);
    const path shot = session_.Screenshot(std::string("settings-kept-") + c.name);
    ASSERT_FALSE(shot.empty());
    const std::string console = gui::ReadFile(path(shot).replace_extension(".txt"));
    EXPECT_NE(console.find("The settings file " + session_.SettingsPath().string() +
                           " could not be read at start: it is kept as " + kept + ", and the settings are saved anew"),
              std::string::npos)
        << console;
    const std::string written = gui::ReadFile(session_.SettingsPath());
    EXPECT_EQ(written.rfind("fileproj@" + doc.string() + "\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("emulname@openMSX C-BIOS\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("winwidth@640\r\n"), std::string::npos) << written;
    ExpectCleanClose();
    EXPECT_EQ(gui::ReadFile(kept), c.bytes);
    EXPECT_FALSE(gui::fs::exists(session_.SettingsPath().string() + ".2"));
  }
}

// FIND & REPLACE (Ctrl+F, the inputs, "Replace") and RENUM LINES (Project
// menu) change the document as they should; Ctrl+S saves the result.
TEST_F(GuiProgram, FindReplaceAndRenumberChangeTheDocument) {
  const path doc = session_.ProjectFolder() / "numbered.msxproj";
  // Keywords in the editor's own letter case, which it gives every word it colours.
  StartWith(doc, "10 Print X" + kCrLf + "20 Gosub 40" + kCrLf + "30 Goto 10" + kCrLf + "40 Return");
  ClickEditor(session_);
  session_.Key("ctrl+f");
  ReplaceInput(session_, kFindX + 150, kFindY + 49, "x");        // find text
  ReplaceInput(session_, kFindX + 150, kFindY + 79, "Y");        // replacement
  session_.Click(kFindX + 80 + 50, kFindY + 110 + 10);           // "Replace"
  MouseAside(session_);
  EXPECT_FALSE(session_.Screenshot("find-replace").empty());
  session_.Key("Escape");
  ChooseMenuItem(session_, 3, 126);                              // Project > Renum lines
  ReplaceInput(session_, kRenumX + 280, kRenumY + 59, "100");    // START LINE
  ReplaceInput(session_, kRenumX + 280, kRenumY + 89, "5");      // STEP
  MouseAside(session_);
  EXPECT_FALSE(session_.Screenshot("renum-dialog").empty());
  session_.Click(kRenumX + 75, kRenumY + 170);                   // "RENUM"
  ClickEditor(session_);
  session_.Key("ctrl+s");
  const std::string expected = "100 Print Y" + kCrLf + "105 Gosub 115" + kCrLf + "110 Goto 100" + kCrLf +
                               "115 Return";
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// SETTINGS (F2) and EMULATOR SETTINGS (F4) changes are written on close,
// read at the next start and used by its build: the saved assembly, the
// stack address and the emulator's extra option.
TEST_F(GuiProgram, SettingsDialogsSurviveARestart) {
  Start({PagesProjectWithStandIn().string()});
  session_.Key("F2");
  session_.Click(kSettingsX + 380, kSettingsY + 99);                   // Save .ASM File when RUN
  ReplaceInput(session_, kSettingsX + 400, kSettingsY + 59, "$C000");  // Stack Pointer ADDRESS
  MouseAside(session_);
  EXPECT_FALSE(session_.Screenshot("settings-dialog").empty());
  session_.Click(kSettingsX + 445, kSettingsY + 270);                  // OK
  session_.Key("F4");
  ReplaceInput(session_, kEmulatorX + 400, kEmulatorY + 256, "-extra");  // ROM add options
  MouseAside(session_);
  EXPECT_FALSE(session_.Screenshot("emulator-dialog").empty());
  session_.Click(kEmulatorX + 685, kEmulatorY + 395);                  // OK
  session_.Key("F1");                                                  // layout 2
  session_.Click(kLightButton + 12, kToolbarY);
  ExpectCleanClose();
  const std::string written = gui::ReadFile(session_.SettingsPath());
  for (const char* line : {"saveasm@1\r\n", "stackp@$C000\r\n", "emulrom2@-extra\r\n", "layout@1\r\n",
                           "theme@1\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in\n" << written;

  // No argument: the settings reopen the project.
  Start({});
  ExpectLooksLike("restart-light-layout2");
  const auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  const path rom = session_.ProjectFolder() / "demo.rom";
  EXPECT_EQ(launches[0], (std::vector<std::string>{rom.string(), "-extra"}));
  // (the assembly is written once the emulator is started: its record may come first)
  EXPECT_TRUE(gui::WaitForFile(session_.ProjectFolder() / "demo.asm", 30)) << session_.Program().Output();
  EXPECT_TRUE(gui::ReadFile(rom) == CommandLineImage(session_, "demo.msxproj", "ROM", {"-STACK=$C000"}))
      << "the ROMs differ";
  ExpectCleanClose();
}

// F5 with an openMSX configuration: the stand-in records its arguments and
// runs the ROM headless in openMSX, whose screen shows the program's lines.
TEST_F(GuiProgram, F5StartsOpenMsxOnTheRom) {
  const path runner = gui::TestsDir() / "e2e" / "msxrun.sh";
  if (gui::RunTool({runner.string(), "--check"}) != 0) GTEST_SKIP() << "openMSX or C-BIOS missing";
  const path doc = session_.ProjectFolder() / "hello.msxproj";
  gui::fs::copy_file(gui::TestsDir() / ".." / "examples" / "hello" / "hello.msxproj", doc);
  const path script = session_.Root() / "openmsx-stand-in.sh";
  const path screen = session_.Root() / "screen.txt";
  // Records the arguments, then runs the cartridge given after -cart on the
  // machine given after -machine.
  session_.WriteFile(script,
                     "#!/bin/sh\n" + RecordArguments(session_) +
                         "machine= rom=\n"
                         "while [ $# -gt 0 ]; do\n"
                         "  case $1 in -machine) machine=$2; shift ;; -cart) rom=$2; shift ;; esac; shift\n"
                         "done\n"
                         "'" + runner.string() + "' --machine \"$machine\" \"$rom\" 8 > '" + screen.string() +
                         ".part' 2>&1\n"
                         "mv '" + screen.string() + ".part' '" + screen.string() + "'\n");
  gui::fs::permissions(script, gui::fs::perms::owner_all);
  gui::Settings settings;
  settings.emulators = {{"openmsx", script.string(), "", "-machine C-BIOS_MSX1 -cart", "", "-diska", ""}};
  session_.WriteSettings(settings);
  Start({doc.string()});
  const auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  const path rom = session_.ProjectFolder() / "hello.rom";
  EXPECT_EQ(launches[0], (std::vector<std::string>{"-machine", "C-BIOS_MSX1", "-cart", rom.string()}));
  ASSERT_TRUE(gui::WaitForFile(screen, 60)) << "openMSX gave no screen";
  const std::string text = gui::ReadFile(screen);
  for (const char* shown : {"LINE 1", "NOT TWO", "LINE 3", "DONE"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " not on the screen:\n" << text;
  ExpectCleanClose();
}

// ---- Faults found by using the window as a new user would ----

// Centre of a character cell in the editor of layout 0 (zoom 5: cells of
// 9 x 18 pixels from (225, 74)).
constexpr int CellX(int column) { return 225 + 9 * column + 4; }
constexpr int CellY(int line) { return 74 + 18 * line + 9; }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

// Quick presses as xdotool makes them by default (12 ms apart, released at
// once) and a double click 60 ms apart all count, each with the modifiers
// it was pressed with.
TEST_F(GuiProgram, QuickPressesAndClicksAllCount) {
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) lines.push_back("w" + std::to_string(i));
  const path doc = session_.ProjectFolder() / "quick.msxproj";
  StartWith(doc, JoinLines(lines));
  session_.Click(CellX(0), CellY(0));
  session_.QuickKeys(std::vector<std::string>(9, "Down"));
  session_.Type("x");                    // line 9: "xw9"
  session_.Key("ctrl+z");
  session_.QuickKeys({"ctrl+y"});        // "xw9" again
  session_.MoveMouse(CellX(0), CellY(3));
  session_.QuickClicks(2, 60);           // selects "w3"
  session_.Type("Z");
  session_.Key("ctrl+s");
  lines[3] = "Z";
  lines[9] = "xw9";
  const std::string expected = JoinLines(lines);
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// The keyboard goes to a dialog's input while it is being edited (F2 opens
// SETTINGS with its first input editing), else to the document, wherever the
// mouse is; keys the input has no use for (arrows, Ctrl+Z, Ctrl+S) act in the
// document meanwhile. A click on Find uses what the input shows and gives
// the keyboard back to the document.
TEST_F(GuiProgram, KeyboardGoesToTheEditingInputElseToTheDocument) {
  const path doc = session_.ProjectFolder() / "keys.msxproj";
  StartWith(doc, JoinLines({"w0", "find 1", "w2", "find 2"}));
  session_.Click(CellX(2), CellY(0));
  session_.Type("12");                   // "w012", two undo steps
  session_.Key("F2");
  session_.MoveMouse(500, 300);          // over the document
  session_.Type("abc");                  // into the stack address, not the document
  session_.Key("Escape");                // the address is back to what it was
  session_.Click(kSettingsX + 445, kSettingsY + 270);  // OK
  session_.Key("ctrl+f");                // FIND & REPLACE, its input editing
  session_.Type("find");
  session_.Key("ctrl+z");                // "w01"
  session_.Key("ctrl+s");
  const std::string saved = JoinLines({"w01", "find 1", "w2", "find 2"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, saved), saved);
  session_.Key("Down", 2);               // to line 2: the search starts there
  session_.Click(kFindX + 45, kFindY + 120);  // "Find", without Enter
  session_.Type("X");                    // replaces the "find" that was found
  session_.Key("ctrl+s");
  const std::string expected = JoinLines({"w01", "find 1", "w2", "X 2"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
  const std::string settings = gui::ReadFile(session_.SettingsPath());
  EXPECT_NE(settings.find("stackp@$D800\r\n"), std::string::npos) << settings;
}

// A field typed into and left without Enter is in effect: the emulator
// dialog's ROM command line reaches the emulator after OK and F5. Its
// hyphens are legible at the dialog's size.
TEST_F(GuiProgram, DialogFieldsTakeEffectWithoutEnterAndShowTheirHyphens) {
  Start({PagesProjectWithStandIn().string()});
  session_.Key("F4");
  const int inputX = kEmulatorX + 200, inputY = kEmulatorY + 212;
  session_.Click(inputX + 200, inputY + 9);  // ROM Command line
  session_.Type("-machine C-BIOS_MSX2 -cart");
  MouseAside(session_);
  const path shot = session_.Screenshot("emulator-rom-command-line");
  ASSERT_FALSE(shot.empty());
  // The first hyphen's cell (half of the 28 x 40 glyph cell, before the
  // "m" that follows 8 pixels on): white ink on the input's grey.
  // A stroke two pixels thick and four wide at least.
  const gui::Picture picture = gui::LoadPicture(shot);
  int widestRow = 0, inked = 0;
  for (int y = inputY; y < inputY + 20; ++y) {
    int row = 0;
    for (int x = inputX; x < inputX + 7; ++x) {
      const auto c = picture.At(x, y);
      row += c[0] > 180 && c[1] > 180 && c[2] > 180;
    }
    widestRow = std::max(widestRow, row);
    inked += row;
  }
  EXPECT_GE(widestRow, 4) << "the hyphen is hardly drawn (see " << shot << ")";
  EXPECT_GE(inked, 8) << "the hyphen is hardly drawn (see " << shot << ")";
  session_.Click(kEmulatorX + 685, kEmulatorY + 395);  // OK
  const auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  const path rom = session_.ProjectFolder() / "demo.rom";
  EXPECT_EQ(launches[0], (std::vector<std::string>{"-machine", "C-BIOS_MSX2", "-cart", rom.string()}));
  ExpectCleanClose();
}

// The press that closes FIND & REPLACE with its close icon belongs to the
// dialog until the button is released: moved over the text while still
// held, it selects nothing there.
TEST_F(GuiProgram, APressThatClosesADialogIsNoDragBeneathIt) {
  std::vector<std::string> lines(10, std::string(100, 'a'));
  const path doc = session_.ProjectFolder() / "drag.msxproj";
  StartWith(doc, JoinLines(lines));
  session_.Click(CellX(0), CellY(0));
  session_.Key("ctrl+f");
  session_.MoveMouse(kFindX + 338, kFindY + 12);  // the close icon
  session_.ButtonDown();
  session_.MoveMouse(kFindX + 200, CellY(6));
  session_.MoveMouse(kFindX + 100, CellY(7));
  session_.ButtonUp();
  session_.Type("Z");
  session_.Key("ctrl+s");
  lines[0] = "Z" + lines[0];
  const std::string expected = JoinLines(lines);
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// After the window grows to the desktop's width (as a maximised window)
// the console is drawn over all of its new place, its text below the old
// height, and SETTINGS opens centred where a click on it lands.
TEST_F(GuiProgram, AResizedWindowIsDrawnAndClickedWhole) {
  Start({PagesProjectWithStandIn().string()});
  constexpr int kWide = 1280, kTall = 1000;
  session_.Resize(kWide, kTall);
  ASSERT_EQ(BuildAndRun(1).size(), 1u) << session_.Program().Output();
  path shot;
  gui::Picture picture;
  for (int attempt = 0; attempt < 10 && picture.width != kWide; ++attempt) {
    MouseAside(session_);
    shot = session_.Screenshot("resized-console");
    picture = gui::LoadPicture(shot);
  }
  ASSERT_EQ(picture.width, kWide) << shot;
  ASSERT_EQ(picture.height, kTall) << shot;
  // Layout 0: the console spans x 192..1280 below y 800.
  const int consoleX = kWide * 15 / 100, consoleY = kTall * 8 / 10;
  EXPECT_EQ(picture.At(kWide - 60, kTall - 60), (std::array<int, 3>{204, 204, 204})) << shot;
  int textPixels = 0;
  for (int y = consoleY + 26; y < consoleY + 100; ++y)
    for (int x = consoleX + 4; x < consoleX + 400; ++x) textPixels += picture.At(x, y)[0] < 60;
  EXPECT_GT(textPixels, 100) << "no console text below the old height (see " << shot << ")";

  session_.Key("F2");
  const int settingsX = (kWide - 500) / 2, settingsY = (kTall - 300) / 2;
  session_.Click(settingsX + 380, settingsY + 99);  // Save .ASM File when RUN
  session_.Click(settingsX + 445, settingsY + 270);  // OK
  ExpectCleanClose();
  const std::string settings = gui::ReadFile(session_.SettingsPath());
  EXPECT_NE(settings.find("saveasm@1\r\n"), std::string::npos) << settings;
}

// File > New Document with the project filter and a bare name makes a
// project with the filter's extension, which F5 builds; a document it
// cannot build is named in the console.
TEST_F(GuiProgram, ANewDocumentGetsItsTypesExtension) {
  Start({PagesProjectWithStandIn().string()});
  session_.Click(kNewButton + 12, kToolbarY);
  session_.Type((session_.ProjectFolder() / "count").string());
  session_.Key("Return");
  const path project = session_.ProjectFolder() / "count.msxproj";
  ASSERT_TRUE(gui::WaitForFile(project, 10)) << session_.Program().Output();
  EXPECT_FALSE(gui::fs::exists(session_.ProjectFolder() / "count"));
  auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  EXPECT_EQ(launches[0], std::vector<std::string>{(session_.ProjectFolder() / "count.rom").string()});

  // "All files" (the third type, Tab) keeps a bare name, which F5 cannot build.
  session_.Click(kNewButton + 12, kToolbarY);
  session_.Key("Tab", 2);
  session_.Type((session_.ProjectFolder() / "notes").string());
  session_.Key("Return");
  ASSERT_TRUE(gui::WaitForFile(session_.ProjectFolder() / "notes", 10)) << session_.Program().Output();
  ClickEditor(session_);
  session_.Key("F5");
  MouseAside(session_);
  const path shot = session_.Screenshot("cannot-build");
  ASSERT_FALSE(shot.empty());
  const std::string console = gui::ReadFile(path(shot).replace_extension(".txt"));
  EXPECT_NE(console.find("Cannot build notes"), std::string::npos) << console;
  ExpectCleanClose();
}

// Backspace on a double-clicked word removes the word only; pasted
// characters the 8-bit text cannot hold are one "?" each; renumbering twice
// keeps the lines and the text's end; F12 records where it left and landed,
// so Ctrl+Left and Ctrl+Right walk back to the call and forward again.
TEST_F(GuiProgram, EditingChangesOnlyWhatItShould) {
  const path doc = session_.ProjectFolder() / "numbered.msxproj";
  StartWith(doc, JoinLines({"10 Print \"PASTED 2\"", "20 Gosub 40", "30 End", "40 Return"}));
  session_.MoveMouse(CellX(11), CellY(0));
  session_.QuickClicks(2, 60);  // selects PASTED
  session_.Key("BackSpace");
  session_.Click(CellX(0), CellY(2));
  session_.Key("End");
  session_.SetClipboard("' caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC end");
  session_.Key("ctrl+v");
  for (int round = 0; round < 2; ++round) {
    ChooseMenuItem(session_, 3, 126);                   // Project > Renum lines (10, step 10)
    session_.Click(kRenumX + 75, kRenumY + 170);        // "RENUM"
  }
  session_.Click(CellX(9), CellY(1));                   // on "40" of "Gosub 40"
  session_.Key("F12");                                  // to "40 Return"
  session_.Key("ctrl+Left");                            // back to the call
  session_.Key("ctrl+Right");                           // forward to the definition
  session_.Type("Y");
  session_.Key("ctrl+s");
  const std::string expected =
      JoinLines({"10 Print \" 2\"", "20 Gosub 40", "30 End' caf\xE9 ? ?? end", "Y40 Return"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// Pixels of exactly this colour in the rectangle [x0, x1) x [y0, y1).
int CountColour(const gui::Picture& p, int x0, int y0, int x1, int y1, std::array<int, 3> rgb) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += p.At(x, y) == rgb;
  return n;
}

// A screenshot once the window has the size (the program may take some
// frames to follow a resize).
gui::Picture ShotOfSize(gui::Session& s, const std::string& name, int width, int height, path& shot) {
  gui::Picture picture;
  for (int attempt = 0; attempt < 20 && (picture.width != width || picture.height != height); ++attempt) {
    MouseAside(s);
    shot = s.Screenshot(name);
    picture = gui::LoadPicture(shot);
  }
  return picture;
}

// The tab strip shows the active tab (yellow) after opening many documents
// and after closing most of them; a window made smaller than the least size
// grows back with every toolbar button in reach; a dialog dragged past the
// window's corner keeps its title bar inside, where it can be grabbed
// again; the size the window has when File > Quit ends the program (nearly
// the desktop's width) is the one saved.
TEST_F(GuiProgram, EverythingStaysInReach) {
  gui::Settings settings;
  for (int i = 0; i < 12; ++i) {
    const path file = session_.ProjectFolder() / ("document" + std::to_string(i) + ".asm");
    session_.WriteFile(file, "; " + std::to_string(i) + kCrLf);
    settings.openFiles.push_back(file.string());
  }
  session_.WriteSettings(settings);
  Start({});
  constexpr std::array<int, 3> kActiveTab{204, 204, 0};
  path shot;
  gui::Picture picture = ShotOfSize(session_, "tabs-opened", kWidth, kHeight, shot);
  EXPECT_GT(CountColour(picture, 153, 54, kWidth - 44, 70, kActiveTab), 100) << "no active tab (see " << shot << ")";
  for (int i = 0; i < 12; ++i) session_.Click(kWidth - 10, 50 + 10);  // the strip's right arrow
  for (int i = 0; i < 10; ++i) ChooseMenuItem(session_, 0, 60);     // File > Close Document
  picture = ShotOfSize(session_, "tabs-closed", kWidth, kHeight, shot);
  EXPECT_GT(CountColour(picture, 153, 54, kWidth - 44, 70, kActiveTab), 100) << "no active tab (see " << shot << ")";

  session_.Resize(400, 300);
  picture = ShotOfSize(session_, "least-size", 800, 600, shot);
  ASSERT_EQ(picture.width, 800) << shot;
  ASSERT_EQ(picture.height, 600) << shot;
  session_.Click(464 + 12, kToolbarY);  // the Settings button, last but two
  // SETTINGS, centred, dragged by its title far past the bottom-right corner.
  int x = (800 - 500) / 2, y = (600 - 300) / 2;
  session_.MoveMouse(x + 250, y + 12);
  session_.ButtonDown();
  session_.MoveMouse(780, 590);
  session_.MoveMouse(1000, 900);
  session_.ButtonUp();
  // Its title bar lies along the bottom edge: grabbed there, it comes back.
  x = 800 - 500, y = 600 - 25;
  session_.MoveMouse(x + 250, y + 12);
  session_.ButtonDown();
  session_.MoveMouse(x + 150, 300);
  session_.MoveMouse(x + 50, 160 + 12);
  session_.ButtonUp();
  x -= 200, y = 160;
  session_.Click(x + 380, y + 99);  // Save .ASM File when RUN
  session_.Click(x + 445, y + 270);  // OK

  session_.Resize(1276, 668);
  ShotOfSize(session_, "nearly-desktop-wide", 1276, 668, shot);
  ChooseMenuItem(session_, 0, 124);  // File > Quit
  int code = -1;
  ASSERT_TRUE(session_.Program().WaitExit(60, &code)) << session_.Program().Output();
  EXPECT_EQ(code, 0);
  const std::string written = gui::ReadFile(session_.SettingsPath());
  for (const char* line : {"winwidth@1276\r\n", "winheight@668\r\n", "saveasm@1\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in\n" << written;
}

// Left edge of a tab of the editor sheet in layout 0, the tabs before it
// labelled as given (a modified document's label ends with "*").
int TabX(const std::vector<std::string>& labelsBefore) {
  app::c_myfont2 font;
  const std::string description = gui::ReadFile(gui::BuildDir() / "data" / "fonts" / "xfont2.txt");
  if (!font.ParseDescription(description)) return -1;
  int x = 153 + 2;
  for (const std::string& label : labelsBefore) x += font.TextWidth(String(label.begin(), label.end()), 128) + 40;
  return x;
}

// Overwrite mode at a line's end inserts: no line break is overwritten,
// also before a blank line.
TEST_F(GuiProgram, OverwriteAtALinesEndKeepsTheLineBreaks) {
  const path doc = session_.ProjectFolder() / "over.msxproj";
  StartWith(doc, JoinLines({"' first", "Print 1", "", "Print 2"}));
  session_.Click(CellX(0), CellY(0));
  session_.Key("Insert");
  session_.Key("End");
  session_.Type("XYZ");
  session_.Key("Down");
  session_.Key("End");
  session_.Type("Q");
  session_.Key("ctrl+s");
  const std::string expected = JoinLines({"' firstXYZ", "Print 1Q", "", "Print 2"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// Overwrite mode over a selection: a typed character and a pasted text
// replace the selection and keep what follows it; a pasted line break is
// inserted, without a selection too, and the characters after it go on
// overwriting the rest of the line.
TEST_F(GuiProgram, OverwriteOverASelectionKeepsTheTextAfterIt) {
  const path doc = session_.ProjectFolder() / "select.msxproj";
  StartWith(doc, JoinLines({"FBCD", "abcdef", "abcdefXY"}));
  session_.Click(CellX(0), CellY(0));
  session_.Key("Insert");
  session_.Key("shift+Right", 2);  // "FB"
  session_.Type("Z");
  session_.Click(CellX(1), CellY(1));
  session_.Key("shift+Right", 2);  // "bc"
  session_.SetClipboard("XY");
  session_.Key("ctrl+v");
  session_.Click(CellX(2), CellY(2));
  session_.SetClipboard("AB" + kCrLf + "CD");
  session_.Key("ctrl+v");
  session_.Key("ctrl+s");
  const std::string expected = JoinLines({"ZCD", "aXYdef", "abAB", "CDXY"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// Delete in the stack field adds nothing to it: after OK the settings keep
// $D800 and F5 builds the ROM the command line builds with that stack
// (its start-up code loads SP with it).
TEST_F(GuiProgram, DeleteInTheStackFieldKeepsTheStack) {
  Start({PagesProjectWithStandIn().string()});
  session_.Key("F2");
  session_.Click(kSettingsX + 400, kSettingsY + 59);  // Stack Pointer ADDRESS, "$D800"
  session_.Key("Delete", 2);
  session_.Click(kSettingsX + 445, kSettingsY + 270);  // OK
  const auto launches = BuildAndRun(1);
  ASSERT_EQ(launches.size(), 1u) << session_.Program().Output();
  const path rom = session_.ProjectFolder() / "demo.rom";
  const std::string romBytes = gui::ReadFile(rom);
  EXPECT_NE(romBytes.find(std::string("\x31\x00\xD8", 3)), std::string::npos) << "no ld sp,$D800 in the ROM";
  EXPECT_TRUE(romBytes == CommandLineImage(session_, "demo.msxproj", "ROM", {"-STACK=$D800"})) << "the ROMs differ";
  EXPECT_FALSE(romBytes == CommandLineImage(session_, "demo.msxproj", "ROM", {"-STACK=$8000"}));
  ExpectCleanClose();
  const std::string settings = gui::ReadFile(session_.SettingsPath());
  EXPECT_NE(settings.find("stackp@$D800\r\n"), std::string::npos) << settings;
}

// Letters above code 255, typed in another keyboard layout, are no keys:
// none breaks a line, deletes, indents or types another letter, in the
// document or in a dialog's field.
TEST_F(GuiProgram, LettersAboveCode255AreIgnoredWhenTyped) {
  const path doc = session_.ProjectFolder() / "letters.msxproj";
  StartWith(doc, JoinLines({"ab", "cd"}));
  // c caron, C and c circumflex, long s, l stroke, euro: low bytes CR, BS,
  // Tab, DEL, "B" and the not sign.
  const std::string wide = "\xC4\x8D\xC4\x88\xC4\x89\xC5\xBF\xC5\x82\xE2\x82\xAC";
  session_.Click(CellX(1), CellY(0));  // between "a" and "b"
  session_.Type("x" + wide + "y");
  session_.Key("F2");                  // the stack address "$D800", editing
  session_.Type("\xC4\x88\xC4\x88" + wide);
  session_.Key("Return");
  session_.Click(kSettingsX + 445, kSettingsY + 270);  // OK
  session_.Key("ctrl+s");
  const std::string expected = JoinLines({"axyb", "cd"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
  const std::string settings = gui::ReadFile(session_.SettingsPath());
  EXPECT_NE(settings.find("stackp@$D800\r\n"), std::string::npos) << settings;
}

// Twin views share their undo: typing in one tab, then in the other, and
// one Ctrl+Z back in the first takes back only the last character typed.
TEST_F(GuiProgram, UndoInATwinKeepsTheOtherTwinsTyping) {
  const path doc = session_.ProjectFolder() / "twin.msxproj";
  ASSERT_NO_FATAL_FAILURE(StartTwinViews(doc));
  ClickEditor(session_);  // the twin, opened last
  session_.Key("ctrl+a");
  session_.Type("A");
  const int first = TabX({}) + 20, second = TabX({"twin.msxproj*"}) + 20;
  session_.Click(first, 58);
  ClickEditor(session_);  // below the text: to its end
  session_.Type("1");
  session_.Click(second, 58);
  ClickEditor(session_);
  session_.Type("234");
  session_.Click(first, 58);
  session_.Key("ctrl+z");
  session_.Key("ctrl+s");
  EXPECT_EQ(gui::WaitForFileBytes(doc, "A123"), "A123");
  ExpectCleanClose();
}

// A search text across a line break: a selection taken by Ctrl+F and a
// pasted clipboard of two lines keep it (the field shows a mark for it),
// and Replace all replaces it with the rest.
TEST_F(GuiProgram, ASearchTextAcrossALineBreakIsReplacedWhole) {
  const path doc = session_.ProjectFolder() / "lines.msxproj";
  StartWith(doc, JoinLines({"name", "Print 1", "name", "Print 2", "x", "y", "x", "y"}));
  session_.Click(CellX(0), CellY(0));
  session_.Key("shift+Down");
  session_.Key("shift+Right", 5);  // "name", the line break and "Print"
  session_.Key("ctrl+f");
  MouseAside(session_);
  const path shot = session_.Screenshot("find-across-lines");
  ASSERT_FALSE(shot.empty());
  // The mark, in orange, fifth in the field at (kFindX + 100, kFindY + 40).
  const gui::Picture picture = gui::LoadPicture(shot);
  EXPECT_GT(CountColour(picture, kFindX + 132, kFindY + 40, kFindX + 140, kFindY + 58, {255, 153, 0}), 4)
      << "no line break mark in the find field (see " << shot << ")";
  ReplaceInput(session_, kFindX + 150, kFindY + 79, "Z");  // replacement
  session_.Click(kFindX + 190 + 70, kFindY + 110 + 10);     // "Replace all"
  session_.Key("Return");                                   // its count's message
  session_.SetClipboard("x\ny");
  session_.Click(kFindX + 150, kFindY + 49);  // find text, emptied and pasted
  session_.Key("BackSpace", 14);
  session_.Key("ctrl+v");
  session_.Key("Return");
  ReplaceInput(session_, kFindX + 150, kFindY + 79, "W");
  session_.Click(kFindX + 190 + 70, kFindY + 110 + 10);
  session_.Key("Return");
  ClickEditor(session_);
  session_.Key("ctrl+s");
  const std::string expected = JoinLines({"Z 1", "Z 2", "W", "W"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

// After typing, a paste, Backspace or overwriting, Shift+arrow and
// Shift+End select from the cursor, not from where the edit began; new
// typing after an undo is kept by Ctrl+Y, which then has nothing to redo.
TEST_F(GuiProgram, ShiftSelectsFromTheCursorAfterAnEditAndRedoKeepsNewTyping) {
  const path doc = session_.ProjectFolder() / "after.msxproj";
  StartWith(doc, JoinLines({"' Int", "rest", "abcdef", "one", ""}));
  session_.Click(CellX(0), CellY(0));
  session_.Key("End");
  session_.Type(" KLM");
  session_.Key("shift+Left");  // "M"
  session_.Type("W");
  session_.Key("Down");
  session_.Key("Home");
  session_.Type("QQ");
  session_.Key("shift+End");  // "rest"
  session_.Key("Delete");
  session_.Key("Down");
  session_.Key("End");
  session_.Key("BackSpace");
  session_.Key("shift+Left");  // "e"
  session_.Type("V");
  session_.Key("Down");
  session_.Key("Home");
  session_.Key("Insert");
  session_.Type("ZY");
  session_.Key("shift+Right");  // "e"
  session_.Type("P");
  session_.Key("Insert");
  session_.Key("Down");
  session_.SetClipboard("ABCDEF");
  session_.Key("ctrl+v");
  session_.Key("shift+Left");  // "F"
  session_.Type("G");
  session_.Type("xyz");
  session_.Key("ctrl+z", 2);
  session_.Type("X");
  session_.Key("ctrl+y");  // nothing to redo
  session_.Key("ctrl+s");
  const std::string expected = JoinLines({"' Int KLW", "QQ", "abcdV", "ZYP", "ABCDEGxX"});
  EXPECT_EQ(gui::WaitForFileBytes(doc, expected), expected);
  ExpectCleanClose();
}

}  // namespace
