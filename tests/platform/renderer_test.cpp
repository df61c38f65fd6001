/*
 * Checks RecordingRenderer. LoadImage gets a size from a PNG header, or fails and names the file
 * in error. Colour, alpha and drawing calls are appended to log as text lines, in call order.
 */
#include "platform/recording_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"

TEST(RecordingRenderer, LogsCallsAndNamesImagesItLoaded) {
  auto dir = std::filesystem::temp_directory_path() / ("vorlane_rr_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string png = (dir / "a.png").string();
  // Signature and an IHDR of 300 x 2.
  std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x02", 24);
  ASSERT_TRUE(platform::WriteFileBytes(png, header));
  platform::RecordingRenderer r;
  std::string error;
  auto image = r.LoadImage(png, error);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 300);
  EXPECT_EQ(image->height, 2);
  EXPECT_FALSE(r.LoadImage((dir / "none.png").string(), error));
  EXPECT_NE(error.find("none.png"), std::string::npos);
  ASSERT_TRUE(platform::WriteFileBytes(png, "not a png"));
  EXPECT_FALSE(r.LoadImage(png, error));
  r.SetColor(255, 0, 10);
  r.SetAlpha(0.3f);
  // The log names the image by its file name only: source corner and size first, then destination
  // and scale.
  r.DrawSubImage(*image, 100, 20.5f, 28, 46, 28, 40, 0.5f, 0.5f);
  r.DrawRect(1, 2, 3, 4);
  EXPECT_EQ(r.log, (std::vector<std::string>{"color 255,0,10", "alpha 0.3",
                                             "image a.png 28,46 28x40 at 100,20.5 scale 0.5,0.5",
                                             "rect 1,2 3x4"}));
  std::filesystem::remove_all(dir);
}
