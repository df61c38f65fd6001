/*
 * Tests the compile steps that turn an include-file statement into text for the assembler, and
 * that apply #Imports, #LenStrings and #SetVarAddress to the shared compiler globals. Every call
 * takes a whole normalised line, with its keyword already marked as "_*word*_", and a line that
 * does not start with that token is left alone. Results are checked in the returned text, in
 * globals such as g_extraPageCount, g_maxStringLength and g_nextVariableOffset, and in the first
 * error on the console. Table-driven tests call SetUp before each case, so that no case sees the
 * globals an earlier case left. StripEnclosingChar and the source marks wrapped around included
 * assembly are tested at the end.
 */
#include "core/directives.h"

#include "compiler_state.h"
#include "core/dim.h"
#include "core/scanner.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"

using namespace core;

class DirectivesTest : public CompilerStateTest {
 protected:
  // Builds the line the normaliser would hand over for "IncludeFile name", so each test gives only
  // the name, with or without quotes.
  static String Include(const String& name) {
    return CompileIncludeFileStatement(u"_*includefile*_ " + name);
  }
  // Gives the full path in the same wide form that error messages and file marks hold, so
  // expectations can be built from it.
  static String FixturePath(const char* name) {
    return platform::WidenBytes(FixtureFolder() + "/" + name);
  }
};

// Lists from..to inclusive, joined by commas; for example, Numbers(0, 3) gives "0,1,2,3", which is
// what a defb line of those byte values holds.
static String Numbers(int from, int to) {
  String s;
  for (int i = from; i <= to; ++i) s += (i > from ? u"," : u"") + IntToText(i);
  return s;
}

// A binary file becomes defb lines of at most 32 values each. Exactly 32 bytes give one full line
// followed by an empty one, 40 bytes give lines of 32 and 8, and an empty file gives no text and
// no error. An .asmx file is read as binary.
TEST_F(DirectivesTest, IncludedBinaryFilesBecomeDefbLines) {
  UseFixtureProject();
  EXPECT_EQ(Include(u"\"data3.bin\""), u"defb 1,2,255\r\n");
  EXPECT_EQ(Include(u"data32.bin"), u"defb " + Numbers(0, 31) + u"\r\n\r\n");
  EXPECT_EQ(Include(u"\"data40.bin\""),
            u"defb " + Numbers(0, 31) + u"\r\ndefb " + Numbers(32, 39) + u"\r\n");
  EXPECT_EQ(Include(u"\"data.asmx\""), u"defb 97,98\r\n");
  EXPECT_EQ(Include(u"\"empty.bin\""), u"");
  EXPECT_FALSE(g_compileErrorFlag);
}

// An assembly file, .Asm or .z80 whatever the case of the extension, is passed on unchanged inside
// the marks MarkIncludedText writes, followed by CR LF. Its own LF line ends and its non-ASCII
// letters are kept as they are.
TEST_F(DirectivesTest, IncludedAssemblyFilesAreCopiedByteForByte) {
  UseFixtureProject();
  // Marked as the file, so that the assembler names its own lines.
  EXPECT_EQ(Include(u"\"code.Asm\""),
            core::MarkIncludedText(FixturePath("code.Asm"), u"inc_routine:\r\n\tld a,1\r\n\tret\r\n") + u"\r\n");
  EXPECT_EQ(Include(u"\"routine.z80\""),
            core::MarkIncludedText(FixturePath("routine.z80"), u"; \u00e9t\u00e9\nroutine: ret\n") + u"\r\n");
}

TEST_F(DirectivesTest, NamesMayUseEitherSeparator) {
  g_batchMode = true;
  // The project file lies one folder above the fixtures, so "fixtures/…" names the fixture folder
  // whichever separator the name uses.
  g_cmdProjectFile = platform::WidenBytes(FixtureFolder()) + u"/../x.msxproj";
  EXPECT_EQ(Include(u"\"fixtures\\data3.bin\""), u"defb 1,2,255\r\n");
  EXPECT_EQ(Include(u"\"fixtures/data3.bin\""), u"defb 1,2,255\r\n");
}

TEST_F(DirectivesTest, AMissingFileIsReportedWithItsPath) {
  UseFixtureProject();
  // The line number set here is the one the message ends with: "in 12".
  g_currentSourceLine = 12;
  EXPECT_EQ(Include(u"\"nothing.bin\""), u"");
  EXPECT_EQ(g_consoleText.text,
            u"File not found (" + FixturePath("nothing.bin") + u") in 12\r\n");
}

TEST_F(DirectivesTest, AFolderIsReportedAsUnreadable) {
  UseFixtureProject();
  // A name that leads to something other than a regular file gives no text, and its path is
  // reported.
  EXPECT_EQ(Include(u"\"folder.bin\""), u"");
  EXPECT_EQ(FirstError(), u"Not a regular file (" + FixturePath("folder.bin") + u")");
}

// With neither a project nor an editor document there is no folder to look in, so the include
// quietly yields nothing. Once g_editorDocumentPath gives a file in the fixture folder, names are
// found beside that file.
TEST_F(DirectivesTest, TheEditorsDocumentGivesTheFolder) {
  EXPECT_EQ(Include(u"\"data3.bin\""), u"");  // no document: nothing, no error
  EXPECT_FALSE(g_compileErrorFlag);
  g_editorDocumentPath = [] { return FixturePath("main.msxproj"); };
  EXPECT_EQ(Include(u"\"data3.bin\""), u"defb 1,2,255\r\n");
}

// Each line has "x " before its token, so nothing is compiled and every global keeps its starting
// value: no pages, a length of 15, and offset 0.
TEST_F(DirectivesTest, OnlyLinesStartingWithTheirTokenAreCompiled) {
  UseFixtureProject();
  EXPECT_EQ(CompileIncludeFileStatement(u"x _*includefile*_ \"data3.bin\""), u"");
  CompileImportsDirective(u"x _*#imports*_ 1,\"a.bas\"");
  CompileLenStringsDirective(u"x _*#lenstrings*_=31");
  CompileSetVarAddressDirective(u"x _*#setvaraddress*_=$C000");
  EXPECT_EQ(g_extraPageCount, 0);
  EXPECT_EQ(g_maxStringLength, 15);
  EXPECT_EQ(g_nextVariableOffset, 0);
  EXPECT_FALSE(g_compileErrorFlag);
}

// Pages are counted in the order the lines come. Quotes around the name are optional, blanks
// around the number are ignored, and anything after a second comma is dropped.
TEST_F(DirectivesTest, ImportsNumberPagesInTheirOrder) {
  EXPECT_EQ(CompileImportsDirective(u"_*#imports*_ 1, \"a.bas\""), u"");
  CompileImportsDirective(u"_*#imports*_ 2,b.bas,ignored");
  CompileImportsDirective(u"_*#imports*_  3 ,\"c.bas\"");
  ASSERT_EQ(g_extraPageCount, 3);
  EXPECT_EQ(g_pageFileNames[0], u"a.bas");
  EXPECT_EQ(g_pageFileNames[1], u"b.bas");
  EXPECT_EQ(g_pageFileNames[2], u"c.bas");
  EXPECT_FALSE(g_compileErrorFlag);
}

// The written number plays no part: pages are numbered in the order of the
// lines. One that is not the page the line makes (or no number at all) is
// worth a warning, as CallPage names pages by their numbers.
TEST_F(DirectivesTest, TheWrittenNumberOfImportsPlaysNoPart) {
  // Each case gives a line, the file it adds, and the exact warning it leaves on a cleared
  // console. "05" is the fifth line and is worth 5, so it alone gives no warning.
  const struct {
    const char16_t* line;
    const char16_t* file;
    const char16_t* warning;
  } cases[] = {
      {u"_*#imports*_ 5,a.bas", u"a.bas",
       u"Warning: #Imports 5,a.bas makes page 1: pages are numbered in the order of their #Imports lines in 4\r\n"},
      {u"_*#imports*_ 7,\"b.bas\"", u"b.bas",
       u"Warning: #Imports 7,\"b.bas\" makes page 2: pages are numbered in the order of their #Imports lines in 4\r\n"},
      {u"_*#imports*_ x,\"c.bas\"", u"c.bas",
       u"Warning: #Imports x,\"c.bas\" makes page 3: pages are numbered in the order of their #Imports lines in 4\r\n"},
      {u"_*#imports*_ ,d.bas", u"d.bas",
       u"Warning: #Imports ,d.bas makes page 4: pages are numbered in the order of their #Imports lines in 4\r\n"},
      {u"_*#imports*_ 05 ,e.bas", u"e.bas", u""},
  };
  g_currentSourceLine = 4;
  for (const auto& c : cases) {
    ConsoleClear();
    EXPECT_EQ(CompileImportsDirective(c.line), u"");
    // The page a line has just made is the last in g_pageFileNames, at index g_extraPageCount - 1.
    EXPECT_EQ(g_pageFileNames[static_cast<size_t>(g_extraPageCount - 1)], c.file);
    EXPECT_EQ(g_consoleText.text, c.warning);
  }
  EXPECT_EQ(g_extraPageCount, 5);
  EXPECT_FALSE(g_compileErrorFlag);
}

// With no comma there is no file part, so no page is counted.
TEST_F(DirectivesTest, ImportsWithoutCommaIsASyntaxError) {
  CompileImportsDirective(u"_*#imports*_ \"a.bas\"");
  EXPECT_EQ(g_extraPageCount, 0);
  EXPECT_EQ(FirstError(), u"Syntax Error");
}

// The first kMaxImportedPages lines are accepted. The one after them is refused, and the count
// stays at the limit.
TEST_F(DirectivesTest, AtMostFifteenPagesCanBeImported) {
  for (int k = 1; k <= kMaxImportedPages; ++k)
    CompileImportsDirective(u"_*#imports*_ " + IntToText(k) + u",p" + IntToText(k) + u".bas");
  EXPECT_FALSE(g_compileErrorFlag);
  CompileImportsDirective(u"_*#imports*_ 16,p16.bas");
  EXPECT_EQ(g_extraPageCount, kMaxImportedPages);
  EXPECT_EQ(FirstError(), u"Too many pages: at most 15 pages can be imported");
}

TEST_F(DirectivesTest, LenStrings) {
  // length is what g_maxStringLength holds after the line; a refused line leaves it at 15. Only 7,
  // 15, 31, 63, 127 and 255 are taken, after the text following "=" is evaluated. For example, "=
  // 7=9" stops at the second "=" and gives 7, $FF+1 gives 256 and 15-16 gives -1, both refused,
  // and L+1 holds a name rather than a number.
  struct Case {
    const char16_t* line;
    int length;
    const char16_t* error;
  } cases[] = {
      {u"_*#lenstrings*_=31", 31, u""},
      {u"_*#lenstrings*_=  63", 63, u""},
      {u"_*#lenstrings*_ = 7=9", 7, u""},
      {u"_*#lenstrings*_=255", 255, u""},
      {u"_*#lenstrings*_=32", 15, u"Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255, not 32"},
      {u"_*#lenstrings*_=", 15, u"Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255"},
      {u"_*#lenstrings*_ 31", 15, u"#LenStrings is written with \"=\": #LenStrings=31"},
      // Written numbers, with operators or not, are worth their value.
      {u"_*#lenstrings*_=15+16", 31, u""},
      {u"_*#lenstrings*_= 15 + 16 ", 31, u""},
      {u"_*#lenstrings*_=$1F", 31, u""},
      {u"_*#lenstrings*_=$1f", 31, u""},
      {u"_*#lenstrings*_=(31)", 31, u""},
      {u"_*#lenstrings*_=((2*32)-1)", 63, u""},
      {u"_*#lenstrings*_=031", 31, u""},
      {u"_*#lenstrings*_=$FF+1", 15, u"Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255, not $FF+1"},
      {u"_*#lenstrings*_=(32)", 15, u"Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255, not (32)"},
      {u"_*#lenstrings*_=15-16", 15, u"Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255, not 15-16"},
      {u"_*#lenstrings*_=L+1", 15, u"Bad operand: #LenStrings takes 7, 15, 31, 63, 127 or 255, not L+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    // Resets the globals, so a refused case can be checked against the starting length of 15.
    SetUp();
    EXPECT_EQ(CompileLenStringsDirective(c.line), u"");
    EXPECT_EQ(g_maxStringLength, c.length);
    EXPECT_EQ(FirstError(), c.error);
  }
  // What was ever taken by its leading digits is still taken, in words.
  for (const char16_t* line : {u"_*#lenstrings*_=31.5", u"_*#lenstrings*_=31abc"}) {
    SCOPED_TRACE(platform::NarrowToBytes(line));
    SetUp();
    CompileLenStringsDirective(line);
    EXPECT_EQ(g_maxStringLength, 31);
    EXPECT_FALSE(g_compileErrorFlag);
    EXPECT_TRUE(Contains(g_consoleText.text, u"Warning: #LenStrings takes one of 7, 15, 31, 63, 127 or 255: "));
  }
}

TEST_F(DirectivesTest, SetVarAddressPlacesTheNextVariable) {
  // The message every refused address starts with; most cases add ", not" and the text they were
  // given.
  const String takes = u"Bad operand: #SetVarAddress takes a whole address from 0 to 65535 ($FFFF)";
  // offset is what g_nextVariableOffset holds: the address minus 0x8000. For example, $C000 =
  // 49152 gives 49152 - 32768 = 0x4000, and $100 gives 256 - 32768, a negative offset. A refused
  // line leaves 0. 70000 is above 65535, -1 and 0-1 fall below 0, and 49152.5 is not whole.
  struct Case {
    const char16_t* line;
    int offset;
    String error;
  } cases[] = {
      {u"_*#setvaraddress*_=$C000", 0x4000, u""},
      {u"_*#setvaraddress*_=49152", 0x4000, u""},
      {u"_*#setvaraddress*_= $C000", 0x4000, u""},
      {u"_*#setvaraddress*_=$C0X0", 0, takes + u", not $C0X0"},
      {u"_*#setvaraddress*_=LIMIT", 0, takes + u", not LIMIT"},
      {u"_*#setvaraddress*_=", 0, takes},
      {u"_*#setvaraddress*_=$100", 0x100 - 0x8000, u""},
      {u"_*#setvaraddress*_=70000", 0, takes + u", not 70000"},
      {u"_*#setvaraddress*_=-1", 0, takes + u", not -1"},
      {u"_*#setvaraddress*_ $C000", 0, u"#SetVarAddress is written with \"=\": #SetVarAddress=$C000"},
      // Written numbers, with operators or not, are worth their value.
      {u"_*#setvaraddress*_=$8000+$4000", 0x4000, u""},
      {u"_*#setvaraddress*_=($C000)", 0x4000, u""},
      {u"_*#setvaraddress*_= ( $c000 ) ", 0x4000, u""},
      {u"_*#setvaraddress*_=48*1024", 0x4000, u""},
      {u"_*#setvaraddress*_=0049152", 0x4000, u""},
      {u"_*#setvaraddress*_=$FFFF+1", 0, takes + u", not $FFFF+1"},
      {u"_*#setvaraddress*_=0-1", 0, takes + u", not 0-1"},
      {u"_*#setvaraddress*_=49152.5", 0, takes + u", not 49152.5"},
      {u"_*#setvaraddress*_=A+1", 0, takes + u", not A+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    SetUp();
    EXPECT_EQ(CompileSetVarAddressDirective(c.line), u"");
    EXPECT_EQ(g_nextVariableOffset, c.offset);
    EXPECT_EQ(FirstError(), c.error);
  }
}

// B1, declared before both directives, stays at offset 0. S2 and S3, declared after them, start at
// 0x4000 ($C000 - $8000) and lie 32 bytes apart, one more than the length 31, so the next free
// offset is 0x4040.
TEST_F(DirectivesTest, DirectivesActOnLaterDeclarationsOnly) {
  CompileDimStatement(u"_*dim*_ B1 _*as*_ BYTE");
  CompileLenStringsDirective(u"_*#lenstrings*_=31");
  CompileSetVarAddressDirective(u"_*#setvaraddress*_=$C000");
  CompileDimStatement(u"_*dim*_ S2, S3 _*as*_ STRING");
  EXPECT_EQ(LookupVariableAddress(u"B1"), 0);
  EXPECT_EQ(LookupVariableAddress(u"S2"), 0x4000);
  EXPECT_EQ(LookupVariableAddress(u"S3"), 0x4020);
  EXPECT_EQ(g_nextVariableOffset, 0x4040);
  EXPECT_FALSE(g_compileErrorFlag);
}

// A STRING declared before keeps the room of the old length: a later length
// would let every copy run over the variables after it. The same length
// again changes nothing.
TEST_F(DirectivesTest, LenStringsAfterAStringIsRefusedUnlessItKeepsTheLength) {
  g_currentSourceLine = 1;
  CompileDimStatement(u"_*dim*_ S1 _*as*_ STRING");
  g_currentSourceLine = 2;
  // 15 is the length already in force, so repeating it after S1 is no error.
  CompileLenStringsDirective(u"_*#lenstrings*_=15");
  EXPECT_FALSE(g_compileErrorFlag);
  g_currentSourceLine = 3;
  CompileLenStringsDirective(u"_*#lenstrings*_=31");
  // The error names the first STRING and the source line it was declared on, taken from
  // g_currentSourceLine at the time of its Dim.
  EXPECT_EQ(FirstError(), u"#LenStrings comes after the STRING S1 on line 1: write it before every Dim of a STRING");
  EXPECT_EQ(g_maxStringLength, 15);
}

TEST(StripEnclosingChar, EachEndAtMostOnce) {
  // StripEnclosingChar removes at most one copy from each end, so ",,a,," keeps its inner commas.
  // A lone "," becomes empty, and "(x)" loses only its leading "(" because it does not end in "(".
  // With "ab" as the argument, "abc" stays as it is.
  EXPECT_EQ(StripEnclosingChar(u",a,b,", u","), u"a,b");
  EXPECT_EQ(StripEnclosingChar(u",,a,,", u","), u",a,");
  EXPECT_EQ(StripEnclosingChar(u",", u","), u"");
  EXPECT_EQ(StripEnclosingChar(u"(x)", u"("), u"x)");
  EXPECT_EQ(StripEnclosingChar(u"abc", u"ab"), u"abc");
  EXPECT_EQ(StripEnclosingChar(u"", u","), u"");
}

// A path in a mark stays on the mark's line whatever it holds, and reads
// back as it was: line breaks, backslashes and a backslash before an "n".
TEST(SourceMarks, PathsReadBackFromOneLine) {
  // The paths hold an LF, a CR LF, a backslash before "n", and doubled and trailing backslashes.
  // Each must survive being written into one mark line and read back.
  for (const String& path : {String(u"/p/a\nb/sub.asm"), String(u"/p/a\r\nb/x.asm"), String(u"/p/a\\nb/x.asm"),
                             String(u"/p/a\\\\b\\"), String(u"/p/plain.asm")}) {
    SCOPED_TRACE(platform::NarrowToBytes(path));
    const String line = core::SourceLineMark(7, path, 3);
    // The only line break in the mark is the CR LF that ends it, two characters before the end.
    EXPECT_EQ(line.find_first_of(u"\r\n"), line.size() - 2);
    core::SourceMark mark = core::ReadSourceMark(line);
    EXPECT_EQ(mark.kind, core::SourceMark::Kind::Line);
    EXPECT_EQ(mark.line, 7);
    EXPECT_EQ(mark.fileLine, 3);
    EXPECT_EQ(mark.path, path);
    // MarkIncludedText puts a mark line before the text and a ";@@END" line after it, so the path
    // read from the first line must equal the one given.
    const String file = core::MarkIncludedText(path, u"nop\r\n");
    const String first = file.substr(0, file.find(u"\r\n"));
    EXPECT_EQ(core::ReadSourceMark(first).path, path);
    EXPECT_EQ(file.substr(first.size()), u"\r\nnop\r\n;@@END\r\n");
  }
}
