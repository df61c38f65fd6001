#pragma once
// The program's one window: GLFW 3.3 with an OpenGL context, the fixed-rate
// frame loop, input and the clipboard.
#include <functional>
#include <memory>
#include <string>

#include "platform/frame_pacer.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/window/gl_renderer.h"

struct GLFWwindow;

namespace platform {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();
  // False with a message in `error` when there is no display or no GL.
  bool Open(const std::string& title, int width, int height, std::string& error);
  // Until the window is closed: poll events, run the due updates (60 per
  // second, at most four per frame), draw one frame, show it. `onClose` is
  // asked when the user closes the window; returning false keeps it open.
  void Run(const std::function<void()>& update, const std::function<void()>& render,
           const std::function<bool()>& onClose = {});
  void Close();  // ends Run after the current frame
  // One frame without pacing: poll, one update, draw; the back buffer is
  // left unswapped so tests can read it.
  void Step(const std::function<void()>& update, const std::function<void()>& render);
  void Present();

  int Width() const { return fbWidth_; }  // framebuffer pixels
  int Height() const { return fbHeight_; }
  InputCollector& Input() { return input_; }
  GlRenderer& Renderer() { return *renderer_; }
  String ClipboardText() const;
  void SetClipboardText(const String& text);

 private:
  void UpdateSizes();
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  InputCollector input_;
  FramePacer pacer_;
  int fbWidth_ = 0, fbHeight_ = 0;
  bool closing_ = false;
};

}  // namespace platform
