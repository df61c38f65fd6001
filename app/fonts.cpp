/*
 * Draws interface text in two ways: a fixed-grid glyph sheet, and proportional c_myfont2 fonts
 * whose glyph rectangles come from a comma-separated description parsed into per-character tables
 * for two glyph sets held in two images. LoadInterfaceData needs g_renderer set first. It loads
 * the three sheet images, then resets and loads the menu and tab fonts. Drawing and measuring use
 * the same advance rule: set 1 advances by width + 1 and style 0 by width - 2, so the alignment in
 * DrawAligned matches what DrawFontChars draws. Characters at or above glyphLimit are skipped both
 * when drawing and when measuring.
 */
#include "app/fonts.h"

#include <cctype>

#include "platform/files.h"

namespace app {

// While this is null, every draw here does nothing, and font and image loading fail with an error.
platform::Renderer* g_renderer = nullptr;
platform::Image g_glyphImage, g_toolbarImage, g_iconImage;
c_myfont2 g_menuFont, g_tabFont;

namespace {
// An item of a description: its first 63 characters read as a decimal
// integer after leading white space, with an optional sign.
int ItemValue(std::string_view item) {
  // Parsing stops at the first non-digit, so " -12px" gives -12 and an empty or non-numeric item
  // gives 0.
  item = item.substr(0, 63);
  size_t i = 0;
  while (i < item.size() && std::isspace(static_cast<unsigned char>(item[i]))) ++i;
  bool negative = false;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) negative = item[i++] == '-';
  long long v = 0;
  for (; i < item.size() && item[i] >= '0' && item[i] <= '9'; ++i)
    if (v < 1000000000) v = v * 10 + (item[i] - '0');  // saturate, never overflow
  return static_cast<int>(negative ? -v : v);
}

// Styles other than 0 and 128 draw nothing. Style 128 uses image1 and the x1..h1 tables; style 0
// uses image2 and x2..h2, advancing by width - 2, so a glyph 10 wide moves the pen by 8. A
// zero-sized glyph is not drawn but still advances the pen.
void DrawFontChars(c_myfont2& f, const String& text, int x, int y, int style) {
  if (style != 0 && style != 128) return;
  const bool set1 = style == 128;
  for (char16_t ch : text) {
    int c = ch;
    // The tables hold exactly glyphLimit entries, so this test also keeps the indexing inside
    // them. A skipped character does not advance the pen.
    if (c >= f.glyphLimit) continue;
    const platform::Image& image = set1 ? f.image1 : f.image2;
    int sx = set1 ? f.x1[c] : f.x2[c], sy = set1 ? f.y1[c] : f.y2[c];
    int w = set1 ? f.w1[c] : f.w2[c], h = set1 ? f.h1[c] : f.h2[c];
    if (w > 0 && h > 0 && g_renderer) g_renderer->DrawSubImage(image, x, y, sx, sy, w, h, 1, 1);
    x += set1 ? w + 1 : w - 2;
  }
}

// Centring text 40 pixels wide at x = 100 starts it at 80. Height always comes from the set-1
// height of "A", even for style 0. One trailing '_' is drawn but not measured, so it hangs past
// the aligned end.
void DrawAligned(c_myfont2& f, const String& text, int x, int y, int flags, bool record) {
  String measured = text;
  if (!measured.empty() && measured.back() == u'_') measured.pop_back();  // drawn, not counted
  const int style = flags & 128;
  const int width = f.TextWidth(measured, style);
  const int height = f.TextHeight(u"A");
  if ((flags & 3) == 1) x -= width / 2;
  if ((flags & 3) == 2) x -= width;
  if ((flags & 12) == 4) y -= height / 2;
  if ((flags & 12) == 8) y -= height;
  DrawFontChars(f, text, x, y, style);
  if (record) {
    f.lastWidth = width;
    // The recorded end is the aligned start plus the measured width, so a trailing '_' is not
    // included.
    f.lastEndX = x + width;
  }
}
}  // namespace

// Code c comes from column c % 32 and row c / 32 of the sheet, so c = 65 reads the cell at (28,
// 92). Negative codes draw nothing.
void DrawGlyph(int c, float x, float y, float scale) {
  if (!g_renderer || c < 0) return;
  g_renderer->DrawSubImage(g_glyphImage, x, y, 28 * (c % 32), 46 * (c / 32), 28, 40,
                           scale * 0.5f, scale * 0.5f);
}

void DrawGlyphText(const String& text, float x, float y, float scale) {
  for (size_t i = 0; i < text.size(); ++i) DrawGlyph(text[i], x + 9.0f * i, y, scale);
}

void DrawEditorGlyph(int c, float x, float y, float scale) { DrawGlyph(c, x, y, scale); }

void DrawEditorGlyphText(const String& text, float x, float y, float scale) {
  DrawGlyphText(text, x, y, scale);
}

void DrawGlyphTextWrapped(const String& text, float x, float y, float scale, int leftMargin,
                          int rightMargin) {
  // A glyph whose advance would end beyond the right margin starts the
  // next row instead: with margins 0 and 16 the third glyph is at (0, y + 16).
  for (char16_t c : text) {
    // The wrap test comes before drawing, so each glyph is still drawn. If the margins are less
    // than 8 apart, every glyph gets a row of its own.
    if (x + 8 > rightMargin) {
      x = leftMargin;
      y += 16;
    }
    DrawGlyph(c, x, y, scale);
    x += 8;
  }
}

// Item 1 is the glyph count n. Glyph g (character 32 + g) reads items 10g+3..10g+6 for set 1 and
// 10g+8..10g+11 for set 2. With n = 2, at least 22 items are needed, and '!' reads items 13–16 and
// 18–21.
bool c_myfont2::ParseDescription(std::string_view text) {
  std::vector<int> items;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // Without a further comma, the length becomes npos and the rest of the text is taken. Empty
    // text gives one item of 0, so n is -1 and parsing fails.
    items.push_back(ItemValue(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const int n = items.size() > 1 ? items[1] : -1;
  // A count the items cannot fill would read past the description.
  if (n < 0 || items.size() < 2 + 10 * static_cast<size_t>(n)) return false;
  glyphLimit = n + 32;
  // Every table is refilled with zeros, so codes below 32 have no size.
  for (auto* a : {&x1, &y1, &w1, &h1, &x2, &y2, &w2, &h2}) a->assign(glyphLimit, 0);
  for (int g = 0; g < n; ++g) {
    const int c = 32 + g;
    auto item = [&](size_t i) { return i < items.size() ? items[i] : 0; };
    const size_t b = 10 * static_cast<size_t>(g);
    x1[c] = item(b + 3), y1[c] = item(b + 4), w1[c] = item(b + 5), h1[c] = item(b + 6);
    x2[c] = item(b + 8), y2[c] = item(b + 9), w2[c] = item(b + 10), h2[c] = item(b + 11);
  }
  return true;
}

bool c_myfont2::Load(const std::string& name, std::string& error) {
  const std::string folder = platform::JoinPath(platform::DataFolder(), "fonts");
  const std::string txt = platform::JoinPath(folder, name + ".txt");
  auto bytes = platform::LoadFileBytes(txt);
  if (!bytes) {
    error = "Missing data file: " + txt;
    return false;
  }
  if (!ParseDescription(*bytes)) {
    error = "Font description too short for its glyph count: " + txt;
    return false;
  }
  if (!g_renderer) {
    error = "No renderer to load the font images of " + name;
    return false;
  }
  // LoadImage sets `error` itself when it fails.
  auto i1 = g_renderer->LoadImage(platform::JoinPath(folder, name + "_1.png"), error);
  if (!i1) return false;
  auto i2 = g_renderer->LoadImage(platform::JoinPath(folder, name + "_2.png"), error);
  if (!i2) return false;
  // The images are replaced only after both have loaded. The glyph tables were already replaced by
  // ParseDescription.
  image1 = *i1;
  image2 = *i2;
  return true;
}

void c_myfont2::Draw(const String& text, int x, int y, int style) {
  DrawFontChars(*this, text, x, y, style);
}

void c_myfont2::DrawRecordingEnd(const String& text, int x, int y, int style) {
  Draw(text, x, y, style);
  // Unlike DrawAligned, this measures the whole text, including any trailing '_'.
  lastWidth = TextWidth(text, style);
  lastEndX = x + lastWidth;
}

int c_myfont2::TextWidth(const String& text, int style) const {
  if (style != 0 && style != 128) return 0;
  int width = 0;
  for (char16_t ch : text) {
    int c = ch;
    if (c >= glyphLimit) continue;
    // In style 128, glyphs 5 and 6 wide measure 6 + 7 = 13.
    width += style == 128 ? w1[c] + 1 : w2[c] - 2;
  }
  return width;
}

// The tallest set-1 glyph of the text; empty text gives 0.
int c_myfont2::TextHeight(const String& text) const {
  int height = 0;
  for (char16_t ch : text)
    if (ch < glyphLimit && h1[ch] > height) height = h1[ch];
  return height;
}

void DrawMenuFontText(const String& text, int x, int y, int flags) {
  DrawAligned(g_menuFont, text, x, y, flags, false);
}

// Only the tab font records lastWidth and lastEndX; the menu font does not.
void DrawTabFontText(const String& text, int x, int y, int flags) {
  DrawAligned(g_tabFont, text, x, y, flags, true);
}

bool LoadInterfaceData(std::string& error) {
  if (!g_renderer) {
    error = "No renderer for the interface images";
    return false;
  }
  const std::string data = platform::DataFolder();
  struct Entry {
    const char* file;
    platform::Image* image;
  };
  // Loading stops at the first image that fails, leaving the images before it loaded.
  for (auto [file, image] : {Entry{"ch1.png", &g_glyphImage}, Entry{"menu.png", &g_toolbarImage},
                             Entry{"objs.png", &g_iconImage}}) {
    auto loaded = g_renderer->LoadImage(platform::JoinPath(data, file), error);
    if (!loaded) return false;
    *image = *loaded;
  }
  // Each font is reset before loading, so a reload starts from empty tables. The && skips the tab
  // font when the menu font fails.
  g_menuFont.Construct();
  g_tabFont.Construct();
  return g_menuFont.Load("xfont1", error) && g_tabFont.Load("xfont2", error);
}

}  // namespace app
