// Every library file assembles with our own assembler, as a page includes
// it, into exactly the bytes pasmo makes of it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "platform/text.h"
#include "tests/runtime/music_songs.h"
#include "tests/runtime/runtime_image.h"

namespace runtime_bench {
namespace {

const char* const kEveryPage[] = {"func\\f32\\consts.z80", "func\\f32\\f32constants.z80",
                                  "func\\f32\\pushpop.z80"};

struct OwnAssembly {
  std::string bytes;
  std::string errors;
  bool succeeded = false;
};

OwnAssembly AssembleWithOurs(const std::vector<std::string>& files, const std::string& extra = "") {
  // Loaded for each assembly: another suite's set-up may have reset them.
  assembler::InitAssemblerGlobals();
  assembler::LoadInstructionAndKeyTablesFrom(DataFolder());
  std::string source = "org 0x4000\r\n";
  for (const auto& file : files) source += "#include \"" + file + "\"\r\n";
  source += extra;
  std::fill(assembler::g_memoryImage.begin(), assembler::g_memoryImage.begin() + 0x8000, 0);
  std::fill(assembler::g_pageLabelCounts.begin(), assembler::g_pageLabelCounts.end(), 0);
  assembler::g_fixupCount = 0;
  assembler::g_asmSourceText = platform::WidenBytes(source);
  assembler::g_codeStartAddress = 0x4000;
  assembler::g_asmMeasureOnly = false;
  core::g_currentPage = 0;
  core::g_labelMode = 1;
  assembler::AssembleProgram();
  OwnAssembly out;
  out.succeeded = assembler::g_assemblySucceeded;
  out.errors = platform::NarrowToBytes(assembler::g_asmErrors);
  for (int i = 0; i < assembler::g_asmLength; ++i) {
    out.bytes.push_back(static_cast<char>(assembler::g_memoryImage[0x4000 + i]));
  }
  return out;
}

class OwnAssemblerTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OwnAssemblerTest, SameBytesAsPasmo) {
  std::vector<std::string> files(std::begin(kEveryPage), std::end(kEveryPage));
  files.push_back(GetParam());
  OwnAssembly ours = AssembleWithOurs(files);
  EXPECT_TRUE(ours.succeeded) << ours.errors;
  EXPECT_EQ(ours.errors, "");
  RuntimeImage pasmo = AssembleLibrary(files);
  ASSERT_TRUE(pasmo.error.empty()) << pasmo.error;
  ASSERT_EQ(ours.bytes.size(), pasmo.bytes.size());
  for (size_t i = 0; i < ours.bytes.size(); ++i) {
    ASSERT_EQ(static_cast<uint8_t>(ours.bytes[i]), pasmo.bytes[i]) << "byte " << i << " of " << GetParam();
  }
}

std::vector<std::string> LibraryFiles() {
  std::vector<std::string> files;
  for (const auto& f : FullLibraryFiles()) {
    bool everyPage = false;
    for (const char* p : kEveryPage) everyPage = everyPage || f == p;
    if (!everyPage) files.push_back(f);
  }
  return files;
}

INSTANTIATE_TEST_SUITE_P(Library, OwnAssemblerTest, ::testing::ValuesIn(LibraryFiles()),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A page takes only the routines it calls, so the whole library need not fit
// in one page; the CPU tests load all of it at $4000 and keep their own RAM
// from $9000.
TEST(OwnAssemblerWholeLibrary, FitsBelowTheTestsRam) {
  OwnAssembly ours = AssembleWithOurs(FullLibraryFiles());
  EXPECT_TRUE(ours.succeeded) << ours.errors;
  EXPECT_LE(ours.bytes.size(), 0x9000u - 0x4000u);
}

// PAINT is the largest routine: a page that paints keeps about half its
// 16 KB for the program (7,319 bytes or more).
TEST(OwnAssemblerWholeLibrary, PaintLeavesAboutHalfAPage) {
  std::vector<std::string> files(std::begin(kEveryPage), std::end(kEveryPage));
  files.push_back("func\\msx\\func_paint.asm");
  OwnAssembly ours = AssembleWithOurs(files);
  EXPECT_TRUE(ours.succeeded) << ours.errors;
  EXPECT_LE(ours.bytes.size(), 9065u);
}

// The players carry the song table marker and the entry markers that only
// our assembler reads: with the table written out pasmo makes the same
// bytes, and the markers name the entry labels.
TEST(OwnAssemblerPlayers, SameBytesAndMarkersAtTheEntries) {
  const std::vector<std::string> files = {"func/msx/wyzplayer.asm", "func/msx/myplayer.asm"};
  // A song's tables as the tracker writes them: tabs, negative bytes.
  const std::string songs = "SONG_0: DB 1\r\nSONG_1: DB 2\r\n" + MiniSong().tables;
  core::g_songList = u"SONG_0,SONG_1,";
  OwnAssembly ours = AssembleWithOurs(files, songs);
  core::g_songList.clear();
  EXPECT_TRUE(ours.succeeded) << ours.errors;
  std::string text = std::regex_replace(ExpandLibrarySource(files), std::regex("\\*DWSONGS\\*"), "SONG_0,SONG_1");
  RuntimeImage pasmo = AssembleLibrary({}, text + songs);
  ASSERT_TRUE(pasmo.error.empty()) << pasmo.error;
  ASSERT_EQ(ours.bytes.size(), pasmo.bytes.size());
  for (size_t i = 0; i < ours.bytes.size(); ++i) ASSERT_EQ(static_cast<uint8_t>(ours.bytes[i]), pasmo.bytes[i]) << i;
  EXPECT_EQ(assembler::g_wyzPlayerMainAddress, pasmo.Address("WYZ_PLAYER_MAIN"));
  EXPECT_EQ(assembler::g_wyzPlayerLoopAddress, pasmo.Address("WYZ_PLAYER_LOOP"));
  EXPECT_EQ(assembler::g_myPlayerLoopAddress, pasmo.Address("MY_PLAYER_LOOP"));
  // A page whose song list is empty still assembles (an empty table).
  EXPECT_TRUE(AssembleWithOurs(files).succeeded);
}

}  // namespace
}  // namespace runtime_bench
