#include "app/command_line.h"

#include "core/conversions.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace app {

using namespace core;

static void ApplyTarget(const String& value) {
  String v = ToUpper(value);
  if (v == u"ROM") g_target = 0;
  else if (v == u"DSK" || v == u"DISK") g_target = 1;
}

static int StackValue(const String& value) {
  if (!value.empty() && value[0] == u'$') return HexTextToInt(value.substr(1));
  return ReadDecimalPrefix(value);
}

void ApplyCommandLineArgument(const String& argument) {
  String arg = Trim(argument);
  if (arg.empty()) return;
  std::vector<String> parts = SplitText(arg, u"=");
  if (parts.size() != 2) return;
  String name = ToUpper(Trim(parts[0]));
  String value = Unquote(Trim(parts[1]));
  if (name == u"-FILEPROJ") g_cmdProjectFile = value;
  else if (name == u"-TARGET") ApplyTarget(value);
  else if (name == u"-EMULPATH") g_cmdEmulatorPath = value;
  else if (name == u"-EMULCOMM") g_cmdEmulatorCommand = value;
  else if (name == u"-STACK") g_stackAddress = StackValue(value);
}

}  // namespace app
