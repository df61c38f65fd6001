#include "core/build_services.h"

#include "core/project_paths.h"
#include "core/text_helpers.h"
#include "platform/files.h"
#include "platform/process.h"

namespace core {

String FixBlankLines(const String& text) { return ReplaceAll(text, u"\r\n\n", u"\r\n"); }

String AsmFilePath(const String& suffix) {
  String project = CurrentProjectFilePath();
  if (project.empty()) return String();
  std::string path = platform::NarrowToBytes(project);
  std::string name = platform::FileNameOfPath(path);
  String base = StripExtension(platform::WidenBytes(name));
  return platform::WidenBytes(platform::JoinPath(platform::FolderOfPath(path), platform::NarrowToBytes(base))) +
         suffix + u".asm";
}

bool WriteAsmFile(const String& text, const String& suffix) {
  String path = AsmFilePath(suffix);
  if (path.empty()) return false;
  return platform::WriteFileBytes(platform::NarrowToBytes(path), platform::NarrowToBytes(text));
}

int RunCommand(const String& program, const String& options, const String& imagePath,
               const String& optionsAfter) {
  std::vector<std::string> argv{platform::NarrowToBytes(program)};
  for (std::string& w : platform::SplitCommandWords(platform::NarrowToBytes(options))) argv.push_back(w);
  argv.push_back(platform::NarrowToBytes(imagePath));
  for (std::string& w : platform::SplitCommandWords(platform::NarrowToBytes(optionsAfter))) argv.push_back(w);
  return platform::StartDetached(argv);
}

}  // namespace core
