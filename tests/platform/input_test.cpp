#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/frame_pacer.h"

using platform::InputCollector;
using platform::kModCtrl;
using platform::kModShift;

TEST(KeyMap, GlfwKeysBecomeWindowsVirtualKeys) {
  struct Case {
    int glfw, vk;
  } cases[] = {
      {65, 65},   {90, 90},   {48, 48},   {57, 57},   {32, 32},   {256, 27},  {257, 13},
      {258, 9},   {259, 8},   {260, 45},  {261, 46},  {262, 39},  {263, 37},  {264, 40},
      {265, 38},  {266, 33},  {267, 34},  {268, 36},  {269, 35},  {290, 112}, {291, 113},
      {292, 114}, {293, 115}, {301, 123}, {320, 96},  {329, 105}, {335, 13},  {340, 16},
      {344, 16},  {341, 17},  {345, 17},  {342, 18},  {59, 186},  {61, 187},  {44, 188},
      {45, 189},  {46, 190},  {47, 191},  {96, 192},  {91, 219},  {92, 220},  {93, 221},
      {39, 222},  {-1, 0},    {0, 0},     {162, 0},   {400, 0},   {97, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::VirtualKeyOfGlfwKey(c.glfw), c.vk) << c.glfw;
  EXPECT_EQ(platform::VirtualKeyOfGlfwButton(0), 1);
  EXPECT_EQ(platform::VirtualKeyOfGlfwButton(1), 2);
  EXPECT_EQ(platform::VirtualKeyOfGlfwButton(2), 4);
  EXPECT_EQ(platform::VirtualKeyOfGlfwButton(5), 0);
}

TEST(Input, ControlKeysTypeTheirCharactersAlsoOnRepeat) {
  InputCollector in;
  in.OnKey(259, 1);  // Backspace
  in.OnChar(u'a');
  in.OnKey(258, 1);  // Tab
  in.OnKey(257, 2);  // Enter, repeated
  in.OnKey(335, 1);  // keypad Enter
  in.OnKey(256, 1);  // Esc
  in.OnKey(261, 1);  // Delete
  in.OnKey(262, 1);  // Right types nothing
  in.OnKey(259, 0);  // a release types nothing
  for (uint32_t want : {8u, 97u, 9u, 13u, 13u, 27u, 127u}) EXPECT_EQ(in.TakeChar(), want);
  EXPECT_EQ(in.TakeChar(), 0u);
}

TEST(Input, HitsCountPressesSinceTheLastUpdateAndHeldFollowsReleases) {
  InputCollector in;
  in.OnKey(65, 1);
  in.OnKey(65, 2);  // repeats are not new hits
  in.OnKey(65, 0);
  in.OnKey(65, 1);
  in.OnMouseButton(0, 1);
  in.OnScroll(1);
  in.OnScroll(-3);
  in.BeginUpdate();
  const auto& s = in.Current();
  EXPECT_EQ(s.KeyHit(65), 2);
  EXPECT_TRUE(s.KeyDown(65));
  EXPECT_EQ(s.KeyHit(1), 1);
  EXPECT_TRUE(s.KeyDown(1));
  EXPECT_EQ(s.wheel, -2);
  in.OnKey(65, 0);
  in.OnMouseButton(0, 0);
  in.BeginUpdate();  // a second update of the same frame sees no new hits
  EXPECT_EQ(s.KeyHit(65), 0);
  EXPECT_FALSE(s.KeyDown(65));
  EXPECT_FALSE(s.KeyDown(1));
  EXPECT_EQ(s.wheel, 0);
  EXPECT_EQ(s.KeyHit(0), 0);
  EXPECT_EQ(s.KeyHit(512), 0);
  EXPECT_FALSE(s.KeyDown(-1));
}

TEST(Input, AChordPressedAndReleasedBetweenUpdatesIsHeldForOneUpdate) {
  InputCollector in;
  in.OnKey(341, 1);  // left Ctrl
  in.OnKey(67, 1);   // C
  in.OnKey(67, 0);
  in.OnKey(341, 0);
  in.BeginUpdate();
  const auto& s = in.Current();
  EXPECT_TRUE(s.KeyDown(17));
  EXPECT_TRUE(s.KeyDown(67));
  EXPECT_EQ(s.KeyHit(67), 1);
  in.BeginUpdate();
  EXPECT_FALSE(s.KeyDown(17));
  EXPECT_FALSE(s.KeyDown(67));
}

// Between two updates xdotool can press and release Ctrl+Y and then Down
// twice: each press keeps its own modifiers and its place among the
// typed characters.
TEST(Input, PressesKeepTheirModifiersAndOrder) {
  InputCollector in;
  in.OnKey(341, 1);                     // left Ctrl
  in.OnKey(89, 1, kModCtrl);            // Y
  in.OnKey(89, 0, kModCtrl);
  in.OnKey(341, 0, kModCtrl);
  in.OnChar('a');
  in.OnKey(264, 1);                     // Down
  in.OnKey(264, 2);                     // a repeat is no press
  in.OnKey(264, 0);
  in.OnKey(257, 1, kModShift | 16);     // Enter types its character first; other bits are dropped
  in.BeginUpdate();
  const auto& p = in.Current().presses;
  ASSERT_EQ(p.size(), 4u);
  const int want[][3] = {{17, 0, 0}, {89, kModCtrl, 0}, {40, 0, 1}, {13, kModShift, 2}};
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].vk, want[i][0]) << i;
    EXPECT_EQ(p[i].mods, want[i][1]) << i;
    EXPECT_EQ(p[i].typedBefore, want[i][2]) << i;
  }
  EXPECT_EQ(in.TakeChar(), 'a');
  EXPECT_EQ(in.TakeChar(), 13u);
  in.BeginUpdate();
  EXPECT_TRUE(in.Current().presses.empty());
}

TEST(Input, MouseIsScaledToFramebufferPixels) {
  InputCollector in;
  in.SetPixelScale(2, 1.5);
  in.OnCursor(100, 40);
  EXPECT_EQ(in.Current().mouseX, 200);
  EXPECT_EQ(in.Current().mouseY, 60);
}

TEST(Clipboard, Utf8IsDecodedAndBadBytesStayLatin1) {
  EXPECT_EQ(platform::DecodeUtf8("A\r\nB"), u"A\r\nB");
  EXPECT_EQ(platform::DecodeUtf8("caf\xC3\xA9 \xE2\x82\xAC"), u"caf\u00e9 \u20ac");
  EXPECT_EQ(platform::DecodeUtf8("\xE9t\xE9"), u"\u00e9t\u00e9");  // Latin-1 text
  EXPECT_EQ(platform::DecodeUtf8("\xC0\x80"), u"\u00c0\u0080");    // overlong
  EXPECT_EQ(platform::DecodeUtf8("\xE2\x82"), u"\u00e2\u0082");    // cut short
  // Beyond 16 bits: one unit that no 8-bit text holds (U+10041 is no "A").
  EXPECT_EQ(platform::DecodeUtf8("\xF0\x90\x81\x81!"), u"\ufffd!");
  EXPECT_EQ(platform::EncodeUtf8Bytes(u"caf\u00e9\r\n"), "caf\xC3\xA9\r\n");
  EXPECT_EQ(platform::DecodeUtf8(platform::EncodeUtf8Bytes(u"\u00ff\u0080x")), u"\u00ff\u0080x");
}

TEST(FramePacer, SixtyUpdatesASecondAtMostFourPerFrame) {
  platform::FramePacer p;
  const double u = platform::FramePacer::kUpdateSeconds;
  p.Start(10.0);
  EXPECT_EQ(p.UpdatesDue(10.0), 1);
  EXPECT_EQ(p.UpdatesDue(10.0 + 0.5 * u), 0);
  EXPECT_EQ(p.UpdatesDue(10.0 + 2.5 * u), 2);
  EXPECT_EQ(p.UpdatesDue(12.0), 4);          // a stall: the backlog is dropped
  EXPECT_EQ(p.UpdatesDue(12.0 + 0.5 * u), 0);
  EXPECT_EQ(p.UpdatesDue(12.0 + 1.0 * u), 1);
}
