// A user interrupt routine and the main loop both compute integer, float and
// string expressions for thousands of interrupts; neither ever sees a wrong
// result, because the routine's wrapper keeps the fixed RAM of the code it
// interrupts as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace {

using e2e::Program;

// Variables from $8000: BAD, IBAD, N, LOOPS (INT each), then the rest.
const std::vector<std::string> kDeclarations = {
    "Dim BAD As Int",          "Dim IBAD As Int",         "Dim N As Int",           "Dim LOOPS As Int",
    "Dim A As Int",            "Dim B As Int = 100",      "Dim C As Int = 200",     "Dim F As Float",
    "Dim G As Float = 1.5",    "Dim H As Float = 2.25",   "Dim S As String",        "Dim T As String = \"ABC\"",
    "Dim U As String = \"DEF\"", "Dim D As Int",          "Dim E As Int = 3",       "Dim K As Int = 4",
    "Dim FI As Float",         "Dim FJ As Float = 0.5",   "Dim SI As String",       "Dim SJ As String = \"XY\""};

struct Routine {
  const char* name;
  std::vector<std::string> mainLoop, routine;
};

// page: where the routine is; startedFromPage1: StartInterrupt runs in page 1.
std::vector<std::string> ProgramLines(const Routine& r, int page, bool startedFromPage1) {
  // Builds the main project for one Routine. The page 1 import is added when the routine lives
  // there or when StartInterrupt runs there, and the Tick body is written here only for page 0.
  std::vector<std::string> lines;
  if (page == 1 || startedFromPage1) lines.push_back("#Imports 1,\"page1.msxproj\"");
  lines.insert(lines.end(), kDeclarations.begin(), kDeclarations.end());
  lines.push_back("Start:");
  // Started from page 1, the Setup routine in page1.msxproj does the StartInterrupt 0,Tick, so
  // page 0 starts nothing itself.
  if (startedFromPage1) lines.push_back("  CallPage 1,Setup");
  else lines.push_back("  StartInterrupt " + std::to_string(page) + ",Tick");
  lines.push_back("Again:");
  for (const std::string& l : r.mainLoop) lines.push_back("  " + l);
  // Counting stops at 30000, so LOOPS stays inside the INT range however long the run; the test
  // only needs more than 500.
  lines.push_back("  If LOOPS < 30000 Then LOOPS = LOOPS + 1");
  lines.push_back("  Goto Again");
  // With the routine in page 1, Tick is written into page1.msxproj by the test instead.
  if (page == 0) {
    lines.push_back("Tick:");
    for (const std::string& l : r.routine) lines.push_back("  " + l);
    // N counts interrupts handled; it is the third word from $8000.
    lines.push_back("  N = N + 1");
    lines.push_back("  Return");
  }
  return lines;
}

// Expected results from the initial values: 100*3 + 200*5 = 1300, then 1.5*4 + 2.25 = 8.25, and
// "ABC" + "DEF".
const std::vector<std::string> kMainInt = {"A = B*3 + C*5", "If A <> 1300 Then BAD = BAD + 1"};
const std::vector<std::string> kMainFloat = {"F = G*4 + H", "If F <> 8.25 Then BAD = BAD + 1"};
const std::vector<std::string> kMainString = {"S = T + U", "If S <> \"ABCDEF\" Then BAD = BAD + 1"};
// Routine side: 3*7 + 4*11 = 21 + 44 = 65, 0.5*3 + 0.5 = 2, and "XY" + "Z"; each uses variables
// the main loop does not touch.
const std::vector<std::string> kTickInt = {"D = E*7 + K*11", "If D <> 65 Then IBAD = IBAD + 1"};
const std::vector<std::string> kTickFloat = {"FI = FJ*3 + FJ", "If FI <> 2 Then IBAD = IBAD + 1"};
const std::vector<std::string> kTickString = {"SI = SJ + \"Z\"", "If SI <> \"XYZ\" Then IBAD = IBAD + 1"};

// Concatenates the lists in order, so a mixed loop runs the int, then float, then string lines.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class InterruptOnMsx : public ::testing::TestWithParam<Routine> {};

TEST_P(InterruptOnMsx, NeitherSideSeesAWrongResult) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  const Routine& r = GetParam();
  e2e::ProgramFolder folder(std::string("interrupt_") + r.name);
  // "mixed_from_page1" also contains "page1", so paged is true for both page-1 cases. Only
  // fromPage1 tells them apart, and the routine's page is 1 just for "mixed_page1".
  const bool paged = std::string(r.name).find("page1") != std::string::npos;
  const bool fromPage1 = std::string(r.name).find("from_page1") != std::string::npos;
  folder.Write("demo.msxproj", Program(ProgramLines(r, paged && !fromPage1 ? 1 : 0, fromPage1)));
  if (fromPage1) {
    // Setup returns after starting the interrupt, so the main loop in page 0 goes on.
    folder.Write("page1.msxproj", Program({"Setup:", "  StartInterrupt 0,Tick", "  Return"}));
  } else if (paged) {
    // Same Tick body as the page-0 form in ProgramLines, placed in page 1.
    std::vector<std::string> page1 = {"Tick:"};
    for (const std::string& l : r.routine) page1.push_back("  " + l);
    page1.push_back("  N = N + 1");
    page1.push_back("  Return");
    folder.Write("page1.msxproj", Program(page1));
  }
  std::string output;
  ASSERT_EQ(folder.Build(output), 0) << output;
  // 50 s of emulated time: about 3000 interrupts.
  ASSERT_EQ(folder.Run(paged ? "--romtype KonamiSCC" : "", "50 32768 8", output), 0) << output;
  std::vector<int> peek = e2e::OutputValues(output, "peek", 16);
  ASSERT_EQ(peek.size(), 8u) << output;
  // Words at 0, 2, 4 and 6 are BAD, IBAD, N and LOOPS, in the order kDeclarations gives them.
  EXPECT_EQ(e2e::WordAt(peek, 0), 0) << "wrong results in the main loop\n" << output;
  EXPECT_EQ(e2e::WordAt(peek, 2), 0) << "wrong results in the interrupt routine\n" << output;
  EXPECT_GT(e2e::WordAt(peek, 4), 2000) << "interrupts counted\n" << output;
  EXPECT_GT(e2e::WordAt(peek, 6), 500) << "main loops counted\n" << output;
}

// Each test is named after its Routine's name, which also names its folder.
INSTANTIATE_TEST_SUITE_P(
    Programs, InterruptOnMsx,
    ::testing::Values(Routine{"int", kMainInt, kTickInt}, Routine{"float", kMainFloat, kTickFloat},
                      Routine{"string", kMainString, kTickString},
                      Routine{"mixed", Join({kMainInt, kMainFloat, kMainString}),
                              Join({kTickInt, kTickFloat, kTickString})},
                      // The routine in page 1, reached from page 0's wrapper.
                      Routine{"mixed_page1", Join({kMainInt, kMainFloat, kMainString}),
                              Join({kTickInt, kTickFloat, kTickString})},
                      // The routine in page 0, started from page 1: the
                      // wrapper in page 1 maps page 0 for the call.
                      Routine{"mixed_from_page1", Join({kMainInt, kMainFloat, kMainString}),
                              Join({kTickInt, kTickFloat, kTickString})}),
    [](const ::testing::TestParamInfo<Routine>& info) { return std::string(info.param.name); });

}  // namespace
