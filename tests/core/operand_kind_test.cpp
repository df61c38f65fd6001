#include "core/operand_kind.h"

#include "compiler_state.h"
#include "core/dim.h"
#include "core/scanner.h"
#include "core/type_codes.h"

using namespace core;

namespace {

// BYTE A; INT N(3); FLOAT M(2,3).
class OperandKindTest : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    for (const char16_t* line : {u"_*dim*_ A _*as*_ BYTE", u"_*dim*_ N(3) _*as*_ INT", u"_*dim*_ M(2,3) _*as*_ FLOAT"})
      CompileDimStatement(line);
    ASSERT_FALSE(g_compileErrorFlag);
  }
};

TEST_F(OperandKindTest, KindsByText) {
  const struct {
    const char16_t* text;
    OperandKind kind;
  } cases[] = {
      {u"", OperandKind::kNone},
      {u"5", OperandKind::kWrittenNumber},
      {u"-2.5", OperandKind::kWrittenNumber},
      {u"+3", OperandKind::kWrittenNumber},
      {u".5", OperandKind::kWrittenNumber},
      {u"1,5", OperandKind::kWrittenNumber},
      {u"$FF", OperandKind::kWrittenNumber},
      {u" (5) ", OperandKind::kWrittenNumber},
      {u"1+2+3", OperandKind::kWrittenNumbers},
      {u"-1+6", OperandKind::kWrittenNumbers},
      {u"($9-0)", OperandKind::kWrittenNumbers},
      {u"2 * (3 + $10)", OperandKind::kWrittenNumbers},
      {u"-$10", OperandKind::kWrittenNumbers},
      {u"1/0", OperandKind::kWrittenNumbers},
      {u"A", OperandKind::kVariable},
      {u"N(1)", OperandKind::kElement},
      {u"N( 1 )", OperandKind::kElement},
      {u"N (I)", OperandKind::kElement},
      {u"M(1, 2)", OperandKind::kElement},
      {u"A+1", OperandKind::kExpression},
      {u"N(1)+1", OperandKind::kExpression},
      {u"SQR(4)", OperandKind::kExpression},
      {u"5 5", OperandKind::kExpression},
      {u"2-", OperandKind::kExpression},
      {u"0.5.5", OperandKind::kExpression},
      {u"$", OperandKind::kExpression},
      {u"$1G", OperandKind::kExpression},
      {u"\"5\"", OperandKind::kExpression},
      {u"X", OperandKind::kExpression},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.text));
    EXPECT_EQ(KindOfOperand(c.text), c.kind);
  }
  // Digits and signs that are no one number are no numeric literal here.
  EXPECT_EQ(StatementOperandType(u"-3"), kNumericLiteralType);
  EXPECT_EQ(StatementOperandType(u"1+2+3"), 0);
  EXPECT_EQ(StatementOperandType(u"A"), kByteType);
  EXPECT_EQ(LookupOperandType(u"1+2+3"), kNumericLiteralType);
}

// The signs and the order of the operators are the expression scanner's.
TEST_F(OperandKindTest, ValuesOfWrittenNumbers) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"1+2+3", 6},     {u"10-2-3", 5},   {u"-1+6", 5},      {u"2.5+2.5", 5},  {u"$9-0", 9},
      {u"2*(3+1)", 8},   {u"32*24", 768},  {u"2*-3+1", -5},   {u"-2^2", -4},    {u"2^-1", 0.5},
      {u"--5", 5},       {u"+2-1", 1},     {u"7/2", 3.5},     {u"7.5%2", 1},    {u"-7%2", -1},
      {u"5%0", 5},       {u"6&3", 2},      {u"6|3", 7},       {u"6~3", 5},      {u"1+6&3", 3},
      {u" ( 3 ) ", 3},   {u"((2))*3", 6},  {u"0.25+0.25", 0.5}, {u"-(1+2)", -3},
      // A sign after an operator belongs to the number alone.
      {u"2*-3&255", 506}, {u"1--2^2", -3}, {u"5+-17|11400", -12}, {u"2*-3^2", 18}, {u"10--3*2", 16},
      {u"2*+3&255", 6},   {u"-(+5)", -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.text));
    ASSERT_TRUE(WrittenNumbersValue(c.text).has_value());
    EXPECT_DOUBLE_EQ(*WrittenNumbersValue(c.text), c.value);
  }
  for (const char16_t* text : {u"", u"1/0", u"5 5", u"2-", u"(1", u"1)", u"A+1", u"2*", u"*2", u"()"})
    EXPECT_FALSE(WrittenNumbersValue(text).has_value()) << platform::NarrowToBytes(text);
  EXPECT_EQ(WrittenValueText(2), u"2");
  EXPECT_EQ(WrittenValueText(-2), u"-2");
  EXPECT_EQ(WrittenValueText(0.5), u"0.5");
  EXPECT_EQ(WrittenValueText(0.1 + 0.2), u"0.3");
  EXPECT_EQ(WrittenValueText(-0.0), u"0");
}

// Each written number and each operation between them has the value and the
// type that the language gives it, for the folding of expressions and for
// the operands of statements alike: an INT while a whole number stays in
// -32768..65535, the bits of "&", "|" and "~" an INT, the rest FLOAT.
TEST_F(OperandKindTest, WrittenValuesHaveTheTypeTheLanguageGivesThem) {
  const struct {
    const char16_t* text;
    double value;
    bool isInt;
  } cases[] = {
      {u"12", 12, true},          {u"65535", 65535, true},      {u"-32768", -32768, true},
      {u"65536", 65536, false},   {u"-32769", -32769, false},   {u"2.5", 2.5, false},
      {u"5.0", 5, false},         {u"$FFFF", 65535, true},      {u"$10000", 65536, false},
      {u"200*300", 60000, true},  {u"300*300", 90000, false},   {u"40000*2-40000", 40000, false},
      {u"1+70000-70000", 1, false}, {u"6/2", 3, false},         {u"2^3", 8, false},
      {u"7%3", 1, false},         {u"7&6", 6, true},            {u"$FF00&$FFFF", -256, true},
      {u"$8000|0", -32768, true}, {u"(-1)~1", -2, true},          {u"2.5&7", 2, true},
      {u"70000&65535", 4464, true}, {u"3000000000&65535", 24064, true}, {u"(7&6)*32768+1", 196609, false},
      {u"7&6*32768*14", 2752512, false},
      // A sign right after an operator belongs to the number.
      {u"2*-3&255", 506, true},   {u"5+-17|11400", -12, true},  {u"1--2^2", -3, false},
      {u"2*-3+1", -5, true},      {u"-2^2", -4, false},         {u"-1~1", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.text));
    const std::optional<WrittenValue> result = WrittenNumbersResult(c.text);
    ASSERT_TRUE(result.has_value());
    EXPECT_DOUBLE_EQ(result->value, c.value);
    EXPECT_EQ(result->isInt, c.isInt);
  }
  for (const char16_t* text : {u"", u"A", u"1+2", u"$", u"$1G", u"5 5"})
    EXPECT_FALSE(ValueOfWrittenNumber(text).has_value()) << platform::NarrowToBytes(text);
}

// An operand of written numbers and operators is the text of the number it
// equals; one written number, a name and a value that is no number stay as
// they are written.
TEST_F(OperandKindTest, PlainNumbersOfOperands) {
  const struct {
    const char16_t *operand, *plain;
  } cases[] = {
      {u"9+1", u"10"},   {u" ( 9 + 1 ) ", u"10"}, {u"(9)+(1)", u"10"}, {u"5*3/2", u"7.5"}, {u"-$10", u"-16"},
      {u"150*2", u"300"}, {u"-128-1", u"-129"},   {u"69999+1", u"70000"}, {u"7 & 6", u"6"},
      {u"5", u"5"},      {u"(5)", u"(5)"},        {u"$FF", u"$FF"},   {u"A+1", u"A+1"},  {u"1/0", u"1/0"},
      {u"N(1+1)", u"N(1+1)"}, {u"$-10", u"$-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainNumberText(c.operand), c.plain) << platform::NarrowToBytes(c.operand);
}

// A "$" that no hexadecimal digit follows is named with what was written
// after it; one that ends a name or stands in a text is no number.
TEST_F(OperandKindTest, DollarsWithoutDigitsAreNamed) {
  const String note = u" (a $ number has its hexadecimal digits right after the $; a sign goes before it, as in -$10)";
  const struct {
    const char16_t *text, *named;
  } cases[] = {{u"X=$-10", u"$-10"}, {u"X=A+$", u"$"}, {u"X=$ 5*2", u"$ 5"}, {u"X=($+1)", u"$+1"}};
  for (const auto& c : cases) {
    SetUp();
    EXPECT_TRUE(ReportIfDollarWithoutDigits(c.text));
    EXPECT_EQ(FirstError(), u"Not a number: " + String(c.named) + note) << platform::NarrowToBytes(c.text);
  }
  SetUp();
  for (const char16_t* text : {u"X=$FF-10", u"X=-$10", u"X=A$+B$", u"S=\"$-10\"", u"X=$a"})
    EXPECT_FALSE(ReportIfDollarWithoutDigits(text)) << platform::NarrowToBytes(text);
  EXPECT_FALSE(g_compileErrorFlag);
}

TEST_F(OperandKindTest, ElementsHoweverTheirIndexesAreWritten) {
  // Operators in an index are worked out as the program would.
  for (const char16_t* text : {u"N(1)", u"N( 1 )", u"N (1)", u"N(01)", u"N($1)", u"N(+1)", u"N((1))", u" N(1) ",
                               u"N(0+1)", u"N(2-1)", u"N( 2 - 1 )", u"N($3-2)", u"N(6/4)", u"N((3-1)*2-3)"})
    EXPECT_EQ(DeclaredElementName(text), u"N(1)") << platform::NarrowToBytes(text);
  EXPECT_EQ(DeclaredElementName(u"M(1, 2)"), u"M(1,2)");
  EXPECT_EQ(DeclaredElementName(u"M($1,02)"), u"M(1,2)");
  EXPECT_EQ(DeclaredElementName(u"M(2-1,1+1)"), u"M(1,2)");
  EXPECT_EQ(DeclaredElementName(u"M(5)"), u"M(5)");
  // Not an element of written indexes, or none in the table: as written.
  for (const char16_t* text : {u"N(I)", u"N(I+1)", u"N(1+2)", u"N(0-1)", u"N(3)", u"N(-1)", u"N(1,1)", u"A",
                               u"X(1)", u"N(1)+1"})
    EXPECT_EQ(DeclaredElementName(text), text) << platform::NarrowToBytes(text);
}

TEST_F(OperandKindTest, WrittenIndexesOutsideTheirArrayAreReported) {
  const struct {
    const char16_t* text;
    bool outside;
  } cases[] = {
      {u"N(0)", false},    {u"N(2)", false},   {u"N(3)", true},     {u"N(-1)", true},   {u"N(300)", true},
      {u"N( 3 )", true},   {u"N($3)", true},   {u"N(1+2)", true},   {u"N(1+1)", false}, {u"N(I)", false},
      {u"M(1,2)", false},  {u"M(2,0)", true},  {u"M(0,3)", true},   {u"M(5)", false},   {u"M(6)", true},
      {u"M(1,-1)", true},  {u"A", false},      {u"N(3)+1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.text));
    SetUp();
    EXPECT_EQ(ReportIfWrittenIndexOutside(c.text), c.outside);
    EXPECT_EQ(FirstError(), c.outside ? u"Index out of range (" + Trim(c.text) + u")" : String());
  }
  // Inside an expression, the element read or written is named as written;
  // a text in quotes holds none.
  SetUp();
  EXPECT_FALSE(ReportIfExpressionIndexOutside(u"N(I)=N(2)+M(1,2)+LEN(\"N(7)\")"));
  EXPECT_TRUE(ReportIfExpressionIndexOutside(u"A=N(N(1)+N(3))"));
  EXPECT_EQ(FirstError(), u"Index out of range (N(3))");
}

}  // namespace
