/*
 * Tests the assembler's source loader, which splits source text into the statements stored in
 * g_asmLines. The Load helper resets the assembler, places the text in g_asmSourceText, runs
 * LoadAssemblySource and returns the stored statements as byte strings. Table cases check how one
 * line is trimmed, how comments and quotes are told apart, how line ends and EQU are handled, and
 * how #include pulls in files from a scratch folder. Other tests assemble whole programs through
 * asm_test::Assemble and check each error's message, source line, file and line within that file.
 */
#include "asm/source_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "asm/asm_state.h"
#include "asm_support.h"
#include "isa_support.h"
#include "platform/files.h"

using namespace assembler;
using asm_test::Text;

namespace {

// Resets the line counter, the included-file counter and the pending errors first, because
// LoadAssemblySource adds to these globals and they outlive a call. Without the reset, statements
// from an earlier case would be returned again.
std::vector<std::string> Load(const std::string& source) {
  asm_test::ResetAssembler();
  g_asmLineCount = g_asmIncludedFileCount = 0;
  g_pendingAsmErrors.clear();
  g_asmSourceText = Text(source);
  LoadAssemblySource(String(), 0);
  std::vector<std::string> lines;
  // Only the first g_asmLineCount entries are filled by this load, so the copy stops there.
  for (int i = 0; i < g_asmLineCount; ++i) lines.push_back(asm_test::Bytes(g_asmLines[i]));
  return lines;
}

using Lines = std::vector<std::string>;

// Blanks next to ':' are dropped, tabs and runs of blanks become one space, and an unquoted
// backslash splits a line into statements. A trailing backslash therefore leaves one empty
// statement. A whole-line comment gives no statement unless it has a form the loader keeps, as the
// WYZPLAYER line does.
TEST(SourceLoader, StatementsOfOneLine) {
  struct Case {
    const char* source;
    Lines expected;
  } cases[] = {
      {"loop:  djnz loop ; count down", {"loop:djnz loop"}},
      {"  ld hl,$0000   ;REPLACE 1@DrawMap  ", {"ld hl,$0000   ;REPLACE 1@DrawMap"}},
      {"ld hl,$0000 ; any other comment", {"ld hl,$0000"}},
      {";XX!! WYZPLAYER MAIN", {";XX!! WYZPLAYER MAIN"}},
      {"; a comment line", {}},
      {"LD A,1 : LD B,2", {"LD A,1:LD B,2"}},
      {"LD A,1 \\ LD B,2", {"LD A,1", "LD B,2"}},
      {"NOP \\", {"NOP", ""}},
      {"A: B: C", {"A:B"}},
      {"LOOP:", {"LOOP:"}},
      {"DEFB 'A;B:C'", {"DEFB 'A;B:C'"}},
      {"DEFB \"x;y\" ; text", {"DEFB \"x;y\""}},
      {"\tLD\tA,5\t", {"LD A,5"}},
      // The apostrophe of AF' opens no quoted text, so the comment goes.
      {"EX AF,AF' ; swap", {"EX AF,AF'"}},
      {"DEFB 'AF' ; text", {"DEFB 'AF'"}},
      // Each quote is text inside the other, '' inside '...' and \" inside
      // "..." close nothing, and a backslash inside quotes is text.
      {"CP '\"' ; a quote", {"CP '\"'"}},
      {"DEFB \"It's;\" ; text", {"DEFB \"It's;\""}},
      {"DEFB 'It''s;a:b' ; text", {"DEFB 'It''s;a:b'"}},
      {"DEFB \"a\\\";b:c\" ; text", {"DEFB \"a\\\";b:c\""}},
      {"DEFB \"a\\\\\" ; text", {"DEFB \"a\\\\\""}},
      {"DEFB 'a\\b' \\ NOP", {"DEFB 'a\\b'", "NOP"}},
      {"DEFB \"\\n\\\\\",1 \\ NOP ; c", {"DEFB \"\\n\\\\\",1", "NOP"}},
      {"EX AF,AF' \\ CP '\\' \\ NOP", {"EX AF,AF'", "CP '\\'", "NOP"}},
      {"", {}},
  };
  // Streaming c.source names the failing case, since all cases share one EXPECT.
  for (const Case& c : cases) EXPECT_EQ(Load(c.source), c.expected) << c.source;
}

// CR LF, lone LF and lone CR each end a statement. A final line end adds no empty statement, and a
// missing one still keeps the last line.
TEST(SourceLoader, LineEndsAllCount) {
  Lines expected = {"NOP", "LD A,1", "RET"};
  EXPECT_EQ(Load("NOP\r\nLD A,1\r\nRET\r\n"), expected);
  EXPECT_EQ(Load("NOP\nLD A,1\nRET"), expected);
  EXPECT_EQ(Load("NOP\rLD A,1\rRET\r"), expected);
}

// Only a whole word spelled all lower case or all upper case is rewritten to "EQU,". Mixed case,
// words that merely contain the letters, quoted text and comments are left unchanged.
TEST(SourceLoader, EquIsOnlyTheDirectiveWord) {
  struct Case {
    const char* source;
    Lines expected;
  } cases[] = {
      {"X equ 5", {"X EQU, 5"}},
      {"X EQU 5", {"X EQU, 5"}},
      {"X Equ 5", {"X Equ 5"}},
      {"FREQUENCY equ 440", {"FREQUENCY EQU, 440"}},
      {"sequence EQU frequency+1", {"sequence EQU, frequency+1"}},
      {"ld hl,SEQUENCE", {"ld hl,SEQUENCE"}},
      {"DEFB 'equ and EQU'", {"DEFB 'equ and EQU'"}},
      {"A1 EQU 1 \\ B1 equ 2", {"A1 EQU, 1", "B1 EQU, 2"}},
      {"X equ 5 ; equ in a comment", {"X EQU, 5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.source), c.expected) << c.source;
}

// Each test gets its own scratch folder with a func/msx subfolder, and TearDown removes it so no
// file reaches the next test.
class SourceIncludes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = isa_test::MakeScratchFolder("includes");
    std::filesystem::create_directories(folder_ + "/func/msx");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Because ASSERT_TRUE sits in a void helper, a failed write ends only this helper and the test
  // body goes on.
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::WriteFileBytes(folder_ + "/" + name, text));
  }
  std::string folder_;
};

// The include directive is matched in three spellings, with or without quotes around the name. The
// file's text is loaded only the first time; the two later includes add no statement and the
// included-file count stays 1.
TEST_F(SourceIncludes, FileStandsInPlaceOnce) {
  asm_test::DataFolderOverride data(folder_);
  Write("lib.asm", "LIB: RET\r\n");
  EXPECT_EQ(Load("NOP\n#include \"lib.asm\"\nHALT\n#INCLUDE lib.asm\n#Include lib.asm"),
            (Lines{"NOP", "LIB:RET", "HALT"}));
  EXPECT_EQ(g_asmIncludedFileCount, 1);
}

// Backslashes in the name are followed as subfolders below the data folder. The two files include
// each other, yet each is loaded once, so the chain ends after two statements.
TEST_F(SourceIncludes, BackslashNamesAFileOfASubfolder) {
  asm_test::DataFolderOverride data(folder_);
  Write("func/msx/print.asm", "PRINT: RET\n#include func\\msx\\inner.asm\n");
  Write("func/msx/inner.asm", "INNER: NOP\n#include func\\msx\\print.asm\n");
  EXPECT_EQ(Load("#include \"func\\msx\\print.asm\""), (Lines{"PRINT:RET", "INNER:NOP"}));
}

// A name preceded by two blanks yields no statement at all, not even the RET of the file.
TEST_F(SourceIncludes, TwoBlanksBeforeTheNameIncludeNothing) {
  asm_test::DataFolderOverride data(folder_);
  Write("lib.asm", "RET\n");
  EXPECT_EQ(Load("#INCLUDE  lib.asm"), Lines{});
}

// No data folder override is set here: a full path finds the file by itself.
TEST_F(SourceIncludes, AbsolutePathIsUsedAsItStands) {
  Write("abs.asm", "ABS: NOP\n");
  EXPECT_EQ(Load("#include " + folder_ + "/abs.asm"), Lines{"ABS:NOP"});
}

// The reported numbers count text lines from 0: the include on the second line ends "in 1", and
// the one on the first line ends "in 0". The NOP lines around the failed include still assemble to
// two bytes.
TEST_F(SourceIncludes, MissingFileIsAnError) {
  asm_test::DataFolderOverride data(folder_);
  asm_test::ResetAssembler();
  asm_test::Assembly a = asm_test::Assemble("NOP\n#include nofile.asm\nNOP");
  EXPECT_FALSE(a.succeeded);
  EXPECT_EQ(a.errors, Lines{"-->  nofile.asm ---> Include file not found in 1"});
  EXPECT_EQ(asm_test::Hex(a.bytes), "00 00");
  // A device is no source file: it would never finish loading.
  a = asm_test::Assemble("#include /dev/zero");
  EXPECT_EQ(a.errors, Lines{"-->  /dev/zero ---> Include file is not a regular file in 0"});
}

// Code written over code names the included file that writes it; text that
// the generated code marks as another file's is named by the error's place.
TEST_F(SourceIncludes, WritingOverEarlierBytesNamesTheIncludedFile) {
  asm_test::DataFolderOverride data(folder_);
  Write("over.asm", "NOP\norg $4000\nDB 1,2\n");
  Write("fine.asm", "org $4010\nNOP\n");
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"LD A,1\n#include fine.asm\n#include over.asm\nNOP",
       "-->  DB 1,2 ---> Writes over bytes already written at $4000 (file over.asm) in 5"},
      {"LD A,1\n;@@FILE my.asm\norg $4000\nDB 1\n;@@END\nNOP",
       "-->  DB 1 ---> Writes over bytes already written at $4000 in 2"},
      {";@@FILE my.asm\nLD A,1\n#include over.asm\n;@@END",
       "-->  DB 1,2 ---> Writes over bytes already written at $4000 (file over.asm) in 3"},
  };
  for (const auto& c : cases) {
    // Resetting per case makes each source start with no bytes written, so a collision can only
    // come from that case's own statements.
    asm_test::ResetAssembler();
    asm_test::Assembly a = asm_test::Assemble(c.source);
    EXPECT_FALSE(a.succeeded) << c.source;
    EXPECT_EQ(a.errors, Lines{c.error}) << c.source;
  }
}

// The text is kAsmLineCapacity + 5 NOP lines, reserved up front at four bytes per line. Loading
// stops with exactly the capacity stored and a single error. The expected message spells out the
// capacity, so it must change together with kAsmLineCapacity.
TEST(SourceLoaderCapacity, TooManyStatementsStopAtTheLimit) {
  asm_test::ResetAssembler();
  std::string source;
  source.reserve(kAsmLineCapacity * 4 + 100);
  for (int i = 0; i < kAsmLineCapacity + 5; ++i) source += "NOP\n";
  asm_test::Assembly a = asm_test::Assemble(source);
  EXPECT_EQ(g_asmLineCount, kAsmLineCapacity);
  ASSERT_EQ(a.errors.size(), 1u);
  EXPECT_EQ(a.errors[0], "-->  Too many statements: the limit is 200000 in 200000");
  EXPECT_FALSE(a.succeeded);
}

// Errors keep where their statement came from: the source line that the
// generated text marks, and the file (marked or included) with its own line.
TEST(SourceLoader, ErrorsKnowTheirSourceLineAndFile) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(::testing::TempDir()) / "vorlane_origins";
  fs::create_directories(folder);
  std::string deep = (folder / "deep.asm").string();
  // The out-of-range load is on the third line of deep.asm, and that is the file line its error
  // must carry.
  ASSERT_TRUE(platform::WriteFileBytes(deep, "  nop\n\n  ld a,300\n"));
  asm_test::ResetAssembler();
  asm_test::Assemble("  ld a,301\r\n"                        // text line 1, no source line
                     ";@@LINE 7\r\n  nop\r\n  ld a,302\r\n"  // source line 7
                     ";@@FILE my.asm\r\n; one\r\n\r\n  ld a,303\r\n;@@END\r\n"
                     "  ld a,304\r\n"                        // still source line 7
                     ";@@LINE 9\r\n#include \"" + deep + "\"\r\n"
                     "#include \"" + (folder / "gone.asm").string() + "\"\r\n");
  struct Where {
    std::string message;
    int sourceLine;
    std::string file;
    int fileLine;
  };
  std::vector<Where> got;
  // Each error's message and file are converted to bytes so they compare with the plain strings
  // below.
  for (const AsmError& e : g_asmErrorList)
    got.push_back({asm_test::Bytes(e.message), e.sourceLine, asm_test::Bytes(e.file), e.fileLine});
  std::vector<Where> expected = {
      {"LD A,301 ---> Value out of range: 301", 0, "", 1},
      {"LD A,302 ---> Value out of range: 302", 7, "", 4},
      {"LD A,303 ---> Value out of range: 303", 7, "my.asm", 3},
      {"LD A,304 ---> Value out of range: 304", 7, "", 10},
      {"LD A,300 ---> Value out of range: 300", 9, deep, 3},
      {(folder / "gone.asm").string() + " ---> Include file not found", 9, "", 13},
  };
  // ASSERT stops the test before the loop could index past the shorter vector.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].message, expected[i].message) << i;
    EXPECT_EQ(got[i].sourceLine, expected[i].sourceLine) << i;
    EXPECT_EQ(got[i].file, expected[i].file) << i;
    EXPECT_EQ(got[i].fileLine, expected[i].fileLine) << i;
  }
  // Runs only if no ASSERT failed above; otherwise the folder is left in the temp directory.
  fs::remove_all(folder);
}

}  // namespace
