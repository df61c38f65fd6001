#pragma once
// The menu bar with the File, Edit, View and Project drop-downs: menus built
// from specification texts, hovering, opening and choosing, drawing, and the
// dispatch of the chosen items. The toolbar is in toolbar.h.
#include <functional>
#include <vector>

#include "app/toolbar.h"
#include "platform/text.h"

namespace app {

// Item flags.
constexpr int kMenuSeparatorAfter = 1;
constexpr int kMenuRecentList = 2;
constexpr int kMenuCheckItem = 4;

constexpr int kMenuBarHeight = 20;
constexpr int kMenuItemHeight = 20;
constexpr int kMenuSeparatorItemHeight = 22;
constexpr int kRecentRowHeight = 20;

class c_Menudoc {
 public:
  void Construct() { *this = c_Menudoc(); }
  // spec is "Title@Item+Item": an item ending in "/" has a separator after
  // it, one ending in ">" opens the recent-documents list (">/" for both),
  // one starting with "-" is a check item. Takes the next menu id and joins
  // g_menuList.
  c_Menudoc& Init(const String& spec);

  String title;
  std::vector<String> items;
  std::vector<int> itemFlags;
  std::vector<int> checkMarks;
  int width = 0;
  int id = 0;
  int chosen = -1;     // item clicked and not yet dispatched
  int hoverItem = -1;  // item under the mouse while open
  int subHover = -1;   // recent document under the mouse
};

extern std::vector<c_Menudoc*> g_menuList;  // bar order
extern c_Menudoc g_fileMenu, g_editMenu, g_viewMenu, g_projectMenu;
extern int g_nextMenuId;
extern int g_menuDropBottom;  // set by DrawMenuBar: below it the open menu closes
extern int g_menuClickLatch;  // 1 while a choice is pending or its button is held
extern bool g_quitRequested;  // File > Quit was confirmed: the shell ends the program

// The shell operations the menus and toolbar start. They default to the real
// ones; tests put recorders in their place.
struct MenuOperations {
  std::function<void()> newFile, openFile, closeDocument, saveDocument;
  std::function<bool()> confirmQuit;
  std::function<void(const String&)> openDocument, addRecentFile;
  std::function<void(const String& selected)> openFindDialog;
  std::function<void()> openSettingsDialog, openRenumDialog, openEmulatorDialog;
  std::function<void()> relayout, buildAndRun;

  MenuOperations();
};
extern MenuOperations g_menuOperations;

// The four menus in bar order (a fresh menu list), with the Project menu's
// Cartridge and Disk marks following core::g_target.
void CreateMenus();
// Hover, opening, closing and choosing; the recent-documents list and the
// target items act here, in the update of the click.
void UpdateMenuBar();
void DrawMenuBar();
// The previous update's choices, except Edit's Undo, Redo, Cut and Paste.
void DispatchMenuCommands();
// Edit's Undo, Redo, Cut and Paste on g_activeTextBox in the focused sheet's
// rectangle; consumes any Edit choice.
void DispatchEditMenuToPane();
// After UpdateMenuBar: true while a menu choice is pending or the button
// that made it is still held; the update then ends (the click never reaches
// the panes under the menu).
bool UpdateMenuClickLatch();
// A menu open or a title hovered: the panes get no input.
bool MenuOpenOrHovered();
// The non-empty entries of g_recentFiles, in order.
std::vector<String> ListRecentDocuments();
// core::g_target, with the Project menu's marks on Cartridge (0) or Disk (1).
void SelectTarget(int target);

}  // namespace app
