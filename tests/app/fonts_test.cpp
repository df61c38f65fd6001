/*
 * Tests a two-set bitmap font loaded from a comma-separated description and two PNG images,
 * together with the text helpers built on it. The fixture points VORLANE_DATA at a temporary
 * folder and writes a description of 64 glyphs starting at code 32, plus bare PNG headers as
 * images. It loads the font through a recording renderer and clears the log, so each test sees
 * only its own calls. Style 0 draws set 2, advancing by width minus 2; style 128 draws set 1,
 * advancing by width plus 1. The last test loads the shipped data folder instead.
 */
#include "app/fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/recording_renderer.h"

using Log = std::vector<std::string>;

namespace {
// Builds the first 24 bytes of a PNG: the signature, the IHDR length and type, then width and
// height as big-endian 32-bit values, which is enough for the load to succeed.
std::string PngHeader(int w, int h) {
  // The length 16 is given because the literal holds NUL bytes that would otherwise end the string
  // early.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (int v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 255));
  return s;
}

// A data folder of PNG headers and a font "t" of codes 32..95.
class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("vorlane_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "fonts");
    saved_ = std::getenv("VORLANE_DATA") ? std::getenv("VORLANE_DATA") : "";
    setenv("VORLANE_DATA", dir_.c_str(), 1);
    // 64 glyphs (32..95): only " ", "A" and "_" have rectangles; line breaks
    // inside items are white space.
    std::string d = "0,64,";
    // Each glyph is ten numbers, a 0 before x, y, w, h of each set. A (glyph 33, code 65) is 6,0
    // 8x12 in set 1 and 5,0 9x11 in set 2.
    for (int g = 0; g < 64; ++g) {
      if (g == 0) d += "0, 0,0,5,10, 0, 0,0,4,9,";
      else if (g == 33) d += "0,6,0,8,12,0,5,0,\n 9,11,";
      else if (g == 63) d += "0,15,0,6,3,0,15,0,7,2,";
      else d += "0,0,0,0,0,0,0,0,0,0,";
    }
    // Numbers after the 64th glyph are left over, and the load still succeeds.
    Write("fonts/t.txt", d + "   99");
    // Headers only: set 1 draws from t_1.png and set 2 from t_2.png, as the logs below show.
    Write("fonts/t_1.png", PngHeader(64, 16));
    Write("fonts/t_2.png", PngHeader(64, 16));
    app::g_renderer = &r_;
    // Another test may have left the shipped images loaded.
    app::g_glyphImage = app::g_toolbarImage = app::g_iconImage = platform::Image();
    std::string error;
    ASSERT_TRUE(font_.Load("t", error)) << error;
    r_.log.clear();
  }
  void TearDown() override {
    app::g_renderer = nullptr;
    setenv("VORLANE_DATA", saved_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileBytes((dir_ / name).string(), bytes));
  }
  std::filesystem::path dir_;
  std::string saved_;
  platform::RecordingRenderer r_;
  app::c_myfont2 font_;
};
}  // namespace

TEST_F(Fonts, DescriptionFillsBothSetsFromCharacter32) {
  // 64 glyphs from code 32 give a limit of 96, and codes below 32 have zero-sized entries.
  EXPECT_EQ(font_.glyphLimit, 96);
  EXPECT_EQ(font_.w1.size(), 96u);
  EXPECT_EQ(font_.w1[31], 0);
  EXPECT_EQ((std::vector<int>{font_.x1[65], font_.y1[65], font_.w1[65], font_.h1[65]}),
            (std::vector<int>{6, 0, 8, 12}));
  EXPECT_EQ((std::vector<int>{font_.x2[65], font_.y2[65], font_.w2[65], font_.h2[65]}),
            (std::vector<int>{5, 0, 9, 11}));
  EXPECT_EQ(font_.w2[95], 7);
  EXPECT_EQ(font_.w2[94], 0);
}

TEST_F(Fonts, DrawAdvancesBySetWidthsAndSkipsCodesAboveTheLimit) {
  // A advances 7 (9 - 2) and code 1, whose width is 0, advances -2. The backtick draws nothing.
  font_.Draw(u"A\u0001A`", 10, 20, 0);  // "`" (96) is at the limit
  EXPECT_EQ(r_.log, (Log{"image t_2.png 5,0 9x11 at 10,20 scale 1,1",
                         "image t_2.png 5,0 9x11 at 15,20 scale 1,1"}));  // 10 + 7 - 2
  r_.log.clear();
  // In set 1, A advances 9 (8 + 1) and code 1 advances 1, so the second A lands at 20.
  font_.Draw(u"A\u0001A", 10, 20, 128);
  EXPECT_EQ(r_.log, (Log{"image t_1.png 6,0 8x12 at 10,20 scale 1,1",
                         "image t_1.png 6,0 8x12 at 20,20 scale 1,1"}));  // 10 + 9 + 1
  r_.log.clear();
  font_.Draw(u"A", 0, 0, 1);
  EXPECT_TRUE(r_.log.empty());
  struct Case {
    std::u16string text;
    int style, width;
  } cases[] = {{u"A", 0, 7},   {u"A", 128, 9},       {u"\u0001", 0, -2}, {u"\u0001", 128, 1},
               {u"A`", 0, 7},  {u"A\u0100", 128, 9}, {u"A", 64, 0},      {u"", 0, 0}};
  // Widths sum the same advances the draw uses, so a zero-width glyph gives -2 in set 2. Skipped
  // codes add nothing, and style 64 gives 0.
  for (const auto& c : cases) EXPECT_EQ(font_.TextWidth(c.text, c.style), c.width);
  // Height is the tallest set-1 glyph: A's 12 over the space's 10 and the underscore's 3. The
  // backtick counts for nothing.
  EXPECT_EQ(font_.TextHeight(u" A_"), 12);
  EXPECT_EQ(font_.TextHeight(u"_`"), 3);
  EXPECT_EQ(font_.TextHeight(u""), 0);
  // Two set-2 advances of 7 give 14, ending at 50 + 14 = 64.
  font_.DrawRecordingEnd(u"AA", 50, 0, 0);
  EXPECT_EQ(font_.lastWidth, 14);
  EXPECT_EQ(font_.lastEndX, 64);
}

TEST_F(Fonts, AlignedTextCentresWithoutATrailingUnderscore) {
  // The aligned helper draws with the global tab font, so the test font is copied into it and
  // reset at the end.
  app::g_tabFont = font_;
  // Width of "AA" in set 1 is 18, height of "A" 12; "_" follows unmeasured.
  struct Case {
    int flags, x, y;
  } cases[] = {{128, 100, 50}, {129, 91, 50}, {130, 82, 50}, {132, 100, 44}, {136, 100, 38}};
  for (const auto& c : cases) {
    r_.log.clear();
    app::DrawTabFontText(u"AA_", 100, 50, c.flags);
    ASSERT_EQ(r_.log.size(), 3u);
    EXPECT_EQ(r_.log[0], "image t_1.png 6,0 8x12 at " + std::to_string(c.x) + "," +
                             std::to_string(c.y) + " scale 1,1");
    // The underscore is drawn where the measured text ends, at x + 18.
    EXPECT_EQ(r_.log[2], "image t_1.png 15,0 6x3 at " + std::to_string(c.x + 18) + "," +
                             std::to_string(c.y) + " scale 1,1");
    EXPECT_EQ(app::g_tabFont.lastWidth, 18);
    EXPECT_EQ(app::g_tabFont.lastEndX, c.x + 18);
  }
  app::g_tabFont = {};
}

TEST_F(Fonts, GlyphSheetCellsAdvancesAndWrapping) {
  // The glyph image was cleared in SetUp, so the recorder names it "?". A (65) is cell 1 of row 2,
  // at (28, 92), and B is drawn 9 to its right.
  app::DrawGlyphText(u"AB", 100, 5, 2);
  // Code 300 is cell 12 of row 9, at (336, 414), drawn at half scale.
  app::DrawEditorGlyph(300, 0, 0, 1);
  EXPECT_EQ(r_.log, (Log{"image ? 28,92 28x40 at 100,5 scale 1,1",
                         "image ? 56,92 28x40 at 109,5 scale 1,1",
                         "image ? 336,414 28x40 at 0,0 scale 0.5,0.5"}));
  r_.log.clear();
  // The glyphs step 8 apart. The third would start at 16, so it begins a new line at x 0, 16 lower
  // (y 26).
  app::DrawGlyphTextWrapped(u"abc", 0, 10, 1, 0, 16);
  ASSERT_EQ(r_.log.size(), 3u);
  EXPECT_NE(r_.log[1].find("at 8,10 "), std::string::npos);
  EXPECT_NE(r_.log[2].find("at 0,26 "), std::string::npos) << r_.log[2];
}

TEST_F(Fonts, MissingOrShortFilesAreNamedNotDrawn) {
  std::string error;
  app::c_myfont2 f;
  EXPECT_FALSE(f.Load("none", error));
  EXPECT_NE(error.find("fonts/none.txt"), std::string::npos);
  // Declares 2 glyphs but holds the numbers of only one, so the load fails and names the file.
  Write("fonts/short.txt", "0,2,0,1,2,3,4,0,1,2,3,4");
  EXPECT_FALSE(f.Load("short", error));
  EXPECT_NE(error.find("short.txt"), std::string::npos);
  // Zero glyphs parse, and the load then fails on the missing first image.
  Write("fonts/noimg.txt", "0,0");
  EXPECT_FALSE(f.Load("noimg", error));
  EXPECT_NE(error.find("noimg_1.png"), std::string::npos);
  // A negative glyph count is refused.
  EXPECT_FALSE(f.ParseDescription("0,-1"));
  // The temporary folder has no glyph sheet, so the interface data fails to load and ch1.png is
  // named.
  EXPECT_FALSE(app::LoadInterfaceData(error));
  EXPECT_NE(error.find("ch1.png"), std::string::npos);
}

TEST(InterfaceData, TheShippedImagesAndFontsLoadWithTheirLayouts) {
  const std::string saved = std::getenv("VORLANE_DATA") ? std::getenv("VORLANE_DATA") : "";
  // Uses the data folder beside the tests, and puts the variable back at the end.
  setenv("VORLANE_DATA", VORLANE_TESTS_DIR "/../data", 1);
  platform::RecordingRenderer r;
  app::g_renderer = &r;
  std::string error;
  EXPECT_TRUE(app::LoadInterfaceData(error)) << error;
  EXPECT_EQ(app::g_glyphImage.width, 896);  // 32 cells of 28
  EXPECT_EQ(app::g_glyphImage.height, 362);  // 8 rows, 46 apart, 40 high
  EXPECT_EQ(app::g_toolbarImage.width, 545);  // last button at 518, 25 wide, and a margin
  EXPECT_EQ(app::g_toolbarImage.height, 30);
  for (app::c_myfont2* f : {&app::g_menuFont, &app::g_tabFont}) {
    EXPECT_EQ(f->glyphLimit, 256);
    EXPECT_GT(f->TextHeight(u"A"), 10);
    EXPECT_LT(f->TextHeight(u"A"), 20);
    // Set 2 advances by its width - 2: its cells are 2 wider than set 1's
    // regular advance, so "l" is narrower than "W" in both sets.
    EXPECT_LT(f->TextWidth(u"l", 0), f->TextWidth(u"W", 0));
    EXPECT_LT(f->TextWidth(u"l", 128), f->TextWidth(u"W", 128));
  }
  app::g_renderer = nullptr;
  setenv("VORLANE_DATA", saved.c_str(), 1);
}
