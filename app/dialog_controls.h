#pragma once
// The hand-drawn controls of the dialogs: buttons, labels, one-line text
// inputs bound to a setting, YES/NO toggles and the emulator list. A dialog
// draws and updates its group once per frame with its corner as offset.
#include <array>
#include <memory>
#include <vector>

#include "app/ui_state.h"
#include "platform/text.h"

namespace app {

enum ControlType : int {
  kControlButton = 1,
  kControlLabel = 2,
  kControlInput = 3,
  kControlToggle = 4,
  kControlList = 5,
};

// What a text input commits on Enter.
enum InputBinding : int {
  kBindStackAddress = 1,
  kBindRenumStart = 2,
  kBindRenumStep = 3,
  kBindEmulatorPath = 4,
  kBindNewConfigName = 5,
  kBindEmulatorAddPath = 6,
  kBindFindText = 10,
  kBindReplaceText = 11,
  kBindRomOptions1 = 20,
  kBindRomOptions2 = 21,
  kBindDiskOptions1 = 22,
  kBindDiskOptions2 = 23,
  kBindDisassemblerAddress = 30,
  kBindAssemblerAddress = 31,
};

// Slots of g_dialogControls that the dialogs and bindings reach.
enum ControlSlot : int {
  kSlotSettingsOk = 0,
  kSlotStackInput = 2,
  kSlotSaveAsmToggle = 4,
  kSlotOptimizeToggle = 6,
  kSlotFindClose = 9,
  kSlotFindInput = 11,
  kSlotReplaceInput = 13,
  kSlotFindButton = 14,
  kSlotReplaceButton = 15,
  kSlotReplaceAllButton = 16,
  kSlotEmulatorOk = 20,
  kSlotSetPathButton = 21,
  kSlotEmulatorPathInput = 22,
  kSlotEmulatorList = 24,
  kSlotNewConfigButton = 25,
  kSlotNewConfigLabel = 26,
  kSlotNewConfigInput = 27,
  kSlotAddPathButton = 28,
  kSlotAddPathInput = 29,
  kSlotRenumButton = 30,
  kSlotRenumCancel = 31,
  kSlotRenumStartInput = 33,
  kSlotRenumStepInput = 35,
  kSlotRomOptions1Input = 41,
  kSlotRomOptions2Input = 43,
  kSlotDiskOptions1Input = 45,
  kSlotDiskOptions2Input = 47,
  kSlotDeleteConfigButton = 48,
  kSlotDisassemblerInput = 51,
  kSlotAssemblerInput = 53,
};

class c_ObjectBox {
 public:
  // Creates a control owned by g_controlList (appended there) with the next id.
  static c_ObjectBox& Init(int group, int type, const String& text, int x, int y, int w, int h,
                           int binding);

  void Draw(int offsetX, int offsetY) const;
  void Update(int offsetX, int offsetY);
  // Input: editing ends with the text in effect, or (Esc) with the text it
  // had when the editing began. An address input whose text is no address
  // is refused: a message names it, and the setting and the text stay as
  // they were when the editing began; false then.
  bool FinishEditing();
  void CancelEditing();

  int group = 0;
  int type = 0;
  String text;
  int x = 0, y = 0, w = 0, h = 0;
  int binding = 0;
  int id = 0;
  int selected = 0;  // list: index of the selected name
  bool visible = true;
  bool editing = false;  // input: takes typed characters; list: the drop-down is open
  String textBeforeEditing;
  bool pressed = false;  // the left button went down on it in this update
  int hover = 0;         // list: item under the mouse while open

 private:
  void UpdateButton(int ox, int oy, bool enlarged);
  void UpdateInput(int ox, int oy);
  void UpdateList(int ox, int oy);
  // False when the text is refused (the setting then keeps the value it
  // had when the editing began).
  bool Commit();
  void Refuse();
};

extern std::vector<std::unique_ptr<c_ObjectBox>> g_controlList;
extern std::array<c_ObjectBox*, kDialogControlCount> g_dialogControls;
extern int g_nextControlId;

// The control of a slot; never null once the dialogs exist (a hidden dummy
// stands in before that, so callers need no checks).
c_ObjectBox& DialogControl(int slot);

void DrawObjectBoxGroup(int offsetX, int offsetY, int group);
void UpdateObjectBoxGroup(int offsetX, int offsetY, int group);

// Makes `box` the one input that takes typed characters: two inputs
// editing at once would each take every other character. The input that
// was editing keeps its text in effect.
void StartEditing(c_ObjectBox& box);
void StopAllEditing();

// The label of an address input of the SETTINGS dialog, which its refusal
// names too.
const char16_t* AddressName(int binding);
// The characters a field holds: printable ones of one byte. Delete (127)
// is none, so typing it adds nothing.
bool IsFieldChar(int c);
// What a field takes of a text (typed, pasted, or set from elsewhere): no
// control characters. A tab becomes a blank; above 255 nothing. A field
// with line breaks (the search text) keeps each as CR LF, any other takes
// the first line only.
String FieldText(const String& text, bool keepLineBreaks);
// Counts the refused address inputs, so that the OK of a dialog can tell
// one from the same update and leave the dialog open.
extern int g_refusedInputs;

// No controls, empty table, ids from 0 again.
void ResetDialogControls();

}  // namespace app
