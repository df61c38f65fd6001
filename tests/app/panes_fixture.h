#pragma once
// A recording renderer with named images, a tab font whose glyph source x is
// the character code, and fresh input and pane globals for every test; the
// draw log is read back as runs of text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/console_window.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/side_panel.h"
#include "app/ui_state.h"
#include "core/console.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "platform/recording_renderer.h"

namespace panes_test {

using Log = std::vector<std::string>;

class PanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r_.imageNames = {"ch1.png", "objs.png", "xfont2_1.png"};
    app::g_renderer = &r_;
    app::g_glyphImage = {1, 448, 368};
    app::g_iconImage = {2, 128, 128};
    // Glyphs 32..126: set 1 from (code, 0), 5 x 8, so a run advances 6 pixels.
    std::string d = "0,95,";
    for (int c = 32; c < 127; ++c) d += "0," + std::to_string(c) + ",0,5,8,0,0,0,0,0,";
    app::g_tabFont.Construct();
    ASSERT_TRUE(app::g_tabFont.ParseDescription(d));
    app::g_tabFont.image1 = {3, 128, 8};
    app::InitUiGlobals();
    editor::ResetEditorGlobals();
    editor::g_input = editor::InputState();
    core::ConsoleClear();
    core::g_consoleText.vThumbPos = 0;
    app::g_deviceWidth = 1000;
    app::g_deviceHeight = 700;
    app::g_splitterDrag = 0;
    app::CreatePanes();
  }
  void TearDown() override {
    app::g_renderer = nullptr;
    app::g_glyphImage = app::g_iconImage = platform::Image();
    app::g_tabFont.Construct();
    editor::ResetEditorGlobals();
    editor::g_input = editor::InputState();
    app::g_splitterDrag = 0;  // a drag a test left going is not the next test's
    core::ConsoleClear();
  }

  // One update's mouse as the shell would leave it: the click is the first
  // update of a press, held frames count the updates it has been held.
  void Mouse(int x, int y, bool down, int wheel = 0) {
    editor::InputState& in = editor::g_input;
    in.mouseClicked = down && !in.mouseDown;
    in.mouseDown = down;
    in.mouseHeldFrames = down ? in.mouseHeldFrames + 1 : 0;
    in.mouseX = x;
    in.mouseY = y;
    in.mouseWheel = wheel;
  }

  // The log as text runs: glyph-sheet and tab-font glyphs that follow each
  // other on one line join into "colour @x,y text"; rectangles and icons
  // ("icon cx,cy @x,y") get their colour in front; alpha and scissor lines
  // stay as they are.
  Log Runs() const {
    Log out;
    std::string colour = "-";
    int lastX = 0, lastY = 0, advance = 0;
    bool inRun = false;
    for (const std::string& line : r_.log) {
      int sx, sy, w, h;
      float x, y;
      char name[32];
      if (line.rfind("color ", 0) == 0) {
        colour = line.substr(6);
        inRun = false;
        continue;
      }
      if (std::sscanf(line.c_str(), "image %31s %d,%d %dx%d at %f,%f", name, &sx, &sy, &w, &h, &x, &y) != 7) {
        const bool shape = line.rfind("rect ", 0) == 0 || line.rfind("line ", 0) == 0;
        out.push_back(shape ? colour + " " + line : line);
        inRun = false;
        continue;
      }
      const std::string image = name;
      if (image == "objs.png") {
        out.push_back(colour + " icon " + std::to_string(sx) + "," + std::to_string(sy) + " @" + std::to_string(int(x)) +
                      "," + std::to_string(int(y)));
        inRun = false;
        continue;
      }
      const bool glyphSheet = image == "ch1.png";
      const int c = glyphSheet ? sx / 28 + 32 * (sy / 46) : sx;
      const int step = glyphSheet ? 9 : w + 1;
      if (inRun && int(y) == lastY && int(x) == lastX + advance) {
        out.back().push_back(static_cast<char>(c));
      } else {
        out.push_back(colour + " @" + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " +
                      std::string(1, static_cast<char>(c)));
      }
      inRun = true;
      lastX = int(x), lastY = int(y), advance = step;
    }
    return out;
  }

  platform::RecordingRenderer r_;
};

}  // namespace panes_test
