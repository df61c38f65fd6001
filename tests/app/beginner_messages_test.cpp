// What a newcomer's first mistakes print: each message names the word,
// variable or line at fault and says what the language writes instead, in
// the "<message> in <line>" form of every compile error.
#include <gtest/gtest.h>

#include <string>

#include "build_support.h"

namespace {

using build_test::ProgramRun;

class BeginnerMessages : public build_test::ProjectFolderTest {};

struct Refused {
  const char* source;
  const char* message;  // the build's last line
};

TEST_F(BeginnerMessages, RefusedProgramsSayWhatIsWrongAndWhere) {
  const Refused cases[] = {
      {"Start:\r\n  Print \"HI\"\r\nPirnt \"HELLO\"\r\n", "Syntax Error: Pirnt is not a statement in 3"},
      {"Dim Score As Int\r\nStart:\r\n  Scroe = 10\r\n", "Variable not declared: Scroe in 3"},
      {"Dim N As Int\r\nStart:\r\n  N = Scroe + 1\r\n", "Variable not declared: Scroe in 3"},
      {"Dim N As Int\r\nStart:\r\n  N = Scroe - 1\r\n", "Variable not declared: Scroe in 3"},
      {"Start:\r\n  Next\r\n", "Next without For in 2"},
      {"Dim I As Int\r\nStart:\r\n  Next I\r\n", "Variable not corresponding: Next I without For in 3"},
      {"Dim A As Int\r\nStart:\r\n  If A = 1 Then 30\r\n", "Syntax Error: Then needs a statement: Then Goto 30 in 3"},
      {"Dim A As Int\r\nStart:\r\n  If A = 1 Then Start\r\n",
       "Syntax Error: Then needs a statement: Then Goto Start in 3"},
      {"10 Dim A As Int\r\n20 If A = 1 Then 10\r\n", "Syntax Error: Then needs a statement: Then Goto 10 in 20"},
      {"Dim N As Int\r\nStart:\r\n  N = &HFF\r\n",
       "Variable not declared: &HFF (hexadecimal numbers are written $FF) in 3"},
      {"Dim N As Int\r\nStart:\r\n  N = 1 + &h1f\r\n",
       "Variable not declared: &h1f (hexadecimal numbers are written $1F) in 3"},
      {"Dim F As Float\r\nStart:\r\n  F = 1.5!\r\n",
       "Variable not declared: 1.5! (a number has no type sign: write 1.5) in 3"},
      {"Dim N As Int\r\nStart:\r\n  N = A$\r\n",
       "Variable not declared: A$ (a name has no type sign: declare it with Dim A As String and write A) in 3"},
      {"Dim S As String\r\nStart:\r\n  S = A$ + \"X\"\r\n",
       "Variable not declared: A$ (a name has no type sign: declare it with Dim A As String and write A) in 3"},
      {"Start:\r\nOut:\r\n  Goto Start\r\n",
       "Syntax Error: Out is a keyword, not a statement: a label needs another name in 2"},
      {"10 Dim A As Int\r\n20 A = 1\r\nA = 2\r\n30 Goto 30\r\n",
       "Syntax Error: the line after line 20 has no number (A = 2) in 20"},
      {"Print 1\r\n10 Goto 10\r\n", "Syntax Error: the first line has no number (Print 1) in 1"},
      {"10 Dim A As Int\r\n20\r\n30 Goto 30\r\n", "Syntax Error: line 20 has nothing after its number in 20"},
      // Strings declared before keep the old room: a longer copy would run over the next variable.
      {"Dim S As String\r\n#LenStrings = 31\r\nDim T As String\r\nStart:\r\n",
       "#LenStrings comes after the STRING S on line 1: write it before every Dim of a STRING in 2"},
      {"Dim F As Float\r\nStart:\r\n  F = 1.5E9999\r\n", "Number out of a FLOAT's range: 1.5E9999 in 3"},
      {"Start:\r\n  StartInterrupt 4294967296,Tick\r\nTick:\r\n  Return\r\n",
       "StartInterrupt: page 4294967296 does not exist (pages are 0 to 15) in 2"},
  };
  Write("page1.msxproj", "Sub1:\r\n  Return\r\n");
  for (const Refused& c : cases) {
    ProgramRun run = BuildSource(c.source);
    EXPECT_EQ(run.code, 1) << c.source;
    std::string last = "\n" + std::string(c.message) + "\n";
    EXPECT_TRUE(run.out.size() >= last.size() && run.out.compare(run.out.size() - last.size(), last.size(), last) == 0)
        << c.message << "\n---\n"
        << run.out;
  }
}

// What a part accepts is built; a value the hardware or the routine cannot
// use is pointed out on a line of its own, and the build succeeds.
TEST_F(BeginnerMessages, AcceptedOddValuesBuildWithAWarning) {
  const Refused cases[] = {
      {"Start:\r\n  Sound 14,1\r\n",
       "Warning: Sound register 14 is a joystick port of the sound chip, not a sound register (0 to 13) in 2"},
      {"Start:\r\n  Sound 15,1\r\n",
       "Warning: Sound register 15 is a joystick port of the sound chip, not a sound register (0 to 13) in 2"},
      {"Start:\r\n  Sound 16,1\r\n",
       "Warning: Sound register 16 is register 0: the sound chip has registers 0 to 15 and reads the low four "
       "bits in 2"},
      {"Start:\r\n  Screen 2\r\n  Circle (128,96),16384,15\r\n",
       "Warning: Circle radius 16384 is outside 0 to 16383: nothing is drawn in 3"},
      {"Start:\r\n  Screen 2\r\n  Circle (128,96),(-5),15\r\n",
       "Warning: Circle radius -5 is outside 0 to 16383: nothing is drawn in 3"},
      {"Dim A(100) As Byte\r\n#SetVarAddress = $8000\r\nDim B(100) As Byte\r\nStart:\r\n",
       "Warning: B lies over A (line 1): the #SetVarAddress of line 2 placed it there in 3"},
  };
  for (const Refused& c : cases) {
    ProgramRun run = BuildSource(c.source);
    EXPECT_EQ(run.code, 0) << c.source << run.out;
    EXPECT_NE(run.out.find("\n" + std::string(c.message) + "\n"), std::string::npos) << c.message << "\n---\n"
                                                                                    << run.out;
  }
  // Values inside the ranges and a layout without overlay say nothing.
  for (const char* source : {"Start:\r\n  Sound 13,1\r\n  Screen 2\r\n  Circle (128,96),16383,15\r\n",
                             "#LenStrings = 31\r\nDim S As String\r\n#LenStrings = 31\r\nDim A As Byte\r\n"
                             "#SetVarAddress = $9000\r\nDim B As Byte\r\nStart:\r\n"}) {
    ProgramRun run = BuildSource(source);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("\nWarning:"), std::string::npos) << run.out;
  }
}

// The page is fixed when the program is built: a variable or a sum cannot
// choose it, and the build stops naming what was written, not at a label
// looked for in page 0.
TEST_F(BeginnerMessages, APageChosenByAVariableIsPointedOut) {
  Write("page1.msxproj", "Sub1:\r\n  Return\r\n");
  for (const char* statement : {"CallPage P,Sub1", "JumpPage P+1,Sub1"}) {
    ProgramRun run = BuildSource("#Imports 1,\"page1.msxproj\"\r\nDim P As Byte\r\nStart:\r\n  " +
                                 std::string(statement) + "\r\n");
    EXPECT_EQ(run.code, 1) << run.out;
    std::string word(statement, 8), page(statement + 9, std::string(statement).find(',') - 9);
    std::string error = "\n" + word + " needs a written page number: " + page + " in 4\n";
    EXPECT_NE(run.out.find(error), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("has no label"), std::string::npos) << run.out;
  }
}

}  // namespace
