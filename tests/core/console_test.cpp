// Messages on standard output: plain LF line ends for a terminal, at most one
// blank line after a message; the build's log keeps CR LF.
#include "core/console.h"

#include <gtest/gtest.h>

#include "core/globals.h"

namespace {

TEST(Console, StandardOutputHasLfLineEndsAndTheLogCrLf) {
  const struct {
    const char16_t* message;
    const char* printed;
    const char16_t* logged;
  } cases[] = {
      {u"START VORLANE...\r\n\r\n", "START VORLANE...\n\n", u"START VORLANE...\r\n\r\n"},
      {u"ERROR: no line end", "ERROR: no line end\n", u"ERROR: no line end\r\n"},
      {u"A\r\nB\rC\nD\r\n", "A\nB\nC\nD\n", u"A\r\nB\rC\nD\r\n"},
      {u"\r\n\r\nE\r\n\r\n\r\n\r\n", "E\n\n", u"\r\n\r\nE\r\n\r\n\r\n\r\n"},
      {u"", "\n", u"\r\n"},
  };
  for (const auto& c : cases) {
    core::g_batchMode = true;
    core::g_batchLog.clear();
    ::testing::internal::CaptureStdout();
    core::StandardOutputLine(c.message);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(core::g_batchLog, String(c.logged));
  }
  core::g_batchMode = false;
  core::g_batchLog.clear();
}

}  // namespace
