#include "app/dialog_controls.h"

#include <algorithm>

#include "app/command_line.h"
#include "app/dialogs.h"
#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/requesters.h"
#include "core/conversions.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "editor/find_replace.h"
#include "editor/input.h"
#include "editor/renumber.h"

namespace app {

std::vector<std::unique_ptr<c_ObjectBox>> g_controlList;
std::array<c_ObjectBox*, kDialogControlCount> g_dialogControls{};
int g_nextControlId = 0;
int g_refusedInputs = 0;

namespace {

platform::Renderer* R() { return g_renderer; }

void FillRect(int r, int g, int b, int x, int y, int w, int h) {
  R()->SetColor(r, g, b);
  R()->DrawRect(x, y, w, h);
}

void Text(int r, int g, int b, const String& text, int x, int y) {
  R()->SetColor(r, g, b);
  DrawGlyphText(text, x, y, 1);
}

// Inside the rectangle, strictly on every side.
bool MouseIn(int left, int top, int right, int bottom) {
  const auto& in = editor::g_input;
  return in.mouseX > left && in.mouseX < right && in.mouseY > top && in.mouseY < bottom;
}

bool ListOpen() {
  c_ObjectBox* list = g_dialogControls[kSlotEmulatorList];
  return list && list->editing;
}

// The stack, disassembler and assembler addresses: "$" and hexadecimal
// digits, or decimal digits, 0 to 65535; -1 for any other text.
int AddressOfText(const String& text) { return ParseAddress(core::Trim(text)); }

int* AddressSetting(int binding) {
  switch (binding) {
    case kBindStackAddress: return &core::g_stackAddress;
    case kBindDisassemblerAddress: return &core::g_disassemblerAddress;
    case kBindAssemblerAddress: return &core::g_assemblerAddress;
    default: return nullptr;
  }
}

// A line break shows as a pilcrow, in a colour of its own, so that a
// search text across lines can be told from one with a "¶" typed in it.
constexpr char16_t kLineBreakMark = 0xB6;

void DrawFieldText(const String& text, int left, int top, int rightMargin) {
  int x = left, y = top;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lineBreak = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (x + 8 > rightMargin) {
      x = left;
      y += 16;
    }
    if (lineBreak) {
      R()->SetColor(255, 153, 0);
      DrawGlyph(kLineBreakMark, x, y, 1);
      R()->SetColor(255, 255, 255);
      ++i;
    } else {
      DrawGlyph(text[i], x, y, 1);
    }
    x += 8;
  }
}

// Clamped into [low, high]; the text shows the bound it was clamped to.
int ClampedDecimal(String& text, int low, int high) {
  const int v = core::ReadDecimalPrefix(text);
  if (v < low || v > high) {
    const int bound = v < low ? low : high;
    text = platform::WidenBytes(std::to_string(bound));
    return bound;
  }
  return v;
}

String& SelectedColumn(std::vector<String>& column) {
  static String spare;  // a table not yet sized by the shell's start-up
  if (g_emulSelected < 0 || g_emulSelected >= static_cast<int>(column.size())) return spare = String();
  return column[g_emulSelected];
}

}  // namespace

c_ObjectBox& c_ObjectBox::Init(int group, int type, const String& text, int x, int y, int w, int h,
                               int binding) {
  auto box = std::make_unique<c_ObjectBox>();
  box->group = group;
  box->type = type;
  box->text = text;
  box->x = x, box->y = y, box->w = w, box->h = h;
  box->binding = binding;
  box->id = g_nextControlId++;
  g_controlList.push_back(std::move(box));
  return *g_controlList.back();
}

void c_ObjectBox::Draw(int ox, int oy) const {
  if (!R()) return;
  const int left = x + ox, top = y + oy;
  switch (type) {
    case kControlButton:
      FillRect(102, 102, 102, left, top, w, h);
      Text(255, 255, 255, text, left + (w - 9 * static_cast<int>(text.size())) / 2 - 5,
           top + (h - 18) / 2);
      break;
    case kControlLabel:
      Text(255, 255, 255, text, left, top);
      break;
    case kControlInput: {
      FillRect(76, 76, 76, left - 4, top - 4, w + 8, h + 8);
      R()->SetColor(255, 255, 255);
      // A glyph that would start beyond x + w - 15 goes to the next row.
      DrawFieldText(editing ? text + u"_" : text, left, top, left + w - 7);
      if (binding == kBindEmulatorPath) {
        if (SelectedEmulatorPathExists()) Text(0, 255, 0, u"OK", left + w + 2, top);
        else Text(255, 0, 0, u"NO", left + w + 2, top);
      }
      break;
    }
    case kControlToggle:
      FillRect(77, 77, 77, left - 4, top - 4, w + 8, h + 8);
      if (text == u"YES") {
        FillRect(0, 204, 0, left - 4, top - 4, 40, h + 8);
        Text(255, 255, 255, text, left - 1, top);
      } else {
        FillRect(204, 0, 0, left + 36, top - 4, 40, h + 8);
        Text(255, 255, 255, text, left + 43, top);
      }
      break;
    case kControlList: {
      const std::vector<String> names = ListConfiguredEmulatorNames();
      const int n = static_cast<int>(names.size());
      FillRect(102, 102, 102, left, top, w, h);
      R()->SetColor(255, 255, 255);
      R()->DrawSubImage(g_iconImage, left + w - 18, top, 100, 0, 18, 18, 1, 1);
      if (selected >= 0 && selected < n) Text(255, 255, 255, names[selected], left + 1, top);
      if (editing) {
        FillRect(76, 76, 76, left, top + 18, w, h + 18 * n - 18);
        for (int i = 0; i < n; ++i) {
          if (i == hover) Text(255, 153, 0, names[i], left + 1, top + 18 + 18 * i);
          else Text(255, 255, 255, names[i], left + 1, top + 18 + 18 * i);
        }
      }
      break;
    }
    default:
      break;
  }
}

void c_ObjectBox::Update(int ox, int oy) {
  // An open drop-down owns the mouse and the keyboard.
  if (ListOpen() && type != kControlList) {
    pressed = false;  // no action may fire from a stale flag
    return;
  }
  switch (type) {
    case kControlButton: UpdateButton(ox, oy, false); break;
    case kControlToggle: UpdateButton(ox, oy, true); break;
    case kControlInput: UpdateInput(ox, oy); break;
    case kControlList: UpdateList(ox, oy); break;
    default: break;
  }
}

void c_ObjectBox::UpdateButton(int ox, int oy, bool enlarged) {
  const int left = x + ox, top = y + oy;
  const bool inside = enlarged ? MouseIn(left - 4, top - 4, left + w + 8, top + h + 8)
                               : MouseIn(left, top, left + w, top + h);
  pressed = editor::g_input.mouseClicked && inside;
}

namespace {
// Inputs whose setting may follow every change of the text: the others
// clamp their text or act once. An address follows only while its text is
// an address.
bool CommitsAsTyped(int binding) {
  return binding != kBindRenumStart && binding != kBindRenumStep && binding != kBindNewConfigName;
}
}  // namespace

void c_ObjectBox::UpdateInput(int ox, int oy) {
  auto& in = editor::g_input;
  UpdateButton(ox, oy, true);
  if (pressed && !editing) StartEditing(*this);
  if (!editing) return;

  // Every character typed in this update, up to Enter or Esc: the queue is
  // emptied after each update, so taking one per update would lose the
  // rest of a quick burst. What follows Enter or Esc stays queued.
  bool pasted = false;
  auto pasteOnce = [&] {
    const bool paste = in.PressesWith(editor::kKeyInsert, editor::kModShift) > 0 ||
                       in.PressesWith(editor::kKeyV, editor::kModCtrl) > 0;
    if (paste && !pasted && editor::g_clipboard)
      text += FieldText(editor::g_clipboard->GetText(), binding == kBindFindText);
    pasted = true;
  };
  // What the field shows is in effect: as typed where the setting allows,
  // else when the editing ends (Enter, a click elsewhere, another input).
  const String before = text;
  auto commitChange = [&] {
    if (text != before && CommitsAsTyped(binding)) Commit();
  };
  while (!in.typed.empty()) {
    const int c = in.typed.front();
    in.typed.pop_front();
    if (IsFieldChar(c)) {
      text.push_back(static_cast<char16_t>(c));
      continue;
    }
    pasteOnce();
    if (c == 8) {
      if (!text.empty()) text.pop_back();
    } else if (c == 27) {
      CancelEditing();
      return;
    } else if (c == 13) {
      FinishEditing();
      return;
    }
  }
  pasteOnce();
  commitChange();
}

bool c_ObjectBox::FinishEditing() {
  if (!editing) return true;
  editing = false;
  if (Commit()) return true;
  Refuse();
  return false;
}

void c_ObjectBox::Refuse() {
  ++g_refusedInputs;
  const String refused = text;
  text = textBeforeEditing;
  if (!Commit()) text = u"$" + core::FormatHex4(*AddressSetting(binding));
  ReqNotify(u"SETTINGS",
            String(AddressName(binding)) + u": " + refused +
                u" is not an address ($0000 to $FFFF, or 0 to 65535). It stays " + text + u".",
            true);
}

void c_ObjectBox::CancelEditing() {
  if (!editing) return;
  editing = false;
  if (binding == kBindNewConfigName) {
    HideNewConfigName();
    return;
  }
  // Back to the text that was in effect when the editing began.
  text = textBeforeEditing;
  Commit();
}

bool c_ObjectBox::Commit() {
  if (int* setting = AddressSetting(binding)) {
    const int address = AddressOfText(text);
    if (address >= 0) {
      *setting = address;
      return true;
    }
    // Back to the value the editing began with, which was an address.
    const int before = AddressOfText(textBeforeEditing);
    if (before >= 0) *setting = before;
    return false;
  }
  switch (binding) {
    case kBindRenumStart: editor::g_renumStart = ClampedDecimal(text, 0, 10000); break;
    case kBindRenumStep: editor::g_renumStep = ClampedDecimal(text, 1, 100); break;
    case kBindEmulatorPath:
      SelectedColumn(g_emulPath) = text;
      g_emulPathChecked = false;
      break;
    case kBindNewConfigName: AddEmulatorConfig(String(text)); break;  // empties this input
    case kBindEmulatorAddPath: SelectedColumn(g_emulAddPath) = text; break;
    case kBindFindText: editor::g_findText = text; break;
    case kBindReplaceText: editor::g_replaceText = text; break;
    case kBindRomOptions1: SelectedColumn(g_emulRomOptions1) = text; break;
    case kBindRomOptions2: SelectedColumn(g_emulRomOptions2) = text; break;
    case kBindDiskOptions1: SelectedColumn(g_emulDiskOptions1) = text; break;
    case kBindDiskOptions2: SelectedColumn(g_emulDiskOptions2) = text; break;
    default: break;
  }
  return true;
}

void c_ObjectBox::UpdateList(int ox, int oy) {
  c_ObjectBox* nameInput = g_dialogControls[kSlotNewConfigInput];
  if (nameInput && nameInput->editing) return;
  const int left = x + ox, top = y + oy;
  const bool clicked = editor::g_input.mouseClicked;
  if (clicked && MouseIn(left + w - 18, top, left + w, top + 18)) {
    editing = !editing;
    if (editing) hover = selected;
  }
  if (!editing) return;
  const int n = static_cast<int>(ListConfiguredEmulatorNames().size());
  for (int i = 0; i < n; ++i) {
    if (!MouseIn(left, top + 18 + 18 * i, left + w, top + 36 + 18 * i)) continue;
    hover = i;
    if (clicked) {
      SelectEmulatorConfig(i);  // also shows it here, through the table's hook
      editing = false;
      return;
    }
  }
}

c_ObjectBox& DialogControl(int slot) {
  static c_ObjectBox dummy;
  if (slot >= 0 && slot < kDialogControlCount && g_dialogControls[slot]) return *g_dialogControls[slot];
  dummy = c_ObjectBox();
  dummy.visible = false;
  return dummy;
}

void DrawObjectBoxGroup(int offsetX, int offsetY, int group) {
  // An open drop-down goes over the controls created after it.
  auto drawn = [group](const c_ObjectBox& box) { return box.visible && box.group == group; };
  auto onTop = [](const c_ObjectBox& box) { return box.type == kControlList && box.editing; };
  for (const auto& box : g_controlList)
    if (drawn(*box) && !onTop(*box)) box->Draw(offsetX, offsetY);
  for (const auto& box : g_controlList)
    if (drawn(*box) && onTop(*box)) box->Draw(offsetX, offsetY);
}

void UpdateObjectBoxGroup(int offsetX, int offsetY, int group) {
  // A click anywhere but on the input being edited ends its editing first,
  // so that the button clicked (OK, Find, the list) sees its text in effect.
  if (editor::g_input.mouseClicked)
    for (size_t i = 0; i < g_controlList.size(); ++i) {
      c_ObjectBox& box = *g_controlList[i];
      if (box.type != kControlInput || !box.editing) continue;
      const int left = box.x + (box.group == group ? offsetX : 0), top = box.y + (box.group == group ? offsetY : 0);
      const bool onIt = box.group == group && box.visible && MouseIn(left - 4, top - 4, left + box.w + 8, top + box.h + 8);
      if (!onIt) box.FinishEditing();
    }
  // By index: a commit may open a message box, but never adds controls.
  for (size_t i = 0; i < g_controlList.size(); ++i) {
    c_ObjectBox& box = *g_controlList[i];
    if (box.visible && box.group == group) box.Update(offsetX, offsetY);
  }
}

void StartEditing(c_ObjectBox& box) {
  for (size_t i = 0; i < g_controlList.size(); ++i) {
    c_ObjectBox& other = *g_controlList[i];
    if (&other != &box && other.type == kControlInput) other.FinishEditing();
  }
  if (box.editing) return;
  box.editing = true;
  box.textBeforeEditing = box.text;
}

void StopAllEditing() {
  for (size_t i = 0; i < g_controlList.size(); ++i)
    if (g_controlList[i]->type == kControlInput) g_controlList[i]->FinishEditing();
}

const char16_t* AddressName(int binding) {
  switch (binding) {
    case kBindStackAddress: return u"Stack Pointer ADDRESS";
    case kBindDisassemblerAddress: return u"Disassembler ADDRESS (*.BIN/*.ROM)";
    default: return u"Assembler ADDRESS (*.ASM)";
  }
}

bool IsFieldChar(int c) { return c >= 32 && c <= 255 && c != 127; }

String FieldText(const String& text, bool keepLineBreaks) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (!keepLineBreaks) break;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\r\n";
    } else if (c == u'\t') {
      out.push_back(u' ');
    } else if (IsFieldChar(c)) {
      out.push_back(c);
    }
  }
  return out;
}

void ResetDialogControls() {
  g_dialogControls.fill(nullptr);
  g_controlList.clear();
  g_nextControlId = 0;
}

}  // namespace app
