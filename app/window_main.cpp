// The environment's window on GLFW: the frame loop calls the shell's
// handlers, the clipboard and input are handed over in window pixels, and
// two hooks serve the end-to-end tests (VORLANE_TEST_SCREENSHOTS,
// VORLANE_TEST_SETTLE).
#include "app/window_main.h"

#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/clipboard_window.h"
#include "app/layout.h"
#include "app/scaled_renderer.h"
#include "app/shell.h"
#include "app/startup.h"
#include "core/console.h"
#include "core/errors.h"
#include "editor/input.h"
#include "platform/files.h"
#include "platform/window/window.h"

namespace app {

namespace {

constexpr int kKeyF12 = 123;

// Wraps platform::Window. The shell works in window pixels while the framebuffer may be larger, so
// the scale is read again on each update and frame, mouse positions are divided by it, and drawing
// goes through a ScaledRenderer given the same scale.
class GlfwProgramWindow : public ProgramWindow {
 public:
  GlfwProgramWindow() {
    // An empty VORLANE_TEST_SCREENSHOTS leaves screenshots off. VORLANE_TEST_SETTLE counts
    // whenever it is set, even to an empty value.
    if (const char* dir = std::getenv("VORLANE_TEST_SCREENSHOTS"); dir && *dir) screenshotFolder_ = dir;
    settle_ = std::getenv("VORLANE_TEST_SETTLE") != nullptr;
  }
  ~GlfwProgramWindow() override {
    // The global is cleared only while it still points at this window's clipboard; any other
    // clipboard installed since is left alone.
    if (editor::g_clipboard == &clipboard_) editor::g_clipboard = nullptr;
  }

  bool Open(const std::string& title, int width, int height, std::string& error) override {
    if (!window_.Open(title, width, height, error)) return false;
    handle_ = glfwGetCurrentContext();  // the window just opened made its context current
    // Renderer() returns this scaled renderer, so it may be called only after Open has succeeded.
    scaled_ = std::make_unique<ScaledRenderer>(window_.Renderer());
    UpdateScale();
    editor::g_clipboard = &clipboard_;
    return true;
  }

  void DesktopSize(int& width, int& height) override {
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    // If the primary monitor reports no video mode, 1366 x 768 is given.
    width = mode ? mode->width : 1366;
    height = mode ? mode->height : 768;
  }

  void SetSize(int width, int height) override {
    glfwSetWindowAttrib(handle_, GLFW_RESIZABLE, GLFW_TRUE);
    glfwSetWindowSize(handle_, width, height);
    // Events are polled so that the new size has arrived before UpdateScale reads it back.
    glfwPollEvents();
    UpdateScale();
  }

  bool Maximized() override { return glfwGetWindowAttrib(handle_, GLFW_MAXIMIZED) == GLFW_TRUE; }

  void SetMinimumSize(int width, int height) override {
    glfwSetWindowSizeLimits(handle_, width, height, GLFW_DONT_CARE, GLFW_DONT_CARE);
  }

  int Width() override { return windowWidth_; }
  int Height() override { return windowHeight_; }
  platform::Renderer& Renderer() override { return *scaled_; }

  void Run() override {
    window_.Run([this] { Update(); }, [this] { Render(); }, [] { return OnClose(); });
  }

  void Close() override { window_.Close(); }

  bool ModalFrame(const std::function<void()>& draw) override {
    if (glfwWindowShouldClose(handle_)) return false;
    // Modal frames are not paced by the frame loop: hold them to the update rate.
    const double now = glfwGetTime();
    // Example: after a frame at 9.990 s, nextModalFrame_ is 10.0067. A frame asked for at 10.000
    // sleeps 0.0067 s, and the next target becomes 10.0067 + 1/60. A late frame restarts the
    // pacing from now, so no burst of frames catches up.
    if (now < nextModalFrame_)
      std::this_thread::sleep_for(std::chrono::duration<double>(nextModalFrame_ - now));
    nextModalFrame_ = std::max(now, nextModalFrame_) + 1.0 / 60;
    window_.Step(
        [this] {
          platform::InputSnapshot input;
          std::u32string typed;
          TakeInput(input, typed);
          ResizeIfChanged();
          // Input goes through ReadModalInput and not RunUpdate: the modal question reads g_input
          // itself and nothing is routed.
          ReadModalInput(input, typed);
        },
        [&] {
          DrawFrame();
          if (draw) draw();
          // The screenshot is read before Present, so it holds the question drawn over the frame.
          TakeScreenshotIfAsked();
        });
    window_.Present();
    return true;
  }

 private:
  void UpdateScale() {
    glfwGetWindowSize(handle_, &windowWidth_, &windowHeight_);
    const int fbWidth = window_.Width(), fbHeight = window_.Height();
    // When the window size comes back zero, the framebuffer size is used instead, which gives a
    // scale of 1.
    if (windowWidth_ <= 0 || windowHeight_ <= 0) {
      windowWidth_ = fbWidth;
      windowHeight_ = fbHeight;
    }
    // Example: a 2732 x 1536 framebuffer in a 1366 x 768 window gives a scale of 2 on both axes.
    scaleX_ = windowWidth_ > 0 ? static_cast<float>(fbWidth) / windowWidth_ : 1;
    scaleY_ = windowHeight_ > 0 ? static_cast<float>(fbHeight) / windowHeight_ : 1;
    scaled_->SetScale(scaleX_, scaleY_);
  }

  // This update's input with the mouse in window pixels; the screenshot
  // keys are taken out so that the editor does not see them.
  void TakeInput(platform::InputSnapshot& input, std::u32string& typed) {
    UpdateScale();
    input = window_.Input().Current();
    // Dividing by the scale turns the reported position into window pixels: at scale 2, 800
    // becomes 400.
    input.mouseX /= scaleX_;
    input.mouseY /= scaleY_;
    while (uint32_t c = window_.Input().TakeChar()) typed.push_back(c);
    // Each press carries the modifiers held with it, however quickly they
    // were released again.
    if (screenshotFolder_.empty()) return;
    const int both = platform::kModCtrl | platform::kModShift;
    auto& presses = input.presses;
    // Only F12 presses made with both Ctrl and Shift held are taken out; a bare F12 still reaches
    // the editor.
    const auto shots = std::remove_if(presses.begin(), presses.end(), [&](const platform::KeyPress& p) {
      return p.vk == kKeyF12 && (p.mods & both) == both;
    });
    if (shots == presses.end()) return;
    screenshotAsked_ = true;
    // hits loses one count per press taken out and never goes below zero: 2 hits with one
    // screenshot press leave 1.
    input.hits[kKeyF12] = std::max(0, input.hits[kKeyF12] - static_cast<int>(presses.end() - shots));
    presses.erase(shots, presses.end());
  }

  void ResizeIfChanged() {
    if (windowWidth_ != g_deviceWidth || windowHeight_ != g_deviceHeight) OnResize(windowWidth_, windowHeight_);
  }

  void Update() {
    platform::InputSnapshot input;
    std::u32string typed;
    TakeInput(input, typed);
    // The resize is handled before routing, so this update's input meets the new layout.
    ResizeIfChanged();
    RunUpdate(input, typed);
  }

  void Render() {
    if (settle_ && framesShown_ == 1) std::cout << "ready" << std::endl;  // the first frame is on screen
    ++framesShown_;
    UpdateScale();
    OnRender();
    TakeScreenshotIfAsked();
  }

  // The frame just drawn, read back before it is shown.
  void TakeScreenshotIfAsked() {
    if (!screenshotAsked_) return;
    screenshotAsked_ = false;
    // The pixels are read at framebuffer size, four bytes per pixel, which is why the PNG uses
    // window_.Width() and Height() and a row stride of width * 4.
    const std::vector<unsigned char> pixels = window_.Renderer().ReadPixels();
    // Screenshots are numbered from 1 for each window, and console-n.txt carries the same n as
    // shot-n.png.
    const std::string path = screenshotFolder_ + "/shot-" + std::to_string(++screenshots_) + ".png";
    std::error_code ignored;
    // A failed folder creation is not reported here; it only shows when the PNG write fails.
    std::filesystem::create_directories(screenshotFolder_, ignored);
    // The console's text beside it, so tests can read what it shows.
    const std::string console = screenshotFolder_ + "/console-" + std::to_string(screenshots_) + ".txt";
    platform::WriteFileBytes(console, platform::NarrowToBytes(core::g_consoleText.text));
    if (stbi_write_png(path.c_str(), window_.Width(), window_.Height(), 4, pixels.data(), window_.Width() * 4))
      std::cout << "screenshot " << core::OneLineBytes(path) << std::endl;
    else
      std::cout << "ERROR: cannot write " << core::OneLineBytes(path) << std::endl;
  }

  platform::Window window_;
  GLFWwindow* handle_ = nullptr;
  std::unique_ptr<ScaledRenderer> scaled_;
  // Clipboard reads and writes go through the platform window. Open installs this object as
  // editor::g_clipboard.
  WindowClipboard clipboard_{[this] { return window_.ClipboardText(); },
                             [this](const String& text) { window_.SetClipboardText(text); }};
  int windowWidth_ = 0, windowHeight_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  double nextModalFrame_ = 0;
  std::string screenshotFolder_;
  bool settle_ = false, screenshotAsked_ = false;
  int screenshots_ = 0, framesShown_ = 0;
};

}  // namespace

int RunProgramInWindow(const std::vector<std::string>& args) {
  // The window lives for the whole run. Its destructor takes its clipboard back out of
  // editor::g_clipboard if it is still installed there.
  GlfwProgramWindow window;
  return RunProgram(args, &window);
}

}  // namespace app
