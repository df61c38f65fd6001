#pragma once
// The renderer on fixed-function OpenGL (1.x calls, which every desktop GL
// and Mesa's software renderer provide). Needs a current GL context.
#include <string>
#include <vector>

#include "platform/renderer.h"

namespace platform {

class GlRenderer : public Renderer {
 public:
  ~GlRenderer() override;
  // Sets the pixel projection for a frame of the given framebuffer size.
  void BeginFrame(int width, int height);
  std::optional<Image> LoadImage(const std::string& path, std::string& error) override;
  void Clear(int r, int g, int b) override;
  void SetColor(int r, int g, int b) override;
  void SetAlpha(float alpha) override;
  void SetScissor(int x, int y, int w, int h) override;
  void ClearScissor() override;
  void DrawRect(float x, float y, float w, float h) override;
  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawEllipse(float x, float y, float w, float h) override;
  void DrawImage(const Image& image, float x, float y, float scaleX, float scaleY) override;
  void DrawSubImage(const Image& image, float x, float y, int srcX, int srcY, int srcW, int srcH,
                    float scaleX, float scaleY) override;
  // The back buffer as RGBA rows from the top.
  std::vector<unsigned char> ReadPixels() const;

 private:
  void ApplyColor();
  struct Texture {
    unsigned id;
    int width, height;
  };
  std::vector<Texture> textures_;  // by image id - 1
  float r_ = 1, g_ = 1, b_ = 1, a_ = 1;
  int width_ = 0, height_ = 0;
};

}  // namespace platform
