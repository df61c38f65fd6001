#pragma once
// The 2D drawing the shell uses. Geometry in framebuffer pixels, origin top
// left, y down; colours 0..255 and alpha 0..1 stay set until changed and
// tint images as well as shapes.
#include <optional>
#include <string>

namespace platform {

struct Image {
  int id = 0;  // renderer's handle; 0 is no image
  int width = 0, height = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // The image file, or nothing (with `error` naming the file) when it is
  // missing or unreadable.
  virtual std::optional<Image> LoadImage(const std::string& path, std::string& error) = 0;
  virtual void Clear(int r, int g, int b) = 0;
  virtual void SetColor(int r, int g, int b) = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual void SetScissor(int x, int y, int w, int h) = 0;
  virtual void ClearScissor() = 0;
  virtual void DrawRect(float x, float y, float w, float h) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
  virtual void DrawEllipse(float x, float y, float w, float h) = 0;  // bounding box
  virtual void DrawImage(const Image& image, float x, float y, float scaleX = 1,
                         float scaleY = 1) = 0;
  virtual void DrawSubImage(const Image& image, float x, float y, int srcX, int srcY, int srcW,
                            int srcH, float scaleX = 1, float scaleY = 1) = 0;
};

// Width and height from a PNG file's header; nothing when the file is
// missing or not a PNG.
std::optional<Image> ReadPngSize(const std::string& path);

}  // namespace platform
