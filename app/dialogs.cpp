/*
 * Builds, places, draws and updates the four dialogs, and turns their control presses into editor
 * and settings actions. Each c_InputBox owns the c_ObjectBox controls whose group equals its id,
 * and the creators store each control in a fixed slot of g_dialogControls so that RunActions and
 * the hooks can reach it by slot. The order of g_dialogList is the stacking order: Raise moves a
 * dialog to the end, DrawOpenDialogs draws in list order so the last open one lies on top, and
 * UpdateTopDialog updates only that one. ResetDialogs clears dialogs, hooks and controls together.
 */
#include "app/dialogs.h"

#include <algorithm>

#include "app/dialog_controls.h"
#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/modal.h"
#include "app/ui_state.h"
#include "core/format.h"
#include "core/globals.h"
#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/renumber.h"
#include "editor/sheet.h"

namespace app {

// Stacking order, bottom first; the last open entry is the top dialog.
std::vector<std::unique_ptr<c_InputBox>> g_dialogList;
c_InputBox *g_findDialog = nullptr, *g_settingsDialog = nullptr, *g_renumDialog = nullptr,
           *g_emulatorDialog = nullptr;
// Id of the dialog drawn with the focus colour, 0 for none; set by DrawOpenDialogs.
int g_focusDialogId = 0;

namespace {

String Decimal(int v) { return platform::WidenBytes(std::to_string(v)); }
String HexAddress(int v) { return u"$" + core::FormatHex4(v); }
String YesNo(bool v) { return v ? u"YES" : u"NO"; }

// Returns a static empty string when g_emulSelected is out of range (for example -1, or a column
// shorter than the selection), so the reference stays valid.
const String& SelectedOf(const std::vector<String>& column) {
  static const String none;
  return g_emulSelected >= 0 && g_emulSelected < static_cast<int>(column.size())
             ? column[g_emulSelected]
             : none;
}

// The columns the emulator dialog shows, with the slot of each input.
struct ShownColumn {
  std::vector<String>* column;
  int slot;
};
// Pairs each configuration column with the slot of the input that shows it; ShowEmulatorConfig
// walks these pairs.
std::array<ShownColumn, 6> ShownColumns() {
  return {{{&g_emulPath, kSlotEmulatorPathInput},
           {&g_emulAddPath, kSlotAddPathInput},
           {&g_emulRomOptions1, kSlotRomOptions1Input},
           {&g_emulRomOptions2, kSlotRomOptions2Input},
           {&g_emulDiskOptions1, kSlotDiskOptions1Input},
           {&g_emulDiskOptions2, kSlotDiskOptions2Input}}};
}

void Put(int slot, c_ObjectBox& box) { g_dialogControls[slot] = &box; }

// Input text passes through FieldText, and only the search input keeps its line breaks (as CR LF);
// labels and buttons keep their text as given. Binding 0 means the control commits nothing.
void Control(int slot, int group, int type, const String& text, int x, int y, int w, int h,
             int binding = 0) {
  const String shown = type == kControlInput ? FieldText(text, binding == kBindFindText) : text;
  Put(slot, c_ObjectBox::Init(group, type, shown, x, y, w, h, binding));
}

// The literal slots must agree with ControlSlot (11 is kSlotFindInput, 14 to 16 are the buttons),
// and group 1 is kFindDialog.
void CreateFindControls() {
  Control(9, 1, kControlButton, u"X", 328, 2, 20, 20);
  Control(10, 1, kControlLabel, u"Find", 10, 40, 0, 0);
  Control(11, 1, kControlInput, editor::g_findText, 100, 40, 240, 18, kBindFindText);
  Control(12, 1, kControlLabel, u"Replace", 10, 70, 0, 0);
  Control(13, 1, kControlInput, editor::g_replaceText, 100, 70, 240, 18, kBindReplaceText);
  Control(14, 1, kControlButton, u"Find", 20, 110, 50, 20);
  Control(15, 1, kControlButton, u"Replace", 80, 110, 100, 20);
  Control(16, 1, kControlButton, u"Replace all", 190, 110, 140, 20);
}

void CreateSettingsControls() {
  Control(0, 2, kControlButton, u"OK", 400, 250, 90, 40);
  Control(1, 2, kControlLabel, AddressName(kBindStackAddress), 10, 50, 0, 0);
  Control(2, 2, kControlInput, HexAddress(core::g_stackAddress), 350, 50, 120, 18, kBindStackAddress);
  Control(3, 2, kControlLabel, u"Save .ASM File when RUN", 10, 90, 0, 0);
  Control(4, 2, kControlToggle, YesNo(core::g_saveAsmOnRun), 350, 90, 72, 18);
  Control(5, 2, kControlLabel, u"Optimize ASM code", 10, 130, 0, 0);
  Control(6, 2, kControlToggle, YesNo(core::g_optimizeAsm), 350, 130, 72, 18);
  Control(50, 2, kControlLabel, AddressName(kBindDisassemblerAddress), 10, 170, 0, 0);
  Control(51, 2, kControlInput, HexAddress(core::g_disassemblerAddress), 350, 170, 120, 18,
          kBindDisassemblerAddress);
  Control(52, 2, kControlLabel, AddressName(kBindAssemblerAddress), 10, 210, 0, 0);
  Control(53, 2, kControlInput, HexAddress(core::g_assemblerAddress), 350, 210, 120, 18,
          kBindAssemblerAddress);
}

void CreateRenumControls() {
  Control(30, 3, kControlButton, u"RENUM", 30, 150, 90, 40);
  Control(31, 3, kControlButton, u"CANCEL", 280, 150, 90, 40);
  Control(32, 3, kControlLabel, u"START LINE", 10, 50, 0, 0);
  Control(33, 3, kControlInput, Decimal(editor::g_renumStart), 240, 50, 120, 18, kBindRenumStart);
  Control(34, 3, kControlLabel, u"STEP", 10, 80, 0, 0);
  Control(35, 3, kControlInput, Decimal(editor::g_renumStep), 240, 80, 120, 18, kBindRenumStep);
}

// Creation order decides which input Open gives the keyboard to: here the path input (slot 22),
// created before every other input of the group. The new-name label and input start hidden until
// NEW shows them.
void CreateEmulatorControls() {
  Control(20, 4, kControlButton, u"OK", 640, 380, 90, 30);
  Control(23, 4, kControlLabel, u"SELECT AN EMULATOR CONFIG OR CREATE NEW", 10, 40, 0, 0);
  Control(21, 4, kControlButton, u"SET PATH", 10, 100, 90, 40);
  Control(22, 4, kControlInput, SelectedOf(g_emulPath), 110, 109, 600, 18, kBindEmulatorPath);
  Control(24, 4, kControlList, u"", 500, 40, 214, 18);
  DialogControl(24).selected = g_emulSelected;
  Control(25, 4, kControlButton, u"NEW", 430, 40, 50, 18);
  Control(26, 4, kControlLabel, u"INSERT NEW CONFIG NAME->", 190, 72, 0, 0);
  Control(27, 4, kControlInput, u"", 430, 72, 270, 18, kBindNewConfigName);
  Control(28, 4, kControlButton, u"ADD PATH", 10, 160, 90, 40);
  Control(29, 4, kControlInput, SelectedOf(g_emulAddPath), 110, 169, 600, 18, kBindEmulatorAddPath);
  Control(40, 4, kControlLabel, u"ROM Command line", 10, 210, 0, 0);
  Control(41, 4, kControlInput, SelectedOf(g_emulRomOptions1), 200, 212, 510, 18, kBindRomOptions1);
  Control(42, 4, kControlLabel, u"ROM add options", 10, 245, 0, 0);
  Control(43, 4, kControlInput, SelectedOf(g_emulRomOptions2), 200, 247, 510, 18, kBindRomOptions2);
  Control(44, 4, kControlLabel, u"DISK Command line", 10, 290, 0, 0);
  Control(45, 4, kControlInput, SelectedOf(g_emulDiskOptions1), 200, 292, 510, 18, kBindDiskOptions1);
  Control(46, 4, kControlLabel, u"DISK add options", 10, 325, 0, 0);
  Control(47, 4, kControlInput, SelectedOf(g_emulDiskOptions2), 200, 327, 510, 18, kBindDiskOptions2);
  Control(48, 4, kControlButton, u"DELETE CONFIG", 10, 380, 180, 30);
  DialogControl(26).visible = false;
  DialogControl(27).visible = false;
}

bool Pressed(int slot) { return DialogControl(slot).pressed; }

// FinishEditing is called before the || test, so every input of the group is finished even after
// an earlier one was refused. Clearing dragging keeps a later press from moving a closed dialog.
void Close(c_InputBox& dialog) {
  // An input still being edited keeps what it shows; one it refuses keeps
  // the dialog open, for another try.
  bool refused = false;
  for (size_t i = 0; i < g_controlList.size(); ++i)
    if (g_controlList[i]->group == dialog.id) refused = !g_controlList[i]->FinishEditing() || refused;
  if (refused) return;
  dialog.open = false;
  dialog.dragging = false;
}

// The dialog goes over the others: the top one is drawn last and takes the input.
void Raise(c_InputBox* dialog) {
  // rotate keeps the others in their order; raising S in [F, S, R, E] gives [F, R, E, S]. A dialog
  // not in the list (null) changes nothing.
  auto it = std::find_if(g_dialogList.begin(), g_dialogList.end(), [&](const auto& d) { return d.get() == dialog; });
  if (it != g_dialogList.end()) std::rotate(it, it + 1, g_dialogList.end());
}

// Opened, on top, with the keyboard in its first input (when it has one):
// typing goes into the dialog, not into the document behind it.
void Open(c_InputBox* dialog) {
  if (!dialog) return;
  dialog->open = true;
  dialog->Place();  // the window may have changed since it was last shown
  Raise(dialog);
  // Finds the first visible input of the group in creation order.
  for (size_t i = 0; i < g_controlList.size(); ++i) {
    c_ObjectBox& box = *g_controlList[i];
    if (box.group == dialog->id && box.type == kControlInput && box.visible) {
      StartEditing(box);
      break;
    }
  }
}

// The setting and the YES/NO text of its toggle always change together.
void FlipToggle(bool& setting, int slot) {
  setting = !setting;
  DialogControl(slot).text = YesNo(setting);
}

// Searches from the end, so the result is the highest open dialog; null when none is open.
c_InputBox* TopDialog() {
  for (auto it = g_dialogList.rbegin(); it != g_dialogList.rend(); ++it)
    if ((*it)->open) return it->get();
  return nullptr;
}

bool MouseOverOpenDialog() {
  for (const auto& d : g_dialogList)
    if (d->open && d->MouseInside()) return true;
  return false;
}

}  // namespace

// The kinds table is indexed by id - 1, so kFindDialog (1) takes the first entry. An id outside 1
// to 4 still gets a dialog appended, but with no title, zero size and no controls.
c_InputBox& c_InputBox::Init(int id) {
  struct Kind {
    const char16_t* title;
    int w, h;
    void (*createControls)();
  };
  static const Kind kinds[] = {{u"FIND & REPLACE", 350, 140, CreateFindControls},
                               {u"SETTINGS", 500, 300, CreateSettingsControls},
                               {u"RENUM LINES", 400, 200, CreateRenumControls},
                               {u"EMULATOR SETTINGS", 740, 420, CreateEmulatorControls}};
  auto dialog = std::make_unique<c_InputBox>();
  c_InputBox& d = *dialog;
  d.id = id;
  if (id >= kFindDialog && id <= kEmulatorDialog) {
    const Kind& k = kinds[id - 1];
    d.title = k.title;
    d.w = k.w, d.h = k.h;
    d.Place();
    k.createControls();
  }
  g_dialogList.push_back(std::move(dialog));
  return d;
}

// x or y turns negative when the dialog is larger than the window; Place then calls
// KeepTitleBarInside.
void c_InputBox::Center() {
  x = (g_deviceWidth - w) / 2;
  y = (g_deviceHeight - h) / 2;
}

void c_InputBox::KeepTitleBarInside() {
  // With a window width of 800 and w = 500, x stays within [0, 300]. With a window width of 400,
  // the bounds are min(0, -100) and max(0, -100), so x stays within [-100, 0] and the dialog spans
  // the window. y stays between 0 and the window height minus the title height.
  x = std::clamp(x, std::min(0, g_deviceWidth - w), std::max(0, g_deviceWidth - w));
  y = std::clamp(y, 0, std::max(g_deviceHeight - kModalTitleHeight, 0));
}

void c_InputBox::Place() {
  if (moved) {
    // Where the user put it.
  } else if (id == kFindDialog) {
    // By the editor sheet's top-right corner as laid out now.
    const editor::c_Sheet* sheet = editor::g_editorSheets[0];
    // The dialog is placed 380 pixels left of the sheet's right edge and 30 below its top; without
    // a sheet the window's right and top edges are used.
    x = (sheet ? sheet->x + sheet->width : g_deviceWidth) - 380;
    y = (sheet ? sheet->y : 0) + 30;
  } else {
    Center();
  }
  KeepTitleBarInside();
}

std::array<int, 4> c_InputBox::Rect() const { return {x, y, x + w, y + h}; }

bool c_InputBox::MouseInside() const {
  const auto& in = editor::g_input;
  // The comparisons are strict, so the dialog's outermost pixels count as outside.
  return in.mouseX > x && in.mouseX < x + w && in.mouseY > y && in.mouseY < y + h;
}

void c_InputBox::Draw() const {
  DrawModalFrame(x, y, w, h, title, g_focusDialogId == id);
  DrawObjectBoxGroup(x, y, id);
}

void c_InputBox::Update() {
  const auto& in = editor::g_input;
  // A click in the top 25 pixels starts a drag; the stored offsets keep the grabbed point under
  // the mouse.
  if (in.mouseClicked && in.mouseX > x && in.mouseX < x + w && in.mouseY > y && in.mouseY < y + 25) {
    dragging = true;
    dragDX = in.mouseX - x;
    dragDY = in.mouseY - y;
  }
  if (dragging) {
    // The drag stops at the window's edges: a title bar out of the window
    // could not be grabbed again.
    const int oldX = x, oldY = y;
    x = in.mouseX - dragDX;
    y = in.mouseY - dragDY;
    KeepTitleBarInside();
    // moved turns true only if the dialog really moved, so a click on the title bar without motion
    // leaves Place free to centre it again.
    moved = moved || x != oldX || y != oldY;
  }
  if (!in.mouseDown) dragging = false;
  // A change in the counter across the control update means an input was refused in this very
  // update; RunActions gets that as its flag.
  const int refusedBefore = g_refusedInputs;
  UpdateObjectBoxGroup(x, y, id);
  RunActions(g_refusedInputs != refusedBefore);
}

// Reads the pressed flags set by this update's UpdateObjectBoxGroup, so presses are handled in the
// same frame.
void c_InputBox::RunActions(bool inputRefused) {
  switch (id) {
    case kFindDialog:
      if (Pressed(kSlotFindClose)) Close(*this);
      if (Pressed(kSlotFindButton)) editor::FindNext();
      if (Pressed(kSlotReplaceButton)) editor::ReplaceNext();
      if (Pressed(kSlotReplaceAllButton)) editor::ReplaceAll();
      break;
    case kSettingsDialog:
      // A refused address has just been named: the dialog stays for it.
      if (Pressed(kSlotSettingsOk) && !inputRefused) Close(*this);
      if (Pressed(kSlotSaveAsmToggle)) FlipToggle(core::g_saveAsmOnRun, kSlotSaveAsmToggle);
      if (Pressed(kSlotOptimizeToggle)) FlipToggle(core::g_optimizeAsm, kSlotOptimizeToggle);
      break;
    case kRenumDialog:
      // Closing first makes the start and step inputs commit their text, so RenumberLines uses
      // what the inputs show.
      if (Pressed(kSlotRenumButton)) {
        Close(*this);
        editor::RenumberLines();
      }
      if (Pressed(kSlotRenumCancel)) Close(*this);
      break;
    case kEmulatorDialog: {
      // OK closes the dialog and also empties and hides the new-configuration name.
      if (Pressed(kSlotEmulatorOk)) {
        Close(*this);
        HideNewConfigName();
      }
      if (Pressed(kSlotSetPathButton)) BrowseEmulatorPath();
      c_ObjectBox& path = DialogControl(kSlotEmulatorPathInput);
      // A press on the empty path input opens the file browser instead, and editing is turned back
      // off.
      if (path.pressed && path.text.empty()) {
        BrowseEmulatorPath();
        path.editing = false;
      }
      if (Pressed(kSlotNewConfigButton)) {
        DialogControl(kSlotNewConfigLabel).visible = true;
        DialogControl(kSlotNewConfigInput).visible = true;
        // The keyboard goes to the name input as soon as it appears.
        StartEditing(DialogControl(kSlotNewConfigInput));
      }
      if (Pressed(kSlotDeleteConfigButton)) DeleteSelectedEmulatorConfig();
      break;
    }
    default:
      break;
  }
}

// Resetting first keeps a second start-up from leaving old controls or pointers behind. The Init
// order sets the initial stacking order and the order in which slots are filled; the hooks are
// installed once the controls they touch exist.
void CreateDialogs() {
  ResetDialogs();
  g_findDialog = &c_InputBox::Init(kFindDialog);
  g_settingsDialog = &c_InputBox::Init(kSettingsDialog);
  g_renumDialog = &c_InputBox::Init(kRenumDialog);
  g_emulatorDialog = &c_InputBox::Init(kEmulatorDialog);
  g_emulatorDialogHooks.showConfig = ShowEmulatorConfig;
  g_emulatorDialogHooks.closeNewNameInput = HideNewConfigName;
}

void ResetDialogs() {
  g_emulatorDialogHooks = EmulatorDialogHooks();
  g_findDialog = g_settingsDialog = g_renumDialog = g_emulatorDialog = nullptr;
  g_dialogList.clear();
  g_focusDialogId = 0;
  ResetDialogControls();
}

// When text is selected, editing stops and the selection, in field form with CR LF kept, becomes
// both the input's text and editor::g_findText. When nothing is selected, the search input is
// edited, if the controls exist.
void OpenFindDialog(const String& selected) {
  if (!selected.empty()) {
    // The selection is searched for; the keyboard stays with the document.
    StopAllEditing();
    const String search = FieldText(selected, true);
    DialogControl(kSlotFindInput).text = search;
    editor::g_findText = search;
  } else if (g_dialogControls[kSlotFindInput]) {
    StartEditing(DialogControl(kSlotFindInput));
  }
  // Before CreateDialogs only the search text changes; no dialog opens.
  if (!g_findDialog) return;
  g_findDialog->open = true;
  g_findDialog->Place();
  Raise(g_findDialog);
}

void CloseFindDialog() {
  if (g_findDialog) Close(*g_findDialog);
}

bool FindDialogOpen() { return g_findDialog && g_findDialog->open; }

void OpenSettingsDialog() { Open(g_settingsDialog); }

void OpenRenumDialog() { Open(g_renumDialog); }

void OpenEmulatorDialog() {
  g_emulPathChecked = false;
  Open(g_emulatorDialog);
}

void PlaceDialogs() {
  for (const auto& d : g_dialogList) d->Place();
}

// last ends as the id of the highest open dialog.
void DrawOpenDialogs() {
  // The focus changes only after all are drawn: a dialog opened now shows
  // the focus colour from the next frame on.
  int last = 0;
  for (const auto& d : g_dialogList) {
    if (!d->open) continue;
    d->Draw();
    last = d->id;
  }
  if (last) g_focusDialogId = last;
}

bool UpdateTopDialog() {
  auto& in = editor::g_input;
  // A click that closes a dialog must not also reach what lay beneath it,
  // nor the rest of its press: it belongs to the dialogs until released.
  const bool overBefore = MouseOverOpenDialog();
  if (in.mouseClicked && overBefore) {
    in.pressTaken = true;
    // A click on a dialog under the top one brings it up.
    c_InputBox* top = TopDialog();
    // When a click misses the top dialog but hits a lower open one, the highest such dialog is
    // raised, with editing stopped, and it becomes the one updated below in this frame.
    if (top && !top->MouseInside())
      for (auto it = g_dialogList.rbegin(); it != g_dialogList.rend(); ++it)
        if ((*it)->open && (*it)->MouseInside()) {
          StopAllEditing();
          Raise(it->get());
          break;
        }
  }
  if (c_InputBox* top = TopDialog()) top->Update();
  return overBefore || MouseOverOpenDialog();
}

bool TopDialogInputEditing() {
  const c_InputBox* top = TopDialog();
  if (!top) return false;
  // Only visible inputs of the top dialog count; inputs of lower dialogs are ignored.
  for (const auto& box : g_controlList)
    if (box->group == top->id && box->visible && box->type == kControlInput && box->editing) return true;
  return false;
}

void ShowEmulatorConfig(int index) {
  // The index is checked against the configuration count and against each column's size; a column
  // too short leaves its input's text as it was. Shown text loses its line breaks.
  if (index < 0 || index >= kEmulatorConfigCount) return;
  for (const ShownColumn& c : ShownColumns())
    if (g_dialogControls[c.slot] && index < static_cast<int>(c.column->size()))
      g_dialogControls[c.slot]->text = FieldText((*c.column)[index], false);
  if (g_dialogControls[kSlotEmulatorList]) g_dialogControls[kSlotEmulatorList]->selected = index;
}

void HideNewConfigName() {
  // DialogControl gives a hidden dummy before the dialogs exist, so no null check is needed here.
  c_ObjectBox& input = DialogControl(kSlotNewConfigInput);
  input.text.clear();
  input.editing = false;
  input.visible = false;
  DialogControl(kSlotNewConfigLabel).visible = false;
}

}  // namespace app
