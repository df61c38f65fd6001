// The command-line build under careless or hostile input: nothing lost,
// nothing hangs, every failure is reported and ends with exit code 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/startup.h"
#include "build_support.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

using build_test::ProgramRun;
class HostileBuild : public build_test::ProjectFolderTest {
 protected:
  void ExpectBuildFails(const std::string& project, const std::string& message) const {
    ProgramRun run = Build(project);
    EXPECT_EQ(run.code, 1) << message;
    EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
  }
};

// Runs the body in a child process; its exit code, or 128 + the signal that
// ended it.
int ExitCodeOfChild(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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
  EXPECT_OUTPUT_HAS(run, "log.txt is an input of the build");
  EXPECT_EQ(Read("log.txt"), options);
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
  // The wrong file named as the project, through a relative path too.
  fs::create_directory(Path("notes"));
  Write("notes/log.txt", "my notes\n");
  for (const std::string& named : {Path("notes/log.txt"), Path("notes/../notes/log.txt")}) {
    ProgramRun wrong = Program({"-FILEPROJ=" + named, "-TARGET=ROM"});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_OUTPUT_HAS(wrong, "not a project file (.msxproj): " + named);
    EXPECT_OUTPUT_HAS(wrong, "log.txt is an input of the build");
    EXPECT_EQ(Read("notes/log.txt"), "my notes\n");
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
  ExpectBuildFails("demo.msxproj", "Not a regular file (" + Path("page1.msxproj") + ")\r\n");
  Write("inc.msxproj", "Start:\r\nIncludeFile \"big.msxproj\"\r\n");
  ExpectBuildFails("inc.msxproj", "File too large (" + Path("big.msxproj") + ")");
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

// mtools on the test's disk image: 0 when it ran, with its output.
int Mtools(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen(("MTOOLS_SKIP_CHECK=1 " + command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MtoolsInstalled() {
  std::string out;
  return Mtools("mdir -V", out) == 0 && Mtools("mcopy -V", out) == 0 && Mtools("mmd -V", out) == 0;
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
  } steps[] = {{&two, "::/PAGE00.BIN\n::/PAGE01.BIN\n", "one.dsk.bak"},
               {&one, "::/PAGE00.BIN\n", "one.dsk.bak2"},
               {&two, "::/PAGE00.BIN\n::/PAGE01.BIN\n", "one.dsk.bak3"}};
  std::vector<std::string> backups;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.backup);
    std::string before = Read("one.dsk");
    Write("one.msxproj", *step.source);
    ProgramRun run = Build("one.msxproj", {"-TARGET=DSK"});
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_OUTPUT_HAS(run, "; its other files move over (DATA.BIN, MYNOTE~1.TXT, LEVELS); the old image is kept as " +
                               Path(step.backup) + "\r\n");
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
  Write("BIG.DAT", std::string(700000, 'x'));
  std::string out;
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

// Label errors of the assembler name the source line too, not the index of
// the generated assembly.
TEST_F(HostileBuild, FaultsOfThePageAreErrorsNamingTheLine) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"Dim A As Byte\r\nIf A = 1\r\nA = 2\r\n", "IF without THEN in 2\r\n"},
      {"Start:\r\n#IF TARGET=\"DISK\" THEN\r\nGoto Start\r\n", "#ENDIF missing after #IF TARGET=\"DISK\" THEN in 2\r\n"},
      {"#SetVarAddress=$C0Z0\r\nStart:\r\n", "Bad operand in 1\r\n"},
      {"Dim I As Int\r\nFor I = 1 To 3\r\nI = I\r\n", "FOR without NEXT in 2\r\n"},
      {"Dim A As Byte\r\nA = (1 + 2\r\n", "Parenthesis not closed in 2\r\n"},
      {"Dim S As String\r\nS = \"open\r\n", "String not closed in 2\r\n"},
      {"Dim A(3) As Byte = {1,2\r\n", "Brace not closed in 1\r\n"},
      {"Start:\r\n  IncludeFile \"low.asm\"\r\n", "Code outside its page's window $4000-$7FFF"},
      {"Start:\r\n  Goto Nowhere\r\nA:\r\n", "-->  LAB_Nowhere ---> Label not exist in 2\r\n"},
      {"Start:\r\nA:\r\n  Goto Start\r\nA:\r\n", "-->  LAB_A ---> Label already exists in 4\r\n"},
      {"10 Goto 50\r\n20 Goto 20\r\n", "-->  JP LAB50 ---> First operand does not exist in 10\r\n"},
  };
  Write("low.asm", "  org $0002\r\n  nop\r\n");
  for (const Case& c : cases) {
    Write("bad.msxproj", c.source);
    ProgramRun run = Build("bad.msxproj");
    EXPECT_EQ(run.code, 1) << c.source;
    EXPECT_OUTPUT_HAS(run, c.message);
    EXPECT_FALSE(fs::exists(Path("bad.rom"))) << c.source;
  }
}

TEST_F(HostileBuild, WrongOptionsStopBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-FILEPROJ=" + dir_.string(), "-TARGET=ROM"}, "ERROR: -FILEPROJ names a folder, not a project file: "},
      {{"-FILEPROJ=" + Path("demo.msxproj"), "-TARGET=cartridge"}, "ERROR: unknown target cartridge"},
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
  Write("options.txt", "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-TARGET=tape\r\n");
  EXPECT_OUTPUT_HAS(Program({Path("options.txt")}), "(" + Path("options.txt") + " line 2)");
}

TEST_F(HostileBuild, ImportedPagesAndCyclesAreNamed) {
  Write("page1.msxproj", "Marker:\r\n  Bogus\r\n  Return\r\n");
  ExpectBuildFails("demo.msxproj", "Syntax Error in 2 (page 1: " + Path("page1.msxproj") + ")\r\n");
  Write("page1.msxproj", "#Imports 2,\"demo.msxproj\"\r\nMarker:\r\n  Return\r\n");
  ExpectBuildFails("demo.msxproj", "ERROR: import cycle: " + Path("page1.msxproj") + " imports " + Path("demo.msxproj") +
                               ", which is already page 0 of the build");
}

}  // namespace
