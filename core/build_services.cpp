/*
 * Helpers called by a build. FixBlankLines tidies generated assembly, and AsmFilePath derives the
 * .asm path beside the current project, which WriteAsmFile writes to. RunCommand builds an
 * emulator's argument list, puts the mapper words from CartridgeMapperOptions after the image path
 * and starts the program without waiting.
 */
#include "core/build_services.h"

#include "core/globals.h"
#include "core/language_tables.h"
#include "core/project_paths.h"
#include "core/text_helpers.h"
#include "platform/files.h"
#include "platform/process.h"

#include <initializer_list>

namespace core {

String FixBlankLines(const String& text) { return ReplaceAll(text, u"\r\n\n", u"\r\n"); }

String AsmFilePath(const String& suffix) {
  String project = CurrentProjectFilePath();
  if (project.empty()) return String();
  std::string path = platform::NarrowToBytes(project);
  std::string name = platform::FileNameOfPath(path);
  // For example, a project at p/game.msxproj with suffix "_1" gives p/game_1.asm.
  String base = StripExtension(platform::WidenBytes(name));
  return platform::WidenBytes(platform::JoinPath(platform::FolderOfPath(path), platform::NarrowToBytes(base))) +
         suffix + u".asm";
}

bool WriteAsmFile(const String& text, const String& suffix) {
  String path = AsmFilePath(suffix);
  if (path.empty()) return false;
  return platform::WriteFileBytes(platform::NarrowToBytes(path), platform::NarrowToBytes(text));
}

String CartridgeMapperOptions(const String& program, const String& options, const String& optionsAfter,
                              String* note) {
  // No words come back unless g_target is 0 and there is at least one extra page.
  if (g_target != 0 || g_extraPageCount <= 0) return String();
  String given = ToLower(options + u" " + optionsAfter);
  // The options are lowered first, so "-ROMTYPE" also counts as naming a ROM type.
  if (given.find(u"-romtype") != String::npos) return String();
  String name = ToLower(platform::WidenBytes(platform::FileNameOfPath(platform::NarrowToBytes(program))));
  if (StartsWith(name, u"openmsx")) return u"-romtype KonamiSCC";
  // Only an emulator whose file name does not start with "openmsx" reaches this note.
  if (note)
    *note = u"NOTE: this ROM of " + IntToText(g_extraPageCount + 1) +
            u" pages needs the Konami SCC mapper (8 KB banks switched at $5000 and $7000); if the emulator "
            u"does not find it, name it in the configuration's options." + g_crlf;
  return String();
}

int RunCommand(const String& program, const String& options, const String& imagePath,
               const String& optionsAfter) {
  std::vector<std::string> argv{platform::NarrowToBytes(program)};
  // No note is asked for here, so nothing reports the mapper to the caller.
  String mapper = CartridgeMapperOptions(program, options, optionsAfter);
  // All three texts are checked before any is split, so one unclosed quote starts nothing.
  for (const String* words : std::initializer_list<const String*>{&options, &mapper, &optionsAfter})
    if (platform::HasUnclosedQuote(platform::NarrowToBytes(*words))) return -1;
  for (std::string& w : platform::SplitCommandWords(platform::NarrowToBytes(options))) argv.push_back(w);
  argv.push_back(platform::NarrowToBytes(imagePath));
  for (std::string& w : platform::SplitCommandWords(platform::NarrowToBytes(mapper))) argv.push_back(w);
  for (std::string& w : platform::SplitCommandWords(platform::NarrowToBytes(optionsAfter))) argv.push_back(w);
  return platform::StartDetached(argv);
}

}  // namespace core
