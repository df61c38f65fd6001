/*
 * Tests the modal message box and the file requester by driving them through a scripted modal
 * host. Each RunModalFrame clears held keys, runs one frame's input setter and then the window's
 * draw callback, and returns false once the script runs out, which the windows treat as being
 * closed. The Modal fixture installs a recording renderer and that host as globals, so tests check
 * the answer, how many frames were used, what input is left afterwards and which draw calls were
 * logged. The Files fixture adds a per-process temporary folder for filter parsing, listing,
 * keyboard, mouse and paste choosing, layout, and the zenity path through a script placed on PATH.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/file_requester_window.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/message_box_window.h"
#include "app/modal.h"
#include "app/requesters.h"
#include "app/ui_state.h"
#include "editor/input.h"
#include "platform/recording_renderer.h"

namespace {

namespace fs = std::filesystem;
using editor::g_input;
using Frame = std::function<void()>;

// Plays one scripted frame of input per RunModalFrame, then says the window
// is closing.
struct ScriptedHost : app::ModalHost {
  // Frames run in order. Tests compare next with the expected count to show that the window
  // returned on the answering frame and read no further frames.
  std::vector<Frame> frames;
  size_t next = 0;
  // Only held keys are cleared here. Hits, typed text and mouse flags from a frame stay set unless
  // the window under test clears them, and the checks on mouseClicked and Enter hits after each
  // answer rely on that.
  bool RunModalFrame(const std::function<void()>& draw) override {
    // Running out of script is how a test closes the window: the "window closes" cases expect -1
    // from a confirm and an empty path from the requester.
    if (next >= frames.size()) return false;
    g_input.held.fill(false);
    frames[next++]();
    draw();
    return true;
  }
};

Frame Idle() { return [] {}; }
// The optional modifier is marked held only for this frame, because the host clears held before
// each frame.
Frame Hit(int vk, int held = 0) {
  return [=] {
    g_input.hits[vk] = 1;
    if (held) g_input.held[held] = true;
  };
}
// Setting both clicked and down models a press that begins in this frame.
Frame Click(int x, int y) {
  return [=] {
    g_input.mouseX = x, g_input.mouseY = y;
    g_input.mouseClicked = g_input.mouseDown = true;
  };
}
// A '\b' in the text reaches the window as a typed unit, and the Backspace case shows it deletes
// the character before it.
Frame Typed(const String& text) {
  return [=] {
    for (char16_t c : text) g_input.typed.push_back(c);
  };
}

constexpr int kEsc = 27, kN = 78, kSpace = 32;

class Modal : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InitUiGlobals();
    g_input = editor::InputState();
    app::g_glyphImage = app::g_iconImage = platform::Image();  // logged as "?"
    app::g_renderer = &renderer;
    app::g_modalHost = &host;
  }
  // Globals are reset so later tests never see this fixture's renderer, host or a clipboard
  // installed by the paste test.
  void TearDown() override {
    app::g_modalHost = nullptr;
    app::g_renderer = nullptr;
    editor::g_clipboard = nullptr;
    g_input = editor::InputState();
  }
  // Replaces the script and rewinds it, so one fixture can ask several questions in a row.
  void Play(std::vector<Frame> frames) {
    host.frames = std::move(frames);
    host.next = 0;
  }
  // Matches whole logged lines only, so expectations must give the exact format.
  bool Logged(const std::string& line) const {
    return std::find(renderer.log.begin(), renderer.log.end(), line) != renderer.log.end();
  }
  platform::RecordingRenderer renderer;
  ScriptedHost host;
  app::MessageBoxWindow boxes;
};

// Buttons in left-to-right order: Tab from YES reaches NO, and two Rights reach CANCEL.
const std::vector<std::pair<String, int>> kYesNoCancel = {{u"YES", 1}, {u"NO", 0}, {u"CANCEL", -1}};

TEST_F(Modal, ConfirmAnswersByKeyAndMouse) {
  // LayOut is static, so button rectangles are known without opening a window. Clicks land one
  // pixel inside a button's top-left corner.
  const auto l = app::MessageBoxWindow::LayOut(u"Save?", kYesNoCancel);
  auto at = [&](int i) { return Click(l.buttons[i].x + 1, l.buttons[i].y + 1); };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    int answer;
    size_t framesUsed;
  };
  // Focus starts on YES. Shift+Tab from YES wraps to CANCEL, and Left twice goes YES, CANCEL, NO,
  // giving 0. A hit count of 2 moves twice in one frame. A click exactly on a button's left edge
  // does not answer, so Esc in the next frame gives -1.
  const std::vector<Case> cases = {
      {"Enter", {Hit(editor::kKeyEnter)}, 1, 1},
      {"Space", {Idle(), Hit(kSpace)}, 1, 2},
      {"Esc", {Hit(kEsc)}, -1, 1},
      {"Y", {Hit(editor::kKeyY)}, 1, 1},
      {"N", {Hit(kN)}, 0, 1},
      {"Tab Enter", {Hit(editor::kKeyTab), Hit(editor::kKeyEnter)}, 0, 2},
      {"Shift+Tab Enter", {Hit(editor::kKeyTab, editor::kKeyShift), Hit(editor::kKeyEnter)}, -1, 2},
      {"Right Right Enter", {Hit(editor::kKeyRight), Hit(editor::kKeyRight), Hit(editor::kKeyEnter)}, -1, 3},
      {"Left wraps", {Hit(editor::kKeyLeft), Hit(editor::kKeyLeft), Hit(editor::kKeyEnter)}, 0, 3},
      {"two quick Right in one frame", {[] { g_input.hits[editor::kKeyRight] = 2; }, Hit(editor::kKeyEnter)}, -1, 2},
      {"click YES", {at(0)}, 1, 1},
      {"click NO", {Idle(), at(1)}, 0, 2},
      {"click CANCEL", {at(2)}, -1, 1},
      {"click the edge", {Click(l.buttons[1].x, l.buttons[1].y + 5), Hit(kEsc)}, -1, 2},
      {"window closes", {Idle(), Idle()}, -1, 2},
  };
  // The same box and input state carry across cases, so each case also proves the previous answer
  // left no click or Enter behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.frames);
    EXPECT_EQ(boxes.ReqConfirm(u"Save project", u"Save?", true), c.answer);
    EXPECT_EQ(host.next, c.framesUsed);
    EXPECT_FALSE(g_input.mouseClicked);  // the answer's click reaches nothing else
    EXPECT_EQ(g_input.Hits(editor::kKeyEnter), 0);
  }
}

// The button that answered may still be held when the question is gone:
// its press is over for everything beneath (no drag in the text).
TEST_F(Modal, TheAnsweringPressEndsWithTheQuestion) {
  const auto l = app::MessageBoxWindow::LayOut(u"Save?", kYesNoCancel);
  // Clicking NO answers 0 while mouseDown stays true, as if the button were still held.
  Play({Click(l.buttons[1].x + 1, l.buttons[1].y + 1)});
  EXPECT_EQ(boxes.ReqConfirm(u"Save project", u"Save?", true), 0);
  EXPECT_TRUE(g_input.pressTaken);
  // The mouse is released before the second question. The check below then shows that an answer
  // given by key with the mouse up leaves pressTaken clear.
  g_input.mouseDown = false;
  Play({Hit(editor::kKeyEnter)});
  EXPECT_EQ(boxes.ReqConfirm(u"Save project", u"Save?", true), 1);
  EXPECT_FALSE(g_input.pressTaken);
}

TEST_F(Modal, TheAskingUpdatesKeysDoNotAnswer) {
  // Input left over from before the question must not answer it. The idle first frame would
  // otherwise see this Enter, but the answer only comes from N in frame two.
  g_input.hits[editor::kKeyEnter] = 1;  // the Enter that led to the question
  g_input.typed.push_back(13);
  Play({Idle(), Hit(kN)});
  EXPECT_EQ(boxes.ReqConfirm(u"T", u"x", false), 0);
  EXPECT_EQ(host.next, 2u);
}

TEST_F(Modal, NotifyEndsOnOkOnly) {
  const auto l = app::MessageBoxWindow::LayOut(u"3 strings replaced", {{u"OK", 0}});
  ASSERT_EQ(l.buttons.size(), 1u);
  // N, Y and Tab each leave the notify box open. Only the click on OK in the fourth frame ends it.
  Play({Hit(kN), Hit(editor::kKeyY), Hit(editor::kKeyTab), Click(l.buttons[0].x + 2, l.buttons[0].y + 2)});
  boxes.ReqNotify(u"All Strings Replaced", u"3 strings replaced", false);
  EXPECT_EQ(host.next, 4u);
  Play({Hit(kEsc)});
  boxes.ReqNotify(u"x", u"y", true);
  EXPECT_EQ(host.next, 1u);
}

TEST_F(Modal, DrawsTitleIconTextAndButtons) {
  // Box x is (800 - 360) / 2 = 220. The button row, 294 wide, starts (360 - 294) / 2 = 33 px in,
  // and buttons are 102 apart.
  app::g_deviceWidth = 800, app::g_deviceHeight = 600;
  const auto l = app::MessageBoxWindow::LayOut(u"Do you want to save?", kYesNoCancel);
  // 360 wide (three buttons and the text fit), centred.
  EXPECT_EQ(l.w, 360);
  EXPECT_EQ(l.x, 220);
  EXPECT_EQ(l.buttons[0].x, l.x + (360 - 294) / 2);
  EXPECT_EQ(l.buttons[1].x - l.buttons[0].x, 102);
  Play({Hit(kEsc)});
  boxes.ReqConfirm(u"save project", u"Do you want to save?", false);
  // The screen is dimmed first, then the 25-high title bar is drawn across the box width.
  EXPECT_TRUE(Logged("alpha 0.4"));
  EXPECT_TRUE(Logged("rect 0,0 800x600"));
  EXPECT_TRUE(Logged("color 94,180,230"));
  EXPECT_TRUE(Logged("rect " + std::to_string(l.x) + "," + std::to_string(l.y) + " 360x25"));
  // "S" of the upper-cased title (83: column 19, row 2) at the title's place.
  EXPECT_TRUE(Logged("image ? 532,92 28x40 at " + std::to_string(l.x + 5) + "," +
                     std::to_string(l.y + 4) + " scale 0.5,0.5"));
  // A non-serious confirm draws a 36x36 ellipse at the icon position from the layout.
  EXPECT_TRUE(Logged("ellipse " + std::to_string(l.iconX) + "," + std::to_string(l.iconY) + " 36x36"));

  renderer.log.clear();
  Play({Hit(kEsc)});
  boxes.ReqConfirm(u"x", u"y", true);  // serious: the warning triangle, no circle
  EXPECT_TRUE(Logged("color 255,204,0"));
  EXPECT_TRUE(std::none_of(renderer.log.begin(), renderer.log.end(),
                           [](const std::string& s) { return s.rfind("ellipse", 0) == 0; }));
}

TEST_F(Modal, TextWrapsAtLineBreaksAndBetweenWords) {
  // Wrapping breaks at spaces and hard-splits longer words at the width. It accepts CRLF or LF
  // without adding a trailing empty line. An empty text still yields one empty line.
  EXPECT_EQ(app::WrapText(u"ab cd ef", 5), (std::vector<String>{u"ab cd", u"ef"}));
  EXPECT_EQ(app::WrapText(u"abcdefgh", 3), (std::vector<String>{u"abc", u"def", u"gh"}));
  EXPECT_EQ(app::WrapText(u"a\r\nb\nc\r\n", 10), (std::vector<String>{u"a", u"b", u"c"}));
  EXPECT_EQ(app::WrapText(u"", 10), (std::vector<String>{u""}));
  // On a 300-wide device, 200 characters must wrap into several lines. The test bounds each line
  // at 100 plus 9 per character, within the box width.
  app::g_deviceWidth = 300;  // narrower than the box would like
  const auto l = app::MessageBoxWindow::LayOut(String(200, u'x'), kYesNoCancel);
  EXPECT_GT(l.lines.size(), 1u);
  for (const String& line : l.lines) EXPECT_LE(100 + 9 * static_cast<int>(line.size()), l.w);
}

TEST_F(Modal, HeadlessAnswersCancelAndEmpty) {
  // With no host and no renderer, a confirm answers -1, a notify returns, and the requester
  // returns an empty path.
  app::g_modalHost = nullptr;
  app::g_renderer = nullptr;
  EXPECT_EQ(boxes.ReqConfirm(u"T", u"x", true), -1);
  boxes.ReqNotify(u"T", u"x", false);
  app::FileRequesterWindow files;
  EXPECT_EQ(files.ReqFile(u"Open File", u"", false, u""), u"");
  // Through the installable entry points, with and without the windows.
  editor::g_messageBoxes = nullptr;
  app::g_fileRequester = nullptr;
  EXPECT_EQ(app::ReqConfirm(u"T", u"x", true), -1);
  editor::g_messageBoxes = &boxes;
  app::g_fileRequester = &files;
  EXPECT_EQ(app::ReqConfirm(u"T", u"x", true), -1);
  EXPECT_EQ(app::ReqFile(u"T", u"", true, u""), u"");
  editor::g_messageBoxes = nullptr;
  app::g_fileRequester = nullptr;
}

// A folder with files of several types, a subfolder and a hidden file.
class Files : public Modal {
 protected:
  void SetUp() override {
    Modal::SetUp();
    // The process id keeps parallel test runs apart. remove_all clears any folder left by an
    // earlier run.
    dir = fs::temp_directory_path() / ("vorlane_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    // The set covers an upper-case extension, a project, an unmatched .txt, a dot file and a file
    // one level down.
    for (const char* n : {"b.asm", "A.Z80", "game.msxproj", "notes.txt", ".hidden", "sub/inner.asm"})
      std::ofstream(dir / n) << "x";
    folder = platform::WidenBytes(dir.string());
  }
  void TearDown() override {
    fs::remove_all(dir);
    Modal::TearDown();
  }
  // Folders get a trailing '/' so a listing compares as plain strings.
  static std::vector<std::string> Names(const app::FileChooser& c) {
    std::vector<std::string> names;
    for (const auto& e : c.entries) names.push_back(e.folder ? e.name + "/" : e.name);
    return names;
  }
  // The initial path ends in '/', so the chooser opens in the folder with an empty name.
  String Ask(std::vector<Frame> frames, bool save = false, const String& filter = kFilter) {
    Play(std::move(frames));
    return requester.ReqFile(u"Open File", filter, save, folder + u"/");
  }
  // Two entries, each a description before ':' and extensions after it. Parsing appends "All files
  // (*)" as index 2.
  static constexpr const char16_t* kFilter =
      u"MSX Project(*.msxproj):msxproj;Assembler(*.asm *.z80):asm,z80";
  fs::path dir;
  String folder;
  app::FileRequesterWindow requester;
};

TEST_F(Files, FilterSyntax) {
  struct Case {
    String filter;
    std::vector<std::pair<String, std::vector<std::string>>> entries;
  };
  // Extensions are lower-cased and stripped of "*." and spaces, and empty segments are dropped. A
  // bare "*.exe" serves as both description and extension. An entry accepting "*" suppresses the
  // appended all-files entry.
  const std::vector<Case> cases = {
      {u"", {{u"All files (*)", {}}}},
      {u"P(*.msxproj):msxproj;A:asm,Z80",
       {{u"P(*.msxproj)", {"msxproj"}}, {u"A", {"asm", "z80"}}, {u"All files (*)", {}}}},
      {u"*.exe", {{u"*.exe", {"exe"}}, {u"All files (*)", {}}}},
      {u"Any:*;B:bin", {{u"Any", {}}, {u"B", {"bin"}}}},
      {u";;X: *.a  *.b ;", {{u"X", {"a", "b"}}, {u"All files (*)", {}}}},
  };
  for (const Case& c : cases) {
    const auto parsed = app::ParseFileFilter(c.filter);
    ASSERT_EQ(parsed.size(), c.entries.size()) << platform::NarrowToBytes(c.filter);
    for (size_t i = 0; i < parsed.size(); ++i) {
      EXPECT_EQ(parsed[i].description, c.entries[i].first);
      EXPECT_EQ(parsed[i].extensions, c.entries[i].second);
    }
  }
  const app::FileFilterEntry asmOnly{u"A", {"asm"}};
  // The match is case-insensitive on the last extension. A name with no dot, one that is only
  // ".asm", or one ending in another extension is rejected.
  EXPECT_TRUE(app::FilterAccepts(asmOnly, "X.ASM"));
  EXPECT_FALSE(app::FilterAccepts(asmOnly, "asm"));
  EXPECT_FALSE(app::FilterAccepts(asmOnly, ".asm"));
  EXPECT_FALSE(app::FilterAccepts(asmOnly, "x.asm.bak"));
}

TEST_F(Files, ListingFollowsTheFilter) {
  app::FileChooser c(u"Open File", kFilter, false, folder);
  // The trailing '/' of the initial path is dropped. ".." comes first, then folders, then files
  // matching the first filter. The dot file is never listed.
  EXPECT_EQ(c.folder, dir.string());
  EXPECT_EQ(Names(c), (std::vector<std::string>{"../", "sub/", "game.msxproj"}));
  Play({Hit(editor::kKeyTab)});
  // Running one host frame by hand puts the Tab into g_input before Step reads it, moving to the
  // assembler filter.
  host.RunModalFrame([] {});
  c.Step();
  EXPECT_EQ(Names(c), (std::vector<std::string>{"../", "sub/", "A.Z80", "b.asm"}));
  c.filterIndex = 2;
  // Re-entering the current folder reloads the listing under the all-files filter.
  c.ChangeFolder(c.folder);
  EXPECT_EQ(Names(c), (std::vector<std::string>{"../", "sub/", "A.Z80", "b.asm", "game.msxproj", "notes.txt"}));
  // A failed change returns false, keeps the old folder and sets a status message.
  EXPECT_FALSE(c.ChangeFolder((dir / "missing").string()));
  EXPECT_EQ(c.folder, dir.string());
  EXPECT_FALSE(c.status.empty());
}

TEST_F(Files, ChoosingByKeyboard) {
  const String inSub = platform::WidenBytes((dir / "sub" / "inner.asm").string());
  const String game = folder + u"/game.msxproj";
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    String result;
    bool save = false;
  };
  // Three Downs reach game.msxproj on the third row, so the first Down selects the first row. In
  // open mode a missing file keeps the window open until Esc. Save mode takes a new name, but not
  // one inside a missing folder.
  const std::vector<Case> cases = {
      {"typed name", {Typed(u"game.msxproj"), Hit(editor::kKeyEnter)}, game},
      {"Esc", {Typed(u"game"), Hit(kEsc)}, u""},
      {"Backspace", {Typed(u"game.msxprojj\b"), Hit(editor::kKeyEnter)}, game},
      {"Down to the file", {Hit(editor::kKeyDown), Hit(editor::kKeyDown), Hit(editor::kKeyDown), Hit(editor::kKeyEnter)}, game},
      {"End", {Hit(editor::kKeyEnd), Hit(editor::kKeyEnter)}, game},
      {"into a folder and a file there",
       {Hit(editor::kKeyDown), Hit(editor::kKeyDown), Hit(editor::kKeyEnter), Typed(u"inner.asm"),
        Hit(editor::kKeyEnter)},
       inSub},
      {"typed folder, then up again",
       {Typed(u"sub"), Hit(editor::kKeyEnter), Typed(u".."), Hit(editor::kKeyEnter), Typed(u"game.msxproj"),
        Hit(editor::kKeyEnter)},
       game},
      {"absolute path", {Typed(inSub), Hit(editor::kKeyEnter)}, inSub},
      {"missing file stays open", {Typed(u"nope.asm"), Hit(editor::kKeyEnter), Hit(kEsc)}, u""},
      {"save a new name", {Typed(u"new.asm"), Hit(editor::kKeyEnter)}, folder + u"/new.asm", true},
      {"save into a missing folder", {Typed(u"no/new.asm"), Hit(editor::kKeyEnter), Hit(kEsc)}, u"", true},
      {"window closes", {Typed(u"game.msxproj")}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t frames = c.frames.size();
    EXPECT_EQ(Ask(c.frames, c.save), c.result);
    EXPECT_EQ(host.next, frames);
  }
}

TEST_F(Files, PasteTakesTheFirstLine) {
  struct Clip : editor::Clipboard {
    // Paste keeps only the text before the first line break.
    String GetText() override { return u"game.msxproj\r\nmore"; }
    void SetText(const String&) override {}
  } clip;
  editor::g_clipboard = &clip;
  EXPECT_EQ(Ask({Hit(editor::kKeyV, editor::kKeyCtrl), Hit(editor::kKeyEnter)}), folder + u"/game.msxproj");
  // On a slow machine Ctrl can be down and up again before the update that
  // sees the V: the press still carries it.
  auto pressed = [](int vk, int mods) -> Frame {
    return [=] {
      g_input.hits[vk] = 1;
      g_input.presses.push_back({vk, mods, 0});
    };
  };
  EXPECT_EQ(Ask({pressed(editor::kKeyV, editor::kModCtrl), Hit(editor::kKeyEnter)}), folder + u"/game.msxproj");
  // Shift+Insert pastes as well.
  EXPECT_EQ(Ask({pressed(editor::kKeyInsert, editor::kModShift), Hit(editor::kKeyEnter)}),
            folder + u"/game.msxproj");
}

TEST_F(Files, ChoosingByMouse) {
  // A chooser built with the same arguments gives the layout the requester will use. Each row is
  // kRowHeight high, and clicks land 5 px inside.
  app::FileChooser probe(u"Open File", kFilter, false, folder);
  const auto l = probe.LayOut();
  auto row = [&](int i) { return Click(l.listX + 5, l.listY + i * app::FileChooser::kRowHeight + 5); };
  const String game = folder + u"/game.msxproj";
  // Rows: "..", "sub/", "game.msxproj".
  EXPECT_EQ(Ask({row(2), Idle(), row(2)}), game);  // a second click opens
  EXPECT_EQ(Ask({row(2), Click(l.acceptX + 5, l.buttonY + 5)}), game);
  EXPECT_EQ(Ask({row(2), Click(l.cancelX + 5, l.buttonY + 5)}), u"");
  // The type button shows assembler files; a click in the empty list area does nothing.
  EXPECT_EQ(Ask({Click(l.filterX + 5, l.buttonY + 5), row(3), row(3)}), folder + u"/b.asm");
  EXPECT_EQ(Ask({row(10), Hit(editor::kKeyEnter), Hit(kEsc)}), u"");
  // Double clicks go into a folder and back out.
  EXPECT_EQ(Ask({row(1), row(1), row(0), row(0), row(2), row(2)}), game);
}

TEST_F(Files, InitialPathAndDrawing) {
  app::g_deviceWidth = 800, app::g_deviceHeight = 600;
  Play({Hit(editor::kKeyEnter)});
  // In save mode a full initial path pre-fills the name, so Enter alone returns it.
  EXPECT_EQ(requester.ReqFile(u"New File", u"", true, folder + u"/b.asm"), folder + u"/b.asm");
  // The file named in the initial path need not exist: its folder opens with the name filled in.
  app::FileChooser c(u"Select emulator", u"*.exe", false, folder + u"/sub/none.exe");
  EXPECT_EQ(c.folder, (dir / "sub").string());
  EXPECT_EQ(c.name, u"none.exe");
  const auto l = c.LayOut();
  // 640 wide on an 800-wide device gives x = 80.
  EXPECT_EQ(l.w, 640);
  EXPECT_EQ(l.x, 80);
  renderer.log.clear();
  // Selecting row 0 draws a listW by 20 highlight at the list's top.
  c.Select(0);
  c.Draw();
  EXPECT_TRUE(Logged("rect 80,70 640x25"));  // title bar
  EXPECT_TRUE(Logged("rect " + std::to_string(l.listX) + "," + std::to_string(l.listY) + " " +
                     std::to_string(l.listW) + "x20"));  // the selected row
  EXPECT_TRUE(Logged("rect " + std::to_string(l.acceptX) + "," + std::to_string(l.buttonY) + " 90x30"));
}

TEST_F(Files, ZenityThroughAnArgumentVector) {
  // Each filter becomes "description | *.ext ...", with the all-files entry last. An empty filter
  // adds no --file-filter at all. A save path with a space stays a single --filename argument.
  EXPECT_EQ(app::ZenityArguments(u"Open File", u"P:msxproj;A:asm,z80", false, u""),
            (std::vector<std::string>{"--file-selection", "--title=Open File", "--file-filter=P | *.msxproj",
                                      "--file-filter=A | *.asm *.z80", "--file-filter=All files (*) | *"}));
  EXPECT_EQ(app::ZenityArguments(u"New File", u"", true, u"/a b/c"),
            (std::vector<std::string>{"--file-selection", "--title=New File", "--save", "--filename=/a b/c"}));

  // A stand-in zenity that records its arguments and answers with a path.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  {
    std::ofstream script(bin / "zenity");
    // The script writes each argument it gets on its own line, then prints the path the requester
    // should return.
    script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (dir / "args").string()
           << "\"\necho /chosen/file.asm\n";
  }
  // owner_all makes the script executable.
  fs::permissions(bin / "zenity", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The bin folder is put first so its zenity is found before any other. VORLANE_ZENITY routes
  // ReqFile through the external program here.
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  setenv("VORLANE_ZENITY", "1", 1);
  // Frames of 5 ms while zenity runs.
  Play(std::vector<Frame>(1000, [] { ::usleep(5000); }));
  const String chosen = requester.ReqFile(u"Open; File", u"", false, u"");
  // The environment is restored before any expectation, so a failure cannot leave PATH changed for
  // later tests.
  unsetenv("VORLANE_ZENITY");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(chosen, u"/chosen/file.asm");
  std::ifstream args(dir / "args");
  std::string line1, line2;
  std::getline(args, line1);
  std::getline(args, line2);
  EXPECT_EQ(line1, "--file-selection");
  // The semicolon survives inside one argument, showing that arguments reach the program as a
  // vector rather than through a shell.
  EXPECT_EQ(line2, "--title=Open; File");  // one argument, no shell
}

}  // namespace
