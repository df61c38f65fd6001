#pragma once
// A project folder of its own per test, with the song and effect files that
// the test writes into it; the build is a command-line build of that folder.
#include <filesystem>
#include <string>

#include "core/compiler_state.h"
#include "statements/statement_state.h"

class SoundFilesTest : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    statements::InitStatementGlobals();
    core::g_songList.clear();
    core::g_songCount = 0;
    // The programs of these tests import both players.
    core::g_musicPlayerImported = core::g_effectPlayerImported = true;
    statements::g_pageSongLines.clear();
    statements::g_pageEffectLines.clear();
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("vorlane_sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    core::g_batchMode = true;
    core::g_cmdProjectFile = platform::WidenBytes((folder_ / "game.msxproj").string());
    savedTarget_ = core::g_target;
    savedPage_ = core::g_currentPage;
    core::g_target = 0;
    core::g_currentPage = 0;
  }
  void TearDown() override {
    core::g_target = savedTarget_;
    core::g_currentPage = savedPage_;
    std::filesystem::remove_all(folder_);
  }

  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileBytes((folder_ / name).string(), bytes));
  }
  String PathOf(const std::string& name) const { return platform::WidenBytes((folder_ / name).string()); }

  // A well-formed song: every channel one event and its end byte.
  static std::string SmallSong() {
    return std::string("\x03\x31\x00\x00" "\x00\x00\x00\x00\x00\x00\x00\x00"
                       "\x3F\x00\x00\x9A\x00" "\xC1\x00" "\xC1\x00" "\x81\x00" "\x00",
                       24);
  }
  static std::string SmallTables() {
    return "\r\nTABLA_PAUTAS: DW PAUTA_0\r\nTABLA_SONIDOS: DW 0\r\n"
           "PAUTA_0:\tDB\t8,0,129\r\nDATOS_NOTAS: DW 0,0,1711\r\n";
  }

  std::filesystem::path folder_;
  int savedTarget_ = 0, savedPage_ = 0;
};
