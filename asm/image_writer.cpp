#include "asm/image_writer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "asm/asm_state.h"
#include "asm/image_writer_disk.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "platform/files.h"

namespace assembler {

namespace {

class Writer {
 public:
  explicit Writer(const ImageWriterStyle& style) : style_(style) {}
  String WriteDisk(const String& documentPath);
  // One attempt; `changed` when another program changed the image meanwhile
  // and nothing was written over it.
  String WriteDiskOnce(const std::string& path, bool& changed);
  String WriteRom(const String& documentPath);

 private:
  // Why the old image is not updated in place: damaged (it gives none of
  // its files), laid out differently from the template disk, without the
  // loader, or holding other page files than the build's (the texts are
  // empty for those).
  struct OldImage {
    std::string bytes, damage, layout;
  };
  // The new image `disk` (from the template) takes the old image's files;
  // the old image is kept under a backup name that was free. False, with
  // the failure printed, when nothing may be written.
  bool StartAgain(const std::string& path, const OldImage& old, std::string& disk, const std::string& templatePath);
  void PrintLine(const std::string& text) { style_.print(platform::WidenBytes(text)); }
  String Fail(const std::string& message) {
    PrintLine("ERROR: " + message + "\r\n");
    core::g_buildFailed = true;
    return String();
  }
  const ImageWriterStyle& style_;
  bool announced_ = false;
};

void PrintOnStandardOutput(const String& text) { core::StandardOutputLine(text); }

// A path in a message: its control bytes, line ends too, shown escaped.
std::string Shown(const std::string& path) { return core::OneLineBytes(path); }

void PutWord(std::string& disk, size_t at, int value) {
  disk[at] = static_cast<char>(value & 255);
  disk[at + 1] = static_cast<char>((value >> 8) & 255);
}


// The loader's page file k: "PAGEnn  BIN".
std::string PageFileName(int k) { return "PAGE" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "  BIN"; }

// One of the first `count` page files.
bool IsPageFileName(const std::string& name11, int count) {
  for (int k = 0; k < count; ++k)
    if (name11 == PageFileName(k)) return true;
  return false;
}

// What a new image does not take over from the old one, named: the files
// the old root lists (ten, then a count). `problem` is why a sound image's
// files could not be read; a damaged one's are not read at all.
std::string LeftInTheBackup(const std::string& problem, bool listed, const std::vector<std::string>& names,
                            const std::function<bool(const std::string&)>& carried) {
  std::vector<String> left;
  for (const std::string& name : names)
    if (carried(name)) left.push_back(platform::WidenBytes(ShortName(name)));
  const std::string unread = problem.empty() ? std::string() : "; its other files cannot be read (" + problem + ")";
  if (!listed) return unread + "; its root directory cannot be read: any files it holds are left in the backup";
  if (left.empty()) return unread;
  return unread + (unread.empty() ? "; its other files are" : " and are") + " left in the backup (" +
         platform::NarrowToBytes(core::ListedText(left)) + ")";
}

String Writer::WriteDisk(const String& documentPath) {
  std::string path = ImagePathBesideProject(documentPath, ".dsk");
  // Another program (mtools, an emulator) may write the image while the
  // build does: its change is never written over. The image is read again
  // and the build's pages go into the changed image, a few times at most.
  constexpr int kAttempts = 3;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    bool changed = false;
    String written = WriteDiskOnce(path, changed);
    if (!changed) return written;
    if (attempt < kAttempts)
      PrintLine("The disk image " + Shown(path) + " was changed by another program while the build wrote it: the build " +
                "writes its pages into the changed image\r\n");
  }
  return Fail("the disk image " + Shown(path) + " was changed by another program each of " + std::to_string(kAttempts) +
              " times the build wrote it; the build wrote nothing over it: build again once that program is done");
}

String Writer::WriteDiskOnce(const std::string& path, bool& changed) {
  int pages = core::g_extraPageCount + 1;
  std::string templatePath = DiskTemplatePath(core::g_extraPageCount);
  platform::LoadedFile templ = platform::LoadFile(templatePath);
  // An existing image is its own template, so a disk prepared by the user
  // keeps its other files, unless it is damaged, laid out differently from the
  // template (the pages have their places in that layout) or its page files
  // do not match the build: then the new image starts from the template,
  // taking over the old image's other files unless it is damaged.
  std::optional<std::string> disk;
  std::optional<OldImage> old;
  std::optional<platform::FileState> state;
  // A FIFO or device named as the image holds no disk to update.
  if (platform::GetPathType(path) != platform::PathType::Missing &&
      !platform::WrittenInPlace(platform::KindOfWriteTarget(path))) {
    // Loaded first: an image too large is refused by its size, unread.
    platform::LoadedFile existing = platform::LoadFile(path);
    if (!existing.ok()) return Fail(platform::NarrowToBytes(platform::LoadErrorMessage(existing.error, path)));
    state = platform::StateOfFile(path);
    // Changed between the two reads: read again.
    if (!state || state->size != existing.bytes.size() || state->hash != platform::HashOfBytes(existing.bytes)) {
      changed = true;
      return String();
    }
    std::string damage, layout = templ.ok() ? LayoutDifference(existing.bytes, templ.bytes) : std::string();
    bool bootSector = CheckBootSector(existing.bytes, damage);
    if (!bootSector || !CheckDisk(existing.bytes, damage)) {
      // Read by a layout the template does not have: the boot sector may be
      // what is wrong.
      if (bootSector && !layout.empty()) damage += "; " + layout;
      old = OldImage{std::move(existing.bytes), damage, std::string()};
    } else if (layout.empty() && DiskPageFileCount(existing.bytes) == pages &&
               RootHolds(existing.bytes, kDiskLoaderName)) {
      disk = std::move(existing.bytes);
    } else {
      old = OldImage{std::move(existing.bytes), std::string(), layout};
    }
  }
  if (disk) {
    templatePath = path;
  } else {
    if (!templ.ok()) return Fail("template disk: " + platform::NarrowToBytes(platform::LoadErrorMessage(templ.error, templatePath)));
    disk = std::move(templ.bytes);
  }
  std::string problem;
  if (!BuildDiskImage(*disk, core::g_extraPageCount, problem)) return Fail("the disk image " + Shown(templatePath) + ": " + problem);
  if (old && !StartAgain(path, *old, *disk, templatePath)) return String();
  if (!announced_) PrintLine("CREATE DISK... " + Shown(path) + "\r\n\r\n");
  announced_ = true;
  std::vector<platform::FileHolder> writers;
  if (!platform::ReplaceFileBytesIfUnchanged(path, *disk, state, changed, &writers)) {
    if (changed) return String();
    return Fail("cannot create the file " + Shown(path) + ": " + platform::LastWriteError());
  }
  // An emulator with the disk inserted, say: the build cannot wait for it,
  // and the user must know where its writes go.
  for (const platform::FileHolder& writer : writers)
    PrintLine("Warning: " + Shown(writer.name) + " (pid " + std::to_string(writer.pid) +
              ") still has the disk image " + Shown(path) +
              " open for writing: what it writes from now on goes into the old file and never reaches the new image; "
              "let it take the disk again (eject and insert it, or restart it)\r\n\r\n");
  return platform::WidenBytes(path);
}

bool Writer::StartAgain(const std::string& path, const OldImage& old, std::string& disk,
                        const std::string& templatePath) {
  // The template's own files (the loader) are the new build's; every other
  // file and folder of the old image moves over as it was.
  std::vector<std::string> templateNames = RootNames(disk);
  int oldPages = DiskPageFileCount(old.bytes);
  auto carried = [&](const std::string& name) {
    return !IsPageFileName(name, oldPages) && std::find(templateNames.begin(), templateNames.end(), name) == templateNames.end();
  };
  std::vector<DiskEntry> entries;
  std::string problem = old.damage, kept;
  // Nothing is taken from a damaged image: what it holds may be anything.
  bool read = old.damage.empty() && ReadDiskEntries(old.bytes, carried, entries, problem);
  // The label goes with the files, unless the template has one of its own.
  RootListing oldRoot, newRoot;
  const bool listed = ReadRootListing(old.bytes, oldRoot);
  ReadRootListing(disk, newRoot);
  const bool labelCarried = read && !oldRoot.label.empty() && newRoot.label.empty();
  if (labelCarried) entries.push_back(LabelEntry(oldRoot.label));
  if (read && !AddDiskEntries(disk, entries, problem)) {
    Fail("the new disk image cannot hold the files of " + Shown(path) + ": " + problem +
         "; nothing was written, the old image is as it was");
    return false;
  }
  // Never over an earlier backup: game.dsk.bak, then game.dsk.bak2, ...; the
  // backup is as private as the image.
  int mode = platform::FileModeBits(path);
  std::string backup;
  for (int n = 1; n <= 1000 && backup.empty(); ++n) {
    std::string candidate = path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
    bool exists = false;
    if (platform::WriteNewFileBytes(candidate, old.bytes, exists, mode)) backup = candidate;
    else if (!exists) {
      Fail("cannot create the file " + Shown(candidate) + ": " + platform::LastWriteError());
      return false;
    }
  }
  if (backup.empty()) {
    Fail("no free backup name for " + Shown(path) + " (" + Shown(path) + ".bak ... .bak1000 exist)");
    return false;
  }
  if (labelCarried) entries.pop_back();
  for (const DiskEntry& entry : entries) kept += (kept.empty() ? "" : ", ") + entry.Name();
  const int pages = core::g_extraPageCount + 1;
  std::string why = !old.damage.empty()  ? " is damaged (" + old.damage + ")"
                    : !old.layout.empty() ? " is laid out differently from the template disk (" + old.layout + ")"
                    : oldPages != pages   ? " holds " + std::to_string(oldPages) + " page files, the build has " +
                                              std::to_string(pages)
                                          : " has no " + ShortName(kDiskLoaderName) + " to load and start the program";
  std::string label;
  if (!oldRoot.label.empty())
    label = "; its volume label " + LabelText(oldRoot.label) +
            (labelCarried ? " moves over" : " is left in the backup");
  PrintLine("The existing disk image " + Shown(path) + why + ": it starts again from " + Shown(templatePath) +
            (read ? (kept.empty() ? std::string() : "; its other files move over (" + kept + ")")
                  : LeftInTheBackup(old.damage.empty() ? problem : std::string(), listed, oldRoot.names, carried)) +
            label + "; the old image is kept as " + Shown(backup) + "\r\n");
  return true;
}

String Writer::WriteRom(const String& documentPath) {
  std::string path = ImagePathBesideProject(documentPath, ".rom");
  PrintLine("CREATE ROM... " + Shown(path) + "\r\n\r\n");
  std::string rom(static_cast<size_t>(RomImageSize(core::g_currentPage, style_.singlePageRomSize)), '\0');
  for (size_t r = 0; r < rom.size() && kPageSize + r < g_memoryImage.size(); ++r)
    rom[r] = static_cast<char>(g_memoryImage[kPageSize + r] & 255);
  if (!platform::WriteFileBytes(path, rom))
    return Fail("cannot create the file " + Shown(path) + ": " + platform::LastWriteError());
  return platform::WidenBytes(path);
}

}  // namespace

std::string DiskTemplatePath(int extraPages) {
  return platform::JoinPath(platform::DataFolder(), "default" + std::to_string(extraPages + 1) + ".dsk");
}

std::string ImagePathBesideProject(const String& projectPath, const char* extension) {
  std::string path = platform::NarrowToBytes(projectPath);
  std::string name = platform::NarrowToBytes(core::StripExtension(platform::WidenBytes(platform::FileNameOfPath(path))));
  return platform::JoinPath(platform::FolderOfPath(path), name + extension);
}

int DiskPageFileCount(const std::string& disk) {
  std::vector<std::string> slots = RootSlots(disk);
  int count = 0;
  for (size_t slot = 1; slot < slots.size(); ++slot, ++count)
    if (slots[slot] != PageFileName(count)) break;
  return count;
}

int RomImageSize(int lastPage, int singlePageRomSize) {
  if (lastPage <= 0) return singlePageRomSize;
  return lastPage <= 7 ? 0x20000 : 0x40000;
}

bool BuildDiskImage(std::string& disk, int extraPages, std::string& problem) {
  if (extraPages < 0 || extraPages >= kPageCount) {
    problem = "no disk layout for " + std::to_string(extraPages + 1) + " pages";
    return false;
  }
  size_t needed = kDiskPageFileOffset + static_cast<size_t>(extraPages + 1) * kDiskPageFileRoom;
  if (disk.size() < needed) {
    problem = "the template disk is too short";
    return false;
  }
  // Each page file goes through the directory and the FAT, to its place in
  // the template when that is free: the user may have moved files around.
  std::vector<RootFileWrite> files;
  for (int k = 0; k <= extraPages; ++k) {
    int length = g_pageLengths[k];
    if (length < 0 || length > kDiskPageFileRoom - kBloadHeaderSize) {
      problem = "page " + std::to_string(k) + " does not fit its disk file";
      return false;
    }
    std::string file(static_cast<size_t>(kBloadHeaderSize + length), '\0');
    file[0] = static_cast<char>(0xFE);
    PutWord(file, 1, 0x8000);
    PutWord(file, 3, 0x8000 + length - 1);
    PutWord(file, 5, 0x8000);
    for (int b = 0; b < length; ++b) {
      size_t index = static_cast<size_t>(g_codeStartAddress) + static_cast<size_t>(k) * kPageSize + b;
      file[static_cast<size_t>(kBloadHeaderSize + b)] = index < g_memoryImage.size() ? static_cast<char>(g_memoryImage[index]) : 0;
    }
    files.push_back({static_cast<size_t>(k) + 1, std::move(file),
                     kDiskPageFileOffset + static_cast<size_t>(k) * kDiskPageFileRoom});
  }
  return WriteRootFiles(disk, files, problem);
}

String WriteImageBesideDocument(const String& documentPath, const ImageWriterStyle& style) {
  Writer writer(style);
  if (core::g_target == 1) return writer.WriteDisk(documentPath);
  if (core::g_target == 0) return writer.WriteRom(documentPath);
  return String();
}

String WriteBatchOutputImage(const String& projectPath) {
  return WriteImageBesideDocument(projectPath, {kBatchSinglePageRomSize, PrintOnStandardOutput});
}

}  // namespace assembler
