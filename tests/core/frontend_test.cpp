/*
 * Tests the front end that turns a page's text into normalised lines, one statement or label per
 * line ending in CR LF, with keywords marked as "_*word*_". PreprocessDirectives empties directive
 * lines and the lines of #IF TARGET sections a build does not keep. ExpandIncludeFiles puts the
 * lines of included project files in place of their statements. NormaliseLabelSource and
 * NormaliseNumberedSource split statements at colons, write labels, and fill g_sourceLineMap with
 * the input line, or BASIC line number, that each output line came from. PreprocessSource runs
 * every step on a whole page and sets g_labelMode.
 */
#include "core/frontend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "core/console.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/normalise.h"
#include "core/text_helpers.h"
#include "driver/init.h"

using namespace core;

namespace {

// Lines of a normalised text with the end of a label line shown as "|".
std::vector<String> Lines(const String& text) {
  // Every normalised text ends in CR LF, so splitting it yields no partial last line.
  EXPECT_TRUE(text.empty() || EndsWith(text, u"\r\n")) << "every line ends with CR LF";
  std::vector<String> lines = SplitLines(text);
  // Puts "|" where the label-end character is, so expected label lines can be written as plain
  // text.
  for (String& l : lines)
    for (char16_t& c : l)
      if (c == kLabelEndChar) c = u'|';
  return lines;
}

// Copies the first n entries of g_sourceLineMap, one per output line.
std::vector<int> MapEntries(size_t n) {
  std::vector<int> entries;
  for (size_t i = 0; i < n; ++i) entries.push_back(g_sourceLineMap[i]);
  return entries;
}

class FrontEnd : public ::testing::Test {
 protected:
  // The globals are set up once for the suite. SetUp then restores the target, the error flag and
  // the line counters before each test, since every call writes them.
  static void SetUpTestSuite() { driver::InitGlobals(); }
  void SetUp() override {
    g_target = 0;
    g_compileErrorFlag = false;
    g_currentSourceLine = 0;
    g_sourceLineCounter = 0;
    g_batchMode = false;
    ConsoleClear();
  }
};

}  // namespace

TEST_F(FrontEnd, LabelLineWithIfThenElse) {
  String out = NormaliseLabelSource(u"Loop: IF A=1 THEN B=2 ELSE B=3 ' done\r\n");
  EXPECT_EQ(Lines(out), (std::vector<String>{u"LAB_Loop|", u" _*if*_ A=1 _*then*_", u" B=2 ",
                                              u"_*else*_", u" B=3 ", u"_*endif*_"}));
  EXPECT_EQ(MapEntries(7), (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
}

// A label is taken only at the start of a line. "Done:" after CLS becomes "Done", a trailing colon
// is dropped, ":A=1" gives an empty label "LAB_", and a comment after a label leaves only the
// label. Colons and keywords inside strings, or inside a longer word such as PRINTER, stay as they
// are.
TEST_F(FrontEnd, LabelProgramLines) {
  struct Case {
    String line;
    std::vector<String> out;
  } cases[] = {
      {u"Start:", {u"LAB_Start|"}},
      {u"Start:PRINT 1", {u"LAB_Start|", u"_*print*_ 1"}},
      {u"Start: PRINT 1", {u"LAB_Start|", u" _*print*_ 1"}},
      {u"Start: ' just a label", {u"LAB_Start|"}},
      {u":A=1", {u"LAB_|", u"A=1"}},
      {u"A=1:B=2", {u"A=1", u"B=2"}},
      {u"PRINT \"a:b 'c PRINT\"", {u"_*print*_ \"a:b 'c PRINT\""}},
      {u"print 1:Print 2:PRINT 3", {u"_*print*_ 1", u"_*print*_ 2", u"_*print*_ 3"}},
      {u"PRINTER=XPRINT", {u"PRINTER=XPRINT"}},
      {u"A=1:", {u"A=1"}},
      {u"IF A THEN B=1:IF C THEN D=2", {u"_*if*_ A _*then*_", u" B=1", u"_*if*_ C _*then*_", u" D=2",
                                        u"_*endif*_"}},
      {u"CLS:Done:", {u"_*cls*_", u"Done"}},
      {u"dim a as byte", {u"_*dim*_ a _*as*_ byte"}},
      {u"#imports \"p1.msxproj\"", {u"_*#imports*_ \"p1.msxproj\""}},
      {u"Color=(1,2)", {u"_*color*_=(1,2)"}},  // "Color=" holds no word character run
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(NormaliseLabelSource(c.line)), c.out) << platform::ToPrintable(c.line);
  }
}

TEST_F(FrontEnd, LabelProgramMapCountsInputLinesEmptyOnesToo) {
  String out = NormaliseLabelSource(u"A=1\r\n\r\nB=2:C=3\r\n");
  EXPECT_EQ(Lines(out), (std::vector<String>{u"A=1", u"", u"B=2", u"C=3"}));
  EXPECT_EQ(MapEntries(4), (std::vector<int>{1, 2, 3, 3}));
}

// Each line number becomes a label "LABn", and GOTO and GOSUB targets become labels too, with
// leading zeros dropped: "060" gives LAB60 and "0" gives LAB0. A number after THEN is left as it
// is. g_sourceLineCounter ends at the line's number, and every output line maps to it.
TEST_F(FrontEnd, NumberedProgramLines) {
  struct Case {
    String line;
    std::vector<String> out;
    int number;
  } cases[] = {
      {u"10 GOTO 100", {u"LAB10|", u"_*goto*_ LAB100"}, 10},
      {u"15 GOSUB 200:GOTO 15", {u"LAB15|", u"_*gosub*_ LAB200", u"_*goto*_ LAB15"}, 15},
      {u"20 IF A THEN 30", {u"LAB20|", u"_*if*_ A _*then*_", u" 30", u"_*endif*_"}, 20},
      {u"25 ' comment", {u"LAB25|", u""}, 25},
      {u"30 A=1:B=2 ' x", {u"LAB30|", u"A=1", u"B=2"}, 30},
      {u"40 PRINT \"x:y\"", {u"LAB40|", u"_*print*_ \"x:y\""}, 40},
      {u"50 Start:A=1", {u"LAB50|", u"Start", u"A=1"}, 50},
      {u"060 GOTO 010:GOSUB  0", {u"LAB60|", u"_*goto*_ LAB10", u"_*gosub*_ LAB0"}, 60},
      {u"70 GOTO 0070", {u"LAB70|", u"_*goto*_ LAB70"}, 70},
  };
  for (const auto& c : cases) {
    String out = NormaliseNumberedSource(c.line);
    EXPECT_EQ(Lines(out), c.out) << platform::ToPrintable(c.line);
    EXPECT_EQ(g_sourceLineCounter, c.number);
    EXPECT_EQ(MapEntries(c.out.size()), std::vector<int>(c.out.size(), c.number));
  }
}

// An empty line is dropped. A line without a number, here REM, takes the last number seen, 10.
TEST_F(FrontEnd, NumberedProgramSkipsEmptyLinesAndKeepsTheLastNumber) {
  String out = NormaliseNumberedSource(u"10 A=1\r\n\r\nREM\r\n20 B=2");
  EXPECT_EQ(Lines(out), (std::vector<String>{u"LAB10|", u"A=1", u"REM", u"LAB20|", u"B=2"}));
  EXPECT_EQ(MapEntries(5), (std::vector<int>{10, 10, 10, 20, 20}));
}

// A text is label-style (1) unless a line starts with a number after its blanks (0). An empty text
// counts as label-style.
TEST_F(FrontEnd, DetectLabelMode) {
  EXPECT_EQ(DetectLabelMode(u"#IMPORTS \"a\"\r\nStart:\r\n  PRINT 1\r\n"), 1);
  EXPECT_EQ(DetectLabelMode(u"Start:\r\n\r\n 10 PRINT 1\r\n"), 0);
  EXPECT_EQ(DetectLabelMode(u""), 1);
}

// Sections do not nest. For the DISK build (target 1), the inner ROM line opens a new section that
// drops R1, and one #ENDIF closes it. For the ROM build the DISK section is skipped, and R1 goes
// with it. Every directive line stays as an empty line, so line numbers keep their places.
TEST_F(FrontEnd, TargetSectionsDoNotNest) {
  g_target = 1;
  String in =
      u"#IF TARGET=\"DISK\" THEN\r\nD1\r\n#if target=\"rom\" then\r\nR1\r\n#ENDIF\r\nAFTER\r\n";
  EXPECT_EQ(Lines(PreprocessDirectives(in)),
            (std::vector<String>{u"", u"D1", u"", u"", u"", u"AFTER"}));
  g_target = 0;
  in = u"#IF TARGET=\"DISK\" THEN\r\nD1\r\n#IF TARGET=\"ROM\" THEN\r\nR1\r\n#ENDIF\r\nX\r\n";
  EXPECT_EQ(Lines(PreprocessDirectives(in)), (std::vector<String>{u"", u"", u"", u"", u"", u"X"}));
  EXPECT_FALSE(g_compileErrorFlag);
}

// Blanks, tabs and letter case do not change what a section line means; a
// blank inside the quotes does.
TEST_F(FrontEnd, SectionLinesReadAlikeHoweverSpelled) {
  const struct {
    const char16_t* line;
    // 0 is the ROM build and 1 the DISK build. A blank inside the quotes, or a missing THEN, makes
    // the line an error for both builds.
    int keptFor;  // the target whose build keeps the section; -1: refused
  } cases[] = {
      {u"#IF TARGET=\"ROM\" THEN", 0},       {u"#IF TARGET = \"ROM\" THEN", 0},
      {u"#if target= \"rom\" then", 0},     {u"#IF\tTARGET =\t\"ROM\"  THEN ' cart", 0},
      {u"#If  Target =\"Disk\" Then", 1},    {u"#IF TARGET = \"DISK\" THEN", 1},
      {u"#IF TARGET = \" ROM\" THEN", -1},   {u"#IF TARGET = \"ROM\"", -1},
  };
  for (const auto& c : cases) {
    for (int target : {0, 1}) {
      SCOPED_TRACE(platform::NarrowToBytes(String(c.line)) + " for target " + std::to_string(target));
      g_compileErrorFlag = false;
      g_target = target;
      const String in = String(c.line) + u"\r\nA\r\n#ENDIF\r\nB\r\n";
      const std::vector<String> kept{u"", u"A", u"", u"B"}, dropped{u"", u"", u"", u"B"};
      const std::vector<String> out = Lines(PreprocessDirectives(in));
      EXPECT_EQ(g_compileErrorFlag, c.keptFor < 0);
      if (c.keptFor >= 0) {
        EXPECT_EQ(out, c.keptFor == target ? kept : dropped);
      }
    }
  }
  g_target = 0;
}

TEST_F(FrontEnd, DirectiveLines) {
  String in = u"  ' comment\r\n#IMPORTSX \"a\"\r\n#LenStrings 20\r\n\r\n#IF TARGET = \"TAPE\" THEN\r\nA\r\n";
  EXPECT_EQ(Lines(PreprocessDirectives(in)),
            (std::vector<String>{u"", u"#IMPORTSX \"a\"", u"#LenStrings 20", u"", u"", u"A"}));
  EXPECT_TRUE(g_compileErrorFlag);
  // The error names the line of the page text.
  EXPECT_EQ(g_consoleText.text, u"Syntax Error in 5\r\n");
}

// Skipping a section does not stop its lines from being checked as directives.
TEST_F(FrontEnd, UnknownDirectiveInsideASkippedSectionIsStillAnError) {
  g_target = 0;
  PreprocessDirectives(u"#IF TARGET=\"DISK\" THEN\r\n#BOGUS\r\n#ENDIF\r\n");
  EXPECT_TRUE(g_compileErrorFlag);
}

class FrontEndFiles : public FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    // Each process gets its own folder. main.msxproj is made the project file, so included names
    // are found in that folder.
    dir_ = std::filesystem::temp_directory_path() / ("vorlane_fe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    Write("main.msxproj", "");
    // part.msxproj has blanks at its start, inside and at its end, to show what trimming removes.
    Write("part.msxproj", "  A=1\r\n  B=2  \r\nC=3  ");
    Write("empty.msxproj", "");
    g_batchMode = true;
    g_cmdProjectFile = platform::WidenBytes((dir_ / "main.msxproj").string());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    g_batchMode = false;
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

// Only the start of the whole file and its end are trimmed: "  A=1" loses its blanks and "C=3  "
// its trailing ones, but the middle "  B=2  " keeps both.
TEST_F(FrontEndFiles, IncludedProjectFileIsTrimmedAsAWhole) {
  EXPECT_EQ(Lines(ExpandIncludeFiles(u"X=0\r\nIncludeFile \"part.msxproj\"\r\nY=9\r\n")),
            (std::vector<String>{u"X=0", u"A=1", u"  B=2  ", u"C=3", u"Y=9"}));
}

// A name inside a string, after a comment mark, after a statement, or of a file that is not a
// project file (data.bin) leaves the line for later steps.
TEST_F(FrontEndFiles, LinesThatAreNotExpanded) {
  String in = u"PRINT \"includefile x.bin\"\r\n' IncludeFile \"part.msxproj\"\r\nIncludeFile \"data.bin\"\r\n"
              u"PRINT 1 ' IncludeFile \"part.msxproj\"\r\n";
  EXPECT_EQ(Lines(ExpandIncludeFiles(in)),
            (std::vector<String>{u"PRINT \"includefile x.bin\"", u"' IncludeFile \"part.msxproj\"",
                                 u"IncludeFile \"data.bin\"", u"PRINT 1 ' IncludeFile \"part.msxproj\""}));
  // A comment after the statement leaves it a statement.
  EXPECT_EQ(Lines(ExpandIncludeFiles(u"IncludeFile \"part.msxproj\" ' c\r\n")),
            (std::vector<String>{u"A=1", u"  B=2  ", u"C=3"}));
}

// An empty project file still takes the place of its statement, as two empty lines.
TEST_F(FrontEndFiles, EmptyIncludedFileGivesTwoEmptyLines) {
  EXPECT_EQ(Lines(ExpandIncludeFiles(u"includefile \"empty.msxproj\"\r\nZ=1\r\n")),
            (std::vector<String>{u"", u"", u"Z=1"}));
}

// In a numbered page, only an include with a line number before it is expanded.
TEST_F(FrontEndFiles, NumberedIncludeNeedsALineNumberBeforeIt) {
  EXPECT_EQ(Lines(ExpandIncludeFilesNumbered(u"IncludeFile \"part.msxproj\"\r\n")),
            (std::vector<String>{u"IncludeFile \"part.msxproj\""}));
  EXPECT_EQ(Lines(ExpandIncludeFilesNumbered(u"10 IncludeFile \"part.msxproj\"\r\n")),
            (std::vector<String>{u"A=1", u"  B=2  ", u"C=3"}));
}

TEST_F(FrontEndFiles, MissingProjectFileIsReported) {
  // The statement's line is left empty, and the error starts with the missing file's path in
  // parentheses.
  EXPECT_EQ(Lines(ExpandIncludeFiles(u"IncludeFile \"gone.msxproj\"\r\n")), (std::vector<String>{u""}));
  EXPECT_TRUE(g_compileErrorFlag);
  EXPECT_TRUE(StartsWith(g_consoleText.text, u"File not found ("));
}

TEST_F(FrontEndFiles, WholePagesThroughPreprocessSource) {
  String label = u"' demo\r\n#IF TARGET=\"DISK\" THEN\r\nDISKONLY\r\n#ENDIF\r\nStart: CLS\r\n"
                 u"IncludeFile \"part.msxproj\"\r\nGoto Start\r\n";
  EXPECT_EQ(Lines(PreprocessSource(label)),
            (std::vector<String>{u"", u"", u"", u"", u"LAB_Start|", u" _*cls*_", u"A=1", u"B=2", u"C=3",
                                 u"_*goto*_ Start"}));
  EXPECT_EQ(g_labelMode, 1);
  // The included lines are named by the line that includes them; the page's
  // own lines keep their numbers.
  EXPECT_EQ(MapEntries(10), (std::vector<int>{1, 2, 3, 4, 5, 5, 6, 6, 6, 7}));

  String numbered = u"10 CLS\r\n20 GOSUB 100\r\n30 GOTO 30\r\n100 RETURN\r\n";
  EXPECT_EQ(Lines(PreprocessSource(numbered)),
            (std::vector<String>{u"LAB10|", u"_*cls*_", u"LAB20|", u"_*gosub*_ LAB100", u"LAB30|",
                                 u"_*goto*_ LAB30", u"LAB100|", u"_*return*_"}));
  EXPECT_EQ(g_labelMode, 0);
  EXPECT_EQ(MapEntries(8), (std::vector<int>{10, 10, 20, 20, 30, 30, 100, 100}));
}

// Files saved with LF or lone CR line ends read as the same lines, included
// project files too.
TEST_F(FrontEndFiles, LineEndsOfEverySystemGiveTheSameProgram) {
  // The included file uses LF ends while the page's own ends vary, to show that both are read
  // alike.
  Write("lf.msxproj", "  A=1\n  B=2\nC=3\n");
  const String expected[] = {u"LAB10|", u"_*cls*_", u"A=1", u"B=2", u"C=3", u"LAB30|", u"_*goto*_ LAB30"};
  for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
    String source = String(u"10 CLS") + end + u"20 IncludeFile \"lf.msxproj\"" + end + u"30 GOTO 30" + end;
    EXPECT_EQ(Lines(PreprocessSource(source)), std::vector<String>(std::begin(expected), std::end(expected)));
  }
  EXPECT_EQ(Lines(PreprocessSource(u"Start:\nA=1\nGoto Start\n")),
            (std::vector<String>{u"LAB_Start|", u"A=1", u"_*goto*_ Start"}));
  EXPECT_FALSE(g_compileErrorFlag);
}

// A page holds 20,000 lines with a statement, a label or a directive, however
// many lines they become (a label, statements after colons, an If's end);
// empty and comment lines are not counted.
TEST_F(FrontEnd, PageOfMoreThanTwentyThousandStatementLinesIsACompileError) {
  // line is repeated count times, as a label page or as a page numbered from 1.
  struct Case {
    const char16_t* line;  // repeated
    bool numbered;
  } cases[] = {{u"A=1:B=2", false}, {u"L: If A=1 Then B=2 Else B=3", false}, {u"A=1", false},
               {u"A=1", true}, {u"If A=1 Then B=2:C=3", true}};
  for (const Case& c : cases) {
    for (int count : {20000, 20001}) {
      SCOPED_TRACE(platform::NarrowToBytes(c.line) + " x " + std::to_string(count));
      g_compileErrorFlag = false;
      ConsoleClear();
      String page = c.numbered ? String() : String(u"\r\n' the page\r\n\r\n");
      for (int i = 1; i <= count; ++i) page += (c.numbered ? IntToText(i) + u" " : String()) + c.line + u"\r\n";
      const String out = c.numbered ? NormaliseNumberedSource(page) : NormaliseLabelSource(page);
      const size_t lines = SplitLines(out).size();
      const int last = c.numbered ? 20000 : 20003;  // the place of the 20,000th
      if (count == 20000) {
        EXPECT_FALSE(g_compileErrorFlag) << platform::ToPrintable(g_consoleText.text);
        EXPECT_GE(lines, 20000u);
        // The last output line comes from the 20,000th statement's line. When one line more is
        // given, the error names the next input line, and the output still stops at the 20,000th.
        EXPECT_EQ(std::as_const(g_sourceLineMap)[lines - 1], last);
      } else {
        EXPECT_EQ(g_consoleText.text, u"Page too long: the limit is 20000 statement lines in " +
                                          IntToText(last + 1) + u"\r\n");
        EXPECT_EQ(std::as_const(g_sourceLineMap)[lines - 1], last);
      }
    }
  }
}
