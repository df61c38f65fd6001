// The command-line build under careless or hostile input: nothing lost,
// nothing hangs, every failure is reported and ends with exit code 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "app/startup.h"
#include "build_support.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

using build_test::ProgramRun;
using build_test::ExitCodeOfChild;
using build_test::Mtools;
using build_test::MtoolsInstalled;
class HostileBuild : public build_test::ProjectFolderTest {
 protected:
  void ExpectBuildFails(const std::string& project, const std::string& message) const {
    ProgramRun run = Build(project);
    EXPECT_EQ(run.code, 1) << message;
    EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
  }
};

#define EXPECT_OUTPUT_HAS(run, text) EXPECT_NE((run).out.find(text), std::string::npos) << (run).out

TEST_F(HostileBuild, AFailedImageWriteKeepsTheOldImage) {
  ASSERT_EQ(Build("demo.msxproj").code, 0);
  std::string old = Read("demo.rom");
  ASSERT_EQ(old.size(), 131072u);
  Write("demo.msxproj", Read("demo.msxproj") + "Dim Z As Byte = 7\r\n");
  // A file-size limit below the image's size, in a child so the test keeps its own.
  int code = ExitCodeOfChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::dup2(::open("/dev/null", O_WRONLY), 1);
    return app::RunProgram({"vorlane", "-FILEPROJ=" + Path("demo.msxproj"), "-TARGET=ROM"});
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Read("demo.rom"), old);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

TEST_F(HostileBuild, TheLogNeverReplacesAnInputOfTheBuild) {
  std::string options = "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-TARGET=ROM\r\n";
  Write("log.txt", options);
  ProgramRun run = Program({Path("log.txt")});
  EXPECT_EQ(run.code, 1);
  EXPECT_OUTPUT_HAS(run, "log.txt is an input of the build");
  EXPECT_EQ(Read("log.txt"), options);
  // Nothing is written when one output cannot be.
  EXPECT_FALSE(fs::exists(Path("demo.rom")));
  // The wrong file named as the project, through a relative path too.
  fs::create_directory(Path("notes"));
  Write("notes/log.txt", "my notes\n");
  for (const std::string& named : {Path("notes/log.txt"), Path("notes/../notes/log.txt")}) {
    ProgramRun wrong = Program({"-FILEPROJ=" + named, "-TARGET=ROM"});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_OUTPUT_HAS(wrong, "not a project file (.msxproj): " + named);
    EXPECT_EQ(Read("notes/log.txt"), "my notes\n");
  }
}

// No project read, no log: the folder named may hold anything of the user's.
TEST_F(HostileBuild, NoLogIsWrittenWhenNoProjectWasRead) {
  fs::create_directory(Path("other"));
  Write("other/log.txt", "the user's own log\n");
  Write("other/notes.txt", "-TARGET=ROM\r\n");
  struct Case {
    std::string project, message;
  } cases[] = {
      {Path("other/gone.msxproj"), "ERROR: project file not found: " + Path("other/gone.msxproj")},
      {Path("other/notes.txt"), "ERROR: not a project file (.msxproj): " + Path("other/notes.txt")},
      {Path("other/sub.asm"), "ERROR: "},
      {Path("fresh/gone.msxproj"), "ERROR: project file not found: "},
  };
  fs::create_directory(Path("fresh"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    ProgramRun run = Program({"-FILEPROJ=" + c.project, "-TARGET=ROM"});
    EXPECT_EQ(run.code, 1);
    EXPECT_OUTPUT_HAS(run, c.message);
    EXPECT_EQ(Read("other/log.txt"), "the user's own log\n");
    EXPECT_FALSE(fs::exists(Path("fresh/log.txt")));
  }
}

TEST_F(HostileBuild, LoadersReadOnlyRegularFilesOfBoundedSize) {
  ASSERT_EQ(::mkfifo(Path("pipe.msxproj").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.bin").c_str(), 0600), 0);
  {
    std::ofstream big(Path("big.msxproj"));
  }
  fs::resize_file(Path("big.msxproj"), platform::kMaxInputFileBytes + 1);  // sparse: no real data
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-FILEPROJ=" + Path("pipe.msxproj"), "-TARGET=ROM"}, "Not a regular file (" + Path("pipe.msxproj") + ")"},
      {{Path("pipe.txt")}, "Not a regular file (" + Path("pipe.txt") + ")"},
      {{"-FILEPROJ=" + Path("big.msxproj"), "-TARGET=ROM"}, "File too large (" + Path("big.msxproj") + ")"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Program(c.args);
    EXPECT_EQ(run.code, 1) << c.message;
    EXPECT_OUTPUT_HAS(run, c.message);
  }
  // An imported page, an included project file and a binary include.
  Write("page1.msxproj", "Marker:\r\nIncludeFile \"pipe.bin\"\r\nReturn\r\n");
  ExpectBuildFails("demo.msxproj", "Not a regular file (" + Path("pipe.bin") + ") in 2 (page 1: " + Path("page1.msxproj") + ")");
  fs::remove(Path("page1.msxproj"));
  ASSERT_EQ(::mkfifo(Path("page1.msxproj").c_str(), 0600), 0);
  ExpectBuildFails("demo.msxproj", "Not a regular file (" + Path("page1.msxproj") + ") in 2\n");
  Write("inc.msxproj", "Start:\r\nIncludeFile \"big.msxproj\"\r\n");
  ExpectBuildFails("inc.msxproj", "File too large (" + Path("big.msxproj") + ")");
  // A file whose size the system does not tell (it says 0) is read no
  // further than what a page holds.
  const std::string proc = "/proc/kallsyms";
  std::string start(16385, '\0');
  std::ifstream(proc, std::ios::binary).read(start.data(), static_cast<std::streamsize>(start.size()));
  if (!fs::exists(proc) || fs::file_size(proc) != 0 || std::count(start.begin(), start.end(), '\0') != 0)
    GTEST_SKIP() << proc << " is not a long file of unknown size here";
  EXPECT_EQ(platform::LoadFile(proc, 16384).error, platform::LoadError::TooLarge);
  fs::create_symlink(proc, Path("symbols.bin"));
  Write("sym.msxproj", "Start:\r\n  IncludeFile \"symbols.bin\"\r\n  Goto Start\r\n");
  ExpectBuildFails("sym.msxproj", "File too large (" + Path("symbols.bin") + "): the limit is 16384 bytes in 2");
}

TEST_F(HostileBuild, LoadErrorsSayWhatWentWrong) {
  EXPECT_EQ(platform::LoadFile("/nonexistent/x").error, platform::LoadError::Missing);
  EXPECT_EQ(platform::LoadFile("/dev/zero").error, platform::LoadError::NotRegularFile);
  EXPECT_EQ(platform::LoadFile("/").error, platform::LoadError::NotRegularFile);
  EXPECT_EQ(platform::LoadErrorMessage(platform::LoadError::PermissionDenied, "/x/a.msxproj"),
            u"Permission denied (/x/a.msxproj)");
  Write("secret.msxproj", "Start:\r\n");
  fs::permissions(Path("secret.msxproj"), fs::perms::none);
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  EXPECT_EQ(platform::LoadFile(Path("secret.msxproj")).error, platform::LoadError::PermissionDenied);
}

TEST_F(HostileBuild, AClosedStandardOutputDoesNotStopTheBuild) {
  std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  std::string project = "-FILEPROJ=" + Path("demo.msxproj");
  int code = ExitCodeOfChild([&] {
    std::signal(SIGPIPE, SIG_DFL);
    ::dup2(fds[1], 1);
    ::execl(program.c_str(), program.c_str(), project.c_str(), "-TARGET=ROM", static_cast<char*>(nullptr));
    return 127;
  });
  ::close(fds[1]);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(fs::file_size(Path("demo.rom")), 131072u);
}

// When the number of pages changes, the disk starts again from the template
// and carries over every file and folder the user put on it; the old image
// is kept under a backup name that was free, so no earlier backup is lost.
TEST_F(HostileBuild, ADiskThatCannotHoldTheBuildStartsAgainAndKeepsTheUsersFiles) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  const std::string one = "Start:\r\nGoto Start\r\n";
  const std::string two = "#Imports 1,\"page1.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n"
                          "CallPage 1,Marker\r\nGoto Start\r\n";
  Write("one.msxproj", one);
  ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
  std::string data, level, out;
  for (int i = 0; i < 3000; ++i) data += static_cast<char>(i * 7);
  for (int i = 0; i < 2500; ++i) level += static_cast<char>(i * 13 + 1);
  Write("DATA.BIN", data);
  Write("my notes.txt", "notes\r\n");
  Write("LEVEL1.DAT", level);
  const std::string image = "-i '" + Path("one.dsk") + "' ";
  ASSERT_EQ(Mtools("mcopy " + image + "'" + Path("DATA.BIN") + "' '" + Path("my notes.txt") + "' ::", out), 0) << out;
  ASSERT_EQ(Mtools("mmd " + image + "::LEVELS", out), 0) << out;
  ASSERT_EQ(Mtools("mcopy " + image + "'" + Path("LEVEL1.DAT") + "' ::LEVELS", out), 0) << out;
  const std::string prepared = Read("one.dsk");

  struct Step {
    const std::string* source;
    const char* pages;   // page files the new image lists
    const char* backup;  // the name the old image is kept as
    const char* stale;   // what is said of the old page files left behind
  } steps[] = {{&two, "::/PAGE00.BIN\n::/PAGE01.BIN\n", "one.dsk.bak", ""},
               {&one, "::/PAGE00.BIN\n", "one.dsk.bak2",
                "; the page files the build does not write are left in the backup (PAGE01.BIN)"},
               {&two, "::/PAGE00.BIN\n::/PAGE01.BIN\n", "one.dsk.bak3", ""}};
  std::vector<std::string> backups;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.backup);
    std::string before = Read("one.dsk");
    Write("one.msxproj", *step.source);
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    ASSERT_EQ(run.code, 0) << run.out;
    // The page file of two pages a build of one does not write is the old
    // program's: it stays in the backup.
    EXPECT_OUTPUT_HAS(run, "; its other files move over (DATA.BIN, MYNOTE~1.TXT, LEVELS)" +
                               std::string(step.stale) + "; the old image is kept as " + Path(step.backup) + "\n");
    EXPECT_EQ(Read(step.backup), before);
    backups.push_back(before);
    ASSERT_EQ(Mtools("mdir -b " + image + "::", out), 0) << out;
    EXPECT_EQ(out, std::string("::/AUTOEXEC.BAS\n") + step.pages + "::/DATA.BIN\n::/my notes.txt\n::/LEVELS/\n");
    ASSERT_EQ(Mtools("mdir -b " + image + "::LEVELS", out), 0) << out;
    EXPECT_EQ(out, "::/LEVELS/LEVEL1.DAT\n");
    fs::remove_all(Path("back"));
    fs::create_directory(Path("back"));
    ASSERT_EQ(Mtools("mcopy " + image + "::DATA.BIN '::my notes.txt' ::LEVELS/LEVEL1.DAT '" + Path("back") + "'", out), 0)
        << out;
    EXPECT_EQ(Read("back/DATA.BIN"), data);
    EXPECT_EQ(Read("back/my notes.txt"), "notes\r\n");
    EXPECT_EQ(Read("back/LEVEL1.DAT"), level);
    // The folder's own entries point at it and at the root.
    ASSERT_EQ(Mtools("mdir -a " + image + "::LEVELS/..", out), 0) << out;
    EXPECT_NE(out.find("AUTOEXEC"), std::string::npos) << out;
  }
  EXPECT_EQ(backups[0], prepared);
  for (size_t i = 0; i < backups.size(); ++i) EXPECT_EQ(Read(steps[i].backup), backups[i]);
  // A disk that already fits is reused as it is, without a new backup.
  ProgramRun again = Build("one.msxproj", {"-TARGET=DSK"});
  EXPECT_EQ(again.code, 0);
  EXPECT_FALSE(fs::exists(Path("one.dsk.bak4")));
}

// Files the new image has no room for stop the build before anything is
// written: the old image stays as it was and no backup is made.
TEST_F(HostileBuild, AUsersDiskTooFullForMorePagesIsLeftAsItWas) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  Write("one.msxproj", "Start:\r\nGoto Start\r\n");
  ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
  // A file that takes every free byte of the one-page disk.
  std::string out;
  ASSERT_EQ(Mtools("mdir -i '" + Path("one.dsk") + "' ::", out), 0) << out;
  std::string free = out.substr(0, out.rfind(" bytes free"));
  free = free.substr(free.find_last_not_of("0123456789 ") + 1);
  free.erase(std::remove(free.begin(), free.end(), ' '), free.end());
  ASSERT_FALSE(free.empty()) << out;
  Write("BIG.DAT", std::string(std::stoul(free), 'x'));
  ASSERT_EQ(Mtools("mcopy -i '" + Path("one.dsk") + "' '" + Path("BIG.DAT") + "' ::", out), 0) << out;
  std::string full = Read("one.dsk");
  Write("one.msxproj", "#Imports 1,\"page1.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n"
                       "CallPage 1,Marker\r\nGoto Start\r\n");
  ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
  EXPECT_EQ(run.code, 1);
  EXPECT_OUTPUT_HAS(run, "ERROR: the new disk image cannot hold the files of " + Path("one.dsk") +
                             ": no room for BIG.DAT; nothing was written, the old image is as it was");
  EXPECT_EQ(Read("one.dsk"), full);
  EXPECT_FALSE(fs::exists(Path("one.dsk.bak")));
}

// Every fault of a program is one message in the user's words, naming the
// source line and page file, or the included file and its own line: the
// assembler's errors are traced back through the generated code.
TEST_F(HostileBuild, EveryFaultIsOneMessageNamingItsLineAndFile) {
  const std::string song("\x03\x31\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x3F\x00\x00\x9A\x00\xC1\x00\xC1\x00\x81\x00\x00",
                         24);
  const std::string tables = "TABLA_PAUTAS: DW PAUTA_0\r\nTABLA_SONIDOS: DW 0\r\nPAUTA_0: DB 8,0,129\r\n"
                             "DATOS_NOTAS: DW 0,0,1711\r\n  ld a,300\r\n";
  const std::string imports = "#Imports 1,\"p1.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n";
  const std::string page1 = " (page 1: " + Path("p1.msxproj") + ")";
  struct Case {
    std::string source;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;  // the last messages of the build, after a blank line
  } cases[] = {
      // Compile errors.
      {"Dim A As Byte\r\nIf A = 1\r\nA = 2\r\n", {}, "IF without THEN in 2"},
      {"Start:\r\n#IF TARGET=\"DISK\" THEN\r\nGoto Start\r\n", {}, "#ENDIF missing after #IF TARGET=\"DISK\" THEN in 2"},
      {"#SetVarAddress=$C0Z0\r\nStart:\r\n", {},
       "Bad operand: #SetVarAddress takes a whole address from 0 to 65535 ($FFFF), not $C0Z0 in 1"},
      {"Dim I As Int\r\nFor I = 1 To 3\r\nI = I\r\n", {}, "FOR without NEXT in 2"},
      {"Dim A As Byte\r\nA = (1 + 2\r\n", {}, "Parenthesis not closed in 2"},
      {"Dim S As String\r\nS = \"open\r\n", {}, "String not closed in 2"},
      {"Dim A(3) As Byte = {1,2\r\n", {}, "Brace not closed in 1"},
      {"Dim A As Word\r\n", {}, "Unknown variable type: Word (a variable is Byte, Int, Float or String) in 1"},
      {"Dim A As Byte\r\nDim A As Int\r\n", {}, "Variable already exists in 2"},
      {"Dim A As Byte\r\nDim Step As Byte\r\n", {}, "Step is a keyword: a variable needs another name in 2"},
      {"Dim X As Int\r\nStart:\r\nPrint \"X=\";X\r\n", {},
       "Print takes one item: write Print \"X=\"; and Print X as two statements in 3"},
      {"Dim I As Int\r\nI = = 5\r\n", {}, "An assignment takes one value after one \"=\", as in I = 5 in 2"},
      {"#LenStrings 31\r\nStart:\r\n", {}, "#LenStrings is written with \"=\": #LenStrings=31 in 1"},
      {"Dim F As Float\r\nF = 1E39\r\n", {}, "Number out of a FLOAT's range: 1E39 in 2"},
      {"#ImportEffectPlayer\r\nLoadEffect 1,\"boom\"\r\nLoadEffect 1,\"boom\"\r\nStart:\r\n", {{"boom.eff.asm", "START_DATA_EFFECT:\r\n DB 0,255\r\n"}},
       "Effect 1 is loaded twice in this page (LoadEffect on line 2 too) in 3"},
      {"#ImportMusicPlayer\r\nLoadMusic 1,\"tune\"\r\nLoadMusic 1,\"tune\"\r\nStart:\r\n",
       {{"tune.mus", song}, {"tune.mus.asm", "TABLA_PAUTAS: DW 0\r\nTABLA_SONIDOS: DW 0\r\nDATOS_NOTAS: DW 0\r\n"}},
       "Song 1 is loaded twice in this page (LoadMusic on line 2 too) in 3"},
      {"' a missing page\r\n#Imports 1,\"gone.msxproj\"\r\nStart:\r\n", {}, "File not found (" + Path("gone.msxproj") + ") in 2"},
      // Nesting deeper than the limit is refused before it is compiled.
      {"Dim A As Byte\r\nIf " + std::string(19100, '{') + "A = 1" + std::string(19100, '}') + " Then A = 2\r\n", {},
       "Condition too complex: braces { } nest 99 levels deep at most in 2"},
      {"Dim A As Byte\r\nA = " + std::string(200000, '(') + "1" + std::string(200000, ')') + "+1\r\n", {},
       "Expression too complex: an expression holds 99 pairs of parentheses at most, those of calls and elements "
       "too in 2"},
      // Control bytes are named where they stand and shown, never printed raw.
      {std::string("Start:\r\n  Pr") + '\0' + "int 1\r\n", {},
       "Warning: text line 2 holds a NUL byte (\\x00) at column 5 in 2\nSyntax Error: Pr is not a statement in 2"},
      {"A\x01 junk\r\n10 Goto 10\r\n", {}, "Syntax Error: the first line has no number (A\\x01 junk) in 1"},
      {"A\x98 junk\r\n10 Goto 10\r\n", {}, "Syntax Error: the first line has no number (A\\x98 junk) in 1"},
      // A number with no blank after it is no line number: the text line is named.
      {"\r\n1\x0c{\r\n", {}, "Brace not closed in 2"},
      // Errors of the generated assembly, at the line that produced them.
      {"#ImportMusicPlayer\r\nDim A As Byte\r\nA = 1\r\nPlayMusic 1,2\r\nStart:\r\n", {}, "Syntax Error in 4"},
      {"Start:\r\n  AsmLine \"ld a,(ix+999)\"\r\n", {}, "Value out of range: 999 (LD A,(IX+999)) in 2"},
      {"Start:\r\n  Goto Nowhere\r\nA:\r\n", {}, "Label Nowhere does not exist in 2"},
      {"Start:\r\n  Goto Start\r\n  AsmLine \"jr 200\"\r\n", {}, "Address unreachable: use 'JP' 200 (JR 200) in 3"},
      {"Start:\r\nA:\r\n  Goto Start\r\nA:\r\n", {}, "Label A is defined twice in 4"},
      // A value the assembler cannot compute is refused, never taken as 0,
      // the line's address or nothing.
      {"Start:\r\n  AsmLine \"abcd equ 1 MOD 2\"\r\n  AsmLine \"ld a,abcd\"\r\n", {},
       "The assembler computes + - * / and parentheses, not MOD (1 MOD 2) in 2"},
      {"Start:\r\n  Goto Start\r\n  AsmLine \"db 2,&F1,3\"\r\n", {},
       "The assembler computes + - * / and parentheses, not & (&F1) in 3"},
      {"Start:\r\n  Goto Start\r\n  AsmLine \"defs 6,1\"\r\n", {},
       "DEFS takes one value, its size: it reserves the bytes and writes none, so a fill value is not taken: 1 "
       "(DEFS 6,1) in 3"},
      {"10 Goto 50\r\n20 Goto 20\r\n", {}, "Line 50 does not exist in 10"},
      // In an included file, at the file's own line.
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", {{"bad.asm", "; two lines\r\n\r\n  nop\r\n  ld a,300\r\n"}},
       "Value out of range: 300 (LD A,300) in " + Path("bad.asm") + " line 4, included on line 2"},
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", {{"bad.asm", "  nop\r\nabcd equ #FF\r\n  ld hl,abcd\r\n"}},
       "The assembler computes + - * / and parentheses, not # (#FF) in " + Path("bad.asm") + " line 2, included on line 2"},
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", {{"bad.asm", "  nop\r\nabcd equ\r\n  ld hl,abcd\r\n"}},
       "A value is missing (abcd EQU) in " + Path("bad.asm") + " line 2, included on line 2"},
      {"Start:\r\n  IncludeFile \"bad.asm\"\r\n", {{"bad.asm", "  dw 1,,2\r\n"}},
       "A value is missing: an item is empty (two commas in a row, or one at an end) (DW 1,,2) in " + Path("bad.asm") +
           " line 1, included on line 2"},
      {"Start:\r\n  IncludeFile \"low.asm\"\r\n", {{"low.asm", "  org $0002\r\n  nop\r\n"}},
       "ERROR: page 0 (" + Path("bad.msxproj") + ") ends below its start address $4000\n"
       "Code outside its page's window $4000-$7FFF (NOP) in " + Path("low.asm") + " line 2, included on line 2"},
      {"Start:\r\n  IncludeFile \"outer.asm\"\r\n", {{"outer.asm", "  nop\r\n#include \"" + Path("deep.asm") + "\"\r\n"},
                                                  {"deep.asm", "  nop\n  jp Nowhere\n"}},
       "Label Nowhere does not exist in " + Path("deep.asm") + " line 2, included on line 2"},
      {"#ImportEffectPlayer\r\n  LoadEffect 1,\"boom\"\r\nStart:\r\n", {{"boom.eff.asm", "START_DATA_EFFECT:\r\n  DB 0\r\n  DB 300,255\r\n"}},
       "Value out of range: 300 (DB 300,255) in " + Path("boom.eff.asm") + " line 3, included on line 2"},
      {"#ImportMusicPlayer\r\n  LoadMusic 1,\"tune\"\r\nStart:\r\n", {{"tune.mus", song}, {"tune.mus.asm", tables}},
       "Value out of range: 300 (LD A,300) in " + Path("tune.mus.asm") + " line 5, included on line 2"},
      // Across pages.
      {imports + "  CallPage 1,Marker\r\n", {{"p1.msxproj", "Marker:\r\n  AsmLine \"ld a,(ix+999)\"\r\n  Return\r\n"}},
       "Value out of range: 999 (LD A,(IX+999)) in 2" + page1},
      {imports + "  CallPage 1,Marker\r\n", {{"p1.msxproj", "Marker:\r\n  IncludeFile \"bad.asm\"\r\n  Return\r\n"},
                                              {"bad.asm", "  ld a,300\r\n"}},
       "Value out of range: 300 (LD A,300) in " + Path("bad.asm") + " line 1, included on line 2" + page1},
      {imports + "  CallPage 1,Sub2\r\n", {{"p1.msxproj", "Marker:\r\n  Return\r\n"}}, "Page 1 has no label Sub2 in 5"},
      {imports + "  Gosub Marker\r\n", {{"p1.msxproj", "Marker:\r\n  Return\r\n"}},
       "Label Marker is in page 1: another page's label is reached with CallPage 1,Marker (or JumpPage) in 5"},
      {imports + "  CallPage 1,Marker\r\n", {{"p1.msxproj", "Marker:\r\n  Goto 100\r\n"}},
       "Label 100 does not exist in 2" + page1},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : c.files) Write(name, bytes);
    Write("bad.msxproj", c.source);
    ProgramRun run = Build("bad.msxproj");
    EXPECT_EQ(run.code, 1) << c.source;
    std::string last = "\n\n" + c.message + "\n";
    EXPECT_TRUE(run.out.size() >= last.size() && run.out.compare(run.out.size() - last.size(), last.size(), last) == 0)
        << c.message << "\n---\n" << run.out;
    EXPECT_FALSE(fs::exists(Path("bad.rom"))) << c.source;
    EXPECT_EQ(run.out.find("\nERR\n"), std::string::npos) << run.out;
    for (const auto& [name, bytes] : c.files) fs::remove(Path(name));
  }
}

// Programs that were refused with a misleading message build.
TEST_F(HostileBuild, ProgramsOnceRefusedBuild) {
  const char* sources[] = {
      "Start:\r\n  Print\r\n  Print ;\r\n  Goto Start\r\n",
      "Dim F As Float\r\nDim I As Int\r\nF = 1.5E3\r\nF = .5e-3 + 2E+2\r\nI = 2E2\r\nStart:\r\nIf F = 1 Then Goto Start\r\n"
      "If F <> 1 Then Goto Start\r\n",
      "Start:\r\n  Gosub My_Sub\r\n  Goto Start\r\nMy_Sub:\r\n  Return\r\nMy_Print:\r\n  Return\r\n",
      "Start:\r\n  Print $FF\r\n  Goto Start\r\n",
      // Pages of either style, and a directive without a number in a numbered page.
      "#Imports 1,\"p1.msxproj\"\r\n10 Dim M As Byte\r\n15 Dim P As Byte\r\n20 CallPage 1,Marker\r\n30 Goto 30\r\n",
      "#Imports 1,\"p2.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n  CallPage 1,100\r\n  Goto Start\r\n",
  };
  Write("p1.msxproj", "Marker:\r\n  Return\r\n");
  Write("p2.msxproj", "100 Return\r\n");
  for (const char* source : sources) {
    Write("good.msxproj", source);
    ProgramRun run = Build("good.msxproj");
    EXPECT_EQ(run.code, 0) << source << run.out;
    EXPECT_EQ(run.out.find("COMPARE"), std::string::npos) << run.out;
    EXPECT_EQ(Read("log.txt").find("COMPARE"), std::string::npos);
  }
}

// Pages too long are named once each, with how much too long, and their
// addresses past the window give no message of their own.
TEST_F(HostileBuild, EveryPageTooLongIsNamedOnce) {
  // Each file fits a page; two of them do not.
  Write("fill.bin", std::string(10000, '\x55'));
  Write("p1.msxproj", "Marker:\r\n  IncludeFile \"fill.bin\"\r\n  IncludeFile \"fill.bin\"\r\n  Goto Marker\r\n");
  Write("two.msxproj", "#Imports 1,\"p1.msxproj\"\r\nStart:\r\n  IncludeFile \"fill.bin\"\r\n  IncludeFile \"fill.bin\"\r\n"
                       "  CallPage 1,Marker\r\n  Goto Start\r\n");
  ProgramRun run = Build("two.msxproj");
  EXPECT_EQ(run.code, 1);
  std::smatch m;
  std::regex over(
      "ERROR: The binary code of page ([01]) exceeds 16kb\\.\n"
      "Page \\1 \\(([^)]*)\\) is ([0-9]+) bytes, ([0-9]+) more than the 16384 a page holds");
  std::vector<std::string> pages;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), over); it != std::sregex_iterator(); ++it) {
    pages.push_back((*it)[1]);
    EXPECT_EQ(std::stoi((*it)[3]) - 16384, std::stoi((*it)[4]));
    EXPECT_EQ((*it)[2], Path((*it)[1] == "0" ? "two.msxproj" : "p1.msxproj"));
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"0", "1"})) << run.out;
  EXPECT_NE(run.out.find("LENGTH PAGE 1: "), std::string::npos);
  EXPECT_EQ(run.out.find("out of range"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("window"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("example16"), std::string::npos) << run.out;
}

TEST_F(HostileBuild, WrongOptionsStopBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-FILEPROJ=" + dir_.string(), "-TARGET=ROM"}, "ERROR: -FILEPROJ names a folder, not a project file: "},
      {{"-FILEPROJ=" + Path("demo.msxproj"), "-STACK=$D8O0"}, "ERROR: the stack address is not a number"},
      {{"-FILEPROJ=" + Path("demo.msxproj"), "-EMULPATH=openmsx", "-EMULCOMM=-machine \"Philips NMS 8250 -cart"},
       "ERROR: a quote of the emulator's options is never closed: -EMULCOMM=-machine \"Philips NMS 8250 -cart"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Program(c.args);
    EXPECT_EQ(run.code, 1);
    EXPECT_OUTPUT_HAS(run, c.message);
    EXPECT_FALSE(fs::exists(Path("log.txt")));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "log.txt") && fs::last_write_time(dir_.parent_path() / "log.txt") >
                                                                    fs::file_time_type::clock::now() - std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(Path("demo.rom")));
  }
  Write("options.txt", "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-STACK=top\r\n");
  EXPECT_OUTPUT_HAS(Program({Path("options.txt")}), "(" + Path("options.txt") + " line 2)");
}

TEST_F(HostileBuild, ImportedPagesAndCyclesAreNamed) {
  Write("page1.msxproj", "Marker:\r\n  Bogus\r\n  Return\r\n");
  ExpectBuildFails("demo.msxproj", "Syntax Error: Bogus is not a statement in 2 (page 1: " + Path("page1.msxproj") + ")\n");
  Write("page1.msxproj", "#Imports 2,\"demo.msxproj\"\r\nMarker:\r\n  Return\r\n");
  ExpectBuildFails("demo.msxproj", "ERROR: import cycle: " + Path("page1.msxproj") + " imports " + Path("demo.msxproj") +
                               ", which is already page 0 of the build");
}

// A boot sector changed on an image of the template's layout reads it by a
// layout that does not describe what it holds: the image is damaged, kept
// byte for byte as a backup, and the build starts from the template.
TEST_F(HostileBuild, AChangedBootSectorIsDamageAndTheUsersFilesStayInTheBackup) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  std::string big;
  for (int i = 0; i < 100000; ++i) big += static_cast<char>(i * 31 + i / 256);
  struct Case {
    const char* file;
    std::string bytes;
    size_t at;
    char value, was;
    std::string problem;
  } cases[] = {
      {"BIG.DAT", big, 0x12, 0x02, 0x00,
       "root directory entry 112 (10 CLEAR 20) lies past the directory's end; its boot sector gives root directory "
       "entries 624 where the template disk has 112"},
      {"USER.TXT", "my own notes\r\n", 0x10, 0x01, 0x02,
       "root directory entry 48 (AUTOEXECBAS) lies past the directory's end; its boot sector gives FAT count 1 where "
       "the template disk has 2"},
  };
  const std::string image = "-i '" + Path("one.dsk") + "' ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (const char* name : {"one.dsk", "one.dsk.bak", "fixed.dsk"}) fs::remove(Path(name));
    fs::remove_all(Path("back"));
    Write("one.msxproj", "Start:\r\nGoto Start\r\n");
    ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
    Write(c.file, c.bytes);
    std::string out;
    ASSERT_EQ(Mtools("mcopy " + image + "'" + Path(c.file) + "' ::", out), 0) << out;
    std::string damaged = Read("one.dsk");
    ASSERT_EQ(damaged[c.at], c.was);
    damaged[c.at] = c.value;
    Write("one.dsk", damaged);
    Write("one.msxproj", "Dim A As Byte\r\nStart:\r\nA = A + 1\r\nPrint A\r\nGoto Start\r\n");
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_OUTPUT_HAS(run, "The existing disk image " + Path("one.dsk") + " is damaged (" + c.problem +
                               "): it starts again from ");
    EXPECT_OUTPUT_HAS(run, "; the old image is kept as " + Path("one.dsk.bak") + "\n");
    EXPECT_TRUE(Read("one.dsk.bak") == damaged) << "the backup is not the image as it was";
    ASSERT_EQ(Mtools("mdir -b " + image + "::", out), 0) << out;
    EXPECT_EQ(out, "::/AUTOEXEC.BAS\n::/PAGE00.BIN\n");
    // With its boot sector mended, the backup gives the user's file back whole.
    damaged[c.at] = c.was;
    Write("fixed.dsk", damaged);
    fs::create_directory(Path("back"));
    ASSERT_EQ(Mtools("mcopy -n -i '" + Path("fixed.dsk") + "' ::" + c.file + " '" + Path("back") + "'", out), 0) << out;
    EXPECT_TRUE(Read("back/" + std::string(c.file)) == c.bytes);
  }
}

// The peak memory of this process so far, in kB (0 when unknown).
long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// An image far larger than any disk is refused by its size before a byte of
// it is read: the build's memory does not grow with it.
TEST_F(HostileBuild, AnImageTooLargeForADiskIsRefusedUnread) {
  constexpr long kImageKb = 256 * 1024;
  Write("one.msxproj", "Start:\r\nGoto Start\r\n");
  Write("one.dsk", "");
  fs::resize_file(Path("one.dsk"), static_cast<uintmax_t>(kImageKb) * 1024);  // sparse: no disk space
  // In a child of its own, whose peak starts at what it holds now.
  int code = ExitCodeOfChild([&] {
    long before = PeakMemoryKb();
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    long grown = PeakMemoryKb() - before;
    Write("out.txt", run.out);
    if (run.code != 1) return 3;
    return before > 0 && grown < kImageKb / 2 ? 0 : 2;
  });
  EXPECT_EQ(code, 0) << "2: the build's memory grew with the image; 3: it did not fail\n" << Read("out.txt");
  EXPECT_NE(Read("out.txt").find("ERROR: File too large (" + Path("one.dsk") + ")"), std::string::npos)
      << Read("out.txt");
  EXPECT_EQ(fs::file_size(Path("one.dsk")), static_cast<uintmax_t>(kImageKb) * 1024);
}

// A sound disk of another layout than the template's (formatted for another
// drive, or with more root entries) is no damage: it is read by its own
// layout and its files move into the new image made from the template.
// Files the new image has no room for stop the build, and nothing is written.
TEST_F(HostileBuild, ADiskOfAnotherLayoutGivesItsFilesToTheNewImage) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  std::string data;
  for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 7 + i / 256);
  Write("USER.TXT", "my own notes\r\n");
  Write("my notes.txt", "notes\r\n");
  Write("DATA.BIN", data);
  struct Case {
    const char* format;
    std::string big;      // a file that does not fit the template disk, if any
    std::string layout;   // the first field of the boot sector that differs
  } cases[] = {
      {"-f 360", "", "FAT size in sectors 2 where the template disk has 3"},
      {"-f 720 -r 14", "", "root directory entries 224 where the template disk has 112"},
      {"-f 1440", "", "sectors per cluster 1 where the template disk has 2"},
      {"-f 1440", std::string(800000, 'b'), ""},
  };
  const std::string image = "-i '" + Path("one.dsk") + "' ";
  Write("one.msxproj", "Start:\r\nGoto Start\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.big.empty() ? "" : " with a big file"));
    for (const char* name : {"one.dsk", "one.dsk.bak"}) fs::remove(Path(name));
    fs::remove_all(Path("back"));
    std::string out;
    ASSERT_EQ(Mtools("mformat -C " + image + c.format + " ::", out), 0) << out;
    ASSERT_EQ(Mtools("mcopy " + image + "'" + Path("USER.TXT") + "' '" + Path("my notes.txt") + "' ::", out), 0) << out;
    ASSERT_EQ(Mtools("mmd " + image + "::SAVES", out), 0) << out;
    ASSERT_EQ(Mtools("mcopy " + image + "'" + Path("DATA.BIN") + "' ::SAVES", out), 0) << out;
    if (!c.big.empty()) {
      Write("BIG.DAT", c.big);
      ASSERT_EQ(Mtools("mcopy " + image + "'" + Path("BIG.DAT") + "' ::", out), 0) << out;
    }
    const std::string before = Read("one.dsk");
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    if (!c.big.empty()) {
      EXPECT_EQ(run.code, 1) << run.out;
      EXPECT_OUTPUT_HAS(run, "ERROR: the new disk image cannot hold the files of " + Path("one.dsk") +
                                 ": no room for BIG.DAT; nothing was written, the old image is as it was");
      EXPECT_TRUE(Read("one.dsk") == before) << "the image changed";
      EXPECT_FALSE(fs::exists(Path("one.dsk.bak")));
      continue;
    }
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_OUTPUT_HAS(run, "The existing disk image " + Path("one.dsk") +
                               " is laid out differently from the template disk (its boot sector gives " + c.layout +
                               "): it starts again from ");
    EXPECT_OUTPUT_HAS(run, "; its other files move over (USER.TXT, MYNOTE~1.TXT, SAVES); the old image is kept as " +
                               Path("one.dsk.bak") + "\n");
    EXPECT_TRUE(Read("one.dsk.bak") == before) << "the backup is not the image as it was";
    EXPECT_EQ(Read("one.dsk").size(), 737280u);
    ASSERT_EQ(Mtools("mdir -b " + image + "::", out), 0) << out;
    EXPECT_EQ(out, "::/AUTOEXEC.BAS\n::/PAGE00.BIN\n::/USER.TXT\n::/my notes.txt\n::/SAVES/\n");
    fs::create_directory(Path("back"));
    ASSERT_EQ(Mtools("mcopy " + image + "::USER.TXT '::my notes.txt' ::SAVES/DATA.BIN '" + Path("back") + "'", out), 0)
        << out;
    EXPECT_EQ(Read("back/USER.TXT"), "my own notes\r\n");
    EXPECT_EQ(Read("back/my notes.txt"), "notes\r\n");
    EXPECT_TRUE(Read("back/DATA.BIN") == data);
    // The next build finds the template's layout and updates the image in place.
    ProgramRun again = Build("one.msxproj", {"-TARGET=DSK"});
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(again.out.find("The existing disk image"), std::string::npos) << again.out;
    EXPECT_FALSE(fs::exists(Path("one.dsk.bak2")));
  }
}

// A shell that holds a file open, as an emulator holds the disk inserted in
// it, until its standard input closes.
class Holder {
 public:
  Holder(const std::string& file, const char* redirection) {
    int ready[2], input[2];
    if (::pipe(ready) != 0 || ::pipe(input) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(input[0], 0);
      ::dup2(ready[1], 1);
      for (int fd : {ready[0], ready[1], input[0], input[1]}) ::close(fd);
      const std::string script = std::string("exec 3") + redirection + "\"$0\" && echo ready && read line";
      ::execlp("sh", "sh", "-c", script.c_str(), file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    ::close(input[0]);
    release_ = input[1];
    char line[8] = {};
    opened_ = ::read(ready[0], line, sizeof line) > 0;
    ::close(ready[0]);
  }
  ~Holder() {
    if (release_ >= 0) ::close(release_);
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
  }
  bool opened() const { return opened_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool opened_ = false;
};

// A program that still has the image open for writing when the build
// replaces it writes into the old file from then on: the build goes on and
// names it. One that only reads it is not named.
TEST_F(HostileBuild, AProgramStillWritingTheImageIsNamed) {
  Write("one.msxproj", "Start:\r\nGoto Start\r\n");
  struct Case {
    const char* redirection;
    bool named;
  } cases[] = {{"<>", true}, {">>", true}, {"<", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redirection);
    ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
    Holder holder(Path("one.dsk"), c.redirection);
    ASSERT_TRUE(holder.opened());
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    EXPECT_EQ(run.code, 0) << run.out;
    const std::string warning = "Warning: sh (pid " + std::to_string(holder.pid()) + ") still has the disk image " +
                                Path("one.dsk") +
                                " open for writing: what it writes from now on goes into the old file and never "
                                "reaches the new image";
    EXPECT_EQ(run.out.find(warning) != std::string::npos, c.named) << run.out;
    EXPECT_OUTPUT_HAS(run, "CREATE DISK... " + Path("one.dsk") + "\n");
  }
}

// A path or an argument holding control bytes is shown with them escaped in
// every message, on standard output and in the log; a path in UTF-8 is
// printed as it is.
TEST_F(HostileBuild, ControlBytesOfPathsAndArgumentsNeverReachTheTerminal) {
  const std::string esc = "e\x1B[31m\xE2\x82\xAC", euro = "prix \xE2\x82\xAC";
  const std::string escShown = "e\\x1B[31m\xE2\x82\xAC";
  for (const std::string& folder : {esc, euro}) {
    fs::create_directory(Path(folder));
    Write(folder + "/p.msxproj", "Start:\r\nGoto Start\r\n");
  }
  Write(esc + "/p.dsk", std::string(1000, '\0'));  // damaged
  const std::string escFolder = Path(escShown);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> lines;
  } cases[] = {
      {"a missing project", {"-FILEPROJ=" + Path(esc) + "/gone\x1B[2J.msxproj", "-TARGET=ROM"}, 1,
       {"ERROR: project file not found: " + escFolder + "/gone\\x1B[2J.msxproj\n"}},
      {"not a project", {"-FILEPROJ=" + Path(esc) + "/p.dsk", "-TARGET=ROM"}, 1,
       {"ERROR: not a project file (.msxproj): " + escFolder + "/p.dsk\n"}},
      {"a ROM", {"-FILEPROJ=" + Path(esc) + "/p.msxproj", "-TARGET=ROM"}, 0,
       {"CREATE ROM... " + escFolder + "/p.rom\n"}},
      {"a damaged disk", {"-FILEPROJ=" + Path(esc) + "/p.msxproj", "-TARGET=DSK"}, 0,
       {"The existing disk image " + escFolder + "/p.dsk is damaged (", "the old image is kept as " + escFolder + "/p.dsk.bak\n",
        "CREATE DISK... " + escFolder + "/p.dsk\n"}},
      {"an emulator", {"-FILEPROJ=" + Path(esc) + "/p.msxproj", "-TARGET=ROM", "-EMULPATH=" + Path("no\x1B[5mthing")}, 1,
       {"LAUNCH EMULATOR... (" + Path("no\\x1B[5mthing") + ")\n",
        "ERROR: the emulator could not be started (" + Path("no\\x1B[5mthing") + "): "}},
      // Ordinary paths, byte for byte.
      {"UTF-8", {"-FILEPROJ=" + Path(euro) + "/p.msxproj", "-TARGET=DSK"}, 0, {"CREATE DISK... " + Path(euro) + "/p.dsk\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = Program(c.args);
    EXPECT_EQ(run.code, c.code) << run.out;
    for (const std::string& line : c.lines) EXPECT_OUTPUT_HAS(run, line);
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;
    for (const std::string& folder : {esc, euro})
      if (fs::exists(Path(folder + "/log.txt"))) {
        EXPECT_EQ(Read(folder + "/log.txt").find('\x1B'), std::string::npos) << Read(folder + "/log.txt");
      }
  }
}

std::function<void()> s_whileReplacing;
void WhileReplacing() {
  if (s_whileReplacing) s_whileReplacing();
}

// Another program writes the image while the build writes it: its change
// is never written over. The build puts its pages into the changed image,
// or, when the image keeps changing, stops and leaves it as the other
// program left it.
TEST_F(HostileBuild, AFileCopiedOntoTheImageDuringTheBuildStays) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  struct Case {
    const char* name;
    bool imageBefore;  // else the other program creates it
    int changes;       // how many of the build's writes it comes before
    int code;
  } cases[] = {
      {"changed once", true, 1, 0},
      {"created meanwhile", false, 1, 0},
      {"changed every time", true, 1000, 1},
  };
  const std::string image = "-i '" + Path("one.dsk") + "' ";
  const std::string temporary = ".one.dsk.vorlane-";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Path("one.dsk"));
    Write("one.msxproj", "Start:\r\nGoto Start\r\n");
    if (c.imageBefore) {
      ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
    }
    Write("one.msxproj", "Dim A As Byte\r\nStart:\r\nA = A + 1\r\nPrint A\r\nGoto Start\r\n");
    int made = 0;
    std::string left;  // the image as the other program left it
    s_whileReplacing = [&] {
      bool writing = false;
      for (const auto& entry : fs::directory_iterator(dir_))
        writing |= entry.path().filename().string().rfind(temporary, 0) == 0;
      if (!writing || made >= c.changes) return;
      ++made;
      if (!fs::exists(Path("one.dsk")))
        Write("one.dsk", platform::LoadFileBytes(platform::JoinPath(platform::DataFolder(), "default1.dsk")).value_or(""));
      Write("SAVE.TXT", "save " + std::to_string(made) + "\r\n");
      std::string out;
      EXPECT_EQ(Mtools("mcopy -o " + image + "'" + Path("SAVE.TXT") + "' ::", out), 0) << out;
      left = Read("one.dsk");
    };
    platform::SetBeforeReplaceHook(WhileReplacing);
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    platform::SetBeforeReplaceHook(nullptr);
    s_whileReplacing = nullptr;
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_OUTPUT_HAS(run, "The disk image " + Path("one.dsk") + " was changed by another program while the build wrote it");
    std::string out;
    ASSERT_EQ(Mtools("mtype " + image + "::SAVE.TXT", out), 0) << out;
    EXPECT_EQ(out, "save " + std::to_string(made) + "\r\n");
    if (c.code == 0) {
      EXPECT_EQ(made, 1);
      std::smatch length;
      ASSERT_TRUE(std::regex_search(run.out, length, std::regex("LENGTH PAGE 0: ([0-9]+) bytes"))) << run.out;
      ASSERT_EQ(Mtools("mdir -b " + image + "::", out), 0) << out;
      EXPECT_EQ(out, "::/AUTOEXEC.BAS\n::/PAGE00.BIN\n::/SAVE.TXT\n");
      fs::remove_all(Path("back"));
      fs::create_directory(Path("back"));
      ASSERT_EQ(Mtools("mcopy -n " + image + "::PAGE00.BIN '" + Path("back") + "'", out), 0) << out;
      EXPECT_EQ(Read("back/PAGE00.BIN").size(), std::stoul(length[1]) + 7);
    } else {
      EXPECT_EQ(made, 3);
      EXPECT_OUTPUT_HAS(run, "ERROR: the disk image " + Path("one.dsk") +
                                 " was changed by another program each of 3 times the build wrote it");
      EXPECT_TRUE(Read("one.dsk") == left) << "the other program's image was written over";
    }
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_NE(entry.path().filename().string().rfind(temporary, 0), 0u) << "temporary file left";
  }
}

// A page file is rewritten whatever its attributes, which stay; an entry
// named like a page file that is no file stops the build, named, and the
// image stays as it was.
TEST_F(HostileBuild, PageFilesKeepTheirAttributesAndWhatIsNoFileIsNamed) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  const std::string image = "-i '" + Path("one.dsk") + "' ";
  const std::string grown = "Dim A As Byte\r\nStart:\r\nA = A + 1\r\nPrint A\r\nGoto Start\r\n";
  for (const char* attributes : {"+r", "+h", "+s", "-a", "+r +h +s"}) {
    SCOPED_TRACE(attributes);
    fs::remove(Path("one.dsk"));
    Write("one.msxproj", "Start:\r\nGoto Start\r\n");
    ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
    std::string out, before;
    ASSERT_EQ(Mtools("mattrib " + image + attributes + " ::PAGE00.BIN", out), 0) << out;
    ASSERT_EQ(Mtools("mattrib " + image + "::PAGE00.BIN", before), 0) << before;
    Write("one.msxproj", grown);
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    EXPECT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(Mtools("mattrib " + image + "::PAGE00.BIN", out), 0) << out;
    EXPECT_EQ(out, before);
    std::smatch length;
    ASSERT_TRUE(std::regex_search(run.out, length, std::regex("LENGTH PAGE 0: ([0-9]+) bytes"))) << run.out;
    ASSERT_EQ(Mtools("mdir -a " + image + "::PAGE00.BIN", out), 0) << out;
    EXPECT_NE(out.find(std::to_string(std::stoul(length[1]) + 7)), std::string::npos) << out;
  }
  struct Refused {
    const char* name;
    std::function<void()> make;
    std::string message;
  } refused[] = {
      {"a folder",
       [&] {
         std::string out;
         ASSERT_EQ(Mtools("mdel " + image + "::PAGE00.BIN", out), 0) << out;
         ASSERT_EQ(Mtools("mmd " + image + "::PAGE00.BIN", out), 0) << out;
       },
       "PAGE00.BIN is a folder, not a file (attributes $10: folder): rename or remove it on the disk image"},
      {"the volume label",
       [&] {
         std::string disk = Read("one.dsk");
         disk[0xE00 + 32 + 11] = 0x08;
         Write("one.dsk", disk);
       },
       "PAGE00.BIN is the volume label, not a file (attributes $08: volume label): clear the label on the disk image"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    fs::remove(Path("one.dsk"));
    Write("one.msxproj", "Start:\r\nGoto Start\r\n");
    ASSERT_EQ(Build("one.msxproj", {"-TARGET=DSK"}).code, 0);
    r.make();
    std::string before = Read("one.dsk");
    Write("one.msxproj", grown);
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    EXPECT_EQ(run.code, 1);
    EXPECT_OUTPUT_HAS(run, "ERROR: the disk image " + Path("one.dsk") + ": " + r.message);
    EXPECT_TRUE(Read("one.dsk") == before) << "the image changed";
    EXPECT_FALSE(fs::exists(Path("one.dsk.bak")));
  }
}


// A folder is never a page file. One named as a page file the build writes
// stops the build, named, and the image stays as it was; any other moves
// over with the user's files, or stays where it is when the image is
// updated in place, and a damaged image's is named as left in the backup.
// Whatever moves or stays keeps what it holds.
TEST_F(HostileBuild, AFolderNamedAsAPageFileIsNeverOne) {
  if (!MtoolsInstalled()) GTEST_SKIP() << "mtools missing";
  const std::string image = "-i '" + Path("one.dsk") + "' ";
  const std::string one = "Start:\r\nGoto Start\r\n";
  const std::string two = "#Imports 1,\"page1.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n"
                          "CallPage 1,Marker\r\nGoto Start\r\n";
  auto mtools = [&](const std::string& command) {
    std::string out;
    EXPECT_EQ(Mtools(command, out), 0) << command << "\n" << out;
    return out;
  };
  auto buildDisk = [&](const std::string& source) {
    Write("one.msxproj", source);
    return Build("one.msxproj", {"-TARGET=DSK"});
  };
  // A folder holding X.TXT, and NOTES.DAT beside it.
  auto addFolder = [&](const std::string& name) {
    Write("X.TXT", "inside " + name + "\r\n");
    mtools("mmd " + image + "::" + name);
    mtools("mcopy " + image + "'" + Path("X.TXT") + "' ::" + name);
  };
  auto addNotes = [&] {
    Write("NOTES.DAT", "my notes\r\n");
    mtools("mcopy " + image + "'" + Path("NOTES.DAT") + "' ::");
  };
  auto userDisk = [&] { mtools("mformat -C -f 720 " + image + "::"); };
  auto ownLoader = [&] {
    Write("AUTOEXEC.BAS", "10 PRINT \"MINE\"\r\n");
    mtools("mcopy -o " + image + "'" + Path("AUTOEXEC.BAS") + "' ::");
  };
  const std::string notAFile =
      " is a folder, not a file (attributes $10: folder): rename or remove it on the disk image (with mtools: mren "
      "or mdeltree), or move the image away so that the build starts again from the template";
  const std::string again = ": it starts again from " + platform::JoinPath(platform::DataFolder(), "default");
  struct Case {
    const char* name;
    const std::string* first;   // the build that writes one.dsk first, or none: the disk is the user's
    std::function<void()> make;
    const std::string* source;  // the build on the prepared disk
    std::string said;           // what it says of the disk ("" for an update in place)
    std::string folder;         // where the folder is afterwards ("" when the build stopped)
  } cases[] = {
      {"a user's disk, two pages", nullptr,
       [&] {
         userDisk();
         addFolder("PAGE01.BIN");
         addNotes();
       },
       &two, "ERROR: the disk image " + Path("one.dsk") + ": PAGE01.BIN" + notAFile + "\n", ""},
      {"the build's disk, its loader the user's and PAGE01.BIN a folder", &two,
       [&] {
         ownLoader();
         mtools("mdel " + image + "::PAGE01.BIN");
         addFolder("PAGE01.BIN");
       },
       &two, "ERROR: the disk image " + Path("one.dsk") + ": PAGE01.BIN" + notAFile + "\n", ""},
      {"the same, the folder's name in lower case as another tool writes it", &two,
       [&] {
         ownLoader();
         mtools("mdel " + image + "::PAGE01.BIN");
         addFolder("PAGE01.BIN");
         std::string d = Read("one.dsk");
         const size_t at = d.find("PAGE01  BIN", 0xE00);
         ASSERT_LT(at, 0x1C00u);
         for (size_t i = at; i < at + 11; ++i) d[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(d[i])));
         Write("one.dsk", d);
       },
       &two, "ERROR: the disk image " + Path("one.dsk") + ": page01.bin" + notAFile + "\n", ""},
      {"a user's disk, one page", nullptr,
       [&] {
         userDisk();
         Write("PAGE00.BIN", "my own page\r\n");
         mtools("mcopy " + image + "'" + Path("PAGE00.BIN") + "' ::");
         addFolder("PAGE01.BIN");
         addNotes();
       },
       &one,
       "The existing disk image " + Path("one.dsk") + " has no AUTOEXEC.BAS to load and start the program" + again +
           "1.dsk; its other files move over (PAGE01.BIN, NOTES.DAT); the old image is kept as " + Path("one.dsk.bak") +
           "\n",
       "PAGE01.BIN"},
      {"the build's two-page disk and a folder PAGE02.BIN", &two, [&] { addFolder("PAGE02.BIN"); }, &two, "",
       "PAGE02.BIN"},
      {"the same, its loader the user's", &two,
       [&] {
         ownLoader();
         addFolder("PAGE02.BIN");
       },
       &two,
       "The existing disk image " + Path("one.dsk") +
           " holds an AUTOEXEC.BAS that is not the build's loader and would not start the program" + again +
           "2.dsk; its other files move over (PAGE02.BIN); its own AUTOEXEC.BAS moves over renamed AUTOEXEC.OLD, as "
           "the template's AUTOEXEC.BAS takes its name; the old image is kept as " + Path("one.dsk.bak") + "\n",
       "PAGE02.BIN"},
      {"the build's one-page disk and a folder PAGE01.BIN, damaged", &one,
       [&] {
         addFolder("PAGE01.BIN");
         std::string d = Read("one.dsk");
         d[0x200 + 3 * 512 + 1000] = 0x12;  // the second FAT, far past the files' clusters
         Write("one.dsk", d);
       },
       &one,
       "The existing disk image " + Path("one.dsk") + " is damaged (the copies of the FAT differ)" + again +
           "1.dsk; its other files are left in the backup (PAGE01.BIN); the old image is kept as " +
           Path("one.dsk.bak") + "\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"one.dsk", "one.dsk.bak", "one.dsk.bak2"}) fs::remove(Path(name));
    if (c.first) {
      ASSERT_EQ(buildDisk(*c.first).code, 0);
    }
    c.make();
    const std::string before = Read("one.dsk");
    ProgramRun run = buildDisk(*c.source);
    const bool stopped = c.said.rfind("ERROR:", 0) == 0;
    EXPECT_EQ(run.code, stopped ? 1 : 0) << run.out;
    if (c.said.empty()) EXPECT_EQ(run.out.find("disk image"), std::string::npos) << run.out;
    else EXPECT_OUTPUT_HAS(run, c.said);
    // A folder is named as what it is, never as a page file.
    EXPECT_EQ(run.out.find("page files the build does not write"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(" page files, the build has"), std::string::npos) << run.out;
    if (stopped) {
      EXPECT_TRUE(Read("one.dsk") == before) << "the image changed";
      EXPECT_FALSE(fs::exists(Path("one.dsk.bak")));
      continue;
    }
    EXPECT_EQ(fs::exists(Path("one.dsk.bak")), !c.said.empty());
    if (!c.said.empty()) {
      EXPECT_TRUE(Read("one.dsk.bak") == before) << "the backup is not the old image";
    }
    // The image is sound, and starts: the template's loader, the pages.
    std::string out;
    ASSERT_EQ(Mtools("mdir -b " + image + "::", out), 0) << out;
    EXPECT_EQ(out.rfind("::/AUTOEXEC.BAS\n::/PAGE00.BIN\n", 0), 0u) << out;
    if (c.folder.empty()) {
      EXPECT_EQ(out.find("PAGE01.BIN/"), std::string::npos) << out;
      continue;
    }
    EXPECT_NE(out.find("::/" + c.folder + "/\n"), std::string::npos) << out;
    fs::remove(Path("X.TXT"));
    mtools("mcopy " + image + "::" + c.folder + "/X.TXT '" + Path("X.TXT") + "'");
    EXPECT_EQ(Read("X.TXT"), "inside " + c.folder + "\r\n");
    // The image fits the build now: the next build updates it in place.
    run = buildDisk(*c.source);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("The existing disk image"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(Path("one.dsk.bak2")));
    ASSERT_EQ(Mtools("mdir -b " + image + "::" + c.folder, out), 0) << out;
    EXPECT_EQ(out, "::/" + c.folder + "/X.TXT\n");
  }
}

}  // namespace
