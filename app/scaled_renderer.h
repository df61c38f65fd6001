#pragma once
// Drawing in window pixels on a framebuffer with more pixels (HiDPI): every
// position, size and image scale is multiplied, so text and images keep
// their size on screen and clicks in window pixels land on what is drawn.
#include "platform/renderer.h"

namespace app {

class ScaledRenderer : public platform::Renderer {
 public:
  explicit ScaledRenderer(platform::Renderer& inner) : inner_(inner) {}
  // Framebuffer pixels per window pixel.
  void SetScale(float sx, float sy) { sx_ = sx, sy_ = sy; }
  float ScaleX() const { return sx_; }
  float ScaleY() const { return sy_; }

  std::optional<platform::Image> LoadImage(const std::string& path, std::string& error) override;
  void Clear(int r, int g, int b) override;
  void SetColor(int r, int g, int b) override;
  void SetAlpha(float alpha) override;
  void SetScissor(int x, int y, int w, int h) override;
  void ClearScissor() override;
  void DrawRect(float x, float y, float w, float h) override;
  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawEllipse(float x, float y, float w, float h) override;
  void DrawImage(const platform::Image& image, float x, float y, float scaleX, float scaleY) override;
  void DrawSubImage(const platform::Image& image, float x, float y, int srcX, int srcY, int srcW,
                    int srcH, float scaleX, float scaleY) override;

 private:
  platform::Renderer& inner_;
  float sx_ = 1, sy_ = 1;
};

}  // namespace app
