/*
 * A text-drawn menu bar with four drop-down menus built from spec strings, a recent-documents list
 * and check-marked target items. In each frame, UpdateMenuBar turns the mouse into hover, open and
 * chosen state and DrawMenuBar draws from that state (and can close menus). DispatchMenuCommands
 * then acts on File, View, Project, Copy and Find through g_menuOperations, and
 * DispatchEditMenuToPane applies the remaining Edit items to the focused sheet. Each handled
 * choice resets chosen to -1. Update and Draw walk the same geometry: titles step by text width +
 * 20, and items by their item height.
 */
#include "app/menus.h"

#include <algorithm>

#include "app/build_run.h"
#include "app/dialogs.h"
#include "app/document_commands.h"
#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/ui_state.h"
#include "core/globals.h"
#include "editor/input.h"
#include "editor/sheet.h"

namespace app {

std::vector<c_Menudoc*> g_menuList;
c_Menudoc g_fileMenu, g_editMenu, g_viewMenu, g_projectMenu;
int g_nextMenuId = 0;
int g_menuDropBottom = 0;
int g_menuClickLatch = 0;
bool g_quitRequested = false;

// Each operation starts bound to the application function of the same role. The menu code calls
// them only through g_menuOperations.
MenuOperations::MenuOperations()
    : newFile(NewFileDialog),
      openFile(OpenFileDialog),
      closeDocument(CloseCurrentDocument),
      saveDocument(SaveCurrentDocument),
      confirmQuit(ConfirmSaveAllOnQuit),
      openDocument(OpenDocumentFile),
      addRecentFile(AddRecentFile),
      openFindDialog(OpenFindDialog),
      openSettingsDialog(OpenSettingsDialog),
      openRenumDialog(OpenRenumDialog),
      openEmulatorDialog(OpenEmulatorDialog),
      relayout(Relayout),
      buildAndRun(BuildAndRun) {}

MenuOperations g_menuOperations;

namespace {

// These values are item indexes in spec order. Suffix flags such as '/' do not add items, so the
// enums must stay in step with the specs in CreateMenus.
enum FileItem { kNewDocument, kOpenDocument, kCloseDocument, kSaveDocument, kRecentDocument, kQuit };
enum EditItem { kUndo, kRedo, kCut, kCopy, kPaste, kFindReplace };
enum ProjectItem { kBuildAndRun, kSetEmulator, kSettings, kCartridge, kDisk, kRenumLines };

constexpr int kMenuFontSet = 128;
// With menus open, the mouse moving right of this edge (or of the bar's end, or of the open menu)
// closes them.
constexpr int kClosedRightEdge = 200;
constexpr int kEsc = 27;

int TitleWidth(const c_Menudoc& m) { return g_menuFont.TextWidth(m.title, kMenuFontSet); }

int ItemHeight(const c_Menudoc& m, size_t item) {
  return (m.itemFlags[item] & kMenuSeparatorAfter) ? kMenuSeparatorItemHeight : kMenuItemHeight;
}

// Width of the recent-documents list: 9 pixels per character of the longest path.
int RecentListWidth(const std::vector<String>& recent) {
  size_t longest = 0;
  for (const String& path : recent) longest = std::max(longest, path.size());
  return static_cast<int>(longest) * 9;
}

bool HoversRecentItem(const c_Menudoc& m) {
  return m.hoverItem >= 0 && m.hoverItem < static_cast<int>(m.items.size()) &&
         (m.itemFlags[m.hoverItem] & kMenuRecentList);
}

void MarkTarget(int target) {
  // Before CreateMenus the marks are empty and nothing is marked. Targets other than 0 and 1 leave
  // the marks as they were.
  if (g_projectMenu.checkMarks.size() <= kDisk) return;
  if (target == 0 || target == 1) {
    g_projectMenu.checkMarks[kCartridge] = target == 0;
    g_projectMenu.checkMarks[kDisk] = target == 1;
  }
}

void CloseMenus() { g_hoverMenu = g_openMenu = -1; }

// Drawing helpers that do nothing without a renderer, so that the menu
// state still follows the mouse.
void Colour(int r, int g, int b) {
  if (g_renderer) g_renderer->SetColor(r, g, b);
}
void Fill(int x, int y, int w, int h) {
  if (g_renderer) g_renderer->DrawRect(x, y, w, h);
}

}  // namespace

// The text before '@' is the title, and '+' splits the items. A trailing '/' (removed first) adds
// a separator, then a trailing '>' marks the recent list, and a leading '-' makes a check item, so
// "Recent Document>/" gets both suffix flags. A spec without '@' has no items. Width is the widest
// item + 30.
c_Menudoc& c_Menudoc::Init(const String& spec) {
  const size_t at = spec.find(u'@');
  title = spec.substr(0, at);
  items.clear();
  if (at != String::npos) {
    const String list = spec.substr(at + 1);
    size_t start = 0;
    for (;;) {
      const size_t plus = list.find(u'+', start);
      // With no further '+', the length is npos and the rest of the list is taken.
      items.push_back(list.substr(start, plus - start));
      if (plus == String::npos) break;
      start = plus + 1;
    }
  }
  itemFlags.assign(items.size(), 0);
  checkMarks.assign(items.size(), 0);
  width = 0;
  for (size_t j = 0; j < items.size(); ++j) {
    String& item = items[j];
    if (!item.empty() && item.back() == u'/') item.pop_back(), itemFlags[j] |= kMenuSeparatorAfter;
    if (!item.empty() && item.back() == u'>') item.pop_back(), itemFlags[j] |= kMenuRecentList;
    if (!item.empty() && item.front() == u'-') item.erase(0, 1), itemFlags[j] |= kMenuCheckItem;
    width = std::max(width, g_menuFont.TextWidth(item, kMenuFontSet));
  }
  width += 30;
  // Every Init appends to g_menuList and takes the next id, which is why CreateMenus clears both
  // first.
  id = g_nextMenuId++;
  g_menuList.push_back(this);
  return *this;
}

void CreateMenus() {
  g_menuList.clear();
  g_nextMenuId = 0;
  const struct {
    c_Menudoc* menu;
    const char16_t* spec;
  } menus[] = {
      {&g_fileMenu, u"File@New Document+Open Document+Close Document+Save Document/+Recent Document>/+Quit"},
      {&g_editMenu, u"Edit@Undo+Redo/+Cut+Copy+Paste/+Find & Replace"},
      {&g_viewMenu, u"View@Layout 1+Layout 2+Layout 3"},
      {&g_projectMenu, u"Project@Build and Run/+Set Emulator+Settings/+-Cartridge+-Disk/+Renum lines"},
  };
  for (const auto& m : menus) {
    // Each menu is reset before Init. The order of this table sets the bar's order and the ids.
    m.menu->Construct();
    m.menu->Init(m.spec);
  }
  MarkTarget(core::g_target);
}

void SelectTarget(int target) {
  core::g_target = target;
  MarkTarget(target);
}

std::vector<String> ListRecentDocuments() {
  std::vector<String> list;
  for (const String& path : g_recentFiles)
    if (!path.empty() && list.size() < kRecentFileCount) list.push_back(path);
  return list;
}

void UpdateMenuBar() {
  const editor::InputState& in = editor::g_input;
  const int mx = in.mouseX, my = in.mouseY;
  const std::vector<String> recent = ListRecentDocuments();
  const int subW = RecentListWidth(recent);
  const int subH = static_cast<int>(recent.size()) * kRecentRowHeight;

  int titleX = 0, openTitleX = 0, barEnd = 0;
  for (int i = 0; i < static_cast<int>(g_menuList.size()); ++i) {
    c_Menudoc& m = *g_menuList[i];
    const int tw = TitleWidth(m);
    barEnd = titleX + tw + 8;
    // A title is hit from its left edge to its width + 8, in rows 1 to 19.
    const bool onTitle = titleX < mx && mx < titleX + tw + 8 && 1 <= my && my <= 19;
    if (onTitle) {
      g_hoverMenu = i;
      if (g_openMenu >= 0) g_openMenu = i;  // the open menu follows the mouse along the bar
      // Clicking the open title closes its menu; clicking another title opens that one.
      if (in.mouseClicked) g_openMenu = g_openMenu == i ? -1 : i;
    }
    if (g_openMenu == i) {
      openTitleX = titleX;
      // Hover and choice are recomputed in each update while the menu is open.
      m.hoverItem = -1;
      m.chosen = -1;
      int itemY = kMenuBarHeight;
      for (size_t j = 0; j < m.items.size(); ++j) {
        const bool recentItem = m.itemFlags[j] & kMenuRecentList;
        // The recent-documents item's area takes in its list to the right.
        const int extraW = recentItem ? subW : 0, extraH = recentItem ? subH : 0;
        // Hit rows are always kMenuItemHeight tall, even for items with a separator. The recent
        // item's area grows by the size of its list.
        if (titleX < mx && mx < titleX + m.width + extraW && itemY < my && my < itemY + kMenuItemHeight + extraH) {
          m.hoverItem = static_cast<int>(j);
          if (in.mouseClicked) m.chosen = static_cast<int>(j);
        }
        if (recentItem) {
          m.subHover = -1;
          const int left = titleX + m.width;
          for (size_t k = 0; k < recent.size(); ++k) {
            const int rowY = itemY + kRecentRowHeight * static_cast<int>(k);
            if (!(left <= mx && mx < left + subW && rowY < my && my < rowY + kRecentRowHeight)) continue;
            m.subHover = static_cast<int>(k);
            if (in.mouseClicked) {
              // A recent path is opened and added again to the recent files, and the menus close.
              g_menuOperations.openDocument(recent[k]);
              g_menuOperations.addRecentFile(recent[k]);
              m.subHover = -1;
              CloseMenus();
            }
            break;
          }
          // Once the click has closed the menu, the remaining items are not scanned.
          if (g_openMenu != i) break;
        }
        itemY += ItemHeight(m, j);
      }
    }
    titleX += tw + 20;
  }

  // Never left of the bar's own end, or a title would lose its hover.
  int rightEdge = std::max(kClosedRightEdge, barEnd);
  if (g_openMenu >= 0 && g_openMenu < static_cast<int>(g_menuList.size())) {
    const c_Menudoc& open = *g_menuList[g_openMenu];
    rightEdge = std::max(rightEdge, openTitleX + open.width + (HoversRecentItem(open) ? subW : 0));
  }
  // Esc or the mouse past the edge closes everything. With no menu open, leaving the bar downwards
  // clears the title hover.
  if (in.Hit(kEsc) || mx > rightEdge)
    CloseMenus();
  else if (g_openMenu < 0 && my > kMenuBarHeight)
    g_hoverMenu = -1;

  // The target items act at once, in the update of the click.
  if (g_projectMenu.chosen == kCartridge) SelectTarget(0);
  if (g_projectMenu.chosen == kDisk) SelectTarget(1);
}

void DrawMenuBar() {
  // With no menu open this stays 0, so the mouse below y = 20 closes the menus at the end.
  g_menuDropBottom = 0;
  const std::vector<String> recent = ListRecentDocuments();
  const int subW = RecentListWidth(recent);
  const int n = static_cast<int>(recent.size());

  int titleX = 0;
  for (int i = 0; i < static_cast<int>(g_menuList.size()); ++i) {
    const c_Menudoc& m = *g_menuList[i];
    const int tw = TitleWidth(m);
    if (g_hoverMenu == i) {
      Colour(0, 0, 0);
      // A hovered title is drawn white on a black box.
      Fill(titleX + 2, 2, tw + 4, 18);
      Colour(255, 255, 255);
    } else {
      Colour(0, 0, 0);
    }
    DrawMenuFontText(m.title, titleX + 5, 0, kMenuFontSet);

    if (g_openMenu == i) {
      int itemY = kMenuBarHeight;
      for (size_t j = 0; j < m.items.size(); ++j) {
        const int flags = m.itemFlags[j];
        const bool hovered = m.hoverItem == static_cast<int>(j);
        if (hovered) {
          Colour(0, 0, 0);
          Fill(titleX, itemY, m.width, kMenuItemHeight);
          // With no recent documents the item shows no list.
          if ((flags & kMenuRecentList) && n > 0) {
            const int left = titleX + m.width;
            Colour(255, 255, 255);
            // The list box is 10 pixels wider than the measured list.
            Fill(left, itemY, subW + 10, n * kRecentRowHeight + 2);
            for (int k = 0; k < n; ++k) {
              const int rowY = itemY + kRecentRowHeight * k;
              if (m.subHover == k) {
                Colour(0, 0, 0);
                Fill(left, rowY, subW + 10, kRecentRowHeight);
                Colour(255, 255, 255);
              } else {
                Colour(0, 0, 0);
              }
              DrawMenuFontText(recent[k], left + 4, rowY, kMenuFontSet);
            }
            Colour(0, 0, 0);
          }
        } else {
          Colour(255, 255, 255);
          Fill(titleX, itemY, m.width, kMenuItemHeight);
        }
        if (flags & kMenuSeparatorAfter) {
          Fill(titleX, itemY, m.width, kMenuSeparatorItemHeight);
          Colour(0, 0, 0);
          if (g_renderer) g_renderer->DrawLine(titleX, itemY + 20, titleX + m.width, itemY + 20);
        }
        String prefix;
        // A check item shows its mark only when its value is 1. Two spaces push the text clear of
        // the mark.
        if ((flags & kMenuCheckItem) && m.checkMarks[j] == 1) {
          Colour(255, 255, 255);
          if (g_renderer) g_renderer->DrawSubImage(g_iconImage, titleX + 1, itemY + 5, 8, 55, 8, 8, 1.3f, 1.3f);
          prefix = u"  ";
        }
        if (hovered)
          Colour(255, 255, 255);
        else
          Colour(0, 0, 0);
        DrawMenuFontText(prefix + m.items[j], titleX + 4, itemY, kMenuFontSet);
        itemY += ItemHeight(m, j);
      }
      // The 30-pixel margin, plus the list height while the recent item is hovered, sets how far
      // below the menu the mouse may go before it closes.
      g_menuDropBottom = itemY + 30 + (HoversRecentItem(m) ? n * kRecentRowHeight : 0);
    }
    titleX += tw + 20;
  }
  // Leaving the bar clears the title hover; moving well below the open menu closes it.
  if (editor::g_input.mouseY > g_menuDropBottom + 20) CloseMenus();
}

void DispatchMenuCommands() {
  MenuOperations& ops = g_menuOperations;
  if (g_fileMenu.chosen > -1) {
    CloseMenus();
    switch (g_fileMenu.chosen) {
      case kNewDocument: ops.newFile(); break;
      case kOpenDocument: ops.openFile(); break;
      case kCloseDocument: ops.closeDocument(); break;
      case kSaveDocument: ops.saveDocument(); break;
      case kQuit:
        // Quit is requested only when confirmQuit agrees.
        if (ops.confirmQuit()) g_quitRequested = true;
        break;
      default: break;  // the recent-documents item only closes the menu
    }
    g_fileMenu.chosen = -1;
  }

  if (g_editMenu.chosen == kCopy) {
    // Copy needs only an active text box, not a focused sheet.
    if (editor::g_activeTextBox) editor::g_activeTextBox->CopySelection();
    g_editMenu.chosen = -1;
    CloseMenus();
  } else if (g_editMenu.chosen == kFindReplace) {
    ops.openFindDialog(String());  // consumed by DispatchEditMenuToPane
  }

  if (g_viewMenu.chosen > -1) {
    CloseMenus();
    // The item index is the layout mode, so "Layout 1" selects mode 0.
    g_layoutMode = g_viewMenu.chosen;
    ops.relayout();
    g_viewMenu.chosen = -1;
  }

  if (g_projectMenu.chosen > -1) {
    CloseMenus();
    switch (g_projectMenu.chosen) {
      case kBuildAndRun: ops.buildAndRun(); break;
      case kSetEmulator:
        // The flag is cleared before the emulator dialog opens.
        g_emulPathChecked = false;
        ops.openEmulatorDialog();
        break;
      case kSettings: ops.openSettingsDialog(); break;
      case kRenumLines: ops.openRenumDialog(); break;
      default: break;  // Cartridge and Disk acted in the update of the click
    }
    g_projectMenu.chosen = -1;
  }
}

// The focused sheet is the last one in g_sheetList with the focus id. Without such a sheet, its
// active document and an active text box, the choice is dropped. The sheet's rectangle goes to
// each edit.
void DispatchEditMenuToPane() {
  if (g_editMenu.chosen <= -1) return;
  CloseMenus();
  editor::c_Sheet* focused = nullptr;
  for (editor::c_Sheet* s : editor::g_sheetList)
    if (s->id == editor::g_focusSheetId) focused = s;
  editor::c_Mytextbox* box = editor::g_activeTextBox;
  if (focused && focused->ActiveDocument() && box) {
    const int x = focused->x, y = focused->y, w = focused->width, h = focused->height;
    switch (g_editMenu.chosen) {
      case kUndo: box->Undo(x, y, w, h); break;
      case kRedo: box->Redo(x, y, w, h); break;
      case kCut: box->Cut(x, y, w, h); break;
      case kPaste: box->Paste(x, y, w, h); break;
      default: break;
    }
  }
  g_editMenu.chosen = -1;
}

bool UpdateMenuClickLatch() {
  bool pending = false;
  // The latch is set while any menu choice is pending, and it stays set until the button is up
  // with nothing pending.
  for (const c_Menudoc* m : g_menuList) pending = pending || m->chosen > -1;
  if (pending)
    g_menuClickLatch = 1;
  else if (!editor::g_input.mouseDown)
    g_menuClickLatch = 0;
  return g_menuClickLatch != 0;
}

bool MenuOpenOrHovered() { return g_hoverMenu != -1 || g_openMenu != -1; }

}  // namespace app
