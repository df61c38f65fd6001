#include "expr/decompose.h"

#include "decomp_fixture.h"
#include "expr/step_simplify.h"
#include "expr/step_types.h"

namespace {

using Steps = std::vector<String>;

class Decompose : public DecompTest {};

struct Case {
  const char16_t* assignment;
  Steps steps;
  int resultType;
};

void ExpectDecomposition(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    core::g_exprResultType = -1;
    expr::DecomposeAssignment(c.assignment);
    std::string what = platform::NarrowToBytes(c.assignment);
    EXPECT_FALSE(core::g_compileErrorFlag) << what;
    EXPECT_EQ(DecompTest::Steps(), c.steps) << what;
    EXPECT_EQ(core::g_exprResultType, c.resultType) << what;
  }
}

TEST_F(Decompose, WorkedExamples) {
  ExpectDecomposition({
      {u"X=5", {u"X=5"}, 0},
      {u"X=A", {u"X=A"}, 0},
      {u"X=A+B*C", {u"VARINT1=B*C", u"X=A+VARINT1"}, 2},
      {u"X=(A+B)*C", {u"VARINT0=A+B", u"X=VARINT0*C"}, 2},
      {u"X=-5", {u"X=0-5"}, 2},
      {u"X=-A*2", {u"VARINT1=A*2", u"X=0-VARINT1"}, 2},
      {u"X=$10+A", {u"X=16+A"}, 2},
      {u"S=\"A=B\"", {u"S=\"A=B\""}, 0},
  });
}

TEST_F(Decompose, ConstantsFoldIntoLaterSteps) {
  ExpectDecomposition({
      {u"X=2+3", {u"X=2+3"}, 2},
      {u"X=2+3*4", {u"VARINT1=3*4", u"X=2+12"}, 2},
      {u"X=SQR(2+2)", {u"VARINT0=2+2", u"X=SQR(4)"}, 4},
      {u"X=2^3*2", {u"VARFLO0=2^3", u"X=VARFLO0*2"}, 4},
      {u"X=(2+3)*A*B", {u"VARINT0=2+3", u"VARINT0=5*A", u"X=VARINT0*B"}, 2},
      {u"X=1/2+A", {u"VARFLO0=1/2", u"X=0.5+A"}, 4},
      {u"X=M(1,2)", {u"VARINT0=1*4", u"VARINT0=4+2", u"X=M(6)"}, 2},
  });
}

TEST_F(Decompose, FoldsThatAreNoPlainLiteralKeepTheirTemporary) {
  // The folded step still runs, so the temporary holds the value.
  ExpectDecomposition({
      {u"X=(2-5)*2", {u"VARINT0=2-5", u"X=VARINT0*2"}, 2},
      {u"X=SQR(0-4)", {u"VARINT0=0-4", u"X=SQR(VARINT0)"}, 4},
      {u"X=1/0*A", {u"VARFLO0=1/0", u"X=VARFLO0*A"}, 4},
      {u"X=1/100000*F", {u"VARFLO0=1/100000", u"X=VARFLO0*F"}, 4},
      // Written whole numbers that no 16 bits hold are worked out as FLOATs;
      // -32768 still fits an INT, and so does an address up to 65535.
      {u"X=(-40000)*F", {u"VARFLO0=0-40000", u"X=VARFLO0*F"}, 4},
      {u"X=(0-32769)*A", {u"VARFLO0=0-32769", u"X=VARFLO0*A"}, 4},
      {u"X=(5-40000)*A", {u"VARFLO0=5-40000", u"X=VARFLO0*A"}, 4},
      {u"X=(-32768)*A", {u"VARINT0=0-32768", u"X=VARINT0*A"}, 2},
      {u"X=(49152+1)*A", {u"VARINT0=49152+1", u"X=49153*A"}, 2},
      {u"X=(100000+1)*A", {u"VARFLO0=100000+1", u"X=100001*A"}, 4},
  });
}

// A step on such a temporary is worked out too: outside -32768..65535 it
// becomes the written numbers of its value, a FLOAT; inside it stays.
TEST_F(Decompose, ChainsOfWrittenNumbersLeavingTheIntRangeAreFloats) {
  ExpectDecomposition({
      {u"X=-32768-1", {u"VARINT0=0-32768", u"X=0-32769"}, 4},
      {u"X=-32768-1-1", {u"VARINT0=0-32768", u"VARFLO0=0-32769", u"X=0-32770"}, 4},
      {u"X=40000*-3", {u"VARINT1=0-3", u"X=0-120000"}, 4},
      {u"X=(-300)*(-300)", {u"VARINT0=0-300", u"VARINT1=0-300", u"X=0+90000"}, 4},
      {u"X=(-1)*100000.5", {u"VARINT0=0-1", u"X=0-100000.5"}, 4},
      {u"X=(-1)*100000000000000000000", {u"VARINT0=0-1", u"X=0-100000002004087734272"}, 4},
      {u"X=(-40000-1)*A", {u"VARFLO0=0-40000", u"VARFLO0=0-40001", u"X=VARFLO0*A"}, 4},
      // Inside the range, and when a name takes part, the steps stay.
      {u"X=-5*3-1", {u"VARINT1=5*3", u"VARINT0=0-15", u"X=VARINT0-1"}, 2},
      {u"X=(-200)*(-300)", {u"VARINT0=0-200", u"VARINT1=0-300", u"X=VARINT0*VARINT1"}, 2},
      {u"X=(-32768-1)*A", {u"VARINT0=0-32768", u"VARFLO0=0-32769", u"X=VARFLO0*A"}, 4},
      {u"X=(-1)/0", {u"VARINT0=0-1", u"X=VARINT0/0"}, 4},
  });
}

// A whole written number that no 16 bits hold is a FLOAT where it comes
// first, whether or not its operation is the last; second, or within
// -32768..65535, it takes part in INT.
TEST_F(Decompose, WideWrittenNumbersFirstAreFloats) {
  ExpectDecomposition({
      {u"X=7405342*A+0", {u"VARFLO0=7405342*A", u"X=VARFLO0+0"}, 4},
      {u"X=65536+A+0", {u"VARFLO0=65536+A", u"X=VARFLO0+0"}, 4},
      {u"X=-300000*A", {u"VARFLO1=300000*A", u"X=0-VARFLO1"}, 4},
      {u"X=4608*65537+A-4", {u"VARFLO0=4608*65537", u"VARFLO0=301994496+A", u"X=VARFLO0-4"}, 4},
      {u"X=B+70000*A", {u"VARFLO1=70000*A", u"X=B+VARFLO1"}, 4},
      {u"X=7405342*A", {u"X=7405342*A"}, 4},
      {u"X=70000*INT(F)+1", {u"VARFLO1=INT(F)", u"VARFLO0=70000*VARFLO1", u"X=VARFLO0+1"}, 4},
      {u"X=A*7405342+0", {u"VARINT0=A*7405342", u"X=VARINT0+0"}, 2},
      {u"X=INT(F)*70000+1", {u"VARINT0=INT(F)", u"VARINT0=VARINT0*70000", u"X=VARINT0+1"}, 2},
      {u"X=65535*A+0", {u"VARINT0=65535*A", u"X=VARINT0+0"}, 2},
      {u"X=25173*X+13849", {u"VARINT0=25173*X", u"X=VARINT0+13849"}, 2},
      {u"X=70000-10000+A", {u"VARINT0=70000-10000", u"X=60000+A"}, 2},
  });
}

// "&", "|" and "~" between written numbers fold as the other operators do, so
// that what follows computes from their value: (7&6)*32768 is 6*32768, not an
// INT product that wraps. A result with its top bit set is a negative INT,
// kept in its temporary as the other negative folds are.
TEST_F(Decompose, BitwiseOperationsOfWrittenNumbersFold) {
  ExpectDecomposition({
      {u"X=(7&6)*A", {u"VARINT0=7&6", u"X=6*A"}, 2},
      {u"F=(7&6)*32768+1", {u"VARINT0=7&6", u"VARFLO0=6*32768", u"F=196608+1"}, 4},
      {u"X=(12|3)~5", {u"VARINT0=12|3", u"X=15~5"}, 2},
      {u"X=($F0|$0F)+A", {u"VARINT0=240|15", u"X=255+A"}, 2},
      {u"X=($FF00&$FFFF)*2", {u"VARINT0=65280&65535", u"X=VARINT0*2"}, 2},
      {u"X=(P&A)*2", {u"VARINT0=P&A", u"X=VARINT0*2"}, 2},
  });
}

// An INT worked out from written numbers is the INT it is where a function
// reads its argument's sign: STR(200*300) reads the INT temporary, which
// holds -5536, as STR(A*B) does with A = 200, B = 300. A FLOAT keeps its
// value, and a function that takes the bits (an address, HEX) the literal.
TEST_F(Decompose, SignReadingCallsTakeWideIntsAsTheIntTheyAre) {
  ExpectDecomposition({
      {u"S=STR(200*300)", {u"VARINT0=200*300", u"S=STR(VARINT0)"}, 5},
      {u"S=STR($C000+1)", {u"VARINT0=49152+1", u"S=STR(VARINT0)"}, 5},
      {u"X=ABS(200*300)", {u"VARINT0=200*300", u"X=ABS(VARINT0)"}, 4},
      {u"S=STR(70000/2)", {u"VARFLO0=70000/2", u"S=STR(35000)"}, 5},
      {u"S=STR(100*300)", {u"VARINT0=100*300", u"S=STR(30000)"}, 5},
      {u"S=HEX(200*300)", {u"VARINT0=200*300", u"S=HEX(60000)"}, 5},
      {u"P=PEEK(40000+1)", {u"VARINT0=40000+1", u"P=PEEK(40001)"}, 1},
  });
}

// INT of a FLOAT gives an INT temporary, unless an operation that computes
// in FLOAT reads it: then the temporary is a FLOAT and keeps the whole part.
TEST_F(Decompose, WholePartsReadInFloatAreFloats) {
  ExpectDecomposition({
      {u"G=INT(F*100+0.5)/100",
       {u"VARFLO0=F*100", u"VARFLO0=VARFLO0+0.5", u"VARFLO0=INT(VARFLO0)", u"G=VARFLO0/100"}, 4},
      {u"G=INT(F)+1", {u"VARFLO0=INT(F)", u"G=VARFLO0+1"}, 4},
      {u"X=INT(F)*G", {u"VARFLO0=INT(F)", u"X=VARFLO0*G"}, 4},
      {u"X=INT(F)+0.5", {u"VARFLO0=INT(F)", u"X=VARFLO0+0.5"}, 4},
      {u"X=INT(F)^2", {u"VARFLO0=INT(F)", u"X=VARFLO0^2"}, 4},
      {u"X=2*INT(F)/3", {u"VARINT1=INT(F)", u"VARINT0=2*VARINT1", u"X=VARINT0/3"}, 4},
      {u"X=INT(40000.5)/2", {u"VARFLO0=INT(40000.5)", u"X=VARFLO0/2"}, 4},
      {u"R(1)=INT(F)-1", {u"VARFLO0=INT(F)", u"R(1)=VARFLO0-1"}, 4},
      // Read in INT, or the whole part of an INT or of a small number: INT.
      {u"X=INT(F)+1", {u"VARINT0=INT(F)", u"X=VARINT0+1"}, 2},
      {u"X=INT(F)%7", {u"VARINT0=INT(F)", u"X=VARINT0%7"}, 4},
      {u"X=INT(A)/2", {u"VARINT0=INT(A)", u"X=VARINT0/2"}, 4},
      {u"X=INT(3.5)/2", {u"VARINT0=INT(3.5)", u"X=VARINT0/2"}, 4},
      {u"X=SQR(INT(F))", {u"VARINT0=INT(F)", u"X=SQR(VARINT0)"}, 4},
  });
}

TEST_F(Decompose, TypesOfTemporaries) {
  ExpectDecomposition({
      {u"X=A/2", {u"X=A/2"}, 4},
      {u"X=A+B*2.5", {u"VARFLO1=B*2.5", u"X=A+VARFLO1"}, 4},
      {u"X=P+Q", {u"X=P+Q"}, 2},
      {u"X=P&Q", {u"X=P&Q"}, 1},
      {u"X=P&A", {u"X=P&A"}, 2},
      {u"X=A%2", {u"X=A%2"}, 4},
      {u"X=PEEK(A)+1", {u"VARBYT0=PEEK(A)", u"X=VARBYT0+1"}, 2},
      {u"X=PEEK(A)+1+F", {u"VARBYT0=PEEK(A)", u"VARINT0=VARBYT0+1", u"X=VARINT0+F"}, 4},
      {u"X=T(A)*F", {u"VARINT0=T(A)", u"X=VARINT0*F"}, 4},
      {u"X=R(A)", {u"X=R(A)"}, 4},
      {u"X=INT(F)", {u"X=INT(F)"}, 2},
      {u"S=STR(A)+U", {u"VARSTR0=STR(A)", u"S=VARSTR0+U"}, 5},
      {u"S=\"A\"+\"B\"", {u"S=\"A\"+\"B\""}, 5},
      {u"S=U+\"!\"+V", {u"VARSTR0=U+\"!\"", u"S=VARSTR0+V"}, 5},
      {u"X=GETKEY(KEYA)", {u"X=GETKEY(KEYA)"}, 1},
      {u"X=S+1", {u"X=S+1"}, 4},
  });
}

TEST_F(Decompose, ElementTargets) {
  ExpectDecomposition({
      {u"T(I)=B", {u"VARINT7=I", u"T(VARINT7)=B"}, 0},
      {u"T(I+1)=B*2", {u"VARINT7=I+1", u"T(VARINT7)=B*2"}, 2},
      {u"T(5)=B", {u"T(5)=B"}, 0},
      {u"T(05)=B", {u"VARINT7=05", u"T(VARINT7)=B"}, 0},
      {u"T(I)=T(I)+1", {u"VARINT7=I", u"VARINT0=T(I)", u"T(VARINT7)=VARINT0+1"}, 2},
      {u"M(I,J)=A", {u"VARINT0=I*4", u"VARINT7=VARINT0+J", u"M(VARINT7)=A"}, 0},
      {u"R(SQR(I))=F", {u"VARINT7=SQR(I)", u"R(VARINT7)=F"}, 0},
  });
}

TEST_F(Decompose, UndeclaredTargetLeavesTheListEmpty) {
  expr::DecomposeAssignment(u"X=A+B");
  expr::DecomposeAssignment(u"Z=1");
  EXPECT_EQ(FirstError(), u"Variable not declared: Z");
  EXPECT_TRUE(Steps().empty());
}

TEST_F(Decompose, ErrorsInTheExpressionAreReported) {
  struct Bad {
    const char16_t* assignment;
    const char16_t* message;
  };
  for (const Bad& b : {Bad{u"X=A-", u"Syntax Error"}, Bad{u"X=2*-Z", u"Variable not declared: Z"},
                       Bad{u"X=SQR(2,3)", u"Syntax Error"}, Bad{u"X=A+NOPE", u"Variable not declared: NOPE"},
                       Bad{u"X=A+B)", u"Syntax Error"}, Bad{u"T(I))=1", u"Syntax Error"},
                       // a lone operand left with a parenthesis: an unfinished call or group
                       Bad{u"X=T(", u"Syntax Error"}, Bad{u"X=((A)", u"Syntax Error"},
                       Bad{u"X=M(1,", u"Syntax Error"}, Bad{u"X=SQR(", u"Syntax Error"},
                       // a written byte lies in -128 to 255, a sign or parentheses around it or not
                       Bad{u"S=CHR(-200)", u"Value out of range: -200"},
                       Bad{u"S=CHR((-129))", u"Value out of range: -129"},
                       Bad{u"X=STICK(-129)", u"Value out of range: -129"},
                       Bad{u"X=STRIG(-(129))", u"Value out of range: -129"},
                       Bad{u"X=PAD(-129)", u"Value out of range: -129"},
                       Bad{u"X=INP(-$81)", u"Value out of range: -129"},
                       Bad{u"X=A+INP(-200)", u"Value out of range: -200"}}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    expr::DecomposeAssignment(b.assignment);
    EXPECT_EQ(FirstError(), b.message) << platform::NarrowToBytes(b.assignment);
  }
}

// A byte argument worked out from written numbers is checked by its value,
// however the chain that computes it is written.
TEST_F(Decompose, ByteArgumentsWorkedOutFromWrittenNumbersAreCheckedByTheirValue) {
  const struct {
    const char16_t* assignment;
    const char16_t* message;  // empty: it builds
  } cases[] = {
      {u"X=STICK(-128-1)", u"Value out of range: -129"},   {u"X=STICK(-100-29)", u"Value out of range: -129"},
      {u"X=STICK((-128)-1)", u"Value out of range: -129"}, {u"X=STICK(-$80-$1)", u"Value out of range: -129"},
      {u"X=STICK((-128-1))", u"Value out of range: -129"}, {u"X=STICK(-1+300)", u"Value out of range: 299"},
      {u"X=STICK(0.5*-300)", u"Value out of range: -150"}, {u"S=CHR(-100-100)", u"Value out of range: -200"},
      {u"S=CHR(-200+0)", u"Value out of range: -200"},     {u"X=STRIG(-128-1)", u"Value out of range: -129"},
      {u"X=PAD(-128-1)", u"Value out of range: -129"},     {u"X=A+INP(-128-1)", u"Value out of range: -129"},
      {u"X=STICK(-128-1+1)", u""},                         {u"X=STICK(-127-1)", u""},
      {u"X=STICK(-1+256)", u""},                           {u"X=STICK(-1.5)", u""},
      {u"S=CHR(-1-1)", u""},                               {u"X=INP(-2*64)", u""},
  };
  for (const auto& c : cases) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    expr::DecomposeAssignment(c.assignment);
    EXPECT_EQ(FirstError(), c.message) << platform::NarrowToBytes(c.assignment);
  }
}

// Nesting that needs a scratch variable that is in use elsewhere (the 7s,
// element reads, the index of an element target) is refused.
TEST_F(Decompose, NestingBeyondTheScratchVariablesIsTooComplex) {
  expr::DecomposeAssignment(u"X=A+(B+(C+(I+(J+(A+(B+C))))))");
  EXPECT_FALSE(core::g_compileErrorFlag);
  EXPECT_EQ(Steps().front(), u"VARINT6=B+C");
  expr::DecomposeAssignment(u"X=A+(B+(C+(I+(J+(A+(B+(C+A)))))))");
  EXPECT_EQ(FirstError(), u"Expression too complex: at most 7 operations can wait for their right side");
}

TEST_F(Decompose, StringTemporariesStopAtFive) {
  expr::DecomposeAssignment(u"S=U+(V+(U+(V+(U+(V+U)))))");
  EXPECT_FALSE(core::g_compileErrorFlag);
  expr::DecomposeAssignment(u"S=U+(V+(U+(V+(U+(V+(U+V))))))");
  EXPECT_EQ(FirstError(), u"Expression too complex: at most 6 text joins can wait for their right side");
}

TEST_F(Decompose, LongFlatExpressionReusesOneTemporary) {
  String text = u"X=A";
  for (int i = 0; i < 99; ++i) text += u"+B";
  expr::DecomposeAssignment(text);
  EXPECT_FALSE(core::g_compileErrorFlag);
  ASSERT_EQ(expr::g_stepCount, 99);
  EXPECT_EQ(Steps()[1], u"VARINT0=VARINT0+B");
  EXPECT_EQ(Steps().back(), u"X=VARINT0+B");
}

TEST(FoldedValueText, RuntimeTextWithoutTrailingPointZero) {
  EXPECT_EQ(expr::FoldedValueText(12.0f), u"12");
  EXPECT_EQ(expr::FoldedValueText(0.5f), u"0.5");
  EXPECT_EQ(expr::FoldedValueText(-3.0f), u"-3");
  EXPECT_EQ(expr::FoldedValueText(1.0f / 3.0f), u"0.3333333432674408");
  EXPECT_EQ(expr::FoldedValueText(1e20f), u"1.0000000200408773e+20");
  EXPECT_EQ(expr::FoldedValueText(1.0f / 0.0f), u"inf");
  EXPECT_EQ(expr::FoldedValueText(-1.0f / 0.0f), u"-inf");
}

TEST_F(Decompose, AliasTableKeepsFirstSlotAndIgnoresAFullTable) {
  expr::ClearConstantAliases();
  expr::SetConstantAlias(u"RISULT0", u"1");
  expr::SetConstantAlias(u"RISULT0", u"2");
  EXPECT_EQ(expr::g_aliasValues[0], u"2");
  EXPECT_EQ(expr::g_aliasNames[1], u"");
  for (int i = 1; i < 120; ++i) expr::SetConstantAlias(u"N" + core::IntToText(i), u"3");
  EXPECT_EQ(expr::g_aliasNames.size(), 101u);
  EXPECT_EQ(expr::g_aliasNames[100], u"N100");
  expr::RemoveConstantAlias(u"RISULT0");
  EXPECT_EQ(expr::g_aliasNames[0], u"");
}

TEST_F(Decompose, RenameMapAndNumberClasses) {
  expr::g_renameCount = 0;
  EXPECT_EQ(expr::RetypeTemporary(u"RISULT3", 2), u"VARINT3");
  EXPECT_EQ(core::g_exprResultType, 2);
  EXPECT_EQ(expr::RetypeTemporary(u"RISULT3", 1), u"VARBYT3");
  EXPECT_EQ(expr::g_renameCount, 1);
  EXPECT_EQ(expr::LookupTemporaryRename(u"RISULT3"), u"VARBYT3");
  EXPECT_EQ(expr::LookupTemporaryRename(u"RISULT4"), u"RISULT4");
  EXPECT_EQ(expr::RetypeTemporary(u"X", 4), u"X");
  EXPECT_EQ(core::g_exprResultType, 1);
  EXPECT_EQ(expr::ClassifyNumberText(u"12"), 1);
  EXPECT_EQ(expr::ClassifyNumberText(u""), 1);
  EXPECT_EQ(expr::ClassifyNumberText(u"1,5"), 2);
  EXPECT_EQ(expr::ClassifyNumberText(u"-1"), 0);
  EXPECT_TRUE(expr::IsQuotedString(u"\"\""));
  EXPECT_TRUE(expr::IsQuotedString(u"\""));
  EXPECT_FALSE(expr::IsQuotedString(u""));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

}  // namespace
