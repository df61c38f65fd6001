#pragma once
// The tabbed document panel, the document pointers the rest of the
// application works with, and twin views of one file.
#include <array>
#include <memory>
#include <vector>

#include "editor/text_box.h"

namespace editor {

class c_Sheet {
 public:
  c_Sheet() = default;
  // Takes the next sheet id, the default rectangle and a place in g_sheetList.
  c_Sheet& Init();
  ~c_Sheet();

  void Update();
  c_Mytextbox& OpenDocument(const String& path);
  // The close prompt and the removal of the active tab; false when the user
  // cancelled or the changes could not be saved (the tab stays).
  bool CloseActiveDocument();
  c_Mytextbox* ActiveDocument() const;
  // Label shown on a document's tab and its width in pixels.
  static String TabLabel(const c_Mytextbox& box);
  static int TabLabelWidth(const String& label);
  // The strip never scrolls past its last tab (no scrolled-away tab is left
  // out while there is room for it), and a tab that became active (opened,
  // clicked, left after a close) or a strip that narrowed shows the active
  // tab. The arrows may still scroll it out of view.
  void KeepTabsInView();

  int id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::unique_ptr<c_Mytextbox>> documents;
  int activeDocumentId = 0;
  int firstVisibleTab = 0;

 private:
  bool CloseDocument(size_t index);
  // What KeepTabsInView last brought into view.
  int shownActiveId_ = -1, shownWidth_ = -1;
  size_t shownCount_ = 0;
};

extern std::vector<c_Sheet*> g_sheetList;
extern std::array<c_Sheet*, 1> g_editorSheets;
extern int g_nextSheetId;
extern c_Mytextbox* g_activeTextBox;
extern c_Mytextbox* g_mainProjectBox;
extern int g_mainProjectId;
extern int g_focusSheetId;
// Pairs of views of one file: pair i is (g_twinFirst[i], g_twinSecond[i])
// for i < g_twinCount. The table grows with every pair, so however many
// views a file has, each is linked to the others.
extern std::vector<c_Mytextbox*> g_twinFirst, g_twinSecond;
extern int g_twinCount;

c_Mytextbox* CurrentDocument();
// Path of CurrentDocument(), the empty text when there is none; fits the
// compiler's document-path provider.
String CurrentDocumentPath();
// Two paths of one file however they are spelt ("./", links); paths of
// files not on disk only when they are equal.
bool IsSameFile(const String& a, const String& b);
void SyncTwinTextBox(c_Mytextbox& box);
// The other views of box's file: every document linked to it through the
// twin pairs, directly or through another view.
std::vector<c_Mytextbox*> TwinsOf(const c_Mytextbox& box);
void UpdateAllSheets();
// Back to the state of start-up (no sheets, no documents, no pairs).
void ResetEditorGlobals();

}  // namespace editor
