/*
 * Lays out, draws and runs an in-window question box with an icon, wrapped text and a centred row
 * of buttons. Ask hands a draw closure and a step closure to RunModalLoop. Each closure recomputes
 * the layout from the current window size, so the painted buttons and the click tests always share
 * the same positions. ReqConfirm and ReqNotify call Ask with fixed button lists and escape
 * answers.
 */
#include "app/message_box_window.h"

#include <algorithm>

#include "app/fonts.h"
#include "app/layout.h"
#include "app/modal.h"
#include "app/ui_state.h"

namespace app {

namespace {

constexpr int kKeySpace = 32, kKeyEsc = 27, kKeyN = 78;
constexpr int kIconSize = 36, kButtonW = 90, kButtonH = 30, kButtonGap = 12;
constexpr int kMaxColumns = 60;

void DrawWarningIcon(int x, int y) {
  platform::Renderer* r = g_renderer;
  r->SetColor(255, 204, 0);
  // A triangle, one row at a time.
  for (int row = 0; row < kIconSize; ++row) {
    // Each row is 2 * half + 2 pixels wide and centred: row 0 is 2 wide, row 35 (half 17) is 36
    // wide, so the base fills the icon.
    const int half = row / 2;
    r->DrawRect(x + kIconSize / 2 - half - 1, y + row, 2 * half + 2, 1);
  }
  DrawModalText(u"!", x + kIconSize / 2 - 6, y + 12, 0, 0, 0);
}

void DrawInformationIcon(int x, int y) {
  g_renderer->SetColor(0, 102, 204);
  g_renderer->DrawEllipse(x, y, kIconSize, kIconSize);
  DrawModalText(u"i", x + kIconSize / 2 - 6, y + 8, 255, 255, 255);
}

}  // namespace

MessageBoxWindow::Layout MessageBoxWindow::LayOut(const String& text,
                                                  const std::vector<std::pair<String, int>>& buttons) {
  Layout l;
  // n buttons with n - 1 gaps between them: three buttons take 3 * 102 - 12 = 294 pixels.
  const int buttonsW = static_cast<int>(buttons.size()) * (kButtonW + kButtonGap) - kButtonGap;
  // The box is capped at 40 pixels under the window width and at 60 columns of text plus margins.
  // With a wide window the wrap width is (640 - 100) / 9 = 60 columns.
  const int widest = std::min(g_deviceWidth - 40, 80 + kModalGlyphAdvance * kMaxColumns + 20);
  l.lines = WrapText(text, (widest - 100) / kModalGlyphAdvance);
  int longest = 0;
  for (const String& line : l.lines) longest = std::max(longest, static_cast<int>(line.size()));
  // Wide enough for 360 pixels, for the buttons with 20 pixels on each side, and for the longest
  // line starting 80 pixels in with a 20-pixel margin.
  l.w = std::max({360, buttonsW + 40, 100 + kModalGlyphAdvance * longest});
  const int textH = std::max(kIconSize, kModalLineHeight * static_cast<int>(l.lines.size()));
  l.h = kModalTitleHeight + 20 + textH + 20 + kButtonH + 15;
  l.x = (g_deviceWidth - l.w) / 2;
  l.y = (g_deviceHeight - l.h) / 2;
  l.iconX = l.x + 20;
  l.iconY = l.y + kModalTitleHeight + 20;
  l.textX = l.x + 80;
  // A single line is moved down 8 pixels to sit beside the middle of the icon.
  l.textY = l.iconY + (l.lines.size() == 1 ? 8 : 0);
  int bx = l.x + (l.w - buttonsW) / 2;
  const int by = l.y + l.h - 15 - kButtonH;
  for (const auto& [caption, answer] : buttons) {
    l.buttons.push_back({caption, answer, bx, by, kButtonW, kButtonH});
    bx += kButtonW + kButtonGap;
  }
  return l;
}

void MessageBoxWindow::Draw(const Layout& l, const String& title, bool serious, int focus) {
  if (!g_renderer) return;
  DrawModalShade();
  DrawModalFrame(l.x, l.y, l.w, l.h, title);
  if (serious) DrawWarningIcon(l.iconX, l.iconY);
  else DrawInformationIcon(l.iconX, l.iconY);
  for (size_t i = 0; i < l.lines.size(); ++i)
    DrawModalText(l.lines[i], l.textX, l.textY + kModalLineHeight * static_cast<int>(i), 255, 255, 255);
  for (size_t i = 0; i < l.buttons.size(); ++i) {
    const Button& b = l.buttons[i];
    DrawModalButton(b.x, b.y, b.w, b.h, b.caption, static_cast<int>(i) == focus);
  }
}

int MessageBoxWindow::Ask(const String& title, const String& text, bool serious,
                          const std::vector<std::pair<String, int>>& buttons, int escape) {
  const int count = static_cast<int>(buttons.size());
  int focus = 0;
  // Starts as the escape answer, so a loop that never answers leaves it unchanged.
  int answer = escape;
  Layout layout;
  auto draw = [&] {
    layout = LayOut(text, buttons);  // the window may change size meanwhile
    Draw(layout, title, serious, focus);
  };
  auto step = [&] {
    const auto& in = editor::g_input;
    layout = LayOut(text, buttons);
    // A click outside every button is ignored.
    if (in.mouseClicked) {
      for (const Button& b : layout.buttons)
        if (ModalMouseIn(b.x, b.y, b.w, b.h)) {
          answer = b.answer;
          return true;
        }
    }
    if (in.Hit(kKeyEsc)) {
      answer = escape;
      return true;
    }
    if (in.Hit(editor::kKeyEnter) || in.Hit(kKeySpace)) {
      answer = buttons[focus].second;
      return true;
    }
    for (const auto& [caption, value] : buttons) {
      // Y and N work only with two or more buttons, so an OK-only box ignores them. Y picks the
      // button whose answer is 1 and N the one whose answer is 0.
      if (count < 2) break;
      if ((value == 1 && in.Hit(editor::kKeyY)) || (value == 0 && in.Hit(kKeyN))) {
        answer = value;
        return true;
      }
    }
    // Every press moves the focus, Shift+Tab by the Shift held with it.
    for (const editor::KeyPress& p : in.PressesInOrder()) {
      const bool shifted = (p.mods & editor::kModShift) != 0;
      // Each press steps once and wraps around: with three buttons, Left from focus 0 gives (0 + 3
      // - 1) % 3 = 2.
      if (p.key == editor::kKeyLeft || (p.key == editor::kKeyTab && shifted)) focus = (focus + count - 1) % count;
      else if (p.key == editor::kKeyRight || p.key == editor::kKeyTab) focus = (focus + 1) % count;
    }
    return false;
  };
  // Without a host, or when the window closes, the escape answer is returned.
  if (!RunModalLoop(draw, step)) return escape;
  return answer;
}

int MessageBoxWindow::ReqConfirm(const String& title, const String& text, bool serious) {
  // The escape answer -1 equals the CANCEL button's answer.
  return Ask(title, text, serious, {{u"YES", 1}, {u"NO", 0}, {u"CANCEL", -1}}, -1);
}

void MessageBoxWindow::ReqNotify(const String& title, const String& text, bool serious) {
  // OK and Esc both give 0, and the result is discarded.
  Ask(title, text, serious, {{u"OK", 0}}, 0);
}

}  // namespace app
