// The disk statements: sectors, data files, date and time, directory. Golden
// texts of the worked examples, the frame's errors, and the mended faults
// (bounded directory writes, one drive numbering, array elements as file
// names).
#include <gtest/gtest.h>

#include "core/asm_lines.h"
#include "core/compiler_state.h"
#include "core/dim.h"
#include "statements/data_files.h"
#include "statements/date_time.h"
#include "statements/directory.h"
#include "statements/disk_sectors.h"

using namespace statements;

namespace {

using core::Lines;

// BYTE M, D, W, H, N, S, C, I, DR; INT Y; FLOAT X; STRING F, N2; the list
// NAMES(112) of STRINGs of 11 bytes (1344 bytes); FA(3) STRING; BA(5) BYTE.
class DiskStatements : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    core::g_maxStringLength = 15;
    for (const char16_t* line :
         {u"_*dim*_ M, D, W, H, N, S, C, I, DR _*as*_ BYTE", u"_*dim*_ Y _*as*_ INT", u"_*dim*_ X _*as*_ FLOAT",
          u"_*dim*_ F, N2 _*as*_ STRING", u"_*dim*_ NAMES(1232) _*as*_ BYTE", u"_*dim*_ FA(3) _*as*_ STRING",
          u"_*dim*_ BA(5) _*as*_ BYTE"})
      core::CompileDimStatement(line);
    ASSERT_FALSE(core::g_compileErrorFlag);
  }
  static std::vector<String> Libraries() {
    return {core::g_libraryFiles.begin(), core::g_libraryFiles.begin() + core::g_libraryFileCount};
  }
  // The first error's message; the result must then be empty.
  static String ErrorOf(const String& result) {
    EXPECT_EQ(result, u"");
    return FirstError();
  }
  void Reset() {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
  }
};

TEST_F(DiskStatements, SectorStatementsWorkedExample) {
  // Without a disk system (no jump at $F37D) nothing is read or written.
  const String write = Lines({u"ld a,($f37d)", u"cp $c3", u"jr nz,label_0", u"ld hl,49152", u"ld c,$1a",
                              u"ld d,h", u"ld e,l", u"call $f37d", u"ld hl,5", u"ld d,h", u"ld e,l", u"ld a,0",
                              u"ld l,a", u"ld c,$30", u"ld h,1", u"call $f37d", u"label_0:"});
  EXPECT_EQ(CompileWriteSectorStatement(u"_*writesector*_ 0,49152,5"), write);
  String read = core::ReplaceAll(write, u"label_0", u"label_1");
  read.replace(read.find(u"$30"), 3, u"$2f");
  EXPECT_EQ(CompileReadSectorStatement(u"_*readsector*_ 0,49152,5"), read);
  EXPECT_FALSE(core::g_compileErrorFlag);
  EXPECT_EQ(Libraries(), std::vector<String>{});
}

TEST_F(DiskStatements, SectorDriveKeepsTheSectorWhenItsCodeIsLong) {
  struct Case {
    const char16_t* line;
    bool saved;
  };
  const Case cases[] = {{u"_*readsector*_ DR,49152,5", false}, {u"_*readsector*_ Y,49152,5", false},
                        {u"_*readsector*_ DR+1,49152,5", true}, {u"_*readsector*_ X,49152,5", true}};
  for (const Case& c : cases) {
    String code = CompileReadSectorStatement(c.line);
    EXPECT_EQ(code.find(u"push de\r\n") != String::npos, c.saved) << code.size();
    EXPECT_EQ(code.find(u"pop de\r\nld l,a\r\n") != String::npos, c.saved);
  }
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(DiskStatements, FrameErrorsOfEveryStatement) {
  struct Case {
    const char16_t* line;
    const char16_t* error;
  };
  const Case cases[] = {
      {u"_*readsector*_", u"Syntax Error"},
      {u"_*readsector*_ 0", u"Syntax Error"},
      {u"_*readsector*_ 0,1", u"Syntax Error"},
      {u"_*writesector*_ 0,1,2,3", u"Syntax Error"},
      {u"_*loaddata*_ 0,\"A\",1,2", u"Syntax Error"},
      {u"_*savedata*_ 0,\"A\",1", u"Syntax Error"},
      {u"_*loaddata*_ 0,Y,1", u"Type mismatch"},
      {u"_*loaddata*_ 0,Q,1", u"Variable not declared: Q"},
      // A quote left open holds the commas after it.
      {u"_*loaddata*_ 0,\"A,1", u"Syntax Error"},
      {u"_*loaddata*_ 0,A.DAT\",1", u"Syntax Error"},
      {u"_*loaddata*_ 0, Q ,1", u"Variable not declared: Q"},
      {u"_*loaddata*_ 0,FA(I),1", u"Variable not declared"},
      {u"_*getdate*_ Y", u"Syntax Error"},
      {u"_*getdate*_ Y,M,D", u"4 expected parameters"},
      {u"_*getdate*_ Y,M,D,W,", u"4 expected parameters"},
      {u"_*gettime*_ H,N", u"3 expected parameters"},
      {u"_*gettime*_ H,,S", u"Syntax Error"},
      {u"_*gettime*_ H,Q,S", u"Syntax Error"},
      {u"_*getfiles*_ 0,NAMES", u"Syntax Error"},
      {u"_*getfiles*_ 0,NAMES,C,D", u"Syntax Error"},
      {u"_*getfiles*_ 0,Q,C", u"Syntax Error"},
      {u"_*getfilename*_ 0,NAMES", u"Syntax Error"},
      {u"_*getfilename*_ 0,NAMES,Q", u"Syntax Error"},
  };
  for (const Case& c : cases) {
    Reset();
    String line(c.line), result;
    if (line.starts_with(u"_*readsector*_")) result = CompileReadSectorStatement(line);
    else if (line.starts_with(u"_*writesector*_")) result = CompileWriteSectorStatement(line);
    else if (line.starts_with(u"_*loaddata*_")) result = CompileLoadDataStatement(line);
    else if (line.starts_with(u"_*savedata*_")) result = CompileSaveDataStatement(line);
    else if (line.starts_with(u"_*getdate*_")) result = CompileGetDateStatement(line);
    else if (line.starts_with(u"_*gettime*_")) result = CompileGetTimeStatement(line);
    else if (line.starts_with(u"_*getfilename*_")) result = CompileGetFileNameStatement(line);
    else result = CompileGetFilesStatement(line);
    EXPECT_EQ(ErrorOf(result), c.error) << std::string(line.begin(), line.end());
  }
  EXPECT_EQ(Libraries(), std::vector<String>{}) << "no library file after an error";
}

// Three parts with an empty sector: the expression compiler reports it, and
// the statement still gives its lines.
TEST_F(DiskStatements, AnEmptySectorIsTheExpressionCompilersError) {
  EXPECT_NE(CompileReadSectorStatement(u"_*readsector*_ 0,49152,"), u"");
  EXPECT_TRUE(core::g_compileErrorFlag);
  EXPECT_NE(FirstError(), u"");
}

TEST_F(DiskStatements, OtherTextBeforeTheTokenGivesNothing) {
  EXPECT_EQ(CompileReadSectorStatement(u"x _*readsector*_ 0,1,2"), u"");
  EXPECT_EQ(CompileLoadDataStatement(u"x _*loaddata*_ 0,\"A\",1"), u"");
  EXPECT_EQ(CompileGetDateStatement(u"x _*getdate*_ Y,M,D,W"), u"");
  EXPECT_EQ(CompileGetFilesStatement(u"x _*getfiles*_ 0,NAMES,C"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(DiskStatements, LoadDataWorkedExample) {
  core::g_labelCounter = 7;
  EXPECT_EQ(CompileLoadDataStatement(u"_*loaddata*_ 1,\"LEVEL1.DAT\",49152"),
            Lines({u"ld hl,0", u"ld ($ca04),hl", u"ld hl,49152", u"ld ($ca00),hl", u"ld hl,$c800", u"ld de,$c801",
                   u"ld bc,63", u"xor a", u"ld ($c800),a", u"ldir", u"ld a,1", u"ld ($c800),a", u"jp label_7",
                   u"label_8:", u"defb 'LEVEL1.DAT', 0", u"label_7:", u"ld hl,label_8", u"call func_adjustfilename",
                   u"call func_loaddata"}));
  EXPECT_EQ(core::g_labelCounter, 9);
  EXPECT_EQ(Libraries(),
            (std::vector<String>{u"func\\msx\\func_adjustfilename.asm", u"func\\msx\\func_loaddata.asm"}));
  for (int i = 0; i < 10; ++i) CompileLoadDataStatement(u"_*loaddata*_ 1,\"LEVEL1.DAT\",49152");
  EXPECT_EQ(Libraries().size(), 2u);
}

TEST_F(DiskStatements, SaveAndVramStatements) {
  core::g_labelCounter = 7;
  String save = CompileSaveDataStatement(u"_*savedata*_ 1,\"LEVEL1.DAT\",49152,256");
  EXPECT_NE(save.find(u"ld hl,49152\r\nld ($ca00),hl\r\nld hl,256\r\nld ($ca02),hl\r\nld hl,$c800\r\n"),
            String::npos);
  EXPECT_TRUE(save.ends_with(u"call func_adjustfilename\r\ncall func_savedata\r\n"));
  EXPECT_TRUE(CompileLoadDataToVramStatement(u"_*loaddatatovram*_ 0,F,0")
                  .ends_with(u"ld hl,var_F\r\ncall func_adjustfilename\r\ncall func_loaddatatovram\r\n"));
  EXPECT_TRUE(CompileSaveDataFromVramStatement(u"_*savedatafromvram*_ 0,F,0,6144")
                  .ends_with(u"call func_savedatafromvram\r\n"));
  EXPECT_EQ(core::g_labelCounter, 9) << "a variable name draws no label";
  EXPECT_EQ(Libraries(), (std::vector<String>{
                             u"func\\msx\\func_adjustfilename.asm", u"func\\msx\\func_savedata.asm",
                             u"func\\msx\\func_loaddatatovram.asm", u"func\\msx\\func_prep_write_vram.asm",
                             u"func\\msx\\func_savedatafromvram.asm", u"func\\msx\\func_prep_read_vram.asm"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// An element of a STRING array is a name with a label of its own; an empty
// quoted name stays empty.
TEST_F(DiskStatements, FileNameOperands) {
  core::g_labelCounter = 0;
  EXPECT_EQ(CompileFileNameOperand(u"F"), Lines({u"ld hl,var_F"}));
  EXPECT_EQ(CompileFileNameOperand(u"FA(2)"), Lines({u"ld hl,var_FA_2"}));
  EXPECT_EQ(CompileFileNameOperand(u"\"\""),
            Lines({u"jp label_0", u"label_1:", u"defb '', 0", u"label_0:", u"ld hl,label_1"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(DiskStatements, DateAndTimeWorkedExample) {
  // Without a disk system the clock is not read and the targets stay.
  EXPECT_EQ(CompileGetDateStatement(u"_*getdate*_ Y,M,D,W"),
            Lines({u"ld a,($f37d)", u"cp $c3", u"jr nz,label_0", u"ld c,42", u"call $f37d", u"ld (var_Y),hl",
                   u"ld (var_W),a", u"ld a,d", u"ld (var_M),a", u"ld a,e", u"ld (var_D),a", u"label_0:"}));
  auto time = [](const String& skip) {
    return Lines({u"ld a,($f37d)", u"cp $c3", u"jr nz," + skip, u"ld c,44", u"call $f37d", u"ld b,h", u"ld c,l",
                  u"ld a,b", u"ld (var_H),a", u"ld a,c", u"ld (var_N),a", u"ld a,d", u"ld (var_S),a", skip + u":"});
  };
  EXPECT_EQ(CompileGetTimeStatement(u"_*gettime*_ H,N,S"), time(u"label_1"));
  EXPECT_EQ(CompileGetTimeStatement(u"_*gettime*_ H , N , S"), time(u"label_2"));
  EXPECT_NE(CompileGetTimeStatement(u"_*gettime*_ S,S,S"), u"");
  // An INT target takes the value as a word.
  EXPECT_EQ(CompileGetTimeStatement(u"_*gettime*_ Y,N,S"),
            Lines({u"ld a,($f37d)", u"cp $c3", u"jr nz,label_4", u"ld c,44", u"call $f37d", u"ld b,h", u"ld c,l",
                   u"ld a,b", u"ld l,a", u"ld h,0", u"ld (var_Y),hl", u"ld a,c", u"ld (var_N),a", u"ld a,d",
                   u"ld (var_S),a", u"label_4:"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// The year is a word: only an INT holds it; the other values a BYTE or an
// INT. A FLOAT or a STRING takes none of them.
TEST_F(DiskStatements, DateAndTimeTargetTypes) {
  const struct {
    const char16_t* line;
    const char16_t* error;
  } cases[] = {
      {u"_*getdate*_ M,M,D,W", u"GetDate: the year needs an INT variable (M)"},
      {u"_*getdate*_ X,M,D,W", u"GetDate: the year needs an INT variable (X)"},
      {u"_*getdate*_ Y,F,D,W", u"GetDate: the month needs a BYTE or INT variable (F)"},
      {u"_*getdate*_ Y,M,D,X", u"GetDate: the weekday needs a BYTE or INT variable (X)"},
      {u"_*gettime*_ H,N,F", u"GetTime: the seconds needs a BYTE or INT variable (F)"},
      {u"_*gettime*_ FA(1),N,S", u"GetTime: the hours needs a BYTE or INT variable (FA(1))"},
      {u"_*getdate*_ Y,Y,Y,Y", u""},
      {u"_*getdate*_ Y,BA(2),D,W", u""},
  };
  for (const auto& c : cases) {
    Reset();
    String line(c.line);
    String code = line.starts_with(u"_*getdate*_") ? CompileGetDateStatement(line) : CompileGetTimeStatement(line);
    EXPECT_EQ(code.empty(), *c.error != u'\0') << platform::NarrowToBytes(line);
    EXPECT_EQ(FirstError(), c.error) << platform::NarrowToBytes(line);
  }
}

// The worked example with the two mended faults: "inc a" before the drive
// information call (which counts from 1 = A), and the copy bounded by the
// list's 1232 bytes, the count taken from the entry itself.
TEST_F(DiskStatements, GetFilesWorkedExampleBounded) {
  core::g_labelCounter = 7;
  EXPECT_EQ(CompileGetFilesStatement(u"_*getfiles*_ 0,NAMES,C"),
            Lines({u"ld a,($f37d)",   u"cp $c3",        u"jr nz,label_11",
                   u"ld c,$1a",       u"ld de,$c800",   u"call $f37d",    u"ld a,0",        u"inc a",
                   u"ld e,a",         u"ld c,$1b",      u"call $f37d",    u"ld l,(ix+17)",  u"ld h,(ix+18)",
                   u"ld ($ca00),hl",  u"ld l,(ix+12)",  u"ld h,(ix+13)",  u"ld ($ca02),hl", u"ld hl,var_NAMES",
                   u"ld ($ca04),hl",  u"label_7:",      u"ld a,0",        u"ld l,a",        u"ld c,$2f",
                   u"ld de,($ca00)",  u"ld h,1",        u"call $f37d",    u"ld hl,$c800",   u"ld b,16",
                   u"label_8:",       u"push bc",       u"push hl",       u"ld a,(hl)",     u"or a",
                   u"jr z,label_9",   u"ld a,(var_C)",  u"inc a",         u"ld (var_C),a",  u"label_9:",
                   u"ld de,($ca04)",  u"ld hl,var_NAMES+1232", u"or a",   u"sbc hl,de",     u"jr z,label_10",
                   u"pop hl",         u"push hl",       u"ld bc,11",      u"ldir",          u"ld ($ca04),de",
                   u"label_10:",      u"pop hl",        u"ld de,32",      u"add hl,de",     u"pop bc",
                   u"djnz label_8",   u"ld hl,($ca00)", u"inc hl",        u"ld ($ca00),hl", u"ld de,($ca02)",
                   u"or a",           u"sbc hl,de",     u"jr c,label_7",  u"label_11:"}));
  EXPECT_EQ(core::g_labelCounter, 12);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(DiskStatements, GetFileNameWorkedExample) {
  EXPECT_EQ(CompileGetFileNameStatement(u"_*getfilename*_ I,NAMES,F"),
            Lines({u"ld a,(var_I)", u"ld l,a", u"ld h,0", u"ld d,h", u"ld e,l", u"add hl,hl", u"add hl,hl",
                   u"add hl,hl", u"add hl,de", u"add hl,de", u"add hl,de", u"ld de,var_NAMES", u"add hl,de",
                   u"ld de,var_F", u"ld bc,11", u"ldir", u"xor a", u"ld (de),a"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
  // A fourth value is ignored, with a warning.
  EXPECT_EQ(CompileGetFileNameStatement(u"_*getfilename*_ 0,NAMES,F,X"),
            CompileGetFileNameStatement(u"_*getfilename*_ 0,NAMES,F"));
  EXPECT_EQ(FirstError(), u"Warning: GetFileName uses three values: ,X is ignored");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Targets that cannot hold what the code writes are refused: the list must
// hold one name, the name's target 12 bytes. A STRING has the room of the
// length in force at its Dim (F was declared at 15), not of a later one.
TEST_F(DiskStatements, TargetsTooSmallAreCompileErrors) {
  struct Case {
    int maxStringLength;
    const char16_t* line;
    bool refused;
    const char16_t* dim = nullptr;  // declared at maxStringLength first
  };
  const Case cases[] = {
      {15, u"_*getfilename*_ 0,NAMES,N", true},     {15, u"_*getfilename*_ 0,NAMES,X", true},
      {15, u"_*getfilename*_ 0,NAMES,BA(2)", true}, {15, u"_*getfilename*_ 0,NAMES,FA(1)", false},
      {15, u"_*getfiles*_ 0,BA,C", true},           {15, u"_*getfiles*_ 0,F,C", false},
      {7, u"_*getfilename*_ 0,NAMES,S7", true, u"_*dim*_ S7 _*as*_ STRING"},
      {11, u"_*getfilename*_ 0,NAMES,S11", false, u"_*dim*_ S11 _*as*_ STRING"},
      {7, u"_*getfilename*_ 0,NAMES,F", false},
  };
  for (const Case& c : cases) {
    Reset();
    core::g_maxStringLength = c.maxStringLength;
    if (c.dim) core::CompileDimStatement(c.dim);
    String line(c.line);
    String result = line.starts_with(u"_*getfiles*_") ? CompileGetFilesStatement(line)
                                                      : CompileGetFileNameStatement(line);
    EXPECT_EQ(core::g_compileErrorFlag, c.refused) << std::string(line.begin(), line.end());
    EXPECT_EQ(result.empty(), c.refused);
    if (c.refused) {
      EXPECT_TRUE(FirstError().starts_with(u"Variable too small for the file names"));
    }
  }
}

}  // namespace
