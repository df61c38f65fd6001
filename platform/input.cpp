#include "platform/input.h"

#include <utility>

namespace platform {

namespace {
// GLFW 3.3 key codes used below (glfw3.h values, kept here so this file
// builds without GLFW).
constexpr int kGlfwEscape = 256, kGlfwEnter = 257, kGlfwTab = 258, kGlfwBackspace = 259,
              kGlfwDelete = 261, kGlfwKpEnter = 335;

struct KeyPair {
  int glfw, vk;
};
constexpr KeyPair kKeyTable[] = {
    {39, 222},  {44, 188},  {45, 189},  {46, 190},  {47, 191},  {59, 186},  {61, 187},
    {91, 219},  {92, 220},  {93, 221},  {96, 192},  {161, 226}, {256, 27},  {257, 13},
    {258, 9},   {259, 8},   {260, 45},  {261, 46},  {262, 39},  {263, 37},  {264, 40},
    {265, 38},  {266, 33},  {267, 34},  {268, 36},  {269, 35},  {280, 20},  {281, 145},
    {282, 144}, {283, 44},  {284, 19},  {330, 110}, {331, 111}, {332, 106}, {333, 109},
    {334, 107}, {335, 13},  {340, 16},  {341, 17},  {342, 18},  {343, 91},  {344, 16},
    {345, 17},  {346, 18},  {347, 92},  {348, 93},
};
}  // namespace

int VirtualKeyOfGlfwKey(int k) {
  if (k == 32 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90)) return k;
  if (k >= 290 && k <= 313) return 112 + (k - 290);  // F1..F24
  if (k >= 320 && k <= 329) return 96 + (k - 320);   // keypad digits
  for (const auto& p : kKeyTable)
    if (p.glfw == k) return p.vk;
  return 0;
}

int ControlCharOfGlfwKey(int k) {
  switch (k) {
    case kGlfwBackspace: return 8;
    case kGlfwTab: return 9;
    case kGlfwEnter:
    case kGlfwKpEnter: return 13;
    case kGlfwEscape: return 27;
    case kGlfwDelete: return 127;
    default: return 0;
  }
}

int VirtualKeyOfGlfwButton(int button) {
  switch (button) {
    case 0: return kKeyLeftMouse;
    case 1: return kKeyRightMouse;
    case 2: return kKeyMiddleMouse;
    default: return 0;
  }
}

void InputCollector::Press(int vk) {
  live_[vk] = true;
  ++pendingHits_[vk];
}

void InputCollector::OnKey(int glfwKey, int action, int mods) {
  int vk = VirtualKeyOfGlfwKey(glfwKey);
  if (action == 1 || action == 2) {
    // Repeats type again but do not count as new hits: the shell repeats
    // held keys itself.
    if (int c = ControlCharOfGlfwKey(glfwKey)) chars_.push_back(static_cast<uint32_t>(c));
    if (vk && action == 1) {
      Press(vk);
      // The update may come after the key and its modifiers are released
      // again: the press keeps what was held with it.
      pendingPresses_.push_back({vk, mods & (kModShift | kModCtrl | kModAlt), static_cast<int>(chars_.size())});
    }
  } else if (action == 0 && vk) {
    live_[vk] = false;
  }
}

void InputCollector::OnChar(uint32_t codePoint) { chars_.push_back(codePoint); }

void InputCollector::OnMouseButton(int button, int action) {
  int vk = VirtualKeyOfGlfwButton(button);
  if (!vk) return;
  if (action == 1)
    Press(vk);
  else if (action == 0)
    live_[vk] = false;
}

void InputCollector::OnCursor(double x, double y) {
  current_.mouseX = x * scaleX_;
  current_.mouseY = y * scaleY_;
}

void InputCollector::OnScroll(double dy) { pendingWheel_ += dy; }

void InputCollector::BeginUpdate() {
  current_.hits = std::exchange(pendingHits_, {});
  current_.presses = std::exchange(pendingPresses_, {});
  // A press released before this update still counts as held in it, so a
  // quick chord (Ctrl+C typed during a slow frame) is not lost.
  for (int vk = 0; vk < kKeyCount; ++vk) current_.held[vk] = live_[vk] || current_.hits[vk] > 0;
  current_.wheel = std::exchange(pendingWheel_, 0);
}

uint32_t InputCollector::TakeChar() {
  if (chars_.empty()) return 0;
  uint32_t c = chars_.front();
  chars_.pop_front();
  return c;
}

void InputCollector::PushChars(const String& text) {
  for (char16_t c : text) chars_.push_back(c);
}

String DecodeUtf8(std::string_view s) {
  String out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    uint32_t cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + k]);
      ok = (c >> 6) == 2;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8: take the byte as Latin-1.
    if (ok && len > 1 && (cp < (len == 2 ? 0x80u : len == 3 ? 0x800u : 0x10000u) ||
                          (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF))
      ok = false;
    if (!ok || len == 1) {
      out.push_back(b);
      ++i;
      continue;
    }
    // One unit per character: one beyond 16 bits becomes U+FFFD, which no
    // 8-bit text can hold either (its low bits could pass for a letter).
    out.push_back(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
    i += len;
  }
  return out;
}

std::string EncodeUtf8Bytes(const String& text) {
  std::string out;
  for (char16_t ch : text) {
    unsigned c = ch & 0xFF;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace platform
