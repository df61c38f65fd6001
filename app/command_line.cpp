#include "app/command_line.h"

#include "core/conversions.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "platform/process.h"

namespace app {

using namespace core;

int ParseAddress(const String& text) {
  bool hex = !text.empty() && text[0] == u'$';
  String digits = hex ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 8) return -1;
  long value = 0;
  for (char16_t c : digits) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else return -1;
    value = value * (hex ? 16 : 10) + d;
  }
  return value <= 0xFFFF ? static_cast<int>(value) : -1;
}

namespace {

const char16_t* const kOptionNames[] = {u"-FILEPROJ", u"-TARGET", u"-EMULPATH", u"-EMULCOMM", u"-STACK"};

}  // namespace

String OptionName(const String& argument) {
  String arg = Trim(argument);
  size_t equals = arg.find(u'=');
  return equals == String::npos ? String() : ToUpper(Trim(arg.substr(0, equals)));
}

bool IsOptionArgument(const String& argument) {
  String name = OptionName(argument);
  return name.size() > 1 && name[0] == u'-';
}

String IgnoredArgumentWarning(const String& argument) {
  String arg = Trim(argument);
  if (arg.empty()) return String();
  String name = OptionName(arg);
  for (const char16_t* known : kOptionNames)
    if (name == known) return String();
  String list;
  for (const char16_t* known : kOptionNames) list += (list.empty() ? u"" : u", ") + String(known);
  if (arg.find(u'=') == String::npos) return arg + u" is not an option (NAME=value) and is ignored";
  return u"unknown option " + Trim(arg.substr(0, arg.find(u'='))) + u" is ignored (the options are " + list +
         u"): " + arg;
}

String ApplyCommandLineArgument(const String& argument) {
  String arg = Trim(argument);
  size_t equals = arg.find(u'=');
  if (arg.empty() || equals == String::npos) return String();
  String name = ToUpper(Trim(arg.substr(0, equals)));
  String raw = Trim(arg.substr(equals + 1));
  String value = Unquote(raw);
  if (name == u"-FILEPROJ") {
    g_cmdProjectFile = value;
  } else if (name == u"-TARGET") {
    String v = ToUpper(value);
    if (v == u"ROM") g_target = 0;
    else if (v == u"DSK" || v == u"DISK") g_target = 1;
    else return u"unknown target " + value + u" (ROM, DSK or DISK): " + arg;
  } else if (name == u"-EMULPATH") {
    g_cmdEmulatorPath = value;
  } else if (name == u"-EMULCOMM") {
    // Words as a shell splits them: the quotes belong to the words, so the
    // value keeps them.
    if (platform::HasUnclosedQuote(platform::NarrowToBytes(raw)))
      return u"a quote of the emulator's options is never closed: " + arg;
    g_cmdEmulatorCommand = raw;
  } else if (name == u"-STACK") {
    int address = ParseAddress(value);
    if (address < 0) return u"the stack address is not a number from 0 to 65535 ($0000 to $FFFF): " + arg;
    g_stackAddress = address;
  }
  return String();
}

}  // namespace app
