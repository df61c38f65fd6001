// What the language accepts builds, with a warning where the program may not
// do what it seems to; what it refuses is named with what to write instead.
// Each case says what the build printed before.
#include <gtest/gtest.h>

#include <string>

#include "build_support.h"

namespace {

using build_test::ProgramRun;

class CompilerAcceptance : public build_test::ProjectFolderTest {
 protected:
  static bool EndsWithLine(const std::string& out, const std::string& line) {
    std::string last = "\n" + line + "\n";
    return out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0;
  }
};

struct Built {
  const char* source;
  const char* warning;  // a line of the build's messages; empty: no warning at all
};

TEST_F(CompilerAcceptance, FormsOnceRefusedBuild) {
  Write("sub.msxproj", "Sub:\r\n  Return\r\n");
  const Built cases[] = {
      // Was: #LenStrings comes after the STRING S on line 1: write it before every Dim of a STRING.
      {"Dim S As String\r\n#LenStrings=7\r\nDim T As String\r\nStart:\r\n  T = S\r\n", ""},
      {"Dim S As String\r\n#LenStrings=15\r\nDim T As String\r\nStart:\r\n", ""},
      // Back up to the length of every STRING declared so far.
      {"Dim S(3) As String\r\n#LenStrings=7\r\n#LenStrings=15\r\nDim T As String\r\nStart:\r\n", ""},
      // Was: Syntax Error: the line after line 20 has no number (CLS).
      {"10 DIM A AS INT\r\n20 A=1\r\nCLS\r\n30 GOTO 30\r\n",
       "Warning: the line after line 20 has no number (CLS): it is built as part of line 20 in 20"},
      {"10 DIM A AS INT\r\n20 A=1\r\nPRINT\"A B\":A=2\r\n30 GOTO 30\r\n",
       "Warning: the line after line 20 has no number (PRINT\"A B\":A=2): it is built as part of line 20 in 20"},
      {"CLS\r\n10 GOTO 10\r\n",
       "Warning: the first line has no number (CLS): it is built ahead of the first numbered line in 1"},
      // Was: Page 0000000001 is not imported by #Imports.
      {"#Imports 1,\"sub.msxproj\"\r\nStart:\r\n  CallPage 0000000001,Sub\r\n  JumpPage 001,Sub\r\n", ""},
      {"#Imports 1,\"sub.msxproj\"\r\nStart:\r\n  CallPage 000000000000000000000000000000000000000000000000000000000"
       "00000000000000000001,Sub\r\n",
       ""},
  };
  for (const Built& c : cases) {
    ProgramRun run = BuildSource(c.source);
    EXPECT_EQ(run.code, 0) << c.source << run.out;
    if (*c.warning) {
      EXPECT_NE(run.out.find("\n" + std::string(c.warning) + "\n"), std::string::npos) << c.warning << "\n---\n"
                                                                                      << run.out;
    } else {
      EXPECT_EQ(run.out.find("Warning:"), std::string::npos) << run.out;
    }
  }
}

struct Refused {
  const char* source;
  const char* message;  // the build's last line
};

TEST_F(CompilerAcceptance, RefusalsNameWhatWasFoundAndWhatToWrite) {
  Write("sub.msxproj", "Sub:\r\n  Return\r\n");
  const Refused cases[] = {
      // A longer length would overrun the strings declared before it.
      {"Dim S As String\r\n#LenStrings=7\r\nDim T As String\r\n#LenStrings=15\r\nStart:\r\n",
       "#LenStrings comes after the STRING T on line 3: write it before every Dim of a STRING in 4"},
      // A blank makes the first word a line number.
      {"10 DIM A AS INT\r\n20 A=1\r\nA = 2\r\n30 GOTO 30\r\n",
       "Syntax Error: the line after line 20 has no number (A = 2) in 20"},
      // Pages are judged by their value.
      {"#Imports 1,\"sub.msxproj\"\r\nStart:\r\n  CallPage 0002,Sub\r\n", "Page 2 is not imported by #Imports in 3"},
      {"#Imports 1,\"sub.msxproj\"\r\nStart:\r\n  JumpPage 10000000000,Sub\r\n",
       "Page 10000000000 is not imported by #Imports in 3"},
      // Was: Type mismatch.
      {"Dim H As Byte\r\nDim BX As Byte\r\nDim W As Int\r\nStart:\r\n  GetCollision H,BX,1,W,1,1,1,1,1\r\n",
       "GetCollision uses one type: BX is BYTE, W is INT in 5"},
      {"Dim H As Byte\r\nDim F As Float\r\nStart:\r\n  GetCollision H,F,1,1,1,1,1,1,1\r\n",
       "Type mismatch: GetCollision takes BYTE or INT variables: F is FLOAT in 4"},
      {"Dim S As String\r\nDim N As Int\r\nStart:\r\n  S = \"SCORE \" + N\r\n",
       "Type mismatch: + joins two texts, and N is a number: STR(N) makes it a text in 4"},
      {"Dim S As String\r\nDim N As Int\r\nStart:\r\n  S = N + S\r\n",
       "Type mismatch: + joins two texts, and N is a number: STR(N) makes it a text in 4"},
      // Was: Variable not declared (with no name).
      {"Dim H As Byte\r\nDim X As Byte\r\nStart:\r\n  GetCollision H,X+1,1,1,1,1,1,1,1\r\n",
       "GetCollision takes a variable or a number, not the expression X+1: compute it into a variable first in 4"},
      {"Dim I As Int\r\nStart:\r\n  If I == 1 Then Goto Start\r\n", "Syntax Error: == is written = here: If I = 1 in 3"},
      {"Dim I As Int\r\nStart:\r\n  If I != 1 Then Goto Start\r\n", "Syntax Error: != is written <> here: If I <> 1 in 3"},
      {"Dim I As Int\r\nStart:\r\n  If I = 1 && I = 2 Then Goto Start\r\n",
       "Syntax Error: && is written And here: If I = 1 And I = 2 in 3"},
      {"Dim I As Int\r\nStart:\r\n  I = 5 AND 3\r\n",
       "Syntax Error: AND is no operator of an expression: write 5 & 3 (& works on the bits; And joins the "
       "comparisons of an If) in 3"},
      {"Dim I As Int\r\nStart:\r\n  I = I or 3\r\n",
       "Syntax Error: OR is no operator of an expression: write I | 3 (| works on the bits; Or joins the "
       "comparisons of an If) in 3"},
      // MSX-BASIC's XOR takes the sum, as its grouping has it.
      {"Dim I As Int\r\nStart:\r\n  I = 1 + I Xor 3\r\n",
       "Syntax Error: XOR is no operator of an expression: write (1 + I) ~ 3 (~ works on the bits; Xor joins the "
       "comparisons of an If) in 3"},
      {"Dim I As Int\r\nStart:\r\n  I = 7 MOD 3\r\n", "Syntax Error: MOD is no operator of an expression: write 7 % 3 in 3"},
      {"Dim I As Int\r\nStart:\r\n  I = NOT I\r\n",
       "Syntax Error: NOT is no operator of an expression: compare with 0 in an If (If I = 0), or turn the bits "
       "over with I ~ -1 in 3"},
      // Was: Variable not declared: NotI.
      {"Dim I As Int\r\nStart:\r\n  If Not I Then Goto Start\r\n",
       "Syntax Error: there is no Not in a condition: write the opposite comparison, as in If I = 0 for If Not I "
       "in 3"},
      // Names that merely hold these words stay names.
      {"Dim I As Int\r\nStart:\r\n  I = Band + 1\r\n", "Variable not declared: Band in 3"},
  };
  for (const Refused& c : cases) {
    ProgramRun run = BuildSource(c.source);
    EXPECT_EQ(run.code, 1) << c.source;
    EXPECT_TRUE(EndsWithLine(run.out, c.message)) << c.message << "\n---\n" << run.out;
  }
  // A variable named Not is compared as any other.
  ProgramRun run = BuildSource("Dim Not As Int\r\nStart:\r\n  If Not = 1 Then Goto Start\r\n");
  EXPECT_EQ(run.code, 0) << run.out;
}

// A page after the first runs from the label that CallPage or JumpPage
// names: a value given by a Dim above its first label is never stored.
TEST_F(CompilerAcceptance, AValueThatAPageNeverStoresIsPointedOut) {
  const std::string main = "#Imports 1,\"sub.msxproj\"\r\nStart:\r\n  CallPage 1,Show\r\n";
  Write("sub.msxproj", "' the lives\r\nDim Lives As Byte = 3\r\nDim Name As String = \"A\"\r\nShow:\r\n  Return\r\n");
  ProgramRun run = BuildSource(main);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("\nWarning: DIM Lives AS Byte = 3 never stores its value: page 1 is entered at a label by "
                         "CallPage or JumpPage; give the value after the label in 2 (page 1)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nWarning: DIM Name AS String = \"A\" never stores its value"), std::string::npos) << run.out;
  // After the label the line runs on every call; on the first page it runs at the start.
  Write("sub.msxproj", "Dim Count As Byte\r\nShow:\r\n  Dim Lives As Byte = 3\r\n  Return\r\n");
  run = BuildSource("Dim Score As Int = 5\r\n" + main);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("Warning:"), std::string::npos) << run.out;
}

}  // namespace
