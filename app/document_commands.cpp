#include "app/document_commands.h"

#include <algorithm>

#include "app/requesters.h"
#include "app/settings_file.h"
#include "app/ui_state.h"
#include "core/text_helpers.h"
#include "editor/sheet.h"
#include "platform/files.h"

namespace app {

// The in-window requester understands the filters, so they are kept here too.
const char16_t* const kNewFileFilter = u"MSX Project(*.msxproj):msxproj;Assembler(*.asm *.z80):asm,z80";
const char16_t* const kOpenFileFilter =
    u"MSX Project(*.msxproj):msxproj;Assembler(*.asm *.z80):asm,z80;Binary(*.bin *.rom):bin,rom";

namespace {

std::string Bytes(const String& s) { return platform::NarrowToBytes(s); }

// The view goes with the cursor: a cursor off screen would take the
// typing out of sight.
void MoveCursorToStart(editor::c_Mytextbox& box) {
  box.selectionEnd = box.anchor = box.cursor = box.drawnCursor = 0;
  box.topLine = 0;
  box.scrollX = 0;
  box.ComputeCursorLine();
}

// Twins hold the same text: once one is saved the others are saved as well.
bool SaveDocument(editor::c_Mytextbox& box) { return box.SaveFile(box.path); }

// The same file however either path is spelt: relative, with "./", through a link.
bool ShowsFile(const editor::c_Mytextbox& box, const String& path) {
  return editor::IsSameFile(box.path, path);
}

bool IsOpen(const String& path) {
  for (editor::c_Sheet* sheet : editor::g_sheetList)
    for (auto& d : sheet->documents)
      if (ShowsFile(*d, path)) return true;
  return false;
}

}  // namespace

String NewFileContent(const String& path) {
  String ext = core::ToUpper(platform::WidenBytes(platform::ExtensionOfPath(Bytes(path))));
  String comment = ext == u"ASM" || ext == u"Z80" ? u";" : u"'";
  // A line break in the path would end the comment.
  return comment + platform::VisibleText(path, false) + u"\r\n\r\n";
}

void NewFileDialog() {
  editor::c_Sheet* sheet = editor::g_editorSheets[0];
  if (!sheet) return;
  String path = ReqFile(u"New File", kNewFileFilter, true, String());
  if (path.empty()) return;
  platform::PathType type = platform::GetPathType(Bytes(path));
  if (type == platform::PathType::Folder) {
    ReqNotify(u"NEW FILE", platform::VisibleText(path, false) + u" is a folder.", true);
    return;
  }
  bool open = IsOpen(path);
  if (open || type == platform::PathType::File) {
    String text = u"The file " + platform::VisibleText(path, false) +
                  (open ? u" is open and will be replaced by an empty one." : u" already exists.") +
                  u" Do you want to overwrite it?";
    if (ReqConfirm(u"NEW FILE", text, true) != 1) return;
  }
  String content = NewFileContent(path);
  if (!platform::WriteFileBytes(Bytes(path), Bytes(content))) {
    ReqNotify(u"NEW FILE", u"The file " + platform::VisibleText(path, false) + u" could not be written.", true);
  } else {
    // Tabs that already show the file show what is on disk now.
    for (editor::c_Sheet* s : editor::g_sheetList)
      for (auto& d : s->documents)
        if (ShowsFile(*d, path)) {
          d->SetText(content);
          d->modified = 0;
          MoveCursorToStart(*d);
        }
  }
  sheet->OpenDocument(path);
}

void OpenFileDialog() {
  String path = ReqFile(u"Open File", kOpenFileFilter, false, String());
  if (path.empty() || platform::GetPathType(Bytes(path)) == platform::PathType::Missing) return;
  OpenDocumentFile(path);
  AddRecentFile(path);
}

void CloseCurrentDocument() {
  for (editor::c_Sheet* sheet : editor::g_sheetList)
    if (sheet->id == editor::g_focusSheetId) {
      sheet->CloseActiveDocument();
      return;
    }
}

void SaveCurrentDocument() {
  editor::c_Mytextbox* box = editor::g_activeTextBox;
  if (box && box->modified == 1) SaveDocument(*box);
}

bool ConfirmSaveAllOnQuit() {
  if (editor::c_Sheet* sheet = editor::g_editorSheets[0])
    for (auto& d : sheet->documents) {
      if (d->modified != 1) continue;
      int answer = ReqConfirm(u"SAVE PROJECT", u"Do you want to save the changes to the project " + d->title + u"?",
                              true);
      if (answer == -1) return false;
      // The save has told the user why it failed; the program stays open.
      if (answer == 1 && !SaveDocument(*d)) return false;
    }
  WriteSettingsFile();
  return true;
}

editor::c_Mytextbox* FindOpenDocument(const editor::c_Sheet& sheet, const String& path) {
  for (auto d = sheet.documents.rbegin(); d != sheet.documents.rend(); ++d)
    if (ShowsFile(**d, path)) return d->get();
  return nullptr;
}

void OpenDocumentFile(const String& path) {
  editor::c_Sheet* sheet = editor::g_editorSheets[0];
  if (!sheet) return;
  editor::c_Mytextbox* open = FindOpenDocument(*sheet, path);
  if (!open) {
    sheet->OpenDocument(path);
    return;
  }
  sheet->activeDocumentId = open->documentId;
  MoveCursorToStart(*open);
}

void AddRecentFile(const String& path) {
  // An empty entry marks a free place.
  if (path.empty() || g_recentFiles.empty()) return;
  auto last = std::find(g_recentFiles.rbegin(), g_recentFiles.rend(), path);
  auto end = last != g_recentFiles.rend() ? last.base() - 1 : g_recentFiles.end() - 1;
  std::move_backward(g_recentFiles.begin(), end, end + 1);
  g_recentFiles[0] = path;
}

}  // namespace app
