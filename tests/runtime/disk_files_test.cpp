// The data-file routines of the library on the MSX-DOS emulation: names
// into the file control block, RAM and VRAM blocks to files and back, and
// the failures a program must be able to see in $CA04. mtools reads what
// the routines wrote and places what they read.
#include <string>
#include <vector>

#include "tests/runtime/bench_fixture.h"
#include "tests/runtime/disk_bench.h"

namespace runtime_bench {
namespace {

constexpr uint16_t kFcb = 0xC800, kAddress = 0xCA00, kLength = 0xCA02, kResult = 0xCA04;
constexpr uint16_t kName = 0xBF00;

std::vector<uint8_t> Pattern(size_t n, int seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + i / 251);
  return bytes;
}

class DiskFiles : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    devices_ = std::make_unique<DiskDevices>(MsxDos::BlankImage());
    devices_->Attach(M());
    M().AllowWrites(kFcb, kResult + 1);
  }

  // What the statements do: a cleared FCB with the drive, the words at
  // $CA00-$CA05, the name, then the two calls.
  uint16_t File(const std::string& routine, int drive, const std::string& name, uint16_t address,
                uint16_t length = 0) {
    for (uint16_t i = 0; i < 64; ++i) M().Poke(kFcb + i, 0);
    M().Poke(kFcb, static_cast<uint8_t>(drive));
    M().PokeWord(kAddress, address);
    M().PokeWord(kLength, length);
    M().PokeWord(kResult, 0);
    M().PokeText(kName, name);
    Registers in;
    in.hl = kName;
    Run("func_adjustfilename", in);
    Run(routine, Registers{}, 20000000);
    return M().PeekWord(kResult);
  }

  std::vector<uint8_t> Ram(uint16_t at, size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = M().Peek(static_cast<uint16_t>(at + i));
    return bytes;
  }

  MsxDos& Dos() { return devices_->dos; }
  std::unique_ptr<DiskDevices> devices_;
};

TEST_F(DiskFiles, NamesFillTheControlBlock) {
  struct Case {
    int drive;
    const char* name;
    const char* fcbName;
    int fcbDrive;
  };
  const Case cases[] = {
      {0, "LEVEL1.DAT", "LEVEL1  DAT", 1}, {1, "level1.dat", "LEVEL1  DAT", 2},
      {0, "NOEXT", "NOEXT      ", 1},      {0, "VERYLONGNAME.TEXT", "VERYLONGTEX", 1},
      {0, "", "           ", 1},           {0, ".BIN", "        BIN", 1},
  };
  M().AllowWrites(kFcb, kFcb + 63);
  for (const Case& c : cases) {
    for (uint16_t i = 0; i < 64; ++i) M().Poke(kFcb + i, 0);
    M().Poke(kFcb, static_cast<uint8_t>(c.drive));
    M().PokeText(kName, c.name);
    Registers in;
    in.hl = kName;
    Run("func_adjustfilename", in);
    EXPECT_EQ(M().Peek(kFcb), c.fcbDrive) << c.name;
    EXPECT_EQ(M().PeekText(kFcb + 1, 11), c.fcbName) << c.name;
    EXPECT_EQ(M().Peek(kFcb + 12), 0) << c.name << ": nothing written after the extension";
  }
}

// (The blocks lie above the library, which reaches up to $9000.)
TEST_F(DiskFiles, RamBlocksGoToFilesMtoolsReadsAndComeBack) {
  if (!MtoolsAvailable()) GTEST_SKIP() << "mtools is not installed";
  M().AllowWrites(0x9000, 0xBFFF);
  std::vector<uint8_t> block = Pattern(3000, 1);
  M().Load(0x9000, block);
  ASSERT_EQ(File("func_savedata", 0, "BLOCK.DAT", 0x9000, 3000), 0);
  ASSERT_EQ(File("func_loaddata", 0, "block.dat", 0xA000), 0);
  EXPECT_EQ(Ram(0xA000, 3000), block);
  EXPECT_EQ(M().Peek(0xA000 + 3000), 0) << "no byte beyond the file";
  bool ok = false;
  EXPECT_EQ(MtoolsRead(Dos().Image(), "BLOCK.DAT", ok), block);
  EXPECT_TRUE(ok);

  // Saved again shorter: the old file is replaced, not appended to.
  ASSERT_EQ(File("func_savedata", 0, "BLOCK.DAT", 0x9100, 10), 0);
  EXPECT_EQ(MtoolsRead(Dos().Image(), "BLOCK.DAT", ok), Ram(0x9100, 10));
  EXPECT_EQ(MtoolsList(Dos().Image()), std::vector<std::string>{"BLOCK.DAT"});

  // A file placed by mcopy is read by the program; an empty one moves nothing.
  std::vector<uint8_t> placed = Pattern(1500, 9);
  ASSERT_TRUE(MtoolsWrite(Dos().Image(), "PLACED.BIN", placed));
  ASSERT_TRUE(MtoolsWrite(Dos().Image(), "EMPTY.BIN", {}));
  ASSERT_EQ(File("func_loaddata", 0, "PLACED.BIN", 0xA000), 0);
  EXPECT_EQ(Ram(0xA000, 1500), placed);
  EXPECT_EQ(File("func_loaddata", 0, "EMPTY.BIN", 0xB000), 0);
  EXPECT_TRUE(Dos().Faults().empty());
}

TEST_F(DiskFiles, VramBlocksGoToFilesAndComeBack) {
  if (!MtoolsAvailable()) GTEST_SKIP() << "mtools is not installed";
  std::vector<uint8_t> screen = Pattern(6144 + 77, 3);
  std::copy(screen.begin(), screen.end(), devices_->vram.begin() + 0x2000);
  M().AllowWrites(0xC900, 0xC9FF);
  ASSERT_EQ(File("func_savedatafromvram", 0, "SCREEN.VRM", 0x2000, static_cast<uint16_t>(screen.size())), 0);
  bool ok = false;
  EXPECT_EQ(MtoolsRead(Dos().Image(), "SCREEN.VRM", ok), screen);
  ASSERT_EQ(File("func_loaddatatovram", 0, "SCREEN.VRM", 0x8000), 0);
  EXPECT_EQ(std::vector<uint8_t>(devices_->vram.begin() + 0x8000, devices_->vram.begin() + 0x8000 + screen.size()),
            screen);
  EXPECT_EQ(devices_->vram[0x8000 + screen.size()], 0);
}

// A missing file, a full disk, a write-protected disk and a drive that is not
// there: the routines return and leave the failure in $CA04; a failed load
// writes no RAM (the machine refuses writes outside the FCB and $CA00-$CA05).
TEST_F(DiskFiles, FailuresReturnWithTheirResult) {
  EXPECT_EQ(File("func_loaddata", 0, "NOFILE.DAT", 0x9000), 1);
  EXPECT_EQ(File("func_loaddatatovram", 0, "NOFILE.DAT", 0x0000), 1);
  EXPECT_EQ(File("func_loaddata", 1, "NOFILE.DAT", 0x9000), 1) << "drive B is not there";

  Dos().SetWriteProtected(true);
  EXPECT_EQ(File("func_savedata", 0, "LOCKED.DAT", 0x8000, 100), 1);
  M().AllowWrites(0xC900, 0xC9FF);
  EXPECT_EQ(File("func_savedatafromvram", 0, "LOCKED.DAT", 0x0000, 100), 1);
  Dos().SetWriteProtected(false);

  // 713 clusters of 1 KB: a file of 64 clusters fits 11 times, the 12th fills the disk.
  uint16_t result = 0;
  int files = 0;
  for (; files < 13 && result == 0; ++files)
    result = File("func_savedata", 0, "BIG" + std::to_string(files) + ".DAT", 0x0000, 65000);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(files, 12);
}

}  // namespace
}  // namespace runtime_bench
