// The environment without a display: start-up with a fake window, the
// routing of scripted updates through the real menus, dialogs and editor,
// and the frame drawn into a recording renderer.
#include "app/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/clipboard_window.h"
#include "app/dialog_controls.h"
#include "app/dialogs.h"
#include "app/emulator_configs.h"
#include "app/layout.h"
#include "app/menus.h"
#include "app/modal.h"
#include "app/scaled_renderer.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "app/ui_state.h"
#include "core/console.h"
#include "core/globals.h"
#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "platform/input.h"
#include "platform/recording_renderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEsc = 27, kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115;

class FakeWindow : public app::ProgramWindow {
 public:
  bool Open(const std::string& t, int w, int h, std::string& error) override {
    title = t;
    openedWidth = w, openedHeight = h;
    width = w, height = h;
    if (!openWorks) error = "Cannot open the window (no display?)";
    return openWorks;
  }
  void DesktopSize(int& w, int& h) override { w = 1920, h = 1080; }
  void SetSize(int w, int h) override { width = w, height = h, sizes.push_back({w, h}); }
  int Width() override { return width; }
  int Height() override { return height; }
  platform::Renderer& Renderer() override { return renderer; }
  void Run() override {
    ++runs;
    if (script) script();
  }
  void Close() override { closed = true; }
  bool ModalFrame(const std::function<void()>&) override { return false; }
  bool Maximized() override { return maximized; }
  void SetMinimumSize(int w, int h) override { minWidth = w, minHeight = h; }

  bool openWorks = true, maximized = false;
  int minWidth = 0, minHeight = 0;
  std::string title;
  int openedWidth = 0, openedHeight = 0, width = 0, height = 0, runs = 0;
  bool closed = false;
  std::vector<std::pair<int, int>> sizes;
  std::function<void()> script;
  platform::RecordingRenderer renderer;
};

// One update's input: keys held and pressed, the mouse, typed characters.
struct Input {
  std::vector<int> held, hit;
  int x = 600, y = 300;
  bool button = false;
  std::u32string typed;
  Input& Hit(int k) { return hit.push_back(k), *this; }
  Input& Held(int k) { return held.push_back(k), *this; }
  Input& At(int mx, int my) { return x = mx, y = my, *this; }
  Input& Down() { return button = true, *this; }
  Input& Type(std::u32string t) { return typed = std::move(t), *this; }
};

void Update(const Input& in) {
  platform::InputSnapshot s;
  for (int k : in.held) s.held[k] = true;
  for (int k : in.hit) s.held[k] = true, s.hits[k] = 1;
  s.held[1] = in.button;
  s.mouseX = in.x, s.mouseY = in.y;
  app::RunUpdate(s, in.typed);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlane_shell_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config");
    Remember("XDG_CONFIG_HOME", (dir_ / "config").string());
    Remember("VORLANE_DATA", VORLANE_TESTS_DIR "/../data");
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    fs::remove_all(dir_);
  }
  void Remember(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  int Run(std::vector<std::string> args, app::ProgramWindow* window) {
    args.insert(args.begin(), "vorlane");
    ::testing::internal::CaptureStdout();
    int code = app::RunProgram(args, window);
    out_ = ::testing::internal::GetCapturedStdout();
    // A failure inside the program's frame loop was written where it was
    // captured: it is shown, with what the program printed.
    if (HasFailure()) std::fputs(out_.c_str(), stdout);
    return code;
  }
  // The environment on a document holding `text`, with `body` run inside
  // its frame loop.
  void WithDocument(const std::string& text, const std::function<void()>& body) {
    window_.script = body;
    EXPECT_EQ(Run({Write("doc.msxproj", text)}, &window_), 0) << out_;
    EXPECT_EQ(window_.runs, 1) << out_;
  }
  static String DocumentText() {
    editor::c_Mytextbox* doc = editor::g_activeTextBox;
    return doc ? doc->GetText() : u"<none>";
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::string out_;
  FakeWindow window_;
};

// The arguments decide between the environment, a build and an error.
TEST_F(ShellTest, StartupDispatchesOnTheArguments) {
  const std::string project = Write("Game.MsxProj", "10 Print \"HI\"\r\n");
  struct Case {
    std::vector<std::string> args;
    bool display;
    int code;
    bool windowRuns;
    std::string output;
  } cases[] = {
      {{}, true, 0, true, ""},
      {{project}, true, 0, true, ""},  // the extension's case does not matter
      {{project}, false, 1, false, "no display"},
      {{(dir_ / "missing.msxproj").string()}, true, 1, false, "File not found"},
      {{"-FILEPROJ=" + project}, true, 0, false, "CREATE ROM"},  // an option alone builds
      {{Write("notes.doc", "x")}, true, 1, false, "Unknown kind of file"},
      {{"README"}, true, 1, false, "option file .txt"},
  };
  for (const Case& c : cases) {
    FakeWindow window;
    window.openWorks = c.display;
    String opened;
    window.script = [&] { opened = editor::CurrentDocumentPath(); };
    EXPECT_EQ(Run(c.args, &window), c.code) << out_;
    EXPECT_EQ(window.runs, c.windowRuns ? 1 : 0) << out_;
    EXPECT_NE(out_.find(c.output), std::string::npos) << out_;
    if (c.windowRuns) {
      EXPECT_EQ(window.title, "Vorlane V4");
      EXPECT_EQ(window.openedWidth, 1024);
      EXPECT_EQ(window.openedHeight, 512);
      EXPECT_EQ(opened, c.args.empty() ? String() : platform::WidenBytes(project));
    }
  }
  // A build without a window says so instead of pretending to open the document.
  EXPECT_EQ(Run({project}, nullptr), 1);
  EXPECT_NE(out_.find("no window"), std::string::npos) << out_;
}

// Settings are read before the window grows and the menus are made.
TEST_F(ShellTest, RememberedSizeIsClampedAndTheTargetMarkedFromTheSettings) {
  app::InitUiGlobals();
  app::g_windowWidth = 5000, app::g_windowHeight = 3000;
  core::g_target = 1;
  app::WriteSettingsFile();
  core::g_target = 0;
  std::vector<int> marks;
  window_.script = [&] { marks = app::g_projectMenu.checkMarks; };
  EXPECT_EQ(Run({}, &window_), 0) << out_;
  ASSERT_GE(marks.size(), 5u);
  EXPECT_EQ(marks[3], 0);  // Cartridge
  EXPECT_EQ(marks[4], 1);  // Disk
  ASSERT_EQ(window_.sizes.size(), 1u);
  EXPECT_EQ(window_.sizes[0], (std::pair<int, int>{1916, 980}));
  // A remembered size below the least one opens at the least one.
  app::InitUiGlobals();
  app::g_windowWidth = 400, app::g_windowHeight = 300;
  app::WriteSettingsFile();
  window_.sizes.clear();
  EXPECT_EQ(Run({}, &window_), 0) << out_;
  ASSERT_FALSE(window_.sizes.empty());
  EXPECT_EQ(window_.sizes[0], (std::pair<int, int>{app::kMinWindowWidth, app::kMinWindowHeight}));
}

// Missing data files stop the program with the file named, not a blank window.
TEST_F(ShellTest, MissingDataFilesAreNamedAndEndTheProgram) {
  fs::path data = dir_ / "data";
  fs::create_directories(data);
  ::setenv("VORLANE_DATA", data.c_str(), 1);
  EXPECT_EQ(Run({}, &window_), 1);
  EXPECT_NE(out_.find("dataistr.dat"), std::string::npos) << out_;
  // The command-line build needs the instruction table too.
  EXPECT_EQ(Run({"-FILEPROJ=" + Write("p.msxproj", "10 Print 1\r\n"), "-TARGET=ROM"}, &window_), 1);
  EXPECT_NE(out_.find("dataistr.dat"), std::string::npos) << out_;

  for (const char* f : {"dataistr.dat", "datakeys.dat"})
    fs::copy_file(fs::path(VORLANE_TESTS_DIR "/../data") / f, data / f);
  EXPECT_EQ(Run({}, &window_), 1);
  EXPECT_NE(out_.find("ch1.png"), std::string::npos) << out_;
  EXPECT_EQ(window_.runs, 0);
}

TEST_F(ShellTest, FunctionKeysActBeforeEverythingElse) {
  window_.script = [] {
    // F1 cycles the three layouts.
    std::vector<int> layouts;
    for (int i = 0; i < 4; ++i) {
      Update(Input().Hit(kF1));
      layouts.push_back(app::g_layoutMode);
    }
    EXPECT_EQ(layouts, (std::vector<int>{1, 2, 0, 1}));
    Update(Input().Hit(kF2));
    EXPECT_TRUE(app::g_settingsDialog->open);
    app::g_emulPathChecked = true;
    Update(Input().Hit(kF4));
    EXPECT_TRUE(app::g_emulatorDialog->open);
    EXPECT_FALSE(app::g_emulPathChecked);
    // F3 without a search text opens FIND & REPLACE; Esc closes it.
    editor::g_findText.clear();
    Update(Input().Hit(kF3));
    EXPECT_TRUE(app::FindDialogOpen());
    Update(Input());
    Update(Input().Hit(kEsc));
    EXPECT_FALSE(app::FindDialogOpen());
  };
  EXPECT_EQ(Run({}, &window_), 0) << out_;
}

// F3 held for a second searches at once and then every third update after
// the 30th: updates 1, 33, 36, ..., 60.
TEST_F(ShellTest, HeldF3SearchesElevenTimesInASecond) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "10 AB\r\n";
  WithDocument(text, [] {
    editor::g_findText = u"AB";
    for (int i = 0; i < 60; ++i) Update(Input().Held(kF3));
    EXPECT_EQ(editor::g_activeTextBox->cursorLine, 10);  // the 11th line
    // Three quick presses that reach one update search three times.
    for (int i = 0; i < 30; ++i) Update(Input());
    platform::InputSnapshot s;
    s.hits[kF3] = 3;
    s.held[kF3] = true;
    s.mouseX = 600, s.mouseY = 300;
    app::RunUpdate(s, U"");
    EXPECT_EQ(editor::g_activeTextBox->cursorLine, 13);
  });
}

TEST_F(ShellTest, TypingReachesTheDocumentOnlyWhenNothingAboveTakesTheInput) {
  WithDocument("", [] {
    // Letters above 255 are no keys, whatever their low byte (A, 0, CR).
    Update(Input().Type({U'x', U'\u0141', U'\u0100', U'\u010D', U'A'}));
    EXPECT_EQ(DocumentText(), u"xA");
    // Over an open dialog the dialog takes the update.
    Update(Input().Hit(kF2));
    auto r = app::g_settingsDialog->Rect();
    Update(Input().At(r[0] + 10, r[1] + 40).Type({U'y'}));
    EXPECT_EQ(DocumentText(), u"xA");
    // A pending menu choice waits while the mouse is over the dialog.
    app::g_viewMenu.chosen = 2;
    Update(Input().At(r[0] + 10, r[1] + 40));
    EXPECT_EQ(app::g_layoutMode, 0);
    Update(Input().At(r[2] + 10, r[3] + 10));
    EXPECT_EQ(app::g_layoutMode, 2);
    app::g_settingsDialog->open = false;
    // An open menu keeps the keys from the editor.
    Update(Input().At(10, 10).Down());
    Update(Input().At(10, 10));
    ASSERT_NE(app::g_openMenu, -1);
    Update(Input().At(10, 10).Type({U'z'}));
    EXPECT_EQ(DocumentText(), u"xA");
    Update(Input().Hit(kEsc).At(600, 300));
    Update(Input().At(600, 300).Type({U'z'}));
    EXPECT_EQ(DocumentText(), u"xAz");
    // Keys typed into a dialog's input stay there, wherever the mouse is;
    // keys it has no use for still reach the document.
    editor::g_findText.clear();
    Update(Input().Hit(kF3));
    ASSERT_TRUE(app::TopDialogInputEditing());
    Update(Input().At(600, 300).Type({U'q', 8, U'r', U'\u0108', U'\u20AC'}).Hit(editor::kKeyLeft));
    EXPECT_EQ(DocumentText(), u"xAz");
    EXPECT_EQ(editor::g_activeTextBox->cursor, 2);
    EXPECT_EQ(editor::g_findText, u"r");
  });
}

// F2 opens SETTINGS with its first input editing: typing goes there
// wherever the mouse is, not into the document behind. A click into the
// document ends the editing (the text kept) and gives the keyboard back,
// also while the mouse is over the dialog.
TEST_F(ShellTest, TheKeyboardIsTheEditingInputsElseTheDocuments) {
  WithDocument("", [] {
    Update(Input().Hit(kF2));
    const auto r = app::g_settingsDialog->Rect();
    const int outsideX = r[0] - 100, outsideY = r[1] - 100;  // over the document
    Update(Input().At(outsideX, outsideY).Type({U'\b', U'1'}));
    EXPECT_EQ(DocumentText(), u"");
    EXPECT_EQ(app::DialogControl(app::kSlotStackInput).text, u"$D801");
    Update(Input().At(outsideX, outsideY).Down());
    Update(Input().At(outsideX, outsideY));
    EXPECT_FALSE(app::TopDialogInputEditing());
    EXPECT_EQ(app::DialogControl(app::kSlotStackInput).text, u"$D801");
    Update(Input().At(outsideX, outsideY).Type({U'a'}));
    Update(Input().At(r[0] + 10, r[1] + 40).Type({U'b'}));
    EXPECT_EQ(DocumentText(), u"ab");
    EXPECT_TRUE(app::g_settingsDialog->open);
  });
}

// The press on FIND & REPLACE's close icon closes it; held on and moved
// over the text it belongs to the dialog still and drags nothing there.
TEST_F(ShellTest, APressThatBeganOnADialogEndsWithIt) {
  WithDocument("aaaa\r\nbbbb\r\ncccc\r\n", [] {
    editor::c_Mytextbox& doc = *editor::g_activeTextBox;
    app::OnRender();  // lays out the text: clicks find their characters
    app::OpenFindDialog(u"");
    const app::c_InputBox& find = *app::g_findDialog;
    Update(Input().At(find.x + 338, find.y + 12).Down());
    ASSERT_FALSE(app::FindDialogOpen());
    const int textX = doc.glyphX[2] + 2, textY = doc.glyphY[7] + 2;  // on "bbbb"
    for (int i = 0; i < 3; ++i) {
      Update(Input().At(textX, textY).Down());
      app::OnRender();
    }
    EXPECT_EQ(doc.cursor, 0);
    EXPECT_EQ(doc.anchor, doc.selectionEnd);
    Update(Input().At(textX, textY));
    Update(Input().At(textX, textY).Down());  // a new press is the text's
    EXPECT_EQ(doc.cursor, doc.glyphCell[7]);
  });
}

TEST_F(ShellTest, MouseStateFollowsTheButtonAcrossUpdates) {
  window_.script = [] {
    editor::InputState& in = editor::g_input;
    in.doubleClickTimer = 2;
    in.clickSuppress = 2;
    struct Step {
      bool button;
      int held, suppress, timer;
    } steps[] = {
        {true, 1, 1, 1},   // the button was up before: suppress counts down
        {true, 2, 1, 0},   // held: suppress waits
        {false, 0, 1, 0},  // the previous update had it down
        {false, 0, 0, 0},
    };
    for (const Step& s : steps) {
      Input in700 = Input().At(700, 400);
      if (s.button) in700.Down();
      Update(in700);
      EXPECT_EQ(in.mouseDown, s.button);
      EXPECT_EQ(in.mouseHeldFrames, s.held);
      EXPECT_EQ(in.clickSuppress, s.suppress);
      EXPECT_EQ(in.doubleClickTimer, s.timer);
      EXPECT_EQ(in.mouseX, 700);
    }
  };
  EXPECT_EQ(Run({}, &window_), 0) << out_;
}

TEST_F(ShellTest, QuitAndResize) {
  window_.script = [this] {
    app::g_quitRequested = true;
    Update(Input());
    EXPECT_TRUE(window_.closed);
    // The window system was told the least size.
    EXPECT_EQ(window_.minWidth, app::kMinWindowWidth);
    EXPECT_EQ(window_.minHeight, app::kMinWindowHeight);
    // The size in effect is remembered, also when it is nearly the
    // desktop's; a maximised window keeps the size from before.
    app::OnResize(1200, 700);
    EXPECT_EQ(app::g_windowWidth, 1200);
    EXPECT_EQ(app::g_deviceWidth, 1200);
    window_.maximized = true;
    app::OnResize(1920, 1040);
    EXPECT_EQ(app::g_windowWidth, 1200);
    EXPECT_EQ(app::g_windowHeight, 700);
    window_.maximized = false;
    app::OnResize(1916, 980);
    EXPECT_EQ(app::g_windowWidth, 1916);
    EXPECT_EQ(app::g_windowHeight, 980);
    app::OnResize(1915, 1000);
    EXPECT_EQ(app::g_deviceWidth, 1915);
    // Everything drawn takes the window's size as it is now: the dialogs
    // are centred in it, the shade behind a question covers it.
    EXPECT_EQ(app::g_settingsDialog->x, (1915 - 500) / 2);
    EXPECT_EQ(app::g_settingsDialog->y, (1000 - 300) / 2);
    window_.renderer.log.clear();
    app::DrawModalShade();
    EXPECT_NE(std::find(window_.renderer.log.begin(), window_.renderer.log.end(), "rect 0,0 1915x1000"),
              window_.renderer.log.end());
    // A dialog the user moved stays where it was put, as far as its title
    // bar stays in the window.
    app::g_settingsDialog->moved = true;
    app::g_settingsDialog->x = 1500;
    app::g_settingsDialog->y = 900;
    app::OnResize(800, 600);
    EXPECT_EQ(app::g_settingsDialog->x, 800 - 500);
    EXPECT_EQ(app::g_settingsDialog->y, 600 - 25);
    // Below the least size (a window system that ignores it) the window
    // is grown back; a minimised one (no area) is left alone.
    window_.sizes.clear();
    app::OnResize(400, 300);
    EXPECT_EQ(window_.sizes, (std::vector<std::pair<int, int>>{{800, 600}}));
    app::OnResize(0, 0);
    EXPECT_EQ(window_.sizes.size(), 1u);
    EXPECT_EQ(app::g_windowWidth, 800);
    EXPECT_EQ(app::g_windowHeight, 600);
  };
  EXPECT_EQ(Run({}, &window_), 0) << out_;
}

// Back to front: the strip, the toolbar, the panes, the menu bar, the dialogs.
TEST_F(ShellTest, FrameIsDrawnBackToFront) {
  window_.script = [this] {
    Update(Input().Hit(kF2));
    auto& log = window_.renderer.log;
    log.clear();
    app::OnRender();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "clear 25,25,102");
    EXPECT_EQ(log[1], "alpha 1");
    EXPECT_EQ(log[2], "color 222,232,255");
    EXPECT_EQ(log[3], "rect 0,0 " + std::to_string(app::g_deviceWidth) + "x50");
    auto first = [&](const std::string& prefix) {
      for (size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) return i;
      return log.size();
    };
    const size_t toolbar = first("image menu.png");
    const auto& d = *app::g_settingsDialog;
    const size_t dialog = first("rect " + std::to_string(d.x - 2) + "," + std::to_string(d.y - 2) + " " +
                                std::to_string(d.w + 4) + "x" + std::to_string(d.h + 4));
    EXPECT_LT(3u, toolbar);
    EXPECT_LT(toolbar, dialog);
    EXPECT_LT(dialog, log.size());
    EXPECT_EQ(app::g_focusDialogId, app::kSettingsDialog);
  };
  EXPECT_EQ(Run({}, &window_), 0) << out_;
}

TEST(ProcessPump, MovesOutputOfARunningProcessToTheConsole) {
  core::ConsoleClear();
  app::g_processObject = app::c_Process();
  app::g_processObject.pendingOut = "caf\xC3\xA9\r\n";
  app::PumpProcessOutput();  // never started: nothing moves
  EXPECT_EQ(core::g_consoleText.text, u"");
  app::g_processObject.running = true;
  app::g_processObject.pendingErr = "err\r\n";
  app::PumpProcessOutput();
  EXPECT_EQ(core::g_consoleText.text, u"caf\u00e9\r\nerr\r\n");
  EXPECT_EQ(app::g_processObject.BytesWaiting(1), 0u);
  app::g_processObject = app::c_Process();
  core::ConsoleClear();
}

// What the window's clipboard holds as UTF-8 (a character beyond 16 bits
// included) reaches the documents with its Latin-1 letters; every other
// character is one "?", never pieces of its code that pass for letters.
// Copied text leaves with LF line ends, as other programs here expect.
TEST(WindowClipboard, PastesEachForeignCharacterAsOneQuestionMarkAndCopiesLf) {
  std::string stored = "' caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x90\x81\x81 end";
  app::WindowClipboard clipboard([&] { return platform::DecodeUtf8(stored); },
                                 [&](const String& t) { stored = platform::EncodeUtf8Bytes(t); });
  EXPECT_EQ(clipboard.GetText(), u"' caf\u00e9 ? ?? ? end");
  clipboard.SetText(u"x\u00ff\r\nline\r\n\rlone\n");
  EXPECT_EQ(stored, "x\xC3\xBF\nline\n\rlone\n");
}

// On a framebuffer twice the window's size everything is drawn twice as
// large, so what the mouse hits in window pixels is what is drawn there.
TEST(ScaledRenderer, ScalesGeometryAndImagesAndWidensScissors) {
  platform::RecordingRenderer inner;
  app::ScaledRenderer r(inner);
  r.SetScale(2, 2);
  platform::Image image{1, 64, 64};
  r.DrawRect(10, 20, 30, 40);
  r.DrawLine(1, 2, 3, 4);
  r.DrawSubImage(image, 5, 6, 28, 0, 28, 40, 0.5f, 0.5f);
  r.SetScale(1.5f, 1.5f);
  r.SetScissor(1, 1, 3, 3);  // 1.5..6 in framebuffer pixels
  EXPECT_EQ(inner.log, (std::vector<std::string>{"rect 20,40 60x80", "line 2,4 6,8",
                                                 "image ? 28,0 28x40 at 10,12 scale 1,1",
                                                 "scissor 1,1 5x5"}));
}

}  // namespace
