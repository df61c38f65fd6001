/*
 * Tests CompileDimStatement, which declares variables from a DIM line and returns the code that
 * stores their initial values. Each declaration adds entries to the variable tables, adds
 * name-to-offset equates, and advances g_nextVariableOffset unless AT places the variable. The
 * fixture resets compiler state before each test, and table-driven tests call SetUp again per case
 * so offsets, labels and errors start fresh. NewEntries and NewEquates print only what a test
 * added, and FirstError reads the first message from the console text.
 */
#include "core/dim.h"

#include "compiler_state.h"
#include "core/scanner.h"

using namespace core;

class DimTest : public CompilerStateTest {
 protected:
  // The equates added since the table was set up, as "name value" lines.
  static String NewEquates() {
    String s;
    for (int i = 21; i < g_equateCount; ++i)
      s += g_equateNames[static_cast<size_t>(i)] + u" " +
           IntToText(g_equateValues[static_cast<size_t>(i)]) + u"\n";
    return s;
  }
  // The entries added since the table was set up, as "name label type address dims" lines.
  static String NewEntries() {
    String s;
    for (int i = kFixedVariableCount; i < g_variableCount; ++i) {
      size_t k = static_cast<size_t>(i);
      s += g_varNames[k] + u" " + g_varAsmNames[k] + u" " + g_varHighAsmNames[k] + u" " +
           IntToText(g_varTypes[k]) + u" " + IntToText(g_varAddresses[k]) + u" " +
           IntToText(g_varDimCount[k]) + u"/" + IntToText(g_varFirstDim[k]) + u"/" +
           IntToText(g_varSecondDim[k]) + u"\n";
    }
    return s;
  }
};

// A byte value keeps its low 8 bits, so 300 becomes 44 and -1 becomes 255, and a fraction is cut,
// so 3.7 becomes 3. An int value keeps 16 bits, so -1 becomes 65535, and a missing value is 0. A
// float is stored as two words, the second at the _b label. A string jumps over its defb text and
// copies length + 1 bytes, the terminator included: "IT'S" copies 5. A value given without quotes
// produces no code and no error.
TEST_F(DimTest, InitialValueCode) {
  struct Case {
    const char16_t* line;
    const char16_t* code;
  } cases[] = {
      {u"_*dim*_ A _*as*_ BYTE = 300", u"ld a,44\r\nld (var_A),a\r\n"},
      {u"_*dim*_ A _*as*_ Byte=$FF", u"ld a,255\r\nld (var_A),a\r\n"},
      {u"_*dim*_ A _*as*_ byte = 3.7", u"ld a,3\r\nld (var_A),a\r\n"},
      {u"_*dim*_ A _*as*_ BYTE = -1", u"ld a,255\r\nld (var_A),a\r\n"},
      {u"_*dim*_ N _*as*_ INT = -1", u"ld hl,65535\r\nld (var_N),hl\r\n"},
      {u"_*dim*_ N _*as*_ iNt = $1234", u"ld hl,4660\r\nld (var_N),hl\r\n"},
      {u"_*dim*_ N _*as*_ INT =", u"ld hl,0\r\nld (var_N),hl\r\n"},
      {u"_*dim*_ F _*as*_ FLOAT = 1.5",
       u"ld hl,0\r\nld (var_F),hl\r\nld hl,16320\r\nld (var_F_b),hl\r\n"},
      {u"_*dim*_ F _*as*_ FLOAT = -0,1",
       u"ld hl,52429\r\nld (var_F),hl\r\nld hl,48588\r\nld (var_F_b),hl\r\n"},
      {u"_*dim*_ S _*as*_ STRING = \"IT'S\"",
       u"jp label_0\r\nlabel_1:\r\ndefb 'IT', 39, 'S', 0\r\nlabel_0:\r\n"
       u"ld hl,label_1\r\nld de,var_S\r\nld bc,5\r\nldir\r\n"},
      {u"_*dim*_ S _*as*_ STRING = \"a.b\"",
       u"jp label_0\r\nlabel_1:\r\ndefb 'a.b', 0\r\nlabel_0:\r\n"
       u"ld hl,label_1\r\nld de,var_S\r\nld bc,4\r\nldir\r\n"},
      {u"_*dim*_ S _*as*_ STRING = \u00a3", u""},
      // Every character but the double quote is part of the text.
      {u"_*dim*_ S _*as*_ STRING = \"A\u0001B\"",
       u"jp label_0\r\nlabel_1:\r\ndefb 'A', 1, 'B', 0\r\nlabel_0:\r\n"
       u"ld hl,label_1\r\nld de,var_S\r\nld bc,4\r\nldir\r\n"},
      {u"_*dim*_ S _*as*_ STRING=(\"\u0001\u0002\")",
       u"jp label_0\r\nlabel_1:\r\ndefb 1, 2, 0\r\nlabel_0:\r\n"
       u"ld hl,label_1\r\nld de,var_S\r\nld bc,3\r\nldir\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    // SetUp per case restarts label numbering at label_0 and the offsets at 0.
    SetUp();
    EXPECT_EQ(CompileDimStatement(c.line), c.code);
    EXPECT_FALSE(g_compileErrorFlag);
  }
}

// Each name gets its own copy of the text under new labels. Each string takes 16 bytes (string
// length 15 + 1), so two strings end at offset 32.
TEST_F(DimTest, EveryNameOfTheLineGetsTheValue) {
  String code = CompileDimStatement(u"_*dim*_ S, T _*as*_ string = \"A\"");
  EXPECT_EQ(code,
            u"jp label_0\r\nlabel_1:\r\ndefb 'A', 0\r\nlabel_0:\r\n"
            u"ld hl,label_1\r\nld de,var_S\r\nld bc,2\r\nldir\r\n"
            u"jp label_2\r\nlabel_3:\r\ndefb 'A', 0\r\nlabel_2:\r\n"
            u"ld hl,label_3\r\nld de,var_T\r\nld bc,2\r\nldir\r\n");
  EXPECT_EQ(g_nextVariableOffset, 32);
}

// Offsets follow the type sizes: int 2, float 4, string 16, byte 1. A is at 0, B at 2, F at 4, S
// at 8 and C at 24, for a total of 25. Only the float gets an upper-word label, two bytes above
// its own.
TEST_F(DimTest, ScalarsWithoutValues) {
  EXPECT_EQ(CompileDimStatement(u"_*dim*_ A, B _*as*_ INT"), u"");
  CompileDimStatement(u"_*dim*_ F _*as*_ Float");
  CompileDimStatement(u"_*dim*_ S _*as*_ STRING");
  CompileDimStatement(u"_*dim*_ C _*as*_ byte");
  EXPECT_EQ(NewEntries(),
            u"A var_A  2 0 0/0/0\n"
            u"B var_B  2 2 0/0/0\n"
            u"F var_F var_F_b 4 4 0/0/0\n"
            u"S var_S  5 8 0/0/0\n"
            u"C var_C  1 24 0/0/0\n");
  EXPECT_EQ(NewEquates(), u"var_A 0\nvar_B 2\nvar_F 4\nvar_F_b 6\nvar_S 8\nvar_C 24\n");
  EXPECT_EQ(g_nextVariableOffset, 25);
}

// The array entry itself has one dimension of size 3 and shares address 0 with T(0). Each element
// entry then gets its own byte.
TEST_F(DimTest, OneDimensionalArray) {
  CompileDimStatement(u"_*dim*_ T(3) _*as*_ BYTE");
  EXPECT_EQ(NewEntries(),
            u"T var_T  1 0 1/3/0\n"
            u"T(0) var_T_0  1 0 0/3/0\n"
            u"T(1) var_T_1  1 1 0/3/0\n"
            u"T(2) var_T_2  1 2 0/3/0\n");
  EXPECT_EQ(NewEquates(), u"var_T 0\nvar_T_0 0\nvar_T_1 1\nvar_T_2 2\n");
  EXPECT_EQ(g_nextVariableOffset, 3);
}

// T(10) adds 11 entries, the array plus ten elements. The last element, T(9), is at offset 9.
TEST_F(DimTest, TenBytesTakeTenBytes) {
  CompileDimStatement(u"_*dim*_ T(10) _*as*_ BYTE");
  EXPECT_EQ(g_variableCount, 71);
  EXPECT_EQ(LookupVariableAddress(u"T(9)"), 9);
  EXPECT_EQ(GetAsmOperand(u"T(9)"), u"var_T_9");
  EXPECT_EQ(g_nextVariableOffset, 10);
}

// The first size counts rows and the second columns; the entry stores columns as the first
// dimension, giving 2/3/2. Each element is listed twice, by linear index k = row * 3 + column and
// by its pair, at 2k bytes. For example, M(4) and M(1,1) are both at 8.
TEST_F(DimTest, TwoDimensionalArrayIsStoredRowByRow) {
  CompileDimStatement(u"_*dim*_ M(2,3) _*as*_ INT");
  EXPECT_EQ(NewEntries(),
            u"M var_M  2 0 2/3/2\n"
            u"M(0) var_M_0_0  2 0 0/0/0\nM(0,0) var_M_0_0  2 0 0/0/0\n"
            u"M(1) var_M_0_1  2 2 0/0/0\nM(0,1) var_M_0_1  2 2 0/0/0\n"
            u"M(2) var_M_0_2  2 4 0/0/0\nM(0,2) var_M_0_2  2 4 0/0/0\n"
            u"M(3) var_M_1_0  2 6 0/0/0\nM(1,0) var_M_1_0  2 6 0/0/0\n"
            u"M(4) var_M_1_1  2 8 0/0/0\nM(1,1) var_M_1_1  2 8 0/0/0\n"
            u"M(5) var_M_1_2  2 10 0/0/0\nM(1,2) var_M_1_2  2 10 0/0/0\n");
  EXPECT_EQ(NewEquates(),
            u"var_M 0\nvar_M_0_0 0\nvar_M_0_1 2\nvar_M_0_2 4\nvar_M_1_0 6\nvar_M_1_1 8\n"
            u"var_M_1_2 10\n");
  EXPECT_EQ(g_nextVariableOffset, 12);
}

// The array and each element get an upper word two bytes above their own label.
TEST_F(DimTest, FloatArrayElementsHaveUpperWordLabels) {
  CompileDimStatement(u"_*dim*_ V(2) _*as*_ FLOAT");
  EXPECT_EQ(NewEquates(),
            u"var_V 0\nvar_V_b 2\nvar_V_0 0\nvar_V_0_b 2\nvar_V_1 4\nvar_V_1_b 6\n");
}

// The comma inside X(3,4) does not split the names: X takes 12 bytes, so Y follows at 12.
TEST_F(DimTest, CommasInsideParenthesesDoNotSplitNames) {
  CompileDimStatement(u"_*dim*_ X(3,4), Y _*as*_ BYTE");
  EXPECT_TRUE(IsTwoDimensionalArray(u"X"));
  EXPECT_EQ(LookupVariableAddress(u"Y"), 12);
  CompileDimStatement(u"_*dim*_ Z(1\u00e72) _*as*_ BYTE");  // the marker itself also separates
  EXPECT_TRUE(IsTwoDimensionalArray(u"Z"));
}

// AT addresses are stored relative to the variable area: $C000 is kept as 16384, and an AT
// variable does not advance g_nextVariableOffset. Only the low 16 bits of $FFFFFFFC count, so it
// is kept as 32764 and its upper word as 32766.
TEST_F(DimTest, AtAddress) {
  CompileDimStatement(u"_*dim*_ P _*as*_ INT _*at*_ $C000");
  CompileDimStatement(u"_*dim*_ Q _*as*_ Int _*at*_ 49154");
  CompileDimStatement(u"_*dim*_ R _*as*_ float _*at*_ $FFFFFFFC");
  EXPECT_EQ(NewEntries(),
            u"P var_P  2 16384 0/0/0\n"
            u"Q var_Q  2 16386 0/0/0\n"
            u"R var_R var_R_b 4 32764 0/0/0\n");
  EXPECT_EQ(NewEquates(), u"var_P 16384\nvar_Q 16386\nvar_R 32764\nvar_R_b 32766\n");
  EXPECT_EQ(g_nextVariableOffset, 0);
  EXPECT_FALSE(g_compileErrorFlag);
}

// Lower-case time is a new variable, distinct from the fixed TIME.
TEST_F(DimTest, NamesAreCaseSensitive) {
  CompileDimStatement(u"_*dim*_ time _*as*_ INT");
  EXPECT_FALSE(g_compileErrorFlag);
  EXPECT_EQ(GetAsmOperand(u"time"), u"var_time");
}

// A string takes g_maxStringLength + 1 bytes, so length 63 takes 64.
TEST_F(DimTest, StringSizeFollowsTheStringLength) {
  g_maxStringLength = 63;
  CompileDimStatement(u"_*dim*_ S _*as*_ STRING");
  EXPECT_EQ(g_nextVariableOffset, 64);
}

// entriesAdded shows what stays in the table after an error. An unknown type still adds its entry,
// and "A," adds A before the syntax error. A(8300) of ints needs 16600 bytes, $40D8, so it would
// span $8000-$C0D7. A(200,200) needs two entries per element plus one, 80001. A(49941) needs 49942
// entries, one too many, while A(49940) fits the table but not memory.
TEST_F(DimTest, Errors) {
  struct Case {
    const char16_t* line;
    const char16_t* error;
    int entriesAdded;
  } cases[] = {
      {u"_*dim*_ A BYTE", u"Syntax Error", 0},
      {u"_*dim*_ TIME _*as*_ INT", u"Variable already exists", 0},
      // A keyword could never be read back as the variable.
      {u"_*dim*_ _*step*_ _*as*_ BYTE", u"Step is a keyword: a variable needs another name", 0},
      {u"_*dim*_ _*line*_ _*as*_ INT = 3", u"Line is a keyword: a variable needs another name", 0},
      {u"_*dim*_ _*print*_ _*as*_ INT _*at*_ 49152", u"Print is a keyword: a variable needs another name", 0},
      {u"_*dim*_ VARINT0 _*as*_ INT = 3", u"Variable already exists", 0},
      {u"_*dim*_ BASE(3) _*as*_ INT _*at*_ 0", u"AT places one scalar variable (BASE(3))", 0},
      {u"_*dim*_ A _*as*_ WORD", u"Unknown variable type: WORD (a variable is Byte, Int, Float or String)", 1},
      {u"_*dim*_ A _*as*_ Integer = 5",
       u"Unknown variable type: Integer (a variable is Byte, Int, Float or String)", 1},
      {u"_*dim*_ Q _*as*_ Word _*at*_ 49152",
       u"Unknown variable type: Word (a variable is Byte, Int, Float or String)", 1},
      {u"_*dim*_ A, _*as*_ INT", u"Syntax Error", 1},
      {u"_*dim*_ A(N) _*as*_ INT", u"Bad array size (A(N))", 0},
      {u"_*dim*_ A(-2) _*as*_ INT", u"Bad array size (A(-2))", 0},
      {u"_*dim*_ A(0,4) _*as*_ INT", u"Bad array size (A(0,4))", 0},
      {u"_*dim*_ A(2,3,4) _*as*_ INT", u"Bad array size (A(2,3,4))", 0},
      {u"_*dim*_ A(3) _*as*_ INT = 1", u"An array cannot have an initial value (A(3))", 0},
      {u"_*dim*_ A, B _*as*_ INT _*at*_ $C000", u"AT places one scalar variable (A, B)", 0},
      {u"_*dim*_ P _*as*_ INT _*at*_ 65536", u"Bad operand", 0},
      {u"_*dim*_ S _*as*_ STRING = \"0123456789ABCDEF\"",
       u"Text longer than the string length 15", 0},
      {u"_*dim*_ A(30000) _*as*_ INT",
       u"Variables do not fit in memory: A of page 0 would end beyond $FFFF, outside the variable memory "
       u"$8000-$C03F",
       0},
      {u"_*dim*_ A(8300) _*as*_ INT",
       u"Variables do not fit in memory: A of page 0 would take $8000-$C0D7, outside the variable memory "
       u"$8000-$C03F",
       0},
      {u"_*dim*_ A(200,200) _*as*_ BYTE",
       u"Too many variables: A needs 80001 entries of the variable table, 49941 are left", 0},
      {u"_*dim*_ A(49940) _*as*_ BYTE",
       u"Variables do not fit in memory: A of page 0 would end beyond $FFFF, outside the variable memory "
       u"$8000-$C03F",
       0},
      {u"_*dim*_ A(49941) _*as*_ BYTE",
       u"Too many variables: A needs 49942 entries of the variable table, 49941 are left", 0},
  };
  // Restarting per case makes each FirstError and each entry count belong to that line alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    SetUp();
    EXPECT_EQ(CompileDimStatement(c.line), u"");
    EXPECT_EQ(FirstError(), c.error);
    EXPECT_EQ(g_variableCount - kFixedVariableCount, c.entriesAdded);
  }
}

// A size is written numbers and operators with their value ("$" and groups
// too), as many elements as Dim A(n) always has; anything else, or a value
// that is no whole number from 1 up, is refused naming what was written.
TEST_F(DimTest, SizesAreWrittenNumbersWithTheirValue) {
  // A size is evaluated with true division, so 7/2*2 is 7. On its own 7/2 is 3.5 and is refused,
  // as are 1-1 (zero), 1/0, blanks between numbers, names and unbalanced groups. The offset check
  // confirms rows * columns elements of one byte each.
  const struct {
    const char16_t* line;
    int rows, columns;  // rows 0: one dimension
  } cases[] = {
      {u"_*dim*_ A(2*3) _*as*_ BYTE", 0, 6},    {u"_*dim*_ A(1+1) _*as*_ BYTE", 0, 2},
      {u"_*dim*_ A(10-1) _*as*_ BYTE", 0, 9},   {u"_*dim*_ A($10) _*as*_ BYTE", 0, 16},
      {u"_*dim*_ A((3)) _*as*_ BYTE", 0, 3},    {u"_*dim*_ A( 4 ) _*as*_ BYTE", 0, 4},
      {u"_*dim*_ A(32*24) _*as*_ BYTE", 0, 768}, {u"_*dim*_ A(7/2*2) _*as*_ BYTE", 0, 7},
      {u"_*dim*_ A(3,2+2) _*as*_ BYTE", 3, 4},  {u"_*dim*_ A((2),$3) _*as*_ BYTE", 2, 3},
      {u"_*dim*_ A(2 * (1 + 1), 3) _*as*_ BYTE", 4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    SetUp();
    CompileDimStatement(c.line);
    EXPECT_FALSE(g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
    EXPECT_EQ(LookupArraySize(u"A"), c.columns);
    EXPECT_EQ(IsTwoDimensionalArray(u"A"), c.rows > 0);
    EXPECT_EQ(g_nextVariableOffset, c.columns * (c.rows > 0 ? c.rows : 1));
  }
  for (const char16_t* size : {u"5 5", u"2.5", u"1-1", u"7/2", u"N", u"N+1", u"2)X(3", u"(2", u"", u"1/0"}) {
    SetUp();
    const String line = String(u"_*dim*_ A(") + size + u") _*as*_ BYTE";
    EXPECT_EQ(CompileDimStatement(line), u"");
    EXPECT_EQ(FirstError(), String(u"Bad array size (A(") + size + u"))") << platform::NarrowToBytes(line);
    EXPECT_FALSE(IsVariableDeclared(u"A"));
  }
}

// An address is one written number as any written number is spelled; a
// fraction goes with a word; the whole variable lies below 65536.
TEST_F(DimTest, AtAddressesAsWrittenAndWithinMemory) {
  // The whole variable must end at or below $FFFF. A float at 65532 ends at 65535, while one at
  // 65533 does not fit. A 16-byte string fits at $FFF0 but not at $FFF1. A fraction only warns and
  // is cut, so the error flag stays false for it.
  const struct {
    const char16_t* line;
    int address;  // -1: refused
    const char16_t* message;
  } cases[] = {
      {u"_*dim*_ V _*as*_ BYTE _*at*_ 57360.0", 57360, u""},
      {u"_*dim*_ V _*as*_ BYTE _*at*_ +49152", 49152, u""},
      {u"_*dim*_ V _*as*_ BYTE _*at*_ (+49152)", 49152, u""},
      {u"_*dim*_ V _*as*_ BYTE _*at*_ 57360.5", 57360,
       u"Warning: The address of V is a whole number: 57360.5 is taken as 57360"},
      {u"_*dim*_ V _*as*_ BYTE _*at*_ $FFFF", 65535, u""},
      {u"_*dim*_ V _*as*_ FLOAT _*at*_ 65532", 65532, u""},
      {u"_*dim*_ V _*as*_ STRING _*at*_ $FFF0", 65520, u""},
      {u"_*dim*_ V _*as*_ INT _*at*_ $FFFF", -1, u"Variables do not fit in memory: V At $FFFF would end beyond $FFFF"},
      {u"_*dim*_ V _*as*_ FLOAT _*at*_ 65533", -1,
       u"Variables do not fit in memory: V At 65533 would end beyond $FFFF"},
      {u"_*dim*_ V _*as*_ STRING _*at*_ $FFF1", -1,
       u"Variables do not fit in memory: V At $FFF1 would end beyond $FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    SetUp();
    CompileDimStatement(c.line);
    EXPECT_EQ(g_compileErrorFlag, c.address < 0);
    EXPECT_EQ(FirstError(), c.message);
    EXPECT_EQ(IsVariableDeclared(u"V"), c.address >= 0);
    if (c.address >= 0) {
      // Stored addresses are relative to the variable area, so kVariableAreaStart is added back
      // before comparing.
      EXPECT_EQ(LookupVariableAddress(u"V") + kVariableAreaStart, c.address);
    }
  }
}

// The duplicate TIME is reported, yet B on the same line is still declared.
TEST_F(DimTest, ALaterNameIsStillTriedAfterADuplicate) {
  CompileDimStatement(u"_*dim*_ TIME, B _*as*_ INT");
  EXPECT_EQ(FirstError(), u"Variable already exists");
  EXPECT_TRUE(IsVariableDeclared(u"B"));
}

// Variables go below the runtime's work areas at $C040 or, on a
// cartridge, into the RAM above the stack; the message names the variable
// and its page.
TEST_F(DimTest, VariablesStayInFreeMemory) {
  // Each case sets the target, the page and the next offset directly, with the variable area
  // starting at $8000, so offset 0x6000 is $E000. An int at 0x4040 - 2 ends at $C03F and fits,
  // while one byte further it would reach $C040. A float at 0x7380 - 4 ends at $F37F, while one
  // byte further it would reach $F380. $D000 lies below $D800, so that message names the variable
  // memory.
  const struct {
    int target, page, offset;
    const char16_t* line;
    const char16_t* error;
  } cases[] = {
      {0, 0, 0x4040 - 2, u"_*dim*_ A _*as*_ INT", u""},
      {0, 2, 0x4040 - 1, u"_*dim*_ A _*as*_ INT",
       u"Variables do not fit in memory: A of page 2 would take $C03F-$C040, outside the variable memory "
       u"$8000-$C03F; a page whose variables may share memory through SetVarsPage can start them with "
       u"#SetVarAddress=$8000"},
      {0, 0, 0x6000, u"_*dim*_ A(100) _*as*_ BYTE", u""},
      {1, 0, 0x6000, u"_*dim*_ A(100) _*as*_ BYTE",
       u"Variables do not fit in memory: A of page 0 would take $E000-$E063, outside the variable memory "
       u"$8000-$C03F"},
      {0, 0, 0x6000, u"_*dim*_ A(5000) _*as*_ BYTE",
       u"Variables do not fit in memory: A of page 0 would take $E000-$F387, outside the RAM above the stack "
       u"$D800-$F37F"},
      {0, 0, 0x7380 - 4, u"_*dim*_ A _*as*_ FLOAT = 1.5", u""},
      {0, 0, 0x7380 - 3, u"_*dim*_ A _*as*_ FLOAT = 1.5",
       u"Variables do not fit in memory: A of page 0 would take $F37D-$F380, outside the RAM above the stack "
       u"$D800-$F37F"},
      {0, 0, 0x5000, u"_*dim*_ A _*as*_ BYTE",
       u"Variables do not fit in memory: A of page 0 would take $D000-$D000, outside the variable memory "
       u"$8000-$C03F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    SetUp();
    g_target = c.target;
    g_currentPage = c.page;
    g_nextVariableOffset = c.offset;
    CompileDimStatement(c.line);
    EXPECT_EQ(FirstError(), c.error);
  }
  // Puts the target and page back to 0 so later tests start from them.
  g_target = 0;
  g_currentPage = 0;
}

// An unknown type has type code -1, yet still takes 4 bytes of variable memory.
TEST_F(DimTest, UnknownTypeTakesFourBytes) {
  CompileDimStatement(u"_*dim*_ A _*as*_ WORD");
  EXPECT_EQ(LookupVariableType(u"A"), -1);
  EXPECT_EQ(g_nextVariableOffset, 4);
}

// The DIM keyword must open the line; anywhere else the line is ignored without error.
TEST_F(DimTest, OtherLinesAreNotDim) {
  EXPECT_EQ(CompileDimStatement(u"A=1 _*dim*_"), u"");
  EXPECT_FALSE(g_compileErrorFlag);
}

// The accepted spellings are the ones written in the cases: upper case, lower case and
// capitalized. A mixed spelling such as sTRING gets code -1 and the size 4 that unknown types
// take.
TEST(DimTypes, TheTwelveSpellings) {
  EXPECT_EQ(TypeCodeOfName(u"BYTE"), 1);
  EXPECT_EQ(TypeCodeOfName(u"Int"), 2);
  EXPECT_EQ(TypeCodeOfName(u"float"), 4);
  EXPECT_EQ(TypeCodeOfName(u"String"), 5);
  EXPECT_EQ(TypeCodeOfName(u"sTRING"), -1);
  EXPECT_EQ(TypeSizeOfName(u"sTRING"), 4);
  EXPECT_EQ(TypeSizeOfName(u"FLOAT"), 4);
}
