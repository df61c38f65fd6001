// Where variables live: an imported page's declarations continue after the
// main page's, so a routine of page 1 keeps page 0's variables; variables
// that would run into the runtime's work areas stop the build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

TEST(VariablesOnMsx, ImportedPageVariablesFollowTheMainPage) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  e2e::ProgramFolder folder("pagevars");
  folder.Write("demo.msxproj", Program({"#Imports 1,\"page1.msxproj\"", "Dim A As Int", "Dim R As Int", "Start:",
                                        "  A = 7", "  CallPage 1,Sub1", "  R = A", "Done: Goto Done"}));
  folder.Write("page1.msxproj", Program({"Dim B As Int", "Dim S As String", "Sub1:", "  B = 5",
                                         "  S = \"PAGE1\"", "  Return"}));
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  EXPECT_NE(output.find("VARIABLES: 22 of 16448 bytes used ($8000-$C03F)"), std::string::npos) << output;
  ASSERT_EQ(folder.Run("--romtype KonamiSCC", "6 32768 11", output), 0) << output;
  // A and R of page 0 at $8000, then B and S of page 1.
  std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(peek.size(), 11u) << output;
  EXPECT_EQ(e2e::WordAt(peek, 0), 7) << output;
  EXPECT_EQ(e2e::WordAt(peek, 2), 7) << output;
  EXPECT_EQ(e2e::WordAt(peek, 4), 5) << output;
  EXPECT_EQ(std::string(peek.begin() + 6, peek.end()), "PAGE1") << output;
}

// A page whose variables live in another RAM segment (SetVarsPage) starts
// them at $8000 again, over the main page's, as the message of the build
// that did not fit says; the segment switch keeps both.
TEST(VariablesOnMsx, AnOverlayPageStartsItsVariablesAgain) {
  e2e::ProgramFolder folder("overlay");
  folder.Write("demo.msxproj", Program({"#Imports 1,\"level.msxproj\"", "Dim MAP(16000) As Byte", "Start:",
                                        "  SetVarsPage 4", "  CallPage 1,Level", "  SetVarsPage 1",
                                        "Done: Goto Done"}));
  folder.Write("level.msxproj", Program({"#SetVarAddress=$8000", "Dim TILES(500) As Byte", "Level:",
                                         "  TILES(0) = 1", "  Return"}));
  std::string output;
  EXPECT_EQ(folder.Build(output), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(folder.File("demo.rom"))) << output;
}

// The build stops at the variable that does not fit, naming it and its page;
// nothing is written.
struct TooBig {
  const char* name;
  std::vector<std::string> page0, page1;
  const char* message;
};

class VariablesTooBig : public ::testing::TestWithParam<TooBig> {};

TEST_P(VariablesTooBig, StopTheBuild) {
  const TooBig& c = GetParam();
  e2e::ProgramFolder folder(std::string("toobig_") + c.name);
  folder.Write("demo.msxproj", Program(c.page0));
  if (!c.page1.empty()) folder.Write("page1.msxproj", Program(c.page1));
  std::string output;
  EXPECT_NE(folder.Build(output), 0) << output;
  EXPECT_NE(output.find(c.message), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(folder.File("demo.rom"))) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, VariablesTooBig,
    ::testing::Values(
        // Over the page-switch code at $CA20 and the scratch areas.
        TooBig{"map", {"Dim MAP(19000) As Byte", "Start:", "Done: Goto Done"}, {},
               "Variables do not fit in memory: MAP of page 0 would take $8000-$CA37, outside the variable "
               "memory $8000-$C03F in 1"},
        // The next variable after 30000 bytes would land in the system area.
        TooBig{"next", {"Dim A(16000) As Byte", "Dim B(448) As Byte", "Dim C As Int", "Start:", "Done: Goto Done"}, {},
               "Variables do not fit in memory: C of page 0 would take $C040-$C041"},
        // Page 1 continues after page 0 and runs over.
        TooBig{"page1",
               {"#Imports 1,\"page1.msxproj\"", "Dim A(16000) As Byte", "Start:", "  CallPage 1,Sub1",
                "Done: Goto Done"},
               {"Dim B(500) As Byte", "Sub1:", "  Return"},
               "Variables do not fit in memory: B of page 1 would take $BE80-$C073, outside the variable memory "
               "$8000-$C03F; a page whose variables may share memory through SetVarsPage can start them with "
               "#SetVarAddress=$8000 in 1 (page 1: "}),
    [](const ::testing::TestParamInfo<TooBig>& info) { return std::string(info.param.name); });

}  // namespace
