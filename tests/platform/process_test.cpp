/*
 * Tests the process helpers. SplitCommandWords splits a command line by shell quoting rules but
 * expands nothing, and HasUnclosedQuote finds an open quote. StartDetached launches an argument
 * vector directly, returning 0, or -1 with LastStartError giving the reason.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using platform::SplitCommandWords;
using Words = std::vector<std::string>;

TEST(Process, SplitsLikeAShellWithoutRunningOne) {
  EXPECT_EQ(SplitCommandWords("-machine  C-BIOS_MSX2 -carta"), (Words{"-machine", "C-BIOS_MSX2", "-carta"}));
  EXPECT_EQ(SplitCommandWords("a 'b c' \"d e\" f\\ g"), (Words{"a", "b c", "d e", "f g"}));
  // Only unquoted spaces split words; $(, ; and backticks stay plain text inside the words.
  EXPECT_EQ(SplitCommandWords("x$(rm -rf /);y `z`"), (Words{"x$(rm", "-rf", "/);y", "`z`"}));
  // A backslash escapes a double quote inside double quotes, and '' gives one empty word rather
  // than none.
  EXPECT_EQ(SplitCommandWords("\"a\\\"b\" ''"), (Words{"a\"b", ""}));
  EXPECT_TRUE(SplitCommandWords("   ").empty());
  EXPECT_EQ(SplitCommandWords("\"-machine\" \"Philips NMS 8250\" -cart"),
            (Words{"-machine", "Philips NMS 8250", "-cart"}));
}

TEST(Process, AQuoteLeftOpenIsFound) {
  // In "\"a\\\"" the backslash escapes the last quote, so it stays open; an apostrophe inside
  // double quotes opens nothing.
  for (const char* text : {"\"a", "a 'b", "\"it's\" 'x", "\"a\\\""})
    EXPECT_TRUE(platform::HasUnclosedQuote(text)) << text;
  for (const char* text : {"", "a\\\"b", "\"it's\"", "'a\"b'", "\"a\\\"\""})
    EXPECT_FALSE(platform::HasUnclosedQuote(text)) << text;
}

TEST(Process, StartsAProgramWithItsArgumentsAsTheyAre) {
  auto dir = std::filesystem::temp_directory_path() / ("vorlane_proc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string out = (dir / "args.txt").string();
  // With sh -c the word after the script becomes $0 and the rest $@. Each argument is printed on
  // its own line, so "one two" and "$HOME;x" come back only if nothing re-split or expanded them.
  std::string script = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out;
  ASSERT_EQ(platform::StartDetached({"/bin/sh", "-c", script, "sh", "one two", "$HOME;x"}), 0);
  const std::string expected = "one two\n$HOME;x\n";
  std::string text;
  // StartDetached does not wait for the child, so the file is polled every 10 ms for up to about 5
  // seconds.
  for (int i = 0; i < 500 && text != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(text, expected);
  std::filesystem::remove_all(dir);
}

TEST(Process, AProgramThatCannotStartGivesMinusOne) {
  EXPECT_EQ(platform::StartDetached({"/nonexistent/emulator", "x"}), -1);
  EXPECT_EQ(platform::StartDetached({}), -1);
  // A text holding a NUL would be cut there: another program, or other words.
  using namespace std::string_literals;
  // The s suffix keeps the NUL and the bytes after it inside each std::string.
  for (const std::vector<std::string>& argv : {std::vector{"/bin/true\0x"s}, std::vector{"/bin/true"s, "-cart\0x"s}}) {
    EXPECT_EQ(platform::StartDetached(argv), -1);
    EXPECT_EQ(platform::LastStartError(), "a NUL byte in the program's name or its arguments");
  }
}
