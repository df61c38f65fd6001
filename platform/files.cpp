#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

PathType GetPathType(const std::string& path) {
  std::error_code ec;
  auto st = fs::status(path, ec);
  if (ec) return PathType::Missing;
  if (fs::is_directory(st)) return PathType::Folder;
  if (fs::exists(st)) return PathType::File;
  return PathType::Missing;
}

namespace {

std::vector<std::string> s_loadedFiles;

LoadError ErrorOfErrno(int error) {
  if (error == ENOENT || error == ENOTDIR) return LoadError::Missing;
  if (error == EACCES || error == EPERM) return LoadError::PermissionDenied;
  if (error == EISDIR) return LoadError::NotRegularFile;
  return LoadError::ReadFailed;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// How long a non-blocking descriptor's reader (a FIFO's) may take no bytes
// before the write gives up.
constexpr int kFifoStallMilliseconds = 30000;

// All bytes; on a descriptor opened non-blocking, waiting while its reader
// is busy but not forever.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd out = {fd, POLLOUT, 0};
      int ready = ::poll(&out, 1, kFifoStallMilliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) errno = ETIMEDOUT;
      if (ready <= 0) return false;
      continue;
    }
    if (n == 0) errno = EIO;
    return false;
  }
  return true;
}

}  // namespace

LoadedFile LoadFile(const std::string& path, size_t limit) {
  LoadedFile result;
  // Non-blocking: opening a FIFO must not wait for a writer.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    result.error = ErrorOfErrno(errno);
    return result;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) {
    result.error = LoadError::ReadFailed;
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = LoadError::NotRegularFile;
    return result;
  }
  if (static_cast<uintmax_t>(st.st_size) > limit) {
    result.error = LoadError::TooLarge;
    return result;
  }
  result.bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  for (;;) {
    if (done == result.bytes.size()) {
      // The file may have grown since fstat: read on, within the limit.
      if (result.bytes.size() >= limit + 1) break;
      result.bytes.resize(std::min(limit + 1, result.bytes.size() + 65536));
    }
    ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.bytes.clear();
      result.error = ErrorOfErrno(errno);
      return result;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  result.bytes.resize(done);
  if (done > limit) {
    result.bytes.clear();
    result.error = LoadError::TooLarge;
    return result;
  }
  s_loadedFiles.push_back(path);
  return result;
}

String LoadErrorMessage(LoadError error, const std::string& path, size_t limit) {
  String p = ShownPath(path);
  switch (error) {
    case LoadError::None: return String();
    case LoadError::Missing: return u"File not found (" + p + u")";
    case LoadError::PermissionDenied: return u"Permission denied (" + p + u")";
    case LoadError::NotRegularFile: return u"Not a regular file (" + p + u")";
    case LoadError::TooLarge:
      return u"File too large (" + p + u"): the limit is " + WidenBytes(std::to_string(limit)) + u" bytes";
    case LoadError::ReadFailed: break;
  }
  return u"Cannot read file (" + p + u")";
}

std::string ReadFileStart(const std::string& path, size_t count) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd.get(), bytes.data() + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<std::string> LoadFileBytes(const std::string& path) {
  LoadedFile file = LoadFile(path);
  if (!file.ok()) return std::nullopt;
  return std::move(file.bytes);
}

String LoadFileText(const std::string& path) {
  auto bytes = LoadFileBytes(path);
  return bytes ? WidenBytes(*bytes) : String();
}

std::string FollowLinks(const std::string& path) {
  std::string at = path;
  // As many links as the kernel follows before it gives up with ELOOP.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return std::string();
    std::string next(target.data(), static_cast<size_t>(n));
    if (next.empty()) return std::string();
    std::string folder = FolderOfPath(at);
    at = next[0] == '/' || folder.empty() ? next : (folder == "/" ? "/" + next : folder + "/" + next);
  }
  return std::string();
}

// The mode a new file gets: 0666 less the process's umask.
static mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

namespace {

// The temporary file being written, for the signal handler: a fixed buffer,
// since a handler may not allocate.
char s_pendingTemporary[4096];
volatile sig_atomic_t s_hasPendingTemporary = 0;
void (*s_beforeReplace)() = nullptr;

constexpr const char* kTemporaryMark = ".vorlane-";
constexpr size_t kTemporaryRandom = 6;  // mkstemp's XXXXXX
constexpr size_t kMaxNameBytes = 255;

// ".<name>.vorlane-": what every temporary file of a write to `name` starts
// with; a long name is cut so the whole fits a file name.
std::string TemporaryPrefix(const std::string& name) {
  size_t room = kMaxNameBytes - 1 - std::strlen(kTemporaryMark) - kTemporaryRandom;
  return "." + name.substr(0, room) + kTemporaryMark;
}

void RemovePendingTemporaryAndStop(int sig) {
  if (s_hasPendingTemporary) ::unlink(s_pendingTemporary);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// A temporary file of a write that never ended (its writer was killed): no
// live writer holds its lock. Removed; a user's file of a similar name is not
// touched.
void RemoveIfAbandoned(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
}

void RemoveAbandonedTemporaries(const std::string& path) {
  std::string folder = FolderOfPath(path);
  std::string prefix = TemporaryPrefix(FileNameOfPath(path));
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTemporaryRandom || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      found.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : found) RemoveIfAbandoned(folder.empty() ? name : JoinPath(folder, name));
}

// A new temporary file beside path, written with the bytes and synced, with
// the mode (mkstemp would make it private), open and locked while it lives so
// that no other build takes it for abandoned. Its name is in
// s_pendingTemporary. Nothing is left behind when it fails.
int WriteTemporaryBeside(const std::string& path, std::string_view bytes, mode_t mode) {
  RemoveAbandonedTemporaries(path);
  std::string folder = FolderOfPath(path);
  std::string pattern = (folder.empty() ? std::string() : folder + "/") + TemporaryPrefix(FileNameOfPath(path)) + "XXXXXX";
  if (pattern.size() >= sizeof s_pendingTemporary) {
    errno = ENAMETOOLONG;
    return -1;
  }
  for (;;) {
    std::memcpy(s_pendingTemporary, pattern.c_str(), pattern.size() + 1);
    FileDescriptor fd(::mkstemp(s_pendingTemporary));
    if (fd.get() < 0) return -1;
    s_hasPendingTemporary = 1;
    // Another build may have found the file before it was locked, and removed it.
    struct stat st;
    if (::flock(fd.get(), LOCK_EX) != 0 || ::fstat(fd.get(), &st) != 0) break;
    if (st.st_nlink == 0) {
      s_hasPendingTemporary = 0;
      continue;
    }
    if (::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0) return fd.release();
    break;
  }
  int error = errno;
  ::unlink(s_pendingTemporary);
  s_hasPendingTemporary = 0;
  errno = error;
  return -1;
}

// The temporary file renamed (or, where the file system cannot do that
// without replacing, linked) to the path only where no entry is: an existing
// one stays and errno is EEXIST. 0 when it took the place; after a link the
// temporary name is still there.
int PlaceTemporaryWhereNothingIs(const std::string& path) {
  int done = ::renameat2(AT_FDCWD, s_pendingTemporary, AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (done != 0 && (errno == EINVAL || errno == ENOSYS)) done = ::link(s_pendingTemporary, path.c_str());
  return done;
}

// The temporary file is in its place (or failed to get there): it is no
// longer the signal handler's to remove.
void EndTemporary(int fd) {
  s_hasPendingTemporary = 0;
  ::close(fd);
}

}  // namespace

static std::string s_lastWriteError;

static bool WriteFailed(int error) {
  s_lastWriteError = std::strerror(error != 0 ? error : EIO);  // a short write may set none
  return false;
}

std::string LastWriteError() { return s_lastWriteError; }

void StopWritesSafely() {
  // A file-size limit makes write fail with EFBIG instead of killing the program.
  ::signal(SIGXFSZ, SIG_IGN);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF}) {
    struct sigaction now = {};
    // Ignored (under nohup) or handled by the host (a fuzzer's timer): left as it is.
    if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction action = {};
    action.sa_handler = RemovePendingTemporaryAndStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

void SetBeforeReplaceHook(void (*hook)()) { s_beforeReplace = hook; }

static EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::Regular;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISCHR(mode)) return EntryKind::CharacterDevice;
  if (S_ISFIFO(mode)) return EntryKind::Fifo;
  if (S_ISBLK(mode)) return EntryKind::BlockDevice;
  if (S_ISSOCK(mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

EntryKind KindOfWriteTarget(const std::string& path) {
  std::string followed = FollowLinks(path);
  if (followed.empty()) return EntryKind::LinkLoop;
  struct stat st;
  if (::stat(followed.c_str(), &st) != 0) return errno == ELOOP ? EntryKind::LinkLoop : EntryKind::Missing;
  return KindOfMode(st.st_mode);
}

std::string EntryKindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::Missing: return "missing";
    case EntryKind::Regular: return "a file";
    case EntryKind::Folder: return "a folder";
    case EntryKind::CharacterDevice: return "a character device";
    case EntryKind::Fifo: return "a FIFO";
    case EntryKind::BlockDevice: return "a block device";
    case EntryKind::Socket: return "a socket";
    case EntryKind::LinkLoop: return "a loop of symbolic links";
    case EntryKind::Other: break;
  }
  return "a special file";
}

namespace {

// Writes to a FIFO whose reader went away fail with EPIPE instead of
// ending the program; the emulator started later still gets SIGPIPE as usual.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_BLOCK, &pipe, &old_);
  }
  ~SigpipeBlocked() {
    sigset_t pipe, pending;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    if (::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) && !sigismember(&old_, SIGPIPE)) {
      struct timespec none = {0, 0};
      ::sigtimedwait(&pipe, nullptr, &none);
    }
    ::sigprocmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t old_;
};

}  // namespace

static bool WriteFailedWith(const std::string& reason) {
  s_lastWriteError = reason;
  return false;
}

// A character device or FIFO takes the bytes where it stands: no temporary
// file, no rename, nothing created.
static bool WriteInPlace(const std::string& path, std::string_view bytes, const struct stat& seen) {
  SigpipeBlocked blocked;
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENXIO && S_ISFIFO(seen.st_mode)) return WriteFailedWith("it is a FIFO no program reads");
    return WriteFailed(errno);
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return WriteFailed(errno);
  if (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) return WriteFailedWith("it changed while it was written");
  if (S_ISCHR(st.st_mode)) {
    // A device may block as a file does; only the open had to be quick.
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  }
  if (!WriteAll(fd.get(), bytes)) {
    if (errno == ETIMEDOUT && S_ISFIFO(st.st_mode)) return WriteFailedWith("the program reading the FIFO takes no more bytes");
    return WriteFailed(errno);
  }
  s_lastWriteError.clear();
  return true;
}

bool WriteFileBytes(const std::string& linkedPath, std::string_view bytes) {
  // The new file replaces the file a link points to, not the link, and
  // keeps the replaced file's mode.
  std::string path = FollowLinks(linkedPath);
  if (path.empty()) return WriteFailed(ELOOP);
  struct stat old;
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    EntryKind kind = KindOfMode(old.st_mode);
    if (WrittenInPlace(kind)) return WriteInPlace(path, bytes, old);
    if (kind == EntryKind::Folder) return WriteFailed(EISDIR);
    return WriteFailedWith("it is " + EntryKindName(kind));
  }
  mode_t mode = exists ? old.st_mode & 07777 : NewFileMode();
  int fd = WriteTemporaryBeside(path, bytes, mode);
  if (fd < 0) return WriteFailed(errno);
  if (s_beforeReplace) s_beforeReplace();
  bool done = ::rename(s_pendingTemporary, path.c_str()) == 0;
  int error = errno;
  if (!done) ::unlink(s_pendingTemporary);
  EndTemporary(fd);
  return done || WriteFailed(error);
}

bool WriteNewFileBytes(const std::string& path, std::string_view bytes, bool& exists, int mode) {
  exists = false;
  int fd = WriteTemporaryBeside(path, bytes, mode >= 0 ? static_cast<mode_t>(mode) & 07777 : NewFileMode());
  if (fd < 0) return WriteFailed(errno);
  if (s_beforeReplace) s_beforeReplace();
  int done = PlaceTemporaryWhereNothingIs(path);
  int error = errno;
  if (done != 0) exists = error == EEXIST;
  ::unlink(s_pendingTemporary);  // left only after link or a failure
  EndTemporary(fd);
  return done == 0 || WriteFailed(error);
}

std::string MoveToNumberedBackup(const std::string& path) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string backup = path + "." + std::to_string(n);
    int done = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE);
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system that cannot refuse to replace: looked at first.
      struct stat st;
      if (::lstat(backup.c_str(), &st) == 0) continue;
      done = ::rename(path.c_str(), backup.c_str());
    }
    if (done == 0) return backup;
    if (errno != EEXIST) return WriteFailed(errno), std::string();
  }
  WriteFailed(EEXIST);
  return std::string();
}

int FileModeBits(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

std::string WriteTarget(const std::string& path) {
  std::string followed = FollowLinks(path);
  if (followed.empty()) return std::string();
  std::error_code ec;
  fs::path absolute = fs::weakly_canonical(fs::absolute(followed, ec), ec);
  return ec ? followed : absolute.string();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<FileId> IdentityOfFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<uint64_t> SizeOfFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

const std::vector<std::string>& LoadedFiles() { return s_loadedFiles; }

void ClearLoadedFiles() { s_loadedFiles.clear(); }

static size_t LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

std::string FolderOfPath(const std::string& path) {
  size_t p = LastSeparator(path);
  if (p == std::string::npos) return "";
  if (p == 0) return path.substr(0, 1);
  return path.substr(0, p);
}

std::string FileNameOfPath(const std::string& path) {
  size_t p = LastSeparator(path);
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtensionOfPath(const std::string& path) {
  std::string name = FileNameOfPath(path);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string NormaliseSeparators(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string n = NormaliseSeparators(name);
  if (folder.empty()) return n;
  if (folder.back() == '/' || folder.back() == '\\') return folder + n;
  return folder + "/" + n;
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string DataFolder() {
  if (const char* env = std::getenv("VORLANE_DATA"); env && *env) return env;
  return JoinPath(ExecutableFolder(), "data");
}

namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;  // FNV-1a

uint64_t HashOn(uint64_t hash, std::string_view bytes) {
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace

uint64_t HashOfBytes(std::string_view bytes) { return HashOn(kHashStart, bytes); }

std::optional<FileState> StateOfFile(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Hashed as it is read: the file is never held whole.
  uint64_t size = 0, hash = kHashStart;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    hash = HashOn(hash, std::string_view(buffer, static_cast<size_t>(n)));
    size += static_cast<uint64_t>(n);
  }
  return FileState{{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)},
                   size,
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   hash};
}

namespace {

// Whether the /proc fdinfo file gives an open file description that writes.
bool OpenForWriting(const fs::path& fdinfo) {
  FILE* info = std::fopen(fdinfo.c_str(), "r");
  if (!info) return false;
  char line[128];
  unsigned long flags = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, info)) found = std::sscanf(line, "flags: %lo", &flags) == 1;
  std::fclose(info);
  return found && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

std::string ProgramName(const fs::path& process) {
  std::string name;
  if (FILE* comm = std::fopen((process / "comm").c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, comm)) name = line;
    std::fclose(comm);
  }
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name.empty() ? std::string("a program") : name;
}

// The other processes holding the file open, found through /proc (only the
// processes that may be seen); with `writersOnly`, those whose descriptor
// writes. At most one entry per process.
std::vector<FileHolder> ProgramsHolding(const std::string& path, bool writersOnly) {
  std::vector<FileHolder> holders;
  struct stat target;
  if (::stat(path.c_str(), &target) != 0) return holders;
  std::error_code ec;
  const std::string self = std::to_string(::getpid());
  for (const auto& process : fs::directory_iterator("/proc", ec)) {
    const std::string pid = process.path().filename().string();
    if (pid == self || pid.empty() ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    std::error_code fdError;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
      struct stat held;
      if (::stat(fd.path().c_str(), &held) != 0 || held.st_dev != target.st_dev || held.st_ino != target.st_ino ||
          (writersOnly && !OpenForWriting(process.path() / "fdinfo" / fd.path().filename())))
        continue;
      holders.push_back({ProgramName(process.path()), std::stol(pid)});
      break;
    }
  }
  return holders;
}

bool AnotherProgramHolds(const std::string& path) { return !ProgramsHolding(path, false).empty(); }

// A program that writes into the file without a lock (mtools does so) may
// still be on its way while it holds the file open: its change would land
// in the file replaced. It gets a moment to finish. One that keeps the file
// open longer (an emulator with the disk inserted) does not stop the write:
// the check of the file's state still sees whatever it changed.
void WaitWhileAnotherProgramHolds(const std::string& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (AnotherProgramHolds(path) && std::chrono::steady_clock::now() < until) ::poll(nullptr, 0, 20);
}

}  // namespace

bool ReplaceFileBytesIfUnchanged(const std::string& linkedPath, std::string_view bytes,
                                 const std::optional<FileState>& expected, bool& changed,
                                 std::vector<FileHolder>* writersLeft) {
  changed = false;
  if (writersLeft) writersLeft->clear();
  std::string path = FollowLinks(linkedPath);
  if (path.empty()) return WriteFailed(ELOOP);
  // A FIFO or device takes the bytes where it stands: no file to keep.
  if (!expected && WrittenInPlace(KindOfWriteTarget(path))) return WriteFileBytes(path, bytes);
  struct stat old;
  mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : NewFileMode();
  int fd = WriteTemporaryBeside(path, bytes, mode);
  if (fd < 0) return WriteFailed(errno);
  if (s_beforeReplace) s_beforeReplace();
  if (expected) WaitWhileAnotherProgramHolds(path);
  // Whoever may still write into the old file writes where no one reads.
  std::vector<FileHolder> writers;
  if (expected && writersLeft) writers = ProgramsHolding(path, true);
  // The last moment to see another writer's change; one made after it and
  // before the rename cannot be told apart from one made just after.
  int done = -1, error = 0;
  if (StateOfFile(path) != expected) {
    changed = true;
  } else if (expected) {
    done = ::rename(s_pendingTemporary, path.c_str());
    error = errno;
  } else {
    // Where there was no file, one that appeared meanwhile stays.
    done = PlaceTemporaryWhereNothingIs(path);
    error = errno;
    changed = done != 0 && error == EEXIST;
  }
  if (done != 0 || !expected) ::unlink(s_pendingTemporary);  // left after link or a failure
  EndTemporary(fd);
  if (changed) {
    s_lastWriteError = "changed by another program meanwhile";
    return false;
  }
  if (done != 0) return WriteFailed(error);
  if (writersLeft) writersLeft->swap(writers);
  return true;
}

}  // namespace platform
