// The template disks' loader on the bench: the machine code that
// AUTOEXEC.BAS pokes to $8F00 runs after each BLOAD step of its BASIC lines,
// with a memory mapper on port $FD and slot selection through ENASLT
// modelled for page 1 ($4000-$7FFF). Every page of a built image must end
// in its segment, and the program must start and run across its pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/startup.h"
#include "asm/asm_state.h"
#include "platform/files.h"
#include "tests/runtime/msxdos_emulation.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kEnaslt = 0x0024, kRamad1 = 0xF342, kExptbl = 0xFCC1;
constexpr uint8_t kRamSlot = 0x8B, kRomSlot = 0x00;
constexpr uint16_t kLoader = 0x8F00, kSegmentCell = 0x8FFF;

// Page 1 shows either the main ROM (writes are lost) or the mapper RAM
// segment last written to port $FD. Segments live here while they are not
// shown.
class PageOneMapper {
 public:
  explicit PageOneMapper(Z80Machine& m) : m_(m) {
    m.OnPortOut([this](uint16_t port, uint8_t value) {
      if ((port & 0xFF) == 0xFD) Select(ramShown_, value);
    });
    m.OnPortIn([this](uint16_t port) { return (port & 0xFF) == 0xFD ? static_cast<uint8_t>(segment_) : 0xFF; });
    m.SetTrap(kEnaslt, [this](Z80Machine&, Registers& r) {
      if ((r.hl >> 14) == 1) Select(r.A() == kRamSlot, segment_);
    });
    ShowRom();
  }

  const std::vector<uint8_t>& Segment(int s) {
    if (ramShown_) Save();
    return segments_[s];
  }

 private:
  void Save() {
    std::vector<uint8_t>& seg = segments_[segment_];
    seg.resize(0x4000);
    for (uint16_t i = 0; i < 0x4000; ++i) seg[i] = m_.Peek(static_cast<uint16_t>(0x4000 + i));
  }
  void ShowRom() {
    for (uint16_t i = 0; i < 0x4000; ++i) m_.Poke(static_cast<uint16_t>(0x4000 + i), 0xFF);
    m_.ClearAllowedWrites();
    m_.AllowWrites(0x8000, 0xFFFF);
  }
  void Select(bool ram, int segment) {
    if (ramShown_) Save();
    ramShown_ = ram;
    segment_ = segment;
    if (!ram) return ShowRom();
    std::vector<uint8_t>& seg = segments_[segment_];
    seg.resize(0x4000, 0);
    m_.Load(0x4000, seg);
    m_.AllowWrites(0x4000, 0x7FFF);
  }

  Z80Machine& m_;
  bool ramShown_ = false;
  int segment_ = 0;
  std::map<int, std::vector<uint8_t>> segments_;
};

// DATA lines 70 and 80 of AUTOEXEC.BAS: the loader's bytes.
std::vector<uint8_t> LoaderCode(const std::string& basic) {
  std::vector<uint8_t> code;
  std::regex data("\\d+ DATA ([0-9A-F,]+)");
  for (auto it = std::sregex_iterator(basic.begin(), basic.end(), data); it != std::sregex_iterator(); ++it) {
    std::string list = (*it)[1];
    for (size_t at = 0; at < list.size(); at += 3) code.push_back(static_cast<uint8_t>(std::stoi(list.substr(at, 2), nullptr, 16)));
  }
  return code;
}

TEST(TemplateDiskLoader, PagesEndInTheirSegmentsAndTheProgramRuns) {
  if (!MtoolsAvailable()) GTEST_SKIP() << "mtools is not installed";
  fs::path dir = fs::temp_directory_path() / ("vorlane_loader_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(fs::path(VORLANE_TESTS_DIR) / "e2e" / "projects" / "label", dir);
  ::testing::internal::CaptureStdout();
  int code = app::RunProgram({"vorlane", "-FILEPROJ=" + (dir / "demo.msxproj").string(), "-TARGET=DSK"});
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0) << out;
  auto text = platform::LoadFileBytes((dir / "demo.dsk").string());
  fs::remove_all(dir);
  ASSERT_TRUE(text);
  std::vector<uint8_t> image(text->begin(), text->end());

  bool ok = false;
  std::vector<uint8_t> autoexec = MtoolsRead(image, "AUTOEXEC.BAS", ok);
  ASSERT_TRUE(ok);
  std::string basic(autoexec.begin(), autoexec.end());
  ASSERT_NE(basic.find("40 FOR K=0 TO 1:"), std::string::npos) << basic;
  std::vector<uint8_t> loader = LoaderCode(basic);
  ASSERT_EQ(loader.size(), 54u);

  Z80Machine m;
  PageOneMapper mapper(m);
  m.Poke(kRamad1, kRamSlot);
  m.Poke(kExptbl, kRomSlot);
  m.Load(kLoader, loader);
  std::vector<std::vector<uint8_t>> pages;
  for (int k = 0; k < 2; ++k) {
    // BLOAD F$,&H1000: the file's load address $8000 moved by $1000.
    char name[16];
    std::snprintf(name, sizeof name, "PAGE%02d.BIN", k);
    std::vector<uint8_t> file = MtoolsRead(image, name, ok);
    ASSERT_TRUE(ok && file.size() > 7 && file[0] == 0xFE) << name;
    uint16_t start = file[1] | (file[2] << 8), end = file[3] | (file[4] << 8);
    ASSERT_EQ(start, 0x8000);
    pages.emplace_back(file.begin() + 7, file.begin() + 7 + (end - start + 1));
    m.Load(static_cast<uint16_t>(start + 0x1000), pages.back());
    m.Poke(kSegmentCell, static_cast<uint8_t>(k + 2));
    ASSERT_TRUE(m.Call(kLoader, Registers{}).returned);  // A=USR(0)
    ASSERT_TRUE(m.BadWrites().empty());
  }
  for (int k = 0; k < 2; ++k) {
    const std::vector<uint8_t>& seg = mapper.Segment(k + 2);
    ASSERT_EQ(std::vector<uint8_t>(seg.begin(), seg.begin() + pages[k].size()), pages[k]) << "page " << k;
  }

  // A=USR1(0): segment 2 at $4000 and a jump to the program, which runs to
  // its closing loop, calling into page 1 on the way.
  int done = -1;
  for (int i = 0; i < assembler::g_pageLabelCounts[0]; ++i)
    if (assembler::g_pageLabelNames[static_cast<size_t>(i)] == u"Done") done = assembler::g_pageLabelAddresses[static_cast<size_t>(i)];
  ASSERT_GT(done, 0);
  m.SetTrap(static_cast<uint16_t>(done), [](Z80Machine& machine, Registers&) { machine.EndRun(); });
  ASSERT_TRUE(m.Call(kLoader + 0x26, Registers{}, 5000000).returned);
  // The values of the project's end-to-end test: A, N, S, then the markers
  // of its subroutine and of page 1's routine.
  const uint8_t expected[] = {0x2A, 0xD2, 0x04, 'H', 'I', 0};
  for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(m.Peek(static_cast<uint16_t>(0x8000 + i)), expected[i]) << i;
  EXPECT_EQ(m.Peek(0x8000 + 19), 0x55);
  EXPECT_EQ(m.Peek(0x8000 + 20), 0xAA);
}

}  // namespace
}  // namespace runtime_bench
