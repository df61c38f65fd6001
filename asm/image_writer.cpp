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

// The build's own files on an old image: its loader and its page files.
struct BuildFiles {
  enum Loader { kNone, kOther, kOurs } loader = kNone;
  int pages = 0;            // page files, wherever listed, in any letter case
  bool asTemplate = false;  // named and placed as the template's, no page file more
};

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
  // its files), laid out differently from the template disk, or not holding
  // the build's loader and page files as the template does (the texts are
  // empty for those).
  struct OldImage {
    std::string bytes, damage, layout;
    BuildFiles files;
  };
  // The new image `disk` (from the template) takes the old image's files;
  // the old image is kept under a backup name that was free. False, with
  // the failure printed, when nothing may be written.
  bool StartAgain(const std::string& path, const OldImage& old, std::string& disk, const std::string& templatePath);
  // The old image's entries as they go onto the new one: the build's own
  // loader dropped, a file of a name the template's files take renamed.
  // `kept` names the files that move over as they are, `renamed` tells the
  // rest.
  static void TakeOverNames(std::vector<DiskEntry>& entries, const std::string& disk, int oldPages, std::string& kept,
                            std::string& renamed);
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

// One of the first `count` page files, in any letter case.
bool IsPageFileName(const std::string& name11, int count = kPageCount) {
  for (int k = 0; k < count; ++k)
    if (SameName(name11, PageFileName(k))) return true;
  return false;
}

// The loader of the data folder's template disk for that many pages.
std::optional<std::string> TemplateLoader(int pages) {
  if (pages < 1 || pages > kPageCount) return std::nullopt;
  std::optional<std::string> disk = platform::LoadFileBytes(DiskTemplatePath(pages - 1));
  return disk ? RootFileBytes(*disk, kDiskLoaderName) : std::nullopt;
}

// An AUTOEXEC.BAS written by a build: the loader of the build's template
// disk or of the template for the old image's page count. Any other is the
// user's program.
bool IsOurLoader(const std::string& bytes, const std::string& templateDisk, int pages, int oldPages) {
  std::optional<std::string> loader = RootFileBytes(templateDisk, kDiskLoaderName);
  if (loader && *loader == bytes) return true;
  if (oldPages == pages) return false;
  loader = TemplateLoader(oldPages);
  return loader && *loader == bytes;
}

// What a sound image holds of a build of `pages` pages. Without a template
// to compare with, any AUTOEXEC.BAS passes for the loader.
BuildFiles FindBuildFiles(const std::string& disk, int pages, const std::string* templateDisk) {
  BuildFiles found;
  found.pages = DiskPageFileCount(disk);
  if (std::optional<std::string> loader = RootFileBytes(disk, kDiskLoaderName))
    found.loader = !templateDisk || IsOurLoader(*loader, *templateDisk, pages, found.pages) ? BuildFiles::kOurs
                                                                                            : BuildFiles::kOther;
  // The page files are written into the directory slots the template gives
  // them, under the upper-case names the loader asks for.
  const std::vector<std::string> names = RootNames(disk), slots = RootSlots(disk);
  found.asTemplate = found.pages == pages && slots.size() > static_cast<size_t>(pages) &&
                     std::find(names.begin(), names.end(), kDiskLoaderName) != names.end();
  for (int k = 0; found.asTemplate && k < pages; ++k) found.asTemplate = slots[k + 1] == PageFileName(k);
  return found;
}

// Why an image that is sound and laid out as the template is not updated in
// place.
std::string WhyNotInPlace(const BuildFiles& files, int pages) {
  std::vector<std::string> reasons;
  if (files.loader == BuildFiles::kNone)
    reasons.push_back("has no " + ShortName(kDiskLoaderName) + " to load and start the program");
  if (files.loader == BuildFiles::kOther)
    reasons.push_back("holds an " + ShortName(kDiskLoaderName) +
                      " that is not the build's loader and would not start the program");
  if (files.pages != pages)
    reasons.push_back("holds " + std::to_string(files.pages) + " page files, the build has " + std::to_string(pages));
  if (reasons.empty())
    reasons.push_back("does not list its loader and page files as the template disk does (names in upper case, the "
                      "page files in order from the second entry)");
  std::string why;
  for (const std::string& reason : reasons) why += (why.empty() ? " " : ", and ") + reason;
  return why;
}

// A name of the form NAME.OLD (NAM1.OLD, ...) that none of `taken` has, for
// a file whose own name the template's file takes; empty when there is none.
std::string FreeOldName(const std::string& name11, const std::vector<std::string>& taken) {
  std::string base = UpperName(name11.substr(0, 8));
  base.erase(base.find_last_not_of(' ') + 1);
  for (int n = 0; n <= 9; ++n) {
    std::string stem = n == 0 ? base : base.substr(0, 7) + static_cast<char>('0' + n);
    std::string candidate = stem + std::string(8 - stem.size(), ' ') + "OLD";
    if (std::none_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameName(t, candidate); }))
      return candidate;
  }
  return std::string();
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
  // template (the pages have their places in that layout), or its loader and
  // page files are not the build's as the template holds them (a disk of the
  // user's own AUTOEXEC.BAS would never load the pages): then the new image
  // starts from the template, taking over the old image's other files unless
  // it is damaged.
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
      old = OldImage{std::move(existing.bytes), damage, std::string(), BuildFiles()};
    } else {
      // A folder of the name of a page file the build writes is the user's:
      // neither written over nor renamed behind the user's back.
      RootListing root;
      ReadRootListing(existing.bytes, root);
      for (const std::string& folder : root.folders)
        if (IsPageFileName(folder.substr(0, 11), pages))
          return Fail("the disk image " + Shown(path) + ": " + NotAFileProblem(folder));
      BuildFiles files = FindBuildFiles(existing.bytes, pages, templ.ok() ? &templ.bytes : nullptr);
      if (layout.empty() && files.loader == BuildFiles::kOurs && files.asTemplate)
        disk = std::move(existing.bytes);
      else
        old = OldImage{std::move(existing.bytes), std::string(), layout, files};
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
  // The template's own files (the loader) are the new build's, and so are
  // the page files; every other file and folder of the old image moves over
  // as it was. One the template's file names (the user's own AUTOEXEC.BAS)
  // moves over under a free name.
  const int pages = core::g_extraPageCount + 1;
  std::vector<std::string> templateNames = RootNames(disk);
  auto inTemplate = [&](const std::string& name) {
    return std::any_of(templateNames.begin(), templateNames.end(), [&](const std::string& t) { return SameName(t, name); });
  };
  // A folder is never a page file: it moves over with the other files.
  RootListing oldRoot, newRoot;
  const bool listed = ReadRootListing(old.bytes, oldRoot);
  ReadRootListing(disk, newRoot);
  auto users = [&](const std::string& name) { return !IsPageFileName(name) || oldRoot.IsFolder(name); };
  // What a damaged image leaves in the backup: the user's files and folders.
  auto carried = [&](const std::string& name) {
    return oldRoot.IsFolder(name) || (!IsPageFileName(name) && !inTemplate(name));
  };
  std::vector<DiskEntry> entries;
  std::string problem = old.damage, kept, renamed;
  // Nothing is taken from a damaged image: what it holds may be anything.
  bool read = old.damage.empty() && ReadDiskEntries(old.bytes, users, entries, problem);
  if (read) TakeOverNames(entries, disk, old.files.pages, kept, renamed);
  // The label goes with the files, unless the template has one of its own.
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
  // Page files the build does not write belong to an old program: they stay
  // in the backup, named.
  std::string stale;
  for (const std::string& name : oldRoot.names)
    if (!users(name) && !IsPageFileName(name, pages)) stale += (stale.empty() ? "" : ", ") + ShortName(name);
  std::string why = !old.damage.empty()  ? " is damaged (" + old.damage + ")"
                    : !old.layout.empty() ? " is laid out differently from the template disk (" + old.layout + ")"
                                          : WhyNotInPlace(old.files, pages);
  std::string label;
  if (!oldRoot.label.empty())
    label = "; its volume label " + LabelText(oldRoot.label) +
            (labelCarried ? " moves over" : " is left in the backup");
  PrintLine("The existing disk image " + Shown(path) + why + ": it starts again from " + Shown(templatePath) +
            (read ? (kept.empty() ? std::string() : "; its other files move over (" + kept + ")") + renamed
                  : LeftInTheBackup(old.damage.empty() ? problem : std::string(), listed, oldRoot.names, carried)) +
            (old.damage.empty() && !stale.empty() ? "; the page files the build does not write are left in the backup (" +
                                                        stale + ")"
                                                  : std::string()) +
            label + "; the old image is kept as " + Shown(backup) + "\r\n");
  return true;
}

void Writer::TakeOverNames(std::vector<DiskEntry>& entries, const std::string& disk, int oldPages, std::string& kept,
                           std::string& renamed) {
  const int pages = core::g_extraPageCount + 1;
  const std::vector<std::string> templateNames = RootNames(disk);
  std::vector<std::string> taken = templateNames;
  for (const DiskEntry& entry : entries) taken.push_back(entry.slots.back().substr(0, 11));
  std::vector<DiskEntry> placed;
  for (DiskEntry& entry : entries) {
    const std::string name = entry.slots.back().substr(0, 11);
    auto clash = std::find_if(templateNames.begin(), templateNames.end(),
                              [&](const std::string& t) { return SameName(t, name); });
    if (clash == templateNames.end()) {
      kept += (kept.empty() ? "" : ", ") + entry.Name();
      placed.push_back(std::move(entry));
      continue;
    }
    if (!entry.folder && SameName(name, kDiskLoaderName) && IsOurLoader(entry.data, disk, pages, oldPages)) continue;
    const std::string free = FreeOldName(name, taken);
    renamed += "; its own " + entry.Name() +
               (free.empty() ? " is left in the backup" : " moves over renamed " + ShortName(free)) +
               ", as the template's " + ShortName(*clash) + " takes its name";
    if (free.empty()) continue;
    // A long name would give the old name back; the case flags belong to it.
    std::string slot = entry.slots.back();
    slot.replace(0, 11, free);
    slot[12] = 0;
    entry.slots.assign(1, slot);
    taken.push_back(free);
    placed.push_back(std::move(entry));
  }
  entries.swap(placed);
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
  // The label named as a page file counts too: writing the pages in place
  // names it as what stops the build. A folder is never a page file.
  const std::vector<std::string> slots = RootSlots(disk);
  RootListing listing;
  ReadRootListing(disk, listing);
  auto pageFiles = [](const std::vector<std::string>& names) {
    return static_cast<int>(
        std::count_if(names.begin(), names.end(), [](const std::string& name) { return IsPageFileName(name.substr(0, 11)); }));
  };
  return pageFiles(slots) - pageFiles(listing.folders);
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
