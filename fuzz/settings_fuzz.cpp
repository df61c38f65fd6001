// libFuzzer: any bytes as a settings file. Reading them must not crash, and
// what is then written must read back to the same settings: the file written
// after reading it equals the file written after reading that again, from
// the defaults each time. No editor sheet is open, so no document is opened.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/emulator_configs.h"
#include "app/settings_file.h"
#include "app/ui_state.h"
#include "core/globals.h"
#include "driver/init.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

std::string g_folder;

// The compiler switches the file holds, as start-up sets them. Taken once:
// setting up every compiler table again for each input would take most of
// the time.
struct Switches {
  int stack, target;
  bool saveAsm, optimize;
};
Switches g_switches;

void SetUpOnce() {
  // In memory where there is such a folder: the file is flushed to disk on
  // every write, which would take most of the time.
  char pattern[] = "/dev/shm/vorlane-settingsfuzz.XXXXXX";
  if (::access("/dev/shm", W_OK) != 0) std::strcpy(pattern, "/tmp/vorlane-settingsfuzz.XXXXXX");
  const char* made = ::mkdtemp(pattern);
  if (!made) std::abort();
  g_folder = made;
  ::setenv("XDG_CONFIG_HOME", made, 1);
  driver::InitGlobals();
  g_switches = {core::g_stackAddress, core::g_target, core::g_saveAsmOnRun, core::g_optimizeAsm};
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
}

// Settings as the program starts with them, before its file is read.
void Defaults() {
  core::g_stackAddress = g_switches.stack;
  core::g_target = g_switches.target;
  core::g_saveAsmOnRun = g_switches.saveAsm;
  core::g_optimizeAsm = g_switches.optimize;
  app::InitUiGlobals();
  app::SetDefaultEmulatorConfigs();
  app::g_emulSelected = 0;
}

std::string WrittenFile() {
  app::WriteSettingsFile();
  std::optional<std::string> bytes = platform::LoadFileBytes(app::SettingsFilePath());
  if (!bytes) {
    std::fprintf(stderr, "settings file was not written\n");
    std::abort();
  }
  return *bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  Defaults();
  app::ApplySettingsText(platform::WidenBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  const std::string first = WrittenFile();
  Defaults();
  app::LoadSettingsFile();
  const std::string second = WrittenFile();
  if (first != second) {
    // Written whole: a NUL in either file must not end the report.
    std::fputs("settings changed on reading them back:\n--- written\n", stderr);
    std::fwrite(first.data(), 1, first.size(), stderr);
    std::fputs("--- written after reading\n", stderr);
    std::fwrite(second.data(), 1, second.size(), stderr);
    std::abort();
  }
  return 0;
}
