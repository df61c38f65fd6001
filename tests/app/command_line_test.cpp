#include "app/command_line.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "driver/init.h"
#include "platform/text.h"

using namespace core;
using app::ApplyCommandLineArgument;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { driver::InitGlobals(); }
};

TEST_F(CommandLine, ProjectPathLosesItsQuotes) {
  ApplyCommandLineArgument(u"-fileproj=\"/home/me/my games/demo.msxproj\"");
  EXPECT_EQ(g_cmdProjectFile, u"/home/me/my games/demo.msxproj");
}

TEST_F(CommandLine, StackValues) {
  struct Case {
    const char16_t* arg;
    int stack;
    bool error;
  } cases[] = {{u"-STACK=$D000", 0xD000, false}, {u"-STACK=53248", 0xD000, false},
               {u"-STACK=$ffff", 0xFFFF, false}, {u"-STACK=$", 0xFFFF, true},
               {u"-STACK= -12x", 0xFFFF, true}, {u"-STACK=$10000", 0xFFFF, true},
               {u"-STACK=top", 0xFFFF, true}, {u"-STACK=", 0xFFFF, true}};
  for (const auto& c : cases) {
    String error = ApplyCommandLineArgument(c.arg);
    EXPECT_EQ(error.empty(), !c.error) << platform::NarrowToBytes(c.arg);
    EXPECT_EQ(g_stackAddress, c.stack) << platform::NarrowToBytes(c.arg);
  }
}

TEST_F(CommandLine, Target) {
  ApplyCommandLineArgument(u" -TARGET = DSK ");
  EXPECT_EQ(g_target, 1);
  // Another word leaves the target as it was, with a warning naming both.
  EXPECT_EQ(ApplyCommandLineArgument(u"-TARGET=cartridge"), u"");
  EXPECT_EQ(g_target, 1);
  EXPECT_EQ(app::IgnoredArgumentWarning(u"-TARGET=cartridge"),
            u"unknown target cartridge is ignored (ROM, DSK or DISK); the build uses the target DSK: -TARGET=cartridge");
  ApplyCommandLineArgument(u"-target=rom");
  EXPECT_EQ(g_target, 0);
  EXPECT_NE(app::IgnoredArgumentWarning(u"-TARGET=\"tape\"").find(u"the build uses the target ROM"), String::npos);
  EXPECT_EQ(app::IgnoredArgumentWarning(u"-target=rom"), u"");
  ApplyCommandLineArgument(u"-TARGET=Disk");
  EXPECT_EQ(g_target, 1);
}

// A NUL byte (an option file can hold one) or another control character in
// an argument: the message says where it is and shows it as \xNN; a project
// path cut at a NUL is never used, and the emulator's values are kept whole.
TEST_F(CommandLine, NulAndControlBytesAreShownAndPlaced) {
  using namespace std::string_literals;
  struct Case {
    String arg;
    String error;    // from ApplyCommandLineArgument
    String warning;  // from IgnoredArgumentWarning, when no error
  } cases[] = {
      {u"-FILEPROJ=ab\0c.msxproj"s,
       u"-FILEPROJ holds a NUL byte at character 3 of its value: -FILEPROJ=ab\\x00c.msxproj", u""},
      // The emulator's values are kept as given; the build refuses the launch.
      {u"-EMULPATH=\"open\0msx\""s, u"", u""},
      {u"-EMULCOMM=-cart\0x"s, u"", u""},
      {u"-STACK=$D8\0"s + u"00", u"the stack address is not a number from 0 to 65535 ($0000 to $FFFF) (a NUL byte at character 4 of the value): -STACK=$D8\\x0000", u""},
      {u"-TARGET=RO\0M"s, u"",
       u"unknown target RO\\x00M (a NUL byte at character 3 of the value) is ignored (ROM, DSK or DISK); the build uses "
       u"the target ROM: -TARGET=RO\\x00M"},
      {u"-FILE\0PROJ=x"s, u"",
       u"unknown option -FILE\\x00PROJ (a NUL byte at character 6 of the argument) is ignored (the options are "
       u"-FILEPROJ, -TARGET, -EMULPATH, -EMULCOMM, -STACK): -FILE\\x00PROJ=x"},
      {u"demo\x1B[2J.txt", u"", u"demo\\x1B[2J.txt is not an option (NAME=value) and is ignored"},
      {u"-EMULCOMM=\"\x1B]0;x\x07 -cart", u"a quote of the emulator's options is never closed: -EMULCOMM=\"\\x1B]0;x\\x07 -cart", u""},
      // Control characters at the ends are trimmed like blanks.
      {u"\x1B-TARGET=DSK\x07", u"", u""},
      // NUL bytes at the ends are trimmed like blanks.
      {u"-FILEPROJ=game.msxproj\0\0"s, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(app::ShowControlCharacters(c.arg)));
    g_target = 0;
    g_cmdProjectFile = u"kept.msxproj";
    g_cmdEmulatorPath = g_cmdEmulatorCommand = u"kept";
    g_stackAddress = 0xD800;
    String error = ApplyCommandLineArgument(c.arg);
    EXPECT_EQ(error, c.error);
    if (error.empty()) {
      EXPECT_EQ(app::IgnoredArgumentWarning(c.arg), c.warning);
    } else {
      EXPECT_EQ(g_cmdProjectFile, u"kept.msxproj");
      EXPECT_EQ(g_cmdEmulatorPath, u"kept");
      EXPECT_EQ(g_cmdEmulatorCommand, u"kept");
      EXPECT_EQ(g_stackAddress, 0xD800);
    }
    if (c.arg == u"-EMULPATH=\"open\0msx\""s) {
      EXPECT_EQ(g_cmdEmulatorPath, u"open\0msx"s);
    }
    if (c.arg == u"-EMULCOMM=-cart\0x"s) {
      EXPECT_EQ(g_cmdEmulatorCommand, u"-cart\0x"s);
    }
    for (const String& message : {error, app::IgnoredArgumentWarning(c.arg)})
      for (char16_t ch : message) EXPECT_TRUE(ch >= 32 && ch != 127) << platform::NarrowToBytes(message);
  }
  EXPECT_EQ(g_cmdProjectFile, u"game.msxproj");
}

TEST_F(CommandLine, IgnoredArguments) {
  for (const char16_t* arg : {u"/usr/bin/vorlane", u"", u"-UNKNOWN=1", u"=x"})
    EXPECT_EQ(ApplyCommandLineArgument(arg), u"");
  EXPECT_EQ(g_cmdEmulatorCommand, u"");
  EXPECT_EQ(g_cmdProjectFile, u"");
  ApplyCommandLineArgument(u"-EMULPATH=openmsx");
  ApplyCommandLineArgument(u"-EMULCOMM=-machine C-BIOS_MSX2 -carta");
  EXPECT_EQ(g_cmdEmulatorPath, u"openmsx");
  EXPECT_EQ(g_cmdEmulatorCommand, u"-machine C-BIOS_MSX2 -carta");
}

// The emulator's options keep their quotes: the launch splits them into words
// as a shell would, so quotes group words and are removed there.
TEST_F(CommandLine, EmulatorOptionsKeepTheirQuotesAndAnUnclosedQuoteIsAnError) {
  ASSERT_EQ(ApplyCommandLineArgument(u"-EMULCOMM=\"-machine\" \"Philips NMS 8250\" -cart"), u"");
  EXPECT_EQ(g_cmdEmulatorCommand, u"\"-machine\" \"Philips NMS 8250\" -cart");
  for (const char16_t* arg : {u"-EMULCOMM=-machine \"Philips", u"-EMULCOMM='-cart", u"-EMULCOMM=\"a\" 'b"}) {
    EXPECT_NE(ApplyCommandLineArgument(arg), u"") << platform::NarrowToBytes(arg);
    EXPECT_EQ(g_cmdEmulatorCommand, u"\"-machine\" \"Philips NMS 8250\" -cart");
  }
}

TEST_F(CommandLine, AValueKeepsEverythingAfterTheFirstEquals) {
  ApplyCommandLineArgument(u"-EMULCOMM=-setting a=b");
  EXPECT_EQ(g_cmdEmulatorCommand, u"-setting a=b");
  ApplyCommandLineArgument(u"-FILEPROJ=\"/x/a=b.msxproj\"");
  EXPECT_EQ(g_cmdProjectFile, u"/x/a=b.msxproj");
}
