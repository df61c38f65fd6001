// The compiler's own names are told exactly, the program's words that are
// one are marked outside texts, a variable's label is made apart from the
// labels before it, and a text becomes "defb" items the assembler stores as
// written.
#include "core/compiler_names.h"

#include "compiler_state.h"
#include "core/dim.h"
#include "core/literal_bytes.h"
#include "core/scanner.h"
#include "core/variables.h"

using namespace core;

using CompilerNamesTest = CompilerStateTest;

// A work-cell name is an upper-case prefix followed by exactly one digit, with a top digit per
// prefix: VARSTR accepts up to 5 and VARBYT up to 7. Lower case, a missing digit, two digits or
// extra letters are refused.
TEST_F(CompilerNamesTest, TheCompilersNamesAreToldExactly) {
  for (const char16_t* name : {u"VARSTR0", u"VARSTR5", u"VARBYT7", u"VARINT0", u"VARFLO7", u"VARBIF3"})
    EXPECT_TRUE(IsWorkCellName(name)) << platform::NarrowToBytes(name);
  for (const char16_t* name : {u"VARSTR6", u"VARBYT8", u"VARINTS", u"VARINT", u"VARINT55", u"varint5", u"VARSTRING"})
    EXPECT_FALSE(IsWorkCellName(name)) << platform::NarrowToBytes(name);
  // A result name is RISULT followed only by a whole number, which may carry a minus sign; a sign
  // with no digits is refused.
  for (const char16_t* name : {u"RISULT0", u"RISULT12", u"RISULT-1"}) EXPECT_TRUE(IsResultName(name));
  for (const char16_t* name : {u"RISULT", u"RISULTAT", u"RISULT1A", u"RISULT-"}) EXPECT_FALSE(IsResultName(name));
  // TIME and a valid VARINT cell have fixed addresses. VARBIF0 is a valid cell name yet has none,
  // and VARINTS is no cell name.
  EXPECT_TRUE(HasFixedAddress(u"TIME"));
  EXPECT_TRUE(HasFixedAddress(u"VARINT5"));
  EXPECT_FALSE(HasFixedAddress(u"VARBIF0"));
  EXPECT_FALSE(HasFixedAddress(u"VARINTS"));
}

// Only whole words that are compiler names get the mark, and only outside double quotes; an
// unclosed quote ends at its line end. The word after the DATA keyword stays unmarked, while the
// same word on the next line is marked. Names merely embedded in longer words are untouched.
TEST_F(CompilerNamesTest, TheProgramsWordsThatAreTheCompilersNamesAreMarked) {
  const String m(1, kUserNameMark);
  const struct {
    String in, out;
  } cases[] = {
      {u"VARINT5=RISULT1+VARINTS", u"VARINT5" + m + u"=RISULT1" + m + u"+VARINTS"},
      {u"_*print*_ \"VARINT5\";VARINT5", u"_*print*_ \"VARINT5\";VARINT5" + m},
      {u"LAB_RISULT0\x4EFE\r\n_*goto*_ RISULT0", u"LAB_RISULT0" + m + u"\x4EFE\r\n_*goto*_ RISULT0" + m},
      {u"_*datas*_ VARINT5,\"A\"\r\nVARINT5=1", u"_*datas*_ VARINT5,\"A\"\r\nVARINT5" + m + u"=1"},
      {u"_*print*_ \"A\r\nVARSTR4=T", u"_*print*_ \"A\r\nVARSTR4" + m + u"=T"},  // a quote ends with its line
      {u"XVARINT5=VARINT5X+RISULTAT", u"XVARINT5=VARINT5X+RISULTAT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkCompilerNamesOfProgram(c.in), c.out) << platform::NarrowToBytes(c.in);
    // Removing the marks must give back the input exactly, for every case.
    EXPECT_EQ(WithoutUserNameMarks(MarkCompilerNamesOfProgram(c.in)), c.in);
  }
  EXPECT_TRUE(IsLabelText(u"VARINT5" + m));
  EXPECT_TRUE(IsLabelText(u"My_Label2"));
  EXPECT_FALSE(IsLabelText(u"\"A\""));
}

// These declarations make names whose labels collide, such as the element A(1) and the scalar A_1,
// which would both read var_A_1.
TEST_F(CompilerNamesTest, ALabelAnotherVariableHasIsMadeApart) {
  CompileDimStatement(u"_*dim*_ A(3), B_1 _*as*_ BYTE");
  CompileDimStatement(u"_*dim*_ A_1, B(2), BASE_3 _*as*_ BYTE");
  CompileDimStatement(u"_*dim*_ F, G_b _*as*_ FLOAT");
  CompileDimStatement(u"_*dim*_ F_b _*as*_ INT");
  CompileDimStatement(u"_*dim*_ G _*as*_ FLOAT");
  CompileDimStatement(u"_*dim*_ M(2,2), M_1(2) _*as*_ BYTE");
  ASSERT_FALSE(g_compileErrorFlag);
  const struct {
    const char16_t* name;
    const char16_t* label;
  } cases[] = {
      {u"A(1)", u"var_A_1"},     {u"A_1", u"var2_A_1"},     {u"B_1", u"var_B_1"},
      {u"B(1)", u"var2_B_1"},    {u"B(0)", u"var_B_0"},     {u"BASE_3", u"var2_BASE_3"},
      {u"F_b", u"var2_F_b"},     {u"G", u"var2_G"},         {u"G_b", u"var_G_b"},
      {u"M(1,0)", u"var_M_1_0"}, {u"M(2)", u"var_M_1_0"},   {u"M_1(0)", u"var2_M_1_0"},
  };
  // Whichever variable is declared first keeps the plain var_ label, and a later one whose label
  // is taken gets var2_. For example, A(1) keeps var_A_1 and A_1 gets var2_A_1, while B_1 keeps
  // var_B_1 and B(1) gets var2_B_1. M(2) is the third element of a 2x2 array in row order, so it
  // is M(1,0).
  for (const auto& c : cases) EXPECT_EQ(GetAsmOperand(c.name), c.label) << platform::NarrowToBytes(c.name);
  // G's upper word would be var_G_b, which belongs to the float G_b, so G's labels are both
  // numbered 2.
  EXPECT_EQ(g_varHighAsmNames[static_cast<size_t>(FindVariableIndex(u"G"))], u"var2_G_b");
  // The numeral rises until a label is free: var_TIME is taken so var2_TIME is returned, and
  // var_A_1 and var2_A_1 are taken so var3_A_1 is returned. An unused label such as var_Q comes
  // back unchanged.
  EXPECT_EQ(FreeVariableLabel(u"var_TIME", false), u"var2_TIME");
  EXPECT_EQ(FreeVariableLabel(u"var_A_1", false), u"var3_A_1");
  EXPECT_EQ(FreeVariableLabel(u"var_Q", true), u"var_Q");
}

// The apostrophe and the backslash leave the quoted run as their decimal codes 39 and 92, and so
// do control characters. Other characters stay inside single quotes, and an empty text still gives
// the item ''. With asciiOnly, codes above 126 also become numbers.
TEST_F(CompilerNamesTest, TextsBecomeItemsTheAssemblerStoresAsWritten) {
  const struct {
    String text;
    bool asciiOnly;
    String items;
  } cases[] = {
      {u"", false, u"''"},
      {u"HELLO", false, u"'HELLO'"},
      {u"IT'S", false, u"'IT', 39, 'S'"},
      {u"A:\\GAME", false, u"'A:', 92, 'GAME'"},
      {u"'\t\x02", false, u"39, 9, 2"},
      {u"{1};\x7F\xE9\xFE", false, u"'{1};\x7F\xE9\xFE'"},
      {u"\xE9" u"A\x7F", true, u"233, 'A', 127"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefbTextItems(c.text, u", ", c.asciiOnly), c.items);
  // The separator argument is placed between items as given, here without a blank.
  EXPECT_EQ(DefbTextItems(u"A\\B", u",", true), u"'A',92,'B'");
}
