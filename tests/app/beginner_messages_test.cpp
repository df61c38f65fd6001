// What a newcomer's first mistakes print: each message names the word,
// variable or line at fault and says what the language writes instead, in
// the "<message> in <line>" form of every compile error.
#include <gtest/gtest.h>

#include <string>

#include "build_support.h"

namespace {

using build_test::ProgramRun;

// Adds nothing to build_test::ProjectFolderTest: the tests use its Write and BuildSource, and
// BuildSource gives a ProgramRun whose code is the exit status and whose out is the text the build
// printed.
class BeginnerMessages : public build_test::ProjectFolderTest {};

// One program text and the line it must print: the first test expects that line as the very last
// of the output, the second expects it anywhere as a warning line.
struct Refused {
  // Program text with CRLF line ends; without written line numbers, the "in" part of a message
  // counts these lines from 1.
  const char* source;
  const char* message;  // the build's last line
};

// Every refused program must exit with code 1 and end its output with the case's message as a
// whole line.
TEST_F(BeginnerMessages, RefusedProgramsSayWhatIsWrongAndWhere) {
  // Where a program writes line numbers, the "in" part names the written number, not the position.
  // In "10 Dim A As Int\r\n20 If A = 1 Then 10" the error lies on the second line yet reads "in
  // 20". Without numbers, "Pirnt" on the third line reads "in 3".
  const Refused cases[] = {
      {"Start:\r\n  Print \"HI\"\r\nPirnt \"HELLO\"\r\n", "Syntax Error: Pirnt is not a statement in 3"},
      {"Dim Score As Int\r\nStart:\r\n  Scroe = 10\r\n", "Variable not declared: Scroe in 3"},
      {"Dim N As Int\r\nStart:\r\n  N = Scroe + 1\r\n", "Variable not declared: Scroe in 3"},
      {"Dim N As Int\r\nStart:\r\n  N = Scroe - 1\r\n", "Variable not declared: Scroe in 3"},
      {"Start:\r\n  Next\r\n", "Next without For in 2"},
      {"Dim I As Int\r\nStart:\r\n  Next I\r\n", "Variable not corresponding: Next I without For in 3"},
      {"Dim I, J As Int\r\nStart:\r\n  For I = 1 To 2\r\n  For J = 1 To 2\r\n  Next J,I\r\n",
       "Next takes one variable: write Next J and Next I as two statements in 5"},
      {"Dim I, J, K As Int\r\nStart:\r\n  Next K, J, I\r\n",
       "Next takes one variable: write Next K, Next J and Next I as 3 statements in 3"},
      {"Dim X, S As Int\r\nStart:\r\n  X = (S > 5)\r\n",
       "A comparison is no value outside If: (S > 5) (write If S > 5 Then X = -1 Else X = 0) in 3"},
      {"Dim X, S As Int\r\nStart:\r\n  X = S = 5\r\n",
       "A comparison is no value outside If: S = 5 (write If S = 5 Then X = -1 Else X = 0) in 3"},
      {"Dim X, S As Int\r\nStart:\r\n  X = (S <> 5) + 1\r\n", "A comparison is no value outside If: (S <> 5)+1 in 3"},
      {"Dim S As Int\r\nStart:\r\n  Poke 49152,S>=5\r\n", "A comparison is no value outside If: S >= 5 in 3"},
      {"Dim S As Int\r\nStart:\r\n  Print S < 5\r\n", "A comparison is no value outside If: S < 5 in 3"},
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
    // Streaming the source into the failure tells which of the cases broke.
    EXPECT_EQ(run.code, 1) << c.source;
    // Framing the message with newlines on both sides makes it match only a whole last line. The
    // output must end with "\n" right after the message, and a longer line that merely ends with
    // the same words is not taken for it.
    std::string last = "\n" + std::string(c.message) + "\n";
    // The size test comes first because compare with a start position past the end of out would
    // throw std::out_of_range instead of failing the expectation.
    EXPECT_TRUE(run.out.size() >= last.size() && run.out.compare(run.out.size() - last.size(), last.size(), last) == 0)
        << c.message << "\n---\n"
        << run.out;
  }
}

// What a part accepts is built; a value the hardware or the routine cannot
// use is pointed out on a line of its own, and the build succeeds.
TEST_F(BeginnerMessages, AcceptedOddValuesBuildWithAWarning) {
  // Each of these builds must succeed. Register 16 warns as register 0 because its low four bits,
  // 16 & 15, are 0, while 14 and 15 get the joystick port message instead.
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
      {"Dim X As Int\r\nStart:\r\n  If X Then\r\n  Print 1\r\n",
       "Warning: Then is followed by no statement: nothing runs when the condition holds in 3"},
      {"Dim X As Int\r\nStart:\r\n  If X = 1 Then Else Print 2\r\n",
       "Warning: Then is followed by no statement: nothing runs when the condition holds in 3"},
      {"10 Dim X As Int\r\n20 If X Then\r\n30 Goto 30\r\n",
       "Warning: Then is followed by no statement: nothing runs when the condition holds in 20"},
  };
  for (const Refused& c : cases) {
    ProgramRun run = BuildSource(c.source);
    // Printing out next to the source shows any error that turned the build into a failure.
    EXPECT_EQ(run.code, 0) << c.source << run.out;
    // Unlike the refused cases, the warning may be followed by more output, so it is looked for
    // anywhere as a whole line.
    EXPECT_NE(run.out.find("\n" + std::string(c.message) + "\n"), std::string::npos) << c.message << "\n---\n"
                                                                                    << run.out;
  }
  // Values inside the ranges and a layout without overlay say nothing.
  for (const char* source : {"Start:\r\n  Sound 13,1\r\n  Screen 2\r\n  Circle (128,96),16383,15\r\n",
                             "Dim X As Int\r\nStart:\r\n  If X Then Print 1 Else Print 2\r\n  If X Then : X = 1\r\n",
                             "#LenStrings = 31\r\nDim S As String\r\n#LenStrings = 31\r\nDim A As Byte\r\n"
                             "#SetVarAddress = $9000\r\nDim B As Byte\r\nStart:\r\n"}) {
    // Each source sits just inside a warned case. Register 13 and radius 16383 are the tops of
    // their ranges, and Then followed by a statement or by ":" gives no warning. A #LenStrings
    // repeated with the same value after a STRING is accepted, and so is B placed by
    // #SetVarAddress = $9000.
    ProgramRun run = BuildSource(source);
    EXPECT_EQ(run.code, 0) << run.out;
    // The leading newline makes "Warning:" match only at the start of a line.
    EXPECT_EQ(run.out.find("\nWarning:"), std::string::npos) << run.out;
  }
}

// The page is fixed when the program is built: a variable or a sum cannot
// choose it, and the build stops naming what was written, not at a label
// looked for in page 0.
TEST_F(BeginnerMessages, APageChosenByAVariableIsPointedOut) {
  // The imported page does hold Sub1, so a label lookup would succeed; the build must still stop,
  // on the page written as a variable or a sum.
  Write("page1.msxproj", "Sub1:\r\n  Return\r\n");
  for (const char* statement : {"CallPage P,Sub1", "JumpPage P+1,Sub1"}) {
    ProgramRun run = BuildSource("#Imports 1,\"page1.msxproj\"\r\nDim P As Byte\r\nStart:\r\n  " +
                                 std::string(statement) + "\r\n");
    EXPECT_EQ(run.code, 1) << run.out;
    // Both statement words have eight letters, so the first 8 characters give the word, and the
    // page runs from index 9 up to the comma. "CallPage P,Sub1" has its comma at 10 and yields
    // "P"; "JumpPage P+1,Sub1" has it at 12 and yields "P+1".
    std::string word(statement, 8), page(statement + 9, std::string(statement).find(',') - 9);
    // For the first statement this is "\nCallPage needs a written page number: P in 4\n".
    std::string error = "\n" + word + " needs a written page number: " + page + " in 4\n";
    EXPECT_NE(run.out.find(error), std::string::npos) << run.out;
    // The absence of "has no label" shows the build did not go on to look for Sub1 in page 0.
    EXPECT_EQ(run.out.find("has no label"), std::string::npos) << run.out;
  }
}

// A word of MSX-BASIC, a type or a limit is named with what this language
// writes: the operators in the grouping MSX-BASIC gives them, the function
// or the way to do without, the types and the limits in numbers.
TEST_F(BeginnerMessages, OtherBasicsWordsAndLimitsSayWhatToWrite) {
  const std::string declared = "Dim A, B, C, X As Int\r\nDim S As String\r\nDim P(2) As Int\r\nStart:\r\n  ";
  // Shared pieces of the expected messages: bits is the middle of the AND, OR and XOR advice.
  const std::string operators = "Syntax Error: ";
  const std::string bits = " works on the bits; ";
  std::string nested;
  for (int i = 0; i < 26; ++i) nested += "For A = 1 To 2\r\n";
  // std::string members let each case be built by concatenating the header and the shared pieces.
  const struct {
    std::string source, message;
  } cases[] = {
      {declared + "A = B*3 MOD 7", operators + "MOD is no operator of an expression: write (B*3) % 7 in 5"},
      {declared + "A = B + 2 * C MOD 3", operators + "MOD is no operator of an expression: write B + (2 * C) % 3 in 5"},
      {declared + "A = -B MOD 3", operators + "MOD is no operator of an expression: write (-B) % 3 in 5"},
      {declared + "Print B MOD 2", operators + "MOD is no operator of an expression: write B % 2 in 5"},
      // Its letters are no digits of a $ number.
      {declared + "A = B*$3 MOD 07", operators + "MOD is no operator of an expression: write (B*$3) % 07 in 5"},
      {declared + "A = $1G + 1", "Variable not declared: $1G (a $ number holds the digits 0 to 9 and A to F) in 5"},
      {declared + "A = B+1 AND 7",
       operators + "AND is no operator of an expression: write (B+1) & 7 (&" + bits + "And joins the comparisons of an If) in 5"},
      {declared + "A = B OR C AND 1",
       operators + "OR is no operator of an expression: write B | (C & 1) (|" + bits + "Or joins the comparisons of an If) in 5"},
      {declared + "A = P(0) XOR 2^(7-X)",
       operators + "XOR is no operator of an expression: write P(0) ~ (2^(7-X)) (~" + bits +
           "Xor joins the comparisons of an If) in 5"},
      {declared + "A = 3 \\ 2",
       operators + "\\ is no operator of an expression: write INT(3 / 2) (/ divides as a FLOAT; INT keeps the whole "
                   "part) in 5"},
      {declared + "A = B * 6 \\ 4",
       operators + "\\ is no operator of an expression: write INT(B * 6 / 4) (/ divides as a FLOAT; INT keeps the "
                   "whole part) in 5"},
      {declared + "A = LEN(S)",
       "Variable not declared: LEN (there is no LEN: PEEK reads a STRING's characters from the address GetAddressVar "
       "gives, up to the 0 byte after them, so a loop counts them) in 5"},
      {declared + "S = INKEY$",
       "Variable not declared: INKEY$ (there is no INKEY$: GETCHAR(0) gives the code of a typed key, 0 when none, and "
       "CHR makes it a text) in 5"},
      {declared + "S = CHR$(A)", "Variable not declared: CHR$ (the function is written CHR, without $) in 5"},
      {declared + "S = hex$(A)", "Variable not declared: hex$ (the function is written HEX, without $) in 5"},
      {declared + "S = STR$(A)", "Variable not declared: STR$ (the function is written STR, without $) in 5"},
      {declared + "S = MID$(S,2,1)",
       "Variable not declared: MID$ (there is no MID$: PEEK reads a STRING's characters from the address "
       "GetAddressVar gives) in 5"},
      {declared + "Let A = 1", operators + "an assignment is written without Let: A = 1 in 5"},
      {declared + "On A Goto Done\r\nDone: Goto Done",
       operators + "there is no On ... Goto: write one If for each value, as in If A = 1 Then Goto Done in 5"},
      {"10 Dim A As Byte\r\n20 On A Gosub 40,50\r\n30 Goto 30\r\n40 Return\r\n50 Return\r\n",
       operators + "there is no On ... Gosub: write one If for each value, as in If A = 1 Then Gosub 40 in 20"},
      {declared + "A = \"5\"", "Type mismatch: A is a number and \"5\" is a text: VAL(\"5\") makes it a number in 5"},
      {declared + "S = 5", "Type mismatch: S is a text and 5 is a number: STR(5) makes it a text in 5"},
      {"Dim D As Integer\r\nStart:\r\n", "Unknown variable type: Integer (a variable is Byte, Int, Float or String) in 1"},
      {"#LenStrings = 1\r\nStart:\r\n", "Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255, not 1 in 1"},
      {declared + "If A=1 Or A=2 Or A=3 Or A=4 Or A=5 Or A=6 Or A=7 Or A=8 Then A=0",
       "Too many comparisons: an If holds 7 comparisons at most in 5"},
      {"Dim A As Byte\r\n" + nested, "Too many nested FOR loops: 25 For loops may be open at once, one inside the other in 27"},
      {declared + "A = " + std::string(100, '(') + "B" + std::string(100, ')') + "+1",
       "Expression too complex: an expression holds 99 pairs of parentheses at most, those of calls and elements too "
       "in 5"},
  };
  for (const auto& c : cases) {
    // Each source gets a final CRLF so its last statement ends a line like the ones before it.
    build_test::ProgramRun run = BuildSource(c.source + "\r\n");
    EXPECT_EQ(run.code, 1) << c.source;
    std::string last = "\n" + c.message + "\n";
    // The same whole-last-line test as for the refused programs, with the size checked before
    // compare.
    EXPECT_TRUE(run.out.size() >= last.size() && run.out.compare(run.out.size() - last.size(), last.size(), last) == 0)
        << c.message << "\n---\n" << run.out;
  }
  // What the messages say to write builds.
  for (const char* advice : {"A = (B*3) % 7", "A = B + (2 * C) % 3", "A = (B+1) & 7", "A = P(0) ~ (2^(7-X))",
                             "A = INT(3 / 2)", "A = INT(B * 6 / 4)", "A = 1", "If A = 1 Then Goto Start",
                             "A = VAL(\"5\")", "S = STR(5)", "S = CHR(A)"}) {
    // Every suggested form is built after the same header, which declares A, B, C, X, S and P and
    // ends with Start:, so "If A = 1 Then Goto Start" finds its label.
    build_test::ProgramRun run = BuildSource(declared + advice + "\r\n");
    EXPECT_EQ(run.code, 0) << advice << run.out;
  }
  // A written text longer than 255 characters is compared by its first 255.
  build_test::ProgramRun run = BuildSource(declared + "If S = \"" + std::string(300, 'A') + "\" Then A = 1\r\n");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("\nWarning: a text of 300 characters in an If is compared by its first 255 in 5\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
