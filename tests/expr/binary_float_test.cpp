// The float path of every combination in which a FLOAT takes part, and of an
// integer destination given two literals, against the table of staging cells.
#include "core/text_helpers.h"
#include "expr/binary_operation.h"
#include "expr_fixture.h"

using expr::CompileBinaryOperation;

namespace {

// One combination of destination, left and right types for "-", and the staging, pointer loads and
// final store that the compiler must produce for it.
struct FloatRow {
  const char* triple;   // destination, left, right: B I F N
  const char* files;    // "t" f32toi16, "i" i16tof32
  const char* staging;  // "L0 R4": the left operand into T0, the right into T4
  // Address resolves these letters: L, R and D give the operand or destination label, and a digit
  // gives a staging cell.
  const char* hl;       // L, R (a FLOAT operand itself), D, or a cell 0/4/8
  const char* de;
  const char* bc;
  // For a FLOAT destination f32sub writes straight into the destination variable through BC, so no
  // conversion or store follows.
  char storeCell;  // '-' for a FLOAT destination
};

// Take "IFI": INT destination I, FLOAT left Y, INT right K. K is staged into cell 4, f32sub gets
// Y, cell 4 and cell 8, and cell 8 goes through f32toi16 into var_I, the same code the worked
// example below spells out.
const FloatRow kRows[] = {
    {"FNN", "", "L0 R4", "0", "4", "D", '-'},  {"INN", "t", "L0 R4", "0", "4", "8", '8'},
    {"IFN", "t", "R0", "L", "0", "4", '4'},    {"FFN", "", "R0", "L", "0", "D", '-'},
    {"INF", "t", "L0", "0", "R", "4", '4'},    {"FNF", "", "L0", "0", "R", "D", '-'},
    {"FIN", "i", "R0 L4", "4", "0", "D", '-'}, {"FNI", "i", "L0 R4", "0", "4", "D", '-'},
    {"FII", "i", "L0 R4", "0", "4", "D", '-'}, {"IFF", "t", "", "L", "R", "4", '4'},
    {"FFF", "", "", "L", "R", "D", '-'},       {"IFI", "ti", "R4", "L", "4", "8", '8'},
    {"FFI", "i", "R8", "L", "8", "D", '-'},    {"IIF", "ti", "L0", "0", "R", "8", '8'},
    {"FIF", "i", "L0", "0", "R", "D", '-'},    {"BBF", "ti", "L0", "0", "R", "8", '8'},
    {"BFB", "ti", "R4", "L", "4", "8", '8'},   {"BIF", "ti", "L0", "0", "R", "8", '8'},
    {"BFI", "ti", "R4", "L", "4", "8", '8'},   {"BFF", "t", "", "L", "R", "4", '4'},
    {"IBF", "ti", "L0", "0", "R", "8", '8'},   {"IFB", "ti", "R4", "L", "4", "8", '8'},
    {"FBB", "i", "L0 R4", "0", "4", "D", '-'}, {"FBI", "i", "L0 R4", "0", "4", "D", '-'},
    {"FIB", "i", "L0 R4", "0", "4", "D", '-'}, {"FBF", "i", "L0", "0", "R", "D", '-'},
    {"FFB", "i", "R8", "L", "8", "D", '-'},    {"BFN", "t", "R0", "L", "0", "4", '4'},
    {"BNN", "t", "L0 R4", "0", "4", "8", '8'}, {"BNF", "t", "L0", "0", "R", "4", '4'},
    {"FBN", "i", "R0 L4", "4", "0", "D", '-'}, {"FNB", "i", "L0 R4", "0", "4", "D", '-'},
};

// Operand names by type letter: destination, left, right.
const char* Name(char type, int position) {
  // Literal operands are listed by their text: 2.5 on the left and 3 on the right. No row has an N
  // destination, so "?" is never picked.
  static const char* names[3][4] = {{"A", "I", "X", "?"}, {"B", "J", "Y", "2.5"}, {"C", "K", "Z", "3"}};
  // The type letter's position in "BIFN" selects the column.
  return names[position][std::string("BIFN").find(type)];
}

std::string Label(const char* name) { return std::string("var_") + name; }

// '0' and '4' pick the first two cells and any other offset the third; HighCell gives the second
// word of the first two.
std::string Cell(char offset) { return offset == '0' ? "$C678" : offset == '4' ? "$C67C" : "$C680"; }
std::string HighCell(char offset) { return offset == '0' ? "$C67A" : "$C67E"; }

// The literal words: 2.5 is 0 and 16416, 3 is 0 and 16448.
void StageOne(std::vector<std::string>& lines, char type, int position, char cell) {
  const char* name = Name(type, position);
  // A literal is written as two 16-bit words, low word 0 and then the position's high word, with
  // no call. Other operands are widened into HL and converted by i16tof32 into the cell.
  if (type == 'N') {
    lines.insert(lines.end(), {"ld hl,0", "ld (" + Cell(cell) + "),hl",
                               std::string("ld hl,") + (position == 1 ? "16416" : "16448"),
                               "ld (" + HighCell(cell) + "),hl"});
    return;
  }
  // A BYTE is read through A and zero-extended into HL, and an INT is read as a whole word.
  if (type == 'B')
    lines.insert(lines.end(), {"ld a,(" + Label(name) + ")", "ld l,a", "ld h,0"});
  else
    lines.push_back("ld hl,(" + Label(name) + ")");
  lines.insert(lines.end(), {"ld bc," + Cell(cell), "call i16tof32"});
}

std::string Address(const FloatRow& row, const char* which) {
  switch (which[0]) {
    case 'L':
      return Label(Name(row.triple[1], 1));
    case 'R':
      return Label(Name(row.triple[2], 2));
    case 'D':
      return Label(Name(row.triple[0], 0));
    default:
      return Cell(which[0]);
  }
}

String Expected(const FloatRow& row) {
  std::vector<std::string> lines;
  // Tokens are two characters separated by a space. In "L0 R4" the pointer advances 3 to reach
  // "R4", then 2 onto the terminator, which ends the loop; an empty string stages nothing.
  for (const char* p = row.staging; *p; p += (p[2] ? 3 : 2)) {
    int position = p[0] == 'L' ? 1 : 2;
    StageOne(lines, row.triple[position], position, p[1]);
  }
  lines.insert(lines.end(), {"ld hl," + Address(row, row.hl), "ld de," + Address(row, row.de),
                             "ld bc," + Address(row, row.bc), "call f32sub"});
  // An integer destination converts the result cell with f32toi16 and stores HL, or only L for a
  // BYTE.
  if (row.storeCell != '-') {
    lines.insert(lines.end(), {"ld hl," + Cell(row.storeCell), "call f32toi16"});
    std::string dest = Label(Name(row.triple[0], 0));
    if (row.triple[0] == 'B')
      lines.insert(lines.end(), {"ld a,l", "ld (" + dest + "),a"});
    else
      lines.push_back("ld (" + dest + "),hl");
  }
  String text;
  // Every line is followed by core::g_crlf, so the built text compares equal to the compiler's
  // output.
  for (const std::string& line : lines) text += core::FromAscii(line) + core::g_crlf;
  return text;
}

}  // namespace

class BinaryFloatTest : public ExprTest {};

TEST_F(BinaryFloatTest, EveryCaseStagesCallsAndStoresAsTheTableSays) {
  for (const FloatRow& row : kRows) {
    SetUp();
    std::string triple = row.triple;
    String code =
        CompileBinaryOperation(core::FromAscii(Name(triple[0], 0)), core::FromAscii(Name(triple[1], 1)), u"-",
                               core::FromAscii(Name(triple[2], 2)));
    EXPECT_EQ(code, Expected(row)) << triple;
    std::vector<String> files;
    // The expected list always puts f32toi16 before i16tof32, whatever order the code uses them
    // in, and ends with the f32sub file.
    for (const char* f = row.files; *f; ++f)
      files.push_back(*f == 't' ? u"func\\f32\\f32toi16.z80" : u"func\\f32\\i16tof32.z80");
    files.push_back(u"func\\f32\\f32sub.z80");
    EXPECT_EQ(Files(), files) << triple;
  }
}

TEST_F(BinaryFloatTest, WorkedExampleIntFromFloatMinusInt) {
  EXPECT_EQ(CompileBinaryOperation(u"I", u"Y", u"-", u"K"),
            Code({"ld hl,(var_K)", "ld bc,$C67C", "call i16tof32", "ld hl,var_Y", "ld de,$C67C",
                  "ld bc,$C680", "call f32sub", "ld hl,$C680", "call f32toi16", "ld (var_I),hl"}));
  EXPECT_EQ(Files(), (std::vector<String>{u"func\\f32\\f32toi16.z80", u"func\\f32\\i16tof32.z80",
                                          u"func\\f32\\f32sub.z80"}));
}

// The literal 2 goes into the cell as two words instead of through i16tof32, so only the f32mul
// file is listed.
TEST_F(BinaryFloatTest, IntegerLiteralBecomesAFloat) {
  EXPECT_EQ(CompileBinaryOperation(u"X", u"Y", u"*", u"2"),
            Code({"ld hl,0", "ld ($C678),hl", "ld hl,16384", "ld ($C67A),hl", "ld hl,var_Y", "ld de,$C678",
                  "ld bc,var_X", "call f32mul"}));
  EXPECT_EQ(Files(), std::vector<String>{u"func\\f32\\f32mul.z80"});
}

// BC points at the FLOAT destination even when it is also an operand, so nothing is staged. Names
// such as VARFLO0 resolve to fixed addresses instead of var_ labels.
TEST_F(BinaryFloatTest, FloatDestinationMayBeAnOperand) {
  EXPECT_EQ(CompileBinaryOperation(u"X", u"X", u"/", u"Y"),
            Code({"ld hl,var_X", "ld de,var_Y", "ld bc,var_X", "call f32div"}));
  EXPECT_EQ(CompileBinaryOperation(u"VARFLO0", u"VARFLO1", u"^", u"VARFLO2"),
            Code({"ld hl,$C65C", "ld de,$C660", "ld bc,$C658", "call f32pow"}));
}

// Two literals are not folded at compile time: both are staged into cells, f32pow runs on them,
// and the result is truncated into var_I.
TEST_F(BinaryFloatTest, TwoLiteralsAreCombinedAtRunTime) {
  EXPECT_EQ(CompileBinaryOperation(u"I", u"2", u"^", u"8"),
            Code({"ld hl,0", "ld ($C678),hl", "ld hl,16384", "ld ($C67A),hl", "ld hl,0", "ld ($C67C),hl",
                  "ld hl,16640", "ld ($C67E),hl", "ld hl,$C678", "ld de,$C67C", "ld bc,$C680", "call f32pow",
                  "ld hl,$C680", "call f32toi16", "ld (var_I),hl"}));
}
