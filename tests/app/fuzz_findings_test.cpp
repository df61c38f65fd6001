// Faults the fuzz targets found, each reproduced on the smallest input.
#include "app/settings_file.h"
#include "settings_fixture.h"

namespace settings_test {
namespace {

using FuzzFindings = ShellStateTest;

// The file keeps fractions in single precision: the default left splitter
// and a right one read as the same single-precision value differ only below
// it, are equal once written, and must be judged as written, or the
// settings change on the next start.
TEST_F(FuzzFindings, FractionsEqualAsWrittenReadBackTheSame) {
  app::ApplySettingsText(u"layoutx2@0.15000000596046448\r\n");
  app::WriteSettingsFile();
  const std::string written = Read(platform::WidenBytes(SettingsPath()));
  ResetState();
  app::LoadSettingsFile();
  app::WriteSettingsFile();
  EXPECT_EQ(Read(platform::WidenBytes(SettingsPath())), written);
}

// The file reader leaves out a line holding a NUL, so a value holding one
// is not taken and never written back.
TEST_F(FuzzFindings, ValuesHoldingANulAreNotTakenSoTheFileStaysReadable) {
  app::ApplySettingsText(String(u"history@/a\0b\r\nhistory@/c\r\nemulname@x\0\r\ntheme@1\r\n", 48));
  app::WriteSettingsFile();
  const std::string written = Read(platform::WidenBytes(SettingsPath()));
  EXPECT_EQ(written.find('\0'), std::string::npos);
  EXPECT_NE(written.find("history@/c\r\n"), std::string::npos);
  EXPECT_NE(written.find("theme@1\r\n"), std::string::npos);
  ResetState();
  app::LoadSettingsFile();
  app::WriteSettingsFile();
  EXPECT_EQ(Read(platform::WidenBytes(SettingsPath())), written);
}

}  // namespace
}  // namespace settings_test
