#include "platform/window/gl_renderer.h"

#include <GL/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/files.h"

namespace platform {

GlRenderer::~GlRenderer() {
  for (const auto& t : textures_) glDeleteTextures(1, &t.id);
}

void GlRenderer::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  r_ = g_ = b_ = a_ = 1;
  ApplyColor();
}

std::optional<Image> GlRenderer::LoadImage(const std::string& path, std::string& error) {
  auto bytes = LoadFileBytes(path);
  if (!bytes) {
    error = "Missing data file: " + path;
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                            static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = "Unreadable image in the data folder: " + path;
    return std::nullopt;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Nearest filtering keeps glyph pixels crisp at whole scales.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  stbi_image_free(pixels);
  textures_.push_back({id, w, h});
  return Image{static_cast<int>(textures_.size()), w, h};
}

void GlRenderer::ApplyColor() { glColor4f(r_, g_, b_, a_); }

void GlRenderer::Clear(int r, int g, int b) {
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::SetColor(int r, int g, int b) {
  r_ = r / 255.0f;
  g_ = g / 255.0f;
  b_ = b / 255.0f;
  ApplyColor();
}

void GlRenderer::SetAlpha(float alpha) {
  a_ = alpha;
  ApplyColor();
}

void GlRenderer::SetScissor(int x, int y, int w, int h) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, height_ - y - h, w < 0 ? 0 : w, h < 0 ? 0 : h);  // GL counts rows from the bottom
}

void GlRenderer::ClearScissor() { glDisable(GL_SCISSOR_TEST); }

void GlRenderer::DrawRect(float x, float y, float w, float h) {
  glBegin(GL_QUADS);
  glVertex2f(x, y);
  glVertex2f(x + w, y);
  glVertex2f(x + w, y + h);
  glVertex2f(x, y + h);
  glEnd();
}

void GlRenderer::DrawLine(float x1, float y1, float x2, float y2) {
  glBegin(GL_LINES);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);  // pixel centres
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  glEnd();
}

void GlRenderer::DrawEllipse(float x, float y, float w, float h) {
  const float cx = x + w / 2, cy = y + h / 2;
  const int segments = 48;
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(cx, cy);
  for (int i = 0; i <= segments; ++i) {
    float t = 6.2831853f * static_cast<float>(i) / segments;
    glVertex2f(cx + std::cos(t) * w / 2, cy + std::sin(t) * h / 2);
  }
  glEnd();
}

void GlRenderer::DrawImage(const Image& image, float x, float y, float sx, float sy) {
  DrawSubImage(image, x, y, 0, 0, image.width, image.height, sx, sy);
}

void GlRenderer::DrawSubImage(const Image& image, float x, float y, int srcX, int srcY, int srcW,
                              int srcH, float sx, float sy) {
  if (image.id < 1 || image.id > static_cast<int>(textures_.size())) return;
  const Texture& t = textures_[image.id - 1];
  const float u0 = static_cast<float>(srcX) / t.width, v0 = static_cast<float>(srcY) / t.height;
  const float u1 = static_cast<float>(srcX + srcW) / t.width,
              v1 = static_cast<float>(srcY + srcH) / t.height;
  const float w = srcW * sx, h = srcH * sy;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(x, y);
  glTexCoord2f(u1, v0);
  glVertex2f(x + w, y);
  glTexCoord2f(u1, v1);
  glVertex2f(x + w, y + h);
  glTexCoord2f(u0, v1);
  glVertex2f(x, y + h);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

std::vector<unsigned char> GlRenderer::ReadPixels() const {
  std::vector<unsigned char> bottomUp(static_cast<size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<unsigned char> out(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.begin() + (height_ - 1 - y) * row, row, out.begin() + y * row);
  return out;
}

}  // namespace platform
