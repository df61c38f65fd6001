// The window and OpenGL renderer on a real display; ctest runs this under
// a private Xvfb (with_xvfb.sh), and without a display every test is skipped.
#include "platform/window/window.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/fonts.h"

namespace {
struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Pixel& p) {
  return o << p.r << "," << p.g << "," << p.b;
}
}  // namespace

class WindowOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip is decided only by whether DISPLAY is set, so a set but unreachable display fails
    // at the Open assertion instead of skipping.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string error;
    ASSERT_TRUE(window_.Open("vorlane window test", 320, 200, error)) << error;
  }
  // Row y begins at y * Width() * 4 bytes in the RGBA buffer, so (15, 15) reads bytes 19260..19262
  // in this 320-wide window; alpha is not compared.
  Pixel At(const std::vector<unsigned char>& px, int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * window_.Width() + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  platform::Window window_;
};

TEST_F(WindowOnDisplay, DrawsShapesGlyphsAndReadsThemBack) {
  ASSERT_EQ(window_.Width(), 320);
  ASSERT_EQ(window_.Height(), 200);
  // The draw lambda reaches the renderer only through app::g_renderer, so it points at this window
  // until the test's last line resets it to nullptr.
  setenv("VORLANE_DATA", VORLANE_TESTS_DIR "/../data", 1);
  app::g_renderer = &window_.Renderer();
  std::string error;
  ASSERT_TRUE(app::LoadInterfaceData(error)) << error;
  int updates = 0;
  // Step runs the update and the draw callbacks once each, which the updates == 1 check relies on.
  window_.Step([&] { ++updates; },
               [] {
                 auto& r = *app::g_renderer;
                 r.Clear(0, 0, 0);
                 r.SetColor(255, 0, 0);
                 r.DrawRect(10, 10, 20, 20);
                 r.SetColor(0, 0, 255);
                 // Half-alpha blue over the black clear gives a blue of about 127.5, which is why
                 // the check further down allows 128 ± 1.
                 r.SetAlpha(0.5f);
                 r.DrawRect(250, 100, 10, 10);
                 r.SetAlpha(1);
                 r.SetColor(0, 255, 0);
                 r.DrawEllipse(40, 10, 20, 10);
                 r.SetColor(255, 255, 255);
                 // Only the 10 x 10 square at (200, 10) of the 40 x 40 white rectangle may be
                 // drawn, so (205, 15) is white and (195, 15) stays black.
                 r.SetScissor(200, 10, 10, 10);
                 r.DrawRect(190, 0, 40, 40);
                 r.ClearScissor();
                 r.SetColor(255, 255, 0);
                 // The scan below covers this cell with a 5-pixel margin on each side, x 95..134
                 // and y 45..94.
                 app::DrawGlyphText(u"H", 100, 50, 2);  // full-size cell: 28 x 40
               });
  EXPECT_EQ(updates, 1);
  const auto px = window_.Renderer().ReadPixels();
  // Kept for people to look at.
  const std::string artefacts = VORLANE_BUILD_DIR "/artefacts";
  std::filesystem::create_directories(artefacts);
  stbi_write_png((artefacts + "/window_shapes_and_glyph.png").c_str(), window_.Width(),
                 window_.Height(), 4, px.data(), window_.Width() * 4);
  EXPECT_EQ(At(px, 15, 15), (Pixel{255, 0, 0}));
  EXPECT_EQ(At(px, 9, 15), (Pixel{0, 0, 0}));
  EXPECT_EQ(At(px, 50, 15), (Pixel{0, 255, 0}));
  EXPECT_EQ(At(px, 41, 11), (Pixel{0, 0, 0}));  // outside the ellipse, inside its box
  EXPECT_EQ(At(px, 205, 15), (Pixel{255, 255, 255}));
  EXPECT_EQ(At(px, 195, 15), (Pixel{0, 0, 0}));  // cut by the scissor
  const Pixel blend = At(px, 255, 105);
  EXPECT_EQ(blend.r, 0);
  EXPECT_NEAR(blend.b, 128, 1);
  // The "H" is yellow ink inside its cell and nothing outside it.
  int ink = 0, outside = 0;
  for (int y = 45; y < 95; ++y)
    for (int x = 95; x < 135; ++x) {
      const Pixel p = At(px, x, y);
      const bool inCell = x >= 100 && x < 128 && y >= 50 && y < 90;
      // Near-yellow pixels only; anti-aliased edges that fall below these thresholds are counted
      // in neither total.
      if (p.r > 200 && p.g > 200 && p.b < 50) (inCell ? ink : outside)++;
    }
  EXPECT_GT(ink, 60);
  EXPECT_EQ(outside, 0);
  app::g_renderer = nullptr;
}

TEST_F(WindowOnDisplay, ClipboardCarriesLatin1ThroughUtf8) {
  // U+00E9 is outside ASCII but within Latin-1, and the CR LF pair must also come back unchanged.
  window_.SetClipboardText(u"caf\u00e9\r\n");
  EXPECT_EQ(window_.ClipboardText(), u"caf\u00e9\r\n");
}

TEST_F(WindowOnDisplay, FrameLoopRunsUpdatesAndFramesUntilClosed) {
  int updates = 0, frames = 0;
  // Run keeps calling update and draw until Close; the draw callback closes on its fifth call, and
  // updates may vary from 1 to 4 per frame.
  window_.Run([&] { ++updates; },
              [&] {
                if (++frames == 5) window_.Close();
              });
  EXPECT_EQ(frames, 5);
  EXPECT_GE(updates, 1);
  EXPECT_LE(updates, 4 * 5);
}

// Keys typed with xdotool arrive as virtual keys, and the control keys type
// their characters, which GLFW's character callback never delivers.
TEST_F(WindowOnDisplay, InjectedKeysArriveAsVirtualKeysAndCharacters) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  // The trailing & backgrounds xdotool so system returns at once; --sync then waits for a window
  // whose name matches the exact title passed to Open.
  ASSERT_EQ(std::system("(xdotool search --sync --name '^vorlane window test$' windowfocus --sync "
                        "key --delay 20 a BackSpace Return Escape Delete Tab F1 >/dev/null 2>&1 &)"),
            0);
  std::u32string typed;
  int f1Hits = 0, aHits = 0;
  // Swaps need not wait under Xvfb: pace the frames so xdotool has time.
  for (int frame = 0; frame < 500 && (typed.size() < 6 || f1Hits == 0); ++frame) {
    window_.Step(
        [&] {
          f1Hits += window_.Input().Current().KeyHit(112);
          aHits += window_.Input().Current().KeyHit(65);
          while (uint32_t c = window_.Input().TakeChar()) typed.push_back(c);
        },
        {});
    window_.Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // In typing order: a, BackSpace, Return, Escape, Delete, Tab; F1 adds no character.
  EXPECT_EQ(typed, (std::u32string{U'a', 8, 13, 27, 127, 9}));
  EXPECT_EQ(aHits, 1);
  EXPECT_EQ(f1Hits, 1);
}

TEST(WindowWithoutDisplay, SaysSoInsteadOfCrashing) {
  // DISPLAY is copied before unsetenv and restored only after the inner block has destroyed the
  // window.
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  {
    platform::Window window;
    std::string error;
    EXPECT_FALSE(window.Open("x", 100, 100, error));
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
  }
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}
