#pragma once
// A file chooser drawn inside the window, modal through g_modalHost.
// The name field always takes typed text (a name in the shown folder, an
// absolute path or "~/..."); Enter opens a folder or answers with a file,
// Esc cancels, Up/Down/PageUp/PageDown/Home/End move in the list, Tab shows
// the next file type of the filter. A click selects, a second click on the
// same row opens it, the wheel scrolls.
// With VORLANE_ZENITY=1 and zenity installed, zenity's chooser is used.
#include <string>
#include <vector>

#include "app/requesters.h"
#include "platform/text.h"

namespace app {

// One entry of a filter "Description:ext1,ext2"; no extensions: every file.
struct FileFilterEntry {
  String description;
  std::vector<std::string> extensions;  // lower case, without the dot
};
// The entries of a filter ("A:x,y;B:z"), then "All files" unless one
// already offers every file. An entry without ":" may name patterns such
// as "*.exe".
std::vector<FileFilterEntry> ParseFileFilter(const String& filter);
bool FilterAccepts(const FileFilterEntry& entry, const std::string& fileName);

// The chooser's state and reactions, apart from the modal loop.
class FileChooser {
 public:
  FileChooser(const String& title, const String& filter, bool save, const String& initialPath);

  struct Entry {
    std::string name;
    bool folder = false;
  };
  struct Layout {
    int x = 0, y = 0, w = 0, h = 0;
    int listX = 0, listY = 0, listW = 0, rows = 0;
    int nameX = 0, nameY = 0, nameW = 0;
    int statusY = 0;
    int filterX = 0, acceptX = 0, cancelX = 0, buttonY = 0, filterW = 0;
  };
  static constexpr int kRowHeight = 20, kButtonW = 90, kButtonH = 30;

  Layout LayOut() const;
  void Draw() const;
  // Reacts to one frame of editor::g_input; true when answered.
  bool Step();

  // Lists a folder; false (and the status says why) when it cannot be read.
  bool ChangeFolder(const std::string& folder);
  void Select(int index);
  void Accept();

  std::string folder;
  std::vector<Entry> entries;
  int selected = -1, top = 0;
  String name;
  String status;
  std::vector<FileFilterEntry> filters;
  int filterIndex = 0;
  bool done = false;
  String result;

 private:
  void Activate(int index);
  void Move(int delta);
  std::string Resolve(const String& typed) const;

  String title_;
  bool save_;
  int lastClickRow_ = -1, framesSinceClick_ = 1000;
};

class FileRequesterWindow : public FileRequester {
 public:
  String ReqFile(const String& title, const String& filter, bool save,
                 const String& initialPath) override;
};

// zenity's arguments for a request (without the program name).
std::vector<std::string> ZenityArguments(const String& title, const String& filter, bool save,
                                         const String& initialPath);

}  // namespace app
