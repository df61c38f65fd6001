// The MSX-DOS emulation against mtools: what one writes the other reads,
// the directory search sees what mdir lists, and the drive information
// describes the 720 KB disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/msxdos_emulation.h"

namespace runtime_bench {
namespace {

// The FCB sits at $C800 with its 37 bytes (0-36), and the transfer area at $9000 receives search
// entries, block data and sectors.
constexpr uint16_t kFcb = 0xC800, kDta = 0x9000;

class DosCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MtoolsAvailable()) GTEST_SKIP() << "mtools is not installed";
    std::vector<uint8_t> image = MsxDos::BlankImage();
    // Each file holds 700 copies of its name's second character ('N' for ONE.TXT), which is less
    // than one cluster of 2 × 512 bytes; mcopy fixes the directory order the search must
    // reproduce.
    for (const char* name : {"ONE.TXT", "GONE.BIN", "TWO", "THREE.DAT"})
      ASSERT_TRUE(MtoolsWrite(image, name, std::vector<uint8_t>(700, static_cast<uint8_t>(name[1]))));
    dos_ = std::make_unique<MsxDos>(image);
    dos_->Attach(m_);
    // Function $1A sets the transfer address, so every later call in a test reads from and writes
    // to kDta.
    Bdos(0x1A, kDta, 0);
  }

  // The function number goes in C through the whole BC pair; the trap must return to the caller,
  // or the test fails while still handing back the registers.
  Registers Bdos(int function, uint16_t de, uint16_t hl = 0) {
    Registers in;
    in.bc = static_cast<uint16_t>(function);
    in.de = de;
    in.hl = hl;
    CallResult r = m_.Call(MsxDos::kBdos, in);
    EXPECT_TRUE(r.returned);
    return r.regs;
  }

  // Zeroing all 37 bytes gives drive 0 (current), record size 0 and random record 0; name11 must
  // hold at least 11 characters, space padded.
  void SetFcb(const std::string& name11) {
    for (uint16_t i = 0; i < 37; ++i) m_.Poke(kFcb + i, 0);
    for (size_t i = 0; i < 11; ++i) m_.Poke(static_cast<uint16_t>(kFcb + 1 + i), static_cast<uint8_t>(name11[i]));
  }

  Z80Machine m_;
  std::unique_ptr<MsxDos> dos_;
};

TEST_F(DosCalls, SearchListsWhatMdirLists) {
  // Deleting GONE.BIN first makes the search step over a freed entry, which mdir must skip as
  // well.
  SetFcb("GONE    BIN");
  EXPECT_EQ(Bdos(0x13, kFcb).A(), 0);
  std::vector<std::string> found;
  SetFcb("???????????");
  // Search next passes DE = 0 because the pattern stays in the emulation after search first; the
  // loop ends on the first A other than 0.
  for (Registers r = Bdos(0x11, kFcb); r.A() == 0; r = Bdos(0x12, 0)) {
    EXPECT_EQ(m_.Peek(kDta), 1) << "the drive byte";
    std::string name = m_.PeekText(kDta + 1, 8), ext = m_.PeekText(kDta + 9, 3);
    // A field of only spaces becomes empty (npos + 1 is 0), so TWO gets no dot.
    name.erase(name.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    found.push_back(ext.empty() ? name : name + "." + ext);
  }
  EXPECT_EQ(found, MtoolsList(dos_->Image()));
  EXPECT_EQ(found, (std::vector<std::string>{"ONE.TXT", "TWO", "THREE.DAT"}));
}

TEST_F(DosCalls, DriveInformationDescribesTheDisk) {
  for (uint16_t drive : {0, 1}) {
    Registers r = Bdos(0x1B, drive);
    EXPECT_EQ(r.A(), 2);
    EXPECT_EQ(r.bc, 512);
    EXPECT_EQ(r.de, 713);
    // Worked from the geometry: directory at 1 + 2 × 3 = 7, data at 7 + 112 × 32 / 512 = 14,
    // clusters (1440 − 14) / 2 = 713.
    EXPECT_EQ(m_.PeekWord(r.ix + 17), 7) << "first directory sector";
    EXPECT_EQ(m_.PeekWord(r.ix + 12), 14) << "first data sector";
  }
  EXPECT_EQ(Bdos(0x1B, 2).A(), 0xFF) << "drive B is not there";
}

TEST_F(DosCalls, BlocksAndSectors) {
  SetFcb("NEW     DAT");
  ASSERT_EQ(Bdos(0x16, kFcb).A(), 0);
  // Create leaves the record size 0, so it is set here; 3 records of 100 bytes take 300 bytes from
  // the transfer area, starting at random record 0.
  m_.PokeWord(kFcb + 14, 100);  // records of 100 bytes
  for (uint16_t i = 0; i < 300; ++i) m_.Poke(kDta + i, static_cast<uint8_t>(i));
  Registers w = Bdos(0x26, kFcb, 3);
  EXPECT_EQ(w.A(), 0);
  EXPECT_EQ(w.hl, 3);
  ASSERT_EQ(Bdos(0x10, kFcb).A(), 0);
  bool ok = false;
  std::vector<uint8_t> file = MtoolsRead(dos_->Image(), "NEW.DAT", ok);
  ASSERT_EQ(file.size(), 300u);
  for (size_t i = 0; i < 300; ++i) ASSERT_EQ(file[i], static_cast<uint8_t>(i));

  // Reading 4 records of the 3: three come, A says fewer.
  SetFcb("NEW     DAT");
  // SetFcb cleared the record size again, hence the second poke below after open has filled in the
  // file size.
  ASSERT_EQ(Bdos(0x0F, kFcb).A(), 0);
  EXPECT_EQ(m_.PeekLong(kFcb + 16), 300u);
  m_.PokeWord(kFcb + 14, 100);
  Registers r = Bdos(0x27, kFcb, 4);
  EXPECT_EQ(r.A(), 1);
  EXPECT_EQ(r.hl, 3);
  SetFcb("MISSING    ");
  EXPECT_EQ(Bdos(0x0F, kFcb).A(), 0xFF);

  // Sector 0 is the boot sector; drive 1 (B) is refused.
  EXPECT_EQ(Bdos(0x2F, 0, 0x0100).A(), 0);
  EXPECT_EQ(m_.Peek(kDta + 0x0B), 0x00);
  EXPECT_EQ(m_.Peek(kDta + 0x0C), 0x02);
  EXPECT_NE(Bdos(0x2F, 0, 0x0101).A(), 0);
  dos_->SetWriteProtected(true);
  // The last sector (1439) under write protection must fail as a result, and no call of the test
  // was an unmodelled one.
  EXPECT_NE(Bdos(0x30, 1439, 0x0100).A(), 0);
  EXPECT_TRUE(dos_->Faults().empty());
}

}  // namespace
}  // namespace runtime_bench
