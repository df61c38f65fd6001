// Disk programs end to end: BASIC source built by the command-line build
// into the disk target's image, page 0 taken from that image as the loader
// would place it, and run on the bench with the MSX-DOS emulation serving
// the image itself. The program saves and loads RAM and VRAM blocks, lists
// the directory, reads the clock and a sector and writes one; mtools checks
// the image afterwards. The same source must build for the ROM target.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "asm/asm_state.h"
#include "core/globals.h"
#include "core/scanner.h"
#include "core/variables.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/runtime/disk_bench.h"
#include "tests/runtime/runtime_image.h"

namespace runtime_bench {
namespace {

namespace fs = std::filesystem;

const char* const kProgram =
    "' Files, directory, clock and sectors on drive A\r\n"
    "Dim Y As Int\r\n"
    "Dim MO, DA, WD, HO, MI, SE, C, R1, R2, R3 As Byte\r\n"
    "Dim NAMES(1232) As Byte\r\n"
    "Dim FN As String\r\n"
    "Dim SA(3) As String\r\n"
    "Dim SMALL(33) As Byte\r\n"
    "Dim GUARD, C2 As Byte\r\n"
    "Dim DRV As Float\r\n"
    "Dim NAMES3(33) As Byte\r\n"
    "Dim C3 As Byte\r\n"
    "Start:\r\n"
    "  SaveData 0,\"CODE.BIN\",16384,256\r\n"
    "  SaveDataFromVram 0,\"VRAM.BIN\",0,2048\r\n"
    "  SA(1) = \"ELEM.DAT\"\r\n"
    "  SaveData 0,SA(1),16400,16\r\n"
    "  SaveData 0,(\"PAREN.DAT\"),16416,16\r\n"
    "  LoadData 0,\"CODE.BIN\",40960\r\n"
    "  R1 = PEEK(51716)\r\n"
    "  LoadDataToVram 0,\"VRAM.BIN\",8192\r\n"
    "  LoadData 0,\"PLACED.DAT\",45056\r\n"
    "  LoadData 0,\"NOFILE.DAT\",45056\r\n"
    "  R2 = PEEK(51716)\r\n"
    "  C = 0\r\n"
    "  GetFiles 0,NAMES,C\r\n"
    "  GetFileName 1,NAMES,FN\r\n"
    "  GUARD = 77\r\n"
    "  C2 = 0\r\n"
    "  GetFiles 0,SMALL,C2\r\n"
    "  DRV = 1\r\n"
    "  C3 = 0\r\n"
    "  GetFiles DRV - 1,NAMES3,C3\r\n"
    "  GetDate Y,MO,DA,WD\r\n"
    "  GetTime HO,MI,SE\r\n"
    "  ReadSector 0,36864,0\r\n"
    "  WriteSector 0,36864,1439\r\n"
    "  R3 = 7\r\n"
    "Finish:\r\n";

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  auto text = platform::LoadFileBytes(path.string());
  return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

class DiskProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlane_diskprog_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "demo.msxproj", std::ios::binary) << kProgram;
    UseDataFolderWithVramFiles();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    if (!savedData_.empty()) ::setenv("VORLANE_DATA", savedData_.c_str(), 1);
  }

  // The VRAM statements also name the VRAM preparation files of the graphics
  // library, which the file routines do not call; while those files are
  // missing the build runs on a copy of the data folder with empty ones.
  void UseDataFolderWithVramFiles() {
    fs::path data = DataFolder();
    const char* files[] = {"func_prep_write_vram.asm", "func_prep_read_vram.asm"};
    bool missing = false;
    for (const char* f : files) missing = missing || !fs::exists(data / "func" / "msx" / f);
    if (!missing) return;
    fs::path copy = dir_ / "data";
    fs::copy(data, copy, fs::copy_options::recursive);
    for (const char* f : files) {
      if (!fs::exists(copy / "func" / "msx" / f)) std::ofstream(copy / "func" / "msx" / f) << "; empty\r\n";
    }
    savedData_ = data.string();
    ::setenv("VORLANE_DATA", copy.c_str(), 1);
  }

  // The command-line build; true when it wrote the image.
  bool Build(const std::string& target) {
    ::testing::internal::CaptureStdout();
    int code = app::RunProgram({"vorlane", "-FILEPROJ=" + (dir_ / "demo.msxproj").string(), "-TARGET=" + target});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    return code == 0;
  }

  // The address of a label ("Name:" in the source) of page 0 of the last build.
  static int PageLabel(const String& name) {
    for (int i = 0; i < assembler::g_pageLabelCounts[0]; ++i)
      if (assembler::g_pageLabelNames[static_cast<size_t>(i)] == name)
        return assembler::g_pageLabelAddresses[static_cast<size_t>(i)];
    return -1;
  }

  static uint16_t VariableAddress(const char* name) {
    return static_cast<uint16_t>(core::kVariableAreaStart + core::LookupVariableAddress(platform::WidenBytes(name)));
  }

  fs::path dir_;
  std::string savedData_;
};

TEST_F(DiskProgram, FilesDirectoryClockAndSectorsOnTheEmulatedDisk) {
  if (!MtoolsAvailable()) GTEST_SKIP() << "mtools is not installed";
  ASSERT_TRUE(Build("DSK"));
  int end = PageLabel(u"Finish");
  ASSERT_GT(end, 0);
  std::vector<uint8_t> image = ReadBytes(dir_ / "demo.dsk");
  ASSERT_EQ(image.size(), MsxDos::kImageSize);
  std::vector<uint8_t> placed(300);
  for (size_t i = 0; i < placed.size(); ++i) placed[i] = static_cast<uint8_t>(255 - i);
  ASSERT_TRUE(MtoolsWrite(image, "PLACED.DAT", placed));

  // The BLOAD file of page 0: its 7-byte header, then the page as the
  // loader copies it to $4000.
  bool ok = false;
  std::vector<uint8_t> page = MtoolsRead(image, "PAGE00.BIN", ok);
  ASSERT_TRUE(ok);
  ASSERT_GT(page.size(), 7u);
  ASSERT_EQ(page[0], 0xFE);
  page.erase(page.begin(), page.begin() + 7);

  DiskDevices devices(image);
  DosClock& clock = devices.dos.Clock();
  clock = DosClock{2031, 7, 19, 6, 23, 58, 41};
  for (size_t i = 0; i < 2048; ++i) devices.vram[i] = static_cast<uint8_t>(i * 13 + 5);
  Z80Machine m;
  m.Load(0x4000, page);
  m.AllowWrites(0x4000, 0xFFFF);
  devices.Attach(m);
  m.SetTrap(static_cast<uint16_t>(end), [](Z80Machine& machine, Registers&) { machine.EndRun(); });
  CallResult run = m.Call(0x4000, Registers{}, 50000000);
  ASSERT_TRUE(run.returned) << "the program did not reach its end";
  EXPECT_TRUE(devices.dos.Faults().empty()) << devices.dos.Faults().front();
  EXPECT_EQ(m.Peek(VariableAddress("R3")), 7);

  // RAM and VRAM blocks: in the files, and back at other addresses.
  std::vector<uint8_t> code(page.begin(), page.begin() + 256);
  std::vector<uint8_t> vramBlock(devices.vram.begin(), devices.vram.begin() + 2048);
  image = devices.dos.Image();
  EXPECT_EQ(MtoolsRead(image, "CODE.BIN", ok), code);
  EXPECT_EQ(MtoolsRead(image, "VRAM.BIN", ok), vramBlock);
  EXPECT_EQ(MtoolsRead(image, "ELEM.DAT", ok), std::vector<uint8_t>(page.begin() + 16, page.begin() + 32));
  EXPECT_EQ(MtoolsRead(image, "PAREN.DAT", ok), std::vector<uint8_t>(page.begin() + 32, page.begin() + 48))
      << "a file name in parentheses";
  for (size_t i = 0; i < code.size(); ++i) ASSERT_EQ(m.Peek(static_cast<uint16_t>(0xA000 + i)), code[i]) << i;
  EXPECT_EQ(std::vector<uint8_t>(devices.vram.begin() + 0x2000, devices.vram.begin() + 0x2000 + 2048), vramBlock);
  for (size_t i = 0; i < placed.size(); ++i) ASSERT_EQ(m.Peek(static_cast<uint16_t>(0xB000 + i)), placed[i]) << i;
  EXPECT_EQ(m.Peek(VariableAddress("R1")), 0) << "a load that worked";
  EXPECT_EQ(m.Peek(VariableAddress("R2")), 1) << "a missing file";

  // The directory as mdir lists it, the third name read back as a string.
  std::vector<std::string> listed = MtoolsList(image);
  EXPECT_EQ(m.Peek(VariableAddress("C")), listed.size());
  uint16_t names = VariableAddress("NAMES");
  for (size_t k = 0; k < listed.size(); ++k) {
    std::string slot;
    for (int i = 0; i < 11; ++i) slot.push_back(static_cast<char>(m.Peek(static_cast<uint16_t>(names + 11 * k + i))));
    std::string name = slot.substr(0, slot.find_last_not_of(' ', 7) + 1);
    std::string ext = slot.substr(8, slot.find_last_not_of(' ') >= 8 ? slot.find_last_not_of(' ') - 7 : 0);
    EXPECT_EQ(ext.empty() ? name : name + "." + ext, listed[k]);
  }
  ASSERT_GE(listed.size(), 4u);
  EXPECT_EQ(m.PeekText(VariableAddress("FN"), 16), "PAGE00  BIN");
  // A list of three slots: three names, the byte after it untouched, every
  // used entry counted.
  uint16_t small = VariableAddress("SMALL");
  for (uint16_t i = 0; i < 33; ++i) EXPECT_EQ(m.Peek(small + i), m.Peek(names + i)) << i;
  EXPECT_EQ(m.Peek(VariableAddress("GUARD")), 77);
  EXPECT_EQ(m.Peek(VariableAddress("C2")), listed.size());
  // A drive computed from a FLOAT (1 - 1, drive 0) lists the same.
  uint16_t third = VariableAddress("NAMES3");
  for (uint16_t i = 0; i < 33; ++i) EXPECT_EQ(m.Peek(third + i), m.Peek(names + i)) << i;
  EXPECT_EQ(m.Peek(VariableAddress("C3")), listed.size());

  // The clock the emulation was given.
  EXPECT_EQ(m.PeekWord(VariableAddress("Y")), 2031);
  const std::pair<const char*, int> clockValues[] = {{"MO", 7}, {"DA", 19}, {"WD", 6},
                                                     {"HO", 23}, {"MI", 58}, {"SE", 41}};
  for (const auto& [name, value] : clockValues) EXPECT_EQ(m.Peek(VariableAddress(name)), value) << name;

  // The boot sector read to $9000 and written to the last sector.
  for (size_t i = 0; i < 512; ++i) {
    ASSERT_EQ(m.Peek(static_cast<uint16_t>(0x9000 + i)), image[i]) << i;
    ASSERT_EQ(image[1439 * 512 + i], image[i]) << i;
  }
}

TEST_F(DiskProgram, TheSameSourceBuildsForTheRomTarget) {
  ASSERT_TRUE(Build("ROM"));
  EXPECT_EQ(fs::file_size(dir_ / "demo.rom"), 16384u);
}

}  // namespace
}  // namespace runtime_bench
