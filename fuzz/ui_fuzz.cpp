// libFuzzer: the whole environment without a display. Every input starts the
// program on a small project in a temporary folder, as the command line does,
// and plays its bytes as updates of a 1366x768 window: pointer moves, clicks,
// drags, wheel steps, key hits and holds (with Ctrl and Shift), typed
// characters, resizes and idle frames. Each update is routed and drawn into
// a recording renderer, and builds step on as they do per frame. Message
// boxes take their answers from the following updates. File requesters are
// the real chooser, but only a path inside the temporary folder comes back,
// and the emulator is /bin/true, so nothing outside that folder is written
// or started.
#include <unistd.h>

#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/dialogs.h"
#include "app/file_requester_window.h"
#include "app/modal.h"
#include "app/requesters.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/ui_state.h"
#include "core/console.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "platform/input.h"
#include "platform/recording_renderer.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1366, kHeight = 768;
// Updates per input, modal frames included: long enough to open a dialog,
// fill it in and build, short enough for many inputs a second.
constexpr int kMaxFrames = 320;
// Copies are cut here, so that select-all, copy and paste repeated cannot
// double the document on every update.
constexpr size_t kMaxClipboard = 256;

// The keys the environment reacts to, as Windows virtual-key numbers.
constexpr int kKeys[] = {8,  9,  13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 65,
                         67, 70, 75, 78, 83, 86, 88, 89, 90, 48, 49, 112, 113, 114, 115, 116,
                         117, 118, 119, 120, 121, 122, 123, 16, 17, 1, 2, 4};
constexpr int kKeyShift = 16, kKeyCtrl = 17;

// One update's input, or a resize before it.
struct Frame {
  platform::InputSnapshot input;
  std::u32string typed;
  int resizeW = -1, resizeH = -1;
};

// Turns the fuzz bytes into updates; a byte past the end reads as 0. Each
// event is a byte (low four bits the kind, 0x10 Shift held, 0x20 Ctrl held,
// 0x40 and 0x80 the kind's variant) and the kind's arguments; a point is
// two bytes of x and two of y, big-endian, 16 more than the pixel.
class Script {
 public:
  void Start(const uint8_t* data, size_t size) {
    data_ = data, size_ = size, pos_ = 0;
    frames_ = 0;
    pending_.clear();
    x_ = kWidth / 2, y_ = kHeight / 2;
  }
  // The next update, false when the bytes or the frame budget are spent.
  bool Next(Frame& frame) {
    if (frames_ >= kMaxFrames) return false;
    while (pending_.empty()) {
      if (pos_ >= size_) return false;
      Decode();
    }
    frame = std::move(pending_.front());
    pending_.pop_front();
    ++frames_;
    return true;
  }

 private:
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Slightly past every edge too: the pointer may leave the window.
  void Point() {
    x_ = static_cast<int>((Byte() << 8 | Byte()) % (kWidth + 32)) - 16;
    y_ = static_cast<int>((Byte() << 8 | Byte()) % (kHeight + 32)) - 16;
  }
  Frame& Push(int button = 0) {
    pending_.emplace_back();
    Frame& f = pending_.back();
    f.input.mouseX = x_, f.input.mouseY = y_;
    if (button) f.input.held[button] = true;
    if (shift_) f.input.held[kKeyShift] = true;
    if (ctrl_) f.input.held[kKeyCtrl] = true;
    return f;
  }
  void Decode() {
    const uint8_t op = Byte();
    shift_ = (op & 0x10) != 0;
    ctrl_ = (op & 0x20) != 0;
    switch ((op & 0x0F) % 10) {
      case 0:  // move
        Point();
        Push();
        break;
      case 1: {  // click, left or (rarely) right or middle
        const int button = op & 0x40 ? ((op & 0x80) ? platform::kKeyRightMouse : platform::kKeyMiddleMouse)
                                     : platform::kKeyLeftMouse;
        Point();
        Push(button);
        Push();
        break;
      }
      case 2: {  // drag from the pointer to a point, then release
        const int fromX = x_, fromY = y_, steps = 1 + Byte() % 8;
        Point();
        const int toX = x_, toY = y_;
        for (int i = 0; i <= steps; ++i) {
          x_ = fromX + (toX - fromX) * i / steps;
          y_ = fromY + (toY - fromY) * i / steps;
          Push(platform::kKeyLeftMouse);
        }
        Push();
        break;
      }
      case 3: {  // wheel
        Point();
        Push().input.wheel = static_cast<int8_t>(Byte()) / 32;
        break;
      }
      case 4:
      case 5: {  // key hit, or held for a while
        const int key = kKeys[Byte() % std::size(kKeys)];
        const int frames = (op & 0x0F) % 10 == 4 ? 1 : 1 + Byte() % 48;
        for (int i = 0; i < frames; ++i) {
          Frame& f = Push();
          f.input.held[key] = true;
          if (i == 0) f.input.hits[key] = 1 + (op >> 7);
        }
        break;
      }
      case 6: {  // typed characters, some above 255
        Frame& f = Push();
        const int count = 1 + Byte() % 4;
        for (int i = 0; i < count; ++i) {
          char32_t c = Byte();
          if (op & 0x40) c += 0x100 * (1 + Byte() % 0x30);
          f.typed.push_back(c);
        }
        break;
      }
      case 7: {  // nothing happens: builds step on
        const int frames = 1 + Byte() % 16;
        for (int i = 0; i < frames; ++i) Push();
        break;
      }
      case 8: {  // resize, down to nothing (a minimised window)
        Frame& f = Push();
        if (op & 0x40) {
          f.resizeW = kWidth, f.resizeH = kHeight;
        } else {
          f.resizeW = Byte() * 6;
          f.resizeH = Byte() * 4;
        }
        break;
      }
      default: {  // a key with the pointer somewhere else
        Point();
        const int key = kKeys[Byte() % std::size(kKeys)];
        Frame& f = Push();
        f.input.held[key] = true;
        f.input.hits[key] = 1;
        break;
      }
    }
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0, pos_ = 0;
  int frames_ = 0;
  int x_ = 0, y_ = 0;
  bool shift_ = false, ctrl_ = false;
  std::deque<Frame> pending_;
};

Script g_script;
fs::path g_root;
// VORLANE_UIFUZZ_TRACE=1: one line per update, to see what an input does.
bool g_trace = false;

// Builds start an emulator: it must be one that does nothing, whatever was
// typed into the emulator settings.
void DisarmEmulators() {
  for (String& path : app::g_emulPath) path = u"/bin/true";
}

#define Check(ok, what)                                     \
  do {                                                      \
    if (!(ok)) {                                            \
      std::fprintf(stderr, "bad drawing call: %s\n", what); \
      std::abort();                                         \
    }                                                       \
  } while (0)

// Loads images as the recording renderer does, but instead of logging every
// call (most of the time of a frame) checks what a real renderer relies on:
// finite numbers, and sub-images inside their image.
class CheckingRenderer : public platform::RecordingRenderer {
 public:
  void Clear(int, int, int) override {}
  void SetColor(int, int, int) override {}
  void SetAlpha(float a) override { Check(std::isfinite(a), "alpha"); }
  void SetScissor(int, int, int, int) override {}
  void ClearScissor() override {}
  void DrawRect(float x, float y, float w, float h) override { Finite(x, y, w, h, "rect"); }
  void DrawLine(float x1, float y1, float x2, float y2) override { Finite(x1, y1, x2, y2, "line"); }
  void DrawEllipse(float x, float y, float w, float h) override { Finite(x, y, w, h, "ellipse"); }
  void DrawImage(const platform::Image& image, float x, float y, float sx, float sy) override {
    Known(image);
    Finite(x, y, sx, sy, "image");
  }
  void DrawSubImage(const platform::Image& image, float x, float y, int srcX, int srcY, int srcW, int srcH,
                    float sx, float sy) override {
    Known(image);
    Finite(x, y, sx, sy, "sub-image");
    Check(srcX >= 0 && srcY >= 0 && srcW >= 0 && srcH >= 0 && srcX + srcW <= image.width &&
              srcY + srcH <= image.height,
          "sub-image outside its image");
  }

 private:
  static void Finite(float a, float b, float c, float d, const char* what) {
    Check(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d), what);
  }
  void Known(const platform::Image& image) const {
    Check(image.id >= 1 && image.id <= static_cast<int>(imageNames.size()), "image never loaded");
  }
};

void ApplyResize(const Frame& f) {
  if (f.resizeW >= 0) app::OnResize(f.resizeW, f.resizeH);
}

class FuzzWindow : public app::ProgramWindow {
 public:
  bool Open(const std::string&, int w, int h, std::string&) override {
    width_ = w, height_ = h;
    return true;
  }
  void DesktopSize(int& w, int& h) override { w = 1920, h = 1080; }
  void SetSize(int w, int h) override { width_ = w, height_ = h; }
  int Width() override { return width_; }
  int Height() override { return height_; }
  platform::Renderer& Renderer() override { return renderer_; }
  void Run() override;
  void Close() override { closed_ = true; }
  bool ModalFrame(const std::function<void()>& draw) override {
    Frame f;
    if (closed_ || !g_script.Next(f)) return false;
    if (g_trace) std::fprintf(stderr, "modal ");
    ApplyResize(f);
    app::ReadModalInput(f.input, f.typed);
    app::DrawFrame();
    draw();
    return true;
  }

 private:
  int width_ = 0, height_ = 0;
  bool closed_ = false;
  CheckingRenderer renderer_;
};

// The real chooser, but an answer outside the temporary folder is taken
// as cancelled: saving there or opening a device file is out of bounds.
class ConfinedRequester : public app::FileRequester {
 public:
  String ReqFile(const String& title, const String& filter, bool save, const String& initialPath) override {
    app::FileChooser chooser(title, filter, save, initialPath);
    if (!app::RunModalLoop([&] { chooser.Draw(); }, [&] { return chooser.Step(); })) return String();
    const fs::path chosen = fs::path(platform::NarrowToBytes(chooser.result)).lexically_normal();
    const std::string root = g_root.string() + "/";
    if (chosen.string().rfind(root, 0) != 0) return String();
    return chooser.result;
  }
};

// Keeps what is copied short.
class ShortClipboard : public editor::Clipboard {
 public:
  String GetText() override { return text_; }
  void SetText(const String& text) override { text_ = text.substr(0, kMaxClipboard); }
  void Clear() { text_.clear(); }

 private:
  String text_;
};

ConfinedRequester g_requester;
ShortClipboard g_shortClipboard;

void Trace() {
  const editor::InputState& in = editor::g_input;
  const editor::c_Mytextbox* doc = editor::g_activeTextBox;
  std::fprintf(stderr, "mouse %d,%d%s menu %d dialog %d build %d/%d doc %zu console %zu\n", in.mouseX, in.mouseY,
               in.mouseDown ? " down" : "", app::g_openMenu, app::g_focusDialogId, app::g_buildState,
               app::g_asmBuildState, doc ? doc->GetText().size() : 0, core::g_consoleText.text.size());
}

void FuzzWindow::Run() {
  closed_ = false;
  app::g_fileRequester = &g_requester;
  editor::g_clipboard = &g_shortClipboard;
  app::OnResize(kWidth, kHeight);
  Frame f;
  while (!closed_ && g_script.Next(f)) {
    ApplyResize(f);
    app::RunUpdate(f.input, f.typed);
    DisarmEmulators();
    app::OnRender();
    if (g_trace) Trace();
  }
  // The window is closed: the questions about unsaved documents get cancel.
  if (!closed_) app::OnClose();
  if (g_trace && editor::g_activeTextBox)
    std::fprintf(stderr, "document:\n%s\nconsole:\n%s\n",
                 platform::NarrowToBytes(editor::g_activeTextBox->GetText()).c_str(),
                 platform::NarrowToBytes(core::g_consoleText.text).c_str());
  editor::g_clipboard = nullptr;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The folder as every input finds it: a project with an imported page, an
// assembly file and settings naming them and an emulator that does nothing.
void ResetFolder() {
  std::error_code ec;
  fs::remove_all(g_root / "docs", ec);
  fs::remove_all(g_root / "config", ec);
  fs::create_directories(g_root / "docs" / "sub");
  fs::create_directories(g_root / "config" / "vorlane");
  const fs::path docs = g_root / "docs";
  WriteText(docs / "game.msxproj",
            "Dim I As Int\r\nStart:\r\n  For I = 1 To 3\r\n    Print \"LINE \";\r\n    Print I\r\n  Next I\r\n"
            "Done: Goto Done\r\n");
  WriteText(docs / "tool.asm", "  org $4000\r\nstart: ld a,1\r\n  jr start\r\n");
  WriteText(docs / "sub" / "old.msxproj", "10 Print \"OLD\"\r\n20 Goto 20\r\n");
  const std::string d = docs.string();
  WriteText(g_root / "config" / "vorlane" / "settings.dat",
            "fileproj@" + d + "/tool.asm\r\n"
            "history@" + d + "/sub/old.msxproj\r\nhistory@" + d + "/gone.msxproj\r\n"
            "emulname@Nothing\r\nemulpath@/bin/true\r\nemulrom1@-cart\r\nemuldsk1@-diska\r\nnextemul@\r\n"
            "emulsel@0\r\nwinwidth@1366\r\nwinheight@768\r\n");
}

void SetUpOnce() {
  // In memory where there is such a folder: saved files are flushed to disk,
  // which would take most of the time.
  char pattern[] = "/dev/shm/vorlane-uifuzz.XXXXXX";
  if (::access("/dev/shm", W_OK) != 0) std::strcpy(pattern, "/tmp/vorlane-uifuzz.XXXXXX");
  const char* made = ::mkdtemp(pattern);
  if (!made) std::abort();
  g_root = made;
  ::setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
  ::setenv("HOME", g_root.c_str(), 1);
  ::unsetenv("VORLANE_ZENITY");
  g_trace = std::getenv("VORLANE_UIFUZZ_TRACE") != nullptr;
  if (const char* data = std::getenv("VORLANE_DATA"); !data || !*data)
    ::setenv("VORLANE_DATA", VORLANE_BUILD_DATA, 1);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_root, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  ResetFolder();
  g_shortClipboard.Clear();
  g_script.Start(data, size);
  FuzzWindow window;
  app::RunProgram({"vorlane", (g_root / "docs" / "game.msxproj").string()}, &window);
  return 0;
}
