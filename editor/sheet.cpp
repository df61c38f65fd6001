#include "editor/sheet.h"

#include <algorithm>

#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/renumber.h"
#include "platform/files.h"

namespace editor {

std::vector<c_Sheet*> g_sheetList;
std::array<c_Sheet*, 1> g_editorSheets{};
int g_nextSheetId = 0;
c_Mytextbox* g_activeTextBox = nullptr;
c_Mytextbox* g_mainProjectBox = nullptr;
int g_mainProjectId = -1;
int g_focusSheetId = 0;
std::vector<c_Mytextbox*> g_twinFirst, g_twinSecond;
int g_twinCount = 0;

void ResetEditorGlobals() {
  g_sheetList.clear();
  g_editorSheets.fill(nullptr);
  g_nextSheetId = 0;
  g_nextDocumentId = 0;
  g_activeTextBox = nullptr;
  g_mainProjectBox = nullptr;
  g_mainProjectId = -1;
  g_focusSheetId = 0;
  g_twinFirst.clear();
  g_twinSecond.clear();
  g_twinCount = 0;
  g_findText.clear();
  g_replaceText.clear();
  g_renumStart = 10;
  g_renumStep = 10;
  g_input = InputState();
}

namespace {

// A view that goes leaves the pairs. The other views of its file stay
// linked through one of them: they share one undo history, and views that
// no longer followed each other would undo each other's typing.
void ForgetTwin(const c_Mytextbox& box) {
  const std::vector<c_Mytextbox*> others = TwinsOf(box);
  c_Mytextbox* heir = others.empty() ? nullptr : others.front();
  for (int i = 0; i < g_twinCount; ++i) {
    if (g_twinFirst[i] == &box) g_twinFirst[i] = heir;
    if (g_twinSecond[i] == &box) g_twinSecond[i] = heir;
    if (g_twinFirst[i] == g_twinSecond[i]) g_twinFirst[i] = g_twinSecond[i] = nullptr;
  }
}

}  // namespace

c_Sheet& c_Sheet::Init() {
  id = g_nextSheetId++;
  x = 200, y = 50, width = 600, height = 600;
  g_sheetList.push_back(this);
  return *this;
}

c_Sheet::~c_Sheet() {
  g_sheetList.erase(std::remove(g_sheetList.begin(), g_sheetList.end(), this), g_sheetList.end());
  for (auto& d : documents) {
    c_Mytextbox* box = d.get();
    if (g_activeTextBox == box) g_activeTextBox = nullptr;
    if (g_mainProjectBox == box) g_mainProjectBox = nullptr;
    ForgetTwin(*box);
  }
}

bool IsSameFile(const String& a, const String& b) {
  return a == b || platform::SameFile(platform::NarrowToBytes(a), platform::NarrowToBytes(b));
}

c_Mytextbox* CurrentDocument() { return g_mainProjectBox ? g_mainProjectBox : g_activeTextBox; }

String CurrentDocumentPath() {
  c_Mytextbox* d = CurrentDocument();
  return d ? d->path : String();
}

std::vector<c_Mytextbox*> TwinsOf(const c_Mytextbox& box) {
  // Pairs chain when a file is open in more than two tabs: every view
  // reached through them shows the same text.
  std::vector<const c_Mytextbox*> group{&box};
  for (size_t k = 0; k < group.size(); ++k)
    for (int i = 0; i < g_twinCount; ++i) {
      const c_Mytextbox* other = nullptr;
      if (g_twinFirst[i] == group[k])
        other = g_twinSecond[i];
      else if (g_twinSecond[i] == group[k])
        other = g_twinFirst[i];
      // A side whose document was closed is empty: the pair stays but links nothing.
      if (other && std::find(group.begin(), group.end(), other) == group.end()) group.push_back(other);
    }
  std::vector<c_Mytextbox*> twins;
  for (size_t k = 1; k < group.size(); ++k) twins.push_back(const_cast<c_Mytextbox*>(group[k]));
  return twins;
}

namespace {

// Where a place in the old text lies in the new one, when cells
// [from, oldTo) became [from, newTo): before the change it stays, after it
// it moves with the text, inside it goes to the change's start.
int FollowEdit(int at, int from, int oldTo, int newTo) {
  if (at <= from) return at;
  if (at >= oldTo) return at + (newTo - oldTo);
  return from;
}

}  // namespace

void SyncTwinTextBox(c_Mytextbox& box) {
  const int newEnd = box.TextEnd();
  for (c_Mytextbox* other : TwinsOf(box)) {
    // The span that changed, so that the other view's cursor, selection
    // and top line stay with the text they were on.
    const int oldEnd = other->TextEnd();
    int from = 0;
    while (from < oldEnd && from < newEnd && other->Char(from) == box.Char(from)) ++from;
    int same = 0;
    while (same < oldEnd - from && same < newEnd - from && other->Char(oldEnd - 1 - same) == box.Char(newEnd - 1 - same))
      ++same;
    const int oldTo = oldEnd - same, newTo = newEnd - same;
    const int oldLines = other->lineCount;
    const bool changeAboveView = from < other->lineStarts[std::clamp(other->topLine, 0, oldLines - 1)];

    other->cells = box.cells;
    other->RebuildLineIndex();
    other->modified = 1;
    const int end = other->TextEnd();
    for (int* at : {&other->cursor, &other->anchor, &other->selectionEnd}) {
      *at = std::clamp(FollowEdit(*at, from, oldTo, newTo), 0, end);
      // Never between the two cells of a line break.
      if (*at > 0 && other->Char(*at) == 10 && other->Char(*at - 1) == 13) --*at;
    }
    if (changeAboveView) other->topLine += other->lineCount - oldLines;
    other->ClampTopLine();
    other->ComputeCursorLine();
  }
}

void UpdateAllSheets() {
  std::vector<c_Sheet*> sheets = g_sheetList;  // closing may remove a sheet from the list
  for (c_Sheet* s : sheets)
    if (std::find(g_sheetList.begin(), g_sheetList.end(), s) != g_sheetList.end()) s->Update();
}

String c_Sheet::TabLabel(const c_Mytextbox& box) {
  String label;
  if (box.documentId == g_mainProjectId) label += u"  ";
  label += box.title;
  if (box.modified == 1) label += u"*";
  return label;
}

int c_Sheet::TabLabelWidth(const String& label) {
  if (g_shellHooks.tabLabelWidth) return g_shellHooks.tabLabelWidth(label);
  return 8 * static_cast<int>(label.size());
}

c_Mytextbox* c_Sheet::ActiveDocument() const {
  for (auto& d : documents)
    if (d->documentId == activeDocumentId) return d.get();
  return nullptr;
}

c_Mytextbox& c_Sheet::OpenDocument(const String& path) {
  activeDocumentId = g_nextDocumentId;
  c_Mytextbox* twin = nullptr;
  for (c_Sheet* s : g_sheetList)
    for (auto& d : s->documents)
      if (IsSameFile(d->path, path)) twin = d.get();
  auto box = std::make_unique<c_Mytextbox>();
  box->Open(path);
  c_Mytextbox& ref = *box;
  documents.push_back(std::move(box));
  g_activeTextBox = &ref;
  if (twin) {
    // The slot of a pair whose views were both closed is free again; with
    // none free the table grows.
    int slot = 0;
    while (slot < g_twinCount && (g_twinFirst[slot] || g_twinSecond[slot])) ++slot;
    if (slot == g_twinCount) {
      g_twinFirst.push_back(nullptr);
      g_twinSecond.push_back(nullptr);
      ++g_twinCount;
    }
    g_twinFirst[slot] = twin;
    g_twinSecond[slot] = &ref;
    // The views show one text with one undo history: the open one's, with
    // its unsaved changes, which the file on disk does not hold yet.
    ref.cells = twin->cells;
    ref.RebuildLineIndex();
    ref.modified = twin->modified;
    ref.undo = twin->undo;
  }
  return ref;
}

bool c_Sheet::CloseActiveDocument() {
  for (size_t i = 0; i < documents.size(); ++i)
    if (documents[i]->documentId == activeDocumentId) return CloseDocument(i);
  return false;
}

bool c_Sheet::CloseDocument(size_t index) {
  c_Mytextbox* box = documents[index].get();
  if (box->modified == 1) {
    // Without a message box nobody can be asked: the changes are kept.
    int answer = g_messageBoxes ? g_messageBoxes->ReqConfirm(
                                      u"SAVE PROJECT",
                                      u"Do you want to save the changes to the project " + box->title + u"?", true)
                                : -1;
    if (answer == -1) return false;
    // A save that failed keeps the tab, so the changes are not lost.
    if (answer == 1 && !box->SaveFile(box->path)) return false;
  }
  if (g_mainProjectBox == box) g_mainProjectBox = nullptr;
  g_activeTextBox = nullptr;
  ForgetTwin(*box);
  documents.erase(documents.begin() + static_cast<long>(index));
  for (auto& d : documents) {
    activeDocumentId = d->documentId;
    g_activeTextBox = d.get();
  }
  if (documents.empty() && id > 0)
    g_sheetList.erase(std::remove(g_sheetList.begin(), g_sheetList.end(), this), g_sheetList.end());
  return true;
}

void c_Sheet::KeepTabsInView() {
  const int count = static_cast<int>(documents.size());
  if (count == 0) {
    firstVisibleTab = 0;
    return;
  }
  // The tabs take their label and 40 pixels each; the right 42 pixels of
  // the strip belong to the arrows.
  std::vector<int> widths(documents.size());
  for (size_t i = 0; i < documents.size(); ++i) widths[i] = TabLabelWidth(TabLabel(*documents[i])) + 40;
  const int room = width - 42;
  int lastFirst = count - 1;
  for (int used = widths[lastFirst]; lastFirst > 0 && used + widths[lastFirst - 1] <= room;)
    used += widths[--lastFirst];
  firstVisibleTab = std::clamp(firstVisibleTab, 0, lastFirst);
  if (activeDocumentId == shownActiveId_ && documents.size() == shownCount_ && width == shownWidth_) return;
  shownActiveId_ = activeDocumentId;
  shownCount_ = documents.size();
  shownWidth_ = width;
  int active = -1;
  for (int i = 0; i < count; ++i)
    if (documents[i]->documentId == activeDocumentId) active = i;
  if (active < 0) return;
  if (active < firstVisibleTab) {
    firstVisibleTab = active;
    return;
  }
  int used = 0;
  for (int i = firstVisibleTab; i <= active; ++i) used += widths[i];
  while (firstVisibleTab < active && used > room) used -= widths[firstVisibleTab++];
}

void c_Sheet::Update() {
  const InputState& in = g_input;
  KeepTabsInView();
  int tabX = x, end = x;
  for (size_t i = 0; i < documents.size(); ++i) {
    c_Mytextbox& doc = *documents[i];
    int w = TabLabelWidth(TabLabel(doc));
    if (static_cast<int>(i) >= firstVisibleTab) {
      if (in.mouseClicked && in.mouseX <= x + width - 44) {
        bool onTab = tabX < in.mouseX && in.mouseX < tabX + w + 38 && y < in.mouseY && in.mouseY < y + 20;
        if (doc.documentId == activeDocumentId) {
          if (tabX + w + 20 < in.mouseX && in.mouseX < tabX + w + 34 && y + 2 < in.mouseY && in.mouseY < y + 18) {
            // A close ends the tab loop before the focus is taken.
            if (!CloseDocument(i)) return;
            break;
          }
        } else if (onTab) {
          activeDocumentId = doc.documentId;
        }
        if (onTab) g_focusSheetId = id;
      }
      tabX += w + 40;
    }
    end += w + 40;
  }

  if ((end > x + width - 42 || firstVisibleTab > 0) && in.mouseClicked) {
    if (x + width - 40 < in.mouseX && in.mouseX < x + width - 22 && y + 1 < in.mouseY && in.mouseY < y + 19)
      firstVisibleTab = std::max(firstVisibleTab - 1, 0);
    if (x + width - 20 < in.mouseX && in.mouseX < x + width - 2 && y + 1 < in.mouseY && in.mouseY < y + 19 &&
        tabX > x + width - 42)
      ++firstVisibleTab;
  }

  if (c_Mytextbox* doc = ActiveDocument()) doc->HandleMouse(x, y, width, height, id);

  if (g_focusSheetId != id) return;
  c_Mytextbox* doc = ActiveDocument();
  if (!doc) return;
  doc->HandleKeyboard(x, y, width, height);
  g_activeTextBox = doc;
  if (id == 0 && in.PressesWith(kKeyK, kModCtrl) % 2 == 1) {
    if (g_mainProjectId == doc->documentId) {
      g_mainProjectBox = nullptr;
      g_mainProjectId = -1;
    } else {
      g_mainProjectId = doc->documentId;
    }
  }
  if (doc->documentId == g_mainProjectId) g_mainProjectBox = doc;
  if (g_shellHooks.toolbarEditCommand) g_shellHooks.toolbarEditCommand(x, y, width, height, *doc);
}

}  // namespace editor
