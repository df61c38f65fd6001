/*
 * Implements the renderer interface by appending one text line per call to log, without drawing
 * anything. Loaded images get ids counting up from 1, and each id indexes imageNames, so a draw
 * line names the file instead of a number. ReadPngSize supplies image sizes from the PNG header
 * alone, so no pixel data is decoded.
 */
#include "platform/recording_renderer.h"

#include <cstdio>

#include "platform/files.h"

namespace platform {

namespace {
// Shortest text of a number: "3", "0.5", "-2.25".
std::string Num(double v) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567 gives
  // "1.23457e+06".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

std::optional<Image> RecordingRenderer::LoadImage(const std::string& path, std::string& error) {
  auto image = ReadPngSize(path);
  if (!image) {
    error = "Missing or unreadable data file: " + path;
    return std::nullopt;
  }
  imageNames.push_back(FileNameOfPath(path));
  // The id is the new name's position plus one, so the first image gets 1 and 0 stays free for no
  // image.
  image->id = static_cast<int>(imageNames.size());
  return image;
}

std::string RecordingRenderer::NameOf(const Image& image) const {
  // An id of 0, a negative id, or one this renderer never issued prints as "?".
  if (image.id < 1 || image.id > static_cast<int>(imageNames.size())) return "?";
  return imageNames[image.id - 1];
}

void RecordingRenderer::Clear(int r, int g, int b) {
  log.push_back("clear " + Num(r) + "," + Num(g) + "," + Num(b));
}
void RecordingRenderer::SetColor(int r, int g, int b) {
  log.push_back("color " + Num(r) + "," + Num(g) + "," + Num(b));
}
void RecordingRenderer::SetAlpha(float a) { log.push_back("alpha " + Num(a)); }
void RecordingRenderer::SetScissor(int x, int y, int w, int h) {
  log.push_back("scissor " + Num(x) + "," + Num(y) + " " + Num(w) + "x" + Num(h));
}
void RecordingRenderer::ClearScissor() { log.push_back("scissor off"); }
void RecordingRenderer::DrawRect(float x, float y, float w, float h) {
  log.push_back("rect " + Num(x) + "," + Num(y) + " " + Num(w) + "x" + Num(h));
}
void RecordingRenderer::DrawLine(float x1, float y1, float x2, float y2) {
  log.push_back("line " + Num(x1) + "," + Num(y1) + " " + Num(x2) + "," + Num(y2));
}
void RecordingRenderer::DrawEllipse(float x, float y, float w, float h) {
  log.push_back("ellipse " + Num(x) + "," + Num(y) + " " + Num(w) + "x" + Num(h));
}
void RecordingRenderer::DrawImage(const Image& image, float x, float y, float sx, float sy) {
  log.push_back("image " + NameOf(image) + " at " + Num(x) + "," + Num(y) + " scale " + Num(sx) +
                "," + Num(sy));
}
void RecordingRenderer::DrawSubImage(const Image& image, float x, float y, int srcX, int srcY,
                                     int srcW, int srcH, float sx, float sy) {
  log.push_back("image " + NameOf(image) + " " + Num(srcX) + "," + Num(srcY) + " " + Num(srcW) +
                "x" + Num(srcH) + " at " + Num(x) + "," + Num(y) + " scale " + Num(sx) + "," +
                Num(sy));
}

std::optional<Image> ReadPngSize(const std::string& path) {
  auto bytes = LoadFileBytes(path);
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The 24 bytes cover the 8-byte signature, the chunk length, the chunk type, and the width and
  // height fields. The signature comparison uses a length of 8, so the literal's terminating NUL
  // is left out.
  if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, kSignature, 8) != 0 ||
      bytes->compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto be32 = [&](size_t at) {
    int v = 0;
    // Reads four bytes big-endian: the bytes 00 00 01 40 give 320.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
    return v;
  };
  Image image;
  image.width = be32(16);
  image.height = be32(20);
  // A zero width or height counts as no image.
  if (image.width <= 0 || image.height <= 0) return std::nullopt;
  return image;
}

}  // namespace platform
