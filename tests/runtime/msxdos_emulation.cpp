/*
 * Models a disk system's BDOS calls for the Z80 tests over an in-memory disk image with a 12-bit
 * FAT. Attach traps the BDOS entry, and Serve dispatches on C, logging each function in calls_ and
 * unmodelled ones in faults_. The file calls look up 11-byte names in the root directory, and
 * FillFcb copies an entry's size and first cluster into the FCB, which Close writes back. The
 * block and sector transfers move data between dta_ (set by function $1A) and cluster chains,
 * which Grow extends through the FAT. The mtools helpers at the end run mcopy or mdir on a
 * temporary copy of an image to cross-check it.
 */
#include "tests/runtime/msxdos_emulation.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace runtime_bench {

namespace {

// Written as the FAT value of a chain's newly added last cluster. The chain walks stop at any
// value below 2 or at $FF0 and above.
constexpr int kEndOfChain = 0xFFF;
constexpr size_t kEntrySize = 32;

// Reads a little-endian word, low byte first.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
void SetWord(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}

// Compares 11 bytes, where '?' in the pattern matches any byte. FcbName always gives exactly 11.
bool Matches(const std::string& pattern, const uint8_t* name) {
  for (size_t i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && static_cast<uint8_t>(pattern[i]) != name[i]) return false;
  }
  return true;
}

}  // namespace

// Zeroed image with the boot sector bytes copied in. Each of the two FATs at $200 and $800 gets
// its first three bytes set, and the rest of each FAT stays 0, meaning free.
std::vector<uint8_t> MsxDos::BlankImage() {
  std::vector<uint8_t> image(kImageSize, 0);
  const uint8_t boot[] = {0xEB, 0xFE, 0x90, 'B', 'E', 'N', 'C', 'H', ' ', ' ', ' ', 0x00, 0x02, 0x02,
                          0x01, 0x00, 0x02, 0x70, 0x00, 0xA0, 0x05, 0xF9, 0x03, 0x00, 0x09, 0x00,
                          0x02, 0x00, 0x00, 0x00, 0xC9};
  std::copy(std::begin(boot), std::end(boot), image.begin());
  image[510] = 0x55;
  image[511] = 0xAA;
  for (size_t fat : {0x200u, 0x800u}) {
    image[fat] = 0xF9;
    image[fat + 1] = image[fat + 2] = 0xFF;
  }
  return image;
}

MsxDos::MsxDos(std::vector<uint8_t> image) : image_(std::move(image)) {
  // An image shorter than one sector is zero-padded to kImageSize, so the geometry below is read
  // from zeros.
  if (image_.size() < 512) image_.resize(kImageSize, 0);
  // Geometry comes from the boot sector's fields at fixed offsets. Every later offset computation
  // depends on these values.
  g_.sectorSize = Word(image_, 0x0B);
  g_.sectorsPerCluster = image_[0x0D];
  g_.reserved = Word(image_, 0x0E);
  g_.fats = image_[0x10];
  g_.rootEntries = Word(image_, 0x11);
  g_.totalSectors = Word(image_, 0x13);
  g_.media = image_[0x15];
  g_.sectorsPerFat = Word(image_, 0x16);
}

void MsxDos::Attach(Z80Machine& machine) {
  machine.SetTrap(kBdos, [this](Z80Machine& m, Registers& r) { Serve(m, r); });
  // A disk system's hook holds a jump, which the generated code looks for:
  // here to a RET right after it, run once the trap has served the call.
  machine.Poke(kBdos, 0xC3);
  // The hook's jump goes to a RET placed right after it, which returns to the caller once the trap
  // has served the call.
  machine.PokeWord(kBdos + 1, kBdos + 3);
  machine.Poke(kBdos + 3, 0xC9);
}

void MsxDos::Serve(Z80Machine& m, Registers& r) {
  // The function number is in C and DE carries the FCB or address. setA replaces A and keeps F.
  int function = r.bc & 0xFF;
  calls_.push_back(function);
  uint16_t de = r.de;
  auto setA = [&r](uint8_t a) { r.af = static_cast<uint16_t>((a << 8) | (r.af & 0xFF)); };
  switch (function) {
    case 0x0F: setA(Open(m, de)); break;
    case 0x10: setA(Close(m, de)); break;
    case 0x11: setA(Search(m, true, de)); break;
    case 0x12: setA(Search(m, false, de)); break;
    case 0x13: setA(Delete(m, de)); break;
    case 0x16: setA(Create(m, de)); break;
    case 0x1A: dta_ = de; break;
    case 0x1B: DriveInformation(m, r); break;
    case 0x26: BlockWrite(m, r); break;
    case 0x27: BlockRead(m, r); break;
    case 0x2A:
      // Date: year in HL, month in D, day in E and weekday in A.
      r.hl = static_cast<uint16_t>(clock_.year);
      r.de = static_cast<uint16_t>((clock_.month << 8) | clock_.day);
      setA(static_cast<uint8_t>(clock_.weekday));
      break;
    case 0x2C:
      // Time: hour in H, minute in L and second in D, with E set to 0.
      r.hl = static_cast<uint16_t>((clock_.hour << 8) | clock_.minute);
      r.de = static_cast<uint16_t>(clock_.second << 8);
      break;
    case 0x2F: setA(Sectors(m, r, false)); break;
    case 0x30: setA(Sectors(m, r, true)); break;
    default: {
      char text[48];
      // An unmodelled function leaves a text fault and returns A = $FF.
      std::snprintf(text, sizeof text, "function $%02X is not modelled", function);
      faults_.push_back(text);
      setA(0xFF);
    }
  }
}

std::string MsxDos::FcbName(const Z80Machine& m, uint16_t fcb) const {
  std::string name;
  // FCB byte 0 is the drive, and bytes 1-11 are the name and extension.
  for (int i = 1; i <= 11; ++i) name.push_back(static_cast<char>(m.Peek(fcb + i)));
  return name;
}

size_t MsxDos::EntryOffset(int index) const {
  // Entries are 32 bytes apart from the first directory sector, e.g. entry 3 is 96 bytes into it.
  return static_cast<size_t>(g_.FirstDirSector()) * g_.sectorSize + index * kEntrySize;
}

// The next used entry from index from on that matches, or -1. A first byte
// of 0 ends the directory.
int MsxDos::FindEntry(const std::string& pattern, int from) const {
  // The scan ends at rootEntries even when no entry starts with 0.
  for (int i = from; i < g_.rootEntries; ++i) {
    const uint8_t* e = &image_[EntryOffset(i)];
    if (e[0] == 0) return -1;
    if (e[0] == 0xE5 || (e[11] & 0x08) != 0) continue;  // deleted, volume name
    if (Matches(pattern, e)) return i;
  }
  return -1;
}

uint32_t MsxDos::EntrySize(int entry) const {
  size_t at = EntryOffset(entry) + 28;
  // The size is a 32-bit little-endian value at bytes 28-31 of the entry.
  return Word(image_, at) | (static_cast<uint32_t>(Word(image_, at + 2)) << 16);
}

int MsxDos::EntryCluster(int entry) const { return Word(image_, EntryOffset(entry) + 26); }

void MsxDos::FillFcb(Z80Machine& m, uint16_t fcb, int entry) {
  const uint8_t* e = &image_[EntryOffset(entry)];
  // Drive 0 becomes 1, so later DriveIsA checks see a definite drive.
  if (m.Peek(fcb) == 0) m.Poke(fcb, 1);
  m.PokeWord(fcb + 12, 0);
  m.PokeWord(fcb + 14, 128);
  m.PokeLong(fcb + 16, EntrySize(entry));
  // The entry's date (bytes 24-25) goes to FCB 20 and its time (22-23) to FCB 22. The record size
  // is preset to 128.
  m.PokeWord(fcb + 20, e[24] | (e[25] << 8));
  m.PokeWord(fcb + 22, e[22] | (e[23] << 8));
  m.Poke(fcb + 24, 0x40);
  // Close finds the directory entry again through this byte.
  m.Poke(fcb + 25, static_cast<uint8_t>(entry));
  m.PokeWord(fcb + 26, static_cast<uint16_t>(EntryCluster(entry)));
  m.PokeWord(fcb + 28, static_cast<uint16_t>(EntryCluster(entry)));
  m.PokeWord(fcb + 30, 0);
  m.Poke(fcb + 32, 0);
}

uint8_t MsxDos::Open(Z80Machine& m, uint16_t fcb) {
  // The name may hold '?', and the first matching entry is opened.
  if (!DriveIsA(m.Peek(fcb))) return 0xFF;
  int entry = FindEntry(FcbName(m, fcb), 0);
  if (entry < 0) return 0xFF;
  FillFcb(m, fcb, entry);
  return 0;
}

uint8_t MsxDos::Create(Z80Machine& m, uint16_t fcb) {
  if (!DriveIsA(m.Peek(fcb)) || writeProtected_) return 0xFF;
  std::string name = FcbName(m, fcb);
  // Wildcards are refused, since the name is stored as is.
  if (name.find('?') != std::string::npos) return 0xFF;
  int entry = FindEntry(name, 0);
  if (entry >= 0) {
    // An existing file is reused with its clusters freed. Otherwise the first slot starting with 0
    // or $E5 is taken.
    FreeChain(EntryCluster(entry));
  } else {
    for (int i = 0; i < g_.rootEntries && entry < 0; ++i) {
      uint8_t first = image_[EntryOffset(i)];
      if (first == 0 || first == 0xE5) entry = i;
    }
    if (entry < 0) return 0xFF;  // directory full
  }
  uint8_t* e = &image_[EntryOffset(entry)];
  std::fill(e, e + kEntrySize, 0);
  std::copy(name.begin(), name.end(), e);
  e[11] = 0x20;  // archive
  // Packs hour<<11 | minute<<5 | second/2, e.g. 10:30:20 gives 20480 + 960 + 10 = 21450. The date
  // packs (year - 1980)<<9 | month<<5 | day.
  uint16_t time = static_cast<uint16_t>((clock_.hour << 11) | (clock_.minute << 5) | (clock_.second / 2));
  uint16_t date = static_cast<uint16_t>(((clock_.year - 1980) << 9) | (clock_.month << 5) | clock_.day);
  SetWord(image_, EntryOffset(entry) + 22, time);
  SetWord(image_, EntryOffset(entry) + 24, date);
  // The first cluster stays 0 until a block write grows the file.
  FillFcb(m, fcb, entry);
  return 0;
}

// The directory entry takes the size and first cluster the FCB holds.
uint8_t MsxDos::Close(Z80Machine& m, uint16_t fcb) {
  int entry = m.Peek(fcb + 25);
  if (!DriveIsA(m.Peek(fcb)) || entry >= g_.rootEntries) return 0xFF;
  // A write-protected disk reports success but keeps its directory as it was.
  if (writeProtected_) return 0;
  size_t at = EntryOffset(entry);
  // The FCB's name must still match the entry at its saved index.
  if (FcbName(m, fcb) != std::string(image_.begin() + at, image_.begin() + at + 11)) return 0xFF;
  // Writes back the first cluster and the 32-bit size (FCB 16-19) as two words.
  SetWord(image_, at + 26, m.PeekWord(fcb + 26));
  SetWord(image_, at + 28, m.PeekWord(fcb + 16));
  SetWord(image_, at + 30, m.PeekWord(fcb + 18));
  return 0;
}

uint8_t MsxDos::Delete(Z80Machine& m, uint16_t fcb) {
  if (!DriveIsA(m.Peek(fcb)) || writeProtected_) return 0xFF;
  std::string pattern = FcbName(m, fcb);
  bool any = false;
  // Each search restarts after the last match, so every matching entry is freed and marked $E5.
  for (int entry = FindEntry(pattern, 0); entry >= 0; entry = FindEntry(pattern, entry + 1)) {
    FreeChain(EntryCluster(entry));
    image_[EntryOffset(entry)] = 0xE5;
    any = true;
  }
  return any ? 0 : 0xFF;
}

// The transfer area receives the drive byte and the 32-byte entry.
uint8_t MsxDos::Search(Z80Machine& m, bool first, uint16_t fcb) {
  // A first search stores the pattern and starts at entry 0, and a next search goes on from
  // searchNext_. Before any first search the pattern is empty, so the size check fails.
  if (first) {
    if (!DriveIsA(m.Peek(fcb))) return 0xFF;
    searchPattern_ = FcbName(m, fcb);
    searchNext_ = 0;
  }
  if (searchPattern_.size() != 11) return 0xFF;
  int entry = FindEntry(searchPattern_, searchNext_);
  if (entry < 0) {
    // An exhausted search parks the position at the end, so further next calls fail as well.
    searchNext_ = g_.rootEntries;
    return 0xFF;
  }
  searchNext_ = entry + 1;
  m.Poke(dta_, 1);
  for (size_t i = 0; i < kEntrySize; ++i) m.Poke(static_cast<uint16_t>(dta_ + 1 + i), image_[EntryOffset(entry) + i]);
  return 0;
}

int MsxDos::Fat(int cluster) const {
  // Entries are 12 bits, two packed in three bytes at cluster*3/2 of the first FAT. Cluster 2
  // takes the low 12 bits of bytes 3-4, and cluster 3 the top 12 bits of bytes 4-5.
  size_t at = static_cast<size_t>(g_.reserved) * g_.sectorSize + cluster * 3 / 2;
  int pair = image_[at] | (image_[at + 1] << 8);
  return (cluster & 1) ? pair >> 4 : pair & 0xFFF;
}

void MsxDos::SetFat(int cluster, int value) {
  // Every FAT copy gets the value, each copy sectorsPerFat sectors after the previous one. The
  // nibble shared with the neighbouring cluster is kept.
  for (int copy = 0; copy < g_.fats; ++copy) {
    size_t at = static_cast<size_t>(g_.reserved + copy * g_.sectorsPerFat) * g_.sectorSize + cluster * 3 / 2;
    if (cluster & 1) {
      image_[at] = static_cast<uint8_t>((image_[at] & 0x0F) | ((value << 4) & 0xF0));
      image_[at + 1] = static_cast<uint8_t>(value >> 4);
    } else {
      image_[at] = static_cast<uint8_t>(value);
      image_[at + 1] = static_cast<uint8_t>((image_[at + 1] & 0xF0) | ((value >> 8) & 0x0F));
    }
  }
}

int MsxDos::FreeClusters() const {
  int free = 0;
  // Data clusters are numbered from 2 to Clusters() + 1.
  for (int c = 2; c < g_.Clusters() + 2; ++c) free += Fat(c) == 0;
  return free;
}

void MsxDos::FreeChain(int cluster) {
  // The guard ends the walk after 4096 steps even if the chain loops.
  for (int guard = 0; cluster >= 2 && cluster < 0xFF0 && guard < 4096; ++guard) {
    int next = Fat(cluster);
    SetFat(cluster, 0);
    cluster = next;
  }
}

size_t MsxDos::ClusterOffset(int cluster) const {
  // Cluster 2 is the first cluster of the data area.
  return (static_cast<size_t>(g_.FirstDataSector()) + static_cast<size_t>(cluster - 2) * g_.sectorsPerCluster) *
         g_.sectorSize;
}

void MsxDos::DriveInformation(Z80Machine& m, Registers& r) {
  uint8_t drive = r.de & 0xFF;
  // Drives above 1 get A = $FF and no block.
  if (drive > 1) {
    r.af = static_cast<uint16_t>(0xFF00 | (r.af & 0xFF));
    return;
  }
  uint16_t p = kDriveBlock;
  m.Poke(p + 0, 0);
  m.Poke(p + 1, static_cast<uint8_t>(g_.media));
  m.PokeWord(p + 2, static_cast<uint16_t>(g_.sectorSize));
  m.Poke(p + 4, 0x0F);
  m.Poke(p + 5, 4);
  m.Poke(p + 6, static_cast<uint8_t>(g_.sectorsPerCluster - 1));
  m.Poke(p + 7, static_cast<uint8_t>(g_.sectorsPerCluster == 2 ? 2 : 1));
  m.PokeWord(p + 8, static_cast<uint16_t>(g_.reserved));
  m.Poke(p + 10, static_cast<uint8_t>(g_.fats));
  m.Poke(p + 11, static_cast<uint8_t>(g_.rootEntries));
  m.PokeWord(p + 12, static_cast<uint16_t>(g_.FirstDataSector()));
  m.PokeWord(p + 14, static_cast<uint16_t>(g_.Clusters() + 1));
  m.Poke(p + 16, static_cast<uint8_t>(g_.sectorsPerFat));
  m.PokeWord(p + 17, static_cast<uint16_t>(g_.FirstDirSector()));
  m.PokeWord(p + 19, kFatBuffer);
  // Also returns sectors per cluster in A, sector size in BC, clusters in DE and free clusters in
  // HL. IX points to the block and IY to kFatBuffer.
  r.af = static_cast<uint16_t>((g_.sectorsPerCluster << 8) | (r.af & 0xFF));
  r.bc = static_cast<uint16_t>(g_.sectorSize);
  r.de = static_cast<uint16_t>(g_.Clusters());
  r.hl = static_cast<uint16_t>(FreeClusters());
  r.ix = p;
  r.iy = kFatBuffer;
}

size_t MsxDos::FileOffset(int firstCluster, uint32_t pos) const {
  size_t clusterBytes = static_cast<size_t>(g_.sectorSize) * g_.sectorsPerCluster;
  int cluster = firstCluster;
  // Follows the chain pos/clusterBytes links, e.g. with 1024-byte clusters, pos 2500 is byte 452
  // of the third cluster.
  for (size_t skip = pos / clusterBytes; skip > 0; --skip) cluster = Fat(cluster);
  return ClusterOffset(cluster) + pos % clusterBytes;
}

// Clusters are added at the end of the chain until size bytes fit; the
// first cluster of a new chain goes to the FCB.
bool MsxDos::Grow(Z80Machine& m, uint16_t fcb, uint32_t size) {
  size_t clusterBytes = static_cast<size_t>(g_.sectorSize) * g_.sectorsPerCluster;
  // need rounds up, e.g. 1500 bytes in 1024-byte clusters needs 2.
  size_t need = (size + clusterBytes - 1) / clusterBytes;
  int first = m.PeekWord(fcb + 26);
  size_t have = 0;
  int last = 0;
  for (int c = first; c >= 2 && c < 0xFF0; c = Fat(c)) {
    last = c;
    ++have;
  }
  for (; have < need; ++have) {
    int free = 0;
    // Takes the lowest free cluster each time.
    for (int c = 2; c < g_.Clusters() + 2 && free == 0; ++c)
      if (Fat(c) == 0) free = c;
    // On failure, the clusters added so far stay linked into the chain.
    if (free == 0) return false;
    SetFat(free, kEndOfChain);
    if (last == 0) m.PokeWord(fcb + 26, static_cast<uint16_t>(free));
    else SetFat(last, free);
    last = free;
  }
  return true;
}

namespace {

uint32_t RandomRecord(const Z80Machine& m, uint16_t fcb, uint32_t recordSize) {
  uint32_t record = m.PeekLong(fcb + 33);
  // Only the low three bytes count when the record size is 64 or more.
  return recordSize >= 64 ? record & 0xFFFFFF : record;
}

}  // namespace

// Reads HL records from the random record into the DTA. e.g. size 300, 128-byte records, record 0
// and 5 asked: 3 records come back (the third has 44 data bytes and 84 zeros), HL = 3 and A = 1.
void MsxDos::BlockRead(Z80Machine& m, Registers& r) {
  uint16_t fcb = r.de;
  uint32_t recordSize = m.PeekWord(fcb + 14);
  if (recordSize == 0) recordSize = 128;
  uint32_t record = RandomRecord(m, fcb, recordSize);
  uint32_t size = m.PeekLong(fcb + 16);
  int first = m.PeekWord(fcb + 26);
  uint32_t asked = r.hl, done = 0;
  uint16_t to = dta_;
  for (; done < asked; ++done) {
    uint32_t pos = (record + done) * recordSize;
    if (pos >= size || !DriveIsA(m.Peek(fcb))) break;
    for (uint32_t i = 0; i < recordSize; ++i, ++to) {
      m.Poke(to, pos + i < size ? image_[FileOffset(first, pos + i)] : 0);  // a short last record: zeros
    }
  }
  // The random record advances by the records read, so the next call goes on from there.
  m.PokeLong(fcb + 33, record + done);
  r.hl = static_cast<uint16_t>(done);
  r.af = static_cast<uint16_t>(((done == asked ? 0 : 1) << 8) | (r.af & 0xFF));
}

// Writes HL records from the DTA at the random record, growing the chain before each record and
// raising the size only past its old end. A is 0 on success and 1 on failure.
void MsxDos::BlockWrite(Z80Machine& m, Registers& r) {
  uint16_t fcb = r.de;
  uint32_t recordSize = m.PeekWord(fcb + 14);
  if (recordSize == 0) recordSize = 128;
  uint32_t record = RandomRecord(m, fcb, recordSize);
  uint32_t asked = r.hl, done = 0;
  bool ok = DriveIsA(m.Peek(fcb)) && !writeProtected_;
  if (ok && asked == 0) {
    // A write of zero records sets the size to record * recordSize and allocates clusters for it.
    m.PokeLong(fcb + 16, record * recordSize);  // no records: the size is set
    ok = Grow(m, fcb, record * recordSize);
  }
  uint16_t from = dta_;
  for (; ok && done < asked; ++done) {
    uint32_t end = (record + done + 1) * recordSize;
    if (!Grow(m, fcb, end)) {
      ok = false;
      break;
    }
    // Reread after Grow, since Grow may have given a new file its first cluster.
    int first = m.PeekWord(fcb + 26);
    for (uint32_t pos = end - recordSize; pos < end; ++pos, ++from) image_[FileOffset(first, pos)] = m.Peek(from);
    if (end > m.PeekLong(fcb + 16)) m.PokeLong(fcb + 16, end);
  }
  m.PokeLong(fcb + 33, record + done);
  r.hl = static_cast<uint16_t>(done);
  r.af = static_cast<uint16_t>(((ok ? 0 : 1) << 8) | (r.af & 0xFF));
}

uint8_t MsxDos::Sectors(Z80Machine& m, const Registers& r, bool write) {
  // The first sector is in DE, the count in H and the drive in L. Only drive 0 and ranges within
  // totalSectors are served.
  int first = r.de, count = r.hl >> 8, drive = r.hl & 0xFF;
  constexpr uint8_t kWriteProtected = 0x01, kOtherError = 0x0C;
  if (drive != 0 || first + count > g_.totalSectors) return kOtherError;
  if (write && writeProtected_) return kWriteProtected;
  for (int s = 0; s < count; ++s) {
    size_t at = static_cast<size_t>(first + s) * g_.sectorSize;
    for (int i = 0; i < g_.sectorSize; ++i) {
      // Sector s goes to dta_ + s * sectorSize, with the address wrapping at 16 bits.
      uint16_t address = static_cast<uint16_t>(dta_ + s * g_.sectorSize + i);
      if (write) image_[at + i] = m.Peek(address);
      else m.Poke(address, image_[at + i]);
    }
  }
  return 0;
}

}  // namespace runtime_bench

namespace runtime_bench {

namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    static int serial = 0;
    // The process id plus a counter names a fresh folder per instance. The destructor removes it
    // with its contents and ignores errors.
    path = fs::temp_directory_path() /
           ("vorlane_mtools_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int Shell(const std::string& command, std::string* output = nullptr) {
  // Sets the two MTOOLS environment variables for the command and discards stderr. Stdout is
  // collected when output is given. Returns pclose's status, or -1 when popen fails.
  std::string line = "MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 " + command + " 2>/dev/null";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    if (output) output->append(buffer, n);
  }
  return ::pclose(pipe);
}

}  // namespace

// True when mcopy is found by the shell.
bool MtoolsAvailable() { return Shell("command -v mcopy >/dev/null") == 0; }

std::vector<uint8_t> MtoolsRead(const std::vector<uint8_t>& image, const std::string& name, bool& ok) {
  TempFolder temp;
  WriteFile(temp.path / "disk.dsk", image);
  // Copies the named file out of a temporary copy of the image. ok reports the tool's success, and
  // on failure the result is empty.
  ok = Shell("mcopy -n -m -i '" + (temp.path / "disk.dsk").string() + "' '::" + name + "' '" +
             (temp.path / "out").string() + "'") == 0;
  return ok ? ReadFile(temp.path / "out") : std::vector<uint8_t>();
}

bool MtoolsWrite(std::vector<uint8_t>& image, const std::string& name, const std::vector<uint8_t>& bytes) {
  TempFolder temp;
  WriteFile(temp.path / "disk.dsk", image);
  WriteFile(temp.path / "in", bytes);
  bool ok = Shell("mcopy -o -m -i '" + (temp.path / "disk.dsk").string() + "' '" + (temp.path / "in").string() +
                  "' '::" + name + "'") == 0;
  // The caller's image is replaced by the modified copy only on success.
  if (ok) image = ReadFile(temp.path / "disk.dsk");
  return ok;
}

std::vector<std::string> MtoolsList(const std::vector<uint8_t>& image) {
  TempFolder temp;
  WriteFile(temp.path / "disk.dsk", image);
  std::string text;
  Shell("mdir -b -i '" + (temp.path / "disk.dsk").string() + "' ::", &text);
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // mdir -b lines may start with "::/", which is removed. Empty lines are dropped.
    if (line.rfind("::/", 0) == 0) line = line.substr(3);
    if (!line.empty()) names.push_back(line);
    start = end + 1;
  }
  return names;
}

}  // namespace runtime_bench
