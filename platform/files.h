#pragma once
// File and path services. Paths are byte strings (UTF-8 on Linux); names read
// from user text may use "\" or "/" as separators, and both are accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace platform {

enum class PathType { Missing, File, Folder };

PathType GetPathType(const std::string& path);

// Inputs larger than this are refused: no page, option file, include or disk
// image comes near it, and a mistaken path must not fill the memory.
constexpr size_t kMaxInputFileBytes = 16 * 1024 * 1024;

enum class LoadError { None, Missing, PermissionDenied, NotRegularFile, TooLarge, ReadFailed };

struct LoadedFile {
  std::string bytes;
  LoadError error = LoadError::None;
  bool ok() const { return error == LoadError::None; }
};

// Only regular files are read (a device or a FIFO would never end), and only
// up to the limit.
LoadedFile LoadFile(const std::string& path, size_t limit = kMaxInputFileBytes);
// The user's message for a failed load, naming the path, e.g.
// "Permission denied (/x/a.msxproj)".
String LoadErrorMessage(LoadError error, const std::string& path, size_t limit = kMaxInputFileBytes);

// Up to `count` bytes from the start of a regular file ("" when it cannot be
// read); not counted among LoadedFiles.
std::string ReadFileStart(const std::string& path, size_t count);
// The whole file, or nothing when it cannot be read (same rules as LoadFile).
std::optional<std::string> LoadFileBytes(const std::string& path);
// The whole file widened one character per byte; empty when unreadable.
String LoadFileText(const std::string& path);
// Writes a temporary file in the same folder and renames it over the path, so
// a failed write (disk full, size limit) leaves any old file as it was. A
// symbolic link stays: the file it points to is replaced, in its own folder,
// keeping its permission bits. A character device or a FIFO (or a link to
// one) is written into where it stands, never replaced; a FIFO nobody reads
// fails at once. Folders, sockets, block devices and other special files are
// refused before anything is written. False when it cannot be written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);
// What a write to the path lands on, its links followed.
enum class EntryKind { Missing, Regular, Folder, CharacterDevice, Fifo, BlockDevice, Socket, Other, LinkLoop };
EntryKind KindOfWriteTarget(const std::string& path);
// "a FIFO", "a character device", "a folder", ...
std::string EntryKindName(EntryKind kind);
// Kinds that WriteFileBytes writes into in place.
inline bool WrittenInPlace(EntryKind kind) { return kind == EntryKind::CharacterDevice || kind == EntryKind::Fifo; }
// Kinds that WriteFileBytes refuses by their kind (a loop of links fails
// as the system says).
inline bool RefusedAsOutput(EntryKind kind) {
  return kind == EntryKind::Folder || kind == EntryKind::BlockDevice || kind == EntryKind::Socket ||
         kind == EntryKind::Other;
}
// Like WriteFileBytes, but never over an existing entry: false, with
// `exists` set, when the path is taken. The new file gets the permission
// bits `mode` when it is not -1.
bool WriteNewFileBytes(const std::string& path, std::string_view bytes, bool& exists, int mode = -1);
// Moves the entry at the path (a file, a folder, a FIFO; not followed when
// it is a link) to the first free name path.1, path.2, ... (at most
// path.1000), never over an existing entry. The new name, or "" when it
// could not be moved (LastWriteError says why).
std::string MoveToNumberedBackup(const std::string& path);
// The permission bits of the file (links followed); -1 when it cannot be read.
int FileModeBits(const std::string& path);
// Where a write to the path lands: its links followed and the result made
// absolute without "." , ".." or links in its folders (the file itself may
// be missing). "" for a loop of links.
std::string WriteTarget(const std::string& path);
// Once at start: a write refused by a file-size limit fails like any other
// (no SIGXFSZ), and a signal that stops the program (INT, TERM, HUP, QUIT,
// USR1, USR2, ALRM, VTALRM, PROF) during a write removes its temporary
// file before the program stops; one that is ignored or already handled
// stays so. Temporary files that a killed
// program left are removed by the next write of the same file.
void StopWritesSafely();
// Tests only: called while a write's temporary file is complete, before it
// takes the target's place.
void SetBeforeReplaceHook(void (*hook)());
// Why the last failed write of WriteFileBytes or WriteNewFileBytes failed
// ("Too many levels of symbolic links", "File name too long", ...).
std::string LastWriteError();
// The path with its symbolic links followed to the entry they end at (which
// may be missing); "" for a loop of links or an unreadable link.
std::string FollowLinks(const std::string& path);
// Same file system entry (both exist and are the same inode).
bool SameFile(const std::string& a, const std::string& b);
// The entry a path names, however it is spelt (links, "./", "//"): device and
// inode; nullopt when there is none.
struct FileId {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};
std::optional<FileId> IdentityOfFile(const std::string& path);
// The size of a regular file; nullopt for anything else.
std::optional<uint64_t> SizeOfFile(const std::string& path);

// Every file read by LoadFile since the last ClearLoadedFiles: the inputs of
// a build, which its outputs must never replace.
const std::vector<std::string>& LoadedFiles();
void ClearLoadedFiles();

// Path pieces, with "/" and "\" both taken as separators.
std::string FolderOfPath(const std::string& path);     // without the trailing separator
std::string FileNameOfPath(const std::string& path);   // name with extension
std::string ExtensionOfPath(const std::string& path);  // without the ".", "" when none
// folder + "/" + name, where name may hold "\" separators.
std::string JoinPath(const std::string& folder, const std::string& name);
// "\" separators turned into "/".
std::string NormaliseSeparators(const std::string& path);

// Folder of the running executable, and the data folder beside it. The data
// folder can be overridden with the VORLANE_DATA environment variable.
std::string ExecutableFolder();
std::string DataFolder();

// What tells whether another program changed a file since it was read (no
// lock is honoured by every program that writes disk images): the entry, its
// size, its modification time and a hash of its bytes.
struct FileState {
  FileId id;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t hash = 0;
  bool operator==(const FileState&) const = default;
};
// The state of the regular file the path leads to; nullopt when there is
// none, or it cannot be read.
std::optional<FileState> StateOfFile(const std::string& path);
uint64_t HashOfBytes(std::string_view bytes);
// A program that holds a file open: its name (as ps shows it) and its
// process id.
struct FileHolder {
  std::string name;
  long pid = 0;
  bool operator==(const FileHolder&) const = default;
};
// Like WriteFileBytes, but the new file takes the path's place only when the
// file there is still in the state `expected` (nullopt: there is still no
// file), checked once the new bytes are on disk, just before (a program
// that holds the file open, as mtools does while it writes, gets up to two
// seconds to finish first). Otherwise nothing is replaced, the result is
// false and `changed` is set. With `writersLeft`, a successful replace lists the other programs that
// still held the old file open for writing: what they write from then on
// goes into the old file, not into the new one.
bool ReplaceFileBytesIfUnchanged(const std::string& path, std::string_view bytes,
                                 const std::optional<FileState>& expected, bool& changed,
                                 std::vector<FileHolder>* writersLeft = nullptr);

}  // namespace platform
