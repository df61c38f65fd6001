#pragma once
// Bitmap text of the interface: the fixed-grid glyph sheet and the
// proportional fonts described by a text file and two glyph images.
#include <string>
#include <vector>

#include "platform/renderer.h"
#include "platform/text.h"

namespace app {

// Where all interface drawing goes; set by the window (or a test).
extern platform::Renderer* g_renderer;
extern platform::Image g_glyphImage, g_toolbarImage, g_iconImage;

// Glyph sheet: cells 28 x 40, 32 per row, rows 46 pixels apart; drawn at
// half the given scale.
void DrawGlyph(int c, float x, float y, float scale);
void DrawGlyphText(const String& text, float x, float y, float scale);  // 9-pixel advance
void DrawEditorGlyph(int c, float x, float y, float scale);
void DrawEditorGlyphText(const String& text, float x, float y, float scale);
void DrawGlyphTextWrapped(const String& text, float x, float y, float scale, int leftMargin,
                          int rightMargin);

class c_myfont2 {
 public:
  void Construct() { *this = c_myfont2(); }
  // Reads "fonts/<name>.txt" and the two images from the data folder. False,
  // with `error` naming the file, when one is missing or the description is
  // too short.
  bool Load(const std::string& name, std::string& error);
  // Parses a description; false when it holds fewer items than its count needs.
  bool ParseDescription(std::string_view text);
  void Draw(const String& text, int x, int y, int style);
  void DrawRecordingEnd(const String& text, int x, int y, int style);
  int TextWidth(const String& text, int style) const;
  int TextHeight(const String& text) const;

  platform::Image image1, image2;
  int glyphLimit = 0;
  std::vector<int> x1, y1, w1, h1, x2, y2, w2, h2;
  int lastEndX = 0;
  int lastWidth = 0;
};

extern c_myfont2 g_menuFont, g_tabFont;

// flags: and 3 horizontal (0 left, 1 centred, 2 right), and 12 vertical
// (0 top, 4 centred, 8 bottom), and 128 glyph set 1.
void DrawMenuFontText(const String& text, int x, int y, int flags);
void DrawTabFontText(const String& text, int x, int y, int flags);

// Loads ch1.png, menu.png, objs.png and the fonts xfont1 and xfont2 from
// the data folder through g_renderer. False with the missing file named.
bool LoadInterfaceData(std::string& error);

}  // namespace app
