#include "asm/image_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "asm/asm_state.h"
#include "asm/image_writer_disk.h"
#include "asm_support.h"
#include "core/globals.h"
#include "isa_support.h"
#include "platform/files.h"

using namespace assembler;

namespace {

class ImageWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    asm_test::ResetAssembler();
    folder_ = isa_test::MakeScratchFolder("images");
    project_ = platform::WidenBytes(folder_ + "/demo.msxproj");
    core::g_extraPageCount = 0;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    core::g_target = 0;
    core::g_extraPageCount = 0;
  }
  // Page p: n bytes counting up from the page number.
  void FillPage(int page, int n) {
    for (int i = 0; i < n; ++i) g_memoryImage[page * kPageSize + 0x4000 + i] = (page + i) & 255;
    g_pageLengths[page] = n;
  }
  std::string Read(const std::string& path) { return platform::LoadFileBytes(path).value_or(""); }
  std::string folder_;
  String project_;
};

TEST_F(ImageWriter, SinglePageRom) {
  asm_test::Assemble("defb 65,66\ndefw $4010,0,0,0,0,0,0\nret", 0x4000, 0);
  core::g_target = 0;
  String path = WriteBatchOutputImage(project_);
  EXPECT_EQ(asm_test::Bytes(path), folder_ + "/demo.rom");
  std::string rom = Read(folder_ + "/demo.rom");
  ASSERT_EQ(rom.size(), 16384u);
  EXPECT_EQ(rom.substr(0, 4), "AB\x10\x40");
}

TEST_F(ImageWriter, RomSizeFollowsTheLastPage) {
  EXPECT_EQ(RomImageSize(0), 0x4000);
  EXPECT_EQ(RomImageSize(1), 0x20000);
  EXPECT_EQ(RomImageSize(7), 0x20000);
  EXPECT_EQ(RomImageSize(8), 0x40000);
  for (int p = 0; p <= 2; ++p) FillPage(p, 10);
  core::g_currentPage = 2;
  WriteBatchOutputImage(project_);
  std::string rom = Read(folder_ + "/demo.rom");
  ASSERT_EQ(rom.size(), 0x20000u);
  EXPECT_EQ(rom[0x4000], 1);
  EXPECT_EQ(rom[0x8001], 3);
}

TEST_F(ImageWriter, FileThatCannotBeCreatedFailsTheBuild) {
  core::g_buildFailed = false;
  String path = WriteBatchOutputImage(platform::WidenBytes(folder_ + "/missing/demo.msxproj"));
  EXPECT_EQ(path, u"");
  EXPECT_TRUE(core::g_buildFailed);
}

TEST_F(ImageWriter, OtherTargetWritesNothing) {
  core::g_target = 2;
  EXPECT_EQ(WriteBatchOutputImage(project_), u"");
}

TEST_F(ImageWriter, DiskOnTheTemplateOfItsPageCount) {
  core::g_target = 1;
  core::g_extraPageCount = 1;
  FillPage(0, 3000);
  FillPage(1, 20);
  EXPECT_EQ(asm_test::Bytes(WriteBatchOutputImage(project_)), folder_ + "/demo.dsk");
  std::string disk = Read(folder_ + "/demo.dsk");
  std::string templ = Read(isa_test::BuildDataFolder() + "/default2.dsk");
  ASSERT_EQ(disk.size(), templ.size());
  EXPECT_EQ(asm_test::Hex(disk.substr(0x2000, 8)), "FE 00 80 B7 8B 00 80 00");
  EXPECT_EQ(asm_test::Hex(disk.substr(0xE3C, 4)), "BF 0B 00 00");
  EXPECT_EQ(asm_test::Hex(disk.substr(0x6400, 8)), "FE 00 80 13 80 00 80 01");
  EXPECT_EQ(asm_test::Hex(disk.substr(0xE5C, 4)), "1B 00 00 00");
  // The boot sector and the page files' entries up to their sizes are the
  // template's; the FAT chains now fit the files.
  EXPECT_EQ(disk.substr(0, 0x200), templ.substr(0, 0x200));
  EXPECT_EQ(disk.substr(0xE00, 0x3C), templ.substr(0xE00, 0x3C));
  EXPECT_EQ(asm_test::Hex(disk.substr(0x200, 9)), "F9 FF FF FF 4F 00 05 F0 FF");

  // The second build uses the first one's disk as its template.
  platform::WriteFileBytes(folder_ + "/demo.dsk", disk + "TAIL");
  FillPage(0, 5);
  WriteBatchOutputImage(project_);
  disk = Read(folder_ + "/demo.dsk");
  EXPECT_EQ(disk.substr(disk.size() - 4), "TAIL");
  EXPECT_EQ(asm_test::Hex(disk.substr(0xE3C, 2)), "0C 00");
}

TEST_F(ImageWriter, MissingOrShortTemplateWritesNoImage) {
  core::g_target = 1;
  core::g_buildFailed = false;
  {
    asm_test::DataFolderOverride data(folder_);
    EXPECT_EQ(WriteBatchOutputImage(project_), u"");
  }
  EXPECT_TRUE(core::g_buildFailed);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/demo.dsk"));

  std::string disk(0x3000, '\0');
  std::string problem;
  core::g_extraPageCount = 0;
  FillPage(0, 10);
  EXPECT_FALSE(BuildDiskImage(disk, 0, problem));
  EXPECT_EQ(problem, "the template disk is too short");
}

// The template disks hold, for n pages, the loader and n page files laid out
// where the writer puts the pages; mtools reads the written files back.
TEST_F(ImageWriter, TemplateDisksAndWrittenFilesReadBackWithMtools) {
  if (!isa_test::ToolInstalled("mdir") || !isa_test::ToolInstalled("mcopy")) GTEST_SKIP() << "mtools missing";
  const std::string env = "MTOOLS_SKIP_CHECK=1 ";
  for (int pages = 1; pages <= kPageCount; ++pages) {
    std::string templ = isa_test::BuildDataFolder() + "/default" + std::to_string(pages) + ".dsk";
    std::string out;
    ASSERT_EQ(isa_test::RunCommand(env + "mdir -b -i '" + templ + "' ::", &out), 0) << out;
    std::string expected = "::/AUTOEXEC.BAS\n";
    for (int k = 0; k < pages; ++k) expected += "::/PAGE" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".BIN\n";
    EXPECT_EQ(out, expected) << templ;
  }
  core::g_target = 1;
  core::g_extraPageCount = 2;
  FillPage(0, 100);
  FillPage(1, 16384);
  FillPage(2, 1);
  WriteBatchOutputImage(project_);
  for (int k = 0; k <= 2; ++k) {
    std::string name = "PAGE0" + std::to_string(k) + ".BIN", out;
    std::string copy = folder_ + "/" + name;
    ASSERT_EQ(isa_test::RunCommand(env + "mcopy -i '" + folder_ + "/demo.dsk' ::" + name + " '" + copy + "'", &out), 0)
        << out;
    std::string file = Read(copy);
    ASSERT_EQ(file.size(), static_cast<size_t>(g_pageLengths[k] + 7)) << name;
    EXPECT_EQ(static_cast<unsigned char>(file[0]), 0xFE);
    for (int i = 0; i < g_pageLengths[k]; ++i)
      ASSERT_EQ(static_cast<unsigned char>(file[7 + i]), (k + i) & 255) << name << " byte " << i;
  }
}

// An image the build starts again from the template: its volume label moves
// into the new image with its files; a damaged image's files and label are
// named as left in the backup (ten files, then a count); a folder's entries
// past its end mark, which DOS does not see, stay behind.
TEST_F(ImageWriter, WhatADiskStartedAgainLeavesBehindIsNamed) {
  if (!isa_test::ToolInstalled("mcopy") || !isa_test::ToolInstalled("mlabel")) GTEST_SKIP() << "mtools missing";
  const std::string image = folder_ + "/demo.dsk", mtools = "MTOOLS_SKIP_CHECK=1 ", on = " -i '" + image + "' ";
  auto run = [&](const std::string& command) {
    std::string out;
    EXPECT_EQ(isa_test::RunCommand(mtools + command, &out), 0) << command << "\n" << out;
    return out;
  };
  // Files named on the host as they go onto the disk.
  auto copy = [&](const std::vector<std::string>& names, const std::string& to) {
    std::string list;
    for (const std::string& name : names) {
      platform::WriteFileBytes(folder_ + "/" + name, "bytes of " + name);
      list += " '" + folder_ + "/" + name + "'";
    }
    run("mcopy" + on + list + " " + to);
  };
  auto put = [&](const std::string& name, const std::string& bytes) {
    platform::WriteFileBytes(folder_ + "/" + name, bytes);
    run("mcopy -o" + on + " '" + folder_ + "/" + name + "' ::");
  };
  // Another tool's names: the 11 bytes of the root's entry in lower case.
  auto lower = [&](const std::string& name11) {
    std::string d = Read(image);
    const size_t at = d.find(name11, 0xE00);
    ASSERT_LT(at, 0x1C00u) << name11;
    for (size_t i = at; i < at + 11; ++i) d[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(d[i])));
    platform::WriteFileBytes(image, d);
  };
  const std::string ownLoader = "10 PRINT \"HI\"\r\n";
  auto build = [&](int pages) {
    core::g_extraPageCount = pages - 1;
    for (int p = 0; p < pages; ++p) FillPage(p, 100);
    ::testing::internal::CaptureStdout();
    const String written = WriteBatchOutputImage(project_);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(platform::NarrowToBytes(written), image) << out;
    return out;
  };
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("F" + std::to_string(100 + i) + ".DAT");
  struct Case {
    const char* name;
    std::function<void()> prepare;  // on the one-page image the first build wrote
    int pages;                      // of the second build
    std::string why, note;
    std::string ownLoader = "";     // where the user's own AUTOEXEC.BAS goes
  } cases[] = {
      {"another page count, a label",
       [&] {
         copy({"SAVE.DAT"}, "::");
         run("mlabel" + on + "::MYDISK");
       },
       2, " holds 1 page files, the build has 2",
       "; its other files move over (SAVE.DAT); its volume label MYDISK moves over"},
      {"second FAT differs in a free entry",
       [&] {
         copy({"SAVE.DAT"}, "::");
         run("mlabel" + on + "::MYDISK");
         std::string d = Read(image);
         d[0x200 + 3 * 512 + 1000] = 0x12;  // far past the files' clusters
         platform::WriteFileBytes(image, d);
       },
       1, " is damaged (the copies of the FAT differ)",
       "; its other files are left in the backup (SAVE.DAT); its volume label MYDISK is left in the backup"},
      {"cut short by one byte",
       [&] {
         copy(twelve, "::");
         std::string d = Read(image);
         d.pop_back();
         platform::WriteFileBytes(image, d);
       },
       1, " is damaged (the boot sector names more sectors than the image has)",
       "; its other files are left in the backup (F101.DAT, F102.DAT, F103.DAT, F104.DAT, F105.DAT, F106.DAT, "
       "F107.DAT, F108.DAT, F109.DAT, F110.DAT and 2 more)"},
      {"no root to read",
       [&] {
         std::string d = Read(image);
         d.resize(0x600);  // the boot sector and part of the FAT
         platform::WriteFileBytes(image, d);
       },
       1, " is damaged (the boot sector names more sectors than the image has)",
       "; its root directory cannot be read: any files it holds are left in the backup"},
      // A user's own disk with a page file of the right name but no loader
      // would start nothing: the loader comes from the template, the user's
      // page file stays in the backup.
      {"a user's disk without the loader",
       [&] {
         std::filesystem::remove(image);
         run("mformat -C -f 720" + on + "::");
         copy({"GAME.BAS", "PAGE00.BIN"}, "::");
       },
       1, " has no AUTOEXEC.BAS to load and start the program", "; its other files move over (GAME.BAS)"},
      // A user's own AUTOEXEC.BAS is no loader: it would run, and never
      // load the pages. It moves over under a free name. mtools writes
      // lower-case names as upper-case DOS names (with case flags, or a long
      // name for mixed case).
      {"a user's disk with its own AUTOEXEC.BAS",
       [&] {
         std::filesystem::remove(image);
         run("mformat -C -f 720" + on + "::");
         put("AUTOEXEC.BAS", ownLoader);
         copy({"GAME.BAS", "PAGE00.BIN"}, "::");
       },
       1, " holds an AUTOEXEC.BAS that is not the build's loader and would not start the program",
       "; its other files move over (GAME.BAS); its own AUTOEXEC.BAS moves over renamed AUTOEXEC.OLD, as the "
       "template's AUTOEXEC.BAS takes its name",
       "AUTOEXEC.OLD"},
      {"the same in lower case, AUTOEXEC.OLD taken",
       [&] {
         std::filesystem::remove(image);
         run("mformat -C -f 720" + on + "::");
         put("autoexec.bas", ownLoader);
         copy({"Game.Bas", "page00.bin", "AUTOEXEC.OLD"}, "::");
       },
       1, " holds an AUTOEXEC.BAS that is not the build's loader and would not start the program",
       "; its other files move over (GAME.BAS, AUTOEXEC.OLD); its own AUTOEXEC.BAS moves over renamed AUTOEXE1.OLD, "
       "as the template's AUTOEXEC.BAS takes its name",
       "AUTOEXE1.OLD"},
      {"the same, the names' own bytes in lower case",
       [&] {
         std::filesystem::remove(image);
         run("mformat -C -f 720" + on + "::");
         put("AUTOEXEC.BAS", ownLoader);
         copy({"PAGE00.BIN"}, "::");
         lower("AUTOEXECBAS");
         lower("PAGE00  BIN");
       },
       1, " holds an AUTOEXEC.BAS that is not the build's loader and would not start the program",
       "; its own autoexec.bas moves over renamed AUTOEXEC.OLD, as the template's AUTOEXEC.BAS takes its name",
       "AUTOEXEC.OLD"},
      // The build's own files where it does not write them: the loader is
      // the template's again, nothing of the old one moves over.
      {"the build's own disk, its names' bytes in lower case",
       [&] {
         lower("AUTOEXECBAS");
         lower("PAGE00  BIN");
       },
       1, " does not list its loader and page files as the template disk does (names in upper case, the page files "
       "in order from the second entry)",
       ""},
      {"the build's own disk, its page file copied back after a data file",
       [&] {
         run("mdel" + on + "::PAGE00.BIN");
         copy({"SAVE.DAT", "PAGE00.BIN"}, "::");
       },
       1, " does not list its loader and page files as the template disk does (names in upper case, the page files "
       "in order from the second entry)",
       "; its other files move over (SAVE.DAT)"},
      // Page files wherever the directory lists them are counted; one the
      // build does not write is the old program's, never a user's file.
      {"a user's disk with two page files, no loader",
       [&] {
         std::filesystem::remove(image);
         run("mformat -C -f 720" + on + "::");
         copy({"page00.bin", "PAGE01.BIN"}, "::");
       },
       1, " has no AUTOEXEC.BAS to load and start the program, and holds 2 page files, the build has 1",
       "; the page files the build does not write are left in the backup (PAGE01.BIN)"},
      {"the build's own disk of more pages",
       [&] {
         build(2);
         std::filesystem::remove(image + ".bak");
         copy({"SAVE.DAT"}, "::");
       },
       1, " holds 2 page files, the build has 1",
       "; its other files move over (SAVE.DAT); the page files the build does not write are left in the backup "
       "(PAGE01.BIN)"},
  };
  core::g_target = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"/demo.dsk", "/demo.dsk.bak"}) std::filesystem::remove(folder_ + name);
    build(1);
    c.prepare();
    const std::string old = Read(image);
    EXPECT_EQ(build(c.pages), "The existing disk image " + image + c.why + ": it starts again from " +
                                  DiskTemplatePath(c.pages - 1) + c.note + "; the old image is kept as " + image +
                                  ".bak\nCREATE DISK... " + image + "\n\n");
    EXPECT_TRUE(Read(image + ".bak") == old);
    const std::string label = run("mlabel -s" + on + "::");
    EXPECT_EQ(label.find("MYDISK") != std::string::npos, c.pages == 2) << label;
    // The image starts: the template's loader and the build's pages alone.
    const std::string listing = run("mdir -b" + on + "::");
    EXPECT_EQ(listing.rfind("::/AUTOEXEC.BAS\n::/PAGE00.BIN\n", 0), 0u);
    size_t pageFiles = 0;
    for (size_t at = listing.find("::/PAGE"); at != std::string::npos; at = listing.find("::/PAGE", at + 1)) ++pageFiles;
    EXPECT_EQ(pageFiles, static_cast<size_t>(c.pages)) << listing;
    EXPECT_EQ(run("mtype" + on + "::AUTOEXEC.BAS"), run("mtype -i '" + DiskTemplatePath(c.pages - 1) + "' ::AUTOEXEC.BAS"));
    EXPECT_NE(run("mtype" + on + "::PAGE00.BIN"), "bytes of PAGE00.BIN");
    if (c.ownLoader.empty()) EXPECT_EQ(listing.find(".OLD"), std::string::npos) << listing;
    else EXPECT_EQ(run("mtype" + on + "::" + c.ownLoader), ownLoader);
    // The image can start now: the next build updates it in place.
    EXPECT_EQ(build(c.pages), "CREATE DISK... " + image + "\n\n");
    EXPECT_FALSE(std::filesystem::exists(image + ".bak2"));
  }

  // A folder whose first file's entry became its end mark: the second file,
  // past it, does not come along with its old clusters.
  std::filesystem::remove(image);
  build(1);
  run("mmd" + on + "::SUB");
  copy({"A.DAT", "B.DAT"}, "::SUB");
  std::vector<DiskEntry> entries;
  std::string problem;
  ASSERT_TRUE(ReadDiskEntries(Read(image), nullptr, entries, problem)) << problem;
  ASSERT_EQ(entries.back().Name(), "SUB");
  std::string d = Read(image);
  const size_t sub = d.find(entries.back().data);  // the folder's directory on the disk
  ASSERT_NE(sub, std::string::npos);
  ASSERT_EQ(d.substr(sub + 64, 5), "A    ");
  d[sub + 64] = 0;
  platform::WriteFileBytes(image, d);
  build(2);
  EXPECT_EQ(run("mdir -b" + on + "::SUB"), "");
  entries.clear();
  ASSERT_TRUE(ReadDiskEntries(Read(image), nullptr, entries, problem)) << problem;
  ASSERT_EQ(entries.back().Name(), "SUB");
  EXPECT_EQ(entries.back().data.substr(64).find_first_not_of('\0'), std::string::npos);
}

}  // namespace

namespace {

// The old disk image a build carries files from may be anything: the reader
// refuses what is not a sound FAT12 disk instead of reading past its end or
// for ever.
TEST(DiskEntries, BrokenDisksAreRefused) {
  std::string templ = isa_test::BuildDataFolder() + "/default1.dsk";
  std::string disk = platform::LoadFileBytes(templ).value_or("");
  ASSERT_EQ(disk.size(), 737280u);
  auto keepAll = [](const std::string&) { return true; };
  std::vector<assembler::DiskEntry> entries;
  std::string problem;
  ASSERT_TRUE(assembler::ReadDiskEntries(disk, keepAll, entries, problem)) << problem;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name(), "AUTOEXEC.BAS");
  EXPECT_EQ(entries[1].data.size(), 17408u);
  // A third root entry, a folder at cluster 400, which a test case fills.
  const size_t folderEntry = 0xE00 + 2 * 32, fat = 0x200;
  // Folders at clusters 400, 401, ...: folder k holds `entries[k]`.
  auto withFolders = [&](const std::vector<std::string>& directories) {
    std::string d = disk;
    d.replace(folderEntry, 11, "TOP        ");
    d[folderEntry + 11] = 0x10;
    d[folderEntry + 26] = static_cast<char>(400 & 255);
    d[folderEntry + 27] = static_cast<char>(400 >> 8);
    for (size_t k = 0; k < directories.size(); ++k) {
      size_t c = 400 + k, at = fat + c * 3 / 2;  // each folder one cluster: the chain's end
      if (c & 1) {
        d[at] = static_cast<char>((d[at] & 0x0F) | 0xF0);
        d[at + 1] = static_cast<char>(0xFF);
      } else {
        d[at] = static_cast<char>(0xFF);
        d[at + 1] = static_cast<char>((d[at + 1] & 0xF0) | 0x0F);
      }
      d.replace(0x1C00 + (c - 2) * 1024, directories[k].size(), directories[k]);
    }
    return d;
  };
  auto entry = [](const char* name, int cluster) {
    std::string e(32, '\0');
    e.replace(0, 11, name);
    e[11] = 0x10;
    e[26] = static_cast<char>(cluster & 255);
    e[27] = static_cast<char>(cluster >> 8);
    return e;
  };
  // A folder that holds itself; and ten folders each holding the next one
  // twice, which would be read 2^10 times.
  std::vector<std::string> self{entry("SELF       ", 400)}, doubling;
  for (int k = 0; k < 10; ++k) doubling.push_back(entry("A          ", 401 + k) + entry("B          ", 401 + k));
  doubling.push_back(std::string());
  std::string looped = disk;
  looped[fat + 3] = 0x02;  // cluster 2 (AUTOEXEC.BAS) goes on to itself
  looped[fat + 4] = static_cast<char>(looped[fat + 4] & 0xF0);
  struct Case {
    std::string disk, problem;
  } cases[] = {
      {std::string(737280, '\0'), "no FAT boot sector"},
      {disk.substr(0, 40000), "the boot sector names more sectors than the image has"},
      {withFolders(self), "folders nested too deep"},
      {withFolders(doubling), "clusters shared by several files"},
      {looped, "the clusters of AUTOEXEC.BAS leave the disk or loop"},
  };
  for (const Case& c : cases) {
    entries.clear();
    problem.clear();
    EXPECT_FALSE(assembler::ReadDiskEntries(c.disk, keepAll, entries, problem));
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
