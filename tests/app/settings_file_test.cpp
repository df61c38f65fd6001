#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "app/document_commands.h"
#include "core/console.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "settings_fixture.h"

namespace settings_test {
namespace {

using namespace app;
using namespace std::string_literals;

// Bytes put where the settings belong by mistake: NUL bytes on most lines,
// and one line without any that reads as a setting.
const std::string kBinary = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\x01\n\xFF\0@\x10\r\ntarget@1\r\n\x07\0\x9C\n\0\n"s;
// Random bytes without a NUL, and one line that reads as a setting.
const std::string kBinaryWithoutNul = "\x01\x9A@\x1B\x7F\r\n\x05\xE3\x02\ntarget@1\r\n\x11\x80\x1F\n\x03\n"s;

class SettingsFile : public ShellStateTest {
 protected:
  // Writes the settings, starts afresh and reads them back.
  void Restart() {
    WriteSettingsFile();
    ResetState();
    LoadSettingsFile();
  }
  // What reading the file as `use` says: on standard output and on the console.
  struct Said {
    std::string out, console;
  };
  Said LoadAfreshAs(SettingsUse use) {
    ResetState();
    core::ConsoleClear();
    ::testing::internal::CaptureStdout();
    LoadSettingsFile(use);
    std::string out = ::testing::internal::GetCapturedStdout();
    return {out, platform::NarrowToBytes(core::g_consoleText.text)};
  }
  void Load(const std::string& text) {
    fs::create_directories(fs::path(SettingsPath()).parent_path());
    std::ofstream(SettingsPath(), std::ios::binary) << text;
    LoadSettingsFile();
  }
};

TEST_F(SettingsFile, DefaultFileIsExact) {
  WriteSettingsFile();
  EXPECT_EQ(Read(platform::WidenBytes(SettingsPath())),
            "emulname@openMSX C-BIOS\r\nemulpath@/usr/bin/openmsx\r\nemuladdp@\r\n"
            "emulrom1@-machine C-BIOS_MSX2 -cart\r\nemulrom2@\r\nemuldsk1@-machine C-BIOS_MSX2 -diska\r\n"
            "emuldsk2@\r\nnextemul@\r\n"
            "emulname@openMSX\r\nemulpath@/usr/bin/openmsx\r\nemuladdp@\r\nemulrom1@-cart\r\nemulrom2@\r\n"
            "emuldsk1@-diska\r\nemuldsk2@\r\nnextemul@\r\n"
            "emulname@fMSX\r\nemulpath@/usr/bin/fmsx\r\nemuladdp@\r\nemulrom1@\r\nemulrom2@\r\n"
            "emuldsk1@-diska\r\nemuldsk2@\r\nnextemul@\r\n"
            "emulsel@0\r\nstackp@$D800\r\nsaveasm@0\r\noptimize@1\r\nwinwidth@1366\r\nwinheight@768\r\n"
            "layout@0\r\nlayoutx1@0.15000000596046448\r\nlayoutx2@0.85000002384185791\r\n"
            "layouty@0.80000001192092896\r\ntarget@0\r\ntheme@0\r\n");
}

TEST_F(SettingsFile, PathFollowsXdgThenHome) {
  EXPECT_EQ(SettingsFilePath(), SettingsPath());
  ::setenv("HOME", "/home/someone", 1);
  for (const char* xdg : {"", "relative/config"}) {
    ::setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/vorlane/settings.dat") << xdg;
  }
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  EXPECT_EQ(SettingsFilePath(), "");
  WriteSettingsFile();  // nowhere to write: nothing happens
  LoadSettingsFile();
}

TEST_F(SettingsFile, FractionTextFormat) {
  EXPECT_EQ(FractionText(1.0), u"1.0");
  EXPECT_EQ(FractionText(0.5), u"0.5");
  EXPECT_EQ(FractionText(1e-5), u"9.9999997473787516e-06");
  EXPECT_EQ(BoolToDigitString(true), u"1");
  EXPECT_EQ(BoolToDigitString(false), u"0");
}

TEST_F(SettingsFile, EverythingSurvivesARestart) {
  String a = Write("a.msxproj", "10 PRINT 1\r\n"), b = Write("b.asm", " nop\r\n"), c = Write("c.msxproj", "");
  for (const String& p : {a, b, c}) OpenDocumentFile(p);
  editor::g_mainProjectBox = Sheet().documents[1].get();
  editor::g_mainProjectId = Sheet().documents[1]->documentId;
  for (const char16_t* p : {u"/x/old.msxproj", u"/x/mid.asm", u"/x/new.msxproj"}) AddRecentFile(p);
  // A changed table: one default gone, a new configuration with every column.
  g_emulSelected = 1;
  boxes.answers = {1};
  DeleteSelectedEmulatorConfig();
  AddEmulatorConfig(u"stand-in");
  g_emulAddPath[2] = u"add";
  g_emulRomOptions2[2] = u"-rom2";
  g_emulDiskOptions2[2] = u"-dsk2";
  core::g_stackAddress = 0xC000;
  core::g_saveAsmOnRun = true;
  core::g_optimizeAsm = false;
  g_windowWidth = 1024, g_windowHeight = 700, g_layoutMode = 2, g_theme = 1;
  core::g_target = 1;
  g_layoutX1 = 0.2, g_layoutX2 = 0.7, g_layoutY = 0.6;
  auto names = ListConfiguredEmulatorNames();
  auto columns = EmulatorColumns();
  std::vector<std::vector<String>> table;
  for (auto* column : columns) table.push_back(*column);
  String firstText = SettingsText();

  Restart();
  ASSERT_EQ(Sheet().documents.size(), 3u);
  EXPECT_EQ(Sheet().documents[0]->path, a);
  EXPECT_EQ(Sheet().documents[1]->path, b);
  EXPECT_EQ(Sheet().documents[2]->path, c);
  EXPECT_EQ(editor::g_mainProjectBox, Sheet().documents[1].get());
  EXPECT_EQ(editor::g_mainProjectId, Sheet().documents[1]->documentId);
  EXPECT_EQ(g_recentFiles[0], u"/x/new.msxproj");
  EXPECT_EQ(g_recentFiles[1], u"/x/mid.asm");
  EXPECT_EQ(g_recentFiles[2], u"/x/old.msxproj");
  EXPECT_EQ(g_recentFiles[3], u"");
  EXPECT_EQ(ListConfiguredEmulatorNames(), names);
  for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(*columns[i], table[i]) << i;
  EXPECT_EQ(g_emulSelected, 2);
  EXPECT_EQ(core::g_stackAddress, 0xC000);
  EXPECT_TRUE(core::g_saveAsmOnRun);
  EXPECT_FALSE(core::g_optimizeAsm);
  EXPECT_EQ(g_windowWidth, 1024);
  EXPECT_EQ(g_windowHeight, 700);
  EXPECT_EQ(g_layoutMode, 2);
  EXPECT_EQ(g_theme, 1);
  EXPECT_EQ(core::g_target, 1);
  EXPECT_EQ(g_layoutX1, static_cast<double>(0.2f));
  EXPECT_EQ(SettingsText(), firstText);
}

TEST_F(SettingsFile, FractionsDoNotDriftOverManyRestarts) {
  g_layoutX1 = 0.123456789, g_layoutX2 = 0.9876543, g_layoutY = 1.0 / 3;
  WriteSettingsFile();
  std::string first = Read(platform::WidenBytes(SettingsPath()));
  for (int i = 0; i < 10; ++i) Restart();
  EXPECT_EQ(g_layoutX1, static_cast<double>(0.123456789f));
  EXPECT_EQ(g_layoutX2, static_cast<double>(0.9876543f));
  EXPECT_EQ(g_layoutY, static_cast<double>(1.0f / 3));
  WriteSettingsFile();
  EXPECT_EQ(Read(platform::WidenBytes(SettingsPath())), first);
}

TEST_F(SettingsFile, ReaderRules) {
  struct Case {
    const char* lines;
    std::function<bool()> holds;
  } cases[] = {
      {"saveasm@ 1 \r\n", [] { return core::g_saveAsmOnRun; }},
      {"saveasm@yes\r\n", [] { return !core::g_saveAsmOnRun; }},
      {"optimize@01\r\n", [] { return !core::g_optimizeAsm; }},
      {"stackp@$c000\r\n", [] { return core::g_stackAddress == 0xC000; }},
      {"stackp@49152\r\n", [] { return core::g_stackAddress == 0xC000; }},
      {"stackp@$\r\n", [] { return core::g_stackAddress == 0; }},
      {"  winheight  @  600  \r\n", [] { return g_windowHeight == 600; }},
      // Keys are exact and lower-case and end at the first "@"; a line
      // without one is lost.
      {"Target@1\r\n", [] { return core::g_target == 0; }},
      {"target@1@2\r\ntheme\r\n\r\n", [] { return core::g_target == 1 && g_theme == 0; }},
      {"theme@@1\r\n", [] { return g_theme == 0; }},
      {"unknown@1\r\ntheme@1\r\n", [] { return g_theme == 1; }},
      {"layoutx1@0,25\r\n", [] { return g_layoutX1 == 0.25; }},
      // Lines may also end in LF alone.
      {"theme@1\ntarget@1\n", [] { return g_theme == 1 && core::g_target == 1; }},
      // Values no run of the program writes go back to the defaults.
      {"winwidth@\r\nwinheight@-5\r\n", [] { return g_windowWidth == 1366 && g_windowHeight == 768; }},
      {"layout@3\r\ntarget@2\r\ntheme@-1\r\n",
       [] { return g_layoutMode == 0 && core::g_target == 0 && g_theme == 0; }},
      {"stackp@70000\r\n", [] { return core::g_stackAddress == 0xD800; }},
      {"emulsel@7\r\n", [] { return g_emulSelected == 0; }},
      {"emulsel@2\r\n", [] { return g_emulSelected == 2; }},
      {"layoutx1@0.9\r\nlayoutx2@0.5\r\n", [] { return g_layoutX1 == 0.15 && g_layoutX2 == 0.85; }},
      {"layouty@1.5\r\n", [] { return g_layoutY == 0.8; }},
      // A UTF-8 byte-order mark is no part of the first key.
      {"\xEF\xBB\xBFtarget@1\r\ntheme@1\r\n", [] { return core::g_target == 1 && g_theme == 1; }},
      {"\xEF\xBB\xBFstackp@$12345\r\n", [] { return !SettingsStackProblem().empty(); }},
      // A control byte in a path is no sign of a binary file.
      {"fileproj@/x/a\x1B\x01b.msxproj\r\ntarget@1\r\n", [] { return core::g_target == 1; }},
  };
  for (const Case& c : cases) {
    ResetState();
    Load(c.lines);
    EXPECT_TRUE(c.holds()) << c.lines;
  }
}

// A file whose lines are settings is read, by a command-line build and by
// the environment, whatever stray byte a path holds: blank lines, lines of
// control bytes, a byte-order mark and DOS end marks count for nothing. It
// is read the same after the environment saved it and started again.
TEST_F(SettingsFile, AFileOfSettingsIsReadWhateverStrayByteAPathHolds) {
  fs::create_directories(dir_ / "a\x1B");
  const std::string doc = platform::NarrowToBytes(Write("a\x1B/b\x1B.msxproj", "Start:\r\n"));
  const std::string settings = "fileproj@" + doc + "\r\nhistory@/x/c\x1B\x01d.msxproj\r\nsaveasm@1\r\nstackp@$C000\r\n"
                               "target@1\r\n";
  // Each line of `settings` followed by `after`.
  auto eachLineThen = [&](const std::string& after) {
    std::string text;
    for (const String& line : core::SplitLines(platform::WidenBytes(settings)))
      text += platform::NarrowToBytes(line) + "\r\n" + after;
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a blank line after each", eachLineThen(" \r\n")},
      {"a tab line after each", eachLineThen("\t\n")},
      {"a line of control bytes after each", eachLineThen("\x1B\x07\r\n")},
      {"a DOS end mark", settings + "\x1A"},
      {"DOS end marks right after the last setting", settings.substr(0, settings.size() - 2) + "\x1A\x1A\x1A"},
      {"a byte-order mark", "\xEF\xBB\xBF" + settings},
      {"a byte-order mark and an end mark", "\xEF\xBB\xBF" + settings + "\x1A"},
  };
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << c.text;
    auto [out, console] = LoadAfreshAs(SettingsUse::CommandLineBuild);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(core::g_saveAsmOnRun);
    EXPECT_EQ(core::g_stackAddress, 0xC000);
    EXPECT_EQ(core::g_target, 1);
    console = LoadAfreshAs(SettingsUse::Environment).console;
    EXPECT_EQ(console, "");
    for (int restart = 0; restart < 2; ++restart, Restart()) {
      ASSERT_EQ(Sheet().documents.size(), 1u);
      EXPECT_EQ(Sheet().documents[0]->path, platform::WidenBytes(doc));
      EXPECT_EQ(g_recentFiles[0], u"/x/c\x1B\x01d.msxproj");
      EXPECT_TRUE(core::g_saveAsmOnRun);
      EXPECT_EQ(core::g_stackAddress, 0xC000);
      EXPECT_EQ(core::g_target, 1);
    }
    EXPECT_FALSE(fs::exists(path + ".1"));
  }
}

// The program's own settings come back whole after a save and a restart:
// every configuration, with control bytes in its paths; a value the file
// cannot hold on one line (no dialog gives one) is written empty, and takes
// nothing else with it.
TEST_F(SettingsFile, TheProgramsOwnSettingsComeBackWhole) {
  const String a = Write("a.msxproj", "Start:\r\n"), b = Write("b.asm", " nop\r\n");
  OpenDocumentFile(a);
  OpenDocumentFile(b);
  for (int i = 0; i < 8; ++i) AddRecentFile(u"/x/r" + core::IntToText(i) + u"\x1B.msxproj");
  for (int s = 3; s < kEmulatorConfigCount; ++s) AddEmulatorConfig(u"emu " + core::IntToText(s));
  for (int s = 0; s < kEmulatorConfigCount; ++s) {
    g_emulPath[s] = u"/opt/\x1B\x01emu" + core::IntToText(s);
    g_emulRomOptions1[s] = u"-cart\x7F";
  }
  g_emulPath[4] = u"/opt/a\nb\r\nc/emu";
  g_emulSelected = 9;
  std::vector<std::vector<String>> table;
  for (auto* column : EmulatorColumns()) table.push_back(*column);
  table[1][4].clear();
  const std::vector<String> recent = g_recentFiles;
  Restart();
  EXPECT_FALSE(fs::exists(SettingsPath() + ".1"));
  ASSERT_EQ(Sheet().documents.size(), 2u);
  EXPECT_EQ(Sheet().documents[1]->path, b);
  EXPECT_EQ(g_recentFiles, recent);
  auto columns = EmulatorColumns();
  for (size_t c = 0; c < columns.size(); ++c) EXPECT_EQ(*columns[c], table[c]) << c;
  EXPECT_EQ(g_emulSelected, 9);
}

TEST_F(SettingsFile, FileWithFewerConfigurationsBringsNoneBack) {
  Load("emulname@one\r\nemulpath@/bin/one\r\nnextemul@\r\nemulname@two\r\nemulrom1@-x\r\nnextemul@\r\n"
       "emulsel@1\r\n");
  EXPECT_EQ(ListConfiguredEmulatorNames(), (std::vector<String>{u"one", u"two"}));
  EXPECT_EQ(g_emulPath[0], u"/bin/one");
  EXPECT_EQ(g_emulPath[1], u"");  // not the default's path
  EXPECT_EQ(g_emulDiskOptions1[1], u"");
  EXPECT_EQ(g_emulRomOptions1[1], u"-x");
  EXPECT_EQ(g_emulSelected, 1);

  // No configuration in the file: the defaults stay.
  ResetState();
  Load("theme@1\r\n");
  EXPECT_EQ(ListConfiguredEmulatorNames().size(), 3u);
}

TEST_F(SettingsFile, HandEditedTablesAreCompacted) {
  // A nameless slot between two, and eleven configurations.
  Load("emulname@a\r\nnextemul@\r\nemulpath@/nameless\r\nnextemul@\r\nemulname@c\r\nnextemul@\r\nemulsel@2\r\n");
  EXPECT_EQ(ListConfiguredEmulatorNames(), (std::vector<String>{u"a", u"c"}));
  EXPECT_EQ(g_emulName[1], u"c");
  EXPECT_EQ(g_emulPath[2], u"");
  EXPECT_EQ(g_emulSelected, 1);  // still "c"

  ResetState();
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "emulname@e" + std::to_string(i) + "\r\nnextemul@\r\n";
  Load(eleven);
  EXPECT_EQ(ListConfiguredEmulatorNames().size(), 10u);
  EXPECT_EQ(g_emulName[9], u"e9");

  // Only nameless slots: the defaults come back.
  ResetState();
  Load("emulpath@/x\r\nnextemul@\r\n");
  EXPECT_EQ(g_emulName[0], u"openMSX C-BIOS");
}

// A line of a configuration lost to a NUL byte costs only that line: a
// configuration that lost its name is named after its program (or its
// number), one that lost its nextemul line is not replaced by the next; all
// of it is written back.
TEST_F(SettingsFile, AConfigurationLineHoldingANulCostsOnlyThatLine) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<String> names, paths, romOptions;
    int selected;
  } cases[] = {
      {"name", "emulname@one\r\nemulpath@/one\r\nnextemul@\r\nemulname@Mi\0ne\r\nemulpath@/opt/mine\r\n"
               "emulrom1@-cart\r\nnextemul@\r\nemulsel@1\r\n"s,
       {u"one", u"mine"}, {u"/one", u"/opt/mine"}, {u"", u"-cart"}, 1},
      {"name, no path", "emulname@\0\r\nemulrom1@-x\r\nnextemul@\r\n"s, {u"configuration 1"}, {u""}, {u"-x"}, 0},
      {"first nextemul", "emulname@a\r\nemulpath@/a\r\nnextemul@\0\r\nemulname@b\r\nemulpath@/b\r\n"
                         "emulrom1@-b\r\nnextemul@\r\nemulsel@1\r\n"s,
       {u"a", u"b"}, {u"/a", u"/b"}, {u"", u"-b"}, 1},
      {"key of the nextemul line", "emulname@a\r\nnext\0emul@\r\nemulname@b\r\nnextemul@\r\n"s,
       {u"a", u"b"}, {u"", u""}, {u"", u""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetState();
    Load(c.text);
    for (int restart = 0; restart < 2; ++restart, Restart()) {
      EXPECT_EQ(ListConfiguredEmulatorNames(), c.names);
      for (size_t i = 0; i < c.names.size(); ++i) {
        EXPECT_EQ(g_emulPath[i], c.paths[i]) << i;
        EXPECT_EQ(g_emulRomOptions1[i], c.romOptions[i]) << i;
      }
      EXPECT_EQ(g_emulSelected, c.selected);
    }
  }
}

// A run of NUL bytes, as a crash can leave, from one configuration's
// lines into the next one's: each keeps the lines it has left, the one that
// lost its name is named after its program (or its number), and the
// selection stays.
TEST_F(SettingsFile, ARunOfNulBytesAcrossConfigurationsMergesNone) {
  for (int s = 3; s < 6; ++s) AddEmulatorConfig(u"emu " + core::IntToText(s));
  for (int s = 0; s < 6; ++s) {
    g_emulPath[s] = u"/opt/p" + core::IntToText(s) + u"/prog" + core::IntToText(s);
    g_emulRomOptions1[s] = u"-rom" + core::IntToText(s);
    g_emulDiskOptions2[s] = u"-dsk" + core::IntToText(s);
  }
  g_emulSelected = 5;
  const std::string text = platform::NarrowToBytes(SettingsText());
  std::vector<std::vector<String>> table;
  for (auto* column : EmulatorColumns()) table.push_back(*column);
  // Where the n-th (from 0) line of `key` starts.
  auto nth = [&](const std::string& key, int n) {
    size_t at = std::string::npos;
    for (int i = 0; i <= n; ++i) at = text.find(key + "@", at + 1);
    return at;
  };
  struct Case {
    const char* name;
    size_t from, to;  // the bytes zeroed
    std::vector<std::tuple<int, int, String>> changed;  // configuration, column, value
  } cases[] = {
      {"from a nextemul line into the next name", nth("nextemul", 2) + 4, nth("emulname", 3) + 12,
       {{3, 0, u"prog3"}}},
      {"the line end between them", nth("nextemul", 2) + 9, nth("emulname", 3) + 1, {{3, 0, u"prog3"}}},
      {"from disk options into the next program's options", nth("emuldsk1", 2), nth("emulrom1", 3) - 2,
       {{2, 5, u""}, {2, 6, u""}, {3, 0, u"configuration 4"}, {3, 1, u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = text;
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(c.from), damaged.begin() + static_cast<std::ptrdiff_t>(c.to),
              '\0');
    auto expected = table;
    for (const auto& [slot, column, value] : c.changed) expected[column][slot] = value;
    ResetState();
    core::ConsoleClear();
    Load(damaged);
    EXPECT_NE(platform::NarrowToBytes(core::g_consoleText.text).find("the other lines are used"), std::string::npos);
    for (int restart = 0; restart < 2; ++restart, Restart()) {
      auto columns = EmulatorColumns();
      for (size_t column = 0; column < columns.size(); ++column) EXPECT_EQ(*columns[column], expected[column]) << column;
      EXPECT_EQ(g_emulSelected, 5);
    }
  }
}

// Lines lost inside a configuration may have held the rest of it, or its
// end, its nextemul line and the next configuration's start: the lines of
// later columns after them are that configuration's only when the lost
// stretch is too short to have held the next one's start. Otherwise they
// make a configuration of their own (named after its program, or its
// number), the console says so, and the file as it was is kept beside it
// the first time the settings are saved: on closing the window, say.
TEST_F(SettingsFile, LinesWhoseConfigurationCannotBeToldStandAlone) {
  const std::vector<std::vector<String>> configurations = {
      {u"A", u"/opt/a", u"", u"-cartA", u"", u"-diskA", u""},
      {u"B", u"/opt/b", u"", u"-cartB", u"-b2", u"-diskB", u"-b4"},
      {u"C", u"/opt/c/progc", u"", u"-cartC", u"", u"", u""}};
  auto columns = EmulatorColumns();
  auto set = [&](const std::vector<std::vector<String>>& table) {
    for (size_t c = 0; c < columns.size(); ++c) {
      columns[c]->assign(kEmulatorConfigCount, String());
      for (size_t s = 0; s < table.size(); ++s) (*columns[c])[s] = table[s][c];
    }
  };
  auto table = [&] {
    std::vector<std::vector<String>> got;
    for (int s = 0; s < kEmulatorConfigCount && !g_emulName[s].empty(); ++s) {
      got.emplace_back();
      for (auto* column : columns) got.back().push_back((*column)[s]);
    }
    return got;
  };
  set(configurations);
  const std::string text = platform::NarrowToBytes(SettingsText());
  auto longer = configurations;
  longer[0][3] = String(120, u'x');
  set(longer);
  const std::string longText = platform::NarrowToBytes(SettingsText());
  // Where the n-th (from 0) line of `key` starts.
  auto nth = [](const std::string& in, const std::string& key, int n) {
    size_t at = std::string::npos;
    for (int i = 0; i < n + 1; ++i) at = in.find(key + "@", at + 1);
    return at;
  };
  const std::string path = SettingsPath();
  struct Case {
    const char* name;
    const std::string& text;
    size_t from, to;  // the bytes zeroed
    std::vector<std::vector<String>> read;
    size_t untold;  // where the line that stands alone starts, or npos
  } cases[] = {
      {"A's end and B's start, B's ROM words next", text, nth(text, "emulrom1", 0), nth(text, "emulrom1", 1) - 2,
       {{u"A", u"/opt/a", u"", u"", u"", u"", u""},
        {u"configuration 2", u"", u"", u"-cartB", u"-b2", u"-diskB", u"-b4"},
        configurations[2]},
       nth(text, "emulrom1", 1)},
      {"the same, the lost stretch after a key", text, nth(text, "emulrom1", 0) + 9, nth(text, "emulrom1", 1) - 2,
       {{u"A", u"/opt/a", u"", u"", u"", u"", u""},
        {u"configuration 2", u"", u"", u"-cartB", u"-b2", u"-diskB", u"-b4"},
        configurations[2]},
       nth(text, "emulrom1", 1)},
      {"A's end and B's start up to its ROM words, B's ROM options next", text, nth(text, "emulrom2", 0),
       nth(text, "emulrom2", 1) - 2,
       {{u"A", u"/opt/a", u"", u"-cartA", u"", u"", u""},
        {u"configuration 2", u"", u"", u"", u"-b2", u"-diskB", u"-b4"},
        configurations[2]},
       nth(text, "emulrom2", 1)},
      // Too short for B's start: A's own.
      {"A's add path line", text, nth(text, "emuladdp", 0), nth(text, "emulrom1", 0) - 2, configurations,
       std::string::npos},
      {"A's disk options' line", text, nth(text, "emuldsk1", 0), nth(text, "emuldsk2", 0) - 2,
       {{u"A", u"/opt/a", u"", u"-cartA", u"", u"", u""}, configurations[1], configurations[2]}, std::string::npos},
      // A column A has already: never A's.
      {"A's end and B's name, B's path next", text, nth(text, "emulrom2", 0), nth(text, "emulpath", 1) - 2,
       {{u"A", u"/opt/a", u"", u"-cartA", u"", u"", u""}, {u"b", u"/opt/b", u"", u"-cartB", u"-b2", u"-diskB", u"-b4"},
        configurations[2]},
       std::string::npos},
      // A long value lost might have held B's start: what follows stands
      // alone, and the file keeps what A had.
      {"A's long ROM words", longText, nth(longText, "emulrom1", 0) + 9, nth(longText, "emulrom2", 0) - 2,
       {{u"A", u"/opt/a", u"", u"", u"", u"", u""},
        {u"configuration 2", u"", u"", u"", u"", u"-diskA", u""},
        configurations[1],
        configurations[2]},
       nth(longText, "emulrom2", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = c.text;
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(c.from), damaged.begin() + static_cast<std::ptrdiff_t>(c.to),
              '\0');
    fs::remove_all(fs::path(path).parent_path());
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << damaged;
    // A command-line build reads no emulator line, and has nothing to say of them.
    EXPECT_EQ(LoadAfreshAs(SettingsUse::CommandLineBuild).out.find("configuration"), std::string::npos);
    const std::string console = LoadAfreshAs(SettingsUse::Environment).console;
    EXPECT_NE(console.find("the other lines are used"), std::string::npos) << console;
    EXPECT_EQ(table(), c.read);
    EXPECT_NE(g_emulRomOptions1[0], u"-cartB");
    const bool untold = c.untold != std::string::npos;
    if (untold) {
      const auto line = std::count(damaged.begin(), damaged.begin() + static_cast<std::ptrdiff_t>(c.untold), '\n') + 1;
      EXPECT_NE(console.find("WARNING: the settings file " + path +
                             " holds emulator settings after lines lost that may be the next configuration's, so those "
                             "from line " + std::to_string(line) +
                             " on make a configuration of their own; the file as it is now is kept beside it when the "
                             "settings are saved\r\n"),
                std::string::npos)
          << console;
    } else {
      EXPECT_EQ(console.find("configuration"), std::string::npos) << console;
    }
    // The window's save on closing.
    core::ConsoleClear();
    ASSERT_TRUE(ConfirmSaveAllOnQuit());
    EXPECT_EQ(platform::NarrowToBytes(core::g_consoleText.text),
              untold ? "The settings file " + path + " had damaged lines at start: it is kept as " + path +
                           ".1, and the settings are saved anew\r\n\r\n"
                     : "");
    EXPECT_EQ(fs::exists(path + ".1"), untold);
    if (untold) {
      EXPECT_TRUE(Read(platform::WidenBytes(path + ".1")) == damaged) << "the kept file differs";
    }
    EXPECT_EQ(Read(platform::WidenBytes(path)), platform::NarrowToBytes(SettingsText()));
    // Read back as it was saved, and saved again without another backup.
    for (int restart = 0; restart < 2; ++restart, Restart()) EXPECT_EQ(table(), c.read);
    EXPECT_FALSE(fs::exists(path + ".2"));
  }
}

TEST_F(SettingsFile, PathsWithAtOrWideCharacters) {
  AddRecentFile(u"/x/a@b.msxproj");
  AddRecentFile(u"/x/\u0141.msxproj");  // low byte 0x41
  Restart();
  EXPECT_EQ(g_recentFiles[0], u"/x/A.msxproj");
  EXPECT_EQ(g_recentFiles[1], u"/x/a@b.msxproj");
  EXPECT_EQ(g_recentFiles[2], u"");
}

// A value holding "@" is written as it is and read back whole: a project
// in a folder me@work is reopened, stays the main project and in the
// history; an emulator in a folder tools@home keeps its path and words.
// The file written reads back to the same bytes, and a file written by
// hand with such lines reads as the program's own.
TEST_F(SettingsFile, ValuesHoldingAtComeBackWhole) {
  fs::create_directories(dir_ / "me@work");
  const String project = Write("me@work/game.msxproj", "Start:\r\n");
  const std::string shown = platform::NarrowToBytes(project);
  OpenDocumentFile(project);
  editor::g_mainProjectBox = Sheet().documents.back().get();
  AddRecentFile(u"/home/u/a@b@c.msxproj");
  AddRecentFile(project);
  AddEmulatorConfig(u"mine@home");
  const int mine = g_emulSelected;
  g_emulPath[mine] = u"/opt/tools@home/openmsx";
  g_emulAddPath[mine] = u"@";
  g_emulRomOptions1[mine] = u"-command \"set user@host\" -cart";
  g_emulDiskOptions2[mine] = u"@ -x@";
  std::vector<std::vector<String>> table;
  for (auto* column : EmulatorColumns()) table.push_back(*column);
  WriteSettingsFile();
  const std::string written = Read(platform::WidenBytes(SettingsPath()));
  for (const std::string& line :
       {"fileproj@" + shown + "\r\nmainproj@" + shown + "\r\nhistory@" + shown + "\r\n",
        "history@/home/u/a@b@c.msxproj\r\n"s,
        "emulname@mine@home\r\nemulpath@/opt/tools@home/openmsx\r\nemuladdp@@\r\n"
        "emulrom1@-command \"set user@host\" -cart\r\nemulrom2@\r\nemuldsk1@\r\nemuldsk2@@ -x@\r\nnextemul@\r\n"s})
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in\n" << written;
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"as written", written},
      // Blanks around the key and the value count for nothing, as before.
      {"by hand", " fileproj @ " + shown + "\nmainproj@" + shown + "\nhistory@" + shown +
                      "\nhistory@/home/u/a@b@c.msxproj\n" + written.substr(written.find("emulname@"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetState();
    core::ConsoleClear();
    Load(c.text);
    EXPECT_EQ(core::g_consoleText.text, u"");
    for (int restart = 0; restart < 2; ++restart, Restart()) {
      ASSERT_EQ(Sheet().documents.size(), 1u);
      EXPECT_EQ(Sheet().documents[0]->path, project);
      EXPECT_EQ(editor::g_mainProjectBox, Sheet().documents[0].get());
      EXPECT_EQ(g_recentFiles[0], project);
      EXPECT_EQ(g_recentFiles[1], u"/home/u/a@b@c.msxproj");
      auto columns = EmulatorColumns();
      for (size_t column = 0; column < columns.size(); ++column) EXPECT_EQ(*columns[column], table[column]) << column;
      EXPECT_EQ(g_emulSelected, mine);
    }
    EXPECT_EQ(Read(platform::WidenBytes(SettingsPath())), written);
  }
}

// A path with a line break would be read back cut, as another path: such
// documents and recent files are left out of the file.
TEST_F(SettingsFile, PathsWithLineBreaksAreLeftOut) {
  fs::create_directories(dir_ / "a\nb");
  const String broken = Write("a\nb/x.msxproj", "Start:\r\n"), plain = Write("y.msxproj", "Start:\r\n");
  OpenDocumentFile(broken);
  OpenDocumentFile(plain);
  editor::g_mainProjectBox = Sheet().documents.front().get();
  AddRecentFile(plain);
  AddRecentFile(broken);
  AddRecentFile(u"/x/c\rd.msxproj");
  core::ConsoleClear();
  Restart();
  EXPECT_EQ(core::g_consoleText.text, u"");
  ASSERT_EQ(Sheet().documents.size(), 1u);
  EXPECT_EQ(Sheet().documents[0]->path, plain);
  EXPECT_EQ(g_recentFiles[0], plain);
  EXPECT_EQ(g_recentFiles[1], u"");
}

TEST_F(SettingsFile, MissingDocumentsAreSkipped) {
  String kept = Write("kept.msxproj", "");
  Load("fileproj@" + (dir_ / "gone.msxproj").string() + "\r\nmainproj@" + (dir_ / "gone.msxproj").string() +
       "\r\nfileproj@" + platform::NarrowToBytes(kept) + "\r\nfileproj@" + dir_.string() + "\r\n");
  ASSERT_EQ(Sheet().documents.size(), 1u);
  EXPECT_EQ(Sheet().documents[0]->path, kept);
  EXPECT_EQ(editor::g_mainProjectBox, nullptr);
  EXPECT_EQ(editor::g_mainProjectId, -1);
}

TEST_F(SettingsFile, WithoutAWindowDocumentsAreSkipped) {
  String doc = Write("a.msxproj", "");
  DropSheet();
  Load("fileproj@" + platform::NarrowToBytes(doc) + "\r\nmainproj@" + platform::NarrowToBytes(doc) +
       "\r\nhistory@/x/h.msxproj\r\nsaveasm@1\r\n");
  EXPECT_TRUE(core::g_saveAsmOnRun);
  EXPECT_EQ(g_recentFiles[0], u"/x/h.msxproj");
  WriteSettingsFile();
  EXPECT_EQ(Read(platform::WidenBytes(SettingsPath())).rfind("history@/x/h.msxproj\r\nemulname@", 0), 0u);
}

// A folder where the file belongs gives the defaults and is moved aside,
// not lost, when the settings are written.
TEST_F(SettingsFile, AFolderWhereTheFileBelongsIsKeptAndTheDefaultsStay) {
  fs::create_directories(SettingsPath());  // a folder where the file belongs
  LoadSettingsFile();
  WriteSettingsFile();
  EXPECT_EQ(g_windowWidth, 1366);
  EXPECT_TRUE(fs::is_directory(SettingsPath() + ".1"));
  EXPECT_TRUE(fs::is_regular_file(SettingsPath()));
}

// Listed documents are reopened one at a time within bounds: a missing,
// foreign or oversized file is skipped with a message before a byte of it is
// read, a file listed under several spellings opens once, and the reopened
// documents hold at most 16 MB.
TEST_F(SettingsFile, ListedDocumentsAreReopenedWithinBounds) {
  fs::create_directories(dir_ / "docs");
  auto sized = [&](const std::string& name, size_t size) {
    Write(name, "");
    fs::resize_file(dir_ / name, size);  // sparse: no real data
    return (dir_ / name).string();
  };
  std::string a = platform::NarrowToBytes(Write("docs/a.msxproj", "Start:\r\n"));
  std::string big = sized("big.msxproj", kMaxListedDocumentBytes + 1);
  std::string text = "fileproj@" + (dir_ / "gone.msxproj").string() + "\r\nfileproj@" + (dir_ / "docs").string() +
                     "\r\nfileproj@" + big + "\r\nfileproj@" + a + "\r\nfileproj@" + (dir_ / "docs/./a.msxproj").string() +
                     "\r\nfileproj@" + (dir_ / "docs//a.msxproj").string() + "\r\n";
  std::vector<String> expected{platform::WidenBytes(a)};
  for (int i = 1; i <= 4; ++i) {
    std::string q = sized("q" + std::to_string(i) + ".asm", kMaxListedDocumentBytes - 4);
    text += "fileproj@" + q + "\r\n";
    expected.push_back(platform::WidenBytes(q));
  }
  text += "fileproj@" + platform::NarrowToBytes(Write("b.asm", "  nop\r\n  nop\r\n")) + "\r\nmainproj@" +
          (dir_ / "docs/./a.msxproj").string() + "\r\n";
  core::ConsoleClear();
  Load(text);
  std::vector<String> opened;
  for (auto& d : Sheet().documents) opened.push_back(d->path);
  EXPECT_EQ(opened, expected);
  ASSERT_NE(editor::g_mainProjectBox, nullptr);
  EXPECT_EQ(editor::g_mainProjectBox->path, platform::WidenBytes(a));
  EXPECT_EQ(platform::NarrowToBytes(core::g_consoleText.text),
            "Not reopened: " + (dir_ / "gone.msxproj").string() + " (not found)\r\n"
            "Not reopened: " + (dir_ / "docs").string() + " (not a regular file)\r\n"
            "Not reopened: " + big + " (larger than 4 MB)\r\n"
            "Not reopened: " + (dir_ / "b.asm").string() + " (the documents reopened before it hold 16 MB)\r\n");
}

TEST_F(SettingsFile, AtMostSixtyFourDocumentsAreReopened) {
  std::string text;
  for (int i = 0; i < kMaxListedDocuments + 12; ++i)
    text += "fileproj@" + platform::NarrowToBytes(Write("d" + std::to_string(i) + ".asm", "")) + "\r\n";
  core::ConsoleClear();
  Load(text);
  EXPECT_EQ(Sheet().documents.size(), static_cast<size_t>(kMaxListedDocuments));
  std::string console = platform::NarrowToBytes(core::g_consoleText.text);
  EXPECT_NE(console.find("Not reopened: " + (dir_ / "d64.asm").string() + " (more than 64 documents)\r\n"),
            std::string::npos) << console;
  EXPECT_NE(console.find("... and 2 more documents of the settings are not reopened\r\n"), std::string::npos)
      << console;
}

// A command-line build reads only the settings it uses: it opens no listed
// document and leaves the emulator table and the window as they are.
TEST_F(SettingsFile, ACommandLineBuildReadsOnlyWhatItUses) {
  std::string doc = platform::NarrowToBytes(Write("a.msxproj", "Start:\r\n"));
  fs::create_directories(fs::path(SettingsPath()).parent_path());
  std::ofstream(SettingsPath(), std::ios::binary)
      << "fileproj@" + doc + "\r\nmainproj@" + doc + "\r\nhistory@" + doc +
             "\r\nemulname@Mine\r\nnextemul@\r\nwinwidth@640\r\nsaveasm@1\r\noptimize@0\r\nstackp@$C000\r\ntarget@1\r\n";
  LoadSettingsFile(SettingsUse::CommandLineBuild);
  EXPECT_TRUE(Sheet().documents.empty());
  EXPECT_EQ(g_recentFiles[0], u"");
  EXPECT_EQ(g_emulName[0], u"openMSX C-BIOS");
  EXPECT_EQ(g_windowWidth, 1366);
  EXPECT_TRUE(core::g_saveAsmOnRun);
  EXPECT_FALSE(core::g_optimizeAsm);
  EXPECT_EQ(core::g_stackAddress, 0xC000);
  EXPECT_EQ(core::g_target, 1);
}

// A settings file that is no settings text is named on one line (standard
// output for a command-line build, the console in the window) and the
// defaults stay; a FIFO is never waited for.
TEST_F(SettingsFile, ASettingsFileThatCannotBeReadIsNamedAndTheDefaultsStay) {
  const std::string path = SettingsPath();
  const std::string gone = (dir_ / "gone.dat").string();
  std::string utf16 = "\xFF\xFE", utf16be;
  for (char c : std::string("winwidth@640\r\ntarget@1\r\n")) {
    utf16 += std::string{c, '\0'};
    utf16be += std::string{'\0', c};
  }
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string says;
  } cases[] = {
      {"UTF-16", [&] { std::ofstream(path, std::ios::binary) << utf16; },
       "is in UTF-16 or holds NUL bytes, not one byte per character"},
      {"UTF-16 without a byte-order mark", [&] { std::ofstream(path, std::ios::binary) << utf16be; },
       "is in UTF-16 or holds NUL bytes, not one byte per character"},
      {"binary", [&] { std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\n\n"s; },
       "is in UTF-16 or holds NUL bytes, not one byte per character"},
      {"binary with one line that is a setting", [&] { std::ofstream(path, std::ios::binary) << kBinary; },
       "is in UTF-16 or holds NUL bytes, not one byte per character"},
      {"binary without a NUL", [&] { std::ofstream(path, std::ios::binary) << kBinaryWithoutNul; },
       "holds control bytes: it is no text of settings"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "is a FIFO"},
      {"folder", [&] { fs::create_directories(path); }, "is a folder"},
      {"dangling link", [&] { fs::create_symlink(gone, path); }, "is a link to nothing (" + gone + ")"},
  };
  fs::create_directories(fs::path(path).parent_path());
  const std::string line = "WARNING: the settings file " + path + " ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(path);
    c.make();
    for (SettingsUse use : {SettingsUse::Environment, SettingsUse::CommandLineBuild}) {
      auto [out, console] = LoadAfreshAs(use);
      const std::string expected = line + c.says + ": the defaults are used";
      if (use == SettingsUse::Environment) {
        EXPECT_EQ(console, expected + "\r\n");
        EXPECT_EQ(out, "");
      } else {
        EXPECT_EQ(out, expected + "\n");
        EXPECT_EQ(console, "");
      }
      EXPECT_EQ(g_windowWidth, 1366);
      EXPECT_EQ(core::g_target, 0);
    }
  }
  // A missing file says nothing.
  fs::remove_all(path);
  core::ConsoleClear();
  ::testing::internal::CaptureStdout();
  LoadSettingsFile(SettingsUse::CommandLineBuild);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A line holding a NUL byte is left out and named; every other line is
// used, by a command-line build and by the environment, and the file the
// environment writes back keeps them.
TEST_F(SettingsFile, ALineHoldingANulIsLeftOutAndTheOthersAreUsed) {
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  const std::string text =
      "target@1\r\nemulname@Mine\r\nemulpath@/opt/mine\r\nemulrom1@-cart\r\nnextemul@\r\nhistory@/a\0b\r\n"
      "history@/c\r\nwinwidth@9\0\r\ntheme@1\r\n"s;
  const std::string line = "WARNING: the settings file " + path + " lines 6 and 8 hold NUL bytes and are ignored; "
                           "the other lines are used";
  for (SettingsUse use : {SettingsUse::CommandLineBuild, SettingsUse::Environment}) {
    SCOPED_TRACE(use == SettingsUse::Environment ? "environment" : "command line");
    std::ofstream(path, std::ios::binary) << text;
    auto [out, console] = LoadAfreshAs(use);
    EXPECT_EQ(core::g_target, 1);
    if (use == SettingsUse::CommandLineBuild) {
      EXPECT_EQ(out, line + "\n");
      EXPECT_EQ(console, "");
      continue;
    }
    EXPECT_EQ(out, "");
    EXPECT_EQ(console, line + "\r\n");
    EXPECT_EQ(g_emulName[0], u"Mine");
    EXPECT_EQ(g_emulRomOptions1[0], u"-cart");
    EXPECT_EQ(g_recentFiles[0], u"/c");
    EXPECT_EQ(g_theme, 1);
    EXPECT_EQ(g_windowWidth, 1366);
    // Written back: the same settings, without the lines left out.
    core::ConsoleClear();
    WriteSettingsFile();
    EXPECT_EQ(core::g_consoleText.text, u"");
    const std::string written = Read(platform::WidenBytes(path));
    EXPECT_EQ(written, platform::NarrowToBytes(SettingsText()));
    EXPECT_EQ(written.find('\0'), std::string::npos);
    for (const char* kept : {"emulname@Mine\r\nemulpath@/opt/mine\r\n", "history@/c\r\n", "target@1\r\n", "theme@1\r\n"})
      EXPECT_NE(written.find(kept), std::string::npos) << kept;
    EXPECT_FALSE(fs::exists(path + ".1"));
  }
  // Ten are named, the others counted.
  std::string many = "theme@1\r\n";
  for (int i = 0; i < 15; ++i) many += "history@\0\r\n"s;
  std::ofstream(path, std::ios::binary) << many;
  EXPECT_EQ(LoadAfreshAs(SettingsUse::CommandLineBuild).out,
            "WARNING: the settings file " + path + " lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 5 more hold NUL bytes "
            "and are ignored; the other lines are used\n");
}

// A settings file that could not be read is never written over: the first
// write moves it to the first free numbered name beside it and says so on
// the console; what a link leads to is kept beside itself. A device holds
// nothing to keep, and a later write keeps nothing more.
TEST_F(SettingsFile, AFileThatCouldNotBeReadIsKeptBeforeItIsWrittenOver) {
  const std::string path = SettingsPath();
  const fs::path folder = fs::path(path).parent_path();
  const std::string elsewhere = (dir_ / "elsewhere.dat").string();
  const std::string utf16 = "\xFF\xFEt\0a\0r\0g\0e\0t\0@\0\x31\0"s;
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string kept;                              // where the old entry goes, "" for nowhere
    std::function<bool(const std::string&)> same;  // the kept entry is the old one
  } cases[] = {
      {"UTF-16", [&] { std::ofstream(path, std::ios::binary) << utf16; }, path + ".1",
       [&](const std::string& at) { return Read(platform::WidenBytes(at)) == utf16; }},
      {"UTF-16 with a backup beside it",
       [&] {
         std::ofstream(path, std::ios::binary) << utf16;
         std::ofstream(path + ".1") << "older";
         fs::create_directories(path + ".2");
       },
       path + ".3", [&](const std::string& at) { return Read(platform::WidenBytes(at)) == utf16; }},
      {"folder",
       [&] {
         fs::create_directories(path);
         std::ofstream(path + "/inside") << "mine";
       },
       path + ".1", [&](const std::string& at) { return Read(platform::WidenBytes(at + "/inside")) == "mine"; }},
      {"binary", [&] { std::ofstream(path, std::ios::binary) << kBinary; }, path + ".1",
       [&](const std::string& at) { return Read(platform::WidenBytes(at)) == kBinary; }},
      {"binary without a NUL", [&] { std::ofstream(path, std::ios::binary) << kBinaryWithoutNul; }, path + ".1",
       [&](const std::string& at) { return Read(platform::WidenBytes(at)) == kBinaryWithoutNul; }},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, path + ".1",
       [&](const std::string& at) { return fs::is_fifo(at); }},
      {"link to UTF-16",
       [&] {
         std::ofstream(elsewhere, std::ios::binary) << utf16;
         fs::create_symlink(elsewhere, path);
       },
       elsewhere + ".1", [&](const std::string& at) { return Read(platform::WidenBytes(at)) == utf16; }},
      {"link to a device", [&] { fs::create_symlink("/dev/null", path); }, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::remove(elsewhere);
    fs::remove(elsewhere + ".1");
    fs::create_directories(folder);
    c.make();
    ResetState();
    LoadSettingsFile();
    g_theme = 1;
    core::ConsoleClear();
    WriteSettingsFile();
    std::string console = platform::NarrowToBytes(core::g_consoleText.text);
    if (c.kept.empty()) {
      EXPECT_EQ(console, "");
      EXPECT_TRUE(fs::is_symlink(path));
      EXPECT_FALSE(fs::exists(path + ".1"));
      continue;
    }
    const std::string unread = c.kept.substr(0, c.kept.rfind('.'));
    EXPECT_EQ(console, "The settings file " + unread + " could not be read at start: it is kept as " + c.kept +
                           ", and the settings are saved anew\r\n\r\n");
    EXPECT_TRUE(c.same(c.kept));
    EXPECT_EQ(Read(platform::WidenBytes(path)), platform::NarrowToBytes(SettingsText()));
    if (std::string(c.name) == "UTF-16 with a backup beside it") {
      EXPECT_EQ(Read(platform::WidenBytes(path + ".1")), "older");
      EXPECT_TRUE(fs::is_directory(path + ".2"));
    }
    // The file now read is written over without another backup.
    core::ConsoleClear();
    WriteSettingsFile();
    EXPECT_EQ(core::g_consoleText.text, u"");
    EXPECT_FALSE(fs::exists(c.kept.substr(0, c.kept.rfind('.')) + ".4"));
    EXPECT_TRUE(c.same(c.kept));
  }
}

// One that cannot be moved aside (every numbered name is taken) is not
// written over either.
TEST_F(SettingsFile, AnUnreadFileThatCannotBeKeptIsNotWrittenOver) {
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  const std::string utf16 = "\xFF\xFEx\0"s;
  std::ofstream(path, std::ios::binary) << utf16;
  for (int n = 1; n <= 1000; ++n) std::ofstream(path + "." + std::to_string(n));
  LoadSettingsFile();
  core::ConsoleClear();
  WriteSettingsFile();
  EXPECT_EQ(Read(platform::WidenBytes(path)), utf16);
  EXPECT_EQ(platform::NarrowToBytes(core::g_consoleText.text),
            "The settings file " + path + " could not be read at start and cannot be kept (File exists): "
            "the settings are not saved\r\n\r\n");
  EXPECT_FALSE(fs::exists(path + ".1001"));
}

// The settings go into a link to a device, or a FIFO someone reads, where
// they stand; neither becomes a file.
TEST_F(SettingsFile, SettingsAreWrittenIntoADeviceOrAFifoWhereTheyStand) {
  const std::string path = SettingsPath();
  fs::create_directories(fs::path(path).parent_path());
  fs::create_symlink("/dev/null", path);
  WriteSettingsFile();
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  WriteSettingsFile();  // nobody reads: nothing waits
  EXPECT_TRUE(fs::is_fifo(path));
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteSettingsFile();
  std::string got(65536, '\0');
  ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  got.resize(n > 0 ? static_cast<size_t>(n) : 0);
  EXPECT_EQ(got, platform::NarrowToBytes(SettingsText()));
  EXPECT_TRUE(fs::is_fifo(path));
}

}  // namespace
}  // namespace settings_test
