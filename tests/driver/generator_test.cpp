/*
 * Tests how the generator turns preprocessed source into a page's assembly: the frame of
 * placeholder lines around a page, the per-line source marks, label and DATA layout, stopping at
 * the first error, and which state each new build clears. The generator reads page, target,
 * optimisation and player globals, so the fixture resets them before every test. The instruction
 * tables are loaded once per suite, because later assembly, such as the measuring pass and
 * AssembleProgram, needs them.
 */
#include "driver/generator.h"

#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "driver/batch_build.h"
#include "core/compiler_state.h"
#include "core/frontend.h"
#include "core/globals.h"
#include "core/library_files.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"

using namespace core;
using namespace driver;

namespace {

class Generator : public CompilerStateTest {
 protected:
  // Loads the assembler's tables once for the whole suite, after the base state is set up.
  static void SetUpTestSuite() {
    CompilerStateTest::SetUpTestSuite();
    assembler::LoadInstructionAndKeyTables();
  }
  // Each test starts on main page 0, for target 0, unoptimised and with neither player imported.
  void SetUp() override {
    CompilerStateTest::SetUp();
    g_currentPage = 0;
    g_target = 0;
    g_optimizeAsm = false;
    g_musicPlayerImported = g_effectPlayerImported = false;
  }
  // The frame's lines with the creation time masked.
  static std::vector<String> FrameLines() {
    std::vector<String> lines = SplitLines(ProgramFrame());
    for (String& l : lines)
      if (StartsWith(l, u"; File created: ")) l = u"; File created: <time>";
    return lines;
  }
};

// The eight lines every frame starts with, on the main page and on other pages alike, so the org
// line is always at index 8.
const std::vector<String> kHead = {u"", u"; Compiler For Computer MSX", u"", u"", u"; File created: <time>", u"", u"",
                                   u"@EQUINCLUDE@"};

// Takes the first vector by value, appends the second to it and returns it, so neither argument is
// changed.
std::vector<String> Join(std::vector<String> a, const std::vector<String>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Generator, FrameOfTheMainPage) {
  EXPECT_EQ(FrameLines(), Join(kHead, {u"org 0x4000", u"", u"@ROMHEADER@", u"@CALLINTR@", u"@PAGESHEADER@",
                                       u"@CALLWYZPLAYER@", u"", u"@CALLMYPLAYER@", u"", u"@INCLUDES@", u"", u"start:",
                                       u"", u"@HEADERINCLUDE@", u"@INCLUDERAND@"}));
  // With target 1, a "JP start" line follows @ROMHEADER@; index 10 is @ROMHEADER@ because it comes
  // after the eight head lines, the org line and a blank.
  g_target = 1;
  std::vector<String> disk = FrameLines();
  EXPECT_EQ(disk[10], u"@ROMHEADER@");
  EXPECT_EQ(disk[11], u"JP start");
  EXPECT_EQ(disk[12], u"");
  EXPECT_EQ(disk[13], u"@CALLINTR@");
}

TEST_F(Generator, FrameOfOtherPages) {
  g_currentPage = 3;
  // Other pages get only the org line, includes and the random include; the page number stands in
  // front of "x4000".
  EXPECT_EQ(FrameLines(), Join(kHead, {u"org 3x4000", u"", u"@INCLUDES@", u"", u"@INCLUDERAND@"}));
  g_currentPage = 12;
  // Index 8 is the org line after the head, here with a two-digit page.
  EXPECT_EQ(FrameLines()[8], u"org 12x4000");
}

TEST_F(Generator, TheFrameRequiresTheThreeCommonLibraryFilesFirst) {
  ProgramFrame();
  // Starting from a fresh state, the frame alone requires exactly these three files, in this
  // order.
  ASSERT_EQ(g_libraryFileCount, 3);
  EXPECT_EQ(g_libraryFiles[0], u"func\\f32\\consts.z80");
  EXPECT_EQ(g_libraryFiles[1], u"func\\f32\\f32constants.z80");
  EXPECT_EQ(g_libraryFiles[2], u"func\\f32\\pushpop.z80");
}

// The text without the marks of its source lines.
String WithoutMarks(const String& text) {
  String out;
  // Keeps every line that is not a source mark and ends each one with CRLF again.
  for (const String& line : SplitText(text, u"\r\n"))
    if (!IsSourceMark(line)) out += line + u"\r\n";
  return out;
}

TEST_F(Generator, BodyLinesLabelsAndTheEndOfTheMainPage) {
  String marked = GenerateProgramAssembly(PreprocessSource(u"Loop:\r\nGoto Loop\r\nPRINT \"a\xFE\"\r\n"));
  // The generated text is also left as the assembler's source text.
  EXPECT_EQ(assembler::g_asmSourceText, marked);
  // Each source line's code starts with its mark; the end code names no line.
  EXPECT_NE(marked.find(u";@@LINE 1\r\nLAB_Loop:\r\n\r\n;@@LINE 2\r\njp LAB_Loop\r\n"), String::npos);
  EXPECT_NE(marked.find(u";@@LINE 0\r\n"), String::npos);
  String text = WithoutMarks(marked);
  EXPECT_FALSE(g_compileErrorFlag);
  EXPECT_NE(text.find(u"LAB_Loop:\r\n\r\njp LAB_Loop\r\n\r\n"), String::npos);
  // A character 254 in a text is a character of the text.
  EXPECT_NE(text.find(u"defb 'a\xFE', 0\r\n"), String::npos);
  EXPECT_NE(text.find(u"PROGRAM_END:"), String::npos);
  // All four placeholders are filled or removed by the time generation ends.
  for (const char16_t* placeholder : {u"@EQUINCLUDE@", u"@ROMHEADER@", u"@INCLUDES@", u"@INCLUDERAND@"})
    EXPECT_EQ(text.find(placeholder), String::npos) << platform::ToPrintable(placeholder);
}

// Execution jumps over a run of DATA lines; RESTORE labels and the start-up
// pointer name its first byte.
TEST_F(Generator, DataRunsAreJumpedOverAndTheMainPageStartsAtTheFirstTable) {
  String text = WithoutMarks(GenerateProgramAssembly(
      PreprocessSource(u"5 DIM A AS BYTE\r\n10 READB A\r\n20 DATAB 1,2\r\n30 DATAI 3\r\n40 PRINT 1\r\n50 DATAS \"X\"\r\n")));
  String body = text.substr(text.find(u"start:"));
  size_t pointer = body.find(u"ld hl,datatable_first\r\nld ($f6c8),hl\r\n");
  size_t firstRead = body.find(u"LAB10:");
  EXPECT_LT(pointer, firstRead);
  EXPECT_NE(body.find(u"jp label_0\r\nLAB20:\r\n\r\ndatatable_first:\r\ndefb 1,2\r\n\r\nLAB30:\r\n\r\n"
                      u"defb 3,0\r\n\r\nlabel_0:\r\nLAB40:"),
            String::npos);
  // The second run, after the PRINT, gets the next numbered label.
  EXPECT_NE(body.find(u"jp label_1\r\nLAB50:\r\n\r\ndefb 'X',0\r\n\r\nlabel_1:\r\n"), String::npos);
}

TEST_F(Generator, PagesWithoutDataLeaveThePointerAlone) {
  String text = GenerateProgramAssembly(PreprocessSource(u"10 PRINT 1\r\n"));
  EXPECT_EQ(text.find(u"datatable_first"), String::npos);
  EXPECT_FALSE(g_compileErrorFlag);
  // On page 1 the table is still written but no pointer load is emitted.
  g_currentPage = 1;
  text = GenerateProgramAssembly(PreprocessSource(u"10 DATAB 1\r\n"));
  EXPECT_NE(text.find(u"datatable_first:"), String::npos);
  EXPECT_EQ(text.find(u"ld hl,datatable_first"), String::npos);
}

TEST_F(Generator, RestoreWithoutALineNeedsDataInThePage) {
  GenerateProgramAssembly(PreprocessSource(u"10 PRINT 1\r\n20 RESTORE\r\n"));
  EXPECT_EQ(g_consoleText.text, u"RESTORE without DATA in 20\r\n");
}

TEST_F(Generator, CompilationStopsAfterTheFirstError) {
  String text = GenerateProgramAssembly(PreprocessSource(u"A:\r\nNOTHING\r\nB:\r\n"));
  EXPECT_TRUE(g_compileErrorFlag);
  // The label before the bad line is compiled; the one after it is not.
  EXPECT_NE(text.find(u"LAB_A:"), String::npos);
  EXPECT_EQ(text.find(u"LAB_B:"), String::npos);
  // FirstError carries no line; the console adds " in 2".
  EXPECT_EQ(FirstError(), u"Syntax Error: NOTHING is not a statement");
  EXPECT_EQ(g_consoleText.text, u"Syntax Error: NOTHING is not a statement in 2\r\n");
}

// A page of 20,000 statement lines builds, and a message names its line
// where the lines it became run past the first 20,000.
TEST_F(Generator, TwentyThousandStatementLinesBuildAndNameTheirLines) {
  String page = u"Dim A As Byte\r\n";
  for (int i = 2; i < 20000; ++i) page += u"L" + IntToText(i) + u": A=1\r\n";
  GenerateProgramAssembly(PreprocessSource(page + u"NOTHING\r\n"));
  EXPECT_EQ(g_consoleText.text, u"Syntax Error: NOTHING is not a statement in 20000\r\n");
  // Clears the error flag and tables so the second build starts afresh.
  ResetBuildState();
  ConsoleClear();
  String text = GenerateProgramAssembly(PreprocessSource(page + u"Done: Goto Done\r\n"));
  EXPECT_FALSE(g_compileErrorFlag) << platform::ToPrintable(g_consoleText.text);
  EXPECT_NE(text.find(u"LAB_Done:"), String::npos);
}

TEST_F(Generator, VariablesOfThePageStartAtTheirBaseOnEveryRun) {
  GenerateProgramAssembly(PreprocessSource(u"Dim A As Int\r\nDim B As Byte\r\n"));
  // An INT of two bytes plus a BYTE gives 3, and the next offset is back to 0 afterwards.
  EXPECT_EQ(g_variableAreaLength, 3);
  EXPECT_EQ(g_nextVariableOffset, 0);
}

TEST_F(Generator, TheMeasuringAssemblyRecordsThePageLength) {
  g_currentPage = 1;
  // The -1 shows whether the measuring pass wrote a length.
  assembler::g_pageLengths[1] = -1;
  GenerateProgramAssembly(PreprocessSource(u"X:\r\n"));
  int frame = assembler::g_pageLengths[1];
  EXPECT_GE(frame, 0);
  GenerateProgramAssembly(PreprocessSource(u"X:\r\nGoto X\r\n"));
  // Adding "Goto X" lengthens the page by the three bytes of its jp.
  EXPECT_EQ(assembler::g_pageLengths[1], frame + 3);
  EXPECT_FALSE(assembler::g_asmMeasureOnly);
}

// A build in the same process finds no label of an earlier build, in any of
// the sixteen pages: an old address would still answer CallPage.
TEST_F(Generator, EveryBuildStartsWithNoPageLabels) {
  driver::ResetBuildState();  // the labels of the tests before this one go first
  for (int page = 0; page < assembler::kPageCount; ++page) {
    g_currentPage = page;
    assembler::g_asmSourceText = u"LAB_OLD:\r\nNOP\r\n";
    assembler::AssembleProgram();
    // Each page's run leaves exactly the one label LAB_OLD.
    EXPECT_EQ(assembler::g_pageLabelCounts[static_cast<size_t>(page)], 1) << page;
  }
  driver::ResetBuildState();
  for (int page = 0; page < assembler::kPageCount; ++page)
    EXPECT_EQ(assembler::g_pageLabelCounts[static_cast<size_t>(page)], 0) << page;
}

// A build whose program sets no string length has the default one, whatever
// an earlier build in the same process set.
TEST_F(Generator, EveryBuildStartsWithTheDefaultStringLength) {
  driver::ResetBuildState();
  // #LenStrings sets the length to 63 for this build only; after the reset it is back to 15.
  GenerateProgramAssembly(PreprocessSource(u"#LenStrings = 63\r\nDim S As String\r\n"));
  EXPECT_EQ(g_maxStringLength, 63);
  driver::ResetBuildState();
  EXPECT_EQ(g_maxStringLength, 15);
}

}  // namespace
