#include "app/command_line.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "driver/init.h"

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
  } cases[] = {{u"-STACK=$D000", 0xD000}, {u"-STACK=53248", 0xD000}, {u"-STACK=$", 0},
               {u"-STACK= -12x", -12}};
  for (const auto& c : cases) {
    ApplyCommandLineArgument(c.arg);
    EXPECT_EQ(g_stackAddress, c.stack);
  }
}

TEST_F(CommandLine, Target) {
  ApplyCommandLineArgument(u" -TARGET = DSK ");
  EXPECT_EQ(g_target, 1);
  ApplyCommandLineArgument(u"-TARGET=cartridge");
  EXPECT_EQ(g_target, 1);
  ApplyCommandLineArgument(u"-target=rom");
  EXPECT_EQ(g_target, 0);
  ApplyCommandLineArgument(u"-TARGET=Disk");
  EXPECT_EQ(g_target, 1);
}

TEST_F(CommandLine, IgnoredArguments) {
  for (const char16_t* arg : {u"/usr/bin/vorlane", u"-EMULCOMM=-a=b", u"", u"-UNKNOWN=1", u"=x"})
    ApplyCommandLineArgument(arg);
  EXPECT_EQ(g_cmdEmulatorCommand, u"");
  EXPECT_EQ(g_cmdProjectFile, u"");
  ApplyCommandLineArgument(u"-EMULPATH=openmsx");
  ApplyCommandLineArgument(u"-EMULCOMM=-machine C-BIOS_MSX2 -carta");
  EXPECT_EQ(g_cmdEmulatorPath, u"openmsx");
  EXPECT_EQ(g_cmdEmulatorCommand, u"-machine C-BIOS_MSX2 -carta");
}
