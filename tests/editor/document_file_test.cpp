/*
 * Tests opening and saving documents in a per-test temporary folder. Opening picks Basic or
 * assembler mode from the extension, turns LF and lone CR into CR LF, and marks such a conversion
 * as modified. Saving writes the text without colour bits or trailing zeros. It follows links,
 * keeps the old file when it fails, and a binary opens as an unsaved disassembly. The last test
 * edits three damaged copies of an example project by keystrokes, saves them and checks that each
 * one builds a ROM byte-identical to the hand-written project's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "editor_fixture.h"
#include "platform/files.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;

class DocumentFiles : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The process id and the test name keep the folders of concurrent runs and of different tests
    // apart; a leftover folder from an earlier run is removed first.
    dir_ = fs::temp_directory_path() /
           ("vorlane_editor_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    EditorTest::TearDown();
  }
  String Path(const std::string& name) const { return platform::WidenBytes((dir_ / name).string()); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    return platform::LoadFileBytes((dir_ / name).string()).value_or("<none>");
  }
  c_Mytextbox& Open(const std::string& name) {
    // A fresh box, so nothing from an earlier case in the same test carries over into this open.
    box = c_Mytextbox();
    box.Open(Path(name));
    return box;
  }

  fs::path dir_;
};

TEST_F(DocumentFiles, LoadingByExtensionAndLineEnds) {
  struct Case {
    std::string name, bytes;
    String text;
    int mode, modified;
  } cases[] = {
      {"a.bas", "x\r\ny", u"x\r\ny", 0, 0},
      {"b.ASM", "ld a,1", u"ld a,1", 1, 0},
      {"c.z80", "", u"", 1, 0},
      {"d.msxproj", "one\ntwo\n", u"one\r\ntwo\r\n", 0, 1},
      {"e.bas", "one\rtwo\r\nthree\n", u"one\r\ntwo\r\nthree\r\n", 0, 1},
      {"f.bas", std::string("a\0b\tc", 5), String(u"a\0b\tc", 5), 0, 0},
  };
  // In each case, mode 0 is expected for .bas and .msxproj and mode 1 for .ASM and .z80, so case
  // in the extension does not matter. Only the cases whose line ends change ("d" and "e") expect
  // the modified mark. An embedded NUL and a tab load unchanged.
  for (const Case& c : cases) {
    Write(c.name, c.bytes);
    Open(c.name);
    EXPECT_EQ(box.GetText(), c.text) << c.name;
    EXPECT_EQ(box.mode, c.mode) << c.name;
    EXPECT_EQ(box.modified, c.modified) << c.name;
    EXPECT_EQ(box.title, platform::WidenBytes(c.name));
  }
}

TEST_F(DocumentFiles, MissingFilesAndFoldersOpenEmpty) {
  Open("missing.asm");
  EXPECT_EQ(box.GetText(), u"");
  EXPECT_EQ(box.mode, 0);
  EXPECT_EQ(box.title, u"missing.asm");
  // A folder with a document's name also opens as empty text rather than failing, and saving to a
  // missing file creates it.
  fs::create_directories(dir_ / "folder.bas");
  Open("folder.bas");
  EXPECT_EQ(box.GetText(), u"");
  box.SetText(u"new");
  ASSERT_TRUE(box.SaveFile(Path("missing.asm")));
  EXPECT_EQ(Read("missing.asm"), "new");
}

TEST_F(DocumentFiles, SavingWritesTheTextUpToItsLastCharacter) {
  // Trailing zeros are not written, but the zero between "a" and "b" is kept: five cells give
  // three bytes.
  box.SetText(String(u"a\0b\0\0", 5));
  box.modified = 1;
  ASSERT_TRUE(box.SaveFile(Path("s.bas")));
  EXPECT_EQ(Read("s.bas"), std::string("a\0b", 3));
  EXPECT_EQ(box.modified, 0);
  box.SetText(u"");
  ASSERT_TRUE(box.SaveFile(Path("s.bas")));
  EXPECT_EQ(Read("s.bas"), "");
  // Lowercase "print" is coloured as a keyword; the high byte of a cell holds the colour and the
  // low byte the character. The save writes only the low bytes, with the keyword spelled "Print".
  Set(u"print x", 7);  // the colour bits are not written
  EXPECT_EQ(box.cells[0] >> 8, kKeyword);
  ASSERT_TRUE(box.SaveFile(Path("s.bas")));
  EXPECT_EQ(Read("s.bas"), "Print x");
}

// A document opened through a link is saved into the file the link points
// to, whose permission bits stay; the link stays a link.
TEST_F(DocumentFiles, SavingThroughALinkKeepsTheLink) {
  fs::create_directories(dir_ / "real");
  Write("real/game.msxproj", "old");
  fs::permissions(dir_ / "real" / "game.msxproj", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/game.msxproj", dir_ / "game.msxproj");
  Open("game.msxproj");
  box.SetText(u"new");
  ASSERT_TRUE(box.SaveFile(Path("game.msxproj")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "game.msxproj"));
  EXPECT_EQ(Read("real/game.msxproj"), "new");
  EXPECT_EQ(fs::status(dir_ / "real" / "game.msxproj").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DocumentFiles, AFailedSaveKeepsTheOldFileAndTheChanges) {
  // The target is a folder: the written file cannot be renamed over it.
  fs::create_directories(dir_ / "taken.bas" / "inside");
  box.SetText(u"text");
  box.modified = 1;
  // A failed save keeps the modified mark, reports one "SAVE FAILED" note and leaves the folder's
  // contents untouched.
  EXPECT_FALSE(box.SaveFile(Path("taken.bas")));
  EXPECT_EQ(box.modified, 1);
  ASSERT_EQ(boxes.notes.size(), 1u);
  EXPECT_EQ(boxes.notes[0].first, u"SAVE FAILED");
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.bas" / "inside"));
  // Only "taken.bas" is left in the test folder, so the written temporary file was removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left
  // A path whose folders do not exist also fails without clearing the modified mark.
  EXPECT_FALSE(box.SaveFile(Path("no/such/folder/x.bas")));
  EXPECT_EQ(box.modified, 1);
}

TEST_F(DocumentFiles, ABinaryOpensAsANewDisassemblyAndOverwritesNothing) {
  Write("prog.BIN", std::string("\x3e\x01\xc9", 3));
  Open("prog.BIN");
  // The disassembly gets the binary's base name with ".asm", is in assembler mode and starts with
  // a comment line naming the binary. It is not written to disk on open.
  EXPECT_EQ(box.title, u"prog.asm");
  EXPECT_EQ(box.mode, 1);
  EXPECT_EQ(box.modified, 1);  // unsaved until the user saves it
  EXPECT_EQ(box.GetText().rfind(u";" + Path("prog.BIN") + u"\r\n", 0), 0u);  // the listing's header
  EXPECT_EQ(Read("prog.asm"), "<none>");
  Write("game.asm", "hand written");
  Write("game.rom", std::string("\xc9", 1));
  Open("game.rom");
  // "game.asm" already exists, so the disassembly takes the name "game_1.asm" and the hand-written
  // file stays as it was.
  EXPECT_EQ(box.title, u"game_1.asm");
  EXPECT_EQ(Read("game.asm"), "hand written");
  ASSERT_TRUE(box.SaveFile(box.path));
  EXPECT_NE(Read("game_1.asm"), "<none>");
}

// A project file with its line ends written three ways, opened, edited by
// keys back into the hand-written project, saved and built: the same ROM.
TEST_F(DocumentFiles, EditedProjectBuildsTheSameRomAsTheHandWrittenOne) {
  std::string hand = platform::LoadFileBytes(std::string(VORLANE_TESTS_DIR) + "/../examples/hello/hello.msxproj").value();
  ASSERT_NE(hand.find("    Print I\r\n"), std::string::npos);
  Write("hand.msxproj", hand);
  std::string damaged = hand;
  // Thirteen bytes are exactly the length of "    Print I\r\n", so the whole line goes; then a
  // junk line is inserted after the first line end.
  damaged.erase(damaged.find("    Print I\r\n"), 13);
  damaged.insert(damaged.find("\r\n") + 2, "JUNK LINE\r\n");
  auto lineEnds = [](std::string s, const std::string& le, bool everyOther) {
    std::string out;
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s.compare(i, 2, "\r\n") == 0) {
        // With everyOther, the first CR LF (n = 0) stays and the second becomes le, alternating.
        // For example, "a\r\nb\r\nc\r\n" with "\n" gives "a\r\nb\nc\r\n".
        out += (!everyOther || n++ % 2) ? le : "\r\n";
        ++i;
      } else {
        out.push_back(s[i]);
      }
    }
    return out;
  };
  struct Variant {
    std::string name, bytes;
  } variants[] = {{"crlf.msxproj", damaged}, {"lf.msxproj", lineEnds(damaged, "\n", false)},
                  {"mixed.msxproj", lineEnds(damaged, "\n", true)}};
  auto build = [&](const std::string& name) {
    ::testing::internal::CaptureStdout();
    // The test expects a ROM named after the project's base name in the same folder, such as
    // "hand.rom" for "hand.msxproj".
    int code = app::RunProgram({"vorlane", "-FILEPROJ=" + (dir_ / name).string(), "-TARGET=ROM"});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
  };
  build("hand.msxproj");
  std::string handRom = Read("hand.rom");
  ASSERT_GT(handRom.size(), 1000u);
  for (const Variant& v : variants) {
    Write(v.name, v.bytes);
    Open(v.name);
    // Down moves to the junk line, and Shift+End selects its text. The first Delete removes the
    // selection and the second removes the now empty line's CR LF pair. Four more Downs reach the
    // gap, where the removed line is typed back with Enter. Ctrl+S must then write CR LF
    // throughout to match the hand-written bytes.
    box.LayoutFrame(X, Y, W, H);
    Press({kKeyDown});
    Update({kKeyShift, kKeyEnd});
    Update();
    Type(u"\x7f\x7f");
    for (int i = 0; i < 4; ++i) Press({kKeyDown});
    Type(u"    Print I\r");
    Press({kKeyCtrl, kKeyS});
    EXPECT_EQ(box.modified, 0) << v.name;
    EXPECT_EQ(Read(v.name), hand) << v.name;
    build(v.name);
    EXPECT_EQ(Read(v.name.substr(0, v.name.find('.')) + ".rom"), handRom) << v.name;
  }
}

}  // namespace
}  // namespace editor_test
