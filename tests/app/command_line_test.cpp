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
  EXPECT_NE(ApplyCommandLineArgument(u"-TARGET=cartridge"), u"");
  EXPECT_EQ(g_target, 1);
  ApplyCommandLineArgument(u"-target=rom");
  EXPECT_EQ(g_target, 0);
  ApplyCommandLineArgument(u"-TARGET=Disk");
  EXPECT_EQ(g_target, 1);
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
