// A small MSX-DOS for the Z80 bench: a trap at the BDOS entry $F37D serves
// the function calls that generated programs and the file routines make, on
// a 720 KB FAT12 disk image held in memory (drive A only). It follows the
// MSX-DOS 1 register contracts and file control block layout:
//
//   $0F open, $10 close, $11/$12 search first/next, $13 delete, $16 create
//       DE = FCB; A = 0 done, $FF failed
//   $1A set transfer address   DE = address
//   $1B drive information      E = drive (0 current, 1 A); A = sectors per
//                              cluster, BC = sector size, DE = clusters,
//                              HL = free clusters, IX = drive parameter block
//   $26/$27 random block write/read   DE = FCB, HL = records; A = 0 done,
//                              1 fewer records moved; HL = records moved
//   $2A get date               HL year, D month, E day, A day of the week
//   $2C get time               H hours, L minutes, D seconds, E 1/100 s
//   $2F/$30 absolute sector read/write  DE = sector, H = count, L = drive
//                              (0 A); A = 0 done, else the error
//
// FCB: 0 drive, 1-11 name and extension, 12-13 current block, 14-15 record
// size, 16-19 file size, 20-21 date, 22-23 time, 24 device, 25 directory
// entry, 26-27 first cluster, 28-29 last cluster, 30-31 its position,
// 32 current record, 33-36 random record.
//
// A real MSX-DOS sends hardware errors (a write-protected disk, a bad drive
// in a sector call) to the disk error handler; here they come back as the
// failure results above, as when the handler answers "ignore".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/z80_machine.h"

namespace runtime_bench {

struct DosClock {
  int year = 2026, month = 12, day = 14, weekday = 1;  // 0 Sunday
  int hour = 13, minute = 45, second = 30;
};

class MsxDos {
 public:
  static constexpr uint16_t kBdos = 0xF37D;
  static constexpr uint16_t kDriveBlock = 0xF200;  // where $1B leaves the parameters
  static constexpr uint16_t kFatBuffer = 0xF240;
  static constexpr size_t kImageSize = 737280;

  // A formatted empty 720 KB disk.
  static std::vector<uint8_t> BlankImage();

  explicit MsxDos(std::vector<uint8_t> image);

  // Installs the trap at $F37D; the machine must outlive the calls.
  void Attach(Z80Machine& machine);

  std::vector<uint8_t>& Image() { return image_; }
  DosClock& Clock() { return clock_; }
  void SetWriteProtected(bool on) { writeProtected_ = on; }
  // Function numbers in call order, and calls of functions not modelled.
  const std::vector<int>& Calls() const { return calls_; }
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  struct Geometry {
    int sectorSize = 512, sectorsPerCluster = 2, reserved = 1, fats = 2, rootEntries = 112;
    int totalSectors = 1440, sectorsPerFat = 3, media = 0xF9;
    int FirstDirSector() const { return reserved + fats * sectorsPerFat; }
    int FirstDataSector() const { return FirstDirSector() + rootEntries * 32 / sectorSize; }
    int Clusters() const { return (totalSectors - FirstDataSector()) / sectorsPerCluster; }
  };

  void Serve(Z80Machine& m, Registers& r);
  uint8_t Open(Z80Machine& m, uint16_t fcb);
  uint8_t Create(Z80Machine& m, uint16_t fcb);
  uint8_t Close(Z80Machine& m, uint16_t fcb);
  uint8_t Delete(Z80Machine& m, uint16_t fcb);
  uint8_t Search(Z80Machine& m, bool first, uint16_t fcb);
  void BlockRead(Z80Machine& m, Registers& r);
  void BlockWrite(Z80Machine& m, Registers& r);
  void DriveInformation(Z80Machine& m, Registers& r);
  uint8_t Sectors(Z80Machine& m, const Registers& r, bool write);

  bool DriveIsA(uint8_t fcbDrive) const { return fcbDrive <= 1; }
  std::string FcbName(const Z80Machine& m, uint16_t fcb) const;
  size_t EntryOffset(int index) const;
  int FindEntry(const std::string& pattern, int from) const;
  void FillFcb(Z80Machine& m, uint16_t fcb, int entry);
  int Fat(int cluster) const;
  void SetFat(int cluster, int value);
  int FreeClusters() const;
  void FreeChain(int cluster);
  size_t ClusterOffset(int cluster) const;
  // Gives the FCB's file clusters for at least size bytes; false when the
  // disk is full (the file keeps what was allocated).
  bool Grow(Z80Machine& m, uint16_t fcb, uint32_t size);
  uint32_t EntrySize(int entry) const;
  int EntryCluster(int entry) const;
  // Image offset of byte pos of the file starting at the cluster.
  size_t FileOffset(int firstCluster, uint32_t pos) const;

  std::vector<uint8_t> image_;
  Geometry g_;
  DosClock clock_;
  bool writeProtected_ = false;
  uint16_t dta_ = 0x0080;
  std::string searchPattern_;
  int searchNext_ = 0;
  std::vector<int> calls_;
  std::vector<std::string> faults_;
};

}  // namespace runtime_bench

namespace runtime_bench {

// mtools on a disk image, the independent check of what the emulation
// writes: each call goes through a temporary image file.
bool MtoolsAvailable();
// The file's bytes as mcopy reads them; ok false when mcopy fails.
std::vector<uint8_t> MtoolsRead(const std::vector<uint8_t>& image, const std::string& name, bool& ok);
// Places a file with mcopy; false when mcopy fails.
bool MtoolsWrite(std::vector<uint8_t>& image, const std::string& name, const std::vector<uint8_t>& bytes);
// The names mdir lists ("NAME.EXT"), in directory order.
std::vector<std::string> MtoolsList(const std::vector<uint8_t>& image);

}  // namespace runtime_bench
