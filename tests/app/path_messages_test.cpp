// A message that names a path stays one line whatever the path holds: a
// line break or a tab in a folder's name is shown escaped, as \x0A and \x09.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "build_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The test points XDG_CONFIG_HOME into its own folder, so SetUp records the value it had and
// TearDown puts it back, or unsets it when it had none, and later tests do not look for settings
// there.
class PathMessages : public build_test::ProjectFolderTest {
 protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // getenv gives null when the variable is unset; nullopt keeps that apart from a variable set
    // to the empty string.
    config_ = config ? std::optional<std::string>(config) : std::nullopt;
  }
  void TearDown() override {
    if (config_) ::setenv("XDG_CONFIG_HOME", config_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    ProjectFolderTest::TearDown();
  }
  // Splits on '\n' alone, so a '\r' before it stays at the end of its line; text after the last
  // '\n' is a line of its own, and empty output gives no lines.
  static std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    // For "x\n\ny" the loop yields "x" and "", leaving start at 3, and the tail "y" is added
    // below.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(out.substr(start, end - start));
    if (start < out.size()) lines.push_back(out.substr(start));
    return lines;
  }
  std::optional<std::string> config_;
};

TEST_F(PathMessages, APathWithALineBreakOrATabStaysOnOneLine) {
  // The project in a folder "a<LF>b", the settings in a folder "c<LF>d<TAB>e".
  const std::string folder = "a\nb", shown = Path("a\\x0Ab");
  fs::create_directory(Path(folder));
  const char* const project_files[] = {"demo.msxproj", "page1.msxproj", "sub.asm", "marker.asm"};
  // This is the folder that XDG_CONFIG_HOME names below, with the program's own folder in it, so
  // these cases put their settings where the build reads them.
  const fs::path settingsFolder = dir_ / "c\nd\te" / "vorlane";
  const std::string settings = (settingsFolder / "settings.dat").string();
  const std::string shownSettings = Path("c\\x0Ad\\x09e") + "/vorlane/settings.dat";
  const std::string project = folder + "/demo.msxproj";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> options;
    std::string line;  // one whole line of the output
  } cases[] = {
      {"error in an included file", [&] { Write(folder + "/sub.asm", "  nop\r\n  ld a,300\r\n"); }, {"-TARGET=ROM"},
       "Value out of range: 300 (LD A,300) in " + shown + "/sub.asm line 2, included on line 15"},
      {"error in a page file", [&] { Write(folder + "/page1.msxproj", "Marker:\r\n  Bogus\r\n  Return\r\n"); },
       {"-TARGET=ROM"}, "Syntax Error: Bogus is not a statement in 2 (page 1: " + shown + "/page1.msxproj)"},
      {"file too large",
       [&] {
         Write(folder + "/demo.dsk", "");
         // 256u << 20 is 268435456 bytes, far above the 16777216-byte limit in the message; the
         // file is sparse, so no data is written.
         fs::resize_file(Path(folder + "/demo.dsk"), 256u << 20);  // sparse
       },
       {"-TARGET=DSK"}, "ERROR: File too large (" + shown + "/demo.dsk): the limit is 16777216 bytes"},
      {"import cycle",
       [&] { Write(folder + "/page1.msxproj", "#Imports 2,\"demo.msxproj\"\r\nMarker:\r\n  Return\r\n"); },
       {"-TARGET=ROM"},
       "ERROR: import cycle: " + shown + "/page1.msxproj imports " + shown +
           "/demo.msxproj, which is already page 0 of the build"},
      {"generated assembly not saved",
       [&] {
         fs::create_directories(settingsFolder);
         // Turns on saving the generated assembly, so the build reaches the messages about
         // demo.asm.
         std::ofstream(settings, std::ios::binary) << "saveasm@1\r\n";
         Write(project, "Start:\r\n  AsmLine \"ld a,300\"\r\n  Goto Start\r\n");
         Write(folder + "/demo.asm", "; mine\r\n");
       },
       {"-TARGET=ROM"},
       "The generated assembly of the failed build is not saved: " + shown + "/demo.asm is there"},
      {"generated assembly saved beside",
       [&] {
         fs::create_directories(settingsFolder);
         std::ofstream(settings, std::ios::binary) << "saveasm@1\r\n";
         Write(folder + "/demo.asm", "; mine\r\n");
       },
       {"-TARGET=ROM"},
       "The generated assembly is saved as " + shown + "/demo.generated.asm: " + shown +
           "/demo.asm is a file no build wrote (its first line says so)"},
      {"settings line with a NUL",
       [&] {
         fs::create_directories(settingsFolder);
         // The ""s literal keeps the NUL byte, which a plain C string would end at.
         std::ofstream(settings, std::ios::binary) << "history@/x\0y\r\ntarget@0\r\n"s;
       },
       {"-TARGET=ROM"},
       "WARNING: the settings file " + shownSettings +
           " line 1 holds a NUL byte and is ignored; the other lines are used"},
      {"settings in UTF-16",
       [&] {
         fs::create_directories(settingsFolder);
         // A UTF-16 byte-order mark followed by two characters of two bytes each.
         std::ofstream(settings, std::ios::binary) << "\xFF\xFEt\0a\0"s;
       },
       {"-TARGET=ROM"},
       "WARNING: the settings file " + shownSettings +
           " is in UTF-16 or holds NUL bytes, not one byte per character: the defaults are used"},
      {"settings a dangling link",
       [&] {
         fs::create_directories(settingsFolder);
         // The link's target does not exist, and its name holds a line break of its own, which the
         // message must show as \x0A.
         fs::create_symlink(settingsFolder / "gone\n.dat", settings);
       },
       {"-TARGET=ROM"},
       "WARNING: the settings file " + shownSettings + " is a link to nothing (" + Path("c\\x0Ad\\x09e") +
           "/vorlane/gone\\x0A.dat): the defaults are used"},
  };
  ::setenv("XDG_CONFIG_HOME", (dir_ / "c\nd\te").c_str(), 1);
  // Each case starts afresh: the settings folder is removed, the project files are copied back
  // over any a case rewrote, and the outputs are deleted, so no file of one case reaches the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "c\nd\te");
    for (const char* name : project_files)
      fs::copy_file(Path(name), Path(folder + "/" + name), fs::copy_options::overwrite_existing);
    for (const char* name : {"/demo.dsk", "/demo.asm"}) fs::remove(Path(folder + name));
    c.prepare();
    build_test::ProgramRun run = Build(project, c.options);
    const std::vector<std::string> lines = Lines(run.out);
    // The whole expected message must equal one line; a path printed with a raw line break would
    // split the message over two lines, and it would not be found.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << run.out;
  }
}

}  // namespace
