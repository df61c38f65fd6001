/*
 * Paints one editor text box each frame through the shared renderer. DrawTextBox fills the gutter
 * and background, then hands a BoxPainter to the box's LayoutText, which calls back LineNumber,
 * Cursor and Glyph for what it lays out. The frame, both scroll bars and the status line are then
 * painted over that. Colours come from fixed constants and from the kThemes row chosen by g_theme.
 * All colours pass through a Pen, which skips repeated colour changes.
 */
#include "app/text_box_draw.h"

#include <array>
#include <string>

#include "app/fonts.h"
#include "app/ui_state.h"

namespace app {

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Colours of the items that follow the theme, dark then light.
struct ThemeColours {
  Rgb background;
  std::array<Rgb, 5> classes;  // plain, comment, string, number, keyword
  Rgb cursor;
};
// Row 0 is the dark theme and row 1 the light one. A glyph's class, from bits 8 to 15 of its cell,
// indexes classes.
constexpr std::array<ThemeColours, 2> kThemes = {{
    {{25, 25, 25}, {{{255, 255, 255}, {128, 128, 128}, {255, 0, 0}, {204, 102, 255}, {76, 178, 255}}}, {255, 255, 0}},
    {{230, 230, 230}, {{{0, 0, 0}, {25, 153, 25}, {128, 0, 0}, {178, 50, 255}, {25, 76, 255}}}, {0, 0, 0}},
}};
constexpr Rgb kGutter{51, 128, 51}, kSelection{0, 153, 128}, kLineNumbers{255, 255, 0},
    kFrame{204, 204, 0}, kTrack{178, 178, 178}, kThumb{128, 128, 128}, kStatus{76, 102, 128},
    kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Icon cells of the scroll arrows, 18 x 18 at the image's top.
constexpr int kArrowUp = 80, kArrowDown = 100, kArrowLeft = 40, kArrowRight = 60;

String Decimal(int v) {
  std::string s = std::to_string(v);
  return String(s.begin(), s.end());
}

// The renderer with the colour it was last given, so a run of glyphs of one
// class sets it once. A theme without colours leaves the colour as it is.
class Pen {
 public:
  explicit Pen(platform::Renderer& r) : r_(r) {}
  void Colour(const Rgb& c) {
    // The first call always sets the colour, because last_ starts unknown. The Pen is made anew
    // each frame, so a colour left by other drawing is never assumed.
    if (known_ && c == last_) return;
    r_.SetColor(c.r, c.g, c.b);
    last_ = c;
    known_ = true;
  }
  const ThemeColours* Theme() const {
    // Any g_theme outside 0 and 1 gives nullptr.
    return g_theme >= 0 && g_theme < static_cast<int>(kThemes.size()) ? &kThemes[g_theme] : nullptr;
  }
  void ThemeColour(Rgb ThemeColours::*item) {
    if (const ThemeColours* t = Theme()) Colour(t->*item);
  }
  void Rect(float x, float y, float w, float h) { r_.DrawRect(x, y, w, h); }
  void Icon(int cellX, float x, float y) { r_.DrawSubImage(g_iconImage, x, y, cellX, 0, 18, 18, 1, 1); }
  platform::Renderer& Renderer() { return r_; }

 private:
  platform::Renderer& r_;
  Rgb last_{};
  bool known_ = false;
};

class BoxPainter final : public editor::FramePainter {
 public:
  BoxPainter(Pen& pen, const editor::c_Mytextbox& box, int x)
      : pen_(pen), box_(box), x_(x), scale_(static_cast<float>((box.zoom + 3.333) * 0.12)) {}

  void LineNumber(int line, int penY) override {
    const String text = Decimal(line + 1);
    const int digits = static_cast<int>(text.size());
    // The number is right-aligned against the gutter. With gutterWidth 50 at zoom 5, line index 99
    // shows "100" at x + 50 - 27 - 8 = x + 15, and each further zoom step moves it 1.2 pixels
    // left.
    const int at = static_cast<int>(x_ + box_.gutterWidth - 9 * digits - 8 - 1.2 * (box_.zoom - 5));
    pen_.Colour(kLineNumbers);
    DrawEditorGlyphText(text, at, penY, scale_);
  }
  void Cursor(int sx, int penY) override {
    pen_.ThemeColour(&ThemeColours::cursor);
    pen_.Rect(sx + 2, penY + 1, box_.cursorWidth, box_.cursorHeight);
  }
  void Glyph(int sx, int penY, int cell, bool selected) override {
    if (selected) {
      pen_.Colour(kSelection);
      // The selection box is painted before the glyph's class colour is chosen, so the box takes
      // the selection colour and the glyph keeps its own.
      pen_.Rect(sx + 4 - 0.6f * (box_.zoom - 5), penY, box_.charAdvance, box_.lineHeight);
    }
    // Classes beyond the table keep the colour last set.
    const int cls = (box_.cells[cell] >> 8) & 0xFF;
    if (const ThemeColours* t = pen_.Theme(); t && cls < static_cast<int>(t->classes.size()))
      pen_.Colour(t->classes[cls]);
    // At zoom 5 the glyph starts at sx; each further zoom step moves it one pixel left.
    DrawGlyph(box_.Char(cell), sx - box_.zoom + 5, penY, scale_);
  }

 private:
  Pen& pen_;
  const editor::c_Mytextbox& box_;
  int x_;
  float scale_;
};

}  // namespace

void DrawTextBox(editor::c_Mytextbox& box, int x, int y, int w, int h) {
  if (!g_renderer) {
    // Without a renderer the box is still laid out, so its character rectangles and cursor stay
    // current.
    box.LayoutFrame(x, y, w, h);
    return;
  }
  Pen pen(*g_renderer);
  platform::Renderer& r = pen.Renderer();
  box.PrepareFrame();
  r.SetAlpha(1);
  r.SetScissor(x, y, w, h);

  pen.Colour(kGutter);
  // The gutter and background start 24 pixels down: below the 22 pixels left to the tab strip and
  // the 2-pixel top frame line.
  pen.Rect(x, y + 24, box.gutterWidth, h - 24);
  pen.ThemeColour(&ThemeColours::background);
  pen.Rect(x + box.gutterWidth, y + 24, w - box.gutterWidth, h - 24);

  BoxPainter painter(pen, box, x);
  box.LayoutText(x, y, w, h, &painter);

  const int right = x + w;
  pen.Colour(kFrame);
  pen.Rect(x, y + 22, w, 2);
  // The side lines run from y + 22 down to y + h - 20, the lower edge of the bottom frame line.
  pen.Rect(x, y + 22, 2, h - 42);
  pen.Rect(x, y + h - 22, w, 2);
  pen.Rect(right - 2, y + 22, 2, h - 42);

  const int barX = right - 21;
  pen.Colour(kTrack);
  // The track leaves room for the two 18-pixel arrows. The thumb sits vThumbPos pixels below the
  // up arrow.
  pen.Rect(barX, y + 26, 18, h - 88);
  pen.Colour(kWhite);
  pen.Icon(kArrowUp, barX, y + 26);
  pen.Icon(kArrowDown, barX, y + h - 62);
  pen.Colour(kThumb);
  pen.Rect(right - 20, y + 26 + box.vThumbPos + 18, 16, 50);

  const int barY = y + h - 41;
  pen.Colour(kTrack);
  // The horizontal bar sits just above the 20-pixel status line. Its thumb is offset 18 pixels
  // past the left arrow by hThumbPos.
  pen.Rect(x + 3, barY, w - 42, 18);
  pen.Colour(kWhite);
  pen.Icon(kArrowLeft, x + 3, barY);
  pen.Icon(kArrowRight, x + w - 39, barY);
  pen.Colour(kThumb);
  pen.Rect(x + 3 + box.hThumbPos + 18, y + h - 40, 50, 16);

  pen.Colour(kStatus);
  pen.Rect(x, y + h - 20, w, 20);
  pen.Colour(kBlack);
  pen.Rect(x, y + h - 19, 1, 19);
  pen.Rect(right - 1, y + h - 19, 1, 19);
  pen.Rect(x, y + h - 1, w, 1);
  pen.Colour(kWhite);
  // Line and column are shown one-based.
  DrawEditorGlyphText(u"Line: " + Decimal(box.cursorLine + 1) + u"  Char: " + Decimal(box.cursorColumn + 1), x + 4,
                      y + h - 18, 1);

  r.ClearScissor();
}

}  // namespace app
