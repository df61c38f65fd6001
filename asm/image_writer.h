#pragma once
// The command-line build's image writer: a cartridge ROM or a disk image with
// one BLOAD file per page, beside the project file.
#include <string>

#include "platform/text.h"

namespace assembler {

// Offsets of the template disks: page k's BLOAD file.
constexpr int kDiskPageFileOffset = 0x2000;
constexpr int kDiskPageFileRoom = 0x4400;
constexpr int kBloadHeaderSize = 7;

// What sets the editor's writer apart from the command line's: the ROM size
// of a one-page build and where the messages go.
struct ImageWriterStyle {
  int singlePageRomSize;
  void (*print)(const String& text);
};
constexpr int kBatchSinglePageRomSize = 0x4000;
constexpr int kEditorSinglePageRomSize = 0x8000;

// The image of the build (core::g_target: 0 ROM, 1 disk) beside the
// document. Returns the written image's path, or the empty text when nothing
// was written (another target, a missing template, a file that cannot be
// created); failures are printed and set core::g_buildFailed.
String WriteImageBesideDocument(const String& documentPath, const ImageWriterStyle& style);
// The command-line build's writer: messages on standard output.
String WriteBatchOutputImage(const String& projectPath);

// Pieces, also used by tests: the image path beside the project, the ROM
// size for the last assembled page, and the disk image built on a template.
std::string ImagePathBesideProject(const String& projectPath, const char* extension);
// The data folder's template disk for a build of extraPages + 1 pages.
std::string DiskTemplatePath(int extraPages);
int RomImageSize(int lastPage, int singlePageRomSize = kBatchSinglePageRomSize);
// How many page files ("PAGE00  BIN", "PAGE01  BIN", ...) the disk's root
// lists, wherever and in any letter case.
int DiskPageFileCount(const std::string& disk);
bool BuildDiskImage(std::string& disk, int extraPages, std::string& problem);

}  // namespace assembler
