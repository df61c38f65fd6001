/*
 * Asks the user for a file path in one of two ways. When VORLANE_ZENITY is "1" and zenity is
 * found, zenity runs as a child process whose output is read through a pipe while the modal loop
 * keeps drawing. Otherwise an in-window FileChooser runs in RunModalLoop: Draw paints it each
 * frame and Step consumes the input until done is set. Both ways share ParseFileFilter, which
 * turns the "Description:ext,ext;..." text into entries. FileChooser keeps the folder, its sorted
 * entries, the selection, the scroll top, the typed name and the filter index. ChangeFolder
 * rebuilds the list, and Accept or Activate turn a choice into a full path in result.
 */
#include "app/file_requester_window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/dialog_controls.h"
#include "app/emulator_configs.h"
#include "app/fonts.h"
#include "app/layout.h"
#include "app/modal.h"
#include "app/ui_state.h"
#include "editor/input.h"
#include "platform/files.h"

// Passed to posix_spawn so that zenity inherits this program's environment.
extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int kKeyEsc = 27;

// Lowers ASCII letters only. Every other byte, including UTF-8 sequences, passes through
// unchanged.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Ties are broken case-sensitively, so "Readme" comes before "readme" ('R' < 'r') and the sort
// order is stable.
bool LessNoCase(const std::string& a, const std::string& b) {
  const std::string la = LowerAscii(a), lb = LowerAscii(b);
  return la != lb ? la < lb : a < b;
}

// Keeps empty parts: "a;;b" gives {"a", "", "b"}, and an empty text gives one empty part.
std::vector<String> Split(const String& text, char16_t separator) {
  std::vector<String> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) return parts;
    start = end + 1;
  }
}

String Trim(const String& s) {
  const size_t a = s.find_first_not_of(u" \t");
  if (a == String::npos) return String();
  return s.substr(a, s.find_last_not_of(u" \t") - a + 1);
}

// "exe", ".exe", "*.exe" -> "exe"; "*" and "*.*" -> "" (every file).
std::string ExtensionOfPattern(const String& pattern) {
  std::string p = platform::NarrowToBytes(Trim(pattern));
  if (p == "*" || p == "*.*") return "";
  if (p.rfind("*.", 0) == 0) p.erase(0, 2);
  else if (!p.empty() && p[0] == '.') p.erase(0, 1);
  return LowerAscii(p);
}

// The text's last characters that fit `columns`, with "..." in front when cut.
String Tail(const String& text, int columns) {
  // For "/home/user/projects" (19 characters) and 10 columns, the result is "..." followed by the
  // last 7 characters, "rojects".
  if (static_cast<int>(text.size()) <= columns) return text;
  if (columns <= 3) return text.substr(text.size() - std::max(columns, 0));
  return u"..." + text.substr(text.size() - (columns - 3));
}

// Keeps the start instead: "verylongname.asm" with 8 columns gives "veryl...".
String Head(const String& text, int columns) {
  if (static_cast<int>(text.size()) <= columns) return text;
  if (columns <= 3) return text.substr(0, std::max(columns, 0));
  return text.substr(0, columns - 3) + u"...";
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

std::string StartFolder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? HomeFolder() : cwd.string();
}

// The path is normalised by text alone, so links are not followed. Trailing slashes go except on
// the root, and an empty result becomes "/".
std::string Normal(const std::string& path) {
  std::string s = fs::path(path).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

}  // namespace

// For "Assembler(*.asm *.z80):asm,z80" the description is "Assembler(*.asm *.z80)" and the
// extensions are {"asm", "z80"}. An item without a colon serves as both description and patterns.
// A "*" or "*.*" among the patterns makes the entry accept every file.
std::vector<FileFilterEntry> ParseFileFilter(const String& filter) {
  std::vector<FileFilterEntry> result;
  bool everyFile = false;
  for (const String& item : Split(filter, u';')) {
    if (Trim(item).empty()) continue;
    FileFilterEntry e;
    const size_t colon = item.find(u':');
    const String patterns = colon == String::npos ? item : item.substr(colon + 1);
    e.description = Trim(colon == String::npos ? item : item.substr(0, colon));
    bool all = false;
    for (const String& word : Split(patterns, u',')) {
      for (const String& piece : Split(word, u' ')) {
        if (Trim(piece).empty()) continue;
        const std::string ext = ExtensionOfPattern(piece);
        if (ext.empty()) all = true;
        else e.extensions.push_back(ext);
      }
    }
    // A catch-all pattern wins over any extensions listed next to it.
    if (all) e.extensions.clear();
    everyFile = everyFile || e.extensions.empty();
    result.push_back(std::move(e));
  }
  // "All files" is added only when no entry already accepts everything.
  if (!everyFile) result.push_back({u"All files (*)", {}});
  return result;
}

// Compares the last extension case-insensitively, so "game.ROM" matches "rom". A name whose only
// dot is its first character, such as ".asm", has no extension here.
bool FilterAccepts(const FileFilterEntry& entry, const std::string& fileName) {
  if (entry.extensions.empty()) return true;
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = LowerAscii(fileName.substr(dot + 1));
  return std::find(entry.extensions.begin(), entry.extensions.end(), ext) != entry.extensions.end();
}

// An initial folder becomes the start. An initial file starts in its parent folder, with its name
// already typed. If the start folder cannot be listed, the home folder and then "/" are tried.
FileChooser::FileChooser(const String& title, const String& filter, bool save,
                         const String& initialPath)
    : filters(ParseFileFilter(filter)), title_(title), save_(save) {
  std::string start = StartFolder();
  if (!initialPath.empty()) {
    const std::string path = Resolve(initialPath);
    if (platform::GetPathType(path) == platform::PathType::Folder) {
      start = path;
    } else {
      const std::string parent = Normal(fs::path(path).parent_path().string());
      if (platform::GetPathType(parent) == platform::PathType::Folder) start = parent;
      name = platform::WidenBytes(fs::path(path).filename().string());
    }
  }
  if (!ChangeFolder(start) && !ChangeFolder(HomeFolder())) ChangeFolder("/");
}

// On failure the old folder and entries stay and only the status changes. On success, folders
// (never filtered) come before the files the current filter accepts, each group sorted by name.
bool FileChooser::ChangeFolder(const std::string& path) {
  const std::string target = Normal(path);
  std::error_code ec;
  fs::directory_iterator it(target, ec);
  if (ec) {
    status = u"Cannot read the folder " + platform::ShownPath(target);
    return false;
  }
  std::vector<Entry> folders, files;
  // An error during iteration stops the listing but keeps the names read so far.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string n = it->path().filename().string();
    if (n.empty() || n[0] == '.') continue;  // hidden files: type their name to reach them
    std::error_code typeError;
    // is_directory follows links, so a link to a folder is listed as a folder. A type error makes
    // the entry go through the file filter.
    if (it->is_directory(typeError)) folders.push_back({n, true});
    else if (FilterAccepts(filters[filterIndex], n)) files.push_back({n, false});
  }
  auto byName = [](const Entry& a, const Entry& b) { return LessNoCase(a.name, b.name); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  entries.clear();
  // ".." heads the list in every folder but the root.
  if (target != "/") entries.push_back({"..", true});
  entries.insert(entries.end(), folders.begin(), folders.end());
  entries.insert(entries.end(), files.begin(), files.end());
  folder = target;
  // The selection and scroll are reset because they index the list just replaced.
  selected = -1;
  top = 0;
  status.clear();
  return true;
}

// "~" and "~/x" start from HOME, and other relative text joins the current folder. For example,
// folder "/home/u" and typed "../x.asm" give "/home/x.asm".
std::string FileChooser::Resolve(const String& typed) const {
  std::string p = platform::NormaliseSeparators(platform::NarrowToBytes(typed));
  if (p == "~" || p.rfind("~/", 0) == 0) p = HomeFolder() + p.substr(1);
  else if (p.empty() || p[0] != '/') p = (folder.empty() ? StartFolder() : folder) + "/" + p;
  return Normal(p);
}

// On an 800x600 device: w = max(360, min(640, 760)) = 640, h = max(300, min(460, 560)) = 460, x =
// 80, y = 70.
FileChooser::Layout FileChooser::LayOut() const {
  Layout l;
  l.w = std::max(360, std::min(640, g_deviceWidth - 40));
  l.h = std::max(300, std::min(460, g_deviceHeight - 40));
  l.x = (g_deviceWidth - l.w) / 2;
  l.y = (g_deviceHeight - l.h) / 2;
  l.listX = l.x + 10;
  l.listY = l.y + kModalTitleHeight + 35;
  l.listW = l.w - 20;
  // At least one list row, even in a very small window.
  l.rows = std::max(1, (l.h - 170) / kRowHeight);
  l.nameX = l.x + 70;
  l.nameY = l.y + l.h - 100;
  l.nameW = l.w - 84;
  l.statusY = l.y + l.h - 74;
  l.buttonY = l.y + l.h - 15 - kButtonH;
  l.cancelX = l.x + l.w - 10 - kButtonW;
  l.acceptX = l.cancelX - 10 - kButtonW;
  l.filterX = l.x + 10;
  // The filter button fills the width left of the two buttons.
  l.filterW = l.acceptX - 10 - l.filterX;
  return l;
}

void FileChooser::Draw() const {
  platform::Renderer* r = g_renderer;
  if (!r) return;
  const Layout l = LayOut();
  DrawModalShade();
  DrawModalFrame(l.x, l.y, l.w, l.h, title_);
  // Tail keeps the deepest part of a long folder path in sight.
  DrawModalText(Tail(platform::WidenBytes(folder), (l.w - 20) / kModalGlyphAdvance), l.x + 10,
                l.y + kModalTitleHeight + 8, 255, 255, 255);

  r->SetColor(76, 76, 76);
  r->DrawRect(l.listX, l.listY, l.listW, l.rows * kRowHeight);
  const int columns = (l.listW - 10) / kModalGlyphAdvance;
  // Only the rows from top that fall inside entries are drawn.
  for (int row = 0; row < l.rows && top + row < static_cast<int>(entries.size()); ++row) {
    const int i = top + row;
    const int ry = l.listY + row * kRowHeight;
    const Entry& e = entries[i];
    if (i == selected) {
      r->SetColor(94, 180, 230);
      r->DrawRect(l.listX, ry, l.listW, kRowHeight);
    }
    const String label = Head(platform::WidenBytes(e.folder ? e.name + "/" : e.name), columns);
    if (i == selected) DrawModalText(label, l.listX + 4, ry + 1, 25, 25, 25);
    else if (e.folder) DrawModalText(label, l.listX + 4, ry + 1, 255, 204, 102);
    else DrawModalText(label, l.listX + 4, ry + 1, 255, 255, 255);
  }

  DrawModalText(u"Name", l.x + 10, l.nameY, 255, 255, 255);
  r->SetColor(76, 76, 76);
  r->DrawRect(l.nameX - 4, l.nameY - 4, l.nameW + 8, 26);
  // "_" shows the insertion point at the end, and Tail keeps that end visible.
  DrawModalText(Tail(name + u"_", l.nameW / kModalGlyphAdvance), l.nameX, l.nameY, 255, 255, 255);
  if (!status.empty())
    DrawModalText(Head(status, (l.w - 20) / kModalGlyphAdvance), l.x + 10, l.statusY, 255, 204, 0);

  const String type = filters[filterIndex].description;
  DrawModalButton(l.filterX, l.buttonY, l.filterW, kButtonH,
                  Head(type, (l.filterW - 10) / kModalGlyphAdvance), false);
  DrawModalButton(l.acceptX, l.buttonY, kButtonW, kButtonH, save_ ? u"SAVE" : u"OPEN", true);
  DrawModalButton(l.cancelX, l.buttonY, kButtonW, kButtonH, u"CANCEL", false);
}

// The index is clamped into the list and top moves just enough to show the selection. A file
// copies its name into the field. A folder empties the field, so Enter (Accept) activates the
// selection.
void FileChooser::Select(int index) {
  if (entries.empty()) return;
  selected = std::clamp(index, 0, static_cast<int>(entries.size()) - 1);
  const int rows = LayOut().rows;
  if (selected < top) top = selected;
  if (selected >= top + rows) top = selected - rows + 1;
  const Entry& e = entries[selected];
  name = e.folder ? String() : platform::WidenBytes(e.name);
}

void FileChooser::Move(int delta) {
  if (entries.empty()) return;
  // With nothing selected, moving down starts at the first entry and moving up at the last.
  Select(selected < 0 ? (delta > 0 ? 0 : static_cast<int>(entries.size()) - 1) : selected + delta);
}

void FileChooser::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const Entry& e = entries[index];
  if (e.name == "..") {
    // parent_path of "/" is "/", so ".." never leaves the root; it is not listed there anyway.
    ChangeFolder(fs::path(folder).parent_path().string());
  } else if (e.folder) {
    ChangeFolder(folder + "/" + e.name);
  } else {
    result = platform::WidenBytes(Resolve(platform::WidenBytes(e.name)));
    done = true;
  }
}

// An empty name activates the selection. A typed folder is entered, and the field is cleared only
// when that folder could be listed.
void FileChooser::Accept() {
  if (name.empty()) {
    if (selected >= 0) Activate(selected);
    return;
  }
  std::string path = Resolve(name);
  if (platform::GetPathType(path) == platform::PathType::Folder) {
    if (ChangeFolder(path)) name.clear();
    return;
  }
  // A new name without an extension gets the chosen file type's.
  const std::string fileName = fs::path(path).filename().string();
  const FileFilterEntry& type = filters[filterIndex];
  // Searching from position 1 ignores a leading dot. In save mode, "game" with the Assembler
  // filter becomes "game.asm".
  if (save_ && !type.extensions.empty() && fileName.find('.', 1) == std::string::npos)
    path += "." + type.extensions[0];
  // The path is checked again because the added extension may name a folder or an existing file.
  switch (platform::GetPathType(path)) {
    case platform::PathType::Folder:
      if (ChangeFolder(path)) name.clear();
      return;
    case platform::PathType::File:
      result = platform::WidenBytes(path);
      done = true;
      return;
    case platform::PathType::Missing:
      break;
  }
  const std::string parent = Normal(fs::path(path).parent_path().string());
  // Opening needs an existing file. Saving a new name needs only its parent folder to exist.
  if (!save_) {
    status = u"File not found: " + platform::ShownPath(path);
  } else if (platform::GetPathType(parent) != platform::PathType::Folder) {
    status = u"Folder not found: " + platform::ShownPath(parent);
  } else {
    result = platform::WidenBytes(path);
    done = true;
  }
}

// Handles one frame: typed text, paste, keys, then the mouse. Returns true once result is final;
// an empty result means cancel.
bool FileChooser::Step() {
  auto& in = editor::g_input;
  const Layout l = LayOut();
  ++framesSinceClick_;

  for (int c : in.typed) {
    // Code 8 is backspace.
    if (c == 8) {
      if (!name.empty()) name.pop_back();
    } else if (IsFieldChar(c)) {
      name.push_back(static_cast<char16_t>(c));
    }
  }
  in.typed.clear();
  // Each press with the modifiers it was made with: on a slow machine Ctrl
  // may be up again by the update that sees the V.
  const bool paste = in.PressesWith(editor::kKeyInsert, editor::kModShift) > 0 ||
                     in.PressesWith(editor::kKeyV, editor::kModCtrl) > 0;
  if (paste && editor::g_clipboard) name += FieldText(editor::g_clipboard->GetText(), false);

  if (in.Hit(kKeyEsc)) {
    result.clear();
    done = true;
    return true;
  }
  // Every press counts: several can come between two frames.
  if (in.Hit(editor::kKeyTab) && !filters.empty()) {
    // With 3 filters, index 1 and two Tab presses, the index becomes (1+2)%3 = 0. The same folder
    // is then listed again under the new filter.
    filterIndex = (filterIndex + in.Hits(editor::kKeyTab)) % static_cast<int>(filters.size());
    ChangeFolder(folder);
  }
  for (int n = in.Hits(editor::kKeyUp); n > 0; --n) Move(-1);
  for (int n = in.Hits(editor::kKeyDown); n > 0; --n) Move(1);
  for (int n = in.Hits(editor::kKeyPageUp); n > 0; --n) Move(-l.rows);
  for (int n = in.Hits(editor::kKeyPageDown); n > 0; --n) Move(l.rows);
  if (in.Hit(editor::kKeyHome)) Select(0);
  if (in.Hit(editor::kKeyEnd)) Select(static_cast<int>(entries.size()) - 1);
  if (in.Hit(editor::kKeyEnter)) Accept();

  // Each wheel notch scrolls 3 rows. top is clamped so the last page stays full, and the selection
  // does not change.
  if (in.mouseWheel != 0) {
    const int last = std::max(0, static_cast<int>(entries.size()) - l.rows);
    top = std::clamp(top - 3 * in.mouseWheel, 0, last);
  }
  if (in.mouseClicked) {
    if (ModalMouseIn(l.listX, l.listY, l.listW, l.rows * kRowHeight)) {
      const int row = (in.mouseY - l.listY) / kRowHeight;
      const int i = top + row;
      if (i < static_cast<int>(entries.size())) {
        // A second click on the same row soon after the first opens it.
        if (i == lastClickRow_ && i == selected && framesSinceClick_ <= 30) {
          lastClickRow_ = -1;
          Activate(i);
        } else {
          Select(i);
          lastClickRow_ = i;
          framesSinceClick_ = 0;
        }
      }
    } else if (ModalMouseIn(l.acceptX, l.buttonY, kButtonW, kButtonH)) {
      Accept();
    } else if (ModalMouseIn(l.cancelX, l.buttonY, kButtonW, kButtonH)) {
      result.clear();
      done = true;
    } else if (ModalMouseIn(l.filterX, l.buttonY, l.filterW, kButtonH)) {
      filterIndex = (filterIndex + 1) % static_cast<int>(filters.size());
      ChangeFolder(folder);
    }
  }
  return done;
}

// With the Assembler filter this gives "--file-filter=Assembler(*.asm *.z80) | *.asm *.z80",
// followed by "All files (*) | *". An empty filter adds no filter arguments.
std::vector<std::string> ZenityArguments(const String& title, const String& filter, bool save,
                                         const String& initialPath) {
  std::vector<std::string> args = {"--file-selection", "--title=" + platform::NarrowToBytes(title)};
  if (save) args.push_back("--save");
  if (!initialPath.empty()) args.push_back("--filename=" + platform::NarrowToBytes(initialPath));
  if (filter.empty()) return args;
  for (const FileFilterEntry& e : ParseFileFilter(filter)) {
    std::string patterns;
    for (const std::string& ext : e.extensions) patterns += (patterns.empty() ? "*." : " *.") + ext;
    if (patterns.empty()) patterns = "*";
    args.push_back("--file-filter=" + platform::NarrowToBytes(e.description) + " | " + patterns);
  }
  return args;
}

namespace {

// zenity's answer, read while the window goes on drawing; nothing when
// zenity could not be started (the in-window chooser is used then).
std::optional<String> RunZenity(const String& title, const String& filter, bool save,
                                const String& initialPath) {
  const char* wanted = std::getenv("VORLANE_ZENITY");
  // zenity is used only when this variable is exactly "1" and a modal host exists to keep drawing.
  if (!wanted || std::string(wanted) != "1" || !g_modalHost) return std::nullopt;
  const std::string program = FindProgramInPath("zenity");
  if (program.empty()) return std::nullopt;

  std::vector<std::string> args = ZenityArguments(title, filter, save, initialPath);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must outlive posix_spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2];
  // Both ends are close-on-exec, and dup2 gives the child a plain stdout. The parent closes its
  // write end right after the spawn, so reading sees end of file once zenity exits.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    return std::nullopt;
  }

  std::string out;
  bool open = true;
  auto draw = [] {
    DrawModalShade();
    DrawModalText(u"Waiting for the file chooser...", 20, g_deviceHeight / 2, 255, 255, 255);
  };
  // poll with a zero timeout reads what is ready without blocking the frame. End of file or a read
  // error returns true, which ends the modal loop.
  auto step = [&] {
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 0) > 0) {
      char buf[4096];
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) {
        open = false;
        return true;
      }
      out.append(buf, static_cast<size_t>(n));
    }
    return false;
  };
  const bool finished = RunModalLoop(draw, step) && !open;
  // Unless the loop ended with the pipe closed, zenity is still running and is terminated before
  // it is reaped.
  if (!finished) ::kill(pid, SIGTERM);  // the window is closing
  ::close(fds[0]);
  int status = 0;
  // waitpid is retried when a signal interrupts it, so the child is always reaped.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A cancel or failure inside zenity returns an empty string rather than nothing, so the
  // in-window chooser is not shown afterwards.
  if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return String();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return platform::WidenBytes(out);
}

}  // namespace

// Without a modal host no chooser can run, so the answer is empty. zenity is tried first, and the
// in-window chooser runs only when zenity could not start.
String FileRequesterWindow::ReqFile(const String& title, const String& filter, bool save,
                                    const String& initialPath) {
  if (!g_modalHost) return String();
  if (auto chosen = RunZenity(title, filter, save, initialPath)) return *chosen;
  FileChooser chooser(title, filter, save, initialPath);
  if (!RunModalLoop([&] { chooser.Draw(); }, [&] { return chooser.Step(); })) return String();
  return chooser.result;
}

}  // namespace app
