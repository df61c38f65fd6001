/*
 * Reads, checks and writes FAT12 disk images held in a string. Fat12 takes the layout from the
 * boot sector and follows 12-bit FAT chains. Reader turns the root and any nested folders into
 * DiskEntry trees that carry their bytes. Writer places such trees into free clusters and root
 * slots. The public functions build on these: ReadDiskEntries and RootFileBytes read, CheckDisk
 * verifies, AddDiskEntries copies entries in, and WriteRootFiles rewrites root files. Both writers
 * work on a copy and swap it into the caller's disk only on success, so a failure leaves the image
 * as it was.
 */
#include "asm/image_writer_disk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace assembler {

namespace {

// One directory entry is 32 bytes, so a 512-byte sector holds 16 of them.
constexpr size_t kEntry = 32;
// A long-name slot has exactly the attribute 0x0F, while the volume and folder values are single
// bits tested with &.
constexpr unsigned char kLongName = 0x0F, kVolume = 0x08, kFolder = 0x10;
// Bounds the recursion of ReadDirectory through nested folders.
constexpr int kMaxFolderDepth = 32;

unsigned Byte(const std::string& d, size_t at) { return static_cast<unsigned char>(d[at]); }
// Little endian: the bytes 0x34, 0x12 read as 0x1234.
unsigned Word(const std::string& d, size_t at) { return Byte(d, at) | Byte(d, at + 1) << 8; }
uint32_t Long(const std::string& d, size_t at) { return Word(d, at) | static_cast<uint32_t>(Word(d, at + 2)) << 16; }
// Writes low byte first, the inverse of Word.
void PutWord(std::string& d, size_t at, unsigned v) {
  d[at] = static_cast<char>(v & 255);
  d[at + 1] = static_cast<char>((v >> 8) & 255);
}

// The layout a boot sector gives a FAT12 disk.
struct Fat12 {
  size_t bytesPerSector = 0, clusterBytes = 0, fatOffset = 0, fatBytes = 0, fats = 0;
  size_t rootOffset = 0, rootEntries = 0, dataOffset = 0;
  // Each field below is a byte count or byte offset into the image, filled in by ParseFields.
  int clusters = 0;  // data clusters, numbered 2 .. clusters + 1
  // The 16-bit total at offset 19, or the 32-bit one at offset 32 when that is zero.
  size_t sectors_ = 0;

  // The layout the boot sector gives, when it describes a FAT12 disk within
  // the image's length.
  bool Parse(const std::string& d, std::string& problem) {
    if (!ParseFields(d, problem)) return false;
    // Bytes the boot sector claims. The image may be longer, but never shorter.
    size_t end = sectors_ * bytesPerSector;
    if (end > d.size() || dataOffset >= end) return Fail(problem, "the boot sector names more sectors than the image has");
    // For a 720K layout (1440 sectors, 2 per cluster, 1 reserved, 2 FATs of 3 sectors, 112 root
    // entries), data starts at 7168 and (737280 - 7168) / 1024 gives 713 clusters.
    size_t count = (end - dataOffset) / clusterBytes;
    // FAT12 has fewer than 4085 clusters, and its FAT must hold 1.5 bytes for each, plus entries 0
    // and 1 and one spare byte for Next's 16-bit read: (713 + 2) * 3 / 2 + 1 = 1073, which fits
    // 1536.
    if (count >= 4085 || (count + 2) * 3 / 2 + 1 > fatBytes) return Fail(problem, "not a FAT12 disk");
    clusters = static_cast<int>(count);
    return true;
  }
  // The layout by the boot sector's fields alone, whatever the image's length.
  bool ParseFields(const std::string& d, std::string& problem) {
    // Every field read below lies in the first 512 bytes.
    if (d.size() < 512) return Fail(problem, "shorter than a boot sector");
    bytesPerSector = Word(d, 11);
    size_t perCluster = Byte(d, 13), reserved = Word(d, 14), perFat = Word(d, 22);
    fats = Byte(d, 16);
    rootEntries = Word(d, 17);
    sectors_ = Word(d, 19) ? Word(d, 19) : Long(d, 32);
    // Requires 512-byte sectors, a power-of-two cluster size, reserved sectors, one or two FATs,
    // and a root that fills whole sectors.
    if (bytesPerSector != 512 || perCluster == 0 || (perCluster & (perCluster - 1)) || reserved == 0 ||
        (fats != 1 && fats != 2) || perFat == 0 || rootEntries == 0 || rootEntries % (512 / kEntry) != 0)
      return Fail(problem, "no FAT boot sector");
    clusterBytes = perCluster * bytesPerSector;
    fatOffset = reserved * bytesPerSector;
    fatBytes = perFat * bytesPerSector;
    // The FAT copies follow the reserved sectors back to back, then come the root and the data
    // area.
    rootOffset = fatOffset + fats * fatBytes;
    dataOffset = rootOffset + rootEntries * kEntry;
    return true;
  }
  static bool Fail(std::string& problem, const char* text) {
    problem = text;
    return false;
  }
  // Data clusters are numbered from 2, so 0 (free) and 1 are never in range.
  bool InRange(unsigned c) const { return c >= 2 && c < static_cast<unsigned>(clusters) + 2; }
  // Cluster 2 is the first one of the data area.
  size_t ClusterOffset(unsigned c) const { return dataOffset + (c - 2) * clusterBytes; }

  unsigned Next(const std::string& d, unsigned c) const {
    // Entries are 12 bits, so cluster c begins at byte c * 3 / 2. Even c takes the word's low 12
    // bits and odd c its high 12: c = 2 reads bytes 3-4 masked, c = 3 reads bytes 4-5 shifted
    // right by 4.
    size_t at = fatOffset + c * 3 / 2;
    unsigned v = Word(d, at);
    return c & 1 ? v >> 4 : v & 0xFFF;
  }
  void SetNext(std::string& d, unsigned c, unsigned v) const {
    // Each FAT copy gets the same value, and the neighbouring entry's nibble that shares the byte
    // is kept.
    for (size_t f = 0; f < fats; ++f) {
      size_t at = fatOffset + f * fatBytes + c * 3 / 2;
      unsigned old = Word(d, at);
      PutWord(d, at, c & 1 ? (old & 0x000F) | (v << 4) : (old & 0xF000) | (v & 0xFFF));
    }
  }

  // The clusters of a chain; false when it leaves the disk or loops.
  bool Chain(const std::string& d, unsigned start, std::vector<unsigned>& chain) const {
    chain.clear();
    // Values 0xFF8 and above end a chain.
    for (unsigned c = start; c < 0xFF8; c = Next(d, c)) {
      // A link to 0 or past the disk fails here. More links than the disk has clusters can only be
      // a loop.
      if (!InRange(c) || chain.size() >= static_cast<size_t>(clusters)) return false;
      chain.push_back(c);
    }
    return true;
  }
};

// Matches both "." and "..", whose names begin with a dot.
bool IsDotEntry(const std::string& d, size_t at) { return Byte(d, at) == '.'; }
// No DOS writes a name with a byte below $20 ($05 first stands for $E5).
bool HasControlByte(const std::string& slot) {
  // Tests only the 11-byte name field.
  for (size_t i = 0; i < 11; ++i)
    if (Byte(slot, i) < 0x20 && !(i == 0 && Byte(slot, i) == 0x05)) return true;
  return false;
}

// Walks directories of a disk it only reads. It holds references to the disk and the layout, which
// must outlive it.
class Reader {
 public:
  Reader(const std::string& disk, const Fat12& fat) : d_(disk), fat_(fat) {}
  // Every cluster read is marked, and one read twice is an error.
  void MarkClusters() { used_.assign(static_cast<size_t>(fat_.clusters) + 2, false); }

  // The entries of a directory held in `dir` (the root or a folder's
  // clusters); false with the problem when a chain is broken.
  bool ReadDirectory(const std::string& dir, int depth, const std::function<bool(const std::string&)>& keep,
                     std::vector<DiskEntry>& entries, std::vector<size_t>* offsets, std::string& problem) {
    // Each folder level adds one to depth.
    if (depth > kMaxFolderDepth) return Fat12::Fail(problem, "folders nested too deep");
    std::vector<std::string> longName;
    for (size_t at = 0; at + kEntry <= dir.size(); at += kEntry) {
      unsigned first = Byte(dir, at), attributes = Byte(dir, at + 11);
      // A first byte of 0 ends the directory, and nothing after it is read.
      if (first == 0) break;
      // Long-name slots gathered before a deleted entry belong to nothing.
      if (first == 0xE5) {
        longName.clear();
        continue;
      }
      std::string slot = dir.substr(at, kEntry);
      // Long-name slots precede the short entry they name and are gathered until it comes.
      if (attributes == kLongName) {
        longName.push_back(slot);
        continue;
      }
      // The control-byte test runs only after MarkClusters, that is, from CheckDisk.
      if (!used_.empty() && HasControlByte(slot)) {
        problem = "a directory entry's name holds control bytes (" + ReadableBytes(slot.substr(0, 11)) + ")";
        return false;
      }
      std::vector<std::string> slots;
      // The gathered slots go with this entry and are cleared whether it is kept or skipped.
      slots.swap(longName);
      // keep is applied only at the top level, since folder contents are read with nullptr.
      if ((attributes & kVolume) || IsDotEntry(dir, at) || (keep && !keep(slot.substr(0, 11)))) continue;
      DiskEntry entry;
      // The short entry goes last, so slots.back() is the entry that Name and ReadData use.
      slots.push_back(slot);
      entry.slots = std::move(slots);
      entry.folder = (attributes & kFolder) != 0;
      if (!ReadData(entry, depth, problem)) return false;
      entries.push_back(std::move(entry));
      // The short entry's position in dir. Writer patches the start cluster there once a folder is
      // placed anew.
      if (offsets) offsets->push_back(at);
    }
    return true;
  }

 private:
  bool ReadData(DiskEntry& entry, int depth, std::string& problem) {
    const std::string& slot = entry.slots.back();
    // Start cluster at 26 and size at 28. The high cluster word at 20 is not read.
    unsigned start = Word(slot, 26);
    uint32_t size = Long(slot, 28);
    std::vector<unsigned> chain;
    // A start cluster of 0 means no clusters at all, as for an empty file.
    if (start != 0 && !fat_.Chain(d_, start, chain)) {
      problem = "the clusters of " + Named(entry) + " leave the disk or loop";
      return false;
    }
    for (unsigned c : chain) {
      // Clusters are marked only when MarkClusters has sized used_.
      if (used_.empty()) break;
      if (used_[c]) {
        problem = "clusters shared by several files (" + Named(entry) + ")";
        return false;
      }
      used_[c] = true;
    }
    // On a sound disk no cluster belongs to two files: more would be a
    // folder that holds itself.
    clustersRead_ += chain.size();
    if (clustersRead_ > static_cast<size_t>(fat_.clusters)) {
      problem = "clusters shared by several files";
      return false;
    }
    // Whole clusters are read. A file is then trimmed to its size, while a folder keeps them all.
    for (unsigned c : chain) entry.data += d_.substr(fat_.ClusterOffset(c), fat_.clusterBytes);
    if (!entry.folder) {
      if (size > entry.data.size()) {
        problem = Named(entry) + " is longer than its clusters";
        return false;
      }
      // A 1500-byte file in 1024-byte clusters reads 2048 bytes and keeps 1500.
      entry.data.resize(size);
      return true;
    }
    // A folder's entries are read unfiltered, with their offsets kept for Writer.
    return ReadDirectory(entry.data, depth + 1, nullptr, entry.children, &entry.childOffsets, problem);
  }
  static std::string Named(const DiskEntry& entry) { return entry.Name(); }

  const std::string& d_;
  const Fat12& fat_;
  size_t clustersRead_ = 0;
  std::vector<bool> used_;
};

// Allocates clusters and fills root slots in the disk it holds by reference.
class Writer {
 public:
  Writer(std::string& disk, const Fat12& fat) : d_(disk), fat_(fat) {}

  // The entry's bytes in new clusters; its first cluster (0 when empty).
  bool Place(const DiskEntry& entry, unsigned parent, unsigned& first, std::string& problem) {
    // A copy, because a folder's entries are patched before being written.
    std::string data = entry.data;
    // Rounds up: 1500 bytes in 1024-byte clusters take 2.
    size_t count = (data.size() + fat_.clusterBytes - 1) / fat_.clusterBytes;
    // A folder always gets a cluster, so that its "." entry has something to point at.
    if (entry.folder && count == 0) count = 1;
    std::vector<unsigned> chain;
    if (!Allocate(count, chain)) {
      problem = "no room for " + entry.Name();
      return false;
    }
    first = chain.empty() ? 0 : chain[0];
    if (entry.folder) {
      for (size_t i = 0; i < entry.children.size(); ++i) {
        unsigned child = 0;
        // Each child is placed with this folder as its parent. Its short entry then gets the new
        // start cluster at 26 and a zero high word at 20.
        if (!Place(entry.children[i], first, child, problem)) return false;
        PutWord(data, entry.childOffsets[i] + 26, child);
        PutWord(data, entry.childOffsets[i] + 20, 0);
      }
      // "." is the folder itself, ".." its parent (0: the root).
      for (size_t at = 0; at + kEntry <= data.size() && Byte(data, at) == '.'; at += kEntry)
        PutWord(data, at + 26, Byte(data, at + 1) == '.' ? parent : first);
      // DOS sees nothing past the end mark: entries there would keep their
      // old clusters, which now belong to other files.
      for (size_t at = 0; at + kEntry <= data.size(); at += kEntry)
        if (Byte(data, at) == 0) {
          // Clears everything from the first end mark onward.
          std::fill(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), '\0');
          break;
        }
    }
    // Pads to whole clusters, so each replace below copies a full cluster.
    data.resize(count * fat_.clusterBytes, '\0');
    for (size_t i = 0; i < chain.size(); ++i)
      d_.replace(fat_.ClusterOffset(chain[i]), fat_.clusterBytes, data, i * fat_.clusterBytes, fat_.clusterBytes);
    return true;
  }

  // Consecutive free root slots for the entry; false when there are none.
  bool PlaceInRoot(const DiskEntry& entry, std::string& problem) {
    size_t need = entry.slots.size(), run = 0;
    for (size_t i = 0; i < fat_.rootEntries; ++i) {
      unsigned first = Byte(d_, fat_.rootOffset + i * kEntry);
      // A slot is free when it starts with 0 or 0xE5, and run counts free slots in a row.
      run = first == 0 || first == 0xE5 ? run + 1 : 0;
      if (run < need) continue;
      unsigned cluster = 0;
      // Data is placed before the slots are written. On failure the caller throws its copy away.
      if (!Place(entry, 0, cluster, problem)) return false;
      // The run ends at i, so with need 3 and i 7 the slots are 5, 6 and 7.
      size_t at = fat_.rootOffset + (i + 1 - need) * kEntry;
      for (size_t s = 0; s < need; ++s) d_.replace(at + s * kEntry, kEntry, entry.slots[s]);
      // Only the last slot, the short entry, carries the cluster and the high word.
      PutWord(d_, at + (need - 1) * kEntry + 26, cluster);
      PutWord(d_, at + (need - 1) * kEntry + 20, 0);
      return true;
    }
    problem = "the root directory has no room for " + entry.Name();
    return false;
  }

  // An entry of 0 ends a directory: none may come before one in use.
  void CloseRootGaps() {
    // One past the last slot whose first byte is not 0.
    size_t last = 0;
    for (size_t i = 0; i < fat_.rootEntries; ++i)
      if (Byte(d_, fat_.rootOffset + i * kEntry) != 0) last = i + 1;
    // Slots of 0 before it become deleted (0xE5), so readers do not stop early.
    for (size_t i = 0; i < last; ++i)
      if (Byte(d_, fat_.rootOffset + i * kEntry) == 0) d_[fat_.rootOffset + i * kEntry] = static_cast<char>(0xE5);
  }

 private:
  // First fit from cluster 2. The found clusters are linked in order and the last gets 0xFFF. A
  // count of 0 yields an empty chain and succeeds.
  bool Allocate(size_t count, std::vector<unsigned>& chain) {
    for (unsigned c = 2; chain.size() < count && fat_.InRange(c); ++c)
      if (fat_.Next(d_, c) == 0) chain.push_back(c);
    if (chain.size() < count) return false;
    for (size_t i = 0; i < chain.size(); ++i) fat_.SetNext(d_, chain[i], i + 1 < chain.size() ? chain[i + 1] : 0xFFF);
    return true;
  }

  std::string& d_;
  const Fat12& fat_;
};

// Name of the 11-byte name at `at` in d, made readable.
std::string NameOfSlot(const std::string& d, size_t at) {
  DiskEntry entry;
  entry.slots.push_back(d.substr(at, kEntry));
  return entry.Name();
}

void PutLong(std::string& d, size_t at, uint32_t v) {
  PutWord(d, at, v & 0xFFFF);
  PutWord(d, at + 2, v >> 16);
}

// "$11: read-only, folder".
std::string AttributeText(unsigned attributes) {
  // Names for attribute bits 0 through 5.
  static const char* const kNames[] = {"read-only", "hidden", "system", "volume label", "folder", "archive"};
  char hex[8];
  std::snprintf(hex, sizeof hex, "$%02X", attributes);
  std::string text = hex;
  for (unsigned bit = 0; bit < 6; ++bit)
    if (attributes & (1u << bit)) text += std::string(text.size() == 3 ? ": " : ", ") + kNames[bit];
  return text;
}

uint32_t TotalSectors(const std::string& d) { return Word(d, 19) ? Word(d, 19) : Long(d, 32); }

}  // namespace

// Compares the boot-sector fields in the order listed and describes the first that differs.
// Returns empty when all match or either image is shorter than a boot sector.
std::string LayoutDifference(const std::string& disk, const std::string& reference) {
  struct Field {
    const char* name;
    uint32_t (*read)(const std::string&);
    bool hex;
  } fields[] = {
      {"sector size", [](const std::string& d) -> uint32_t { return Word(d, 11); }, false},
      {"sectors per cluster", [](const std::string& d) -> uint32_t { return Byte(d, 13); }, false},
      {"reserved sectors", [](const std::string& d) -> uint32_t { return Word(d, 14); }, false},
      {"FAT count", [](const std::string& d) -> uint32_t { return Byte(d, 16); }, false},
      {"FAT size in sectors", [](const std::string& d) -> uint32_t { return Word(d, 22); }, false},
      {"root directory entries", [](const std::string& d) -> uint32_t { return Word(d, 17); }, false},
      {"total sectors", TotalSectors, false},
      {"media byte", [](const std::string& d) -> uint32_t { return Byte(d, 21); }, true},
  };
  auto shown = [](uint32_t v, bool hex) {
    char text[16];
    std::snprintf(text, sizeof text, hex ? "$%02X" : "%u", static_cast<unsigned>(v));
    return std::string(text);
  };
  if (disk.size() < 512 || reference.size() < 512) return std::string();
  for (const Field& field : fields) {
    uint32_t is = field.read(disk), should = field.read(reference);
    if (is != should)
      return std::string("its boot sector gives ") + field.name + " " + shown(is, field.hex) +
             " where the template disk has " + shown(should, field.hex);
  }
  return std::string();
}

// Named by the last slot, the short entry.
std::string DiskEntry::Name() const { return ShortName(slots.back().substr(0, 11)); }

// Printable ASCII stays as it is, a backslash is doubled, and any other byte becomes \xHH, so 0x05
// gives \x05.
std::string ReadableBytes(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += ch;
    } else if (b == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

// Cluster marking is off here, so shared clusters and control bytes in names are not reported.
bool ReadDiskEntries(const std::string& disk, const std::function<bool(const std::string& name11)>& keep,
                     std::vector<DiskEntry>& entries, std::string& problem) {
  Fat12 fat;
  if (!fat.Parse(disk, problem)) return false;
  Reader reader(disk, fat);
  // The root is handed over as its own string, so it reads like a folder's clusters.
  return reader.ReadDirectory(disk.substr(fat.rootOffset, fat.rootEntries * kEntry), 0, keep, entries, nullptr,
                              problem);
}

// Every root slot's 11-byte name, free ones included. Empty when the layout does not parse.
std::vector<std::string> RootSlots(const std::string& disk) {
  std::vector<std::string> slots;
  std::string problem;
  Fat12 fat;
  if (!fat.Parse(disk, problem)) return slots;
  for (size_t i = 0; i < fat.rootEntries; ++i) slots.push_back(disk.substr(fat.rootOffset + i * kEntry, 11));
  return slots;
}

std::vector<std::string> RootNames(const std::string& disk) {
  RootListing listing;
  ReadRootListing(disk, listing);
  return listing.names;
}

// Compares the exact 11 bytes, so letter case counts.
bool RootHolds(const std::string& disk, const std::string& name11) {
  const std::vector<std::string> names = RootNames(disk);
  return std::find(names.begin(), names.end(), name11) != names.end();
}

// Only ASCII a-z are changed.
std::string UpperName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

bool SameName(const std::string& a, const std::string& b) { return UpperName(a) == UpperName(b); }

// Filters case-insensitively. An exact-case file wins, and otherwise the first case-insensitive
// match is returned. Returns nullopt when the disk does not read or no file matches.
std::optional<std::string> RootFileBytes(const std::string& disk, const std::string& name11) {
  std::vector<DiskEntry> entries;
  std::string problem;
  if (!ReadDiskEntries(disk, [&](const std::string& name) { return SameName(name, name11); }, entries, problem))
    return std::nullopt;
  std::optional<std::string> bytes;
  for (const DiskEntry& entry : entries) {
    if (entry.folder) continue;
    if (entry.slots.back().compare(0, 11, name11) == 0) return entry.data;
    if (!bytes) bytes = entry.data;
  }
  return bytes;
}

// Needs only the boot-sector fields and a root inside the image, so it lists the root even of an
// image shorter than its boot sector claims.
bool ReadRootListing(const std::string& disk, RootListing& listing) {
  listing = RootListing();
  std::string problem;
  Fat12 fat;
  if (!fat.ParseFields(disk, problem) || fat.rootOffset + fat.rootEntries * kEntry > disk.size()) return false;
  for (size_t i = 0; i < fat.rootEntries; ++i) {
    size_t at = fat.rootOffset + i * kEntry;
    unsigned first = Byte(disk, at), attributes = Byte(disk, at + 11);
    if (first == 0) break;
    if (first == 0xE5 || attributes == kLongName) continue;
    std::string slot = disk.substr(at, kEntry);
    // Read by a wrong layout, the root is something else: no names from it.
    if (HasControlByte(slot)) {
      listing = RootListing();
      return false;
    }
    // Volume entries are no names. The first one without the folder bit is taken as the label.
    if (!(attributes & kVolume)) {
      listing.names.push_back(slot.substr(0, 11));
      if (attributes & kFolder) listing.folders.push_back(slot);
    } else if (listing.label.empty() && !(attributes & kFolder)) {
      listing.label = slot;
    }
  }
  return true;
}

// Matches by the exact 11-byte name.
bool RootListing::IsFolder(const std::string& name11) const {
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& slot) { return slot.compare(0, 11, name11) == 0; });
}

// Empty for a plain file. A long-name slot (0x0F) carries the volume bit too, so it is told apart
// first.
std::string NotAFileProblem(const std::string& slot) {
  const unsigned attributes = Byte(slot, 11);
  if (attributes != kLongName && !(attributes & (kFolder | kVolume))) return std::string();
  // A label has the volume bit but neither the folder bit nor the long-name value.
  const bool label = attributes != kLongName && !(attributes & kFolder);
  return NameOfSlot(slot, 0) + " is " +
         (attributes == kLongName ? "part of a long file name" : label ? "the volume label" : "a folder") +
         ", not a file (attributes " + AttributeText(attributes) + "): " +
         (label ? "clear the label on the disk image (with mtools: mlabel -c)"
                : "rename or remove it on the disk image (with mtools: mren or mdeltree)") +
         ", or move the image away so that the build starts again from the template";
}

// Trims the padding of the 8 + 3 name: "PAGE00  BIN" gives "PAGE00.BIN", and a blank extension
// drops the dot.
std::string ShortName(const std::string& name11) {
  std::string name = name11.substr(0, 8), extension = name11.substr(8, 3);
  name.erase(name.find_last_not_of(' ') + 1);
  extension.erase(extension.find_last_not_of(' ') + 1);
  return ReadableBytes(extension.empty() ? name : name + "." + extension);
}

// The label's 11 bytes with trailing spaces trimmed, made readable.
std::string LabelText(const std::string& slot) {
  std::string label = slot.substr(0, 11);
  label.erase(label.find_last_not_of(' ') + 1);
  return ReadableBytes(label);
}

// With empty data and no folder bit, Writer gives it no clusters, so only its root slot is
// written.
DiskEntry LabelEntry(const std::string& slot) {
  DiskEntry entry;
  entry.slots.push_back(slot);
  entry.slots.back().replace(26, 2, 2, '\0');  // a label has no clusters
  entry.slots.back().replace(28, 4, 4, '\0');
  return entry;
}

bool AddDiskEntries(std::string& disk, const std::vector<DiskEntry>& entries, std::string& problem) {
  Fat12 fat;
  if (!fat.Parse(disk, problem)) return false;
  std::string copy = disk;
  Writer writer(copy, fat);
  for (const DiskEntry& entry : entries)
    if (!writer.PlaceInRoot(entry, problem)) return false;
  // Runs once, after all entries are placed.
  writer.CloseRootGaps();
  disk.swap(copy);
  return true;
}

bool CheckBootSector(const std::string& disk, std::string& problem) {
  Fat12 fat;
  if (!fat.Parse(disk, problem)) return false;
  unsigned media = Byte(disk, 21);
  // Accepts media bytes 0xF0 and 0xF8 through 0xFF.
  if (media == 0xF0 || media >= 0xF8) return true;
  char text[64];
  std::snprintf(text, sizeof text, "its boot sector's media byte $%02X is no disk's", media);
  problem = text;
  return false;
}

// The boot sector is checked first, then the FAT copies and links, then the root's end, and last
// every chain through Reader.
bool CheckDisk(const std::string& disk, std::string& problem) {
  Fat12 fat;
  if (!CheckBootSector(disk, problem) || !fat.Parse(disk, problem)) return false;
  // The first FAT byte repeats the media byte.
  if (Byte(disk, fat.fatOffset) != Byte(disk, 21)) return Fat12::Fail(problem, "the FAT does not start with the disk's media byte");
  for (size_t f = 1; f < fat.fats; ++f)
    if (disk.compare(fat.fatOffset + f * fat.fatBytes, fat.fatBytes, disk, fat.fatOffset, fat.fatBytes) != 0)
      return Fat12::Fail(problem, "the copies of the FAT differ");
  // Each link must be free, a reserved or end value from 0xFF7 up, or a cluster on the disk.
  for (unsigned c = 2; fat.InRange(c); ++c) {
    unsigned next = fat.Next(disk, c);
    if (next != 0 && next < 0xFF7 && !fat.InRange(next)) return Fat12::Fail(problem, "the FAT names clusters the disk does not have");
  }
  // DOS reads a directory up to its first unused entry; one in use past it
  // would come back to life once a file is added before it.
  bool ended = false;
  for (size_t i = 0; i < fat.rootEntries; ++i) {
    size_t at = fat.rootOffset + i * kEntry;
    unsigned first = Byte(disk, at);
    if (first == 0) ended = true;
    else if (ended && first != 0xE5) {
      problem = "root directory entry " + std::to_string(i) + " (" + ReadableBytes(disk.substr(at, 11)) +
                ") lies past the directory's end";
      return false;
    }
  }
  // With marking on, this pass also catches shared clusters and names with control bytes.
  Reader reader(disk, fat);
  reader.MarkClusters();
  std::vector<DiskEntry> entries;
  return reader.ReadDirectory(disk.substr(fat.rootOffset, fat.rootEntries * kEntry), 0, nullptr, entries, nullptr,
                              problem);
}

// Frees every named slot's old chain first, then writes each file. A file goes at its preferred
// room when the clusters there are free, and otherwise into the first free clusters. Name and
// attributes are kept.
bool WriteRootFiles(std::string& disk, const std::vector<RootFileWrite>& files, std::string& problem) {
  Fat12 fat;
  if (!fat.Parse(disk, problem)) return false;
  std::string d = disk;
  // Every old chain is freed first, so a file may take another's old room.
  for (const RootFileWrite& file : files) {
    size_t at = fat.rootOffset + file.slot * kEntry;
    if (file.slot >= fat.rootEntries) return Fat12::Fail(problem, "the root directory has no room for the page files");
    // Read-only, hidden, system and archive files are rewritten, their
    // attributes kept; only what is no file at all stops the build.
    problem = NotAFileProblem(d.substr(at, kEntry));
    if (!problem.empty()) return false;
    std::vector<unsigned> chain;
    unsigned start = Word(d, at + 26);
    if (start != 0 && !fat.Chain(d, start, chain)) {
      problem = "the clusters of " + NameOfSlot(d, at) + " leave the disk or loop";
      return false;
    }
    // Freed only in the copy d.
    for (unsigned c : chain) fat.SetNext(d, c, 0);
  }
  for (const RootFileWrite& file : files) {
    size_t at = fat.rootOffset + file.slot * kEntry;
    size_t count = (file.bytes.size() + fat.clusterBytes - 1) / fat.clusterBytes;
    std::vector<unsigned> chain;
    // room is a byte offset in the image. With data at 0x1C00 and 1024-byte clusters, a room of
    // 0x2000 gives cluster 3.
    if (file.room >= fat.dataOffset && (file.room - fat.dataOffset) % fat.clusterBytes == 0) {
      unsigned first = static_cast<unsigned>((file.room - fat.dataOffset) / fat.clusterBytes) + 2;
      for (unsigned c = first; chain.size() < count && fat.InRange(c) && fat.Next(d, c) == 0; ++c) chain.push_back(c);
      // A partial run is dropped, so the whole file falls back to first fit.
      if (chain.size() < count) chain.clear();
    }
    for (unsigned c = 2; chain.size() < count && fat.InRange(c); ++c)
      if (fat.Next(d, c) == 0) chain.push_back(c);
    if (chain.size() < count) {
      problem = "no room on the disk for " + NameOfSlot(d, at);
      return false;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
      fat.SetNext(d, chain[i], i + 1 < chain.size() ? chain[i + 1] : 0xFFF);
      std::string part = file.bytes.substr(i * fat.clusterBytes, fat.clusterBytes);
      part.resize(fat.clusterBytes, '\0');
      d.replace(fat.ClusterOffset(chain[i]), fat.clusterBytes, part);
    }
    // Clears the high cluster word, then writes the start cluster and the size.
    PutWord(d, at + 20, 0);
    PutWord(d, at + 26, chain.empty() ? 0 : chain[0]);
    PutLong(d, at + 28, static_cast<uint32_t>(file.bytes.size()));
  }
  disk.swap(d);
  return true;
}

}  // namespace assembler
