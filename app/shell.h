#pragma once
// The application's handlers: start-up of the editing environment, the
// routing of one update's input, the drawing of one frame, resize and close.
// Nothing here needs a display: the window is reached through ProgramWindow,
// which the GLFW glue implements and tests fake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/renderer.h"
#include "platform/text.h"

namespace app {

class ProgramWindow {
 public:
  virtual ~ProgramWindow() = default;
  // False with `error` when there is no display or no OpenGL.
  virtual bool Open(const std::string& title, int width, int height, std::string& error) = 0;
  virtual void DesktopSize(int& width, int& height) = 0;
  // The window at this client size, resizable and decorated.
  virtual void SetSize(int width, int height) = 0;
  // Client size in the pixels the shell draws in.
  virtual int Width() = 0;
  virtual int Height() = 0;
  virtual platform::Renderer& Renderer() = 0;
  // The frame loop until the window is closed or Close is called; calls
  // RunUpdate, OnRender and OnClose.
  virtual void Run() = 0;
  virtual void Close() = 0;
  // One frame inside a modal question: poll, one update of input into
  // editor::g_input (not routed), the frame underneath, then `draw`, shown.
  // False when the window is being closed.
  virtual bool ModalFrame(const std::function<void()>& draw) = 0;
  // Maximised by the user through the window system.
  virtual bool Maximized() { return false; }
  // The least client size the window system should allow.
  virtual void SetMinimumSize(int, int) {}
};

// The open window while the environment runs, else nullptr.
extern ProgramWindow* g_programWindow;

// Desktop size at start-up (the client size is in layout.h).
extern int g_desktopWidth, g_desktopHeight;
extern int g_findRepeat;  // updates F3 has been held

// A child process whose output the update moves to the console. The
// environment creates one and never starts it.
class c_Process {
 public:
  bool IsRunning() const { return running; }
  // Bytes waiting on standard output (stream 1) or standard error (2), and
  // reading them.
  size_t BytesWaiting(int stream) const;
  std::string Read(int stream, size_t count);

  bool running = false;
  std::string pendingOut, pendingErr;
};

extern c_Process g_processObject;
extern std::string g_processBuffer;

int PumpProcessOutput();
// g_processBuffer decoded: "utf8" as UTF-8, any other encoding one character per byte.
String ProcessBufferText(const String& encoding);

// Steps 1-17 of start-up after the command line asked for the environment:
// opens the window, loads the interface, creates the panes, menus and
// dialogs. The exit code when something is missing, else -1.
int CreateEnvironment(ProgramWindow& window);
// Everything CreateEnvironment installed, gone again.
void DestroyEnvironment();

// One update: the window's input into editor::g_input (characters above 255
// keep their low byte), the routing, then the spent input cleared.
void RunUpdate(const platform::InputSnapshot& input, const std::u32string& typed);
// The same input for a modal question's frame, not routed: the previous
// frame's input spent, this one's in editor::g_input with the click worked out.
void ReadModalInput(const platform::InputSnapshot& input, const std::u32string& typed);
int OnUpdate();
int OnRender();
// The frame without the build machines' steps: what a modal question draws under itself.
void DrawFrame();
int OnResize(int deviceWidth, int deviceHeight);
// True when the program may end: every modified document was answered and
// the settings are written.
bool OnClose();

}  // namespace app
