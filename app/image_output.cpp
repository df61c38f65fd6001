/*
 * Writes the build image beside the current document, and prepares and starts the emulator
 * configuration selected in g_emulSelected. BuildEmulatorCommandLine has to run before
 * LaunchEmulator: it fills g_emulatorLaunch from the configuration columns, and LaunchEmulator
 * reads nothing else. The text shown is plain concatenation, while the launch hands the program,
 * the two option texts and the image path over separately.
 */
#include "app/image_output.h"

#include "app/ui_state.h"
#include "asm/image_writer.h"
#include "core/build_services.h"
#include "core/console.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "driver/batch_build.h"
#include "editor/sheet.h"
#include "platform/process.h"
#include "platform/text.h"

namespace app {

EmulatorLaunch g_emulatorLaunch;

namespace {

void PrintOnConsole(const String& text) { core::ConsolePrint(text); }

// A configuration column's entry; a selection outside the table has none.
String Column(const std::vector<String>& column, int index) {
  // A negative or too-large index gives empty text. An empty program is later refused by
  // LaunchEmulator.
  return index >= 0 && static_cast<size_t>(index) < column.size() ? column[static_cast<size_t>(index)] : String();
}

}  // namespace

String WriteOutputImage() {
  editor::c_Mytextbox* document = editor::CurrentDocument();
  // A document never saved has no folder to write beside.
  if (!document || document->path.empty()) return String();
  // An empty result means no image was written.
  return assembler::WriteImageBesideDocument(document->path,
                                             {assembler::kEditorSinglePageRomSize, PrintOnConsole});
}

String BuildEmulatorCommandLine(const String& imagePath) {
  int s = g_emulSelected;
  EmulatorLaunch launch;
  launch.program = Column(g_emulPath, s);
  // On that platform the program path gets the configuration's added path joined with a slash.
  if constexpr (core::g_platformMac) launch.program += u"/" + Column(g_emulAddPath, s);
  launch.imagePath = imagePath;
  String options, note;
  // Target 0 takes the ROM option columns and target 1 the disk ones. Any other target clears the
  // image path, so LaunchEmulator refuses, and the shown line is just the program and a space.
  if (core::g_target == 0 || core::g_target == 1) {
    bool rom = core::g_target == 0;
    launch.optionsBefore = Column(rom ? g_emulRomOptions1 : g_emulDiskOptions1, s);
    launch.optionsAfter = Column(rom ? g_emulRomOptions2 : g_emulDiskOptions2, s);
    String mapper = core::CartridgeMapperOptions(launch.program, launch.optionsBefore, launch.optionsAfter, &note);
    // The shown order is: options before, image, a non-empty mapper text with a trailing space,
    // then options after.
    options = launch.optionsBefore + u" " + imagePath + u" " + (mapper.empty() ? String() : mapper + u" ") +
              launch.optionsAfter;
  } else {
    launch.imagePath.clear();
  }
  g_emulatorLaunch = launch;
  core::g_emulatorCommandLine = launch.program + u" " + options;
  core::ConsolePrint(u"LAUNCH EMULATOR... (" + Column(g_emulName, s) + u")" + core::g_crlf);
  if (!note.empty()) core::ConsolePrint(note);
  return core::g_emulatorCommandLine;
}

bool LaunchEmulator() {
  const EmulatorLaunch& launch = g_emulatorLaunch;
  if (launch.imagePath.empty()) {
    core::ConsolePrint(u"ERROR: no image to start the emulator on" + core::g_crlf);
    return false;
  }
  if (launch.program.empty()) {
    core::ConsolePrint(u"ERROR: the selected emulator configuration names no program" + core::g_crlf);
    return false;
  }
  // Both option texts are checked as bytes. An unclosed quote stops the launch before anything
  // runs.
  for (const String* options : {&launch.optionsBefore, &launch.optionsAfter}) {
    if (!platform::HasUnclosedQuote(platform::NarrowToBytes(*options))) continue;
    core::ConsolePrint(u"ERROR: a quote of the emulator configuration's options is never closed: " + *options +
                       core::g_crlf);
    return false;
  }
  // RunCommand's result 0 counts as started.
  if (core::RunCommand(launch.program, launch.optionsBefore, launch.imagePath, launch.optionsAfter) == 0) return true;
  core::ConsolePrint(u"ERROR: the emulator could not be started (" + platform::VisibleText(launch.program, false) +
                     u")" + driver::StartErrorText() + core::g_crlf);
  return false;
}

}  // namespace app
