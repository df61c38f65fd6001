/*
 * Runs modal loops on g_modalHost and supplies the drawing and text helpers shared by the modal
 * windows. RunModalLoop alternates host frames with the caller's step and ends editor::g_input's
 * update after each frame, so no input reaches anything outside the modal. Each drawing helper
 * returns at once when g_renderer is null. WrapText and UpperCaseAscii prepare text for the
 * fixed-advance glyph drawing.
 */
#include "app/modal.h"

#include <algorithm>

#include "app/fonts.h"
#include "app/layout.h"
#include "app/ui_state.h"
#include "editor/input.h"

namespace app {

ModalHost* g_modalHost = nullptr;

bool RunModalLoop(const std::function<void()>& draw, const std::function<bool()>& step) {
  if (!g_modalHost) return false;
  // Ends the update of the caller that asked, before the first frame is shown.
  editor::g_input.EndUpdate();
  while (true) {
    const bool alive = g_modalHost->RunModalFrame(draw);
    // step runs only on a live frame, but the input is still ended after a closing one.
    const bool done = alive && step();
    editor::g_input.EndUpdate();
    if (!alive) return false;
    if (done) {
      // The button that answered may still be held: its press ends here.
      editor::g_input.pressTaken = editor::g_input.mouseDown;
      return true;
    }
  }
}

void DrawModalShade() {
  if (!g_renderer) return;
  g_renderer->SetColor(0, 0, 0);
  g_renderer->SetAlpha(0.4f);
  g_renderer->DrawRect(0, 0, g_deviceWidth, g_deviceHeight);
  g_renderer->SetAlpha(1);
}

void DrawModalFrame(int x, int y, int w, int h, const String& title, bool focused) {
  platform::Renderer* r = g_renderer;
  if (!r) return;
  r->SetAlpha(1);
  r->SetColor(0, 0, 0);
  // A 2-pixel black border around the grey body.
  r->DrawRect(x - 2, y - 2, w + 4, h + 4);
  r->SetColor(128, 128, 128);
  r->DrawRect(x, y, w, h);
  if (focused) r->SetColor(94, 180, 230);
  else r->SetColor(222, 222, 222);
  r->DrawRect(x, y, w, kModalTitleHeight);
  r->SetColor(25, 25, 25);
  DrawGlyphText(UpperCaseAscii(title), x + 5, y + 4, 1);
}

void DrawModalButton(int x, int y, int w, int h, const String& caption, bool focused) {
  platform::Renderer* r = g_renderer;
  if (!r) return;
  if (focused) {
    r->SetColor(94, 180, 230);
    r->DrawRect(x - 2, y - 2, w + 4, h + 4);
  }
  r->SetColor(102, 102, 102);
  r->DrawRect(x, y, w, h);
  r->SetColor(255, 255, 255);
  // Centred by the caption's width in 9-pixel advances: three letters in a 90-pixel button start
  // (90 - 27) / 2 = 31 pixels in.
  DrawGlyphText(caption, x + (w - kModalGlyphAdvance * static_cast<int>(caption.size())) / 2,
                y + (h - 18) / 2, 1);
}

void DrawModalText(const String& text, int x, int y, int r, int g, int b) {
  if (!g_renderer) return;
  g_renderer->SetColor(r, g, b);
  DrawGlyphText(text, x, y, 1);
}

bool ModalMouseIn(int x, int y, int w, int h) {
  const auto& in = editor::g_input;
  return in.mouseX > x && in.mouseX < x + w && in.mouseY > y && in.mouseY < y + h;
}

String UpperCaseAscii(String text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return text;
}

std::vector<String> WrapText(const String& text, int columns) {
  // A column count below 1 becomes 1, so each cut removes at least one character.
  columns = std::max(columns, 1);
  std::vector<String> lines;
  size_t start = 0;
  // The <= lets an empty text give one empty line.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    String line = text.substr(start, end - start);
    while (static_cast<int>(line.size()) > columns) {
      // The search starts at index columns, so a space right after a full line still counts as a
      // break. For "ab cd" at 3 columns the cut is at 2, giving "ab", then "cd" once the leading
      // space is dropped. With no space, or only one at index 0, the line is cut hard at columns.
      size_t cut = line.rfind(u' ', columns);
      if (cut == String::npos || cut == 0) cut = columns;
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut);
      if (!line.empty() && line[0] == u' ') line.erase(0, 1);
    }
    lines.push_back(line);
    if (end == text.size()) break;
    // CR LF counts as one break, and a lone CR or LF as one each.
    start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace app
