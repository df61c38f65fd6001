#pragma once
// Drives the real vorlane program on a private Xvfb display: starts the
// display and the program, injects keys and clicks with xdotool, asks the
// program's test hook for screenshots, closes the window as a window
// manager would, and compares screenshots with reference images.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gui {

namespace fs = std::filesystem;

// A child process with its standard output and error read line by line.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }
  // extraEnv: "NAME=value" entries added to (or replacing in) this
  // process's environment. With capture false the output goes to /dev/null.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
             bool capture = true);
  // The first line from index `from` on that contains text; waits up to
  // `seconds`. *at receives the line's index.
  std::optional<std::string> WaitForLine(const std::string& text, double seconds, size_t from = 0,
                                         size_t* at = nullptr);
  size_t LineCount();
  std::string Output();
  // True when the process ended within the time; *code gets its exit code
  // (-1 for a signal).
  bool WaitExit(double seconds, int* code = nullptr);
  bool Running();
  // Kills the process (by its id) when it still runs and stops the reader.
  void Stop();
  pid_t Pid() const { return pid_; }

 private:
  void ReadLoop(int fd);
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  std::thread reader_;
  bool stopReader_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::string partial_;
};

// Runs a tool to its end (at most `seconds`) and returns its exit code, its
// standard output in *output when given.
int RunTool(const std::vector<std::string>& argv, std::string* output = nullptr, double seconds = 60,
            const std::vector<std::string>& extraEnv = {});

// One emulator configuration as the settings file stores it.
struct EmulatorConfig {
  std::string name, path, addPath, rom1, rom2, disk1, disk2;
};

// What a test puts into settings.dat before the program starts.
struct Settings {
  std::vector<std::string> openFiles;
  std::vector<EmulatorConfig> emulators;
  int width = 1024, height = 640;
  int layout = 0, target = 0, theme = 0;
};

// The text of settings.dat in the program's own format (key@value, CR LF).
std::string SettingsText(const Settings& settings);

// A private display, a temporary folder with a project and a settings
// folder, and the program on that display.
class Session {
 public:
  // Starts Xvfb; false (with the reason) when a tool is missing.
  bool Open(std::string& whyNot);
  ~Session();

  fs::path Root() const { return root_; }
  // Holds a blank, so image paths with blanks are tested on the way.
  fs::path ProjectFolder() const { return root_ / "my project"; }
  fs::path ConfigHome() const { return root_ / "config"; }
  fs::path SettingsPath() const { return ConfigHome() / "vorlane" / "settings.dat"; }
  // The environment of the program: this session's settings and home.
  std::vector<std::string> ProgramEnvironment() const;
  void WriteSettings(const Settings& settings);
  void WriteFile(const fs::path& path, const std::string& bytes);

  // Starts build/vorlane with the arguments, waits for its first frame and
  // its window. False with the program's output in whyNot.
  bool StartProgram(const std::vector<std::string>& args, std::string& whyNot);
  Child& Program() { return *program_; }

  // xdotool key combinations such as "ctrl+s", `times` presses in a row,
  // each released at once by the same xdotool command. The program counts
  // every press, however short, with the modifiers it was made with; a key
  // held down across separate commands could be held for seconds on a
  // loaded machine, and a held arrow repeats.
  void Key(const std::string& combo, int times = 1);
  // Types text one character at a time, well apart from each other.
  void Type(const std::string& text);
  // Keys as one quick xdotool command, each pressed and released at once,
  // 12 ms apart (xdotool's defaults), such as {"Down", "Down", "ctrl+y"}.
  void QuickKeys(const std::vector<std::string>& combos);
  // `count` quick left clicks `delayMs` apart where the mouse is.
  void QuickClicks(int count, int delayMs);
  void ButtonDown();
  void ButtonUp();
  // A left click at window coordinates, held across an update.
  void Click(int x, int y);
  void MoveMouse(int x, int y);
  // The window's client size, as a window manager would set it.
  void Resize(int width, int height);
  // Waits until the program has handled every key and click sent so far.
  void WaitForInputTaken();
  // Puts bytes on the X clipboard (xclip serves them until the display ends),
  // once the program has handled what was sent before.
  void SetClipboard(const std::string& bytes);
  // The X clipboard once it holds `expected` (at most `seconds`), else what it holds.
  std::string WaitForClipboard(const std::string& expected, double seconds = 30);

  // Asks the program for a screenshot, waits for it and keeps a copy as
  // build/gui_screens/<name>.png, with the console's text as <name>.txt.
  // The copy's path, or empty on failure.
  fs::path Screenshot(const std::string& name);
  // Asks the window to close as a window manager's close button does.
  void RequestClose();
  // Requests the close and waits for the program to end, answering yes to
  // save questions; its exit code.
  std::optional<int> CloseAndWait(double seconds = 60);

 private:
  bool StartDisplay(std::string& whyNot);
  Child xvfb_;
  std::unique_ptr<Child> program_ = std::make_unique<Child>();
  std::string display_;
  std::string windowId_;
  fs::path root_;
  int shots_ = 0;
};

// Waits until the file exists and holds exactly these bytes; its content.
std::string WaitForFileBytes(const fs::path& path, const std::string& expected, double seconds = 30);
// Waits until the file exists and stops growing.
bool WaitForFile(const fs::path& path, double seconds);
std::string ReadFile(const fs::path& path);

// A screenshot's pixels, RGB.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // {r, g, b}; {-1, -1, -1} outside the picture.
  std::array<int, 3> At(int x, int y) const;
};
Picture LoadPicture(const fs::path& path);

// Compares a screenshot with tests/window/reference/<name>.png: a pixel
// differs when a channel is more than `channelTolerance` apart, and at
// most `shareTolerance` of the pixels may differ. Empty when they match,
// else what differs. With VORLANE_GUI_UPDATE_REFERENCES=1 the screenshot
// becomes the reference instead.
std::string CompareWithReference(const fs::path& shot, const std::string& name,
                                 int channelTolerance = 24, double shareTolerance = 0.002);

fs::path BuildDir();
// build/vorlane, or the program named by VORLANE_GUI_PROGRAM.
fs::path ProgramPath();
fs::path TestsDir();

}  // namespace gui
