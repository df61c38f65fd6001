/*
 * Draws 2D shapes and images with fixed-function OpenGL. Filled rectangles and image quads gather
 * into one vertex batch that is sent in a single indexed draw. A batch shares one texture and one
 * blend setting, and AddQuad flushes when either changes. Clearing, scissoring, lines, ellipses, a
 * new frame and pixel reads flush first, so draws keep their order. Each texture keeps its alpha
 * channel, from which DrawSubImage trims a cell to its non-transparent part.
 */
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
  // Quads queued in the last frame are drawn before the viewport and projection change.
  Flush();
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top and bottom are swapped, so y runs down from the top-left corner in framebuffer pixels.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Every quad has one colour at all four corners and lines and fans take
  // the current colour, so flat shading draws the same pixels; it spares the
  // software rasteriser interpolating the colour across each fragment.
  glShadeModel(GL_FLAT);
  r_ = g_ = b_ = a_ = 1;
  ApplyColor();
}

void GlRenderer::AddQuad(unsigned texture, bool blend, float x0, float y0, float x1, float y1, float u0,
                         float v0, float u1, float v1) {
  if (texture != batchTexture_ || blend != batchBlend_) {
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
  }
  // The corners run clockwise on screen from the top left, which is the order Flush's indices
  // 0,1,2 and 0,2,3 assume.
  batch_.push_back({x0, y0, u0, v0, r_, g_, b_, a_});
  batch_.push_back({x1, y0, u1, v0, r_, g_, b_, a_});
  batch_.push_back({x1, y1, u1, v1, r_, g_, b_, a_});
  batch_.push_back({x0, y1, u0, v1, r_, g_, b_, a_});
}

void GlRenderer::Flush() const {
  if (batch_.empty()) return;
  const GLsizei stride = sizeof(Vertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, stride, &batch_[0].x);
  glColorPointer(4, GL_FLOAT, stride, &batch_[0].r);
  // An opaque batch draws with blending off, and blending is turned back on afterwards to restore
  // the state BeginFrame set.
  if (!batchBlend_) glDisable(GL_BLEND);
  if (batchTexture_ != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, &batch_[0].u);
  }
  // Two triangles per quad through one shared index list: the driver then
  // has no quads to convert.
  const size_t quads = batch_.size() / 4;
  // The index list only grows and is reused: three quads need 18 indices, 0,1,2,0,2,3 then
  // 4,5,6,4,6,7 then 8,9,10,8,10,11.
  for (size_t q = quadIndices_.size() / 6; q < quads; ++q)
    for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices_.push_back(static_cast<unsigned>(4 * q) + k);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * quads), GL_UNSIGNED_INT, quadIndices_.data());
  if (batchTexture_ != 0) {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
  }
  if (!batchBlend_) glEnable(GL_BLEND);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  batch_.clear();
  // The colour array leaves the current colour undefined.
  glColor4f(r_, g_, b_, a_);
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
  // A copy of the alpha channel stays with the texture for OpaquePart after the decoded pixels are
  // freed.
  std::vector<unsigned char> alpha(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = pixels[4 * i + 3];
  stbi_image_free(pixels);
  textures_.push_back({id, w, h, std::move(alpha), {}});
  // The Image id is the texture's position in textures_ plus one, not the GL texture name.
  return Image{static_cast<int>(textures_.size()), w, h};
}

void GlRenderer::ApplyColor() { glColor4f(r_, g_, b_, a_); }

void GlRenderer::Clear(int r, int g, int b) {
  Flush();
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The colour is only stored: each quad copies it into its vertices and lines and ellipses apply it
// when drawn, so no flush is needed.
void GlRenderer::SetColor(int r, int g, int b) {
  r_ = r / 255.0f;
  g_ = g / 255.0f;
  b_ = b / 255.0f;
}

void GlRenderer::SetAlpha(float alpha) { a_ = alpha; }

void GlRenderer::SetScissor(int x, int y, int w, int h) {
  Flush();
  glEnable(GL_SCISSOR_TEST);
  // With height_ 600, y 10 and h 100, the scissor starts at row 490; negative sizes become 0.
  glScissor(x, height_ - y - h, w < 0 ? 0 : w, h < 0 ? 0 : h);  // GL counts rows from the bottom
}

void GlRenderer::ClearScissor() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
}

// An opaque rectangle needs no blending, which saves reading every pixel back.
void GlRenderer::DrawRect(float x, float y, float w, float h) {
  AddQuad(0, a_ < 1, x, y, x + w, y + h, 0, 0, 0, 0);
}

void GlRenderer::DrawLine(float x1, float y1, float x2, float y2) {
  // Immediate-mode drawing bypasses the batch, so queued quads are drawn first and stay beneath
  // the line.
  Flush();
  ApplyColor();
  glBegin(GL_LINES);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);  // pixel centres
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  glEnd();
}

void GlRenderer::DrawEllipse(float x, float y, float w, float h) {
  const float cx = x + w / 2, cy = y + h / 2;
  // The loop runs to i == segments and repeats the first rim point, so the fan closes.
  const int segments = 48;
  Flush();
  ApplyColor();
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

GlRenderer::Opaque GlRenderer::OpaquePart(Texture& t, int srcX, int srcY, int srcW, int srcH) {
  const Opaque whole{0, 0, srcW, srcH};
  // Only rectangles inside the image (as every cell of ours is) are trimmed.
  if (srcX < 0 || srcY < 0 || srcW <= 0 || srcH <= 0 || srcX + srcW > t.width || srcY + srcH > t.height ||
      t.width > 0xFFFF || t.height > 0xFFFF)
    return whole;
  const unsigned long long key = (static_cast<unsigned long long>(srcX) << 48) |
                                 (static_cast<unsigned long long>(srcY) << 32) |
                                 (static_cast<unsigned long long>(srcW) << 16) | static_cast<unsigned>(srcH);
  auto found = t.opaque.find(key);
  if (found != t.opaque.end()) return found->second;
  // left and top start past the cell and right and bottom start at -1; right stays -1 only when
  // every texel has alpha 0.
  int left = srcW, top = srcH, right = -1, bottom = -1;
  for (int y = 0; y < srcH; ++y)
    for (int x = 0; x < srcW; ++x)
      if (t.alpha[static_cast<size_t>(srcY + y) * t.width + srcX + x] != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  Opaque part{0, 0, 0, 0};
  if (right >= 0) {
    // A texel of margin keeps the quad's edges clear of pixels that sample an
    // opaque texel, so no edge pixel is lost to the rasteriser's fill rule.
    left = std::max(left - 1, 0), top = std::max(top - 1, 0);
    right = std::min(right + 1, srcW - 1), bottom = std::min(bottom + 1, srcH - 1);
    // For a 16x16 cell opaque in columns 3..10 and rows 2..12, the margin gives the part {2, 1,
    // 10, 13}.
    part = {left, top, right - left + 1, bottom - top + 1};
  }
  t.opaque.emplace(key, part);
  return part;
}

void GlRenderer::DrawSubImage(const Image& image, float x, float y, int srcX, int srcY, int srcW, int srcH,
                              float sx, float sy) {
  if (image.id < 1 || image.id > static_cast<int>(textures_.size())) return;
  Texture& t = textures_[image.id - 1];
  // Fully transparent texels change nothing under blending: only the rest is drawn.
  const Opaque o = OpaquePart(t, srcX, srcY, srcW, srcH);
  if (o.w == 0) return;
  // The trimmed offset is in texels, so it is scaled into screen pixels.
  x += o.dx * sx, y += o.dy * sy;
  srcX += o.dx, srcY += o.dy;
  const float u0 = static_cast<float>(srcX) / t.width, v0 = static_cast<float>(srcY) / t.height;
  const float u1 = static_cast<float>(srcX + o.w) / t.width, v1 = static_cast<float>(srcY + o.h) / t.height;
  AddQuad(t.id, true, x, y, x + o.w * sx, y + o.h * sy, u0, v0, u1, v1);
}

std::vector<unsigned char> GlRenderer::ReadPixels() const {
  Flush();
  // glReadPixels fills rows from the bottom up; the copy below reverses them so that row 0 is the
  // top.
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
