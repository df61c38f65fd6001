#pragma once
// A renderer that draws nothing and logs every call as one line of text, so
// tests can compare what a drawing routine asked for.
#include <string>
#include <vector>

#include "platform/renderer.h"

namespace platform {

class RecordingRenderer : public Renderer {
 public:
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

  std::vector<std::string> log;
  // Name of each loaded image (file name without folder), by id - 1.
  std::vector<std::string> imageNames;

 private:
  std::string NameOf(const Image& image) const;
};

}  // namespace platform
