#pragma once
// The renderer on fixed-function OpenGL (1.x calls, which every desktop GL
// and Mesa's software renderer provide). Needs a current GL context.
#include <string>
#include <unordered_map>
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
  // Draws the quads collected so far; the window calls it before showing a frame.
  void Flush() const;

 private:
  void ApplyColor();
  // Rectangles and images are collected as quads, one draw call per run of
  // the same texture (0: none) and blending, since one call per quad is
  // slow on software GL.
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  void AddQuad(unsigned texture, bool blend, float x0, float y0, float x1, float y1, float u0, float v0,
               float u1, float v1);
  mutable std::vector<Vertex> batch_;
  mutable std::vector<unsigned> quadIndices_;
  unsigned batchTexture_ = 0;
  bool batchBlend_ = true;
  // The part of a sub-image that is not fully transparent, relative to it;
  // w = 0 when all of it is. Found once per sub-image: glyph cells are mostly
  // empty, and every pixel costs on a software renderer.
  struct Opaque {
    int dx, dy, w, h;
  };
  struct Texture {
    unsigned id;
    int width, height;
    std::vector<unsigned char> alpha;
    std::unordered_map<unsigned long long, Opaque> opaque;
  };
  Opaque OpaquePart(Texture& t, int srcX, int srcY, int srcW, int srcH);
  std::vector<Texture> textures_;  // by image id - 1
  float r_ = 1, g_ = 1, b_ = 1, a_ = 1;
  int width_ = 0, height_ = 0;
};

}  // namespace platform
