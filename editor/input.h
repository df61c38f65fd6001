#pragma once
// What the editor reads of the outside world in one update, and the services
// it asks the shell for. The shell fills g_input from its window once per
// update (key codes are Windows virtual-key numbers) and installs the
// services; tests install fakes.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/text.h"

namespace editor {

enum Key : int {
  kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyCtrl = 17, kKeyAlt = 18,
  kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37,
  kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyInsert = 45,
  kKeyA = 65, kKeyC = 67, kKeyF = 70, kKeyK = 75, kKeyS = 83, kKeyV = 86, kKeyX = 88,
  kKeyY = 89, kKeyZ = 90, kKeyF5 = 116, kKeyF12 = 123,
};
constexpr int kTypedDelete = 127;

// Modifier bits of a key press.
constexpr int kModShift = 1, kModCtrl = 2, kModAlt = 4;

// One key press with the modifiers held when it happened; typedBefore
// counts the update's typed characters that came before it.
struct KeyPress {
  int key = 0;
  int mods = 0;
  int typedBefore = 0;
  bool operator==(const KeyPress&) const = default;
};

struct InputState {
  std::array<bool, 256> held{};  // key is down now
  std::array<int, 256> hits{};   // presses since the last update
  std::deque<int> typed;         // typed characters in order; the editor consumes them
  std::vector<KeyPress> presses;  // this update's presses in order, as the window saw them
  int typedTotal = 0;             // characters typed in this update, before any was taken

  int mouseX = 0, mouseY = 0, prevMouseX = 0, prevMouseY = 0;
  bool mouseClicked = false;  // left button went down in this update
  int mouseClicks = 0;        // times it went down since the last update
  bool mouseDown = false;     // left button held
  int mouseHeldFrames = 0;
  int mouseWheel = 0;
  int doubleClickTimer = 0;  // updates left for a second click; the shell counts down
  int clickSuppress = 0;     // updates in which clicks are ignored; the shell counts down
  // The held button's press began on a dialog or a modal question: nothing
  // under it sees the press until the button is released.
  bool pressTaken = false;

  bool Held(int key) const { return key >= 0 && key < 256 && held[key]; }
  int Hits(int key) const { return key >= 0 && key < 256 ? hits[key] : 0; }
  bool Hit(int key) const { return Hits(key) > 0; }
  // The modifier bits held now.
  int HeldMods() const;
  // Every press of this update in order: the recorded ones, then one for
  // each hit no record explains (input given as counts only), with the
  // modifiers held now, after the typed characters.
  std::vector<KeyPress> PressesInOrder() const;
  // Presses of `key` with at least the modifiers `mods`.
  int PressesWith(int key, int mods) const;
  // End of an update: hits, typed characters, the click and the wheel are spent.
  void EndUpdate();
  // Queues one typed character; false when it is dropped. The text holds
  // bytes: a letter above 255 is no key at all (its low byte could pass for
  // Enter or Backspace), and a zero would end the text.
  bool Type(uint32_t c);
};

extern InputState g_input;

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual String GetText() = 0;
  virtual void SetText(const String& text) = 0;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // 1 yes, 0 no, -1 cancel.
  virtual int ReqConfirm(const String& title, const String& text, bool serious) = 0;
  virtual void ReqNotify(const String& title, const String& text, bool serious) = 0;
};

class c_Mytextbox;

// Commands that belong to the shell. Unset hooks do nothing.
struct ShellHooks {
  std::function<void()> buildAndRun;
  // Ctrl+F: the selected text (empty when there is none, which asks the
  // dialog to put its search input into editing).
  std::function<void(const String& selected)> openFindDialog;
  std::function<void(int x, int y, int width, int height, c_Mytextbox& box)> toolbarEditCommand;
  // Pixel width of a tab label; without it 8 pixels per character.
  std::function<int(const String& label)> tabLabelWidth;
};

extern Clipboard* g_clipboard;
extern MessageBoxes* g_messageBoxes;
extern ShellHooks g_shellHooks;

}  // namespace editor
