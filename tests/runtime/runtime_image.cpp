/*
 * Builds the runtime library for the tests and benches. Each named file is expanded, with its
 * include lines replaced by the included file's text, and no file is taken twice. The text goes
 * after org $4000 into a fresh temporary folder, where pasmo assembles it. The binary and the
 * symbol file are read into a RuntimeImage, or else the assembler log and the source line it names
 * go into the error. FullLibraryFiles fixes the file order, FullLibrary assembles that list on its
 * first call and keeps the image, and PrintProfile sums a per-address T-state profile under the
 * image's labels.
 */
#include "tests/runtime/runtime_image.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace runtime_bench {

namespace fs = std::filesystem;

uint16_t RuntimeImage::Address(const std::string& label) const {
  auto it = symbols.find(label);
  if (it == symbols.end()) {
    std::fprintf(stderr, "runtime library: label %s not found\n", label.c_str());
    std::abort();
  }
  return it->second;
}

// The build's own data folder when the variable is not set, so that the
// test list made at build time holds one test per library file.
std::string DataFolder() {
  // VORLANE_BUILD_DATA is a build-time macro; the environment variable overrides it.
  const char* env = std::getenv("VORLANE_DATA");
  return env ? env : VORLANE_BUILD_DATA;
}

namespace {

// Backslashes become slashes, so func\f32\a.z80 and func/f32/a.z80 make one key in the seen set
// and one path.
std::string SlashPath(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file named by an include line, or "" when the line is none.
std::string IncludedName(const std::string& line) {
  // Text after a semicolon is an assembler comment, so an include there is ignored; only the three
  // spellings checked are found, and 8 is the length of "#include".
  std::string code = line.substr(0, line.find(';'));
  size_t at = code.find("#include");
  if (at == std::string::npos) at = code.find("#INCLUDE");
  if (at == std::string::npos) at = code.find("#Include");
  if (at == std::string::npos) return "";
  std::string rest = code.substr(at + 8);
  std::string name;
  for (char c : rest) {
    // Quotes and blanks are dropped wherever they stand, so the line #include "func\f32\a.z80"
    // yields func\f32\a.z80.
    if (c != '"' && c != ' ' && c != '\t' && c != '\r') name.push_back(c);
  }
  return name;
}

void Expand(const std::string& name, std::set<std::string>& seen, std::string& out) {
  std::string key = SlashPath(name);
  // An already expanded file is skipped, which stops both repeated includes and include cycles.
  if (!seen.insert(key).second) return;
  std::istringstream lines(ReadText(fs::path(DataFolder()) / key));
  std::string line;
  while (std::getline(lines, line)) {
    std::string included = IncludedName(line);
    if (!included.empty()) {
      Expand(included, seen, out);
    } else {
      // Drops the CR of CRLF line endings.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out += line + "\n";
    }
  }
}

std::map<std::string, uint16_t> ReadSymbols(const fs::path& path) {
  std::map<std::string, uint16_t> symbols;
  std::istringstream lines(ReadText(path));
  std::string name, equ, value;
  // The symbol file is read as name, EQU word, value triples, and reading stops at the first line
  // that does not fit.
  while (lines >> name >> equ >> value) {
    // A trailing H marks hex and is removed before parsing: LABEL EQU 4123H gives 0x4123.
    if (!value.empty() && (value.back() == 'H' || value.back() == 'h')) value.pop_back();
    symbols[name] = static_cast<uint16_t>(std::stoul(value, nullptr, 16));
  }
  return symbols;
}

}  // namespace

std::string ExpandLibrarySource(const std::vector<std::string>& files) {
  std::set<std::string> seen;
  std::string out;
  for (const auto& file : files) Expand(file, seen, out);
  return out;
}

RuntimeImage AssembleLibrary(const std::vector<std::string>& files, const std::string& extra) {
  // The process id and a call counter give every call its own folder, within one process and
  // across parallel ones.
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("vorlane_rt_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  fs::create_directories(dir);
  {
    std::ofstream src(dir / "lib.asm", std::ios::binary);
    // The org matches RuntimeImage::kOrigin, and any extra source goes after the whole library.
    src << "  org $4000\n" << ExpandLibrarySource(files) << extra << "\n";
  }
  std::string command = std::string(VORLANE_PASMO) + " --bin " + (dir / "lib.asm").string() + " " +
                        (dir / "lib.bin").string() + " " + (dir / "lib.sym").string() + " > " +
                        (dir / "log.txt").string() + " 2>&1";
  RuntimeImage image;
  if (std::system(command.c_str()) != 0) {
    image.error = "pasmo failed:\n" + ReadText(dir / "log.txt");
    // The line pasmo names, so that a fault in the library shows where it is.
    std::smatch m;
    std::string log = ReadText(dir / "log.txt"), line;
    // The number refers to the expanded lib.asm, whose first line is the org, so reading that many
    // lines leaves the named one in line.
    if (std::regex_search(log, m, std::regex("line ([0-9]+)"))) {
      std::ifstream src(dir / "lib.asm");
      for (long n = std::stol(m[1]); n > 0 && std::getline(src, line); --n) {
      }
      image.error += "at: " + line + "\n";
    }
  } else {
    std::string bin = ReadText(dir / "lib.bin");
    image.bytes.assign(bin.begin(), bin.end());
    image.symbols = ReadSymbols(dir / "lib.sym");
  }
  // The folder is removed whether the assembly succeeded or not.
  fs::remove_all(dir);
  return image;
}

// The three files of every page first (their equates come before any use),
// then every .z80 file of func/f32, func/int and func/byte, then the print
// and random routines of func/msx when they are there, then the other
// routines of func/msx.
const std::vector<std::string>& FullLibraryFiles() {
  static const std::vector<std::string> files = [] {
    // These three must precede any use of their equates, and the find check below keeps them from
    // being added again when the f32 folder is listed.
    std::vector<std::string> list = {"func\\f32\\consts.z80", "func\\f32\\f32constants.z80",
                                     "func\\f32\\pushpop.z80"};
    for (const char* folder : {"f32", "int", "byte"}) {
      std::vector<std::string> names;
      std::error_code error;
      // With an error code, a missing folder yields no entries instead of throwing.
      for (const auto& entry : fs::directory_iterator(fs::path(DataFolder()) / "func" / folder, error)) {
        if (entry.path().extension() == ".z80") names.push_back(entry.path().filename().string());
      }
      // Sorting gives a fixed file order, whatever order the directory listing returns.
      std::sort(names.begin(), names.end());
      for (const auto& name : names) {
        std::string path = std::string("func\\") + folder + "\\" + name;
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
      }
    }
    for (const char* name : {"func_print.asm", "func_random.asm"}) {
      if (fs::exists(fs::path(DataFolder()) / "func" / "msx" / name)) list.push_back(std::string("func\\msx\\") + name);
    }
    // The screen, VRAM and sprite routines: every other file of func/msx but
    // the players, which need a page's song table (the music bench has them).
    std::vector<std::string> msx;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(DataFolder()) / "func" / "msx", error)) {
      std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".asm" && name != "func_print.asm" && name != "func_random.asm" &&
          name != "wyzplayer.asm" && name != "myplayer.asm")
        msx.push_back(name);
    }
    std::sort(msx.begin(), msx.end());
    for (const auto& name : msx) list.push_back("func\\msx\\" + name);
    return list;
  }();
  return files;
}

const RuntimeImage& FullLibrary() {
  // A function-local static assembles the library once per process, and a failed image and its
  // error are kept the same way.
  static const RuntimeImage image = AssembleLibrary(FullLibraryFiles());
  return image;
}

void PrintProfile(const RuntimeImage& image, const std::vector<uint64_t>& profile,
                  const std::vector<std::string>& entries, size_t rows) {
  for (const std::string& name : entries)
    if (image.symbols.count(name))
      std::printf("    at %-12s %8llu%s\n", name.c_str(), static_cast<unsigned long long>(profile[image.Address(name)]),
                  profile.size() > 0x10000
                      ? (" x " + std::to_string(profile[0x10000 + image.Address(name)])).c_str()
                      : "");
  std::vector<std::pair<uint16_t, std::string>> labels;
  for (const auto& [name, address] : image.symbols) labels.push_back({address, name});
  std::sort(labels.begin(), labels.end());
  std::vector<std::pair<uint64_t, std::string>> by;
  for (size_t i = 0; i < labels.size(); ++i) {
    uint64_t sum = 0;
    // A label's range runs to the next label's address, and the last label's runs to the end of
    // memory: labels at 0x4000 and 0x4010 give the first 0x4000 to 0x400F.
    uint32_t end = i + 1 < labels.size() ? labels[i + 1].first : 0x10000;
    for (uint32_t a = labels[i].first; a < end && a < 0x10000 && a < profile.size(); ++a) sum += profile[a];
    if (sum) by.push_back({sum, labels[i].second});
  }
  // Reverse sort gives the largest sums first, and equal sums fall in descending name order.
  std::sort(by.rbegin(), by.rend());
  for (size_t i = 0; i < by.size() && i < rows; ++i)
    std::printf("    %-16s %10llu\n", by[i].second.c_str(), static_cast<unsigned long long>(by[i].first));
}

}  // namespace runtime_bench
