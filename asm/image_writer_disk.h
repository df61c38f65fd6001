#pragma once
// The files of a FAT12 disk image (a 720 KB MSX-DOS disk, or one of another
// layout) that a new image of the build carries over from the old one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assembler {

// A root directory entry with its long-name entries, its bytes and, for a
// folder, the whole folder: everything needed to place it on another disk.
struct DiskEntry {
  std::vector<std::string> slots;  // 32 bytes each: long-name entries, then the entry itself
  std::string data;                // a file's bytes, or a folder's directory clusters
  std::vector<DiskEntry> children; // a folder's entries, in the order of its directory
  std::vector<size_t> childOffsets;  // where each child's own entry lies in `data`
  bool folder = false;
  std::string Name() const;        // "NAME.EXT", "NAME" without an extension; as ReadableBytes
};

// Bytes read from a disk as text any terminal shows whole: printable ASCII
// as it is, a backslash doubled, every other byte "\xNN" (a NUL among them
// would cut a message short).
std::string ReadableBytes(const std::string& bytes);

// The root's files and folders that `keep` accepts (given the entry's
// 11-byte name); false, with the problem, when the image is not a FAT12
// disk that can be read.
bool ReadDiskEntries(const std::string& disk, const std::function<bool(const std::string& name11)>& keep,
                     std::vector<DiskEntry>& entries, std::string& problem);
// The 11-byte names of the root's entries in use (long-name entries and the
// volume label left out).
std::vector<std::string> RootNames(const std::string& disk);
// The root's entries in use: the 11-byte names of its files and folders,
// the 32-byte entries of its folders among them, and the volume label's
// 32-byte entry ("" when none). Read by the boot sector's fields alone, so
// that a damaged image (one cut short, say) still names what it holds; false,
// with nothing listed, when those fields give no root within the image or the
// root holds a name no DOS writes.
struct RootListing {
  std::vector<std::string> names;
  std::vector<std::string> folders;
  std::string label;
  bool IsFolder(const std::string& name11) const;
};
bool ReadRootListing(const std::string& disk, RootListing& listing);
// Disk BASIC runs it when a disk starts: it loads the page files and starts
// the program. A disk without it starts nothing.
constexpr char kDiskLoaderName[] = "AUTOEXECBAS";
// Whether the root lists a file or folder of that 11-byte name.
bool RootHolds(const std::string& disk, const std::string& name11);
// Whether two 11-byte names are one name: other tools may write a name in
// lower case, which is the same file to the user.
bool SameName(const std::string& a, const std::string& b);
// The name with its ASCII letters in upper case, as DOS writes names.
std::string UpperName(const std::string& name);
// The bytes of the root's file of that name, the one written as given
// before one in another letter case; none when the root has no such file or
// it cannot be read.
std::optional<std::string> RootFileBytes(const std::string& disk, const std::string& name11);
// "NAME.EXT" of an 11-byte name ("NAME" without an extension), as ReadableBytes.
std::string ShortName(const std::string& name11);
// A volume label's name, trailing spaces dropped, as ReadableBytes.
std::string LabelText(const std::string& labelSlot);
// The label as an entry AddDiskEntries places (it takes no clusters).
DiskEntry LabelEntry(const std::string& labelSlot);
// Places the entries in the root of `disk` (free directory slots, free
// clusters); false, with the problem and the disk unchanged, when they do
// not fit.
bool AddDiskEntries(std::string& disk, const std::vector<DiskEntry>& entries, std::string& problem);

// Whether the image is a sound FAT12 disk by its own boot sector (a layout
// of 512-byte sectors within the image's length, its media byte at the
// FAT's start, its FATs alike and naming only its clusters, every file's and
// folder's chain in the disk, without a loop, long enough for the file and
// shared with no other, no entry in use past the root directory's end, no
// control byte in a name). The problem, naming the field, when it is not.
bool CheckDisk(const std::string& disk, std::string& problem);
// The first part of that check: the boot sector gives a FAT12 layout within
// the image's length and a disk's media byte.
bool CheckBootSector(const std::string& disk, std::string& problem);
// Empty when the boot sector gives the reference's (the template disk's)
// layout: its sector size, sectors per cluster, reserved sectors, FAT count
// and size, root entries, total sectors and media byte; else the first field
// that differs.
std::string LayoutDifference(const std::string& disk, const std::string& reference);
// The 11-byte names of the root directory's slots in order, unused ones
// included; none when the boot sector gives no FAT12 layout.
std::vector<std::string> RootSlots(const std::string& disk);

// Why the root entry `slot` (32 bytes) cannot be written as a file of its
// name: a folder, the volume label or part of a long name, with what to do
// about it; empty for a file.
std::string NotAFileProblem(const std::string& slot);

// A file of the root to write: its directory slot (entry number), its bytes,
// and the disk offset it goes to when all of that room is free.
struct RootFileWrite {
  size_t slot;
  std::string bytes;
  size_t room;
};
// Writes the files through the FAT: their old clusters are freed, each goes
// to its room when it is free, else to the first free clusters, and its entry
// gets its first cluster and size. No other file's cluster is written. False,
// with the problem and the disk unchanged, when they do not fit.
bool WriteRootFiles(std::string& disk, const std::vector<RootFileWrite>& files, std::string& problem);

}  // namespace assembler
