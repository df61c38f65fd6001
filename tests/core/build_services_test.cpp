/*
 * Tests two build helpers: FixBlankLines, which trims blank lines, and WriteAsmFile, which writes
 * generated assembly next to the command-line project file using a name suffix.
 */
#include "core/build_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/globals.h"
#include "driver/init.h"
#include "platform/files.h"

using namespace core;

// An LF right after CR LF is dropped once per CR LF, and text with only LF line ends is kept as
// is.
TEST(BuildServices, FixBlankLines) {
  EXPECT_EQ(FixBlankLines(u"a\r\n\n\n\nb"), u"a\r\n\n\nb");
  EXPECT_EQ(FixBlankLines(u"a\r\n\nb\r\n\n"), u"a\r\nb\r\n");
  EXPECT_EQ(FixBlankLines(u"a\n\nb"), u"a\n\nb");
}

TEST(BuildServices, AsmFileIsWrittenBesideTheProject) {
  driver::InitGlobals();
  auto dir = std::filesystem::temp_directory_path() / ("vorlane_bs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  g_batchMode = true;
  g_cmdProjectFile = platform::WidenBytes((dir / "demo.msxproj").string());
  // The character 0x4E20 comes back as the single byte 0x20, its low byte.
  ASSERT_TRUE(WriteAsmFile(String(u"ld a,1\r\n") + char16_t(0x4E20), u"_2"));
  EXPECT_EQ(platform::LoadFileBytes((dir / "demo_2.asm").string()).value(), "ld a,1\r\n\x20");
  g_cmdProjectFile = platform::WidenBytes((dir / "missing-folder" / "demo.msxproj").string());
  // Writing fails both when the project's folder does not exist and when no project path is set.
  EXPECT_FALSE(WriteAsmFile(u"x", u""));
  g_cmdProjectFile.clear();
  EXPECT_FALSE(WriteAsmFile(u"x", u""));
  std::filesystem::remove_all(dir);
  g_batchMode = false;
}
