// The platform's file writer: atomic replacement, and symbolic links kept.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

class FileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vorlane_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "links");
    fs::create_directories(dir_ / "store");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes, fs::perms mode) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    fs::permissions(dir_ / name, mode);
  }
  std::string Read(const std::string& name) const { return platform::LoadFileBytes(Path(name)).value_or("<none>"); }
  // Every entry of both folders, to see that no temporary file is left.
  size_t Entries() const {
    size_t n = 0;
    for (const char* folder : {"links", "store"})
      n += static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / folder), fs::directory_iterator()));
    return n;
  }
  fs::path dir_;
};

// A save through a link replaces the file the link ends at, in its own
// folder, with its permission bits; the links stay links.
TEST_F(FileWriter, WritingThroughALinkReplacesItsTarget) {
  constexpr auto kExec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* link;    // written through, in links/
    const char* points;  // what it points to
    fs::perms mode;
  } cases[] = {
      {"relative.msxproj", "../store/a.msxproj", kPrivate},
      {"absolute.dat", nullptr, kExec},  // nullptr: the absolute path of store/b
      {"chain.asm", "relative.msxproj", kPrivate},
  };
  Write("store/a.msxproj", "old a", kPrivate);
  Write("store/b", "old b", kExec);
  for (const Case& c : cases) {
    std::string to = c.points ? c.points : Path("store/b");
    fs::create_symlink(to, dir_ / "links" / c.link);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::string text = std::string("new text of ") + c.link;
    ASSERT_TRUE(platform::WriteFileBytes(Path(std::string("links/") + c.link), text));
    EXPECT_TRUE(fs::is_symlink(dir_ / "links" / c.link));
    EXPECT_EQ(Read(std::string("links/") + c.link), text);
    fs::path target = fs::canonical(dir_ / "links" / c.link);
    EXPECT_EQ(target.parent_path(), fs::canonical(dir_ / "store"));
    EXPECT_EQ(fs::status(target).permissions(), c.mode);
    EXPECT_EQ(Entries(), 5u);
  }
}

// One file however its path is spelt; two files of the same content are two.
TEST_F(FileWriter, SameFileFollowsTheEntryNotTheSpelling) {
  constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  Write("store/a.msxproj", "same", kPrivate);
  Write("store/b.msxproj", "same", kPrivate);
  fs::create_symlink("../store/a.msxproj", dir_ / "links" / "a.msxproj");
  const std::string a = Path("store/a.msxproj");
  const struct {
    std::string other;
    bool same;
  } cases[] = {
      {a, true},
      {fs::relative(a).string(), true},
      {Path("links/../store/./a.msxproj"), true},
      {Path("links/a.msxproj"), true},
      {Path("store/b.msxproj"), false},
      {Path("store/missing.msxproj"), false},
      {Path("store"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SameFile(a, c.other), c.same) << c.other;
    EXPECT_EQ(platform::SameFile(c.other, a), c.same) << c.other;
  }
  // A path that names nothing is no file, not even itself.
  EXPECT_FALSE(platform::SameFile(Path("store/missing.msxproj"), Path("store/missing.msxproj")));
}

TEST_F(FileWriter, ADanglingLinkGetsItsFileAndALoopIsRefused) {
  fs::create_symlink("../store/new.txt", dir_ / "links" / "dangling");
  ASSERT_TRUE(platform::WriteFileBytes(Path("links/dangling"), "made"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "dangling"));
  EXPECT_EQ(Read("store/new.txt"), "made");
  fs::create_symlink("loop2", dir_ / "links" / "loop1");
  fs::create_symlink("loop1", dir_ / "links" / "loop2");
  EXPECT_FALSE(platform::WriteFileBytes(Path("links/loop1"), "x"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "loop1"));
  EXPECT_EQ(Entries(), 4u);
  EXPECT_EQ(platform::FollowLinks(Path("links/loop2")), "");
  EXPECT_EQ(platform::FollowLinks(Path("store/new.txt")), Path("store/new.txt"));
}

std::function<void()> s_meanwhile;
void Meanwhile() {
  if (s_meanwhile) s_meanwhile();
}

// A replacement that must not drop another writer's change: whatever
// changed the file between its reading and the rename (its bytes even with
// its size and time as they were, the file itself, one where there was
// none) leaves that change in place.
TEST_F(FileWriter, AGuardedReplaceKeepsAChangeMadeMeanwhile) {
  const std::string file = Path("store/image.dsk");
  auto sameSizeAndTime = [&] {
    struct stat st;
    ::stat(file.c_str(), &st);
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write("X", 1);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
  };
  // Like mtools: opens the image, and writes into it a while later.
  pid_t writer = -1;
  auto slowWriter = [&] {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    writer = ::fork();
    if (writer == 0) {
      int fd = ::open(file.c_str(), O_RDWR);
      char opened = 1;
      if (fd < 0 || ::write(ready[1], &opened, 1) != 1) ::_exit(1);
      ::poll(nullptr, 0, 300);
      ::_exit(::pwrite(fd, "Y", 1, 0) == 1 ? 0 : 1);
    }
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
  };
  // Like an emulator with the disk inserted: holds it open all along and
  // writes nothing; let go once the replace is over.
  int release = -1;
  auto keepsItOpen = [&](int mode) {
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    writer = ::fork();
    if (writer == 0) {
      ::close(done[1]);
      int fd = ::open(file.c_str(), mode);
      char opened = 1;
      if (fd < 0 || ::write(ready[1], &opened, 1) != 1) ::_exit(1);
      ::_exit(::read(done[0], &opened, 1) == 0 ? 0 : 1);
    }
    ::close(done[0]);
    release = done[1];
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
  };
  struct Case {
    const char* name;
    bool before;  // a file was there when it was read
    std::function<void()> meanwhile;
    bool changed;
    std::string after;
    bool writerLeft = false;  // the program started meanwhile still writes into the old file
  } cases[] = {
      {"nothing happened", true, [] {}, false, "new"},
      {"bytes changed, size and time kept", true, sameSizeAndTime, true, "Xld"},
      {"a writer that holds it open writes later", true, slowWriter, true, "Yld"},
      {"a program that keeps it open writes nothing", true, [&] { keepsItOpen(O_RDWR); }, false, "new", true},
      {"a program that keeps it open to write only", true, [&] { keepsItOpen(O_WRONLY); }, false, "new", true},
      {"a program that keeps it open to read", true, [&] { keepsItOpen(O_RDONLY); }, false, "new"},
      {"another file put in its place", true, [&] { Write("store/other", "old", fs::perms::owner_all); fs::rename(Path("store/other"), file); }, true, "old"},
      {"still no file", false, [] {}, false, "new"},
      {"a file made meanwhile", false, [&] { Write("store/image.dsk", "theirs", fs::perms::owner_all); }, true, "theirs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    if (c.before) Write("store/image.dsk", "old", fs::perms::owner_read | fs::perms::owner_write);
    std::optional<platform::FileState> state = platform::StateOfFile(file);
    ASSERT_EQ(state.has_value(), c.before);
    s_meanwhile = c.meanwhile;
    platform::SetBeforeReplaceHook(Meanwhile);
    bool changed = true;
    std::vector<platform::FileHolder> writers{{"stale", 1}};
    bool written = platform::ReplaceFileBytesIfUnchanged(file, "new", state, changed, &writers);
    platform::SetBeforeReplaceHook(nullptr);
    const pid_t started = writer;
    std::vector<long> writerPids;
    for (const platform::FileHolder& holder : writers) {
      EXPECT_FALSE(holder.name.empty());
      writerPids.push_back(holder.pid);
    }
    EXPECT_EQ(writerPids, c.writerLeft ? std::vector<long>{started} : std::vector<long>{});
    if (release >= 0) {
      ::close(release);
      release = -1;
    }
    if (writer > 0) {
      int status = -1;
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
      EXPECT_EQ(status, 0);
      writer = -1;
    }
    EXPECT_EQ(written, !c.changed);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(Read("store/image.dsk"), c.after);
    EXPECT_EQ(Entries(), 1u) << "a temporary file is left";
  }
  s_meanwhile = nullptr;
}

// Stop signals remove a half-written file, but a signal the program was
// started with ignored (nohup) or that its host already handles (a fuzzer's
// timer) keeps what it had.
int s_hostHandled = 0;

TEST(StopSignals, HandlersAlreadySetStay) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct sigaction host = {};
    host.sa_handler = [](int) { s_hostHandled = 1; };
    sigemptyset(&host.sa_mask);
    ::sigaction(SIGALRM, &host, nullptr);
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGUSR1, SIG_DFL);
    platform::StopWritesSafely();
    struct sigaction now = {};
    ::sigaction(SIGUSR1, nullptr, &now);
    bool tookDefault = now.sa_handler != SIG_DFL;
    ::raise(SIGHUP);
    ::raise(SIGALRM);
    ::_exit(s_hostHandled == 1 && tookDefault ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
