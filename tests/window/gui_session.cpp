/*
 * Test harness that runs the vorlane program on a private Xvfb display and drives it from outside.
 * Child forks a process, and a reader thread splits its output into lines that WaitForLine
 * searches. Session::Open makes the temporary folders and starts Xvfb, which exports DISPLAY to
 * every later child. StartProgram then launches the program and finds its window, and the input,
 * clipboard and screenshot helpers run xdotool and xclip as short Child runs through RunTool.
 * Screenshots and console text come back as files whose paths the program prints, and
 * CompareWithReference checks them against stored images with a per-channel and a per-share
 * tolerance.
 */
#include "window/gui_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace gui {

namespace {

using Clock = std::chrono::steady_clock;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Checks each PATH folder for an executable file with that name, falling back to /usr/bin:/bin
// when PATH is unset; empty entries are skipped.
bool InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// This process's environment with the entries replaced or added.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  // Keyed by the text before '=', so an extra entry replaces an inherited one of the same name; an
  // entry without '=' is keyed by its whole text. The result comes out sorted by name.
  std::map<std::string, std::string> entries;
  auto add = [&](const std::string& entry) {
    const size_t eq = entry.find('=');
    entries[entry.substr(0, eq)] = entry;
  };
  // Reads environ at each call, so a setenv made earlier (such as DISPLAY in StartDisplay) reaches
  // every child started afterwards.
  for (char** e = environ; *e; ++e) add(*e);
  for (const std::string& entry : extra) add(entry);
  std::vector<std::string> out;
  for (auto& [name, entry] : entries) out.push_back(entry);
  return out;
}

}  // namespace

fs::path BuildDir() { return VORLANE_BUILD_DIR; }

fs::path ProgramPath() {
  const char* other = std::getenv("VORLANE_GUI_PROGRAM");
  return other && *other ? fs::path(other) : BuildDir() / "vorlane";
}
fs::path TestsDir() { return VORLANE_TESTS_DIR; }

bool Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                  bool capture) {
  int fds[2] = {-1, -1};
  // O_CLOEXEC keeps both pipe ends out of any program started later, so the read end sees end of
  // file once this child and its descendants close the write end; dup2 below gives the child its
  // own inheritable copies.
  if (capture && ::pipe2(fds, O_CLOEXEC) != 0) return false;
  // Built before fork so the child only has to call exec; the char* arrays point into these
  // strings and into argv.
  const std::vector<std::string> env = MergedEnvironment(extraEnv);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(capture ? fds[1] : null, 1);
    ::dup2(capture ? fds[1] : null, 2);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  exited_ = false;
  if (capture) {
    ::close(fds[1]);
    stopReader_ = false;
    reader_ = std::thread([this, fd = fds[0]] { ReadLoop(fd); });
  }
  return true;
}

// Runs on reader_ until end of file, a read error or stopReader_. Only complete lines go into
// lines_, and the unfinished tail waits in partial_.
void Child::ReadLoop(int fd) {
  char buffer[4096];
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopReader_) break;
    }
    pollfd p{fd, POLLIN, 0};
    // The 100 ms timeout lets the loop notice stopReader_ even when no output arrives.
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    std::lock_guard lock(mutex_);
    partial_.append(buffer, static_cast<size_t>(got));
    // For example, "ab\ncd" gives the line "ab" and leaves "cd" in partial_ until its newline
    // arrives.
    for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
      lines_.push_back(partial_.substr(0, nl));
      partial_.erase(0, nl + 1);
    }
    changed_.notify_all();
  }
  ::close(fd);
}

// Scans the stored lines, then waits up to 100 ms for new output, repeating until the deadline.
// Once the process has ended, it makes one last scan after 200 ms and gives up without waiting for
// the deadline.
std::optional<std::string> Child::WaitForLine(const std::string& text, double seconds, size_t from,
                                              size_t* at) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) {
          if (at) *at = i;
          return lines_[i];
        }
      // The deadline is checked only after a scan, so a line that is already present is found even
      // with seconds 0.
      if (Clock::now() >= end) return std::nullopt;
      changed_.wait_for(lock, std::chrono::milliseconds(100));
    }
    // A program that has ended prints nothing more (give the reader a moment).
    if (!Running()) {
      SleepMs(200);
      std::lock_guard lock(mutex_);
      for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) {
          if (at) *at = i;
          return lines_[i];
        }
      return std::nullopt;
    }
  }
}

size_t Child::LineCount() {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::string Child::Output() {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const std::string& line : lines_) out += line + "\n";
  return out + partial_;
}

// waitpid reaps the child once. exited_ then caches the result so the pid is never waited on
// again, and a signal death records -1.
bool Child::Running() {
  if (pid_ <= 0 || exited_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    exited_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

// Polls Running every 20 ms. Returns false on a timeout and also when no process was ever started
// (pid_ not positive).
bool Child::WaitExit(double seconds, int* code) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Running()) {
    if (Clock::now() >= end) return false;
    SleepMs(20);
  }
  if (code) *code = exitCode_;
  return pid_ > 0;
}

// SIGTERM gets 3 s to work before SIGKILL, which gets another 3 s. The reader is then joined even
// if the process outlived both.
void Child::Stop() {
  if (Running()) {
    ::kill(pid_, SIGTERM);
    if (!WaitExit(3)) {
      ::kill(pid_, SIGKILL);
      WaitExit(3);
    }
  }
  if (reader_.joinable()) {
    // The output may be held open by a grandchild: the reader polls this flag.
    SleepMs(150);
    {
      std::lock_guard lock(mutex_);
      stopReader_ = true;
    }
    reader_.join();
  }
}

// Returns -1 when the start fails or the tool outlives `seconds`; the Child destructor then stops
// it.
int RunTool(const std::vector<std::string>& argv, std::string* output, double seconds,
            const std::vector<std::string>& extraEnv) {
  Child child;
  if (!child.Start(argv, extraEnv, output != nullptr)) return -1;
  int code = -1;
  if (!child.WaitExit(seconds, &code)) return -1;
  if (output) {
    // Joins the reader first so that every line it read is in Output.
    child.Stop();
    *output = child.Output();
  }
  return code;
}

// Each line is key@value ended by CR LF. Each emulator block is closed by an empty "nextemul"
// line, and emulsel is always written as 0.
std::string SettingsText(const Settings& s) {
  std::string text;
  auto line = [&](const std::string& key, const std::string& value) {
    text += key + "@" + value + "\r\n";
  };
  for (const std::string& file : s.openFiles) line("fileproj", file);
  for (const EmulatorConfig& e : s.emulators) {
    line("emulname", e.name);
    line("emulpath", e.path);
    line("emuladdp", e.addPath);
    line("emulrom1", e.rom1);
    line("emulrom2", e.rom2);
    line("emuldsk1", e.disk1);
    line("emuldsk2", e.disk2);
    line("nextemul", "");
  }
  line("emulsel", "0");
  line("winwidth", std::to_string(s.width));
  line("winheight", std::to_string(s.height));
  line("layout", std::to_string(s.layout));
  line("target", std::to_string(s.target));
  line("theme", std::to_string(s.theme));
  return text;
}

// The tools and the program are checked first, so a missing one is reported before any folder is
// made.
bool Session::Open(std::string& whyNot) {
  for (const char* tool : {"Xvfb", "xdotool", "xclip"})
    if (!InPath(tool)) {
      whyNot = std::string(tool) + " is not installed";
      return false;
    }
  if (!fs::exists(ProgramPath())) {
    whyNot = ProgramPath().string() + " is missing";
    return false;
  }
  std::string pattern = (fs::temp_directory_path() / "vorlane-gui-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in pattern's buffer, so pattern then holds the folder it created.
  if (!::mkdtemp(pattern.data())) {
    whyNot = "no temporary folder";
    return false;
  }
  root_ = pattern;
  fs::create_directories(ProjectFolder());
  fs::create_directories(ConfigHome() / "vorlane");
  fs::create_directories(root_ / "home");
  return StartDisplay(whyNot);
}

// program_ is never null: it starts as an empty Child, and StartProgram replaces it. Setting
// VORLANE_GUI_KEEP keeps the temporary folder for inspection.
Session::~Session() {
  program_->Stop();
  xvfb_.Stop();
  std::error_code ignored;
  if (!root_.empty() && !std::getenv("VORLANE_GUI_KEEP")) fs::remove_all(root_, ignored);
}

bool Session::StartDisplay(std::string& whyNot) {
  // -displayfd picks a free display and writes its number on standard output;
  // -noreset: a server that resets when its last client leaves refuses the
  // windows that connect during the reset.
  if (!xvfb_.Start({"Xvfb", "-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"})) {
    whyNot = "Xvfb did not start";
    return false;
  }
  // Polls Xvfb's captured output for up to 60 s. The first line made only of digits is the display
  // number, so "99" becomes ":99".
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < end) {
    std::stringstream lines(xvfb_.Output());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        display_ = ":" + line;
        ::setenv("DISPLAY", display_.c_str(), 1);
        return true;
      }
    // A server that has ended will write nothing more, so the loop gives up at once.
    if (!xvfb_.Running()) break;
    SleepMs(50);
  }
  whyNot = "Xvfb gave no display: " + xvfb_.Output();
  return false;
}

void Session::WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void Session::WriteSettings(const Settings& settings) { WriteFile(SettingsPath(), SettingsText(settings)); }

std::vector<std::string> Session::ProgramEnvironment() const {
  return {"XDG_CONFIG_HOME=" + ConfigHome().string(), "HOME=" + (root_ / "home").string()};
}

bool Session::StartProgram(const std::vector<std::string>& args, std::string& whyNot) {
  program_ = std::make_unique<Child>();
  std::vector<std::string> argv{ProgramPath().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  fs::create_directories(root_ / "shots");
  std::vector<std::string> env = ProgramEnvironment();
  // The shots folder is handed to the program through the environment; Screenshot later reads the
  // paths the program prints for it.
  env.push_back("VORLANE_TEST_SCREENSHOTS=" + (root_ / "shots").string());
  env.push_back("VORLANE_TEST_SETTLE=1");
  if (!program_->Start(argv, env)) {
    whyNot = "vorlane did not start";
    return false;
  }
  // Waits up to 120 s for an output line containing "ready".
  if (!program_->WaitForLine("ready", 120)) {
    whyNot = "vorlane never said \"ready\"; its output:\n" + program_->Output();
    return false;
  }
  std::string ids;
  // --sync waits until a window's name matches the regex. Only the first id of xdotool's output
  // (one per line) is kept.
  RunTool({"xdotool", "search", "--sync", "--name", "^Vorlane V4"}, &ids, 60);
  windowId_ = ids.substr(0, ids.find('\n'));
  if (windowId_.empty()) {
    whyNot = "no window titled \"Vorlane V4\"";
    return false;
  }
  RunTool({"xdotool", "windowfocus", "--sync", windowId_});
  return true;
}

void Session::Key(const std::string& combo, int times) {
  // All presses go into one xdotool command, 40 ms apart; the 150 ms sleep afterwards leaves the
  // program time to take them.
  std::vector<std::string> argv{"xdotool", "key", "--delay", "40"};
  for (int i = 0; i < times; ++i) argv.push_back(combo);
  RunTool(argv);
  SleepMs(150);
}

void Session::Type(const std::string& text) {
  // The editor takes one typed character per update and drops the rest, so
  // leave room for slow frames between them.
  RunTool({"xdotool", "type", "--delay", "120", "--", text});
  SleepMs(100);
}

void Session::QuickKeys(const std::vector<std::string>& combos) {
  std::vector<std::string> argv{"xdotool", "key"};
  argv.insert(argv.end(), combos.begin(), combos.end());
  RunTool(argv);
  SleepMs(150);
}

void Session::QuickClicks(int count, int delayMs) {
  RunTool({"xdotool", "click", "--repeat", std::to_string(count), "--delay", std::to_string(delayMs), "1"});
  SleepMs(150);
}

void Session::ButtonDown() {
  RunTool({"xdotool", "mousedown", "1"});
  SleepMs(120);
}

void Session::ButtonUp() {
  RunTool({"xdotool", "mouseup", "1"});
  SleepMs(120);
}

void Session::Resize(int width, int height) {
  RunTool({"xdotool", "windowsize", windowId_, std::to_string(width), std::to_string(height)});
  SleepMs(200);
}

void Session::MoveMouse(int x, int y) {
  // No --sync: it waits forever when the pointer is already there.
  RunTool({"xdotool", "mousemove", "--window", windowId_, std::to_string(x), std::to_string(y)});
  SleepMs(60);
}

void Session::Click(int x, int y) {
  MoveMouse(x, y);
  // The button stays down for 120 ms between the two commands.
  RunTool({"xdotool", "mousedown", "1"});
  SleepMs(120);
  RunTool({"xdotool", "mouseup", "1"});
  SleepMs(100);
}

void Session::WaitForInputTaken() {
  if (!program_ || !program_->Running()) return;
  // A screenshot is taken after the update that takes every event sent
  // before it, so its line says they have all been handled.
  const size_t from = program_->LineCount();
  Key("ctrl+shift+F12");
  program_->WaitForLine("screenshot ", 60, from);
}

void Session::SetClipboard(const std::string& bytes) {
  // The clipboard changes outside the window's queue of events: a paste
  // still waiting in it must not read the new text.
  WaitForInputTaken();
  const fs::path file = root_ / "clipboard.bin";
  WriteFile(file, bytes);
  // xclip stays behind to serve the selection; it ends with the display.
  Child xclip;
  // Output goes to /dev/null, so no pipe or reader thread is tied to the xclip that stays behind.
  xclip.Start({"xclip", "-selection", "clipboard", "-i", file.string()}, {}, false);
  xclip.WaitExit(5);
  SleepMs(100);
}

std::string Session::WaitForClipboard(const std::string& expected, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::string out;
  // A do-while, so the clipboard is read at least once even when the time is already up.
  do {
    RunTool({"xclip", "-selection", "clipboard", "-o"}, &out, 5);
    if (out == expected) break;
    SleepMs(100);
  } while (Clock::now() < end);
  return out;
}

fs::path Session::Screenshot(const std::string& name) {
  // Lines from before the request are skipped, so each call waits for its own screenshot line.
  const size_t from = program_->LineCount();
  Key("ctrl+shift+F12");
  auto line = program_->WaitForLine("screenshot ", 60, from);
  if (!line) return {};
  // 11 is the length of "screenshot ", so the rest of the line is the picture's path.
  const fs::path shot = line->substr(line->find("screenshot ") + 11);
  // The file can appear before it is fully written; WaitForFile waits until its size stops
  // changing.
  if (!WaitForFile(shot, 30)) return {};
  const fs::path kept = BuildDir() / "gui_screens" / (name + ".png");
  fs::create_directories(kept.parent_path());
  fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
  // The program writes the console's text before the picture.
  std::string number = shot.stem().string().substr(5);  // "shot-N"
  const fs::path console = shot.parent_path() / ("console-" + number + ".txt");
  std::error_code ignored;
  // The error code is ignored, so a missing console file leaves only the picture copied.
  fs::copy_file(console, BuildDir() / "gui_screens" / (name + ".txt"), fs::copy_options::overwrite_existing, ignored);
  ++shots_;
  return kept;
}

void Session::RequestClose() {
  // What a window manager sends for its close button: GLFW then asks the
  // program whether it may close.
  Display* display = XOpenDisplay(display_.c_str());
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // xdotool prints window ids in decimal, hence base 10.
  event.xclient.window = std::strtoul(windowId_.c_str(), nullptr, 10);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
}

std::optional<int> Session::CloseAndWait(double seconds) {
  RequestClose();
  int code = -1;
  // Up to three "y" presses, each made after the program has not ended within 3 s, to answer save
  // questions.
  for (int question = 0; question < 3 && !program_->WaitExit(3, &code); ++question) Key("y");
  if (!program_->WaitExit(seconds, &code)) return std::nullopt;
  return code;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WaitForFile(const fs::path& path, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::error_code ec;
  // The largest value as a starting size cannot equal a real size, so the first sighting never
  // counts as stable.
  uintmax_t last = static_cast<uintmax_t>(-1);
  while (Clock::now() < end) {
    if (fs::exists(path, ec)) {
      const uintmax_t size = fs::file_size(path, ec);
      // True once two reads 100 ms apart see the same nonzero size. After the deadline, the file
      // only has to exist.
      if (!ec && size == last && size > 0) return true;
      last = size;
    }
    SleepMs(100);
  }
  return fs::exists(path, ec);
}

std::string WaitForFileBytes(const fs::path& path, const std::string& expected, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // Read once before the loop, so the current content is returned even when `seconds` is 0.
  std::string bytes = ReadFile(path);
  while (bytes != expected && Clock::now() < end) {
    SleepMs(100);
    bytes = ReadFile(path);
  }
  return bytes;
}

std::array<int, 3> Picture::At(int x, int y) const {
  if (!Has(x, y)) return {-1, -1, -1};
  // Three bytes per pixel in rows; at width 4, pixel (1, 2) starts at (2*4 + 1)*3 = 27.
  const size_t i = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Picture LoadPicture(const fs::path& path) {
  Picture p;
  int n = 0;
  // The final 3 asks stb_image for RGB whatever the file holds, and n receives the file's own
  // channel count. A failed load gives a 0x0 Picture.
  unsigned char* px = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (!px) return Picture();
  p.rgb.assign(px, px + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(px);
  return p;
}

std::string CompareWithReference(const fs::path& shot, const std::string& name, int channelTolerance,
                                 double shareTolerance) {
  const fs::path reference = TestsDir() / "window" / "reference" / (name + ".png");
  if (shot.empty()) return "no screenshot";
  // Only a value beginning with '1' switches to update mode, which copies the screenshot over the
  // reference and reports a match.
  if (const char* update = std::getenv("VORLANE_GUI_UPDATE_REFERENCES"); update && *update == '1') {
    fs::create_directories(reference.parent_path());
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    return {};
  }
  if (!fs::exists(reference))
    return "no reference image " + reference.string() +
           " (tests/window/update_references.sh makes it from the program)";
  int w1, h1, w2, h2, n;
  unsigned char* a = stbi_load(shot.c_str(), &w1, &h1, &n, 3);
  unsigned char* b = stbi_load(reference.c_str(), &w2, &h2, &n, 3);
  std::string result;
  if (!a || !b) {
    result = "cannot read the images";
  } else if (w1 != w2 || h1 != h2) {
    result = "size " + std::to_string(w1) + "x" + std::to_string(h1) + ", reference " +
             std::to_string(w2) + "x" + std::to_string(h2);
  } else {
    size_t differing = 0;
    const size_t pixels = static_cast<size_t>(w1) * h1;
    for (size_t i = 0; i < pixels; ++i)
      for (int c = 0; c < 3; ++c)
        if (std::abs(a[i * 3 + c] - b[i * 3 + c]) > channelTolerance) {
          ++differing;
          break;
        }
    // With the defaults, a 1280x1024 shot has 1310720 pixels, so up to 2621 differing pixels
    // (0.002 of them) still match.
    if (differing > shareTolerance * pixels)
      result = std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ from " +
               reference.string() + " (see " + shot.string() + ")";
  }
  stbi_image_free(a);
  stbi_image_free(b);
  return result;
}

}  // namespace gui
