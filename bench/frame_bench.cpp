// Frame time of the editor in a real window: a full 1366 x 768 window of
// coloured BASIC text drawn again and again, then a scroll through a
// 20,000-line document one line per frame. Each frame is timed from its
// first call to the end of the swap (glFinish first, so the time includes
// the rasterising). Run on an X display (tests/window/with_xvfb.sh); built only with the window layer.
// With --dump FILE it draws a few fixed frames instead and writes their
// pixels (RGBA rows from the top, one frame after the other) to FILE, so a
// change to the renderer can be checked byte for byte against the output
// before it.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "app/fonts.h"
#include "app/text_box_draw.h"
#include "app/ui_state.h"
#include "editor/text_box.h"
#include "platform/window/window.h"

using Clock = std::chrono::steady_clock;

namespace {

// Lines long enough to reach past the right edge, every colour class.
String Document(int lines) {
  static const char16_t* samples[] = {
      u"  Print \"SCORE \";Score;\" LIVES \";Lives : Gosub 1200 ' show the score and the lives left on the screen",
      u"  For I = 1 To 100 Step 2 : Poke $C000+I, I*2+7 : Vpoke 6144+I, 32 : Next I ' clear the name table row",
      u"Dim Table(20) As Int : Dim Name As String : Dim Speed As Float = 1.5 : Dim Count As Byte = 255",
      u"  If X > 100 And Y < 50 Or Fire = 1 Then Goto Main Else Gosub Explode : PlayEffect 3 : Cls",
      u"  PutSprite 0, X, Y, 15, 0 : PutSprite 1, X+16, Y, 11, 1 : GetCollision Hit : Locate 0, 23",
      u"'@ section marker: the main loop of the game, read the joystick, move, draw and test collisions",
  };
  // Whole blocks of the six samples, then what is left of one.
  std::vector<String> block;
  for (const char16_t* sample : samples)
    block.push_back(String(sample) + u" : X = X + 1 : Y = Y - 1 : Print \"DONE\" : Gosub 2000\r\n");
  String text;
  text.reserve(static_cast<size_t>(lines) * 160);
  for (int done = 0; done < lines; done += 6)
    for (int k = 0; k < 6 && done + k < lines; ++k) text += block[k];
  return text;
}

struct Series {
  std::vector<double> ms;
  void Print(const char* what) const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
    std::printf("%-40s %6zu frames  mean %7.3f ms  median %7.3f ms  worst %7.3f ms\n", what, v.size(), mean,
                v[v.size() / 2], v.back());
    std::fflush(stdout);  // the scroll takes minutes: show each figure when it is ready
  }
};

// Frames that reach every drawing path: the top of the document, a
// scrolled view, a selection (opaque rectangles under glyphs), other zooms
// (glyph scales that are not a whole texel step) and a horizontal scroll.
int Dump(platform::Window& window, editor::c_Mytextbox& box, const char* path) {
  const int W = window.Width(), H = window.Height();
  struct View {
    int topLine, zoom, scrollX;
    bool selected;
  };
  const View views[] = {{0, 5, 0, false}, {7, 5, 0, true}, {3, 3, 0, false}, {11, 8, 0, true}, {5, 5, 81, false}};
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::printf("frame bench: cannot write %s\n", path);
    return 1;
  }
  bool ok = true;
  for (const View& v : views) {
    box.topLine = v.topLine;
    box.zoom = v.zoom;
    box.scrollX = v.scrollX;
    box.anchor = box.cursor = 0;
    box.selectionEnd = v.selected ? 400 : 0;
    std::vector<unsigned char> pixels;
    window.Step({}, [&] {
      app::g_renderer->Clear(0, 0, 0);
      app::DrawTextBox(box, 0, 0, W, H);
      pixels = window.Renderer().ReadPixels();
    });
    window.Present();
    ok = ok && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  }
  ok = std::fclose(out) == 0 && ok;
  std::printf("%s: %zu frames of %dx%d\n", path, std::size(views), W, H);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int scrollLines = 20000, repeats = 300;
  const char* dumpPath = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--lines") == 0) scrollLines = std::max(10, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--repeats") == 0) repeats = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--dump") == 0) dumpPath = argv[++i];
  }
  if (!std::getenv("DISPLAY")) {
    std::printf("frame bench: no display (run it under tests/window/with_xvfb.sh)\n");
    return 0;
  }
  platform::Window window;
  std::string error;
  if (!window.Open("vorlane frame bench", 1366, 768, error)) {
    std::printf("frame bench: %s\n", error.c_str());
    return 1;
  }
  app::g_renderer = &window.Renderer();
  if (!app::LoadInterfaceData(error)) {
    std::printf("frame bench: %s\n", error.c_str());
    return 1;
  }
  const int W = window.Width(), H = window.Height();
  app::g_windowWidth = W, app::g_windowHeight = H;
  std::printf("window %dx%d, GL renderer: %s\n", W, H, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  editor::c_Mytextbox box;
  box.SetText(Document(scrollLines));
  box.cursor = box.anchor = box.selectionEnd = 0;
  // The calls alone (layout and batching) are timed apart from the whole frame.
  Series calls, swaps;
  auto frame = [&] {
    const auto start = Clock::now();
    window.Step({}, [&] {
      app::g_renderer->Clear(0, 0, 0);
      app::DrawTextBox(box, 0, 0, W, H);
      calls.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    });
    window.Renderer().Flush();
    glFinish();
    const auto finished = Clock::now();
    window.Present();
    glFinish();
    swaps.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - finished).count());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };

  if (dumpPath) return Dump(window, box, dumpPath);

  for (int i = 0; i < 10; ++i) frame();  // warm-up: textures, first colouring
  std::printf("glyphs per full frame: %d\n", box.glyphCount);

  Series still;
  for (int i = 0; i < repeats; ++i) still.ms.push_back(frame());
  still.Print("full window of text");

  Series scroll;
  for (int line = 0; line < scrollLines; ++line) {
    box.topLine = line;
    scroll.ms.push_back(frame());
  }
  scroll.Print("scrolling one line per frame");
  calls.Print("of which the drawing calls");
  swaps.Print("and the swap");
  return 0;
}
