#include "app/command_line.h"

#include "core/conversions.h"
#include "core/errors.h"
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

// The value of an option: after the first "=", trimmed.
String RawValue(const String& arg) { return Trim(arg.substr(arg.find(u'=') + 1)); }

bool NamesATarget(const String& value) {
  String v = ToUpper(value);
  return v == u"ROM" || v == u"DSK" || v == u"DISK";
}

// "a NUL byte at character 4 of the value" when the text holds one; an
// option file can hold NUL bytes, which no path, word or number can.
String NulByteAt(const String& text, const String& of) {
  size_t at = text.find(u'\0');
  if (at == String::npos) return String();
  return u"a NUL byte at character " + IntToText(static_cast<int>(at) + 1) + u" of " + of;
}

String NulPlace(const String& text, const String& of) {
  String place = NulByteAt(text, of);
  return place.empty() ? place : u" (" + place + u")";
}

}  // namespace

String ShowControlCharacters(const String& text) { return core::VisibleText(text, false); }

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
  const String shown = ShowControlCharacters(arg);
  if (name == u"-TARGET") {
    String raw = RawValue(arg);
    if (NamesATarget(Unquote(raw))) return String();
    return u"unknown target " + (raw.empty() ? String(u"\"\"") : ShowControlCharacters(raw)) + NulPlace(raw, u"the value") +
           u" is ignored (ROM, DSK or DISK); the build uses the target " + String(g_target == 1 ? u"DSK" : u"ROM") +
           u": " + shown;
  }
  for (const char16_t* known : kOptionNames)
    if (name == known) return String();
  String list;
  for (const char16_t* known : kOptionNames) list += (list.empty() ? u"" : u", ") + String(known);
  if (arg.find(u'=') == String::npos)
    return shown + NulPlace(arg, u"the argument") + u" is not an option (NAME=value) and is ignored";
  return u"unknown option " + ShowControlCharacters(Trim(arg.substr(0, arg.find(u'=')))) +
         NulPlace(arg, u"the argument") + u" is ignored (the options are " + list + u"): " + shown;
}

String ApplyCommandLineArgument(const String& argument) {
  String arg = Trim(argument);
  size_t equals = arg.find(u'=');
  if (arg.empty() || equals == String::npos) return String();
  String name = ToUpper(Trim(arg.substr(0, equals)));
  String raw = RawValue(arg);
  String value = Unquote(raw);
  const String shown = ShowControlCharacters(arg);
  if (name == u"-FILEPROJ") {
    // A path cut at a NUL byte would name another file. The emulator's
    // values are kept as given: the build refuses only to start it.
    if (String nul = NulByteAt(raw, u"its value"); !nul.empty()) return name + u" holds " + nul + u": " + shown;
    g_cmdProjectFile = value;
  } else if (name == u"-TARGET") {
    // Another word leaves the target as it is; IgnoredArgumentWarning says so.
    if (NamesATarget(value)) g_target = ToUpper(value) == u"ROM" ? 0 : 1;
  } else if (name == u"-EMULPATH") {
    g_cmdEmulatorPath = value;
  } else if (name == u"-EMULCOMM") {
    // Words as a shell splits them: the quotes belong to the words, so the
    // value keeps them.
    if (platform::HasUnclosedQuote(platform::NarrowToBytes(raw)))
      return u"a quote of the emulator's options is never closed: " + shown;
    g_cmdEmulatorCommand = raw;
  } else if (name == u"-STACK") {
    int address = ParseAddress(value);
    if (address < 0)
      return u"the stack address is not a number from 0 to 65535 ($0000 to $FFFF)" + NulPlace(raw, u"the value") +
             u": " + shown;
    g_stackAddress = address;
  }
  return String();
}

}  // namespace app
