// Makes the data folder's interface images and fonts: the glyph sheet
// "ch1.png", the fonts "fonts/xfont1" and "fonts/xfont2" (description and
// two glyph images each) rendered from the DejaVu fonts, and the toolbar
// strip "menu.png" and icon sheet "objs.png" drawn from simple shapes.
//
//   make_interface_data OUT_DATA_FOLDER FONT_FOLDER          writes the files
//   make_interface_data --check DATA_FOLDER FONT_FOLDER      compares them
//
// FONT_FOLDER holds DejaVuSansMono.ttf, DejaVuSans.ttf and DejaVuSans-Bold.ttf
// (Debian: /usr/share/fonts/truetype/dejavu). The check compares decoded
// pixels, so a different PNG compressor does not matter.
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Rgba = std::array<unsigned char, 4>;

struct Canvas {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // RGBA rows from the top
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4) {}
  void Put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::copy(c.begin(), c.end(), px.begin() + (static_cast<size_t>(y) * w + x) * 4);
  }
  void Fill(int x, int y, int fw, int fh, Rgba c) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i) Put(i, j, c);
  }
  // Pixels whose centre lies within half the thickness of the segment.
  void Line(float x0, float y0, float x1, float y1, float thick, Rgba c) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int j = static_cast<int>(std::min(y0, y1) - thick); j <= std::max(y0, y1) + thick; ++j)
      for (int i = static_cast<int>(std::min(x0, x1) - thick); i <= std::max(x0, x1) + thick; ++i) {
        const float px_ = i + 0.5f, py = j + 0.5f;
        float t = len2 > 0 ? ((px_ - x0) * dx + (py - y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = x0 + t * dx - px_, ey = y0 + t * dy - py;
        if (ex * ex + ey * ey <= thick * thick / 4) Put(i, j, c);
      }
  }
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba c) {
    auto edge = [](float x0, float y0, float x1, float y1, float x, float y) {
      return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    for (int j = static_cast<int>(std::min({ay, by, cy})); j <= std::max({ay, by, cy}); ++j)
      for (int i = static_cast<int>(std::min({ax, bx, cx})); i <= std::max({ax, bx, cx}); ++i) {
        const float x = i + 0.5f, y = j + 0.5f;
        const float e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y),
                    e2 = edge(cx, cy, ax, ay, x, y);
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Put(i, j, c);
      }
  }
  void Disc(float cx, float cy, float r, Rgba c) {
    for (int j = static_cast<int>(cy - r) - 1; j <= cy + r; ++j)
      for (int i = static_cast<int>(cx - r) - 1; i <= cx + r; ++i) {
        const float dx = i + 0.5f - cx, dy = j + 0.5f - cy;
        if (dx * dx + dy * dy <= r * r) Put(i, j, c);
      }
  }
};

struct Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !bytes.empty() && stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0));
  }
};

bool HasGlyph(const Font& f, int c) {
  return (c >= 32 && c < 127) || (c >= 160 && c < 256 && stbtt_FindGlyphIndex(&f.info, c) != 0);
}

// White ink with the coverage as alpha, so the drawing colour tints it.
// The ink is clipped to the cell; its pen starts at the cell's left edge.
void DrawGlyphInk(Canvas& canvas, const Font& f, float scale, int c, int cellX, int cellY,
                  int cellW, int cellH, int baseline) {
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&f.info, c, scale, scale, &x0, &y0, &x1, &y1);
  const int gw = x1 - x0, gh = y1 - y0;
  if (gw <= 0 || gh <= 0) return;
  std::vector<unsigned char> ink(static_cast<size_t>(gw) * gh);
  stbtt_MakeCodepointBitmap(&f.info, ink.data(), gw, gh, gw, scale, scale, c);
  const int left = std::max(0, x0);
  for (int j = 0; j < gh; ++j)
    for (int i = 0; i < gw; ++i) {
      const int x = left + i, y = baseline + y0 + j;
      if (x >= cellW || y < 0 || y >= cellH) continue;
      const unsigned char a = ink[static_cast<size_t>(j) * gw + i];
      if (a) canvas.Put(cellX + x, cellY + y, {255, 255, 255, a});
    }
}

// Small marks: drawn at half size, without filtering, a hyphen or a dot
// keeps one pixel row or less and reads as a speck.
constexpr std::string_view kSmallMarks = "-.,:;'\"`_~=^";

// The ink of a cell one texel wider on every side (the strongest coverage
// around each texel), so that the mark keeps two pixels at half size.
void Thicken(Canvas& canvas, int cellX, int cellY, int cellW, int cellH) {
  std::vector<unsigned char> alpha(static_cast<size_t>(cellW) * cellH);
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW; ++x)
      alpha[static_cast<size_t>(y) * cellW + x] = canvas.px[(static_cast<size_t>(cellY + y) * canvas.w + cellX + x) * 4 + 3];
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW; ++x) {
      unsigned char a = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < cellW && ny < cellH) a = std::max(a, alpha[static_cast<size_t>(ny) * cellW + nx]);
        }
      if (a) canvas.Put(cellX + x, cellY + y, {255, 255, 255, a});
    }
}

// Glyph sheet: 28 x 40 cells, 32 per row, rows 46 apart, codes 0..255. The
// glyphs are drawn at half scale with a 9-pixel advance, so they are
// rendered about 18 pixels wide here.
Canvas GlyphSheet(const Font& mono) {
  Canvas sheet(28 * 32, 46 * 7 + 40);
  const float scale = stbtt_ScaleForPixelHeight(&mono.info, 34);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&mono.info, &ascent, &descent, &gap);
  const int baseline = 3 + static_cast<int>(std::lround(ascent * scale));
  for (int c = 0; c < 256; ++c) {
    if (!HasGlyph(mono, c)) continue;
    DrawGlyphInk(sheet, mono, scale, c, 28 * (c % 32), 46 * (c / 32), 28, 40, baseline);
    if (c < 128 && kSmallMarks.find(static_cast<char>(c)) != std::string_view::npos)
      Thicken(sheet, 28 * (c % 32), 46 * (c / 32), 28, 40);
  }
  return sheet;
}

struct FontFiles {
  std::string description;
  Canvas set1{1, 1}, set2{1, 1};
};

// A proportional font of codes 32..255: set 1 (bold) advances by its width
// + 1, set 2 (regular) by its width - 2, so set 2 cells are 2 pixels wider
// than the advance they stand for.
FontFiles ProportionalFont(const Font& bold, const Font& regular, float pixelHeight) {
  constexpr int kFirst = 32, kCount = 224, kImageWidth = 512;
  FontFiles out;
  struct Cell {
    int x, y, w, h;
  };
  std::vector<Cell> cells[2];
  const Font* fonts[2] = {&bold, &regular};
  Canvas images[2] = {Canvas(1, 1), Canvas(1, 1)};
  for (int set = 0; set < 2; ++set) {
    const Font& f = *fonts[set];
    const float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    const int lineHeight = static_cast<int>(std::ceil((ascent - descent) * scale));
    const int baseline = static_cast<int>(std::lround(ascent * scale));
    int spaceAdvance, lsb;
    stbtt_GetCodepointHMetrics(&f.info, ' ', &spaceAdvance, &lsb);
    int x = 0, y = 0;
    for (int c = kFirst; c < kFirst + kCount; ++c) {
      int advance = spaceAdvance;
      if (HasGlyph(f, c)) stbtt_GetCodepointHMetrics(&f.info, c, &advance, &lsb);
      const int rounded = std::max(1, static_cast<int>(std::lround(advance * scale)));
      const int w = set == 0 ? rounded : rounded + 2;
      if (x + w > kImageWidth) x = 0, y += lineHeight + 1;
      cells[set].push_back({x, y, w, lineHeight});
      x += w + 1;
    }
    Canvas image(kImageWidth, y + lineHeight);
    for (int c = kFirst; c < kFirst + kCount; ++c) {
      const Cell& cell = cells[set][c - kFirst];
      if (HasGlyph(f, c)) DrawGlyphInk(image, f, scale, c, cell.x, cell.y, cell.w, cell.h, baseline);
    }
    images[set] = std::move(image);
  }
  out.description = "0," + std::to_string(kCount) + ",\n";
  for (int g = 0; g < kCount; ++g) {
    const Cell& a = cells[0][g];
    const Cell& b = cells[1][g];
    char line[96];
    std::snprintf(line, sizeof line, "0,%d,%d,%d,%d,0,%d,%d,%d,%d,\n", a.x, a.y, a.w, a.h, b.x, b.y,
                  b.w, b.h);
    out.description += line;
  }
  out.set1 = std::move(images[0]);
  out.set2 = std::move(images[1]);
  return out;
}

constexpr Rgba kWhite{255, 255, 255, 255}, kDark{60, 60, 60, 255}, kLight{220, 220, 220, 255},
    kBody{86, 86, 86, 255}, kYellow{240, 200, 40, 255}, kBlue{70, 130, 220, 255},
    kGreen{40, 190, 70, 255}, kRed{220, 60, 50, 255}, kOrange{255, 153, 0, 255},
    kBrown{150, 100, 50, 255}, kGrey{160, 160, 160, 255}, kClear{0, 0, 0, 0};

// Toolbar strip, drawn at (0, 20): 17 buttons of 25 x 25 with their top at
// y 2 and their left edges at the toolbar positions. Coordinates below are
// relative to a button's top-left corner.
Canvas ToolbarStrip() {
  constexpr int kX[17] = {2, 30, 58, 96, 124, 166, 192, 218, 260, 286, 328, 356, 396, 422, 464, 490, 518};
  struct Box {
    int button, x, y, w, h;
    Rgba colour;
  };
  static const Box kBoxes[] = {
      {1, 7, 3, 11, 17, kWhite},   // new document
      {2, 4, 6, 7, 3, kYellow},    // open
      {2, 4, 8, 17, 11, kYellow},
      {3, 5, 3, 15, 15, kBlue},    // save
      {3, 8, 3, 9, 5, kWhite},
      {3, 8, 11, 9, 7, kDark},
      {4, 11, 8, 10, 5, kYellow},  // undo
      {9, 11, 8, 10, 5, kBlue},    // cursor history back
      {5, 4, 8, 10, 5, kYellow},   // redo
      {10, 4, 8, 10, 5, kBlue},    // cursor history forward
      {7, 4, 3, 11, 13, kGrey},    // copy
      {7, 10, 7, 11, 13, kWhite},
      {8, 5, 3, 15, 17, kBrown},   // paste
      {8, 9, 2, 7, 3, kGrey},
      {8, 8, 7, 9, 11, kWhite},
      {13, 5, 2, 15, 17, kGrey},   // cartridge
      {13, 8, 5, 9, 7, kRed},
      {13, 7, 17, 11, 3, kYellow},
      {14, 4, 2, 17, 17, kDark},   // disk
      {14, 8, 2, 9, 6, kGrey},
      {14, 7, 11, 11, 8, kWhite},
      {16, 3, 3, 19, 13, kGrey},   // emulator settings
      {16, 5, 5, 15, 9, kBlue},
      {16, 9, 17, 7, 3, kGrey},
  };
  Canvas s(545, 30);
  for (int i = 0; i < 17; ++i) s.Fill(kX[i], 2, 25, 25, kBody);
  for (const Box& b : kBoxes) s.Fill(kX[b.button - 1] + b.x, 2 + b.y, b.w, b.h, b.colour);
  auto x = [&](int button) { return static_cast<float>(kX[button - 1]); };
  const float y = 2;
  s.Triangle(x(1) + 14, y + 3, x(1) + 18, y + 3, x(1) + 18, y + 7, kBody);  // folded corner
  for (auto [button, colour] : {std::pair{4, kYellow}, std::pair{9, kBlue}})
    s.Triangle(x(button) + 4, y + 12.5f, x(button) + 12, y + 5, x(button) + 12, y + 20, colour);
  for (auto [button, colour] : {std::pair{5, kYellow}, std::pair{10, kBlue}})
    s.Triangle(x(button) + 21, y + 12.5f, x(button) + 13, y + 5, x(button) + 13, y + 20, colour);
  s.Line(x(6) + 8, y + 4, x(6) + 16, y + 16, 2, kWhite);  // cut
  s.Line(x(6) + 17, y + 4, x(6) + 9, y + 16, 2, kWhite);
  s.Disc(x(6) + 8, y + 19, 3, kRed);
  s.Disc(x(6) + 17, y + 19, 3, kRed);
  s.Disc(x(11) + 12.5f, y + 12.5f, 8, kWhite);  // light theme
  s.Disc(x(12) + 12.5f, y + 12.5f, 8, kDark);   // dark theme
  s.Line(x(12) + 4, y + 4, x(12) + 21, y + 4, 1, kWhite);
  s.Disc(x(15) + 12.5f, y + 12.5f, 8, kGrey);  // settings
  s.Disc(x(15) + 12.5f, y + 12.5f, 3, kBody);
  s.Triangle(x(17) + 7, y + 4, x(17) + 7, y + 21, x(17) + 20, y + 12.5f, kGreen);  // build and run
  return s;
}

// Icon sheet: the close icon, the four scroll arrows, the two splitter grips
// and four 8 x 8 marks, at the cells the drawing code takes them from.
Canvas IconSheet() {
  Canvas s(128, 72);
  s.Line(2, 2, 12, 12, 2.5f, kWhite);  // close (0, 0, 14, 14)
  s.Line(12, 2, 2, 12, 2.5f, kWhite);
  for (int i = 0; i < 4; ++i) {  // arrows left, right, up, down at x 40, 60, 80, 100
    const float x = 40.0f + 20 * i;
    s.Fill(40 + 20 * i, 0, 18, 18, kLight);
    if (i == 0) s.Triangle(x + 5, 9, x + 12, 4, x + 12, 14, kDark);
    if (i == 1) s.Triangle(x + 13, 9, x + 6, 4, x + 6, 14, kDark);
    if (i == 2) s.Triangle(x + 9, 5, x + 4, 12, x + 14, 12, kDark);
    if (i == 3) s.Triangle(x + 9, 13, x + 4, 6, x + 14, 6, kDark);
  }
  // Up-down grip (23, 26, 12, 18) and left-right grip (4, 26, 18, 12).
  s.Triangle(29, 26, 23.5f, 32, 34.5f, 32, kWhite);
  s.Triangle(29, 44, 23.5f, 38, 34.5f, 38, kWhite);
  s.Fill(28, 32, 2, 6, kWhite);
  s.Triangle(4, 32, 10, 26.5f, 10, 37.5f, kWhite);
  s.Triangle(22, 32, 16, 26.5f, 16, 37.5f, kWhite);
  s.Fill(10, 31, 6, 2, kWhite);
  // Marks: "@" note (0, 55), check mark (8, 55), "!" (0, 63), "&" (8, 63).
  s.Disc(4, 59, 3.5f, kOrange);
  s.Line(9, 59, 11, 61.5f, 1.5f, kGreen);
  s.Line(11, 61.5f, 15, 56, 1.5f, kGreen);
  s.Fill(3, 63, 2, 5, kRed);
  s.Fill(3, 69, 2, 2, kRed);
  s.Triangle(12, 63, 8, 67, 12, 71, kBlue);
  s.Triangle(12, 63, 16, 67, 12, 71, kBlue);
  s.Put(127, 71, kClear);
  return s;
}

struct Output {
  std::map<std::string, Canvas> images;
  std::map<std::string, std::string> texts;
};

bool Generate(const std::string& fontFolder, Output& out) {
  Font mono, sans, bold;
  for (auto [font, name] : {std::pair{&mono, "DejaVuSansMono.ttf"}, std::pair{&sans, "DejaVuSans.ttf"},
                            std::pair{&bold, "DejaVuSans-Bold.ttf"}})
    if (!font->Load(fontFolder + "/" + name)) {
      std::fprintf(stderr, "Cannot read the font %s/%s\n", fontFolder.c_str(), name);
      return false;
    }
  out.images.emplace("ch1.png", GlyphSheet(mono));
  out.images.emplace("menu.png", ToolbarStrip());
  out.images.emplace("objs.png", IconSheet());
  for (auto [name, height] : {std::pair{"xfont1", 13.0f}, std::pair{"xfont2", 14.0f}}) {
    FontFiles f = ProportionalFont(bold, sans, height);
    const std::string base = std::string("fonts/") + name;
    out.texts.emplace(base + ".txt", f.description);
    out.images.emplace(base + "_1.png", std::move(f.set1));
    out.images.emplace(base + "_2.png", std::move(f.set2));
  }
  return true;
}

bool Write(const std::string& folder, const Output& out) {
  std::filesystem::create_directories(folder + "/fonts");
  for (const auto& [name, c] : out.images)
    if (!stbi_write_png((folder + "/" + name).c_str(), c.w, c.h, 4, c.px.data(), c.w * 4)) {
      std::fprintf(stderr, "Cannot write %s/%s\n", folder.c_str(), name.c_str());
      return false;
    }
  for (const auto& [name, text] : out.texts) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << text;
    if (!file) {
      std::fprintf(stderr, "Cannot write %s/%s\n", folder.c_str(), name.c_str());
      return false;
    }
  }
  return true;
}

bool Check(const std::string& folder, const Output& out) {
  bool same = true;
  for (const auto& [name, c] : out.images) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((folder + "/" + name).c_str(), &w, &h, &n, 4);
    const bool equal = px && w == c.w && h == c.h && std::equal(c.px.begin(), c.px.end(), px);
    stbi_image_free(px);
    if (!equal) std::fprintf(stderr, "%s/%s differs from the generated image\n", folder.c_str(), name.c_str());
    same = same && equal;
  }
  for (const auto& [name, text] : out.texts) {
    std::ifstream file(folder + "/" + name, std::ios::binary);
    const std::string have{std::istreambuf_iterator<char>(file), {}};
    if (have != text) std::fprintf(stderr, "%s/%s differs from the generated text\n", folder.c_str(), name.c_str());
    same = same && have == text;
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (argc != 3 && !check) {
    std::fprintf(stderr, "usage: make_interface_data [--check] DATA_FOLDER FONT_FOLDER\n");
    return 2;
  }
  Output out;
  if (!Generate(argv[argc - 1], out)) return 1;
  const std::string folder = argv[argc - 2];
  return (check ? Check(folder, out) : Write(folder, out)) ? 0 : 1;
}
