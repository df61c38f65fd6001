#include "platform/files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace fs = std::filesystem;

PathType GetPathType(const std::string& path) {
  std::error_code ec;
  auto st = fs::status(path, ec);
  if (ec) return PathType::Missing;
  if (fs::is_directory(st)) return PathType::Folder;
  if (fs::exists(st)) return PathType::File;
  return PathType::Missing;
}

std::optional<std::string> LoadFileBytes(const std::string& path) {
  if (GetPathType(path) != PathType::File) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

String LoadFileText(const std::string& path) {
  auto bytes = LoadFileBytes(path);
  return bytes ? WidenBytes(*bytes) : String();
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

static size_t LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

std::string FolderOfPath(const std::string& path) {
  size_t p = LastSeparator(path);
  if (p == std::string::npos) return "";
  if (p == 0) return path.substr(0, 1);
  return path.substr(0, p);
}

std::string FileNameOfPath(const std::string& path) {
  size_t p = LastSeparator(path);
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtensionOfPath(const std::string& path) {
  std::string name = FileNameOfPath(path);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string NormaliseSeparators(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string n = NormaliseSeparators(name);
  if (folder.empty()) return n;
  if (folder.back() == '/' || folder.back() == '\\') return folder + n;
  return folder + "/" + n;
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string DataFolder() {
  if (const char* env = std::getenv("VORLANE_DATA"); env && *env) return env;
  return JoinPath(ExecutableFolder(), "data");
}

}  // namespace platform
