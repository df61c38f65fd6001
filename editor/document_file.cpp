// Loading and saving documents.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "asm/disassembler.h"
#include "core/text_helpers.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "editor/text_box.h"
#include "platform/files.h"

namespace editor {

String NormaliseLineEnds(const String& text);

namespace {

std::string Bytes(const String& s) { return platform::NarrowToBytes(s); }

// name.asm beside the binary, or name_1.asm, name_2.asm ... when that exists.
String FreeAsmPath(const String& binaryPath) {
  String stem = binaryPath.substr(0, binaryPath.size() - 3);
  String candidate = stem + u"asm";
  for (int k = 1; platform::GetPathType(Bytes(candidate)) != platform::PathType::Missing; ++k)
    candidate = stem.substr(0, stem.size() - 1) + u"_" + core::IntToText(k) + u".asm";
  return candidate;
}

String FileNamePart(const String& path) {
  size_t cut = path.find_last_of(u"/\\");
  return cut == String::npos ? path : path.substr(cut + 1);
}

}  // namespace

void c_Mytextbox::LoadFile(const String& p) {
  std::string bytesPath = Bytes(p);
  platform::PathType type = platform::GetPathType(bytesPath);
  if (type == platform::PathType::Missing) return;
  String ext = core::ToUpper(platform::WidenBytes(platform::ExtensionOfPath(bytesPath)));
  if (ext == u"ASM" || ext == u"Z80") mode = 1;
  if (ext == u"ROM" || ext == u"BIN") {
    if (type != platform::PathType::File) return;
    SetText(assembler::DisassembleBinaryFile(p));
    // The listing is a new document: it replaces no file until it is saved.
    path = FreeAsmPath(p);
    title = FileNamePart(path);
    modified = 1;
    mode = 1;
    return;
  }
  if (type != platform::PathType::File) return;
  std::optional<std::string> bytes = platform::LoadFileBytes(bytesPath);
  if (!bytes) return;
  String text = platform::WidenBytes(*bytes);
  // Files written with lone LF (or CR) line ends would be one long line.
  String normal = NormaliseLineEnds(text);
  SetText(normal);
  if (normal != text) modified = 1;
}

bool c_Mytextbox::SaveFile(const String& p) {
  size_t n = cells.size();
  while (n > 0 && cells[n - 1] == 0) --n;
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(cells[i] & 0xFF);

  // Written beside the file and renamed over it, so that a failed write
  // leaves the old file as it was; through a link, the file it points to.
  bool ok = platform::WriteFileBytes(Bytes(p), bytes);
  if (!ok) {
    if (g_messageBoxes)
      g_messageBoxes->ReqNotify(u"SAVE FAILED", u"The file " + p + u" could not be written; the changes are not saved.",
                                true);
    return false;
  }
  modified = 0;
  // Other views of this file that hold the same text are saved with it.
  if (p == path)
    for (c_Sheet* sheet : g_sheetList)
      for (auto& d : sheet->documents)
        if (d.get() != this && IsSameFile(d->path, path) && d->TextEnd() == TextEnd() &&
            std::equal(cells.begin(), cells.begin() + TextEnd(), d->cells.begin(),
                       [](int a, int b) { return (a & 0xFF) == (b & 0xFF); }))
          d->modified = 0;
  return true;
}

}  // namespace editor
