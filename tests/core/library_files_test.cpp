/*
 * Checks how requested library files are collected and written out. Each distinct name is kept
 * once, in the order of its first request, and FillIncludes puts one #include line per name where
 * @INCLUDES@ stands. A request past the capacity is a compile error. FillEquates writes one equ
 * line per table entry where @EQUINCLUDE@ stands, either as addresses or as offsets.
 */
#include "core/library_files.h"

#include "compiler_state.h"
#include "core/dim.h"

using namespace core;

using LibraryFilesTest = CompilerStateTest;

TEST_F(LibraryFilesTest, EachNameIsListedOnceInOrderOfFirstRequest) {
  // Names match only as exact text: a slash for a backslash or a change of case makes a new name,
  // and the empty name counts once, so these seven requests give five names.
  for (const char16_t* name : {u"func\\f32\\consts.z80", u"func\\msx\\x.asm", u"func/msx/x.asm",
                               u"func\\f32\\consts.z80", u"FUNC\\MSX\\X.ASM", u"", u""})
    RequireLibraryFile(name);
  EXPECT_EQ(g_libraryFileCount, 5);
  EXPECT_EQ(FillIncludes(u"A\r\n@INCLUDES@\r\nB"),
            u"A\r\n"
            u"#include \"func\\f32\\consts.z80\"\r\n"
            u"#include \"func\\msx\\x.asm\"\r\n"
            u"#include \"func/msx/x.asm\"\r\n"
            u"#include \"FUNC\\MSX\\X.ASM\"\r\n"
            u"#include \"\"\r\n"
            u"\r\nB");
}

TEST_F(LibraryFilesTest, NoLibraryFilesNoIncludeLines) {
  EXPECT_EQ(FillIncludes(u"[@INCLUDES@]"), u"[]");
}

TEST_F(LibraryFilesTest, AFullListIsACompileError) {
  // With one place left, the first request fills it and a repeat of a listed name costs nothing.
  // Only a new name past capacity fails, and the count stays at capacity.
  g_libraryFileCount = kLibraryFileCapacity - 1;
  RequireLibraryFile(u"last.z80");
  EXPECT_FALSE(g_compileErrorFlag);
  RequireLibraryFile(u"last.z80");  // already listed: no error
  EXPECT_FALSE(g_compileErrorFlag);
  RequireLibraryFile(u"one-too-many.z80");
  EXPECT_EQ(g_libraryFileCount, kLibraryFileCapacity);
  EXPECT_EQ(FirstError(), u"Too many library files: a page can include 10000 files");
}

TEST_F(LibraryFilesTest, EquatesAsOffsetsAndAsAddresses) {
  g_equateCount = 0;
  CompileDimStatement(u"_*dim*_ A, F _*as*_ FLOAT");
  CompileDimStatement(u"_*dim*_ P _*as*_ INT _*at*_ $100");
  const String page = u"; head\r\n@EQUINCLUDE@org 0x4000\r\n";
  EXPECT_EQ(FillEquates(page, 1),
            u"; head\r\n"
            u"var_A equ $8000\r\n"
            u"var_A_b equ $8002\r\n"
            u"var_F equ $8004\r\n"
            u"var_F_b equ $8006\r\n"
            u"var_P equ $0100\r\n"
            u"\r\norg 0x4000\r\n");
  // With 0, every address has $8000 taken off. A's $8000 becomes $0000, and P's $0100 becomes
  // -$7F00, written as its low 16 bits, $8100. Each FLOAT takes four bytes, with its _b equate two
  // bytes in.
  EXPECT_EQ(FillEquates(page, 0),
            u"; head\r\n"
            u"var_A equ $0000\r\n"
            u"var_A_b equ $0002\r\n"
            u"var_F equ $0004\r\n"
            u"var_F_b equ $0006\r\n"
            u"var_P equ $8100\r\n"  // -$7F00, low 16 bits
            u"\r\norg 0x4000\r\n");
}

TEST_F(LibraryFilesTest, EquatesOfTheBuiltInsAndOfAnEmptyTable) {
  String filled = FillEquates(u"@EQUINCLUDE@", 1);
  // Built-ins come first in the table, from var_BASE at $F3B3 to var_BASE_19 at $F3D9. Once the
  // count is zero they go too, and only the closing CRLF is written.
  EXPECT_TRUE(filled.starts_with(u"var_BASE equ $F3B3\r\nvar_BASE_0 equ $F3B3\r\n"));
  EXPECT_TRUE(filled.ends_with(u"var_BASE_19 equ $F3D9\r\n\r\n"));
  g_equateCount = 0;
  EXPECT_EQ(FillEquates(u"<@EQUINCLUDE@>", 1), u"<\r\n>");
}
