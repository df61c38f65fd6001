/*
 * Drives the program's one GLFW window. Open starts GLFW, creates a 2.1 context, installs the
 * input callbacks and creates the renderer. After that, Run or Step drive the frames, and the
 * destructor tears everything down. The callbacks reach this Window through the user pointer and
 * forward each event to input_. Each frame polls events, refreshes the framebuffer size and pixel
 * scale, calls input_.BeginUpdate before each update, sets the projection with BeginFrame,
 * renders, and then flushes the batched quads before the swap. Open must succeed first, because
 * the other methods use window_ and renderer_ directly.
 */
#include "platform/window/window.h"

#include <GLFW/glfw3.h>

namespace platform {

namespace {
// OnGlfwError fills this so Open can add GLFW's own reason to its messages. Only the last error is
// kept.
std::string g_lastGlfwError;
void OnGlfwError(int code, const char* text) {
  g_lastGlfwError = "GLFW error " + std::to_string(code) + ": " + (text ? text : "");
}
Window* Owner(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }
}  // namespace

Window::~Window() {
  // There is nothing to tear down when Open failed or was never called.
  if (window_) {
    glfwMakeContextCurrent(window_);
    renderer_.reset();  // textures go while their context exists
    glfwDestroyWindow(window_);
    glfwTerminate();
  }
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
  // The callback is set before glfwInit, so that an init failure also fills g_lastGlfwError.
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    error = "Cannot open the window (no display?): " + g_lastGlfwError;
    return false;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
  window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!window_) {
    error = "Cannot create the OpenGL window: " + g_lastGlfwError;
    glfwTerminate();
    return false;
  }
  glfwMakeContextCurrent(window_);
  // An interval of 1 makes each glfwSwapBuffers wait for one vertical refresh.
  glfwSwapInterval(1);
  // This is set before any callback is installed, and each callback finds this Window through
  // Owner.
  glfwSetWindowUserPointer(window_, this);
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) {
    Owner(w)->input_.OnKey(key, action, mods);
  });
  glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned cp) { Owner(w)->input_.OnChar(cp); });
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    Owner(w)->input_.OnMouseButton(button, action);
  });
  glfwSetCursorPosCallback(window_,
                           [](GLFWwindow* w, double x, double y) { Owner(w)->input_.OnCursor(x, y); });
  glfwSetScrollCallback(window_,
                        [](GLFWwindow* w, double, double dy) { Owner(w)->input_.OnScroll(dy); });
  // The renderer is created only once the context is current, which GlRenderer requires.
  renderer_ = std::make_unique<GlRenderer>();
  UpdateSizes();
  return true;
}

void Window::UpdateSizes() {
  // Example: an 800x600 window on a 1600x1200 framebuffer gives a scale of 2 on each axis. A zero
  // window size leaves the previous scale in place.
  int w = 0, h = 0;
  glfwGetWindowSize(window_, &w, &h);
  glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
  // Everything is drawn in framebuffer pixels; mouse positions follow.
  if (w > 0 && h > 0)
    input_.SetPixelScale(static_cast<double>(fbWidth_) / w, static_cast<double>(fbHeight_) / h);
}

// Unlike Run, this makes one update call and neither flushes nor swaps. Present must follow to
// draw the batched quads and show them.
void Window::Step(const std::function<void()>& update, const std::function<void()>& render) {
  glfwPollEvents();
  UpdateSizes();
  input_.BeginUpdate();
  if (update) update();
  renderer_->BeginFrame(fbWidth_, fbHeight_);
  if (render) render();
}

void Window::Present() {
  renderer_->Flush();
  glfwSwapBuffers(window_);
}

void Window::Close() { closing_ = true; }

void Window::Run(const std::function<void()>& update, const std::function<void()>& render,
                 const std::function<bool()>& onClose) {
  // closing_ is reset so that a Close left over from an earlier Run does not end this one at once.
  pacer_.Start(glfwGetTime());
  closing_ = false;
  while (!closing_) {
    glfwPollEvents();
    if (glfwWindowShouldClose(window_)) {
      // The flag is cleared first, so that when onClose keeps the window open the loop does not
      // ask again on every frame.
      glfwSetWindowShouldClose(window_, GLFW_FALSE);
      if (!onClose || onClose()) break;
    }
    UpdateSizes();
    // Runs the catch-up updates for the time passed. The count stops early once an update calls
    // Close.
    for (int n = pacer_.UpdatesDue(glfwGetTime()); n > 0 && !closing_; --n) {
      input_.BeginUpdate();
      if (update) update();
    }
    renderer_->BeginFrame(fbWidth_, fbHeight_);
    if (render) render();
    // Flush draws the quads batched during render, and only then does the swap show the frame.
    renderer_->Flush();
    glfwSwapBuffers(window_);
  }
}

String Window::ClipboardText() const {
  const char* text = glfwGetClipboardString(window_);
  // When GLFW gives no text, the result is an empty String.
  return text ? DecodeUtf8(text) : String();
}

void Window::SetClipboardText(const String& text) {
  glfwSetClipboardString(window_, EncodeUtf8Bytes(text).c_str());
}

}  // namespace platform
