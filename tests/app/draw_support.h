#pragma once
// Drawing tests: the interface data of the build's data folder loaded
// through a recording renderer, and helpers that write the expected calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/ui_state.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "platform/recording_renderer.h"

namespace draw_test {

using Log = std::vector<std::string>;

inline std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A sub-image call as the recorder writes it.
inline std::string Image(const std::string& name, int sx, int sy, int w, int h, double x, double y,
                         double scale = 1) {
  return "image " + name + " " + Num(sx) + "," + Num(sy) + " " + Num(w) + "x" + Num(h) + " at " + Num(x) +
         "," + Num(y) + " scale " + Num(scale) + "," + Num(scale);
}
// A glyph of the glyph sheet: cells 28 x 40, 32 per row, rows 46 apart.
inline std::string Glyph(int c, double x, double y, double scale) {
  return Image("ch1.png", 28 * (c % 32), 46 * (c / 32), 28, 40, x, y, scale);
}
inline std::string Rect(double x, double y, double w, double h) {
  return "rect " + Num(x) + "," + Num(y) + " " + Num(w) + "x" + Num(h);
}
inline std::string Icon(int cellX, int cellY, int w, int h, double x, double y) {
  return Image("objs.png", cellX, cellY, w, h, x, y);
}

// The log with every shape and image prefixed by the colour it is drawn in
// ("r,g,b "), colour changes themselves left out: what a person would see,
// whichever calls set the colours.
inline Log Painted(const Log& log) {
  Log out;
  std::string colour = "?,?,?";
  for (const std::string& line : log) {
    if (line.rfind("color ", 0) == 0)
      colour = line.substr(6);
    else if (line.rfind("rect ", 0) == 0 || line.rfind("image ", 0) == 0 || line.rfind("ellipse ", 0) == 0)
      out.push_back(colour + " " + line);
    else
      out.push_back(line);
  }
  return out;
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor::ResetEditorGlobals();
    editor::g_shellHooks = editor::ShellHooks();
    app::g_renderer = &r_;
    std::string error;
    ASSERT_TRUE(app::LoadInterfaceData(error)) << error << " (VORLANE_DATA must name the build's data folder)";
    r_.log.clear();
    app::g_theme = 0;
    app::g_windowWidth = 1366;
    app::g_windowHeight = 768;
  }
  void TearDown() override {
    app::g_renderer = nullptr;
    app::g_theme = 0;
    editor::g_shellHooks = editor::ShellHooks();
    editor::ResetEditorGlobals();
  }
  // Calls from the first one starting with `prefix`, `count` of them.
  Log Slice(const std::string& prefix, size_t count) const {
    for (size_t i = 0; i < r_.log.size(); ++i)
      if (r_.log[i].rfind(prefix, 0) == 0)
        return Log(r_.log.begin() + static_cast<long>(i),
                   r_.log.begin() + static_cast<long>(std::min(r_.log.size(), i + count)));
    return {};
  }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& line : r_.log) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  platform::RecordingRenderer r_;
};

}  // namespace draw_test
