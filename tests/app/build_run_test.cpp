// Build and Run from the editor, stepped frame by frame as the window steps
// it: states, console lines, progress bar, images and the emulator start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "app/build_run.h"
#include "app/fonts.h"
#include "app/image_output.h"
#include "app/layout.h"
#include "app/ui_state.h"
#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "build_support.h"
#include "core/console.h"
#include "core/globals.h"
#include "core/variables.h"
#include "core/project_paths.h"
#include "core/text_helpers.h"
#include "driver/init.h"
#include "editor/sheet.h"
#include "platform/recording_renderer.h"

namespace {

namespace fs = std::filesystem;

// Every console message is followed by an empty line, so the expected texts join messages with two
// CRLFs.
const std::string kCrLf2 = "\r\n\r\n";

// The console holds wide text; narrowing it to bytes lets the tests compare it with std::string
// and regular expressions.
std::string Console() { return platform::NarrowToBytes(core::g_consoleText.text); }

// Fixture for builds started the way the editor starts them. Before each test it sets up the
// globals, an editor sheet, a renderer that records drawing and an emulator configuration, and it
// undoes them after.
class EditorBuild : public build_test::ProjectFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first, because Path, used just below for the configuration folder,
    // belongs to it.
    ProjectFolderTest::SetUp();
    // Anything that writes the settings writes them here.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The previous value, or its absence, is kept so TearDown can restore it or unset it again.
    oldConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    // Each test starts from freshly initialised globals and tables. Tests that call TearDown and
    // SetUp between cases rely on this to start each case over.
    driver::InitGlobals();
    app::InitUiGlobals();
    assembler::LoadInstructionAndKeyTables();
    // Batch mode is off, and target 0 is the ROM target whose image ends in .rom, unless a test
    // chooses another.
    core::g_batchMode = false;
    core::g_target = 0;
    // Set to the editor's function here and cleared in TearDown.
    core::g_editorDocumentPath = editor::CurrentDocumentPath;
    core::ConsoleClear();
    editor::ResetEditorGlobals();
    // The sheet owns every document that Open returns.
    sheet_ = std::make_unique<editor::c_Sheet>();
    sheet_->Init();
    // The recorder keeps each drawing call as a text line in recorder_.log, from which the tests
    // read the progress bar.
    app::g_renderer = &recorder_;
    // The progress bar rectangles that TheProgressBarLiesTopRight expects are those drawn for a
    // device 1000 pixels wide.
    app::g_deviceWidth = 1000;
    // Builds start a program that does nothing, unless a test asks for the
    // stand-in emulator.
    Configure(0, {u"Stand-in", u"true", u"-machine 'C-BIOS MSX2' -carta", u"-after", u"-diska", u""});
  }
  // Name, program, ROM options before and after the image, disk options
  // before and after; the configuration becomes the selected one.
  static void Configure(int slot, const std::array<String, 6>& columns) {
    // The six option arrays are parallel, one element per slot; i walks the columns in the order
    // the initializer list names the arrays.
    size_t i = 0;
    for (auto* column : {&app::g_emulName, &app::g_emulPath, &app::g_emulRomOptions1, &app::g_emulRomOptions2,
                         &app::g_emulDiskOptions1, &app::g_emulDiskOptions2})
      (*column)[static_cast<size_t>(slot)] = columns[i++];
    // The slot just filled becomes the selected one, so the next build uses it.
    app::g_emulSelected = slot;
  }
  // A stand-in emulator that lists its arguments, one per line. Called
  // openmsx, it is given the words naming a ROM's mapper.
  void UseStandIn() {
    // The script writes its list to args.tmp and renames it to args.txt only once it is complete,
    // so EmulatorArguments, which waits for args.txt, never reads a half-written list.
    fs::create_directory(Path("bin"));
    Write("bin/openmsx", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + Path("args.tmp") +
                             "'\nmv '" + Path("args.tmp") + "' '" + Path("args.txt") + "'\n");
    // owner_all includes the execute bit, which starting the script as a program needs.
    fs::permissions(Path("bin/openmsx"), fs::perms::owner_all);
    // Only the program of slot 0, selected in SetUp, is replaced; its options stay those given in
    // SetUp.
    app::g_emulPath[0] = platform::WidenBytes(Path("bin/openmsx"));
  }
  void TearDown() override {
    // The renderer pointer is cleared first, because recorder_ goes away with the fixture.
    app::g_renderer = nullptr;
    sheet_.reset();
    editor::ResetEditorGlobals();
    core::g_editorDocumentPath = nullptr;
    // Both build states go back to 0, so the next SetUp, within a test or in the next one, finds
    // no build in progress.
    app::g_buildState = app::g_asmBuildState = 0;
    // Restores the variable saved in SetUp, or unsets it when it was unset before.
    if (oldConfig_) ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    ProjectFolderTest::TearDown();
  }

  // The returned reference lives in sheet_; clearing sheet_->documents or resetting the sheet ends
  // it.
  editor::c_Mytextbox& Open(const std::string& name) { return sheet_->OpenDocument(platform::WidenBytes(Path(name))); }

  // One frame after another until the machine is idle; the state each frame
  // started in.
  static std::vector<int> Frames(const int& state, void (*step)()) {
    // state is read through a reference, so each loop test sees the value the last step left in
    // the global.
    std::vector<int> states;
    // At most 100 frames, so a machine that never reaches 0 ends the test instead of hanging it.
    // The final 0 is not recorded: a build that stops in state 4 yields a list ending in 4.
    for (int frame = 0; frame < 100 && state != 0; ++frame) {
      states.push_back(state);
      step();
    }
    return states;
  }
  // The project pipeline and the assembly-file build each have their own state variable and step
  // function.
  static std::vector<int> Steps() { return Frames(app::g_buildState, app::StepBuildPipeline); }
  static std::vector<int> AsmSteps() { return Frames(app::g_asmBuildState, app::StepAssemblyFileBuild); }
  // What the stand-in emulator was given, once it has written it.
  std::string EmulatorArguments() {
    // The emulator runs apart from the build, so this polls every 10 ms, up to 6000 times, which
    // is about a minute, until args.txt appears.
    for (int i = 0; i < 6000 && !fs::exists(Path("args.txt")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Read("args.txt");
  }
  std::string Lengths() const {
    // Rebuilds the report printed after END VORLANE: one line per page from 0 to g_extraPageCount,
    // then the variables' length and the memory report, each followed by a blank line. It must be
    // called after the build, so the numbers are that build's.
    std::string text;
    for (int k = 0; k <= core::g_extraPageCount; ++k)
      text += "LENGTH PAGE " + std::to_string(k) + ": " + std::to_string(assembler::g_pageLengths[k]) + " bytes" +
              kCrLf2;
    text += "LENGTH VARIABLES: " + std::to_string(core::g_variableAreaLength) + " bytes" + kCrLf2;
    return text + platform::NarrowToBytes(core::VariableMemoryReport()) + kCrLf2;
  }
  // A one-page project whose page is the frame plus `fill` bytes of data.
  void WriteFilledProject(size_t fill) {
    // With fill 1, the page length minus 1 gives the frame; APageOf16KbPassesAndOneByteMoreFails
    // uses this to reach 16384 bytes exactly.
    Write("big.msxproj", "Start:\r\nIncludeFile \"fill.bin\"\r\n");
    Write("fill.bin", std::string(fill, '\x55'));
  }

  // Owns the open documents; it is reset in TearDown before the editor globals.
  std::unique_ptr<editor::c_Sheet> sheet_;
  platform::RecordingRenderer recorder_;
  std::optional<std::string> oldConfig_;
};

TEST_F(EditorBuild, ATwoPageProjectStepByStep) {
  UseStandIn();
  Open("demo.msxproj");
  // BuildAndRun itself prints the first two messages and leaves the pipeline in state 1; the steps
  // below print the rest.
  app::BuildAndRun();
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "START VORLANE..." + kCrLf2);
  // Frame by frame: the state the frame starts in and what it adds to the console.
  struct Frame {
    int state;
    std::string printed;  // regular expression
  };
  const std::string rom = Path("demo.rom");
  // The states run 1 to 7, then 20, 50, 51 and 52. The page line is expected twice, for page 0 and
  // the imported page 1, and the variable area is reported against 16448 bytes, from $8000 to
  // $C03F.
  const std::vector<Frame> frames = {
      {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""},
      {20, "END VORLANE\\.\\.\\.\r\n\r\n(LENGTH PAGE [0-9]: [0-9]+ bytes\r\n\r\n){2}"
           "LENGTH VARIABLES: [0-9]+ bytes\r\n\r\n"
           "VARIABLES: [0-9]+ of 16448 bytes used \\(\\$8000-\\$C03F\\)\r\n\r\n"},
      {50, "CREATE ROM\\.\\.\\. " + rom + "\r\n\r\nLAUNCH EMULATOR\\.\\.\\. \\(Stand-in\\)\r\n"},
      {51, ""}, {52, ""}};
  std::vector<int> fills;
  for (const Frame& f : frames) {
    ASSERT_EQ(app::g_buildState, f.state);
    size_t before = Console().size();
    // Clearing the log before each step leaves only that frame's drawing in it.
    recorder_.log.clear();
    app::StepBuildPipeline();
    std::string added = Console().substr(before);
    EXPECT_TRUE(std::regex_match(added, std::regex(f.printed))) << f.state << ": " << added;
    // The last drawn item is the bar's green fill, such as "rect 694,26 50x12". Searching for a
    // blank from index 5 skips the one after "rect" and finds the one before "50x12", and stoi
    // reads 50 and stops at x. Eleven frames give ten fills, rising to 300, the width of the bar's
    // inside.
    if (!recorder_.log.empty()) fills.push_back(std::stoi(recorder_.log.back().substr(recorder_.log.back().find(' ', 5))));
  }
  EXPECT_EQ(app::g_buildState, 0);
  // One imported page: 60 pixels a frame once the main program is generated;
  // no bar on the frame that starts the emulator.
  EXPECT_EQ(fills, (std::vector<int>{50, 100, 160, 220, 280, 300, 300, 300, 300, 300}));
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "START VORLANE..." + kCrLf2 + "END VORLANE..." + kCrLf2 + Lengths() +
                           "CREATE ROM... " + rom + kCrLf2 + "LAUNCH EMULATOR... (Stand-in)\r\n");
  // Two pages give a 131072-byte ROM, the size ImageSizes expects for a last page from 1 to 7.
  EXPECT_EQ(fs::file_size(rom), 131072u);
  // The ROM options before and after enclose the image, the mapper words follow the image, and the
  // disk options are not used.
  EXPECT_EQ(platform::NarrowToBytes(core::g_emulatorCommandLine),
            Path("bin/openmsx") + " -machine 'C-BIOS MSX2' -carta " + rom + " -romtype KonamiSCC -after");
  // 'C-BIOS MSX2' arrives as one argument because its quotes group it.
  EXPECT_EQ(EmulatorArguments(),
            "[-machine]\n[C-BIOS MSX2]\n[-carta]\n[" + rom + "]\n[-romtype]\n[KonamiSCC]\n[-after]\n");
}

TEST_F(EditorBuild, TheProgressBarLiesTopRight) {
  Open("demo.msxproj");
  app::BuildAndRun();
  app::StepBuildPipeline();
  // On the first frame the bar is drawn as a blue border 304 by 16, a grey inside 300 by 12 two
  // pixels in, and a green fill of 50 pixels, the first value of the fills in
  // ATwoPageProjectStepByStep.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"color 0,102,204", "rect 692,24 304x16", "color 204,204,204",
                                                     "rect 694,26 300x12", "color 0,255,0", "rect 694,26 50x12"}));
}

TEST_F(EditorBuild, ModifiedDocumentsAreSavedAndTheMainProjectIsBuilt) {
  editor::c_Mytextbox& project = Open("demo.msxproj");
  editor::c_Mytextbox& page = Open("page1.msxproj");
  const std::string edited = "Marker:\r\n  Return\r\n";
  // The page is changed in memory only and marked modified; BuildAndRun must write it to disk and
  // clear the flag before building.
  page.SetText(platform::WidenBytes(edited));
  page.modified = 1;
  // page1 was opened last, yet with the project named as the main one, the build produces
  // demo.rom.
  editor::g_mainProjectBox = &project;
  app::BuildAndRun();
  EXPECT_EQ(Read("page1.msxproj"), edited);
  EXPECT_EQ(page.modified, 0);
  EXPECT_EQ(app::g_buildState, 1);
  Steps();
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
  // A document that cannot be saved stops the build before it starts.
  editor::c_Mytextbox& lost = Open("gone/lost.asm");
  lost.SetText(u"  ret\r\n");
  lost.modified = 1;
  app::BuildAndRun();
  EXPECT_EQ(app::g_buildState, 0);
  // The console holds only this attempt's lines, because BuildAndRun starts from an empty console.
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "ERROR: " + Path("gone/lost.asm") +
                           " could not be saved; the build does not start.\r\n");
}

// The console shows a path's control bytes escaped, as standard output does:
// a project in a folder whose name holds ESC, on both targets.
TEST_F(EditorBuild, ControlBytesOfPathsAreShownEscaped) {
  // The folder name holds an ESC byte followed by "[31m".
  const std::string folder = "e\x1B[31m";
  fs::create_directory(Path(folder));
  Write(folder + "/p.msxproj", "Start:\r\nGoto Start\r\n");
  for (int target : {0, 1}) {
    SCOPED_TRACE(target);
    core::g_target = target;
    Open(folder + "/p.msxproj");
    app::BuildAndRun();
    Steps();
    const std::string console = Console();
    // The expected path spells the ESC as the four characters \x1B; target 1 writes a DISK image
    // ending in .dsk.
    EXPECT_NE(console.find(std::string("CREATE ") + (target ? "DISK" : "ROM") + "... " + Path("e\\x1B[31m") + "/p." +
                           (target ? "dsk" : "rom") + kCrLf2),
              std::string::npos)
        << console;
    // No raw ESC byte is left anywhere in the console.
    EXPECT_EQ(console.find('\x1B'), std::string::npos) << console;
  }
}

TEST_F(EditorBuild, FailuresStopBeforeTheImageAndTheEmulator) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<int> states;
    std::string consoleEnd;  // regular expression
  };
  // The state lists show where each failure stops: a compile error after state 4, a missing
  // imported page after 5, an assembler error after 20, and an image that cannot be written after
  // 50.
  const std::vector<Case> cases = {
      {"compile error", [this] { Write("demo.msxproj", "Start:\r\n  Dim A As Byte\r\n  Bogus\r\n"); },
       {1, 2, 3, 4}, "START VORLANE\\.\\.\\.\r\n\r\nSyntax Error: Bogus is not a statement in 3\r\n"},
      {"missing page", [this] { fs::remove(Path("page1.msxproj")); },
       {1, 2, 3, 4, 5}, "File not found \\(" + Path("page1.msxproj") + "\\) in 2\r\n"},
      {"assembler error in the first of two pages", [this] { Write("sub.asm", "  ld a,300\r\n"); },
       {1, 2, 3, 4, 5, 6, 7, 20},
       "VARIABLES: [^\r]*\r\n\r\nValue out of range: 300 \\(LD A,300\\) in " + Path("sub.asm") +
           " line 1, included on line 15\r\n"},
      {"image cannot be written", [this] { fs::create_directory(Path("demo.rom")); },
       {1, 2, 3, 4, 5, 6, 7, 20, 50},
       "ERROR: cannot create the file " + Path("demo.rom") +
           ": Is a directory\r\nNo image was written: the emulator is not started\\.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown and SetUp between cases give each case the fixture's starting state, rather than
    // the changes of the case before.
    TearDown();
    SetUp();
    c.prepare();
    Open("demo.msxproj");
    app::BuildAndRun();
    EXPECT_EQ(Steps(), c.states);
    std::smatch m;
    std::string console = Console();
    // The "$" anchors the expected text at the very end of the console.
    EXPECT_TRUE(std::regex_search(console, m, std::regex(c.consoleEnd + "$"))) << console;
    EXPECT_EQ(console.find("LAUNCH"), std::string::npos) << console;
    // is_regular_file rather than exists, because one case turns demo.rom into a directory.
    EXPECT_FALSE(fs::is_regular_file(Path("demo.rom")));
  }
}

// The console shows a failed build's messages as the command line prints them.
TEST_F(EditorBuild, FailuresGiveTheMessagesOfTheCommandLineBuild) {
  // Imports page1 as page 1. The cases put the error in the imported page, in an assembly file
  // that page includes, in labels that do not exist, and in page 0 growing past 16384 bytes with
  // two 9000-byte includes.
  const std::string imports = "#Imports 1,\"page1.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {imports + "  CallPage 1,Marker\r\n", "Marker:\r\n  Bogus\r\n"},
      {imports + "  CallPage 1,Marker\r\n", "Marker:\r\n  IncludeFile \"sub.asm\"\r\n  AsmLine \"ld a,(ix+999)\"\r\n"},
      {imports + "  Gosub Marker\r\n  CallPage 1,Other\r\n  Goto Nowhere\r\n", "Marker:\r\n  Return\r\n"},
      {imports + "  IncludeFile \"fill.bin\"\r\n  IncludeFile \"fill.bin\"\r\n",
       "Marker:\r\n  IncludeFile \"fill.bin\"\r\n"},
  };
  // The messages after the last blank line, with LF line ends.
  auto lastBlock = [](std::string text) {
    // Trace: "A\r\n\r\nB\r\n\r\n" loses its CRs to give "A\n\nB\n\n". Popping leaves "A\n\nB\n",
    // and the text after the last "\n\n" is "B\n".
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
    size_t blank = text.rfind("\n\n");
    return blank == std::string::npos ? text : text.substr(blank + 2);
  };
  for (const auto& [main, page] : cases) {
    SCOPED_TRACE(main + page);
    TearDown();
    SetUp();
    // These files are written after SetUp, so every case finds the same ones.
    Write("sub.asm", "  nop\r\n  ld a,300\r\n");
    Write("fill.bin", std::string(9000, '\x55'));
    Write("demo.msxproj", main);
    Write("page1.msxproj", page);
    Open("demo.msxproj");
    app::BuildAndRun();
    Steps();
    std::string console = lastBlock(Console());
    // The same project built from the command line must end with the same block.
    build_test::ProgramRun run = Build("demo.msxproj");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(console, lastBlock(run.out)) << Console() << "\n---\n" << run.out;
    // Both finds give npos only together, so this fails unless the block holds the page-size error
    // or a message located with " in ".
    EXPECT_NE(console.find("ERROR: The binary code of page 0"), console.find(" in ")) << console;
  }
}

TEST_F(EditorBuild, APageOf16KbPassesAndOneByteMoreFails) {
  // Clearing the documents and the active text box makes big.msxproj the only document, so each
  // call builds it afresh.
  auto build = [&](size_t fill) {
    WriteFilledProject(fill);
    sheet_->documents.clear();
    editor::g_activeTextBox = nullptr;
    Open("big.msxproj");
    app::BuildAndRun();
    return Steps();
  };
  build(1);
  // build(1) gives a page of frame plus one fill byte. A page of 40 bytes, for example, gives a
  // frame of 39 and a fill of 16345, for exactly 16384 bytes.
  size_t frame = static_cast<size_t>(assembler::g_pageLengths[0]) - 1;
  // One page skips states 5 to 7, which the two-page project passes through.
  EXPECT_EQ(build(16384 - frame), (std::vector<int>{1, 2, 3, 4, 20, 50, 51, 52}));
  EXPECT_EQ(fs::file_size(Path("big.rom")), 32768u);
  // Removed so the failing build below can be seen to write no image.
  fs::remove(Path("big.rom"));
  // One byte over stops after state 20, with the length printed as 16385.
  EXPECT_EQ(build(16385 - frame), (std::vector<int>{1, 2, 3, 4, 20}));
  const std::string expected = "RUN..." + kCrLf2 + "START VORLANE..." + kCrLf2 + "END VORLANE..." + kCrLf2 +
                               "LENGTH PAGE 0: 16385 bytes" + kCrLf2 + "LENGTH VARIABLES: 0 bytes" + kCrLf2 +
                               platform::NarrowToBytes(core::VariableMemoryReport()) + kCrLf2 +
                               "ERROR: The binary code of page 0 exceeds 16kb.\r\nPage 0 (" + Path("big.msxproj") +
                               ") is 16385 bytes, 1 more than the 16384 a page holds: move part of it to another "
                               "page (#Imports, CallPage)\r\n";
  // Nothing else: the addresses past the page's window follow from its length.
  EXPECT_EQ(Console(), expected);
  EXPECT_FALSE(fs::exists(Path("big.rom")));
}

TEST_F(EditorBuild, EveryBuildStartsFromAnEmptyImage) {
  Write("prog.asm", "  ret\r\n");
  for (const char* name : {"demo.msxproj", "prog.asm"}) {
    SCOPED_TRACE(name);
    // The image, the lengths and the page counters get values no build would leave, so leftovers
    // of an earlier build would show.
    std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.end(), 0x55);
    std::fill(assembler::g_pageLengths.begin(), assembler::g_pageLengths.end(), 99);
    core::g_currentPage = 9;
    core::g_extraPageCount = 3;
    Open(name);
    app::BuildAndRun();
    // Both step functions run, so whichever build BuildAndRun started gets its first frames.
    app::StepBuildPipeline();
    app::StepAssemblyFileBuild();
    app::StepAssemblyFileBuild();
    // From 0x8000 on, and from page 1 on, the first frames must have cleared everything.
    EXPECT_EQ(std::count(assembler::g_memoryImage.begin() + 0x8000, assembler::g_memoryImage.end(), 0x55), 0);
    EXPECT_EQ(std::count(assembler::g_pageLengths.begin() + 1, assembler::g_pageLengths.end(), 99), 0);
    EXPECT_EQ(core::g_currentPage, 0);
    EXPECT_EQ(core::g_extraPageCount, 0);
  }
}

TEST_F(EditorBuild, AClosedDocumentStopsTheBuildQuietly) {
  Open("demo.msxproj");
  app::BuildAndRun();
  // The document is closed before the first frame: the pipeline stops after the frame in state 1
  // and prints nothing more.
  ASSERT_TRUE(sheet_->CloseActiveDocument());
  EXPECT_EQ(Steps(), std::vector<int>{1});
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "START VORLANE..." + kCrLf2);
}

TEST_F(EditorBuild, TheRomAndDiskEqualTheCommandLineBuilds) {
  for (const char* target : {"ROM", "DSK"}) {
    SCOPED_TRACE(target);
    const std::string image = std::string("demo.") + (target[0] == 'R' ? "rom" : "dsk");
    // The command-line build goes first, and its image is kept before the editor's build
    // overwrites the file.
    build_test::ProgramRun run = Build("demo.msxproj", {std::string("-TARGET=") + target});
    ASSERT_EQ(run.code, 0) << run.out;
    std::string commandLine = Read(image);
    // The command-line run set its own state up; the editor's comes back on
    // a fresh copy of the project.
    TearDown();
    SetUp();
    // The first letter of the target chooses ROM, 0, or disk, 1.
    core::g_target = target[0] == 'R' ? 0 : 1;
    Open("demo.msxproj");
    app::BuildAndRun();
    Steps();
    // The editor's image must equal the command line's byte for byte.
    EXPECT_EQ(Read(image), commandLine);
  }
}

TEST_F(EditorBuild, AnAssemblyDocumentStepByStep) {
  // A two-page project first leaves its second page in the memory image.
  Open("demo.msxproj");
  app::BuildAndRun();
  Steps();
  // The project leaves g_currentPage at 1, its last page.
  ASSERT_EQ(core::g_currentPage, 1);
  UseStandIn();
  // org $4000, then "AB" and a word pointing at start. The four bytes before start put it at
  // $4004, stored low byte first as 04 40, followed by ret as $C9.
  Write("prog.asm", "  org $4000\r\n  defb 65,66\r\n  defw start\r\nstart: ret\r\n");
  // Clearing the documents so that prog.asm is the document built.
  sheet_->documents.clear();
  editor::g_activeTextBox = nullptr;
  Open("prog.asm");
  app::BuildAndRun();
  // An assembly document uses g_asmBuildState; the project state stays 0.
  EXPECT_EQ(app::g_buildState, 0);
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "START Z80 COMPILER..." + kCrLf2);
  recorder_.log.clear();
  // Four frames, in states 4, 5, 10 and 11, with nothing drawn: the assembly build shows no
  // progress bar.
  EXPECT_EQ(AsmSteps(), (std::vector<int>{4, 5, 10, 11}));
  EXPECT_TRUE(recorder_.log.empty());
  const std::string rom = Path("prog.rom");
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "START Z80 COMPILER..." + kCrLf2 + "CREATE ROM... " + rom + kCrLf2 +
                           "LAUNCH EMULATOR... (Stand-in)\r\n");
  // One page, nothing left of the project's second page.
  std::string bytes = Read("prog.rom");
  // One 32768-byte page, although g_currentPage was 1 before this build.
  ASSERT_EQ(bytes.size(), 32768u);
  EXPECT_EQ(bytes.substr(0, 5), std::string("AB\x04\x40\xC9", 5));
  // Everything after the five bytes is zero.
  EXPECT_EQ(bytes.find_first_not_of('\0', 5), std::string::npos);
  // For this ROM the emulator gets no mapper words.
  EXPECT_EQ(EmulatorArguments(), "[-machine]\n[C-BIOS MSX2]\n[-carta]\n[" + rom + "]\n[-after]\n");
}

TEST_F(EditorBuild, AnAssemblyErrorIsShownAndNothingIsWritten) {
  Write("bad.asm", "  nop\r\n\r\n  ld a,300\r\n  jp Nowhere\r\n");
  Open("bad.asm");
  app::BuildAndRun();
  // The assembly build stops after state 5, and both errors are reported, not just the first.
  EXPECT_EQ(AsmSteps(), (std::vector<int>{4, 5}));
  // At the document's own lines.
  EXPECT_TRUE(core::EndsWith(core::g_consoleText.text,
                             platform::WidenBytes("\r\n\r\nValue out of range: 300 (LD A,300) in " + Path("bad.asm") +
                                                  " line 3\r\nLabel Nowhere does not exist in " + Path("bad.asm") +
                                                  " line 4\r\n")))
      << Console();
  EXPECT_EQ(Console().find("LAUNCH"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("bad.rom")));
}

TEST_F(EditorBuild, BuildAndRunStopsTheBuildOfTheOtherKind) {
  Write("prog.asm", "  ret\r\n");
  editor::c_Mytextbox& project = Open("demo.msxproj");
  editor::c_Mytextbox& program = Open("prog.asm");
  editor::g_activeTextBox = &project;
  app::BuildAndRun();
  app::StepBuildPipeline();
  app::StepBuildPipeline();
  editor::g_activeTextBox = &program;
  // Starting the assembly build stops the project build, whose state becomes 0, and sets the
  // assembly state to 4.
  app::BuildAndRun();
  EXPECT_EQ(app::g_buildState, 0);
  EXPECT_EQ(app::g_asmBuildState, 4);
  app::StepAssemblyFileBuild();
  editor::g_activeTextBox = &project;
  // Back on the project, the assembly build stops and the project starts again at 1; the console
  // shows only this last start.
  app::BuildAndRun();
  EXPECT_EQ(app::g_asmBuildState, 0);
  EXPECT_EQ(app::g_buildState, 1);
  EXPECT_EQ(Console(), "RUN..." + kCrLf2 + "START VORLANE..." + kCrLf2);
}

TEST_F(EditorBuild, ImageSizes) {
  Open("demo.msxproj");
  struct Case {
    int target, lastPage;
    uintmax_t size;
  };
  // A ROM with one page is 32768 bytes, a last page from 1 to 7 gives 131072, and 8 gives 262144;
  // a disk is 737280 bytes here with last page 0.
  for (const Case& c : {Case{0, 0, 32768}, Case{0, 1, 131072}, Case{0, 7, 131072}, Case{0, 8, 262144},
                        Case{1, 0, 737280}}) {
    SCOPED_TRACE(std::to_string(c.target) + " " + std::to_string(c.lastPage));
    core::g_target = c.target;
    core::g_currentPage = c.lastPage;
    // A page length and a code start give the writer something to place.
    assembler::g_pageLengths[0] = 3;
    assembler::g_codeStartAddress = 0x4000;
    String path = app::WriteOutputImage();
    EXPECT_EQ(fs::file_size(platform::NarrowToBytes(path)), c.size);
    fs::remove(platform::NarrowToBytes(path));
  }
  // Target 2 has no image, so the path is empty.
  core::g_target = 2;
  EXPECT_EQ(app::WriteOutputImage(), u"");
  // With no document open, even the ROM target returns an empty path.
  sheet_->documents.clear();
  editor::g_activeTextBox = nullptr;
  core::g_target = 0;
  EXPECT_EQ(app::WriteOutputImage(), u"");
}

TEST_F(EditorBuild, EmulatorCommandLines) {
  Configure(1, {u"blueMSX", u"blueMSX.exe", u"/romtype1 3 /rom1", u"", u"/diskA", u"/machine MSX2"});
  struct Case {
    int target;
    String line;
  };
  // The line is the program, then the options before, the image and the options after, each after
  // a blank. The ROM case therefore ends in a blank, its second option being empty, and target 2
  // leaves only the program and a blank.
  for (const Case& c : {Case{0, u"blueMSX.exe /romtype1 3 /rom1 /my games/a.rom "},
                        Case{1, u"blueMSX.exe /diskA /my games/a.rom /machine MSX2"}, Case{2, u"blueMSX.exe "}}) {
    core::g_target = c.target;
    core::ConsoleClear();
    // The line is returned, kept in g_emulatorCommandLine and announced with the configuration's
    // name.
    EXPECT_EQ(app::BuildEmulatorCommandLine(u"/my games/a.rom"), c.line);
    EXPECT_EQ(core::g_emulatorCommandLine, c.line);
    EXPECT_EQ(Console(), "LAUNCH EMULATOR... (blueMSX)\r\n");
  }
  // Another target has no image to start on.
  EXPECT_FALSE(app::LaunchEmulator());
  app::g_emulPath[1] = platform::WidenBytes(Path("no-such-emulator"));
  core::g_target = 0;
  app::BuildEmulatorCommandLine(u"/a.rom");
  core::ConsoleClear();
  // A program path that does not exist: the launch fails and the console names the path with the
  // system's error text.
  EXPECT_FALSE(app::LaunchEmulator());
  EXPECT_EQ(Console(), "ERROR: the emulator could not be started (" + Path("no-such-emulator") +
                           "): No such file or directory\r\n");
  // Options are split as a shell splits words: a quote left open is named.
  Configure(1, {u"Mine", u"true", u"-machine \"Philips NMS 8250 -cart", u"", u"", u""});
  app::BuildEmulatorCommandLine(u"/a.rom");
  core::ConsoleClear();
  EXPECT_FALSE(app::LaunchEmulator());
  EXPECT_EQ(Console(), "ERROR: a quote of the emulator configuration's options is never closed: -machine \"Philips "
                       "NMS 8250 -cart\r\n");
}

TEST_F(EditorBuild, AnImagePathWithABlankReachesTheEmulatorAsOneArgument) {
  // The project and every file it uses are copied into a folder whose name holds a blank.
  fs::create_directory(Path("my games"));
  for (const char* name : {"demo.msxproj", "page1.msxproj", "sub.asm", "marker.asm"})
    fs::copy_file(Path(name), Path(std::string("my games/") + name));
  UseStandIn();
  Open("my games/demo.msxproj");
  app::BuildAndRun();
  Steps();
  EXPECT_EQ(EmulatorArguments(),
            "[-machine]\n[C-BIOS MSX2]\n[-carta]\n[" + Path("my games/demo.rom") + "]\n[-romtype]\n[KonamiSCC]\n"
            "[-after]\n");
}

// The environment's build saves the generated assembly when it is over, and
// not over the assembly file the project includes.
TEST_F(EditorBuild, SavedAssemblyNeverReplacesAnIncludedFile) {
  Write("game.asm", "  nop\r\n");
  Write("game.msxproj", "Start:\r\n  IncludeFile \"game.asm\"\r\n  Goto Start\r\n");
  // Saving the generated assembly is switched on for this build only, and off again before the
  // checks.
  core::g_saveAsmOnRun = true;
  Open("game.msxproj");
  app::BuildAndRun();
  Steps();
  core::g_saveAsmOnRun = false;
  EXPECT_EQ(Read("game.asm"), "  nop\r\n");
  // The generated text is saved under a name of its own next to the project, and it holds an org.
  EXPECT_NE(Read("game.generated.asm").find("org "), std::string::npos);
  EXPECT_NE(Console().find("The generated assembly is saved as " + Path("game.generated.asm")), std::string::npos)
      << Console();
}

}  // namespace

namespace {

// The stack address of the settings reaches the editor's build: a top that
// would put the stack into ROM is built, with the warning on the console.
TEST_F(EditorBuild, AStackThatWouldOverwriteSomethingIsWarnedOnTheConsole) {
  // A stack top of $0100, below $8000.
  core::g_stackAddress = 0x0100;
  Open("demo.msxproj");
  app::BuildAndRun();
  Steps();
  EXPECT_NE(Console().find("VARIABLES: "), std::string::npos) << Console();
  EXPECT_NE(Console().find("Warning: the stack below its top $0100 would lie in ROM or the program's page (below "
                           "$8000)"),
            std::string::npos)
      << Console();
  // The warning does not stop the build: the ROM is still written.
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
}

}  // namespace
