#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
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
  String p = WidenBytes(path);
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

// Writes the bytes, synced, to a new temporary file beside path with the
// mode (mkstemp would make it private); its name goes to name. Nothing is
// left behind when it fails.
static bool WriteTemporaryBeside(const std::string& path, std::string_view bytes, mode_t mode, std::vector<char>& name) {
  std::string folder = FolderOfPath(path);
  std::string pattern = (folder.empty() ? std::string() : folder + "/") + "." + FileNameOfPath(path) + ".XXXXXX";
  name.assign(pattern.begin(), pattern.end());
  name.push_back('\0');
  FileDescriptor fd(::mkstemp(name.data()));
  if (fd.get() < 0) return false;
  errno = 0;
  bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  int error = errno != 0 ? errno : ENOSPC;  // a write of no bytes sets none
  ok = ::close(fd.release()) == 0 && ok;
  if (!ok) {
    ::unlink(name.data());
    errno = error;
  }
  return ok;
}

static std::string s_lastWriteError;

static bool WriteFailed(int error) {
  s_lastWriteError = std::strerror(error);
  return false;
}

std::string LastWriteError() { return s_lastWriteError; }

bool WriteFileBytes(const std::string& linkedPath, std::string_view bytes) {
  // The new file replaces the file a link points to, not the link, and
  // keeps the replaced file's mode.
  std::string path = FollowLinks(linkedPath);
  if (path.empty()) return WriteFailed(ELOOP);
  struct stat old;
  mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : NewFileMode();
  std::vector<char> name;
  if (!WriteTemporaryBeside(path, bytes, mode, name)) return WriteFailed(errno);
  if (::rename(name.data(), path.c_str()) == 0) return true;
  int error = errno;
  ::unlink(name.data());
  return WriteFailed(error);
}

bool WriteNewFileBytes(const std::string& path, std::string_view bytes, bool& exists) {
  exists = false;
  std::vector<char> name;
  if (!WriteTemporaryBeside(path, bytes, NewFileMode(), name)) return WriteFailed(errno);
  // Renamed or linked only where no entry is: an existing file stays.
  int done = ::renameat2(AT_FDCWD, name.data(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (done != 0 && (errno == EINVAL || errno == ENOSYS)) done = ::link(name.data(), path.c_str());
  int error = errno;
  if (done != 0) exists = error == EEXIST;
  ::unlink(name.data());  // left only after link or a failure
  return done == 0 || WriteFailed(error);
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

}  // namespace platform
