// libFuzzer: random keys, typed characters, clicks, drags, wheel steps and
// pastes on one document. After every step the line index must match a fresh
// index of the text, the cursor and selection must lie in the text, and an
// edit followed by undo must give the text back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/input.h"
#include "editor/sheet.h"
#include "editor/text_box.h"

using namespace editor;

namespace {

// Keeps the clipboard in memory so that copies and cuts feed later pastes within one run.
struct Clip : Clipboard {
  String text;
  String GetText() override { return text; }
  void SetText(const String& t) override { text = t; }
};

constexpr int X = 0, Y = 0, W = 400, H = 300;
// Sixteen keys, chosen by arg % 16; Shift and Ctrl are added separately through bits of arg.
const int kKeys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown, kKeyHome, kKeyEnd,
                     kKeyInsert, kKeyA, kKeyC, kKeyV, kKeyX, kKeyZ, kKeyY, kKeyF12};

// Aborts so that libFuzzer records the input, printing the source line of the broken check.
#define Check(ok) \
  do {                                                          \
    if (!(ok)) {                                                \
      std::fprintf(stderr, "invariant broken at line %d\n", __LINE__); \
      std::abort();                                             \
    }                                                           \
  } while (0)

// Upper-cases only ASCII a to z. Other characters, including Latin-1 letters, are left as they
// are.
String Fold(const String& s) {
  String out = s;
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

// A box given the same text rebuilds its line index from nothing, which the edited box's
// incrementally kept index must equal. The store must also hold two zero cells right after the
// text's end.
void CheckInvariants(c_Mytextbox& box) {
  c_Mytextbox fresh;
  fresh.SetText(box.GetText());
  Check(fresh.lineCount == box.lineCount);
  for (int i = 0; i < box.lineCount; ++i) Check(fresh.lineStarts[i] == box.lineStarts[i]);
  int end = box.TextEnd();
  Check(box.cursor >= 0 && box.cursor <= end);
  Check(box.anchor >= 0 && box.anchor < box.StoreLength());
  Check(box.selectionEnd >= 0 && box.selectionEnd < box.StoreLength());
  Check(box.StoreLength() >= end + 2 && box.cells[end] == 0 && box.cells[end + 1] == 0);
  Check(box.topLine >= 0 && box.topLine < box.lineCount);
}

// Runs one frame: mouse, then keyboard, then layout. It then clears held keys and the mouse button
// so that no op leaks into the next one.
void Update(c_Mytextbox& box) {
  box.HandleMouse(X, Y, W, H, 0);
  box.HandleKeyboard(X, Y, W, H);
  box.LayoutFrame(X, Y, W, H);
  g_input.EndUpdate();
  g_input.held.fill(false);
  g_input.mouseDown = false;
  g_input.mouseHeldFrames = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ResetEditorGlobals();
  Clip clip;
  g_clipboard = &clip;
  g_messageBoxes = nullptr;
  c_Mytextbox box;
  // The first byte picks the mode (0 to 2). Each later pair of bytes is one op, and a trailing odd
  // byte is ignored.
  box.mode = data[0] % 3;
  box.SetText(u"Print \"x\" ' note\r\nDim a As Int\r\n  ld a,1 ; c\r\nlast");
  box.LayoutFrame(X, Y, W, H);
  for (size_t i = 1; i + 1 < size; i += 2) {
    const int op = data[i] % 8, arg = data[i + 1];
    String before = box.GetText();
    bool edit = false;
    switch (op) {
      case 0:
      case 1: {
        static const int special[] = {8, 9, 13, 127};
        // Values 0 to 223 type the characters 32 to 255. Values 224 to 255 type Backspace, Tab,
        // Enter or Delete; for example, 226 gives special[2], which is 13.
        int c = arg < 224 ? 32 + arg : special[arg % 4];
        g_input.typed.push_back(c);
        edit = true;
        break;
      }
      case 2:
        g_input.held[kKeys[arg % 16]] = true;
        // An arg of 128 or more counts two presses in the one frame.
        g_input.hits[kKeys[arg % 16]] = 1 + (arg >> 7);
        if (arg & 0x10) g_input.held[kKeyShift] = true;
        if (arg & 0x20) g_input.held[kKeyCtrl] = true;
        break;
      case 3:
      case 4:
        // The click or drag lands one pixel inside a laid-out glyph. Op 3 is a fresh click and op
        // 4 a drag held for a second frame.
        if (box.glyphCount > 0) {
          int g = arg % box.glyphCount;
          g_input.mouseX = box.glyphX[g] + 1;
          g_input.mouseY = box.glyphY[g] + 1;
        } else {
          g_input.mouseX = arg * 2;
          g_input.mouseY = arg;
        }
        g_input.mouseClicked = op == 3;
        g_input.mouseDown = true;
        g_input.mouseHeldFrames = op == 3 ? 1 : 2;
        if (arg & 1) g_input.held[kKeyShift] = true;
        break;
      case 5:
        g_input.mouseX = 100, g_input.mouseY = 100;
        // Wheel steps range from -3 to 3.
        g_input.mouseWheel = (arg % 7) - 3;
        if (arg & 0x80) g_input.held[kKeyCtrl] = true;
        break;
      case 6: {
        clip.text.clear();
        // Up to arg % 16 of the following bytes become the clipboard text; the loop still steps by
        // two, so these bytes are read as ops as well.
        for (size_t k = 0; k < static_cast<size_t>(arg % 16) && i + 2 + k < size; ++k)
          clip.text.push_back(data[i + 2 + k]);
        break;
      }
      default:
        // Scroll bars and thumbs.
        g_input.mouseX = arg & 1 ? W - 10 : arg;
        g_input.mouseY = arg & 1 ? arg : H - 30;
        g_input.mouseClicked = (arg & 2) != 0;
        g_input.mouseDown = true;
        g_input.mouseHeldFrames = 1;
        break;
    }
    Update(box);
    CheckInvariants(box);
    // Only typed characters that changed the text are undone and redone. Mode 2 must give the
    // exact text back, while the other modes compare after Fold, so the case of a to z is not
    // counted.
    if (edit && box.GetText() != before) {
      String after = box.GetText();
      box.Undo(X, Y, W, H);
      Check(box.mode == 2 ? box.GetText() == before : Fold(box.GetText()) == Fold(before));
      CheckInvariants(box);
      box.Redo(X, Y, W, H);
      Check(box.mode == 2 ? box.GetText() == after : Fold(box.GetText()) == Fold(after));
      CheckInvariants(box);
    }
  }
  // The clipboard is local to this call, so the global must not keep pointing at it.
  g_clipboard = nullptr;
  return 0;
}
