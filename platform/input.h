#pragma once
// Keyboard and mouse input as the shell reads it once per update: Windows
// virtual-key numbers, hit counts since the last update, a queue of typed
// characters. The window feeds it GLFW's raw codes; nothing here needs GLFW.
#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

constexpr int kKeyCount = 512;  // key codes 1..511
constexpr int kKeyLeftMouse = 1, kKeyRightMouse = 2, kKeyMiddleMouse = 4;

// GLFW key code -> Windows virtual-key number, 0 when it has none.
int VirtualKeyOfGlfwKey(int glfwKey);
// The control character a key press types (8, 9, 13, 27, 127), else 0:
// GLFW's character callback never delivers these.
int ControlCharOfGlfwKey(int glfwKey);
// Virtual-key number of a GLFW mouse button (0 left, 1 right, 2 middle).
int VirtualKeyOfGlfwButton(int button);

// Modifier bits of a key press (GLFW's values).
constexpr int kModShift = 1, kModCtrl = 2, kModAlt = 4;

// One key press as it happened: the modifiers held at that moment, and how
// many of the update's typed characters came before it.
struct KeyPress {
  int vk = 0;
  int mods = 0;
  int typedBefore = 0;
};

struct InputSnapshot {
  std::array<bool, kKeyCount> held{};
  std::array<int, kKeyCount> hits{};  // presses since the previous update
  double mouseX = 0, mouseY = 0;      // framebuffer pixels
  double wheel = 0;                   // since the previous update
  std::vector<KeyPress> presses;      // since the previous update, in order
  bool KeyDown(int vk) const { return vk > 0 && vk < kKeyCount && held[vk]; }
  int KeyHit(int vk) const { return vk > 0 && vk < kKeyCount ? hits[vk] : 0; }
};

// Collects events between updates. The action values are GLFW's
// (0 release, 1 press, 2 repeat), passed through unchanged.
class InputCollector {
 public:
  // mods: the modifier bits GLFW reports with the event.
  void OnKey(int glfwKey, int action, int mods = 0);
  void OnChar(uint32_t codePoint);
  void OnMouseButton(int button, int action);
  // Window coordinates; scaled to framebuffer pixels so clicks land on what
  // is drawn on HiDPI screens.
  void OnCursor(double x, double y);
  void OnScroll(double dy);
  void SetPixelScale(double sx, double sy) { scaleX_ = sx, scaleY_ = sy; }
  // Starts an update: the hits and wheel gathered since the last call
  // become the current ones, and the held keys are taken (a key pressed
  // since the last update counts as held even when already released).
  void BeginUpdate();
  const InputSnapshot& Current() const { return current_; }
  // One typed character per call, 0 when none is waiting.
  uint32_t TakeChar();
  bool HasChars() const { return !chars_.empty(); }
  void PushChars(const String& text);  // pasted or injected text

 private:
  void Press(int vk);
  InputSnapshot current_;
  std::array<bool, kKeyCount> live_{};  // held now, between updates
  std::array<int, kKeyCount> pendingHits_{};
  std::vector<KeyPress> pendingPresses_;
  double pendingWheel_ = 0;
  std::deque<uint32_t> chars_;
  double scaleX_ = 1, scaleY_ = 1;
};

// Clipboard text arrives as UTF-8: decoded to code points (invalid bytes are
// taken as Latin-1) so pasted Latin-1 letters arrive as themselves; one
// unit per character, U+FFFD for those beyond 16 bits.
String DecodeUtf8(std::string_view bytes);
// Characters as code points 0..255 (the low byte) into UTF-8.
std::string EncodeUtf8Bytes(const String& text);

}  // namespace platform
