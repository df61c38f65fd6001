// Included files through the command-line build: BASIC project files are
// expanded in every form a statement takes and name their own lines in
// errors; assembly includes are bounded in depth and read once however they
// are spelt; the build's sources and option files are read whatever their
// byte-order mark or line ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "build_support.h"

namespace {

namespace fs = std::filesystem;
using build_test::ProgramRun;
using namespace std::string_literals;

#define EXPECT_OUTPUT_HAS(run, text) EXPECT_NE((run).out.find(text), std::string::npos) << (run).out

class IncludedFiles : public build_test::ProjectFolderTest {
 protected:
  struct File {
    std::string name, bytes;
  };
  // Builds the project from the files; the code and output of the run.
  ProgramRun BuildWith(const std::vector<File>& files, const std::string& project = "main.msxproj") {
    for (const File& f : files) {
      fs::create_directories((dir_ / f.name).parent_path());
      Write(f.name, f.bytes);
    }
    return Build(project);
  }
  void RemoveFiles(const std::vector<File>& files) const {
    for (const File& f : files) fs::remove(Path(f.name));
  }
};

// Every form of the statement takes the project file's lines: a subroutine
// it holds is there to call, so the build succeeds (as bytes of text it
// would be "Label ... does not exist").
TEST_F(IncludedFiles, ProjectFilesAreIncludedInEveryFormOfTheStatement) {
  const std::string subA = "SubA:\r\n  Return\r\n", subB = "SubB:\r\n  Return\r\n";
  struct Case {
    std::string main;
    std::vector<File> files;
  } cases[] = {
      {"Start:\r\n  Gosub SubA\r\n  Goto Start\r\nINCLUDEFILE \"a.msxproj\"\r\n", {{"a.msxproj", subA}}},
      {"Start:\r\n  Gosub SubA\r\n  Goto Start\r\nincludeFILE \"a.msxproj\"\r\n", {{"a.msxproj", subA}}},
      {"Start:\r\n  Gosub SubA\r\n  Goto Start\r\nIncludeFile \"a.msxproj\" ' the routines\r\n",
       {{"a.msxproj", subA}}},
      {"Start:\r\n  Gosub SubA\r\n  Gosub SubB\r\n  Goto Start\r\n"
       "IncludeFile \"a.msxproj\" : IncludeFile \"b.msxproj\"\r\n",
       {{"a.msxproj", subA}, {"b.msxproj", subB}}},
      // Nested, and with the statements around it kept.
      {"Start:\r\n  Gosub SubA\r\n  Gosub SubB\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n",
       {{"a.msxproj", subA + "IncludeFile \"b.msxproj\"\r\n"}, {"b.msxproj", subB}}},
      {"Dim X As Byte\r\nStart: IncludeFile \"a.msxproj\" : X = 1\r\n  Gosub SubB\r\n  Goto Start\r\n"
       "SubB:\r\n  Return\r\n",
       {{"a.msxproj", "X = 2\r\n"}}},
      {"IncludeFile \"a.msxproj\" : Start: Goto Start\r\n", {{"a.msxproj", "Start2:\r\n"}}},
      // With a byte-order mark, and with lines ended by CR alone.
      {"Start:\r\n  Gosub SubA\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n", {{"a.msxproj", "\xEF\xBB\xBF" + subA}}},
      {"Start:\r  Gosub SubA\r  Goto Start\rIncludeFile \"a.msxproj\"\r", {{"a.msxproj", "SubA:\r  Return\r"}}},
      // A numbered page.
      {"10 Gosub 100\r\n20 Goto 20\r\n30 IncludeFile \"n.msxproj\"\r\n", {{"n.msxproj", "100 Return\r\n"}}},
  };
  for (const Case& c : cases) {
    std::vector<File> files = c.files;
    files.push_back({"main.msxproj", c.main});
    ProgramRun run = BuildWith(files);
    EXPECT_EQ(run.code, 0) << c.main << run.out;
    EXPECT_TRUE(fs::exists(Path("main.rom"))) << c.main;
    RemoveFiles(files);
    fs::remove(Path("main.rom"));
  }
}

// An error in an included project file names that file and its own line;
// the page's own lines keep their numbers.
TEST_F(IncludedFiles, ErrorsNameTheIncludedFileAndItsOwnLine) {
  const std::string three = "SubA:\r\n  Return\r\n' three lines\r\n";
  struct Case {
    std::string main;
    std::vector<File> files;
    std::string message;
  } cases[] = {
      {"IncludeFile \"a.msxproj\"\r\nStart:\r\n  Goto Start\r\n", {{"a.msxproj", "SubA:\r\n  Bogus\r\n"}},
       "Syntax Error: Bogus is not a statement in " + Path("a.msxproj") + " line 2, included on line 1"},
      {"IncludeFile \"a.msxproj\"\r\nStart:\r\n  Gosub SubA\r\n  Bogus\r\n", {{"a.msxproj", three}},
       "Syntax Error: Bogus is not a statement in 4"},
      {"Start:\r\n  Goto Start\r\nIncludeFile \"gone.msxproj\"\r\n", {},
       "File not found (" + Path("gone.msxproj") + ") in 3"},
      {"Start:\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n",
       {{"a.msxproj", "SubA:\r\n  Return\r\n  IncludeFile \"gone.msxproj\"\r\n"}},
       "File not found (" + Path("gone.msxproj") + ") in " + Path("a.msxproj") + " line 3, included on line 3"},
      // Found by the assembler in the code of an included line.
      {"Start:\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n", {{"a.msxproj", "SubA:\r\n  Goto Nowhere\r\n"}},
       "Label Nowhere does not exist in " + Path("a.msxproj") + " line 2, included on line 3"},
      {"Start:\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n", {{"a.msxproj", "SubA:\r\n  AsmLine \"ld a,300\"\r\n"}},
       "Value out of range: 300 (LD A,300) in " + Path("a.msxproj") + " line 2, included on line 3"},
      {"Start:\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n",
       {{"a.msxproj", "Dim I As Int\r\nSubA:\r\n  For I = 1 To 2\r\n  Return\r\n"}},
       "FOR without NEXT in " + Path("a.msxproj") + " line 3, included on line 3"},
      {"10 Goto 10\r\n20 IncludeFile \"n.msxproj\"\r\n", {{"n.msxproj", "100 Return\r\n110 Bogus\r\n"}},
       "Syntax Error: Bogus is not a statement in " + Path("n.msxproj") + " line 2, included on line 20"},
      // Cycles, the page itself among them, and nesting without end.
      {"Start:\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n",
       {{"a.msxproj", "IncludeFile \"b.msxproj\"\r\n"}, {"b.msxproj", "\r\nIncludeFile \"./a.msxproj\"\r\n"}},
       "Include cycle: " + Path("a.msxproj") + " > " + Path("b.msxproj") + " > " + Path("./a.msxproj") + " in " +
           Path("b.msxproj") + " line 2, included on line 3"},
      {"Start:\r\n  Goto Start\r\nIncludeFile \"a.msxproj\"\r\n", {{"a.msxproj", "IncludeFile \"main.msxproj\"\r\n"}},
       "Include cycle: " + Path("main.msxproj") + " > " + Path("a.msxproj") + " > " + Path("main.msxproj")},
      {"10 IncludeFile \"n.msxproj\" : Goto 10\r\n", {{"n.msxproj", "100 Return\r\n"}},
       "IncludeFile of a project file ends its line: write what follows on a numbered line in 10"},
      {"Start:\r\n  Goto Start\r\nIf 1 = 1 Then IncludeFile \"a.msxproj\"\r\n", {{"a.msxproj", "SubA:\r\n"}},
       "IncludeFile a.msxproj: a project file is included as a statement of its own, not after THEN or ELSE in 3"},
  };
  for (const Case& c : cases) {
    std::vector<File> files = c.files;
    files.push_back({"main.msxproj", c.main});
    ProgramRun run = BuildWith(files);
    EXPECT_EQ(run.code, 1) << c.main;
    EXPECT_OUTPUT_HAS(run, c.message);
    EXPECT_FALSE(fs::exists(Path("main.rom"))) << c.main;
    RemoveFiles(files);
  }
}

TEST_F(IncludedFiles, ProjectFilesNestAtMost32Deep) {
  std::vector<File> files = {{"main.msxproj", "Start:\r\n  Goto Start\r\nIncludeFile \"i0.msxproj\"\r\n"}};
  for (int i = 0; i < 40; ++i)
    files.push_back({"i" + std::to_string(i) + ".msxproj", "IncludeFile \"i" + std::to_string(i + 1) + ".msxproj\"\r\n"});
  files.push_back({"i40.msxproj", "SubA:\r\n"});
  ProgramRun run = BuildWith(files);
  EXPECT_EQ(run.code, 1);
  EXPECT_OUTPUT_HAS(run, "Project files included more than 32 deep: " + Path("i0.msxproj") + " > " + Path("i1.msxproj"));
  EXPECT_OUTPUT_HAS(run, Path("i31.msxproj") + " > " + Path("i32.msxproj") + " in " + Path("i31.msxproj") + " line 1");
}

// Assembly includes nest at most 32 deep (20,000 once crashed the program),
// the message naming the chain.
TEST_F(IncludedFiles, AssemblyIncludesNestAtMost32Deep) {
  fs::create_directory(Path("f"));
  for (int i = 0; i < 2000; ++i)
    Write("f/" + std::to_string(i) + ".asm", " nop\r\n#include \"" + Path("f/" + std::to_string(i + 1) + ".asm") + "\"\r\n");
  ProgramRun run = BuildWith({{"main.msxproj", "Start:\r\n  IncludeFile \"f/0.asm\"\r\n  Goto Start\r\n"}});
  EXPECT_EQ(run.code, 1);
  EXPECT_OUTPUT_HAS(run, "Includes nested more than 32 deep (" + Path("f/1.asm") + " > " + Path("f/2.asm") + " > ");
  EXPECT_OUTPUT_HAS(run, Path("f/32.asm") + " > " + Path("f/33.asm") + ")");
  EXPECT_FALSE(fs::exists(Path("main.rom")));
}

// A file is read once per page however its name is spelt: "./", "//", a
// link to its folder. Its label, read twice, would be defined twice.
TEST_F(IncludedFiles, AnAssemblyFileIsIncludedOnceHoweverItIsSpelt) {
  fs::create_directory_symlink(".", Path("here"));
  std::vector<std::string> spellings = {Path("self.asm"), dir_.string() + "//self.asm", Path("here/self.asm"),
                                        Path("here/./here/self.asm")};
  for (int i = 1; i <= 200; ++i) {
    std::string dots;
    for (int k = 0; k < i; ++k) dots += "./";
    spellings.push_back(Path(dots + "self.asm"));
  }
  std::string includes;
  for (const std::string& s : spellings) includes += "#include \"" + s + "\"\r\n";
  ProgramRun run = BuildWith({{"self.asm", "Here:\r\n  nop\r\n" + includes},
                              {"lib.asm", includes},
                              {"main.msxproj", "Start:\r\n  IncludeFile \"lib.asm\"\r\n  Goto Start\r\n"}});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(fs::exists(Path("main.rom")));
}

// Data that no page can hold is refused before it is read: four 16 MB files
// once took 49 seconds and 2 GB of memory to fail.
TEST_F(IncludedFiles, BinaryDataLargerThanAPageIsRefusedAtOnce) {
  for (auto [name, size] : {std::pair<std::string, uintmax_t>{"big.bin", 16u << 20}, {"over.bin", 16385}}) {
    {
      std::ofstream file(Path(name));
    }
    fs::resize_file(Path(name), size);  // sparse: no real data
    std::string include = "  IncludeFile \"" + name + "\"\r\n";
    ProgramRun run = BuildWith({{"main.msxproj", "Start:\r\n" + include + include + include + include}});
    EXPECT_EQ(run.code, 1);
    EXPECT_OUTPUT_HAS(run, "IncludeFile " + Path(name) + ": " + std::to_string(size) +
                               " bytes of data, more than the 16384 a page holds in 2\n");
  }
}

// Comment lines of a user's file that look like the compiler's marks are
// comments: errors keep their places.
TEST_F(IncludedFiles, MarkLikeCommentsOfUserTextMoveNoErrorPlace) {
  const std::string bad = "bad.asm line 3, included on line 2";
  struct Case {
    std::string main, asmText, message;
  } cases[] = {
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", "  nop\r\n;@@LINE 4242\r\n  ld a,300\r\n", bad},
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", "  nop\r\n;@@FILE /etc/passwd\r\n  ld a,300\r\n", bad},
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", "  nop\r\n;@@END\r\n  ld a,300\r\n", bad},
      {"Start:\r\n  AsmLine \";@@LINE 4242\"\r\n  AsmLine \"ld a,300\"\r\n", "", "(LD A,300) in 3\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = BuildWith({{"bad.asm", c.asmText}, {"main.msxproj", c.main}});
    EXPECT_EQ(run.code, 1);
    EXPECT_OUTPUT_HAS(run, c.message);
    EXPECT_EQ(run.out.find("4242"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("/etc/passwd"), std::string::npos) << run.out;
  }
}

// Sources and option files with a UTF-8 byte-order mark or lines ended by CR
// alone build; UTF-16 text is named as such.
TEST_F(IncludedFiles, ByteOrderMarksLineEndsAndUtf16) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& source :
       std::vector<std::string>{bom + "Start:\r\n  Goto Start\r\n", bom + "10 Goto 10\r\n", "Start:\r  Goto Start\r"}) {
    ProgramRun run = BuildWith({{"main.msxproj", source}});
    EXPECT_EQ(run.code, 0) << run.out;
  }
  for (const std::string lineEnd : {"\r\n", "\r", "\n"}) {
    Write("options.txt", bom + "-FILEPROJ=" + Path("main.msxproj") + lineEnd + "-TARGET=DSK" + lineEnd);
    fs::remove(Path("main.dsk"));
    ProgramRun run = Program({Path("options.txt")});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(fs::exists(Path("main.dsk"))) << run.out;
  }
  const std::string utf16("\xFF\xFES\0t\0a\0r\0t\0:\0\r\0\n\0", 18);
  ProgramRun page = BuildWith({{"main.msxproj", utf16}});
  EXPECT_EQ(page.code, 1);
  EXPECT_OUTPUT_HAS(page, "The file is UTF-16 text: save it as UTF-8 or as one byte per character (" +
                              Path("main.msxproj") + ")");
  ProgramRun included =
      BuildWith({{"u.msxproj", utf16}, {"main.msxproj", "Start:\r\n  Goto Start\r\nIncludeFile \"u.msxproj\"\r\n"}});
  EXPECT_EQ(included.code, 1);
  EXPECT_OUTPUT_HAS(included, "UTF-16 text: save it as UTF-8 or as one byte per character (" + Path("u.msxproj") +
                                  ") in 3");
  Write("options.txt", std::string("-\0F\0", 4));
  ProgramRun options = Program({Path("options.txt")});
  EXPECT_EQ(options.code, 1);
  EXPECT_OUTPUT_HAS(options, "UTF-16 text");
}

// A file that two pages import is two pages; only a page importing a page
// that imports it is a cycle.
TEST_F(IncludedFiles, AFileImportedTwiceIsTwoPages) {
  ProgramRun run = BuildWith({{"sub.msxproj", "Marker:\r\n  Return\r\n"},
                              {"main.msxproj", "#Imports 1,\"sub.msxproj\"\r\n#Imports 2,\"./sub.msxproj\"\r\n"
                                               "Start:\r\n  CallPage 1,Marker\r\n  CallPage 2,Marker\r\n"
                                               "  Goto Start\r\n"}});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_OUTPUT_HAS(run, "LENGTH PAGE 2: ");
  EXPECT_EQ(run.out.find("cycle"), std::string::npos);
}

// A write that fails says why.
TEST_F(IncludedFiles, AnImageThatCannotBeWrittenSaysWhy) {
  fs::create_symlink("demo.rom", Path("demo.rom"));
  ProgramRun loop = Build("demo.msxproj");
  EXPECT_EQ(loop.code, 1);
  EXPECT_OUTPUT_HAS(loop, "cannot create the file " + Path("demo.rom") + ": Too many levels of symbolic links");
  // A name near the limit still builds: the temporary file's name is cut to fit.
  const std::string name(246, 'n');
  fs::copy_file(Path("demo.msxproj"), Path(name + ".msxproj"));
  ProgramRun longName = Build(name + ".msxproj");
  EXPECT_EQ(longName.code, 0) << longName.out;
  EXPECT_TRUE(fs::exists(Path(name + ".rom")));
}

// The settings file of the test's own: a command-line build reads it.
class OptionsAndSettings : public build_test::ProjectFolderTest {
 protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    savedConfig_ = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    fs::create_directories(Path("config/vorlane"));
  }
  void TearDown() override {
    ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    ProjectFolderTest::TearDown();
  }
  void Settings(const std::string& text) const { Write("config/vorlane/settings.dat", text); }
  std::string savedConfig_;
};

// Names that are no option are ignored, as always, but named in a warning.
TEST_F(OptionsAndSettings, IgnoredArgumentsAreNamed) {
  ProgramRun typo = Program({"-FILEPROJ=" + Path("demo.msxproj"), "-TARGT=DSK", "DSK"});
  EXPECT_EQ(typo.code, 0) << typo.out;
  EXPECT_OUTPUT_HAS(typo, "WARNING: unknown option -TARGT is ignored (the options are -FILEPROJ, -TARGET, -EMULPATH, "
                          "-EMULCOMM, -STACK): -TARGT=DSK\n");
  EXPECT_OUTPUT_HAS(typo, "WARNING: DSK is not an option (NAME=value) and is ignored\n");
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
  Write("options.txt", "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-TARGTE=DSK\r\n\r\n");
  ProgramRun file = Program({Path("options.txt")});
  EXPECT_EQ(file.code, 0);
  EXPECT_OUTPUT_HAS(file, "WARNING: unknown option -TARGTE is ignored");
  EXPECT_OUTPUT_HAS(file, "-TARGTE=DSK (" + Path("options.txt") + " line 2)\n");
  EXPECT_EQ(file.out.find("line 3"), std::string::npos) << file.out;
  EXPECT_EQ(Program({"-FILEPROJ=" + Path("demo.msxproj"), "-TARGET=ROM"}).out.find("WARNING"), std::string::npos);
}

// -TARGET with another word builds for the target the settings or an
// earlier option gave, and the warning names the word and that target.
TEST_F(OptionsAndSettings, AnUnknownTargetBuildsWithTheTargetItLeaves) {
  struct Case {
    std::string settings;
    std::vector<std::string> options;
    std::string image, warning;
  } cases[] = {
      {"", {"-TARGET=cartridge"}, "demo.rom",
       "WARNING: unknown target cartridge is ignored (ROM, DSK or DISK); the build uses the target ROM: "
       "-TARGET=cartridge\n"},
      {"target@1\r\n", {"-TARGET=cartridge"}, "demo.dsk", "the build uses the target DSK: -TARGET=cartridge\n"},
      // The warning names the target of the build, which a later option sets.
      {"", {"-TARGET=tape", "-TARGET=DISK"}, "demo.dsk", "unknown target tape is ignored (ROM, DSK or DISK); the build "
                                                          "uses the target DSK: -TARGET=tape\n"},
      {"target@1\r\n", {"-TARGET=ROM", "-TARGET=\"\""}, "demo.rom", "unknown target \"\" is ignored"},
      {"", {"-TARGET=DSK", "-TARGET="}, "demo.dsk", "unknown target \"\" is ignored (ROM, DSK or DISK); the build uses "
                                                    "the target DSK: -TARGET=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.front());
    Settings(c.settings);
    fs::remove(Path("demo.rom"));
    fs::remove(Path("demo.dsk"));
    ProgramRun run = Build("demo.msxproj", c.options);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_OUTPUT_HAS(run, c.warning);
    EXPECT_TRUE(fs::exists(Path(c.image)));
    EXPECT_FALSE(fs::exists(Path(c.image == "demo.rom" ? "demo.dsk" : "demo.rom")));
  }
  Settings("");
  Write("options.txt", "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-TARGET=tape\r\n");
  ProgramRun file = Program({Path("options.txt")});
  EXPECT_EQ(file.code, 0) << file.out;
  EXPECT_OUTPUT_HAS(file, "uses the target ROM: -TARGET=tape (" + Path("options.txt") + " line 2)\n");
}

// A NUL byte in an option file's value stops the build before anything is
// written; the message names the option, the place and the line, and shows
// the byte as \x00.
TEST_F(OptionsAndSettings, ANulByteInAnOptionValueIsNamedWithItsPlace) {
  const std::string project = Path("demo.msxproj");
  Write("options.txt", "-TARGET=ROM\r\n-FILEPROJ=" + project + std::string(1, '\0') + "x\r\n");
  ProgramRun run = Program({Path("options.txt")});
  EXPECT_EQ(run.code, 1);
  EXPECT_OUTPUT_HAS(run, "ERROR: -FILEPROJ holds a NUL byte at character " + std::to_string(project.size() + 1) +
                             " of its value: -FILEPROJ=" + project + "\\x00x (" + Path("options.txt") + " line 2)\n");
  EXPECT_EQ(run.out.find('\0'), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("demo.rom")));
  EXPECT_FALSE(fs::exists(Path("log.txt")));
  // Other control bytes of an argument are shown, never sent to the terminal.
  ProgramRun escape = Program({"-FILEPROJ=" + project, "-TARGET=ROM", "-COLOR=\x1b[31m"});
  EXPECT_EQ(escape.code, 0) << escape.out;
  EXPECT_OUTPUT_HAS(escape, "WARNING: unknown option -COLOR is ignored");
  EXPECT_OUTPUT_HAS(escape, "-COLOR=\\x1B[31m\n");
  EXPECT_EQ(escape.out.find('\x1b'), std::string::npos);
}

// A line break (or a backslash) in the name of the project's folder or
// file: the marks that name the included files keep to one line, so the
// build makes the image it makes anywhere else, an error in an included
// file names that file and its line, and the saved assembly's first line
// stays one comment line.
TEST_F(OptionsAndSettings, PathsWithLineBreaksBuildAsAnyOther) {
  Settings("saveasm@1\r\n");
  ASSERT_EQ(Build("demo.msxproj").code, 0);
  const std::string rom = Read("demo.rom");
  const std::string names[] = {"a\nb", "a\rb", "a\r\nb", "a\\b", "a\\nb", "\n"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    for (const char* file : {"demo.msxproj", "page1.msxproj", "sub.asm", "marker.asm"})
      fs::copy_file(dir_ / file, folder / file, fs::copy_options::overwrite_existing);
    ProgramRun run = Program({"-FILEPROJ=" + (folder / "demo.msxproj").string(), "-TARGET=ROM"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Read(name + "/demo.rom"), rom);
    EXPECT_EQ(Read(name + "/demo.asm").find("; Generated by Vorlane from demo.msxproj: the next build replaces this file\r\n"),
              0u);
    std::ofstream(folder / "sub.asm", std::ios::binary) << "  ld a,1\r\n  ld a,300\r\n";
    ProgramRun error = Program({"-FILEPROJ=" + (folder / "demo.msxproj").string(), "-TARGET=ROM"});
    EXPECT_EQ(error.code, 1);
    EXPECT_OUTPUT_HAS(error, "Value out of range: 300 (LD A,300) in ");
    EXPECT_OUTPUT_HAS(error, "sub.asm line 2, included on line 15\n");
    EXPECT_EQ(error.out.find("OpCode does not exist"), std::string::npos) << error.out;
  }
  // The project's own name: its generated assembly names it on one line.
  for (const std::string& name : {"x\ny"s, "x\ry"s}) {
    fs::copy_file(Path("demo.msxproj"), Path(name + ".msxproj"));
    ProgramRun run = Program({"-FILEPROJ=" + Path(name + ".msxproj"), "-TARGET=ROM"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Read(name + ".rom"), rom);
    const std::string shown = name == "x\ny" ? "x\\x0Ay" : "x\\x0Dy";
    EXPECT_EQ(Read(name + ".asm").find("; Generated by Vorlane from " + shown +
                                       ".msxproj: the next build replaces this file\r\n"),
              0u);
  }
}

// The settings' stack address is checked as -STACK is; an option replaces it.
TEST_F(OptionsAndSettings, AStackOfTheSettingsThatWouldOverwriteSomethingIsWarned) {
  Settings("stackp@$0100\r\n");
  ProgramRun run = Build("demo.msxproj");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_OUTPUT_HAS(run, "\nWarning: the stack below its top $0100 would lie in ROM or the program's page");
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
  ProgramRun moved = Build("demo.msxproj", {"-TARGET=ROM", "-STACK=$D800"});
  EXPECT_EQ(moved.code, 0) << moved.out;
  EXPECT_EQ(moved.out.find("\nWarning: "), std::string::npos) << moved.out;
}

// An option alone is an option, not a document to open.
TEST_F(OptionsAndSettings, ALoneOptionBuilds) {
  Settings("target@1\r\n");
  ProgramRun run = Program({"-FILEPROJ=" + Path("demo.msxproj")});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(fs::exists(Path("demo.dsk")));
}

// A stack address of the settings that is not a whole address stops the
// build, unless -STACK gives one.
TEST_F(OptionsAndSettings, AStackAddressOfTheSettingsMustBeAnAddress) {
  for (const std::string value : {"D800", "$D8G0", "70000", "$10000"}) {
    Settings("stackp@" + value + "\r\n");
    ProgramRun run = Build("demo.msxproj");
    EXPECT_EQ(run.code, 1) << value;
    EXPECT_OUTPUT_HAS(run, "ERROR: stackp@" + value + " in the settings is not a stack address");
    EXPECT_FALSE(fs::exists(Path("demo.rom")));
    EXPECT_EQ(Build("demo.msxproj", {"-TARGET=ROM", "-STACK=$D000"}).code, 0) << value;
    fs::remove(Path("demo.rom"));
  }
  for (const std::string value : {"$C000", "49152", "$"}) {
    Settings("stackp@" + value + "\r\n");
    EXPECT_EQ(Build("demo.msxproj").code, 0) << value;
  }
}

}  // namespace
