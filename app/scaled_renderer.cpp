/*
 * Wraps another renderer and multiplies each position, size and image scale by sx_ and sy_ before
 * passing the call on. Clearing, colour, alpha, image loading and ClearScissor pass through
 * unchanged.
 */
#include "app/scaled_renderer.h"

#include <cmath>

namespace app {

std::optional<platform::Image> ScaledRenderer::LoadImage(const std::string& path, std::string& error) {
  return inner_.LoadImage(path, error);
}

void ScaledRenderer::Clear(int r, int g, int b) { inner_.Clear(r, g, b); }
void ScaledRenderer::SetColor(int r, int g, int b) { inner_.SetColor(r, g, b); }
void ScaledRenderer::SetAlpha(float alpha) { inner_.SetAlpha(alpha); }

void ScaledRenderer::SetScissor(int x, int y, int w, int h) {
  // Outward to whole framebuffer pixels, so nothing drawn inside is cut.
  const int left = static_cast<int>(std::floor(x * sx_)), top = static_cast<int>(std::floor(y * sy_));
  const int right = static_cast<int>(std::ceil((x + w) * sx_));
  const int bottom = static_cast<int>(std::ceil((y + h) * sy_));
  inner_.SetScissor(left, top, right - left, bottom - top);
}

void ScaledRenderer::ClearScissor() { inner_.ClearScissor(); }

void ScaledRenderer::DrawRect(float x, float y, float w, float h) {
  inner_.DrawRect(x * sx_, y * sy_, w * sx_, h * sy_);
}

void ScaledRenderer::DrawLine(float x1, float y1, float x2, float y2) {
  inner_.DrawLine(x1 * sx_, y1 * sy_, x2 * sx_, y2 * sy_);
}

void ScaledRenderer::DrawEllipse(float x, float y, float w, float h) {
  inner_.DrawEllipse(x * sx_, y * sy_, w * sx_, h * sy_);
}

void ScaledRenderer::DrawImage(const platform::Image& image, float x, float y, float scaleX, float scaleY) {
  // The image scale is multiplied too, so an image drawn at scale 1 covers the same window pixels
  // it would without scaling.
  inner_.DrawImage(image, x * sx_, y * sy_, scaleX * sx_, scaleY * sy_);
}

void ScaledRenderer::DrawSubImage(const platform::Image& image, float x, float y, int srcX, int srcY,
                                  int srcW, int srcH, float scaleX, float scaleY) {
  // The source rectangle stays in image pixels; only the target position and scale change.
  inner_.DrawSubImage(image, x * sx_, y * sy_, srcX, srcY, srcW, srcH, scaleX * sx_, scaleY * sy_);
}

}  // namespace app
